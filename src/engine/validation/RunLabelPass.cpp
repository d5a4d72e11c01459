// Steps 9 and 12 onwards: the label passes. The label definitions themselves
// belong to the label subsystem (CheckMultiLine, ValidateLabels); this driver
// prepares the deck for them, decides which failures end the validation and
// can write the resulting script into the log.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/Quoting.h"

bool TEngine::RunLabelPass(ValidationState& state, int step)
{
    TDeck& deck = state.Deck;
    m_log.SetStatus(QStringLiteral("Validating labels (step %1)...").arg(step));
    deck.Run.AutoRangeEnd = 0;
    deck.Run.AutoRangeEndExpr = QStringLiteral("0");
    state.Script().LabelMerge = false;
    // Frames defined in step 1 stay for the later steps.
    if (step == 1)
        deck.Run.ClearFrames();
    FindLinkedNames(state.Script(), state.LinkedNames);

    // Labels that later passes supply may be missing in step 1: its
    // failures are tolerated, and step 2 tries again.
    if (!CheckMultiLine(state, step)) {
        if (step == 1)
            return true;
        m_log.Add(QStringLiteral("Invalid multi-line, validation aborted"));
        return false;
    }
    if (!ValidateLabels(state, step)) {
        if (step == 1)
            return true;
        m_log.Add(QStringLiteral("Invalid labels, validation aborted"));
        return false;
    }
    if (!Settings().Main.NoShowScript && !state.Options.HideScript) {
        for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
            const QString line = GuillemetsToBrackets(deck.Script().Lines[i]);
            const QString prefix = deck.Script().GetSourceLineNumber(i);
            m_log.AddWithPrefix(line, prefix);
            for (const TFrameExpansionRow& row : deck.Run.FrameExpansion.Rows()) {
                if (!row.Marker.isEmpty() && line.contains(row.Marker))
                    m_log.AddWithPrefix(QString(line).replace(row.Marker, row.Coords), prefix);
            }
        }
    }
    m_log.SetStatus(QStringLiteral("Labels OK"));
    return true;
}
