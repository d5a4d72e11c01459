// The driver around the passes: intermediate copies, the random seed, the
// window stand-ins a validation talks to, and reporting under stop_errors.
#include "deck/DeckTestSupport.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "deck/TInputDialogView.h"
#include "deck/TRenderingsView.h"
#include "deck/TSectionsView.h"
#include "deck/TValidationView.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/TextFile.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Validates short scripts against a headless host and checks what is left behind in the deck, the
// log, the host's windows and the files on disk. The constructor makes the host current, and the
// helper then builds a new engine on it for each validation. Whatever carries over from one
// validation to the next in a test therefore lives in the shared settings, host, log and deck.
// Tests change the settings or the deck first, validate, then read the windows. Later fixtures add
// an input dialog that answers by itself.
class ValidationDriver : public ::testing::Test {
protected:
    ValidationDriver()
    {
        // This has to come before any validation, because the helper hands CurrentHost() to the
        // engine it creates.
        SetCurrentHost(&host);
        log.SetStatusLabel(&host);
    }
    // The body of a destructor runs before the members are destroyed, so the current host is
    // cleared while the host object still exists and the global pointer never outlives it.
    ~ValidationDriver() override { SetCurrentHost(nullptr); }

    void Validate(const QString& script)
    {
        // The engine lives for this one call only. Two calls in a test show what the deck, log and
        // windows keep, not what an engine remembers.
        TEngine engine(log, CurrentHost(), DMBase());
        engine.Validate(deck, script);
    }

    SettingsScope settings;
    // The host is declared before the log because the log is given a pointer to it as status
    // label. Members are destroyed in reverse order, so the log goes first.
    THeadlessHost host{nullptr};
    TLog log;
    TDeck deck;
};

TEST_F(ValidationDriver, IntermediateCopiesBeforeEveryStep)
{
    QTemporaryDir folder;
    settings.Module.Main.SaveIntermediate = true;
    settings.Module.Main.FrameInception = 3;
    deck.SetFileName(folder.filePath(QStringLiteral("game.qlr")));
    Validate(QStringLiteral("CARDS=2\nMACRO=m\nTEXT=1,\"x\",0,0,1,1\nEND\nm=\n"));
    QStringList expected;
    // Fourteen copies are expected, 000_game.qlr to 013_game.qlr. The number is padded to three
    // digits, so sorting by name in the listing below gives the order of the steps.
    for (int step = 0; step <= 13; ++step)
        expected << QStringLiteral("%1_game.qlr").arg(step, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*_game.qlr")}, QDir::Files, QDir::Name), expected);
    // The copy before step 7 holds the macro already expanded; the one before
    // step 6 still has the block.
    QStringList before6, before7;
    ReadTextLines(folder.filePath(QStringLiteral("006_game.qlr")), before6);
    ReadTextLines(folder.filePath(QStringLiteral("007_game.qlr")), before7);
    EXPECT_EQ(before6, (QStringList{"CARDS=2", "MACRO=m", "TEXT=1,\"x\",0,0,1,1", "END", "m="}));
    // Five lines have become two: the three lines of the block are gone and the call m= is
    // replaced by the macro's body.
    EXPECT_EQ(before7, (QStringList{"CARDS=2", "TEXT=1,\"x\",0,0,1,1"}));
}

TEST_F(ValidationDriver, NoIntermediateCopiesAfterAFailingPass)
{
    QTemporaryDir folder;
    settings.Module.Main.SaveIntermediate = true;
    deck.SetFileName(folder.filePath(QStringLiteral("game.qlr")));
    // The second VISUAL opens a block while the first is still open, which fails an early pass.
    Validate(QStringLiteral("VISUAL\nVISUAL\n"));
    // A copy is written before its step runs, so the step that fails still has one. Copy 001 is
    // the last, where a passing script gets them up to 013.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*_game.qlr")}, QDir::Files, QDir::Name),
              (QStringList{"000_game.qlr", "001_game.qlr"}));
}

TEST_F(ValidationDriver, AnUnsavedScriptWritesNoCopies)
{
    // The deck is given no file name here, so there is no name or folder to derive a copy from.
    // The validation must still run to its end with the setting on.
    settings.Module.Main.SaveIntermediate = true;
    Validate(QStringLiteral("CARDS=2\n"));
    EXPECT_TRUE(deck.Window.Validated);
}

