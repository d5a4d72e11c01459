// The windows of the simulator and the export modules, opened from the main
// window's actions on the current tab's deck.
#pragma once

class TfrmMain;
class TfrmSimulator;

// The simulator window (made on first use, one for the program's run) given
// the current deck and shown.
TfrmSimulator& ShowSimulator(TfrmMain& main);

// The Tabletop Simulator and Screentop dialogs, shown modally on the
// current deck.
void ShowTabletopSimulator(TfrmMain& main);
void ShowScreentop(TfrmMain& main);
// The Game Crafter's dialog on the current deck's DECK entries.
void ShowGameCrafter(TfrmMain& main);
