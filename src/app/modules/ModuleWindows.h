// The windows of the simulator and the export modules, opened from the main
// window's actions on the current tab's session: the simulator holds the
// tab's table session until the tab closes, the modal dialogs the tab's
// script session while they are open; each export takes the DECK entries
// of that tab's own script.
#pragma once

class TfrmMain;
class TfrmSimulator;

// The simulator window (made on first use, one for the program's run) given
// the current tab's table session and shown.
TfrmSimulator& ShowSimulator(TfrmMain& main);

// The Tabletop Simulator and Screentop dialogs, shown modally on the
// current deck.
void ShowTabletopSimulator(TfrmMain& main);
void ShowScreentop(TfrmMain& main);
// The Game Crafter's dialog on the current tab's DECK entries.
void ShowGameCrafter(TfrmMain& main);
