// The label pass and inline functions as TEngine runs them: thin methods
// over the label subsystem (src/labels), which needs nothing of the engine.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "labels/InlineFunctions.h"
#include "labels/LabelPass.h"
#include "shell/TLog.h"

bool TEngine::CheckMultiLine(ValidationState& state, int step)
{
    return ::CheckMultiLine(state.Deck, m_log, step);
}

bool TEngine::ValidateLabels(ValidationState& state, int step)
{
    TLabelPass pass(state.Deck, m_log, step);
    return pass.Run();
}

// ---- Inline functions ----

QString TEngine::EvalFunctions(TDeck& deck, const QString& text)
{
    bool ok = true;
    return EvalFunctions(deck, text, text, ok);
}

QString TEngine::EvalFunctions(TDeck& deck, const QString& text, const QString& linePrefix, bool& ok)
{
    if (text.isEmpty())
        return text;
    TLineContext line{deck, m_log, linePrefix};
    const QString result = ::EvalFunctions(line, text);
    ok = ok && line.Ok;
    return result;
}
