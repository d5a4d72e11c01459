// The evaluation of inline functions: every call NAME(arguments) of a text
// replaced by its result, innermost call first, until no complete call is
// left. The dispatcher splits and expands the arguments, checks their count,
// runs the function's handler and quotes its result, as the function table
// says; handlers only compute.
//
// A function sees what a directive handler sees: the validated script,
// read-only, the run it may change and the log. Everything an evaluation
// changes is that run, the records it is given and the context's log and ok
// flag: evaluations on different runs (a build thread's each) share nothing.
#pragma once

#include "deck/TScriptKey.h"
#include "labels/FunctionTable.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/TStringListD.h"

#include <QString>

class TCardRun;
class TDeck;
class TDeckScript;
class TLog;
struct TModulePDF;

// Where the functions that record work for the end of the build (PDFMODULE,
// the result names of PDFMERGE and PDFMODULE) put it: a validation records
// it in the script it writes, a build in its run.
class TFunctionRecords {
public:
    virtual ~TFunctionRecords() = default;
    virtual void AddPdfModule(const TModulePDF& module) = 0;
    // A result file named on the script line line (a source line number),
    // which the end of the build checks as it checks the line's own names.
    virtual void RecordResultName(const QString& name, const QString& line) = 0;
};

// A build's records: in its run.
class TRunRecords final : public TFunctionRecords {
public:
    explicit TRunRecords(TCardRun& run) : m_run(run) {}
    void AddPdfModule(const TModulePDF& module) override;
    // The build's names were recorded by its validation.
    void RecordResultName(const QString&, const QString&) override {}

private:
    TCardRun& m_run;
};

// A validation's records: in the script it writes.
class TScriptRecords final : public TFunctionRecords {
public:
    TScriptRecords(TDeck& deck, TScriptKey key) : m_deck(deck), m_key(key) {}
    void AddPdfModule(const TModulePDF& module) override;
    void RecordResultName(const QString& name, const QString& line) override;

private:
    TDeck& m_deck;
    TScriptKey m_key;
};

// The line being processed, as evaluations and the label pass see it: the
// run (and through it the sealed script), the log, the prefix of its
// messages, where recorded work goes and its ok flag.
struct TLineContext {
    TCardRun& Run;
    TLog& Log;
    // The prefix of every message: the line being processed, or its
    // source line number in the label pass.
    QString LinePrefix;
    TFunctionRecords& Records;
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

    // The sealed script, read-only, and the run, as a handler has them.
    const TDeckScript& Script() const;
    TCardRun& Run() const { return Context.Run; }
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
QString ExpandArgument(TCardRun& run, const QString& text, bool decode, bool force = false,
                       QString* error = nullptr);
