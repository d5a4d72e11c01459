#include "app/VisualRoundTrip.h"

#include "app/FormPlacementIO.h"
#include "app/TfrmMain.h"
#include "app/aids/EditorAccess.h"
#include "app/aids/TEditingAids.h"
#include "app/insert/WizardCalls.h"
#include "app/preview/TCardPreview.h"
#include "deck/TDeck.h"
#include "editors/TfrmVisual.h"
#include "editors/TfrmVisualWizard.h"
#include "run/LinkedDataTexts.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "shell/VisualOptions.h"
#include "toolkit/ScriptCommands.h"

#include <QAction>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

void Say(TfrmMain& window, const QString& text)
{
    if (window.Dialogs().Message)
        window.Dialogs().Message(text);
    else
        window.Session().Host().ShowMessage(text);
}

constexpr int kEditorWidth = 1180;
constexpr int kEditorHeight = 820;

// The blanks a level of the script's blocks is indented by: the rise in
// leading blanks from one line to the next that the script has most often
// (a stray blank does not decide it); 4 for a script indented otherwise.
int IndentStep(const QString& text)
{
    std::map<int, int> rises;
    int previous = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        int blanks = 0;
        while (blanks < line.size() && line[blanks] == u' ')
            ++blanks;
        if (blanks == line.size())
            continue;
        if (blanks > previous)
            ++rises[blanks - previous];
        previous = blanks;
    }
    int step = 4;
    int most = 0;
    for (const auto& [rise, count] : rises)
        if (count > most) {
            most = count;
            step = rise;
        }
    return step;
}

// The edit that turns before into after: the part between what they share
// at their start and at their end.
TTextEdit EditBetween(const QString& before, const QString& after)
{
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return TTextEdit{int(start), int(before.size() - start - end), after.mid(start, after.size() - start - end)};
}

// The editor's section, on Confirm; nothing on Cancel.
std::optional<QString> OpenEditor(TfrmMain& window, int n)
{
    TDeck& deck = window.Session().Deck();
    const TDeckScript& script = deck.Script();
    TfrmVisual editor(&window);
    editor.SetTileWindows([&window] {
        window.Action(QStringLiteral("actTileWindows"))->trigger();
        return window.geometry();
    });
    editor.SetObjectWizard([&window](TfrmVisual& visual, int id) {
        ModifyVisualObjectInWizard(visual, id, MainWizardServices(window));
    });
    LoadFormPlacement(editor, QStringLiteral("form_vis"), kEditorWidth, kEditorHeight, false);
    editor.SetEngine(&window.Session().Engine());
    // The card's size, count, comment characters and labels, made once from
    // the deck.
    editor.SetDeck(&deck);
    editor.SetCurrentCard(window.CardPreviewPanel() ? window.CardPreviewPanel()->CurrentCard() : 1);
    editor.LayOut();
    editor.PrepareWorkArea();
    editor.LoadVisualSection(script.GetVisualSection(window.EditorText().split(QLatin1Char('\n')), n));
    editor.exec();
    SaveFormPlacement(editor, QStringLiteral("form_vis"));
    if (!editor.Confirmed())
        return std::nullopt;
    return editor.SaveVisualSection();
}

} // namespace

void RunVisualEditor(TfrmMain& window)
{
    TDeck& deck = window.Session().Deck();
    QsciScintilla& scriptEditor = window.Editor();
    // The script as it was: Cancel gives it back byte for byte, Confirm
    // indents it again as it was indented.
    const TEditorText original = ReadEditorText(scriptEditor);
    const bool indented = window.EditingAids().RemoveIndent();
    // A script changed since its validation is validated again below.
    deck.SetModified(deck.Window.Modified);
    window.SuspendAutoBuild(true);

    std::optional<QString> section;
    int block = -1;
    const auto run = [&] {
        if (!window.Action(QStringLiteral("actBuild"))->isEnabled())
            window.Action(QStringLiteral("actValidate"))->trigger();
        if (!window.Action(QStringLiteral("actBuild"))->isEnabled())
            return;
        if (deck.Script().FaultyLines.Count() > 0) {
            Say(window, QStringLiteral("There are validation errors, clear them before continue"));
            return;
        }
        const QStringList lines = window.EditorText().split(QLatin1Char('\n'));
        const int n = deck.Script().FindVisualBlock(window.CaretLine() - 1);
        const QString refusal = VisualBlockRefusal(deck.Script(), lines, n);
        if (!refusal.isEmpty()) {
            Say(window, refusal);
            return;
        }
        const int oversample = deck.Script().Oversample;
        deck.SetOversample(1);
        deck.Run.ResetDrawingState();
        if (deck.Script().NeedsPreVisualBuild(lines))
            window.Action(QStringLiteral("actBuildPreVisual"))->trigger();
        ApplyVisualOptions(deck.Script().GetVisualParams(n));
        section = OpenEditor(window, n);
        block = n;
        if (section)
            deck.SetVisualParams(n, VisualOptionsText());
        deck.SetOversample(oversample);
        deck.Run.DeleteGeneratedFiles(true);
        scriptEditor.setFocus();
    };
    run();

    // What the script becomes: the block written into the text without its
    // indentation, then indented again by the script's own step.
    QString result = original.Text;
    int caret = original.SelStart;
    if (section) {
        const QString plain = window.EditorText();
        const TTextEdit write = deck.Script().PutVisualSection(plain, block, *section);
        result = ApplyEdits(plain, {write});
        const qsizetype blockLine = QStringView(result).left(write.Start).count(u'\n');
        if (indented)
            result = ReIndent(result, IndentStep(original.Text));
        caret = 0;
        for (qsizetype line = 0; line < blockLine; ++line)
            caret = int(result.indexOf(u'\n', caret)) + 1;
    }
    // The indentation taken away was one undo step of the script editor:
    // undone, the editor holds the script as it was, and the change is one
    // step more.
    if (indented && scriptEditor.isUndoAvailable()) {
        scriptEditor.undo();
        if (window.EditorText() != original.Text)
            scriptEditor.redo();
    }
    const TEditorText now = ReadEditorText(scriptEditor);
    if (now.Text != result || section) {
        TEditOutcome outcome;
        if (now.Text != result)
            outcome.Edits.append(EditBetween(now.Text, result));
        outcome.SelStart = caret;
        ApplyEditorOutcome(scriptEditor, now, outcome, true);
    }
    if (section)
        deck.SetModified(true);

    window.SuspendAutoBuild(false);
    if (window.AutoBuildOn())
        window.Action(QStringLiteral("actBuildCard"))->trigger();
}
