// The main window's ways into the new-deck wizard: the "wiz" action (a new
// script from the wizard's choices) and a folder dropped on the window (the
// stored choices with every picture of the folder, one per card).
#include "app/TfrmMain.h"
#include "app/insert/WizardCalls.h"
#include "app/setup/TFileDialogs.h"
#include "deck/TDeck.h"
#include "editors/TfrmWizNew.h"
#include "run/ScriptSession.h"
#include "run/ScriptTabFiles.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

namespace {

TNewDeckServices MainNewDeckServices(TfrmMain& window)
{
    TNewDeckServices services;
    services.Wizard = MainWizardServices(window);
    TfrmMain* main = &window;
    services.NewDirectiveLine = [main](int directiveId) { return DirectiveFromWizard(*main, directiveId); };
    services.OpenLinkFile = [] { return SharedFileDialogs().OpenLinkFileDialog(); };
    // The messages belong to the wizard's window (its own message box when
    // the window leaves them to it).
    services.Message = window.Dialogs().Message;
    return services;
}

} // namespace

void TfrmMain::actNewWizardExecute()
{
    if (!ConfirmSave(true, false))
        return;
    TfrmWizNew wizard(this);
    wizard.SetServices(MainNewDeckServices(*this));
    wizard.SetDeck(&Session().Deck());
    wizard.exec();
    if (!wizard.Confirmed())
        return;
    StartNewScript(wizard.GeneratedLines().join(QLatin1Char('\n')) + QLatin1Char('\n'), true);
    if (wizard.OpenVisualEditor())
        if (QAction* visual = Action(QStringLiteral("actVisual")))
            visual->trigger();
}

void TfrmMain::DropFolder(const QString& folder)
{
    // The stored choices, as Confirm takes them; when one of them fails its
    // check (its message shown) the pictures come alone.
    TfrmWizNew wizard(this);
    wizard.SetServices(MainNewDeckServices(*this));
    wizard.SetDeck(&Session().Deck());
    wizard.ConfirmWizard(false);
    QsciScintilla& editor = Editor();
    QString text = editor.text();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    const QStringList lines = wizard.GeneratedLines() + DroppedFolderLines(folder);
    editor.setText(text + lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    TDeck& deck = Session().Deck();
    deck.SetValidatedBuilt(false, false);
    deck.SetModified(true);
    editor.setFocus();
    UpdateDeckActions();
}
