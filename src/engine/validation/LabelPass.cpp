// The label pass and inline functions as TEngine runs them: thin methods
// over the label subsystem (src/labels), which needs nothing of the engine.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "labels/InlineFunctions.h"
#include "labels/LabelPass.h"
#include "shell/TLog.h"

bool TEngine::CheckMultiLine(ValidationState& state, int step)
{
    // The leading :: picks the free function; without it the member's own name would hide that
    // function and the call would not compile.
    return ::CheckMultiLine(state.Deck, state.Key, m_log, step);
}

bool TEngine::ValidateLabels(ValidationState& state, int step)
{
    TLabelPass pass(state.Deck, state.Key, m_log, step);
    return pass.Run();
}

// ---- Inline functions ----

namespace {

// Clears ok on a failure but never sets it, so a caller can pass one flag through several calls:
// false on entry stays false even when this text evaluates well. Empty text returns at once and
// leaves ok as it was.
QString Evaluated(TCardRun& run, TLog& log, TFunctionRecords& records, const QString& text, const QString& linePrefix,
                  bool& ok)
{
    if (text.isEmpty())
        return text;
    TLineContext line{run, log, linePrefix, records};
    const QString result = ::EvalFunctions(line, text);
    ok = ok && line.Ok;
    return result;
}

} // namespace

// Works on records built from the deck and the state's key, where the other overloads use the
// run's; the text doubles as its own line prefix.
QString TEngine::EvalFunctions(ValidationState& state, const QString& text)
{
    TScriptRecords records(state.Deck, state.Key);
    bool ok = true;
    return Evaluated(state.Deck.Run, m_log, records, text, text, ok);
}

QString TEngine::EvalFunctions(TCardRun& run, const QString& text, const QString& linePrefix, bool& ok)
{
    TRunRecords records(run);
    return Evaluated(run, m_log, records, text, linePrefix, ok);
}

// Goes through the run overload, so it uses TRunRecords and needs no validation state; ok ends
// here and callers get just the text.
QString TEngine::EvalFunctions(TDeck& deck, const QString& text)
{
    bool ok = true;
    return EvalFunctions(deck.Run, text, text, ok);
}
