/*
 * Connects one shared table window to the tabs of the main window. InstallTableWindow makes the
 * window, gives it its callbacks and hands it to the host inside a TMainTableWindow. The other
 * functions get it back from the host by a dynamic_cast and do without it when the host holds
 * another kind of table window. The callbacks keep references to the main window and the host, so
 * both must outlive the table.
 */
#include "app/TableWindow.h"

#include "app/FormPlacementIO.h"
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "table/TTableWindow.h"
#include "table/ui/TfrmTable.h"

#include <QRect>

namespace {

// The host's table window: the one window of the main window's tabs.
class TMainTableWindow final : public TTableWindow {
public:
    TMainTableWindow(TfrmMain& main, std::unique_ptr<TfrmTable> window) : m_main(main), m_window(std::move(window)) {}

    void OpenOn(TTableSession& session) override
    {
        // Only the table of the tab the main window shows opens by itself.
        if (&m_main.Session().Table() == &session)
            Open(session);
    }

    // Opened with the handles the settings give the table now.
    void Open(TTableSession& session)
    {
        m_window->SetHandleSize(m_main.Settings().Main.HandleSizeTb);
        m_window->OpenTable(session);
    }

    TfrmTable& Window() { return *m_window; }

private:
    TfrmMain& m_main;
    std::unique_ptr<TfrmTable> m_window;
};

} // namespace

void InstallTableWindow(TfrmMain& main, THost& host)
{
    auto table = std::make_unique<TfrmTable>();
    table->LoadPlacement = [](QWidget& window, const QString& section, int width, int height) {
        LoadFormPlacement(window, section, width, height, false);
    };
    table->SavePlacement = [](QWidget& window, const QString& section) { SaveFormPlacement(window, section); };
    // A card the table located shows in the preview of its tab's deck.
    table->CardLocated = [&main, &host](TTableSession& session) {
        // The session may belong to a tab that is not in front; the preview is then left alone.
        if (&main.Session().Table() == &session)
            host.Window<TDeckView>().RefreshCardView(&main.Session().Deck());
    };
    table->ShowPreview = [&main](bool shown) { main.Session().Deck().SetShowPreview(shown); };
    // Runs the callback set above, so it can only come after it, and before the next line moves
    // the table away.
    table->LoadPlacement(*table, QStringLiteral("form_tab"), 1000, 800);
    host.InstallWindow<TTableWindow>(std::make_unique<TMainTableWindow>(main, std::move(table)));
}

TfrmTable* TableWindowOf(THost& host)
{
    auto* window = dynamic_cast<TMainTableWindow*>(&host.Window<TTableWindow>());
    return window ? &window->Window() : nullptr;
}

void OpenTableWindow(THost& host, TTableSession& session)
{
    auto* window = dynamic_cast<TMainTableWindow*>(&host.Window<TTableWindow>());
    if (!window)
        return;
    window->Open(session);
}

void TileWithTable(THost& host, QWidget& main, const QRect& area)
{
    TfrmTable* table = TableWindowOf(host);
    if (!table || !table->isVisible()) {
        main.setGeometry(area.left(), area.top(), area.right() + 1 - area.left(), area.bottom() + 1 - area.top());
        return;
    }
    // right() is the last column inside the area. From 0 to 1919, half is 960: the main window
    // takes columns 0 to 959 and the table starts at 960.
    const int half = (area.right() + 1) / 2;
    const int height = area.bottom() + 1 - area.top();
    main.setGeometry(area.left(), area.top(), half, height);
    table->setGeometry(half, area.top(), half, height);
}
