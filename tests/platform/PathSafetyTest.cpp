// The checks every writer of a file named by a script runs first: control
// characters refused and shown, and paths kept inside a folder with links
// resolved.
#include "platform/PathSafety.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString WithChar(const char* before, char16_t code, const char* after)
{
    return QString::fromLatin1(before) + QChar(code) + QString::fromLatin1(after);
}

TEST(PathSafety, ControlCharactersAreRefusedAndShown)
{
    const struct {
        QString name;
        const char* message; // empty: the name may be used
    } cases[] = {
        {QStringLiteral("cards/a b.png"), ""},
        {QStringLiteral("§°µ¶ é\u00a0x.png"), ""},
        {QString(), ""},
        {WithChar("notes.txt", 0, ".png"), "Control character in file name <notes.txt\\0\\.png>"},
        {WithChar("a", 1, "b"), "Control character in file name <a\\1\\b>"},
        {WithChar("a", 7, "b"), "Control character in file name <a\\7\\b>"},
        {WithChar("a", 9, "b"), "Control character in file name <a\\9\\b>"},
        {WithChar("a", 10, ""), "Control character in file name <a\\10\\>"},
        {WithChar("", 31, "b"), "Control character in file name <\\31\\b>"},
        {WithChar("a", 127, "b"), "Control character in file name <a\\127\\b>"},
        {WithChar("a", 0x85, "b"), "Control character in file name <a\\133\\b>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RefusedFileNameMessage(c.name), QString::fromLatin1(c.message)) << c.message;
        EXPECT_EQ(HasControlCharacter(c.name), *c.message != 0) << c.message;
    }
    EXPECT_EQ(VisibleControlCharacters(WithChar("x", 0, "") + QChar(0) + QChar(2)), QStringLiteral("x\\0\\\\0\\\\2\\"));
}

class InsideFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("deck/images")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("deck2")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("outside")));
        ASSERT_TRUE(QFile::link(Path("outside"), Path("deck/out")));
        ASSERT_TRUE(QFile::link(Path("deck/images"), Path("deck2/in")));
        ASSERT_TRUE(WriteTestFile(Path("outside/file.txt"), "x"));
        ASSERT_TRUE(QFile::link(Path("outside/file.txt"), Path("deck/file-link.txt")));
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(InsideFolderTest, PathsStayInsideWithLinksResolved)
{
    const QString deck = Path("deck");
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"deck/a.png", true},
        {"deck/images/a.png", true},
        {"deck/new/deeper/a.png", true},        // folders that do not exist yet
        {"deck/new/../a.png", true},
        {"deck/images/../../deck/a.png", true},
        {"deck/new/../../a.png", false},        // ".." past a folder not yet made
        {"deck/../a.png", false},
        {"deck2/a.png", false},                 // a neighbour sharing the prefix
        {"deck2/in/a.png", true},               // a link from outside into the folder
        {"deck/out/a.png", false},              // a link inside leading out
        {"deck/out/new/a.png", false},
        {"deck/out/../a.png", false},           // ".." after a link leaves from where the link leads
        {"deck/images/../a.png", true},
        {"deck/file-link.txt", false},          // a linked file outside
        {"deck", false},                        // the folder itself
        {"deck/", false},
        {"outside/file.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsideFolder(Path(c.path), deck), c.inside) << c.path;

    // The folder given with a trailing "/", through a link, or not at all.
    EXPECT_TRUE(InsideFolder(Path("deck/a.png"), deck + QLatin1Char('/')));
    EXPECT_TRUE(InsideFolder(Path("deck/images/a.png"), Path("deck2/in")));
    EXPECT_FALSE(InsideFolder(Path("deck/a.png"), QString()));
    EXPECT_FALSE(InsideFolder(Path("deck/a.png"), Path("missing")));
    EXPECT_FALSE(InsideFolder(Path("deck/a") + QChar(0) + QStringLiteral(".png"), deck));

    EXPECT_TRUE(InsideAnyFolder(Path("outside/b.png"), {QString(), deck, Path("outside")}));
    EXPECT_FALSE(InsideAnyFolder(Path("outside/b.png"), {QString(), deck}));
    EXPECT_FALSE(InsideAnyFolder(Path("outside/b.png"), {}));
}

