/*
 * Checks how TDMBase carries its settings between Quillor.ini and the Main struct, along with the
 * overrides, command catalogue and global access it offers. Most settings tests write a file or
 * leave it out, load it with DataModuleCreate, and then look at Main. Those about saving go on to
 * call DataModuleDestroy and read the file again, through a second module or the Ini functions.
 * The fixture supplies the program folder that holds the file. Tests that install a host or a
 * module globally must take it out again, because the installed object is a local variable.
 */
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

class TDMBaseTest : public ::testing::Test {
protected:
    QString settingsPath() const { return m_folder.FilePath(QStringLiteral("Quillor.ini")); }

    // ASSERT_TRUE leaves only this helper when it fails. The failure is recorded, but the calling
    // test carries on.
    void writeSettings(const QByteArray& bytes) const { ASSERT_TRUE(WriteTestFile(settingsPath(), bytes)); }

    // Building a module and loading the file are separate steps, and this does both. Each call
    // reads the file as it is at that moment, so a second call after DataModuleDestroy acts as the
    // next program start.
    static TDMBase created()
    {
        TDMBase module;
        module.DataModuleCreate();
        return module;
    }

    ProgramFolderScope m_folder;
};

// The fields and their defaults as a first start sees them.
void expectDefaults(const TMainSettings& s, int htmlEngine)
{
    EXPECT_EQ(s.DefRem, 1);
    EXPECT_EQ(s.CustRem, QString());
    EXPECT_TRUE(s.InlineComment);
    EXPECT_FALSE(s.CheckVer);
    EXPECT_FALSE(s.WriteLog);
    EXPECT_TRUE(s.AutoSave);
    EXPECT_FALSE(s.AutoSaveTabs);
    EXPECT_TRUE(s.CheckMatchPare);
    EXPECT_TRUE(s.PdfJpeg);
    EXPECT_FALSE(s.PdfCompress);
    EXPECT_EQ(s.PdfLevel, 2);
    EXPECT_TRUE(s.PdfOpen);
    EXPECT_FALSE(s.PdfA);
    EXPECT_EQ(s.PdfAuthor, QString());
    EXPECT_TRUE(s.NoShowScript);
    EXPECT_TRUE(s.UsePlaceholders);
    EXPECT_TRUE(s.UseLabelholders);
    EXPECT_FALSE(s.StopErrors);
    EXPECT_TRUE(s.FastRotate);
    EXPECT_EQ(s.EnableBatch, 0);
    EXPECT_EQ(s.CardCount, 0);
    // The engine is a parameter because its default depends on the file: 2 when there is no
    // settings file, 0 when there is one without the key.
    EXPECT_EQ(s.HtmlEngine, htmlEngine);
    EXPECT_EQ(s.HtmlEngineA, 0);
    EXPECT_FALSE(s.HtmlShadowOld);
    EXPECT_FALSE(s.HtmlImgmarOld);
    EXPECT_FALSE(s.CacheImg);
    EXPECT_EQ(s.HandleSizeVs, 3);
    EXPECT_EQ(s.HandleSizeTb, 3);
    EXPECT_TRUE(s.ImgButtons);
    EXPECT_TRUE(s.FlagNPng);
    EXPECT_TRUE(s.FlagNHtml);
    EXPECT_TRUE(s.BaseRangeOn);
    EXPECT_EQ(s.RandomSeed, 0);
    EXPECT_FALSE(s.ResetHtmlx);
    EXPECT_FALSE(s.StoreAdjust);
    EXPECT_FALSE(s.SaveIntermediate);
    EXPECT_FALSE(s.LightBuild);
    EXPECT_TRUE(s.HtmlExpSingle);
    EXPECT_TRUE(s.HtmlNo2Font);
    EXPECT_EQ(s.FrameInception, 2);
    EXPECT_EQ(s.FontMultiStep, 1);
    EXPECT_FALSE(s.FactorizeDisp);
    EXPECT_TRUE(s.ValidateIf);
    EXPECT_TRUE(s.AreaCardOld);
    EXPECT_TRUE(s.IconRoundingOld);
    EXPECT_FALSE(s.AutoCounters);
}

