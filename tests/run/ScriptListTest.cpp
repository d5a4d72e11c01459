// Script lists: the paths of a list file, the output of each command-line
// format code, and a run that skips missing scripts and stops at the first
// build that does not complete.
#include "run/ScriptList.h"
#include "run/RunSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(ListOutputOfCode(c.Code), c.Output) << c.Code;
}

class ScriptListTest : public SessionTest {
protected:
    QString List(const QString& text) { return Script(QStringLiteral("lists/run.txt"), text); }
    ScriptListTest() { QDir(folder.path()).mkpath(QStringLiteral("lists")); }
};

TEST_F(ScriptListTest, RelativePathsAreTakenFromTheListFilesFolder)
{
    const QString list = List(QStringLiteral("a.qlr\r\n\r\n  ../b.qlr  \n/abs/c.qlr\n"));
    const QStringList expected{Path(QStringLiteral("lists/a.qlr")), Path(QStringLiteral("b.qlr")),
                               QStringLiteral("/abs/c.qlr")};
    EXPECT_EQ(ReadScriptList(list), expected);
}

TEST_F(ScriptListTest, MissingScriptsAreSkippedAndEachBuiltOneWritesItsOutput)
{
    Script(QStringLiteral("lists/second.qlr"), kListDeck);
    Script(QStringLiteral("third.qlr"), kListDeck);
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
    const TScriptListRun run =
        RunListFile(List(QStringLiteral("good.qlr\nbad.qlr\nlate.qlr\n")), TListOutput::Pdf, session);
    EXPECT_EQ(run.Built, 1);
    EXPECT_TRUE(run.Stopped);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("lists/good.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("lists/late.pdf"))));
    EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed (")));
}

TEST_F(ScriptListTest, AListFileThatDoesNotExistRunsNothing)
{
    const TScriptListRun run = RunListFile(Path(QStringLiteral("none.txt")), TListOutput::Png, session);
    EXPECT_FALSE(run.ListRead);
    EXPECT_EQ(run.Built, 0);
    EXPECT_TRUE(run.Message.startsWith(QStringLiteral("List completed (")));
}

} // namespace