TEST_F(ValidationDriver, AGivenSeedRepeatsTheRandomValues)
{
    settings.Module.Main.RandomSeed = 42;
    Validate(QStringLiteral("CARDS=1\n"));
    // Drawing a value moves the generator on. The second validation has to seed it again for the
    // next draw to give the same number.
    const quint32 first = deck.Run.Random.Next();
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_EQ(deck.Run.Random.Next(), first);
    // A seed that was given is already known, so none is recorded in the window.
    EXPECT_TRUE(host.Window<TValidationView>().SeedLines().isEmpty());
}

TEST_F(ValidationDriver, SeedZeroDrawsAndRecordsANewSeed)
{
    Validate(QStringLiteral("CARDS=1\n"));
    Validate(QStringLiteral("CARDS=1\n"));
    // Both validations use the same window, and its seed lines add up: one for each run, not just
    // the latest.
    const QStringList seeds = host.Window<TValidationView>().SeedLines();
    ASSERT_EQ(seeds.size(), 2);
    EXPECT_TRUE(seeds[0].startsWith(QStringLiteral("SEED ")));
}

TEST_F(ValidationDriver, SectionsWindowListsEachSectionOnce)
{
    Validate(QStringLiteral("SECTION=a,OFF,NO,3\nENDSECTION\nSECTION=a,ON,,7\nENDSECTION\nSECTION=b,ON\nENDSECTION\n"));
    const auto& window = host.Window<TSectionsView>();
    EXPECT_TRUE(window.Visible());
    // Three SECTION lines give two entries because a occurs twice. The size is asserted first,
    // since indexing a shorter list would be undefined.
    ASSERT_EQ(window.Entries().size(), 2u);
    const TSectionEntry& a = window.Entries()[0];
    EXPECT_EQ(a.Name, QStringLiteral("a"));
    // The two lines for a are merged. The ON of the second line counts although the first says
    // OFF, while the loop count below stays at the 3 of the first line and does not become 7.
    EXPECT_TRUE(a.Checked);
    EXPECT_TRUE(a.NotInCycle);
    EXPECT_TRUE(a.Exclusive);
    EXPECT_EQ(a.Loops, 3);
}

TEST_F(ValidationDriver, CommandLineSectionSwitchWins)
{
    // The override is written in parentheses and in lower case, yet it applies to the section back
    // and beats the ON in the script.
    settings.Module.AddSectionOverride(QStringLiteral("(back)"), QStringLiteral("off"));
    Validate(QStringLiteral("SECTION=back,ON\nUNIT=mm\nENDSECTION\n"));
    // The section is switched off, so its UNIT=mm never takes effect and the unit keeps its
    // default of 0. Only the SECTION and ENDSECTION lines remain in the working copy.
    EXPECT_EQ(deck.Script().Unit, 0);
    EXPECT_EQ(deck.Script().Lines.ToStringList(), (QStringList{"SECTION=back,ON", "ENDSECTION"}));
}

TEST_F(ValidationDriver, NamedRenderLineFillsTheRenderingsWindow)
{
    Validate(QStringLiteral("CARDS=20\nRENDER=1,10,full deck\n"));
    const auto& window = host.Window<TRenderingsView>();
    EXPECT_TRUE(window.Visible());
    // The caption is the name in capitals followed by the range of the RENDER line, and the only
    // entry is selected at once.
    EXPECT_EQ(window.Captions(), QStringList{QStringLiteral("FULL DECK (1, 10)")});
    EXPECT_EQ(window.Selected(), 0);
}