TEST_F(TDMBaseTest, AFirstStartGetsEveryDefault)
{
    const TDMBase module = created();
    expectDefaults(module.Main, 2);
    EXPECT_TRUE(module.NotWine);
    EXPECT_TRUE(module.PdfCancelDialog);
    EXPECT_FALSE(module.NoIniSave);
    EXPECT_TRUE(module.VersionCheckPending);
    EXPECT_FALSE(module.BuildAfterValidate);
    EXPECT_TRUE(module.InstanceId.isEmpty());
    EXPECT_FALSE(module.Ie11Asked);
    EXPECT_FALSE(TDMBase::UseTemp());
    EXPECT_FALSE(TDMBase::DpiLow());
}

TEST_F(TDMBaseTest, AFileWithoutTheKeysGivesTheDefaultsAndEngineZero)
{
    writeSettings("[main]\nunrelated=1\n");
    expectDefaults(created().Main, 0);
}

TEST_F(TDMBaseTest, AnUnreadableFileGivesTheDefaults)
{
    // A folder with the name of the settings file cannot be read as a file. Unlike removed read
    // permission, this also holds when the tests run as root.
    ASSERT_TRUE(QDir(m_folder.Path()).mkdir("Quillor.ini"));
    const TDMBase module = created();
    EXPECT_EQ(module.Main.FrameInception, 2);
    EXPECT_TRUE(module.Main.AutoSave);
}

TEST_F(TDMBaseTest, MalformedLinesAreSkippedAndTheRestIsRead)
{
    // Each line has its own job: stop_errors shows that lines before the broken one count, abc is
    // no number and leaves the default 0, and font_multi_step=4 shows that reading goes on to the
    // end.
    writeSettings("[main]\nstop_errors=1\nthis line is broken\nrandom_seed=abc\nfont_multi_step=4\n");
    const TDMBase module = created();
    EXPECT_TRUE(module.Main.StopErrors);
    EXPECT_EQ(module.Main.RandomSeed, 0);
    EXPECT_EQ(module.Main.FontMultiStep, 4);
}

TEST_F(TDMBaseTest, EverySettingRoundTripsWithItsType)
{
    TDMBase module = created();
    // A reference, not a copy: the assignments below must reach the struct that DataModuleDestroy
    // writes.
    TMainSettings& s = module.Main;
    // Each value from here on differs from the one in expectDefaults, so a key that is not written
    // or not read back would show up as its default. A new setting needs a line here with a value
    // other than its default.
    s.DefRem = 2;
    s.CustRem = "#";
    s.InlineComment = false;
    s.CheckVer = true;
    s.WriteLog = true;
    s.AutoSave = false;
    s.AutoSaveTabs = true;
    s.CheckMatchPare = false;
    s.PdfJpeg = false;
    s.PdfCompress = true;
    s.PdfLevel = 3;
    s.PdfOpen = false;
    s.PdfA = true;
    // The outer spaces, the quotes and the accented letter would be lost or changed if the text
    // were trimmed, unquoted or stored in too narrow an encoding.
    s.PdfAuthor = " \u00c9diteur \"X\" ";
    s.NoShowScript = false;
    s.UsePlaceholders = false;
    s.UseLabelholders = false;
    s.StopErrors = true;
    s.FastRotate = false;
    s.EnableBatch = 1;
    s.CardCount = 123456;
    s.HtmlEngine = 3;
    s.HtmlEngineA = 2;
    s.HtmlShadowOld = true;
    s.HtmlImgmarOld = true;
    s.CacheImg = true;
    // This and the next value are the two ends of the range 0 to 32, so they also show that the
    // limits themselves are allowed.
    s.HandleSizeVs = 32;
    s.HandleSizeTb = 0;
    s.ImgButtons = false;
    s.FlagNPng = false;
    s.FlagNHtml = false;
    s.BaseRangeOn = false;
    s.RandomSeed = -77;
    s.ResetHtmlx = true;
    s.StoreAdjust = true;
    s.SaveIntermediate = true;
    s.LightBuild = true;
    s.HtmlExpSingle = false;
    s.HtmlNo2Font = false;
    s.FrameInception = 5;
    s.FontMultiStep = 3;
    s.FactorizeDisp = true;
    s.ValidateIf = false;
    s.AreaCardOld = false;
    s.IconRoundingOld = false;
    s.AutoCounters = true;
    ASSERT_TRUE(module.DataModuleDestroy());

    const TDMBase again = created();
    // Compares the whole struct. The lines after it repeat single values so that a failure there
    // names the setting.
    EXPECT_TRUE(again.Main == module.Main);
    EXPECT_EQ(again.Main.PdfAuthor, QStringLiteral(" \u00c9diteur \"X\" "));
    EXPECT_EQ(again.Main.RandomSeed, -77);
    EXPECT_FALSE(again.BaseRangeOn());
}

