// The state one validation shares between its driver, its passes and the
// directive checks: the deck and engine, how the validation was asked to run
// (a single card, the script hidden), whether the deck is still valid,
// the editor line to jump to, the results the LINK passes hand on, and the
// run state of the directive check. One lives for one TEngine::Validate call;
// everything is passed by reference, nothing is global.
#pragma once

#include "deck/TScriptKey.h"
#include "engine/TValidateOptions.h"
#include "engine/validation/LinkedNameScan.h"

#include <QString>
#include <QStringList>

#include <array>

class TDeck;
class TDeckScript;
class TEngine;

// The directive check's state over the whole walk of the lines.
struct TDirectiveRun {
    int MaxCard = 0;      // the largest card number any range named
    int RangeOffset = 0;  // RANGE: added to the cards of later range checks
    int DuplexFront = 0;  // extra cards DUPLEX lines add
    int DuplexBack = 0;
    int FoldFront = 0;    // extra cards the FOLD ranges add
    int FoldBack = 0;
    int FoldLine = -1;    // index of the last FOLD line
    int DuplexLine = -1;  // index of the last DUPLEX line
    bool RenderGaveBoth = false;       // RENDER gave an integer first and last card
    bool FoldOrientationGiven = false; // a FOLD flag chose H or V
    QString PageFontName = QStringLiteral("Arial"); // PAGEFONT, for HEADER, FOOTER, PAGETEXT
    int PageFontSize = 10;
    quint8 PageFontStyle = 0;  // bold 1, italic 2, underline 4, strike-out 8
    quint32 PageFontColor = 0; // black
    int BorderLines = 0;       // BORDER lines met so far
};

struct ValidationState {
    ValidationState(TEngine& engine, TDeck& deck, const TValidateOptions& options)
        : Engine(engine), Deck(deck), Options(options)
    {
    }

    TEngine& Engine;
    TDeck& Deck;
    const TValidateOptions Options;
    // The validation may write the script it makes; its passes get the key.
    const TScriptKey Key;
    TDeckScript& Script();

    // Cleared by the first fatal error; decides "Deck valid" or "Deck not valid".
    bool Valid = true;
    // 0-based editor line the editor jumps to when the deck ends invalid.
    int ErrorLine = -1;
    // The result of the last structure pass run.
    bool PassResult = true;

    // Filled by the LINK passes: the most data rows each linked, and the
    // files the user is offered to create (workbooks with their sheet names).
    std::array<int, 3> LinkRowCounts{};
    QStringList CsvFilesToCreate;
    QStringList WorkbooksToCreate;
    QStringList WorkbookSheets;
    int FirstLinkLine = 0; // editor line of the first LINK line, from 1
    // Which lines' names hold linked data, found before the labels are replaced.
    TLinkedNameScan LinkedNames;

    TDirectiveRun Run;
};
