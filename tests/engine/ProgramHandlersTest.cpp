// FOLDER, LOG, TAG and QUILLOR through the real build.
#include "engine/BuildSupport.h"

#include "engine/ChildRuns.h"
#include "support/FreeTexts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>

namespace {

// Adds path and script helpers to BuildRun. The tests put their files in folder, build a short
// script there, and then look at the files on disk, the lines Build returns or the state left in
// deck and engine.
class ProgramHandlers : public BuildRun {
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Deck(int cards, const QString& lines) const
    {
        return QStringLiteral("CARDS=%1\nCARDSIZE=1,1\nDPI=30\n").arg(cards) + lines;
    }
    // Skipping empty parts drops the piece after the last line break. An empty line in the file is
    // dropped as well and shifts the index of those after it.
    QStringList FileLines(const QString& name) const
    {
        return QString::fromUtf8(ReadTestFile(Path(name))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(ProgramHandlers, TagTakesTheCardsValueOfTheRange)
{
    // The sequence starts over when its five values run out: card 7 is at (7-1) mod 5 = 1, the
    // second value, and card 20 at 19 mod 5 = 4, the fifth. The expression is worked out per card,
    // 3*1.5 = 4.5 and 4*1.5 = 6. Card 5 lies outside 3-4, so the lookup gives back its default of
    // -1. Tags are looked up in capitals though the script writes them small.
    Build(Deck(20, QStringLiteral("TAG=1-20,value,1|2|3|4|5\nTAG=3-4,other,{§*1.5}\n")));
    const struct {
        int Card;
        const char* Tag;
        double Value;
    } cases[] = {{1, "VALUE", 1}, {5, "VALUE", 5}, {7, "VALUE", 2}, {20, "VALUE", 5}, {3, "OTHER", 4.5},
                 {4, "OTHER", 6}, {5, "OTHER", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(deck.Run.CardTag(c.Card, QLatin1String(c.Tag), -1), c.Value) << c.Card << " " << c.Tag;
}

TEST_F(ProgramHandlers, TagWithoutANumberIsZero)
{
    // The default of -1 tells a tag that was set to zero from one that was never set.
    Build(Deck(2, QStringLiteral("TAG=1,weight,heavy\nTAG=2,weight\n")));
    EXPECT_EQ(deck.Run.CardTag(1, QStringLiteral("WEIGHT"), -1), 0);
    EXPECT_EQ(deck.Run.CardTag(2, QStringLiteral("WEIGHT"), -1), 0);
}

TEST_F(ProgramHandlers, LogAppendsALinePerCardToWhatTheFileHeld)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("log.txt")), "before\n"));
    Build(Deck(10, QStringLiteral("LOG=1-10,\"log.txt\",\"Card {§}\"\n")));
    QStringList expected{QStringLiteral("before")};
    for (int card = 1; card <= 10; ++card)
        expected << QStringLiteral("Card %1").arg(card);
    EXPECT_EQ(FileLines(QStringLiteral("log.txt")), expected);
}

TEST_F(ProgramHandlers, LogWithTwoParametersDeletesTheFile)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("old.txt")), "x\n"));
    // With no text parameter the line removes the file, which is why it is created first.
    Build(Deck(1, QStringLiteral("LOG=1,\"old.txt\"\n")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("old.txt"))));
}