TEST_F(TDMBaseTest, KeysAreWrittenInTheOrderOfTheTableAsOneAndZero)
{
    // Saves plain defaults where no settings file existed, so the section holds just what the
    // module writes, in its order.
    ASSERT_TRUE(created().DataModuleDestroy());
    const QStringList keys = TIniFile(settingsPath()).ReadSection("main");
    // The positions count from zero: html_engine is the 22nd key. With 47 keys the last index is
    // 46, so one key stands between icon_rounding_old at 44 and auto_counters. Adding or moving a
    // key means adjusting these numbers.
    ASSERT_EQ(keys.size(), 47);
    EXPECT_EQ(keys.first(), QStringLiteral("def_rem"));
    EXPECT_EQ(keys.at(21), QStringLiteral("html_engine"));
    EXPECT_EQ(keys.at(44), QStringLiteral("icon_rounding_old"));
    EXPECT_EQ(keys.last(), QStringLiteral("auto_counters"));
    EXPECT_EQ(IniReadStr("main", "inline_comment", ""), QStringLiteral("1"));
    EXPECT_EQ(IniReadStr("main", "checkver", ""), QStringLiteral("0"));
}

TEST_F(TDMBaseTest, AStoredEngineOutsideOneToThreeIsZeroAndWrittenBackSo)
{
    // An engine out of range is not moved to the nearest limit as the bounded numbers are: 7
    // becomes 0, not 3.
    writeSettings("[main]\nhtml_engine=7\n");
    const TDMBase module = created();
    EXPECT_EQ(module.Main.HtmlEngine, 0);
    ASSERT_TRUE(module.DataModuleDestroy());
    EXPECT_EQ(IniReadStr("main", "html_engine", ""), QStringLiteral("0"));
}

TEST_F(TDMBaseTest, SettingsWithBoundsStayWithinThem)
{
    // One value below or above each range: 0 and -3 rise to 1, 99 drops to 32, and -1 rises to 0.
    writeSettings("[main]\nframe_inception=0\nfont_multi_step=-3\nhandle_size_vs=99\nhandle_size_tb=-1\n");
    const TDMBase module = created();
    EXPECT_EQ(module.Main.FrameInception, 1);
    EXPECT_EQ(module.Main.FontMultiStep, 1);
    EXPECT_EQ(module.Main.HandleSizeVs, 32);
    EXPECT_EQ(module.Main.HandleSizeTb, 0);
}

TEST_F(TDMBaseTest, NoIniSaveKeepsTheMainWindowKeysButWritesTheModuleKeys)
{
    // The file starts with auto_counters on and the module turns it off in memory. The 1 still in
    // the file after exit shows that NoIniSave held this key back, while card_count arrives as 50.
    writeSettings("[main]\nauto_counters=1\n");
    TDMBase module = created();
    module.NoIniSave = true;
    module.Main.AutoCounters = false;
    module.SetCardCount(50);
    ASSERT_TRUE(module.DataModuleDestroy());
    EXPECT_TRUE(IniReadBool("main", "auto_counters", false));
    EXPECT_EQ(IniReadInt("main", "card_count", 0), 50);
}

TEST_F(TDMBaseTest, AChildProcessImpliesNoIniSave)
{
    TDMBase module = created();
    // Setting the id is enough: NoIniSave follows from it without a separate call.
    module.SetInstanceId("3");
    EXPECT_EQ(module.InstanceId, QStringLiteral("3"));
    EXPECT_TRUE(module.NoIniSave);
}

TEST_F(TDMBaseTest, OtherKeysOfTheFileSurviveTheWriteBack)
{
    // None of these belongs to the table the module writes, and one is in another section. Writing
    // the file afresh from the table alone would drop them.
    writeSettings("[main]\nusetemp=1\ndpi_low=1\nsymbol_font=Arial\n[LW]\n1=/home/u/deck.qlr\n");
    ASSERT_TRUE(created().DataModuleDestroy());
    EXPECT_TRUE(TDMBase::UseTemp());
    EXPECT_TRUE(TDMBase::DpiLow());
    EXPECT_EQ(IniReadStr("main", "symbol_font", ""), QStringLiteral("Arial"));
    EXPECT_EQ(IniReadStr("LW", "1", ""), QStringLiteral("/home/u/deck.qlr"));
}