TEST_F(ValidationDriver, BookmarksMarkCardSizeLinkAndVisual)
{
    // The linked files exist, so the validation reaches the directive checks.
    QTemporaryDir dir;
    for (const char* name : {"a.csv", "b.csv"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("n\nx\n");
    }
    // The name and the folder are set directly on the script, the folder with its closing slash,
    // so that the relative names in the LINK lines are found in the temporary folder.
    deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
    deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    Validate(QStringLiteral("CARDS=1\nCARDSIZE=6,9\nLINK=a.csv\nLINK=b.csv\nVISUAL\nENDVISUAL\n"));
    const auto& window = host.Window<TValidationView>();
    EXPECT_EQ(window.BookmarkAt(2).Line, 2);
    // Columns count from 1 and point at the value: CARDSIZE= has nine characters, so the value
    // begins in column 10. In the same way LINK= has five and gives column 6.
    EXPECT_EQ(window.BookmarkAt(2).Column, 10);
    EXPECT_EQ(window.BookmarkAt(3).Line, 3);
    EXPECT_EQ(window.BookmarkAt(3).Column, 6);
    EXPECT_EQ(window.BookmarkAt(4).Line, 6);
}

TEST_F(ValidationDriver, AFatalErrorAfterARecoverableOneMovesTheCaretToIt)
{
    Validate(QStringLiteral("UNIT=bad\nTEXT=1,a(b,0,0,1,1\n"));
    EXPECT_FALSE(deck.Window.Validated);
    EXPECT_EQ(host.Window<TValidationView>().CaretLine(), 2);
    EXPECT_EQ(log.History(), (QStringList{"1: Invalid unit <bad>, only CM/MM/INCH are accepted",
                                          "2: ( and ) are not balanced: TEXT=1,a(b,0,0,1,1", "Deck not valid"}));
}

TEST_F(ValidationDriver, AValidationStartsFromTheDefaults)
{
    // Every value set here differs from its default, so anything left over from the first
    // validation would show after the second.
    Validate(QStringLiteral("CARDS=3\nUNIT=mm\nDPI=100\nCOMMENT=#\nSPECIAL=$\n"));
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_EQ(deck.Script().Unit, 0);
    EXPECT_EQ(deck.Script().Dpi, 300);
    EXPECT_EQ(deck.Script().GetCommentPrefix(), QStringLiteral(";"));
    EXPECT_EQ(deck.Script().SpecialCardNumber, QChar(0x00A7));
    EXPECT_EQ(deck.Script().CardCount, 1);
}

TEST_F(ValidationDriver, ABuildThreadsCopyShowsNothing)
{
    deck.Window.SetGuiAttached(false);
    Validate(QStringLiteral("CARDS=1\n"));
    // The script has no error, yet the flag stays false. For a deck detached from the window it
    // therefore says nothing about whether the script is valid.
    EXPECT_FALSE(deck.Window.Validated);
    EXPECT_NE(log.StatusText(), QStringLiteral("Deck valid"));
    EXPECT_EQ(deck.Script().CardCount, 1);
}

TEST_F(ValidationDriver, TheLogWindowGetsTheTracesOfADeckInTheMainWindow)
{
    auto view = std::make_unique<TRecordingDeckView>();
    // The reference is taken before the pointer is moved. The host owns the view from then on, but
    // the object stays where it is, so the test can go on reading its calls.
    TRecordingDeckView& calls = *view;
    host.InstallWindow<TDeckView>(std::move(view));
    QTemporaryDir folder;
    ASSERT_TRUE(WriteTextFile(folder.filePath(QStringLiteral("part.qlr")), QStringLiteral("CARDS=2\n")));
    deck.SetFileName(folder.filePath(QStringLiteral("game.qlr")));
    // Calls made while the deck was being named are dropped, so the count of one below covers this
    // validation alone.
    calls.Calls.clear();
    Validate(QStringLiteral("INCLUDE=\"part.qlr\"\n"));
    const QStringList shown = calls.Calls.filter(QStringLiteral("inspection used files: "));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("part.qlr")));

    calls.Calls.clear();
    // The same view stays installed. Only the detached deck keeps the traces from reaching it.
    deck.Window.SetGuiAttached(false);
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_TRUE(calls.Calls.filter(QStringLiteral("inspection")).isEmpty());
}

} // namespace

namespace {

// An input dialog that answers with fixed texts, or is cancelled.
class TAnsweringDialog : public TInputDialogView {
public:
    bool Cancel = false;
    bool BuildAfter = false;
    std::vector<TInputRow> Shown;

    bool CanShow() const override { return true; }
    bool Execute(const std::vector<TInputRow>& rows, const QString&, TDeck*, std::vector<TInputAnswer>& answers,
                 bool& buildAfter) override
    {
        // The rows are kept before the cancel check, so a test can see what was offered whichever
        // way the dialog ends. A cancelled dialog leaves the answers and the build flag untouched.
        Shown = rows;
        if (Cancel)
            return false;
        // An answer is the offered value with an exclamation mark, so Bob comes back as Bob! and
        // can be told from a default that was merely passed through. The line index goes back
        // unchanged to tie the answer to its row.
        for (const TInputRow& row : rows)
            answers.push_back({row.Label, row.Value + QStringLiteral("!"), row.LineIndex});
        buildAfter = BuildAfter;
        return true;
    }
};

class InputDialog : public ValidationDriver {
protected:
    InputDialog()
    {
        auto dialog = std::make_unique<TAnsweringDialog>();
        // The host takes ownership in the next line, so a plain pointer is kept for the tests. The
        // local variable hides the member of the same name, hence this->.
        this->dialog = dialog.get();
        host.InstallWindow<TInputDialogView>(std::move(dialog));
        // The answers are stored in an .ini file named after the script, here game.ini, so the
        // deck needs a file name before it is validated.
        deck.SetFileName(folder.filePath(QStringLiteral("game.qlr")));
    }

