#include "app/TableWindow.h"

#include "app/FormPlacementIO.h"
#include "app/TfrmMain.h"
#include "shell/THost.h"
#include "table/ui/TfrmTable.h"

#include <QRect>

void InstallTableWindow(TfrmMain& main, THost& host)
{
    auto table = std::make_unique<TfrmTable>();
    table->MainDeck = [&main] { return main.CurrentDeck(); };
    table->LoadPlacement = [](QWidget& window, const QString& section, int width, int height) {
        LoadFormPlacement(window, section, width, height, false);
    };
    table->SavePlacement = [](QWidget& window, const QString& section) { SaveFormPlacement(window, section); };
    table->LoadPlacement(*table, QStringLiteral("form_tab"), 1000, 800);
    host.InstallWindow<TTableView>(std::move(table));
}

TfrmTable* TableWindowOf(THost& host)
{
    return dynamic_cast<TfrmTable*>(&host.Window<TTableView>());
}

void OpenTableWindow(THost& host, TDeck& deck)
{
    if (TfrmTable* table = TableWindowOf(host))
        table->OpenTable(&deck);
}

void TileWithTable(THost& host, QWidget& main, const QRect& area)
{
    TfrmTable* table = TableWindowOf(host);
    if (!table || !table->isVisible()) {
        main.setGeometry(area.left(), area.top(), area.right() + 1 - area.left(), area.bottom() + 1 - area.top());
        return;
    }
    const int half = (area.right() + 1) / 2;
    const int height = area.bottom() + 1 - area.top();
    main.setGeometry(area.left(), area.top(), half, height);
    table->setGeometry(half, area.top(), half, height);
}
