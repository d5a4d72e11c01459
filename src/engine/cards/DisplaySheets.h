// DISPLAY sheets: the stored cards of an entry laid out in a grid on the
// canvas and saved through a SAVE line, sheet after sheet.
#pragma once

#include <QString>

class TDeck;
struct TDisplayData;

// An entry's file name as the line gave it, taken apart: a leading "?"
// (ask before overwriting), and the marks "(R90)", "(R180)", "(R270)" and
// "(JPGA)" (any case, each removed once) turned into the SAVE flags R, T,
// L and A.
struct TDisplayName {
    QString Name;
    QString Flags;
    bool AskBeforeOverwrite = false;
};
TDisplayName ParseDisplayName(const QString& name);

// The file name of one sheet: every "§" the sheet number, every "#" the
// number of cards on it.
QString DisplaySheetName(const QString& name, int sheet, int cards);

// The SAVE line that writes a sheet of the entry from the canvas: "0," and
// the name alone for a sheet of the canvas's size without options;
// otherwise its area in the deck's unit (zoom undone) and each option at
// its SAVE parameter.
QString DisplaySaveLine(const TDeck& deck, const TDisplayData& entry, const QString& name, const QString& flags);