    QTemporaryDir folder;
    // Not owned. Do not use it once a test has installed another input dialog in the host.
    TAnsweringDialog* dialog = nullptr;
};

TEST_F(InputDialog, ConfirmedAnswersBecomeLabelsAndAreStored)
{
    dialog->BuildAfter = true;
    Validate(QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\nCARDS=1\n"));
    // The INPUTTEXT line is replaced in place by a label definition, with the name in capitals.
    EXPECT_EQ(deck.Script().Lines[0], QStringLiteral("[NAME]=Bob!"));
    EXPECT_TRUE(settings.Module.BuildAfterValidate);
    // The next dialog starts from the stored answer.
    Validate(QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\nCARDS=1\n"));
    ASSERT_EQ(dialog->Shown.size(), 1u);
    // The script still gives Bob as default, so Bob! can only come from the answer stored by the
    // first validation.
    EXPECT_EQ(dialog->Shown[0].Value, QStringLiteral("Bob!"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("game.ini"))));
}

TEST_F(InputDialog, ACancelledDialogEndsTheValidation)
{
    dialog->Cancel = true;
    Validate(QStringLiteral("INPUTNUMBER=n,\"How many\",3,1,10\nCARDS=1\n"));
    EXPECT_FALSE(deck.Window.Validated);
    // The cancel message is the whole history: no message about an invalid deck follows it.
    EXPECT_EQ(log.History(), QStringList{QStringLiteral("Input dialog canceled")});
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("game.ini"))));
}

} // namespace

namespace {

// An input dialog whose preview validates the same deck again for one
// card, as the window's preview does, before it answers.
class TPreviewingDialog : public TInputDialogView {
public:
    TLog* Log = nullptr;
    QString Script;

