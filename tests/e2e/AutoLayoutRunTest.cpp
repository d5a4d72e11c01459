// The automatic layout switches as a user runs them: a layout is written
// into the script only when the script validates with it; otherwise the
// run ends with status 1 and a message, and the script keeps every byte.
#include "e2e/QuillorProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AutoLayoutRun : public ::testing::Test {
protected:
    AutoLayoutRun() { QDir(folder.path()).mkpath(QStringLiteral("tmp")); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(AutoLayoutRun, AScriptThatDoesNotValidateWithItsLayoutIsNotSaved)
{
    const QByteArray deck = "CARDS=2\nCARDSIZE=6,9\nDPI=20\nLINK=data.csv\n";
    const struct {
        const char* What;
        QByteArray Data; // empty: no data file
        const char* Message;
    } cases[] = {
        {"a missing linked file", QByteArray(), "data.csv"},
        {"a header with double quotes", "\"Na\"\"me\",City\nAnna,Oslo\nBob,Rome\n", "NA\"ME"},
        {"a header with a bare CR", "Na\rme,City\nAnna,Oslo\nBob,Rome\n", "line break"},
        {"a header with brackets", "[Name],City\nAnna,Oslo\nBob,Rome\n", "it holds the character ["},
        // Not UTF-8: read as Windows-1252, whose byte 0x81 is no character.
        {"a header of bad UTF-8", "Na\x81me,City\nAnna,Oslo\nBob,Rome\n", "U+0081"},
        {"a million columns", QByteArray("c,").repeated(1000000) + "c\n", "Too many fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(Path(QStringLiteral("data.csv")));
        if (!c.Data.isEmpty())
            ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("data.csv")), c.Data));
        for (const char* layout : {"/AUTOMONO", "/AUTOCOLOR", "/AUTOINV"}) {
            ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), deck));
            const TRun run = RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")), QLatin1String(layout),
                                                        QStringLiteral("/HIDE")});
            EXPECT_EQ(run.Status, 1) << layout << ": " << run.Errors.toStdString();
            EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(c.Message))) << layout << ": " << run.Errors.toStdString();
            EXPECT_EQ(ReadTestFile(Path(QStringLiteral("deck.qlr"))), deck) << layout;
        }
    }
}

// Names the layout's lines can hold are laid out (a column without a name,
// of a header's trailing comma, is passed over), and the script saved with
// its layout builds.
TEST_F(AutoLayoutRun, HeadersThatMakeGoodNamesAreLaidOutAndTheScriptBuilds)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("data.csv")),
                              "Full name,Cost-2,Ville d'été,\nAnna Smith,3,Oslo,\nBob Jones,4,Rome,\n"));
    const QByteArray deck = "CARDS=2\nCARDSIZE=6,9\nDPI=20\nLINK=data.csv\n";
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), deck));
    const TRun run = RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")), "/AUTOMONO", "/HIDE"});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QString text = QString::fromUtf8(ReadTestFile(Path(QStringLiteral("deck.qlr"))));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(deck))) << text.toStdString();
    for (const char* line : {"<FRAME_FULL_NAME>=", "TEXT=\"1-{(FULL NAME)}\",[FULL NAME],<FRAME_FULL_NAME>",
                             "<FRAME_COST-2>=", "<FRAME_VILLE_D_ÉTÉ>=", "[VILLE D'ÉTÉ]"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    const TRun built = RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")), "/CREATEPNG", "/HIDE"});
    EXPECT_EQ(built.Status, 0) << built.Errors.toStdString();
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("deck_2.png"))));
}

} // namespace
