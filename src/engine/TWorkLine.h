// A working line prepared once per build: what the line processor and the
// handlers would otherwise work out again for every card. The per-card work
// then only indexes into it: a line without inline functions, ";" sequences
// or frame markers keeps its split parameters, and each plain "|" sequence
// among them keeps its values, so a pick for a card is one index.
#pragma once

#include "deck/DeckConditions.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TDeck;

struct TWorkLine {
    bool Skip = true;           // empty or a comment: nothing to do
    QString Name;               // before the first "=", trimmed
    QString Params;             // after it, trimmed
    int Id = 0;                 // catalogue id of Name; 0 when none
    bool HasFunction = false;   // the parameters call an inline function
    bool HasSemicolon = false;  // ";" outside quotes: resolved per card
    bool HasFrameName = false;  // holds the frame-name character
    QString FrameMarker;        // the frame expansion marker it holds; empty: none
    bool HasLabelRange = false; // calls LABELRANGE (BASERANGE's automatic mode)
    bool NumbersFromOne = false; // holds " 000 " twice: frame numbers count from 1
    // The parameters split at commas, when the text is the same for every card.
    bool SplitReady = false;
    // A ";" line whose text is the same for every card: Split, Sequences and
    // Range hold its items, and RangeParams what its range item gives when
    // the card's parameters are split (SemicolonParams).
    bool SemicolonReady = false;
    TStringListD Split;
    // Per parameter (same index as Split): its text prepared for the card's
    // "|" pick, so that a pick is an index however long the sequence is.
    std::vector<TPreparedPick> Sequences;
    QStringList RangeParams;
    // The range parameter (the first), ready for the range test when it
    // holds no braces; RangeNeedsResolving otherwise.
    QString Range;
    bool RangeNeedsResolving = true;
    // IF and ELSEIF: the condition worked out once, when its text is the
    // same for every card.
    std::optional<TConditionProgram> Condition;
};

// The parameters of a ";" line (SemicolonReady) for the card at that place
// of its range, as the line's text would split once each item is replaced
// by its value and every ";" outside quotes in it by ",": the range item,
// then each value's parameters. Only a value holding a quote makes the
// whole text be split again.
void SemicolonParams(const TWorkLine& line, int position, TStringListD& params);

// Every working line of the deck, prepared.
std::vector<TWorkLine> PrepareWorkLines(TDeck& deck);
// One line prepared; lineIndex is its index in the working copy.
TWorkLine PrepareWorkLine(TDeck& deck, const QString& text);
