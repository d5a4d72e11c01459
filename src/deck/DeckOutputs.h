// What the output directives of a validation leave for the build to write
// after its last card: the animated GIF of SAVEGIFA, the PDF form fields of
// MODULEPDF, whether the virtual table opens when the build ends (TABLE),
// and what the virtual table lays out (DECK, TOKEN, DRAW, TABLE).
#pragma once

#include "deck/DeckTable.h"
#include "platform/PathSafety.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueClasses.h"

#include <QString>

struct TDeckOutputs {
    QString AnimatedGifFile; // empty: no animated GIF
    int AnimatedGifDelay = 1000; // milliseconds
    bool AnimatedGifOnePalette = false;
    bool AnimatedGifPacked = false;
    bool AnimatedGifTransparent = false;
    QString AnimatedGifTransparentColor = QStringLiteral("#FFFFFF");

    // Result + "|" + source with a TModulePDF, one per MODULEPDF line.
    TStringListD PdfModules;

    bool OpenTableAfterBuild = false;
    TDeckTableEntries Table;

    // The output names holding linked data, and where that data must stay
    // (found by the validation before the labels are replaced).
    TLinkedNames LinkedNames;

    void AddPdfModule(const TModulePDF& module);
    void ClearPdfModules() { PdfModules.Clear(); }
    int PdfModuleCount() const { return PdfModules.Count(); }
    // nullptr outside the list.
    const TModulePDF* GetPdfModule(int index) const;
    // Every field back to its value at the start of a validation.
    void ResetOutputs() { *this = TDeckOutputs(); }
};