TEST_F(InsideFolderTest, RealPathResolvesWhatExists)
{
    const QString real = QFileInfo(m_dir.path()).canonicalFilePath();
    EXPECT_EQ(RealPath(Path("deck/out/new/a.png")), real + QStringLiteral("/outside/new/a.png"));
    EXPECT_EQ(RealPath(Path("deck/new/../../x")), real + QStringLiteral("/x"));
    EXPECT_EQ(RealPath(Path("deck")), real + QStringLiteral("/deck"));
    EXPECT_EQ(RealPath(Path("deck/out/../x")), real + QStringLiteral("/x"));
    EXPECT_EQ(RealPath(Path("deck/out/..")), real);
    EXPECT_TRUE(RealPath(QString()).isEmpty());
}

// The one rule of every writer: what came from linked data stays where the
// line's own text put it; what the script wrote goes where it says.
TEST_F(InsideFolderTest, OutputNamesConfineOnlyTheirLinkedPart)
{
    const QString deck = Path("deck");
    const std::optional<TDataPart> literal;
    const auto data = [](const char* folder) { return std::optional<TDataPart>(TDataPart{QLatin1String(folder), "7"}); };
    const struct {
        const char* Name;
        std::optional<TDataPart> Part;
        const char* Path; // under the test's folder; empty: refused
    } cases[] = {
        {"a.png", literal, "deck/a.png"},
        {"../above.png", literal, "above.png"},
        {"sub/../../above.png", literal, "above.png"},
        {"out/a.png", literal, "deck/out/a.png"}, // the user's own link is followed
        {"a.png", data(""), "deck/a.png"},
        {"images/a.png", data(""), "deck/images/a.png"},
        {"../above.png", data(""), ""},
        {"images/../../above.png", data(""), ""},
        {"out/a.png", data(""), ""},               // a link inside leading out
        {"a|b.png", data(""), "deck/a|b.png"},
        {"images/x/../a.png", data("images/"), "deck/images/a.png"},
        {"images/../a.png", data("images/"), ""},  // the data climbs out of its folder
        {"../outside/x.png", data("../outside/"), "outside/x.png"},
        {"../outside/../x.png", data("../outside/"), ""},
    };
    for (const auto& c : cases) {
        const TOutputPath output = ResolveOutputPath(QLatin1String(c.Name), deck, c.Part);
        if (*c.Path) {
            EXPECT_EQ(output.Path, QDir::cleanPath(Path(c.Path))) << c.Name;
            EXPECT_TRUE(output.Refusal.isEmpty()) << c.Name;
        } else {
            EXPECT_TRUE(output.Path.isEmpty()) << c.Name;
            EXPECT_EQ(output.Refusal, QStringLiteral("File name outside the output folder <") + QLatin1String(c.Name)
                                          + QLatin1Char('>'))
                << c.Name;
        }
    }
    // Absolute names: the script's go where written, linked ones are refused.
    EXPECT_EQ(ResolveOutputPath(Path("outside/y.png"), deck, literal).Path, Path("outside/y.png"));
    EXPECT_FALSE(ResolveOutputPath(Path("outside/y.png"), deck, data("")).Refusal.isEmpty());
    EXPECT_EQ(ResolveOutputPath(Path("outside/y.png"), deck, data(qPrintable(Path("outside/")))).Path,
              Path("outside/y.png"));
}

