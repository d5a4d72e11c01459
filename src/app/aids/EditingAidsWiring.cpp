// The main window's side of the editing aids: where they sit in the window
// and what of the window they use.
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/aids/TSyntaxBar.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TfrmLog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

void TfrmMain::WireEditingAids()
{
    // The preview's actions exist before the pad that runs them.
    WireCardPreview();
    TEditingAids::TPlaces places;
    places.EditorArea = pcEdit;
    places.LogMemo = meLog;
    places.Settings = &m_window;
    places.Hidden = m_hidden;
    m_aids = new TEditingAids(*this, places);
    m_aids->ShowLogWindow = [this] {
        TfrmLog& log = m_cardPreview->LogWindow();
        log.show();
        log.raise();
    };
    // The syntax bar's buttons: the deck's four special characters, then the
    // two copy actions (their actions exist by now).
    TSyntaxBar& bar = m_aids->SyntaxBar();
    for (const char* name : {"actInsertNumCard", "actInsertNumFrame", "actInsertNameFrame", "actInsertLineSplit",
                             "actCopyAll", "actCopyTo"}) {
        QAction* action = Action(QLatin1String(name));
        if (!action)
            continue;
        if (action->text().endsWith(QLatin1String("...")))
            action->setIconText(action->text()); // a tool button drops the dots otherwise
        auto* button = new QToolButton(&bar);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(3));
        button->setDefaultAction(action);
        button->setPopupMode(QToolButton::InstantPopup);
        bar.Buttons().addWidget(button);
    }
}
