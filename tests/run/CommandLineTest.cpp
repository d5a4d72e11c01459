// The command line: which arguments are switches, the values they carry,
// the queued actions in their order, the overrides and the script.
#include "run/CommandLine.h"
#include "shell/TDMBase.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using A = TCommandAction;

// Gives each test its own folder with real files in it, because the parser checks the disk to tell
// a script from other arguments and a folder from a file.
class CommandLine : public ::testing::Test {
protected:
    CommandLine()
    {
        WriteTestFile(folder.filePath(QStringLiteral("deck.qlr")), "CARDS=1\n");
        WriteTestFile(folder.filePath(QStringLiteral("other.qlr")), "CARDS=1\n");
        WriteTestFile(folder.filePath(QStringLiteral("save.json")), "{}\n");
        // An existing folder lets the output test pass a path without a trailing slash that is
        // still a folder.
        QDir(folder.path()).mkdir(QStringLiteral("out"));
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Removed with its contents when the test ends, so files one test writes cannot affect
    // another.
    QTemporaryDir folder;
};

TEST_F(CommandLine, ActionSwitchesQueueInTheirOrderInAnyCase)
{
    // Names must match in full: /CREATEPNGX queues nothing and does not count as /CREATEPNG. A
    // repeated switch is queued twice, and /CYCLEBUILD queues the same action as /EXEC.
    const struct {
        QStringList Arguments;
        std::vector<A> Actions;
        // The later switch decides: PDF then PNG gives 2, PNG then PDF gives 6. With nothing
        // queued it stays at 255.
        int ListFormat;
    } cases[] = {
        {{"/CREATEPDF", "/CREATEPNG"}, {A::CreatePdf, A::CreatePng}, 2},
        {{"/CREATEPNG", "/createpdf"}, {A::CreatePng, A::CreatePdf}, 6},
        {{"-CREATEPDF"}, {}, 255},
        {{"/CREATEPDFA", "/CreateTifCmyk", "/CREATEGIFA"}, {A::CreatePdfA, A::CreateTifCmyk, A::CreateGifA}, 3},
        {{"/EXEC", "/CYCLEBUILD", "/PRINT", "/SAVECANVAS"}, {A::Exec, A::Exec, A::Print, A::Canvas}, 8},
        {{"/CREATEBMP", "/CREATEBMP"}, {A::CreateBmp, A::CreateBmp}, 0},
        {{"/CREATEPNGX", "/EXECUTE"}, {}, 255},
        {{"/CREATEJPG", "/CREATEGIF", "/CREATETIF"}, {A::CreateJpg, A::CreateGif, A::CreateTif}, 4},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Actions, c.Actions) << c.Arguments.join(' ').toStdString();
        // Batch follows from the queue: a single queued action is enough to set it.
        EXPECT_EQ(line.Batch, !c.Actions.empty()) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(line.ListFormat, c.ListFormat) << c.Arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLine, ValuesOfTheSwitches)
{
    // Switch names are read in any case. Blanks around the range are trimmed, and the label,
    // instance and colour values are turned into capitals, as the checks below expect.
    const TCommandLine line = ParseCommandLine({"/range= 3-5 ", "/dpi=150", "/oversample=2.5", "/name=file",
                                                "/id=child7", "/pngtrans=#ffffff", "/automonox", "/nopdfdiag",
                                                "/noinisave", "/list", "/hide"});
    EXPECT_EQ(line.Range, QStringLiteral("3-5"));
    EXPECT_EQ(line.Dpi, 150);
    EXPECT_EQ(line.Oversample, 2.5);
    EXPECT_EQ(line.NameLabel, QStringLiteral("FILE"));
    EXPECT_TRUE(line.IdGiven);
    EXPECT_EQ(line.InstanceId, QStringLiteral("CHILD7"));
    EXPECT_EQ(line.PngTransparency, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(line.AutoMono);
    EXPECT_TRUE(line.NoPdfDialog);
    EXPECT_TRUE(line.NoIniSave);
    EXPECT_TRUE(line.List);
    EXPECT_TRUE(line.Hide);
    // None of these switches queues an action, /LIST and /HIDE included, so the run does not count
    // as a batch.
    EXPECT_FALSE(line.Batch);
}

TEST_F(CommandLine, ValuesThatDoNotReadAreRefusedNamingTheirSwitch)
{
    // A value that does not read leaves the deck's own and is reported,
    // with the value as written and the switch.
    const struct {
        const char* Argument;
        // 0 is the value when no resolution is given, which is why /DPI=0 is accepted and changes
        // nothing. Oversampling starts at 1, and there 0 is refused.
        int Dpi;
        double Oversample;
        // An empty range is accepted and means no range, whereas an empty /DPI= is an error. A
        // range left open, such as "3-", is refused as a whole and not cut down to 3.
        const char* Range;
        const char* Error; // empty: accepted
    } cases[] = {
        {"/DPI=abc", 0, 1, "", "Invalid value <abc> of the switch /DPI="},
        {"/DPI=-3", 0, 1, "", "Invalid value <-3> of the switch /DPI="},
        {"/dpi=", 0, 1, "", "Invalid value <> of the switch /DPI="},
        {"/DPI=0", 0, 1, "", ""},
        {"/DPI=72", 72, 1, "", ""},
        {"/OVERSAMPLE=x", 0, 1, "", "Invalid value <x> of the switch /OVERSAMPLE="},
        {"/OVERSAMPLE=0", 0, 1, "", "Invalid value <0> of the switch /OVERSAMPLE="},
        {"/OVERSAMPLE=-2", 0, 1, "", "Invalid value <-2> of the switch /OVERSAMPLE="},
        {"/OVERSAMPLE=3", 0, 3, "", ""},
        {"/RANGE=abc", 0, 1, "", "Invalid value <abc> of the switch /RANGE="},
        {"/RANGE=3-", 0, 1, "", "Invalid value <3-> of the switch /RANGE="},
        {"/RANGE={1}", 0, 1, "", "Invalid value <{1}> of the switch /RANGE="},
        {"/RANGE=", 0, 1, "", ""},
        {"/RANGE=2-4,7", 0, 1, "2-4,7", ""},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine({QLatin1String(c.Argument)});
        EXPECT_EQ(line.Dpi, c.Dpi) << c.Argument;
        EXPECT_EQ(line.Oversample, c.Oversample) << c.Argument;
        EXPECT_EQ(line.Range, QLatin1String(c.Range)) << c.Argument;
        // The message spells the switch in capitals even when it was typed as "/dpi=", but quotes
        // the value as it was given.
        EXPECT_EQ(line.Errors.join('\n'), QLatin1String(c.Error)) << c.Argument;
    }
}

TEST_F(CommandLine, TheScriptIsTheLastArgumentNamingAFile)
{
    // A path to nothing on the disk is passed over without ending the search, and a folder is no
    // script. With two existing files the later one wins.
    const struct {
        QStringList Arguments;
        QString Script;
    } cases[] = {
        {{Path("deck.qlr")}, Path("deck.qlr")},
        {{Path("deck.qlr"), Path("other.qlr")}, Path("other.qlr")},
        {{Path("other.qlr"), Path("missing.qlr"), Path("deck.qlr")}, Path("deck.qlr")},
        {{Path("missing.qlr")}, QString()},
        {{Path("out")}, QString()},
        // An absolute path begins with "/" and is still the script.
        {{"/HIDE", Path("deck.qlr"), "/CREATEPNG"}, Path("deck.qlr")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.Arguments).ScriptFile, c.Script) << c.Arguments.join(' ').toStdString();
}

TEST_F(CommandLine, OutputIsAFolderOrAFolderAndAFile)
{
    // The folder always comes back with a closing slash. "new/folder" is not on the disk and has
    // no suffix, so it is taken as a folder; "cards.pdf" is not there either but is taken as a
    // file. Backslashes become slashes, and the file name keeps its case.
    const struct {
        QString Argument;
        QString Folder;
        QString File;
    } cases[] = {
        {"/OUTPUT=" + Path("out/cards.pdf"), Path("out/"), "cards.pdf"},
        {"/OUTPUT=" + Path("out/"), Path("out/"), ""},
        {"/OUTPUT=" + Path("out"), Path("out/"), ""},
        {"/OUTPUT=" + Path("new/folder"), Path("new/folder/"), ""},
        {"/output=" + Path("out\\Cards.PDF"), Path("out/"), "Cards.PDF"},
        {"/OUTPUT=" + Path("out/c?a*r<d>s.pdf"), Path("out/"), "cards.pdf"},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine({c.Argument});
        EXPECT_TRUE(line.OutputGiven);
        EXPECT_EQ(line.OutputFolder, c.Folder) << c.Argument.toStdString();
        EXPECT_EQ(line.OutputFileName, c.File) << c.Argument.toStdString();
    }
}

// The export is queued whether the save file is there or not: a missing
// one is the export's failure, said when it runs (status 1).
TEST_F(CommandLine, ExportIsQueuedForAnySaveFile)
{
    EXPECT_EQ(ParseCommandLine({"/EXPORTTTS=" + Path("save.json")}).Actions, std::vector<A>{A::ExportTts});
    const TCommandLine missing = ParseCommandLine({"/EXPORTTTS=" + Path("missing.json")});
    EXPECT_EQ(missing.Actions, std::vector<A>{A::ExportTts});
    // The path is kept as given, so the export can name the file when it fails.
    EXPECT_EQ(missing.TtsFile, Path("missing.json"));
}

// Without the characters a file name loses, a save file's name could be
// another file: such a name is refused and nothing is queued.
TEST_F(CommandLine, ASaveFileNamedWithACharacterANameLosesIsRefused)
{
    // This is the file each name below would turn into once its special characters were dropped:
    // g"ame.json becomes game.json. It exists, so dropping them quietly would export into the
    // wrong save.
    WriteTestFile(Path("game.json"), "{}\n");
    for (const char* name : {"g\"ame.json", "ga*me.json", "gam?e.json", "<game.json>"}) {
        const QString argument = "/EXPORTTTS=" + Path(QString::fromUtf8(name));
        // A valid script stands beside the refused switch, and still no batch starts: a script
        // alone queues nothing.
        const TCommandLine line = ParseCommandLine({argument, Path("deck.qlr")});
        EXPECT_TRUE(line.Actions.empty()) << name;
        EXPECT_FALSE(line.Batch) << name;
        EXPECT_TRUE(line.TtsFile.isEmpty()) << name;
        EXPECT_EQ(line.Errors, QStringList{"Invalid character (one of * ? \" < >) in the save file name <"
                                           + Path(QString::fromUtf8(name)) + "> of the switch /EXPORTTTS="})
            << name;
    }
}

// An output name loses those characters; a note for the log says which
// name the output goes to.
TEST_F(CommandLine, AnOutputNameThatLosesCharactersSaysWhereTheOutputGoes)
{
    const TCommandLine plain = ParseCommandLine({"/OUTPUT=" + Path("out/cards.pdf")});
    EXPECT_TRUE(plain.Notes.isEmpty());
    const TCommandLine line = ParseCommandLine({"/OUTPUT=" + Path("out/c\"ard?s.pdf")});
    // Dropping characters from an output name is reported as a note and not an error, unlike the
    // save file name above, because the output can still be written.
    EXPECT_TRUE(line.Errors.isEmpty());
    EXPECT_EQ(line.OutputFileName, QStringLiteral("cards.pdf"));
    EXPECT_EQ(line.Notes, QStringList{"The characters * ? \" < > are left out of the output name <"
                                      + Path("out/c\"ard?s.pdf") + ">: the output goes to <" + Path("out/cards.pdf")
                                      + ">"});
}

TEST_F(CommandLine, OverridesOfLabelsAndSections)
{
    TDMBase settings;
    // The value begins after the first equals sign, so "/[X]=a=b" gives "a=b". "/plain=1" has no
    // brackets and "/[]=x" has no name, so neither becomes an override.
    const TCommandLine line = ParseCommandLine({"/[title]=Hello World", "/(back)=off", "/(BACK)=On", "/[X]=a=b",
                                                "/plain=1", "/[]=x", Path("deck.qlr")});
    // An ASSERT, as the next lines index into the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(line.LabelOverrides.size(), 2u);
    EXPECT_EQ(line.LabelOverrides[0].Name, QStringLiteral("[title]"));
    EXPECT_EQ(line.LabelOverrides[0].Value, QStringLiteral("Hello World"));
    EXPECT_EQ(line.LabelOverrides[1].Value, QStringLiteral("a=b"));
    // Both settings of the section are kept, although they differ just in case; the later one wins
    // when they are applied.
    EXPECT_EQ(line.SectionOverrides.size(), 2u);
    EXPECT_EQ(line.ScriptFile, Path("deck.qlr"));
    ApplyCommandLineSettings(line, settings);
    // Parsing leaves a label as typed, "[title]"; the capitals come with applying it to the
    // settings.
    EXPECT_EQ(settings.LabelOverrideNames(), QStringList({"[TITLE]", "[X]"}));
    EXPECT_EQ(settings.LabelOverrideValues(), QStringList({"Hello World", "a=b"}));
    EXPECT_TRUE(settings.SectionOverrideOn(QStringLiteral("back")));
}

TEST_F(CommandLine, SettingsSwitches)
{
    TDMBase settings;
    ApplyCommandLineSettings(ParseCommandLine({"/NOPDFDIAG", "/ID=3"}), settings);
    EXPECT_FALSE(settings.PdfCancelDialog);
    EXPECT_EQ(settings.InstanceId, QStringLiteral("3"));
    // A child process leaves the settings alone.
    EXPECT_TRUE(settings.NoIniSave);
}

TEST_F(CommandLine, SwitchesAreNeverTakenForFiles)
{
    // The decision rests on the text alone, with no look at the disk. A dash does for -hide, but
    // not for -CREATEPDF in the next list.
    for (const char* text : {"/HIDE", "-hide", "/exec", "/RANGE=1", "/[A]=1", "/(S)=ON", "/AUTOINVERT"})
        EXPECT_TRUE(IsCommandSwitch(QLatin1String(text))) << text;
    // An absolute path starts with a slash like a switch; it is told apart because it matches no
    // known name or bracketed form.
    for (const char* text : {"/home/me/deck.qlr", "-CREATEPDF", "deck.qlr", "/plain=1"})
        EXPECT_FALSE(IsCommandSwitch(QLatin1String(text))) << text;
}

} // namespace