TEST(LinkedNames, LinesKeepTheStricterPartAndRecordedNamesTheirLine)
{
    TLinkedNames names;
    EXPECT_TRUE(names.IsEmpty());
    names.AddLine(QStringLiteral("4"), 2, QStringLiteral("cards/a/"));
    names.AddLine(QStringLiteral("4"), 2, QStringLiteral("cards/b/"));
    names.AddLine(QStringLiteral("9"), 3, QStringLiteral("x/"));
    names.AddLine(QStringLiteral("9"), 1, QStringLiteral("y/"));
    const struct {
        const char* Line;
        int Param;
        std::optional<QString> Folder;
    } cases[] = {
        {"4", 1, std::nullopt}, {"4", 2, QStringLiteral("cards/")}, {"4", 3, QString()},
        {"9", 1, QStringLiteral("y/")}, {"9", 2, QString()}, {"5", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TDataPart> part = names.Part(QLatin1String(c.Line), c.Param);
        ASSERT_EQ(part.has_value(), c.Folder.has_value()) << c.Line << " " << c.Param;
        if (part) {
            EXPECT_EQ(part->Folder, *c.Folder) << c.Line << " " << c.Param;
            EXPECT_EQ(part->Line, QLatin1String(c.Line));
        }
    }
    names.Record(QStringLiteral("deck.pdf"), QStringLiteral("3"), 1);
    names.Record(QStringLiteral("cards.pdf"), QStringLiteral("4"), 2);
    EXPECT_FALSE(names.PartOf(QStringLiteral("deck.pdf")));
    EXPECT_EQ(names.LineOf(QStringLiteral("deck.pdf")), QStringLiteral("3"));
    ASSERT_TRUE(names.PartOf(QStringLiteral("cards.pdf")));
    EXPECT_EQ(names.PartOf(QStringLiteral("cards.pdf"))->Folder, QStringLiteral("cards/"));
    // The same name from a literal line and a linked one: the linked part wins.
    names.Record(QStringLiteral("deck.pdf"), QStringLiteral("9"), 1);
    ASSERT_TRUE(names.PartOf(QStringLiteral("deck.pdf")));
    EXPECT_EQ(names.LineOf(QStringLiteral("deck.pdf")), QStringLiteral("9"));
    EXPECT_TRUE(names.LineOf(QStringLiteral("never.pdf")).isEmpty());
    EXPECT_EQ(LiteralFolderOf(QStringLiteral(" \"?out\\cards/x_")), QStringLiteral("out/cards/"));
    EXPECT_EQ(LiteralFolderOf(QStringLiteral("\"card_")), QString());
}

TEST(LinkedNames, AFunctionsNameIsDataWhenItsLineHoldsAny)
{
    TLinkedNames names;
    // A deck that links nothing: every name is the script's.
    EXPECT_FALSE(names.LineDataPart(QStringLiteral("4")));
    EXPECT_FALSE(names.LineDataPart(QStringLiteral("TEXT=1,x")));
    names.AddLine(QStringLiteral("4"), 3, QStringLiteral("cards/"));
    const struct {
        const char* Line;
        bool Data;
    } cases[] = {
        {"4", true},
        {"5", false},
        // A caller that did not say which line: data, in a deck that links.
        {"", true},
        {"1,PDFMERGE(x.pdf,a.pdf)", true},
    };
    for (const auto& c : cases) {
        const std::optional<TDataPart> part = names.LineDataPart(QLatin1String(c.Line));
        ASSERT_EQ(part.has_value(), c.Data) << c.Line;
        if (part) {
            // The whole output folder, whatever the line's literal start.
            EXPECT_TRUE(part->Folder.isEmpty()) << c.Line;
            EXPECT_EQ(part->Line, IsLineNumber(QLatin1String(c.Line)) ? QLatin1String(c.Line) : QString());
        }
    }
    names.SetLiteralLabels({QStringLiteral("[FILE]")});
    EXPECT_TRUE(names.IsLiteralLabel(QStringLiteral("file")));
    EXPECT_TRUE(names.IsLiteralLabel(QStringLiteral("[File]")));
    EXPECT_FALSE(names.IsLiteralLabel(QStringLiteral("[NAME]")));
}

} // namespace