    bool CanShow() const override { return true; }
    bool Execute(const std::vector<TInputRow>& rows, const QString&, TDeck* deck, std::vector<TInputAnswer>& answers,
                 bool&) override
    {
        TEngine engine(*Log, CurrentHost(), DMBase());
        TValidateOptions preview;
        // The script validated here contains the same INPUTTEXT line. A validation for a single
        // card must not open the dialog, or this method would call itself without end.
        preview.SingleCard = true;
        engine.Validate(*deck, Script, preview);
        // The answers are built after the inner validation, from the rows of the outer one. Their
        // line indexes are valid only if the outer working copy is still as it was when the dialog
        // opened.
        for (const TInputRow& row : rows)
            answers.push_back({row.Label, QStringLiteral("\"Ann Lee\""), row.LineIndex});
        return true;
    }
};

TEST_F(InputDialog, APreviewWhileTheDialogIsOpenLeavesTheWorkingCopyAsAsked)
{
    const QString script = QStringLiteral("[A]=1\nINPUTTEXT=name,\"Name\",Bob\n[B]=[A]\nCARDS=1\nFONT=Arial,10,,#000000\n"
                                          "TEXT=1,\"[B]\",0,0,1,1\n");
    Validate(script);
    ASSERT_TRUE(deck.Window.Validated);
    // The reference result comes from the plain answering dialog, without a preview, so it
    // contains Bob! wherever the answer was put in.
    const QStringList plain = deck.Script().Lines.ToStringList();

    auto previewing = std::make_unique<TPreviewingDialog>();
    previewing->Log = &log;
    previewing->Script = script;
    host.InstallWindow<TInputDialogView>(std::move(previewing));
    Validate(script);
    ASSERT_TRUE(deck.Window.Validated) << log.History().join(QLatin1Char('\n')).toStdString();
    QStringList expected = plain;
    // The two runs may differ in the answer alone. Any other changed, lost or doubled line means
    // that the preview disturbed the outer validation.
    expected.replaceInStrings(QStringLiteral("Bob!"), QStringLiteral("\"Ann Lee\""));
    EXPECT_EQ(deck.Script().Lines.ToStringList(), expected);
}

TEST_F(InputDialog, AnswersAreStoredInTheirSectionBesideTheFilesOthers)
{
    const QString ini = folder.filePath(QStringLiteral("game.ini"));
    ASSERT_TRUE(WriteTextFile(ini, QStringLiteral("[Notes]\nwho=me\n[Parameters]\nname=Al\n")));
    Validate(QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\nCARDS=1\n"));
    ASSERT_EQ(dialog->Shown.size(), 1u);
    // The stored Al is offered in place of the script's default Bob, and is written back as Al!
    // below.
    EXPECT_EQ(dialog->Shown[0].Value, QStringLiteral("Al"));
    QString text;
    ASSERT_TRUE(ReadTextFile(ini, text));
    EXPECT_TRUE(text.contains(QStringLiteral("[Notes]\nwho=me"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("name=Al!"))) << text.toStdString();
}

TEST_F(InputDialog, AScriptNamedLikeTheSettingsFileKeepsNoAnswers)
{
    ProgramFolderScope program;
    ASSERT_TRUE(WriteTextFile(program.FilePath(QStringLiteral("Quillor.ini")),
                              QStringLiteral("[Parameters]\nname=Settings\n")));
    // Answers for Quillor.qlr would belong in Quillor.ini, which is the program's own settings
    // file here.
    deck.SetFileName(program.FilePath(QStringLiteral("Quillor.qlr")));
    Validate(QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\nCARDS=1\n"));
    ASSERT_EQ(dialog->Shown.size(), 1u);
    // The name=Settings in that file is not taken for a stored answer. The dialog starts from the
    // script's default, and the answer still becomes a label below.
    EXPECT_EQ(dialog->Shown[0].Value, QStringLiteral("Bob"));
    EXPECT_EQ(deck.Script().Lines[0], QStringLiteral("[NAME]=Bob!"));
    EXPECT_TRUE(log.History().join(QLatin1Char('\n')).contains(QStringLiteral("settings file")));
    QString text;
    ASSERT_TRUE(ReadTextFile(program.FilePath(QStringLiteral("Quillor.ini")), text));
    EXPECT_EQ(text, QStringLiteral("[Parameters]\nname=Settings\n"));
}

} // namespace

namespace {

TEST_F(ValidationDriver, AChangedScriptIsReadAfreshByEveryPass)
{
    // The same deck and log validate two versions of a script: the SECTION,
    // LINK and label passes read the lines of the version validated now.
    const QString before = QStringLiteral("CARDS=2\n[sw]=OFF\n[v]=a|b\nSECTION=s,[sw]\nTEXT=1,\"x\",0,0,1,1\n"
                                          "ENDSECTION\nTEXT=1-2,[v],0,0,1,1\n");
    Validate(before);
    ASSERT_EQ(host.Window<TSectionsView>().Entries().size(), 1u);
    EXPECT_FALSE(host.Window<TSectionsView>().Entries()[0].Checked);
    EXPECT_EQ(deck.Run.Labels.ValueOf(QStringLiteral("[V]")), QStringLiteral("a|b"));

    QString after = before;
    // Only two values change and the line count stays the same, so lines remembered from the first
    // version would still fit by position and only their content would give them away.
    after.replace(QStringLiteral("[sw]=OFF"), QStringLiteral("[sw]=ON")).replace(QStringLiteral("a|b"),
                                                                                 QStringLiteral("c|d"));
    Validate(after);
    EXPECT_TRUE(deck.Window.Validated);
    ASSERT_EQ(host.Window<TSectionsView>().Entries().size(), 1u);
    EXPECT_TRUE(host.Window<TSectionsView>().Entries()[0].Checked);
    EXPECT_EQ(deck.Run.Labels.ValueOf(QStringLiteral("[V]")), QStringLiteral("c|d"));
    const QString lines = deck.Script().Lines.Text();
    EXPECT_TRUE(lines.contains(QStringLiteral("TEXT=1-2,")) && lines.contains(QStringLiteral("c|d"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("a|b"))) << lines.toStdString();
}

TEST_F(ValidationDriver, ASectionReadsOnlyTheLabelsAboveIt)
{
    Validate(QStringLiteral("CARDS=1\n[early]=ON\nSECTION=s,[early]\nENDSECTION\nSECTION=t,[late]\nENDSECTION\n"
                            "[late]=ON\n"));
    // The label late is defined below the section that uses it, so it has no value there yet and
    // the validation fails. The label early stands above its section, which is listed as switched
    // on.
    EXPECT_FALSE(deck.Window.Validated);
    ASSERT_FALSE(log.History().isEmpty());
    EXPECT_EQ(log.History().filter(QStringLiteral("SECTION=t,[late]")).size(), 1) << log.GetText().toStdString();
    ASSERT_EQ(host.Window<TSectionsView>().Entries().size(), 1u);
    EXPECT_TRUE(host.Window<TSectionsView>().Entries()[0].Checked);
}

} // namespace
