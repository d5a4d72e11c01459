/*
 * Puts validation errors into the log and the shared state. ReportFatal clears state.Valid, and
 * from then on both reporters are silent, so the first fatal error keeps its message and its
 * editor line. ReportLineError leaves the deck valid and sets HasErrors, unless the StopErrors
 * setting sends it through ReportFatal.
 */
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/NumberRead.h"

namespace {

// The editor line (0-based) of a working line; -1 when unknown.
int EditorLineOf(const TDeck& deck, int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= deck.Script().Lines.Count())
        return -2; // outside: ErrorLine keeps its value
    int number = 0;
    // Source numbers count from 1, so "12" gives 11.
    return TryStrToInt(deck.Script().GetSourceLineNumber(lineIndex), number) ? number - 1 : -1;
}

void SetErrorLine(ValidationState& state, int lineIndex)
{
    const int line = EditorLineOf(state.Deck, lineIndex);
    // An unknown line is stored too, as -1, replacing the line of an earlier error.
    if (line != -2)
        state.ErrorLine = line;
}

} // namespace

void TEngine::ReportFatal(ValidationState& state, const QString& message, int lineIndex)
{
    if (!state.Valid)
        return;
    m_log.AddWithPrefix(message, state.Deck.Script().GetSourceLineNumber(lineIndex));
    SetErrorLine(state, lineIndex);
    state.Valid = false;
}

void TEngine::ReportLineError(ValidationState& state, const QString& message, int lineIndex, bool commentOut)
{
    if (Settings().Main.StopErrors) {
        ReportFatal(state, message, lineIndex);
        return;
    }
    if (!state.Valid)
        return;
    TDeck& deck = state.Deck;
    m_log.AddWithPrefix(message, deck.Script().GetSourceLineNumber(lineIndex));
    SetErrorLine(state, lineIndex);
    if (lineIndex >= 0 && lineIndex < deck.Script().Lines.Count()) {
        // Copied before the Put below, so FaultyLines gets the text without the comment prefix.
        state.Script().FaultyLines.Add(deck.Script().Lines[lineIndex]);
        if (commentOut)
            state.Script().Lines.Put(lineIndex, deck.Script().GetCommentPrefix() + deck.Script().Lines[lineIndex]);
    }
    state.Script().HasErrors = true;
}
