// Names given on the command line for the files a run writes: a save file
// to update that a file name here cannot hold is refused, never taken for
// another file; an output name loses those characters and the log says
// which name is written.
#include "e2e/QuillorProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the real program hidden on a two-card deck and judges it by exit status, error text and the
// files left on disk. One test updates an existing save file, the other creates a PDF.
const char* const kHeroesDeck = "CARDS=2\nCARDSIZE=2,3\nDPI=20\nDECK=1-2,Heroes,#FF0000,1,NU,2\n";

// gtest builds a new fixture for each test, so files left by one cannot satisfy the other's
// checks.
class OutputNamesRun : public ::testing::Test {
protected:
    OutputNamesRun() { QDir(folder.path()).mkpath(QStringLiteral("tmp")); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(OutputNamesRun, ASaveFileNamedWithACharacterANameLosesIsRefused)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), kHeroesDeck));
    const QByteArray game = R"({"ObjectStates": []})";
    // Without its marks each name below becomes game.json, as "g*ame.json" and "<game>.json" both
    // do, so a program that merely dropped them would update this file.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("game.json")), game));
    for (const char* name : {"g\"ame.json", "g*ame.json", "g?ame.json", "<game>.json"}) {
        const TRun run = RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")),
                                                    QStringLiteral("/EXPORTTTS=") + Path(QString::fromUtf8(name)),
                                                    QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 1) << name << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("/EXPORTTTS="))) << name << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(name))) << name << ": " << run.Errors.toStdString();
        EXPECT_EQ(ReadTestFile(Path(QStringLiteral("game.json"))), game) << name;
        // A backup would show that the export had begun on game.json, even with its bytes
        // unchanged.
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("game.bak")))) << name;
    }
}

TEST_F(OutputNamesRun, AnOutputNameLosesThoseCharactersAndTheLogSaysWhichNameIsWritten)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), kHeroesDeck));
    QDir(folder.path()).mkpath(QStringLiteral("out"));
    // Dropping the quote and the question mark turns c"ard?s.pdf into cards.pdf, while the slash
    // still separates the folder.
    const TRun run = RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")), QStringLiteral("/CREATEPDF"),
                                                QStringLiteral("/OUTPUT=") + Path(QStringLiteral("out/c\"ard?s.pdf")),
                                                QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("out/cards.pdf"))));
    // The closing bracket pins the end of the name, so a longer one would not match.
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("<") + Path(QStringLiteral("out/cards.pdf")) + QStringLiteral(">")))
        << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("out/c\"ard?s.pdf"))) << run.Errors.toStdString();
}

} // namespace