TEST_F(ProgramHandlers, LogWithoutAFileWritesToTheLog)
{
    // An empty file name sends the text to the build's own log, whose lines Build returns.
    const QStringList lines = Build(Deck(2, QStringLiteral("LOG=1-2,\"\",\"text {§}\"\n")));
    EXPECT_TRUE(lines.contains(QStringLiteral("text 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("text 2")));
}

TEST_F(ProgramHandlers, LogResolvesColourLettersOfItsText)
{
    // The six Z letters take the colour that COLORS sets, while #12 is not such a placeholder and
    // stays as written.
    const QStringList lines = Build(Deck(1, QStringLiteral("COLORS=1,#102030\nLOG=1,\"\",\"c=#ZZZZZZ n=#12 of 3\"\n")));
    EXPECT_TRUE(lines.contains(QStringLiteral("c=#102030 n=#12 of 3"))) << lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramHandlers, LogKeepsLinkedNamesToTheDecksFoldersAndWritesLiteralOnes)
{
    // A name the script writes goes where it says, above the deck's folder too.
    const QString outside = QDir::cleanPath(folder.path() + QStringLiteral("/../quillor-log-outside.txt"));
    // The file lies beside the test folder, so the test clears it itself. LOG appends, and a
    // leftover would make the content differ from the single line expected below.
    QFile::remove(outside);
    QStringList lines = Build(Deck(1, QStringLiteral("LOG=1,\"../quillor-log-outside.txt\",\"x\"\n")));
    EXPECT_EQ(ReadTestFile(outside), QByteArray("x\n")) << lines.join(QLatin1Char('|')).toStdString();
    // Removed again so that the check after the second build shows whether that build wrote it.
    QFile::remove(outside);
    // The same name from a linked cell is refused, naming the line.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("names.csv")), "log\n../quillor-log-outside\n"));
    lines = Build(Deck(1, QStringLiteral("LINK=names.csv\nLOG=1,\"[log].txt\",\"x\"\n")));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(lines.filter(QStringLiteral("5: File name outside the output folder <")).size(), 1)
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
}

TEST_F(ProgramHandlers, LogThatCannotWriteEndsTheBuildNamingItsLine)
{
    // A file stands where the folder of the log file would have to be.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("blocked")), "file\n"));
    // The range covers three cards, but the first failure ends the build. The message therefore
    // appears once and BuiltCards stays at 1.
    const QStringList lines = Build(Deck(3, QStringLiteral("LOG=1-3,\"blocked/log.txt\",\"x\"\n")));
    EXPECT_FALSE(engine.LastBuild().Completed);
    EXPECT_FALSE(deck.Run.BuildComplete);
    EXPECT_EQ(lines.filter(QStringLiteral("4: Unable to write the LOG file")).size(), 1)
        << lines.join(QLatin1Char('|')).toStdString();
    // The system's own reason is logged too, here that a part of the path is a file.
    EXPECT_EQ(lines.filter(QStringLiteral("Not a directory")).size(), 1)
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(engine.LastBuild().BuiltCards, 1);
}

TEST_F(ProgramHandlers, FolderMovesTheWorkingFolderOfLaterLines)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    Build(Deck(1, QStringLiteral("LOG=1,\"here.txt\",\"a\"\nFOLDER=sub\nLOG=1,\"there.txt\",\"b\"\n")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("sub/there.txt"))));
    // The script's folder stays moved after the build and is kept with a closing slash.
    EXPECT_EQ(deck.Script().Folder, QDir::cleanPath(Path(QStringLiteral("sub"))) + QLatin1Char('/'));
}

// QUILLOR runs a stand-in program: a shell running the "script" it is
// given, which records its arguments and the chain it was handed.
class Quillor : public ProgramHandlers {
protected:
    // Child runs start the shell, which takes the named .qlr file as its script. The destructor
    // clears the setting so that it does not stay in force past the test.
    Quillor() { SetProgramExecutable(QStringLiteral("/bin/sh")); }
    ~Quillor() override { SetProgramExecutable(QString()); }

    void WriteRecorder(const QString& name)
    {
        // $0 is the script's path and $@ the switches, written one to a line, so index 0 of
        // args.txt is the script and index 1 the first switch. Both files land beside the script
        // whatever the working folder is. The chain is written without a closing line break, so
        // splitting it gives no empty last entry.
        ASSERT_TRUE(WriteTestFile(Path(name), "printf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                              "printf '%s' \"$QUILLOR_CHAIN\" > \"$(dirname \"$0\")/chain.txt\"\n"));
    }
};

TEST_F(Quillor, RunsTheOtherScriptOnceWithItsSwitchesAndWaits)
{
    WriteRecorder(QStringLiteral("other.qlr"));
    // Links are split at the bar and then at their first equals sign, so B gets y=z, and the item
    // none, having no equals sign, yields no switch. The last three switches expected below are
    // not asked for by the line. Reading args.txt straight after Build relies on the build waiting
    // for the child.
    Build(Deck(3, QStringLiteral("QUILLOR=\"other.qlr\",png,\"out\",150,2,\"1-2\",\"A=x|B=y=z|none\",\"BACK=OFF\"\n")));
    const QStringList expected{Path(QStringLiteral("other.qlr")), QStringLiteral("/CREATEPNG"), QStringLiteral("/OUTPUT=out"),
                               QStringLiteral("/DPI=150"), QStringLiteral("/OVERSAMPLE=2"), QStringLiteral("/RANGE=1-2"),
                               QStringLiteral("/[A]=x"), QStringLiteral("/[B]=y=z"), QStringLiteral("/(BACK)=OFF"),
                               QStringLiteral("/HIDE"), QStringLiteral("/NOPDFDIAG"), QStringLiteral("/NOINISAVE")};
    EXPECT_EQ(FileLines(QStringLiteral("args.txt")), expected);
    const QStringList chain = QString::fromUtf8(ReadTestFile(Path(QStringLiteral("chain.txt")))).split(QLatin1Char('\n'));
    // The child is handed the running deck first and itself last, both in the form ComparablePath
    // gives.
    EXPECT_EQ(chain, QStringList({ComparablePath(Path(QStringLiteral("deck.qlr"))),
                                  ComparablePath(Path(QStringLiteral("other.qlr")))}));
}

TEST_F(Quillor, TheScriptAndOutputNamesAreReadAsEveryTextOfALine)
{
    // Between the line's quotes, and the name it gives.
    for (const TFreeText& t : kFreeTexts) {
        const QString name = QLatin1String(t.Name);
        WriteRecorder(name + QStringLiteral(".qlr"));
        // Without this, the arguments of the round before could pass for those of this one.
        QFile::remove(Path(QStringLiteral("args.txt")));
        const QString written = QLatin1String(t.Written);
        Build(Deck(1, QStringLiteral("QUILLOR=\"") + written + QStringLiteral(".qlr\",png,\"") + written
                          + QStringLiteral("_out\"\n")));
        const QStringList arguments = FileLines(QStringLiteral("args.txt"));
        EXPECT_EQ(arguments.value(0), Path(name + QStringLiteral(".qlr"))) << t.Written;
        EXPECT_EQ(arguments.value(2), QStringLiteral("/OUTPUT=") + name + QStringLiteral("_out")) << t.Written;
    }
}

TEST_F(Quillor, OutputSwitchByItsName)
{
    const struct {
        const char* Output;
        const char* Switch;
    } cases[] = {{"BMP", "/CREATEBMP"}, {"jpg", "/CREATEJPG"}, {"GIFA", "/CREATEGIFA"}, {"TIF", "/CREATETIF"},
                 {"PDF", "/CREATEPDF"}};
    WriteRecorder(QStringLiteral("other.qlr"));
    for (const auto& c : cases) {
        // The output name is matched in either case, as jpg shows. The recorder overwrites
        // args.txt on each run, so no removal is needed between rounds.
        Build(Deck(1, QStringLiteral("QUILLOR=\"other.qlr\",%1\n").arg(QLatin1String(c.Output))));
        EXPECT_EQ(FileLines(QStringLiteral("args.txt")).value(1), QLatin1String(c.Switch)) << c.Output;
    }
    // With no output named, the script is only executed.
    Build(Deck(1, QStringLiteral("QUILLOR=\"other.qlr\"\n")));
    EXPECT_EQ(FileLines(QStringLiteral("args.txt")).value(1), QStringLiteral("/EXEC"));
}

TEST_F(Quillor, AStarRunsTheOtherScriptWithoutWaiting)
{
    // The sleep has to outlast the build for the first check to mean anything; done.txt is made
    // only after it.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("slow.qlr")), "sleep 3\n: > \"$(dirname \"$0\")/done.txt\"\n"));
    Build(Deck(1, QStringLiteral("QUILLOR=\"*slow.qlr\"\n")));
    // The build has ended while the other instance still sleeps.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("done.txt"))));
    // Waits at most 200 * 50 ms = 10 s, well over the script's three seconds, and stops as soon as
    // the file is there.
    for (int i = 0; i < 200 && !QFileInfo::exists(Path(QStringLiteral("done.txt"))); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("done.txt"))));
}

