// Script lists: the paths of a list file, the output of each command-line
// format code, and a run that skips missing scripts and stops at the first
// build that does not complete.
#include "run/ScriptList.h"
#include "run/RunSupport.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Runs lists of small scripts and checks what was built, which files were written and where the
// run ended. A list file is first read to full paths; the scripts that exist are then loaded and
// built in list order, and the result holds the count, a stop flag and a closing message. List
// files lie one folder below the test's own, so a path taken from the wrong folder would show.
const QString kListDeck = QStringLiteral("CARDS=3\nCARDSIZE=2,3\nDPI=20\nBORDER=NONE\n");

TEST(ScriptListCodes, EachFormatCodeChoosesItsOutput)
{
    const struct {
        int Code;
        TListOutput Output;
    } cases[] = {{0, TListOutput::Bmp},  {1, TListOutput::Jpg},     {2, TListOutput::Png},
                 {3, TListOutput::Gif},  {4, TListOutput::Tif},     {5, TListOutput::TifCmyk},
                 {6, TListOutput::Pdf},  {7, TListOutput::PdfA},    {8, TListOutput::Printer},
                 {9, TListOutput::None}, {255, TListOutput::None},  {-1, TListOutput::None}};
    // Codes outside 0 to 8 choose no output rather than falling back to a picture format; 9 and -1
    // are the nearest neighbours of that range.
    for (const auto& c : cases)
        EXPECT_EQ(ListOutputOfCode(c.Code), c.Output) << c.Code;
}

class ScriptListTest : public SessionTest {
protected:
    QString List(const QString& text) { return Script(QStringLiteral("lists/run.txt"), text); }
    // The base class has made the temporary folder by now; its subfolder has to exist before List
    // writes run.txt into it.
    ScriptListTest() { QDir(folder.path()).mkpath(QStringLiteral("lists")); }
};

TEST_F(ScriptListTest, RelativePathsAreTakenFromTheListFilesFolder)
{
    // Mixes both line endings, an empty line and blanks around a path. From lists/, "../b.qlr"
    // comes out as b.qlr in the folder above, without the dots. None of the three scripts exists:
    // reading the list does not look for them.
    const QString list = List(QStringLiteral("a.qlr\r\n\r\n  ../b.qlr  \n/abs/c.qlr\n"));
    const QStringList expected{Path(QStringLiteral("lists/a.qlr")), Path(QStringLiteral("b.qlr")),
                               QStringLiteral("/abs/c.qlr")};
    EXPECT_EQ(ReadScriptList(list), expected);
}

TEST_F(ScriptListTest, MissingScriptsAreSkippedAndEachBuiltOneWritesItsOutput)
{
    Script(QStringLiteral("lists/second.qlr"), kListDeck);
    Script(QStringLiteral("third.qlr"), kListDeck);
    // The missing script counts neither as built nor as failed, so three entries give Built 2 and
    // an empty Failed. The pictures of cards 1 and 3 stand for the whole deck of three.
    const TScriptListRun run =
        RunListFile(List(QStringLiteral("missing.qlr\nsecond.qlr\n../third.qlr\n")), TListOutput::Png, session);
    EXPECT_TRUE(run.ListRead);
    EXPECT_EQ(run.Built, 2);
    EXPECT_FALSE(run.Stopped);
    EXPECT_TRUE(run.Failed.isEmpty()) << run.Failed.join('\n').toStdString();
    EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed ("))) << run.Message.toStdString();
    for (const char* file : {"lists/second_1.png", "lists/second_3.png", "third_1.png", "third_3.png"})
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromUtf8(file)))) << file;
}

TEST_F(ScriptListTest, TheFirstBuildThatDoesNotCompleteEndsTheRun)
{
    Script(QStringLiteral("lists/good.qlr"), kListDeck);
    Script(QStringLiteral("lists/bad.qlr"), QStringLiteral("CARDS=2\nIF=1=1\n"));
    Script(QStringLiteral("lists/late.qlr"), kListDeck);
    // Only good.qlr is counted: bad.qlr ends the run without raising Built, and late.qlr, though
    // valid, is never reached. The message begins as it does after a full run, so Stopped is what
    // tells the two apart.
    const TScriptListRun run =
        RunListFile(List(QStringLiteral("good.qlr\nbad.qlr\nlate.qlr\n")), TListOutput::Pdf, session);
    EXPECT_EQ(run.Built, 1);
    EXPECT_TRUE(run.Stopped);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("lists/good.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("lists/late.pdf"))));
    EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed (")));
}

// A run may give every script a session of its own: each existing script is
// loaded into the session asked for it, and an invalid one ends the run.
TEST_F(ScriptListTest, EachScriptGoesToTheSessionGivenForItAndAnInvalidOneStopsTheRun)
{
    const QString one = Script(QStringLiteral("one.qlr"), kListDeck);
    const QString two = Script(QStringLiteral("two.qlr"), kListDeck);
    const QString three = Script(QStringLiteral("three.qlr"), kListDeck);
    const QString bad = Script(QStringLiteral("bad.qlr"), QStringLiteral("CARDS=2\nIF=1=1\n"));
    const struct {
        QStringList Scripts;
        int Built;
        bool Stopped;
        QStringList Loaded; // the scripts sessions were asked for, in order
    } cases[] = {
        {{one, Path(QStringLiteral("gone.qlr")), two, three}, 3, false, {one, two, three}},
        {{one, bad, three}, 1, true, {one, bad}},
    };
    for (const auto& c : cases) {
        // The run gets references to these sessions, and they are inspected after it. Held by
        // pointer, they stay at their addresses when the vector grows.
        std::vector<std::unique_ptr<TScriptSession>> sessions;
        QStringList loaded;
        const TScriptListRun run = RunScriptList(
            c.Scripts, TListOutput::None,
            [&](const QString& script) -> TScriptSession& {
                // Recording each request shows that gone.qlr asks for no session, while bad.qlr
                // gets one before it stops the run.
                loaded << script;
                sessions.push_back(std::make_unique<TScriptSession>(host, settings));
                return *sessions.back();
            });
        EXPECT_EQ(run.Built, c.Built);
        EXPECT_EQ(run.Stopped, c.Stopped);
        EXPECT_EQ(loaded, c.Loaded);
        for (size_t i = 0; i < sessions.size(); ++i)
            EXPECT_EQ(sessions[i]->Deck().Script().FileName, c.Loaded.at(qsizetype(i)));
        EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed (")));
    }
}

TEST_F(ScriptListTest, AListFileThatDoesNotExistRunsNothing)
{
    const TScriptListRun run = RunListFile(Path(QStringLiteral("none.txt")), TListOutput::Png, session);
    // ListRead separates an unreadable list from one without scripts, since Built is 0 for both.
    EXPECT_FALSE(run.ListRead);
    EXPECT_EQ(run.Built, 0);
    EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed (")));
}

} // namespace
