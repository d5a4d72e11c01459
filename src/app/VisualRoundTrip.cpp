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
#include "toolkit/Expression.h"

#include <QAction>

#include <Qsci/qsciscintilla.h>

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

// Block n written back in place of the old one, as one undo step, the caret
// at its start.
void WriteBack(TfrmMain& window, const TDeck& deck, int n, const QString& section)
{
    QsciScintilla& editor = window.Editor();
    const TEditorText before = ReadEditorText(editor);
    const auto write = deck.Script().PutVisualSection(before.Text, n, section);
    TEditOutcome outcome;
    outcome.Edits.append(TTextEdit{int(write.Start), int(write.End - write.Start), write.Text});
    outcome.SelStart = int(write.Start);
    ApplyEditorOutcome(editor, before, outcome, true);
}

bool OpenEditor(TfrmMain& window, int n)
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
    editor.SetDeck(&deck);
    editor.SetCardWidth(CmToUnit(script.Unit, script.CardWidth));
    editor.SetCardHeight(CmToUnit(script.Unit, script.CardHeight));
    editor.SetCardPixelWidth(script.CardWidthPx);
    editor.SetCardPixelHeight(script.CardHeightPx);
    const int cards = script.CardCount;
    editor.SetCardCount(cards > 0 ? cards : 1);
    const int shown = window.CardPreviewPanel() ? window.CardPreviewPanel()->CurrentCard() : 1;
    editor.SetCurrentCard(cards > 0 ? qBound(1, shown, cards) : 1);
    QStringList names;
    QStringList values;
    for (int k = 0; k < deck.Run.Labels.Count(); ++k) {
        names << deck.Run.Labels.Name(k);
        values << deck.Run.Labels.Value(k);
    }
    editor.LayOut();
    editor.PrepareWorkArea(names, values);
    editor.LoadVisualSection(script.GetVisualSection(window.EditorText().split(QLatin1Char('\n')), n));
    editor.exec();
    SaveFormPlacement(editor, QStringLiteral("form_vis"));
    if (!editor.Confirmed())
        return false;
    deck.SetVisualParams(n, VisualOptionsText());
    WriteBack(window, deck, n, editor.SaveVisualSection());
    deck.SetModified(true);
    return true;
}

} // namespace

void RunVisualEditor(TfrmMain& window)
{
    TDeck& deck = window.Session().Deck();
    const bool indented = window.EditingAids().RemoveIndent();
    // A script changed since its validation is validated again below.
    deck.SetModified(deck.Window.Modified);
    window.SuspendAutoBuild(true);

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
        OpenEditor(window, n);
        deck.SetOversample(oversample);
        deck.Run.DeleteGeneratedFiles(true);
        window.Editor().setFocus();
    };
    run();

    window.SuspendAutoBuild(false);
    if (window.AutoBuildOn())
        window.Action(QStringLiteral("actBuildCard"))->trigger();
    if (indented)
        window.EditingAids().ReIndent();
}