TEST_F(Quillor, RunsOnlyOnTheCardsOfItsRunRange)
{
    WriteRecorder(QStringLiteral("other.qlr"));
    // The ninth parameter is the run range. Card 5 does not exist in a deck of three, so nothing
    // runs; this build must come before the one for card 2, which leaves args.txt behind.
    Build(Deck(3, QStringLiteral("QUILLOR=\"other.qlr\",png,,,,,,,\"5\"\n")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("args.txt"))));
    Build(Deck(3, QStringLiteral("QUILLOR=\"other.qlr\",png,,,,,,,\"2\"\n")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("args.txt"))));
}

TEST_F(Quillor, RefusesItselfAndScriptsOfItsChain)
{
    // Both scripts would record a run, so a missing args.txt proves that neither was started.
    WriteRecorder(QStringLiteral("deck.qlr"));
    WriteRecorder(QStringLiteral("outer.qlr"));
    // Naming the running script does nothing at all.
    QStringList lines = Build(Deck(1, QStringLiteral("QUILLOR=\"deck.qlr\"\n")));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("args.txt"))));
    // A script the chain already runs is refused with a message.
    qputenv("QUILLOR_CHAIN", ComparablePath(Path(QStringLiteral("outer.qlr"))).toUtf8());
    lines = Build(Deck(1, QStringLiteral("QUILLOR=\"outer.qlr\"\n")));
    // The variable belongs to the test process and would be taken as the chain by later builds.
    qunsetenv("QUILLOR_CHAIN");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("args.txt"))));
    EXPECT_EQ(lines.filter(QStringLiteral("already runs in this chain")).size(), 1);
}