TEST_F(TDMBaseTest, UseTempIsReadWhenAsked)
{
    // The first call must not fix the answer. A value remembered from here would make the second
    // expectation fail.
    EXPECT_FALSE(TDMBase::UseTemp());
    ASSERT_TRUE(IniWriteBool("main", "usetemp", true));
    EXPECT_TRUE(TDMBase::UseTemp());
}

TEST(TDMBaseOverrides, LabelOverridesNeedBrackets)
{
    TDMBase module;
    // Without brackets, or with a lone opening one, the override is dropped. Accepted names are
    // upper-cased and values kept as typed. A repeated name is added again, so both lists hold two
    // entries and must stay in step by position.
    module.AddLabelOverride("name", "1");
    module.AddLabelOverride("[", "1");
    module.AddLabelOverride("[Name]", "Value");
    module.AddLabelOverride("[name]", "again");
    EXPECT_EQ(module.LabelOverrideNames(), QStringList({"[NAME]", "[NAME]"}));
    EXPECT_EQ(module.LabelOverrideValues(), QStringList({"Value", "again"}));
}

TEST(TDMBaseOverrides, SectionOverridesAreUpperCasedAndReplaced)
{
    TDMBase module;
    // The parentheses are taken off and both name and value are upper-cased, so lookups work in
    // either case. Unlike labels, a repeated name replaces the earlier value: on becomes OFF in a
    // list that still has one entry.
    module.AddSectionOverride("(Intro)", "on");
    EXPECT_TRUE(module.HasSectionOverride("intro"));
    EXPECT_TRUE(module.SectionOverrideOn("INTRO"));
    module.AddSectionOverride("(INTRO)", "off");
    EXPECT_EQ(module.SectionOverrideValues(), QStringList({"OFF"}));
    EXPECT_FALSE(module.SectionOverrideOn("intro"));
    // A name without parentheses is ignored, whereas an empty pair is accepted and stored as an
    // empty name.
    module.AddSectionOverride("Outro", "ON");
    module.AddSectionOverride("()", "ON");
    EXPECT_EQ(module.SectionOverrideNames(), QStringList({"INTRO", ""}));
    EXPECT_FALSE(module.HasSectionOverride("outro"));
    EXPECT_FALSE(module.SectionOverrideOn("missing"));
}

TEST(TDMBaseCatalogue, DeckCommands)
{
    TDMBase module;
    EXPECT_EQ(module.DeckCommands().size(), 21);
    EXPECT_TRUE(module.IsDeckCommand("savepdf"));
    EXPECT_TRUE(module.IsDeckCommand("THREADS"));
    EXPECT_FALSE(module.IsDeckCommand("TEXT"));
    EXPECT_FALSE(module.IsDeckCommand(""));
}

TEST_F(TDMBaseTest, ScriptFilterFollowsDefExt)
{
    EXPECT_EQ(TDMBase::ScriptFilter(false), QStringLiteral("All deck files (*.txt, *.qlr)|*.txt;*.qlr|All files (*.*)|*.*"));
    EXPECT_EQ(TDMBase::DefaultScriptExt(), QStringLiteral(".txt"));
    // With def_ext=1, .qlr moves to the front of the filter and becomes the default extension. The
    // argument true, which adds the Zip entry, is independent of that.
    ASSERT_TRUE(IniWriteInt("main", "def_ext", 1));
    EXPECT_EQ(TDMBase::ScriptFilter(true),
        QStringLiteral("All deck files (*.qlr, *.txt)|*.qlr;*.txt|Zip files (*.zip)|*.zip|All files (*.*)|*.*"));
    EXPECT_EQ(TDMBase::DefaultScriptExt(), QStringLiteral(".qlr"));
}

TEST(TDMBaseGlobal, DefaultsUntilTheProgramInstallsItsModule)
{
    EXPECT_EQ(DMBase().Main.FrameInception, 2);
    TDMBase mine;
    mine.Main.StopErrors = true;
    // The global keeps using this very object, so mine must outlive its time as the installed
    // module.
    SetDMBase(&mine);
    EXPECT_TRUE(DMBase().Main.StopErrors);
    // Must happen before mine goes out of scope, or later callers of DMBase would reach a
    // destroyed object. Afterwards the defaults serve again, without the change made to mine.
    SetDMBase(nullptr);
    EXPECT_FALSE(DMBase().Main.StopErrors);
}

