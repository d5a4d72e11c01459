// The evaluation of inline functions: every call NAME(arguments) of a text
// replaced by its result, innermost call first, until no complete call is
// left. The dispatcher splits and expands the arguments, checks their count,
// runs the function's handler and quotes its result, as the function table
// says; handlers only compute.
//
// Everything an evaluation changes is the deck it is given and the
// context's log and ok flag: evaluations on different decks (a build
// thread's copy each) share nothing.
#pragma once

#include "labels/FunctionTable.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/TStringListD.h"

#include <QString>

class TDeck;
class TLog;

// The line being processed, as evaluations and the label pass see it: the
// deck, the log, the prefix of its messages and its ok flag.
struct TLineContext {
    TDeck& Deck;
    TLog& Log;
    // The prefix of every message: the line being processed, or its
    // source line number in the label pass.
    QString LinePrefix;
    // Cleared by every failing function; never set here.
    bool Ok = true;
};

// Bounds of one evaluation: calls replaced, and the length a text may grow
// to. A text that passes either is left as it stands with a message.
inline constexpr int kMaxFunctionCalls = 100000;
inline constexpr int kMaxFunctionText = 1 << 22;
// The most elements a function makes by repeating or combining elements.
inline constexpr int kMaxSequenceElements = 1000000;

// Every inline-function call of text replaced by its result.
QString EvalFunctions(TLineContext& context, const QString& text);
// The one call replaced by its function's result.
QString CallFunction(TLineContext& context, const QString& text, const FunctionCall& call);

// One call as its handler sees it.
struct TFunctionCall {
    TLineContext& Context;
    const TFunctionRow& Row;
    QString ArgText;      // between the parentheses, as written
    TStringListD RawArgs; // split at commas, as written
    TStringListD Args;    // after the expansion the row asks for
    bool AsIs = false;    // a handler may ask for its result unquoted

    TDeck& Deck() const { return Context.Deck; }
    int Count() const { return Args.Count(); }
    // Argument i (from 0) as expanded; empty when there is none.
    QString Arg(int i) const { return i < Args.Count() ? Args[i] : QString(); }
    QString RawArg(int i) const { return i < RawArgs.Count() ? RawArgs[i] : QString(); }

    // The arguments, as expanded, concatenated.
    QString RunTogether() const;
    // What the row leaves in the line when the call fails.
    QString FailureResult() const;
    // Logs the message with the line's prefix, clears the ok flag and gives
    // the failure result.
    QString Fail(const QString& message);
    // The syntax message: "Incorrect function  syntax <" syntax "> : " and
    // the argument text.
    QString SyntaxError();
    // A result that would pass kMaxFunctionText.
    QString TooLong();
};

// The expansion of one argument as the dispatcher makes it: braces (and
// with decode escape codes) worked out unless the text needs the card and
// none is being built, or always with force.
QString ExpandArgument(TDeck& deck, const QString& text, bool decode, bool force = false);
