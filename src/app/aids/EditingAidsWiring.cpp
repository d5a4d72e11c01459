// The main window's side of the editing aids: where they sit in the window
// and what of the window they use.
#include "app/TfrmMain.h"
#include "app/aids/TEditingAids.h"
#include "app/preview/TCardPreview.h"
#include "app/preview/TfrmLog.h"

#include <QTabWidget>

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
}