TEST(TDMBaseCommands, CommandIdComesFromTheCatalogue)
{
    TDMBase settings;
    // Lookup ignores case, and 0 stands for an unknown name, so no real command may have the
    // number 0.
    EXPECT_EQ(settings.CommandId(QStringLiteral("background")), 1);
    EXPECT_EQ(settings.CommandId(QStringLiteral("QUILLOR")), 134);
    EXPECT_EQ(settings.CommandId(QStringLiteral("ZOOM")), 192);
    EXPECT_EQ(settings.CommandId(QStringLiteral("NOSUCH")), 0);
}

} // namespace

namespace {

// Each number of section "main" is kept within what its directive twin
// allows: frame_inception repeats the label pass at most as often as
// FRAMEREC may ask.
TEST_F(TDMBaseTest, EveryNumberIsKeptWithinWhatItsDirectiveAllows)
{
    const struct {
        const char* Line;
        // A pointer to member lets each row choose which int of TMainSettings to check.
        int TMainSettings::*Field;
        int Value;
    } cases[] = {
        {"frame_inception=100000000", &TMainSettings::FrameInception, 100},
        {"frame_inception=100", &TMainSettings::FrameInception, 100},
        {"def_rem=7", &TMainSettings::DefRem, 2},
        {"def_rem=-1", &TMainSettings::DefRem, 0},
        {"pdf_level=9", &TMainSettings::PdfLevel, 3},
        {"enable_batch=5", &TMainSettings::EnableBatch, 2},
        {"html_engine_a=3", &TMainSettings::HtmlEngineA, 2},
        {"card_count=-5", &TMainSettings::CardCount, 0},
        {"font_multi_step=2000000000", &TMainSettings::FontMultiStep, kMaxFontMultiStep},
        {"font_multi_step=0", &TMainSettings::FontMultiStep, 1},
        {"font_multi_step=12", &TMainSettings::FontMultiStep, 12},
    };
    // Each round writes the file anew with a single key and loads a new module, so no row sees the
    // value of an earlier one. For example, def_rem=7 is cut to 2 and def_rem=-1 raised to 0,
    // while font_multi_step=12 lies within its range and stays.
    for (const auto& c : cases) {
        writeSettings(QByteArray("[main]\n") + c.Line + "\n");
        EXPECT_EQ(created().Main.*c.Field, c.Value) << c.Line;
    }
}

} // namespace

namespace {

// A settings file that is not read (a pipe that would block the start, a
// file past the bound) is named in the log at start with the reason, the
// defaults serve, and the file is left as it was at exit.
TEST_F(TDMBaseTest, ASettingsFileThatIsNotReadIsLoggedAndLeftAlone)
{
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"pipe", "> not read: not a regular file"},
        {"large", "> not read: larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the round before left. Without this, writing the large file would open the
        // pipe, which blocks while nobody reads from it.
        QFile::remove(settingsPath());
        // Stays empty for the pipe, and the check at the end of the loop relies on that to choose
        // what to compare.
        QByteArray before;
        if (QByteArray(c.Name) == "pipe") {
            ASSERT_EQ(mkfifo(QFile::encodeName(settingsPath()).constData(), 0600), 0);
        } else {
            // The digits alone number kMaxBytes, so the text around them takes the file past the
            // bound. It holds stop_errors=1, so StopErrors staying false proves that not even the
            // start of the file was used.
            before = "[main]\nstop_errors=1\nrandom_seed=" + QByteArray(TIniFile::kMaxBytes, '7') + "\n";
            writeSettings(before);
        }
        THeadlessHost host{nullptr};
        // The host must be in place before DataModuleCreate, since the log line is written during
        // loading. It is taken out right after, because it is a local of this round.
        SetCurrentHost(&host);
        TDMBase module;
        module.DataModuleCreate();
        SetCurrentHost(nullptr);
        EXPECT_EQ(host.LogLines(),
                  QStringList{QStringLiteral("Settings file <") + settingsPath() + QLatin1String(c.Reason)});
        EXPECT_FALSE(module.Main.StopErrors);
        // Gives the module a changed setting to save. DataModuleDestroy must still refuse and
        // report false, rather than replace a file it could not read.
        module.Main.StopErrors = true;
        EXPECT_FALSE(module.DataModuleDestroy());
        // The pipe is only checked for its kind, as reading it would block. Had the exit replaced
        // it with a written file, isFile would be true.
        if (before.isEmpty())
            EXPECT_FALSE(QFileInfo(settingsPath()).isFile());
        else
            EXPECT_EQ(ReadTestFile(settingsPath()), before);
    }
}

} // namespace
