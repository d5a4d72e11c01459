// The 65 inline functions of the dispatcher as one table, in the order of
// FunctionPrefixes (a function's number is its row + 1): the syntax its
// message shows, the argument counts it accepts, how its arguments are
// expanded before it runs, how its result comes back and what a failing
// call leaves in the line, and its handler (every row has one).
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringView>

class TDeck;
struct TFunctionCall;

// What is expanded (TDeck::ExpandBraces) before the handler runs.
enum class TArgExpansion : quint8 {
    Each0,      // every argument that can be expanded now, escape codes kept
    Each1,      // the same, escape codes decoded
    All1,       // every argument, escape codes decoded, even when it needs the card
    AfterCheck, // Each0, once the count fits
    Trimmed0,   // the argument text trimmed first, then Each0 on the trimmed arguments
    Whole0,     // the whole argument text as one argument (no comma split)
    None,       // the handler expands what it needs
};

enum class TResultQuoting : quint8 {
    Quoted, // in double quotes when it holds a blank, "," or ";"
    AsIs,
    Always, // always in double quotes
};

// What a failing call leaves in the line.
enum class TFailureResult : quint8 {
    RunTogether, // the arguments, as expanded, concatenated
    Empty,
    Commas,      // ",,,"
};

using TFunctionHandler = QString (*)(TFunctionCall&);

struct TFunctionRow {
    QStringView Name = {};
    QStringView Syntax = {}; // empty: the function never writes the syntax message
    int MinArgs = 0;
    int MaxArgs = -1;     // -1: no upper limit
    bool EvenCount = false;
    bool HasNoArgsResult = false; // a call without arguments gives NoArgsResult, no message
    QStringView NoArgsResult = {};
    TArgExpansion Expansion = TArgExpansion::Each0;
    TResultQuoting Quoting = TResultQuoting::Quoted;
    TFailureResult Failure = TFailureResult::RunTogether;
    TFunctionHandler Handler = nullptr;

    bool Checked() const { return !Syntax.isEmpty(); }
    bool Accepts(int count) const
    {
        return count >= MinArgs && (MaxArgs < 0 || count <= MaxArgs) && (!EvenCount || count % 2 == 0);
    }
};

inline constexpr int kInlineFunctionCount = 65;

// Row number (1..65); rows outside give an empty row with no handler.
const TFunctionRow& FunctionRowOf(int number);
// The number of the function called name (any case, without "("); 0 when none.
int FunctionNumberOf(QStringView name);
