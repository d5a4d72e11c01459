// The main window's virtual table: made at start and installed as the host's
// table window, placed as the settings say; the Table action opens it on
// the current tab's table session, a build whose script holds TABLE opens it
// when its tab is the current one, "Tile windows" puts it beside the main
// window.
#pragma once

class QRect;
class QWidget;
class TfrmMain;
class TfrmTable;
class THost;
class TTableSession;

void InstallTableWindow(TfrmMain& main, THost& host);
// The host's table window; none in a hidden run.
TfrmTable* TableWindowOf(THost& host);
// Shows the table of the session, laid out anew.
void OpenTableWindow(THost& host, TTableSession& session);
// Tiles the work area: the main window on the left half and the table on
// the right one while the table is shown, else the main window alone.
void TileWithTable(THost& host, QWidget& main, const QRect& area);
