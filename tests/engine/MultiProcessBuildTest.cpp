// THREADS: what the parent does when its children fail. The whole road with
// the real program is in the program's own tests (tests/e2e).
#include "engine/BuildSupport.h"

#include "engine/ChildRuns.h"

#include <QDir>
#include <QRegularExpression>

namespace {

class MultiProcess : public BuildRun {
protected:
    ~MultiProcess() override { SetProgramExecutable(QString()); }
    QStringList Run(const QString& program)
    {
        SetProgramExecutable(program);
        return Build(QStringLiteral("CARDS=5\nCARDSIZE=1,1\nDPI=30\nTHREADS=2\n"));
    }
    int RunFolders() const
    {
        return int(QDir(QDir::tempPath()).entryList({QStringLiteral("quillor-threads-*")}, QDir::Dirs).size());
    }
};

TEST_F(MultiProcess, AChildThatFailsEndsTheBuildWithAMessage)
{
    const int before = RunFolders();
    const struct {
        const char* Program;
        const char* Message;
    } cases[] = {
        {"", "could not be started"},
        {"/nonexistent/quillor", "could not be started"},
        {"/bin/false", "failed"},
        // A child that ends well without its cards.
        {"/bin/true", "Card file missing"},
    };
    for (const auto& c : cases) {
        const QStringList lines = Run(QLatin1String(c.Program));
        EXPECT_FALSE(engine.LastBuild().Completed) << c.Program;
        EXPECT_FALSE(deck.Run.BuildComplete) << c.Program;
        EXPECT_EQ(lines.filter(QLatin1String(c.Message)).size(), 1) << c.Program << ": "
                                                                     << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Building with 2 processes..."))) << c.Program;
    }
    // The run's folder with the lines and card files is gone.
    EXPECT_EQ(RunFolders(), before);
}

TEST_F(MultiProcess, OneThreadOrFewerBuildsInThisProcess)
{
    for (const char* threads : {"1", "0", "-2"}) {
        SetProgramExecutable(QStringLiteral("/bin/false"));
        const QStringList lines = Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\nTHREADS=%1\n").arg(QLatin1String(threads)));
        EXPECT_TRUE(engine.LastBuild().Completed) << threads;
        EXPECT_EQ(engine.LastBuild().BuiltCards, 3) << threads;
    }
}

} // namespace

namespace {

// Children ask the allocator for large pages, keeping what the user set.
TEST(ChildEnvironment, ChildrenAskForLargePagesKeepingTheUsersTunables)
{
    const struct {
        const char* Before; // nullptr: not set
        const char* After;
    } cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
        {"glibc.malloc.hugetlb=2:glibc.malloc.check=3", "glibc.malloc.hugetlb=2:glibc.malloc.check=3"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        if (c.Before)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(c.Before));
        SetChildOrders(environment, TChildOrders{QStringLiteral("lines.qlr"), QStringLiteral("cards/")});
        EXPECT_EQ(environment.value(QStringLiteral("GLIBC_TUNABLES")).toStdString(), c.After)
            << (c.Before ? c.Before : "(not set)");
    }
}

// The children a build has reach each child, which writes its card files
// on its own thread when they take every processor, and so do the rows of
// the linked tables its working lines hold as labels.
TEST(ChildEnvironment, AChildKnowsHowManyChildrenItsBuildHas)
{
    QProcessEnvironment environment;
    SetChildOrders(environment, TChildOrders{QStringLiteral("lines.qlr"), QStringLiteral("cards/"), false, 8, 540});
    EXPECT_EQ(environment.value(QStringLiteral("QUILLOR_CHILD_COUNT")).toStdString(), "8");
    // Only the orders themselves go into this process's environment: the
    // allocator tunables the orders add would replace the test run's own.
    const QStringList names = environment.keys().filter(QRegularExpression(QStringLiteral("^QUILLOR_CHILD_")));
    ASSERT_EQ(names.size(), 5);
    for (const QString& name : names)
        qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    const TChildOrders orders = ChildOrders();
    for (const QString& name : names)
        qunsetenv(name.toLocal8Bit().constData());
    EXPECT_EQ(orders.Children, 8);
    EXPECT_EQ(orders.LinkedRows, 540);
    EXPECT_EQ(orders.LinesFile.toStdString(), "lines.qlr");
    EXPECT_FALSE(orders.CardsWanted);
    EXPECT_EQ(ChildOrders().Children, 0) << "no child: no count";
}

} // namespace
