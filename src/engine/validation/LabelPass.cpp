// The label definitions of the validation. Placeholder of the label
// subsystem with the least the validation relies on: label lines
// "[name]=value" define labels, references to them in the other lines are
// replaced by their values, SAVE lines are noted, and IF, SELECT and FOR
// blocks must balance. Sequences, frames, multi-line labels and label
// functions come with the label issue, which replaces this file.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/Quoting.h"

namespace {

struct TBlockPair {
    const char* Open;
    const char* Close;
    int Count = 0;
};

} // namespace

bool TEngine::CheckMultiLine(ValidationState& /*state*/, int /*step*/)
{
    return true;
}

bool TEngine::ValidateLabels(ValidationState& state, int step)
{
    TDeck& deck = state.Deck;
    deck.HasSaveDirective = false;
    TBlockPair blocks[] = {{"IF", "ENDIF"}, {"SELECT", "ENDSELECT"}, {"FOR", "NEXT"}};
    for (int i = 0; i < deck.Lines.Count(); ++i) {
        const QString& line = deck.Lines[i];
        if (deck.IsCommentLine(line))
            continue;
        const TLineParts parts = SplitLineParts(line);
        const QString name = parts.Name.toUpper();
        if (parts.Equals > 0 && name.size() >= 2 && IsBracketed(name)) {
            const int at = deck.LabelNames.IndexOf(name);
            // A label the command line gives keeps its value.
            if (at >= 0 && at < deck.LabelValues.Count()) {
                if (!Settings().LabelOverrideNames().contains(name))
                    deck.LabelValues.Put(at, parts.Value);
            } else {
                deck.LabelNames.Add(name);
                deck.LabelValues.Add(parts.Value);
            }
            continue;
        }
        if (name == QLatin1String("SAVE"))
            deck.HasSaveDirective = true;
        for (TBlockPair& block : blocks) {
            if (name == QLatin1String(block.Open))
                ++block.Count;
            else if (name == QLatin1String(block.Close))
                --block.Count;
        }
        if (HasBrackets(line)) {
            QString error;
            const QString replaced = deck.ReplaceLabelNames(line, &error);
            if (error.isEmpty())
                deck.Lines.Put(i, replaced);
        }
    }
    bool ok = true;
    for (const TBlockPair& block : blocks) {
        if (block.Count == 0)
            continue;
        ok = false;
        if (step == 1)
            m_log.Add(block.Count > 0
                          ? QStringLiteral("Error: %1 is lacking its closing %2").arg(block.Open, block.Close)
                          : QStringLiteral("Error: %2 is lacking its opening %1").arg(block.Open, block.Close));
    }
    return ok;
}

QString TEngine::EvalFunctions(TDeck& /*deck*/, const QString& text)
{
    // Placeholder of the inline-function dispatcher: no function is known yet.
    return text;
}
