/*
 * Opens the directive wizard as a modal dialog, either over an existing editor line or with empty
 * parameters for a new one, and hands it callbacks into the main window. Both ways set the
 * services, keyword and deck before the parameters, then build the panels and run the dialog. Over
 * an existing line the text is written while the dialog is open, and the deck's state flags are
 * settled afterwards. For a new line the text is only returned, and inserting it is left to the
 * caller.
 */
#include "app/insert/WizardCalls.h"

#include "app/TfrmMain.h"
#include "app/aids/EditorAccess.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TfrmHelp.h"
#include "app/insert/TfrmColor.h"
#include "app/preview/TCardPreview.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ScriptCommands.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLabel>

// The callbacks keep a bare pointer to the window, so the returned services must not be used after
// the window is gone.
TWizardServices MainWizardServices(TfrmMain& window)
{
    TWizardServices services = DefaultWizardServices(&window);
    TfrmMain* main = &window;
    services.PickColor = [main](const QString& start) { return PickColor(start, nullptr, main); };
    services.ShowHelp = [main](const QString& directive) { main->EditingAids().Help().ShowHelp(directive); };
    services.PrepareCard = [main] {
        // Without a build to show, the card's size and unit come from a
        // fresh validation.
        QAction* build = main->Action(QStringLiteral("actBuild"));
        if (build && !build->isEnabled())
            if (QAction* validate = main->Action(QStringLiteral("actValidate")))
                validate->trigger();
    };
    services.CardPicture = [main] {
        const TCardPreview* preview = main->CardPreviewPanel();
        // Without a preview panel the wizard gets a null image.
        return preview ? preview->CardImage().pixmap().toImage() : QImage();
    };
    services.FindNextInEditor = [main](const QString& name) {
        // Plain text in any letter case, also inside longer words; the search runs forward and
        // wraps round at the end of the script.
        main->Editor().findFirst(name, false, false, false, true, true);
    };
    services.ExpandBraces = [main](const QString& text) {
        return main->Session().Deck().Run.ExpandBraces(text, false);
    };
    return services;
}

void ModifyLineInWizard(TfrmMain& window, QsciScintilla& editor, int directiveId, bool autoPick)
{
    TDeck& deck = window.Session().Deck();
    const TCaretLineText caret = CaretLineText(editor);
    const TWizardLine parts = SplitWizardLine(caret.Text, deck.Script().GetDoubleCommentPrefix(), caret.Column);
    TfrmWizKey wizard(&window);
    wizard.SetServices(MainWizardServices(window));
    wizard.SetKeyword(directiveId);
    // The line number is fixed before the wizard opens, so each write replaces the same line even
    // when the caret moves meanwhile.
    const int line = caret.Line;
    QsciScintilla* target = &editor;
    wizard.SetLineWriter([target, line](const QString& text) { ReplaceEditorLine(*target, line, text); });
    wizard.SetDeck(&deck);
    wizard.SetParameters(parts.Parameters);
    wizard.BuildParameterPanels();
    wizard.SetAutoPick(autoPick);
    wizard.SetFocusParameter(parts.FocusParameter);
    wizard.SetInlineComment(parts.Comment);
    wizard.SetLeadingBlanks(parts.LeadingBlanks);
    wizard.SetTrailingBlanks(parts.TrailingBlanks);
    // What the wizard writes while it is open is one step to undo. A script
    // it leaves as it found it (Cancel puts the line back) is as unmodified,
    // validated and built as before.
    const QString before = editor.text();
    // Copied before the dialog runs, because its writes to the editor can change these flags.
    const bool modified = deck.Window.Modified;
    const bool validated = deck.Window.Validated;
    const bool built = deck.Run.Built;
    editor.beginUndoAction();
    wizard.exec();
    editor.endUndoAction();
    if (editor.text() != before) {
        deck.SetModified(true);
    } else {
        deck.SetModified(modified);
        deck.SetValidatedBuilt(validated, built);
    }
    editor.setFocus();
}

QString DirectiveFromWizard(TfrmMain& window, int directiveId)
{
    const TKeyword& keyword = KeywordRow(directiveId);
    const QString name = keyword.Name.toString();
    if (name.isEmpty())
        return QString();
    // All template entries zero means the directive takes no parameters, so no dialog is opened.
    if (std::all_of(std::begin(keyword.Templates), std::end(keyword.Templates), [](quint16 t) { return t == 0; }))
        return name + QLatin1Char('=');
    TfrmWizKey wizard(&window);
    wizard.SetServices(MainWizardServices(window));
    wizard.SetKeyword(directiveId);
    wizard.SetDeck(&window.Session().Deck());
    wizard.SetParameters(QString());
    wizard.BuildParameterPanels();
    wizard.SetFocusParameter(0);
    wizard.exec();
    // A result of "a,b" for a directive named X gives "X=a,b"; an empty result gives an empty
    // string, not a bare "X=".
    return wizard.Result().isEmpty() ? QString() : name + QLatin1Char('=') + wizard.Result();
}
