/*
 * Opens the module windows on top of the main window and its session. The simulator is a single
 * window that stays open beside the main one and is reused, while the other three are modal
 * dialogs that live for one call. The simulator reaches the script through two hooks that act on
 * the main window.
 */
#include "app/modules/ModuleWindows.h"

#include "app/TfrmMain.h"
#include "app/modules/TfrmModSGG.h"
#include "app/modules/TfrmModTGC.h"
#include "app/modules/TfrmModTTS.h"
#include "app/modules/TfrmSimulator.h"
#include "run/ScriptSession.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QCoreApplication>

TfrmSimulator& ShowSimulator(TfrmMain& main)
{
    // Looked up by object name among the main window's children, so the hooks below are set only
    // once, when the window is created.
    auto* window = main.findChild<TfrmSimulator*>(QStringLiteral("frmSimulator"));
    if (!window) {
        window = new TfrmSimulator(&main);
        // A dice run with "Run script" validates and builds the script before
        // every sample, as the window's own actions would.
        window->BuildScript = [&main] {
            QAction* validate = main.Action(QStringLiteral("actValidate"));
            if (validate && validate->isEnabled())
                validate->trigger();
            // Pending events run here, so that whatever validating has queued can take effect
            // before the build action is checked.
            QCoreApplication::processEvents();
            QAction* build = main.Action(QStringLiteral("actBuild"));
            if (build && build->isEnabled())
                build->trigger();
        };
        // The closure is mutable because it remembers the check box from the start of a run to its
        // end. QPointer turns null if the box is destroyed in between.
        window->ScriptRun = [&main, preview = QPointer<QCheckBox>()](bool running) mutable {
            main.SetSilent(running);
            // The card preview stays off while the samples build the deck.
            if (running) {
                preview = main.findChild<QCheckBox*>(QStringLiteral("chkPreview"));
                // A preview that was already off is not remembered, so the end of the run does not
                // switch it on.
                if (preview && !preview->isChecked())
                    preview = nullptr;
                if (preview)
                    preview->setChecked(false);
            } else if (preview) {
                preview->setChecked(true);
                preview = nullptr;
            }
        };
    }
    // Set on every call, so a reused window also gets the session's current table before it is
    // shown.
    window->SetSession(&main.Session().Table());
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

void ShowTabletopSimulator(TfrmMain& main)
{
    TfrmModTTS dialog(main.Session(), &main);
    dialog.exec();
}

void ShowScreentop(TfrmMain& main)
{
    TfrmModSGG dialog(main.Session(), &main);
    dialog.exec();
}

void ShowGameCrafter(TfrmMain& main)
{
    TfrmModTGC dialog(main.Session(), &main);
    dialog.exec();
}