TEST_F(Quillor, RefusesAChainLongerThanEight)
{
    WriteRecorder(QStringLiteral("next.qlr"));
    QStringList chain;
    // With a limit of 8 this makes seven entries; the running deck is the eighth and next.qlr
    // would be the ninth. The seven are names only, as no such files are created.
    for (int i = 1; i <= QuillorChainLimit - 1; ++i)
        chain << Path(QStringLiteral("s%1.qlr").arg(i));
    qputenv("QUILLOR_CHAIN", chain.join(QLatin1Char('\n')).toUtf8());
    const QStringList lines = Build(Deck(1, QStringLiteral("QUILLOR=\"next.qlr\"\n")));
    qunsetenv("QUILLOR_CHAIN");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("args.txt"))));
    EXPECT_EQ(lines.filter(QStringLiteral("more than 8 scripts in a chain")).size(), 1);
}

TEST_F(Quillor, AFailingInstanceIsReported)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("other.qlr")), "exit 3\n"));
    const QStringList lines = Build(Deck(1, QStringLiteral("QUILLOR=\"other.qlr\"\n")));
    EXPECT_EQ(lines.filter(QStringLiteral("ended with status 3")).size(), 1) << lines.join(QLatin1Char('|')).toStdString();
    // A child's failure is logged but does not stop the build, unlike a LOG file that cannot be
    // written.
    EXPECT_TRUE(engine.LastBuild().Completed);
}

} // namespace
