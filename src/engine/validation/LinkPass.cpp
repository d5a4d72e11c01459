// The LINK pass of the validation. Placeholder of the linked-data subsystem:
// it shows its status, puts the link settings back when asked and links
// nothing yet, so a script without LINK lines validates as it will later.
// The linked-data issue replaces this file.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"

bool TEngine::ValidateLinks(ValidationState& state, int step, bool reset, int& rowCount)
{
    m_log.SetStatus(QStringLiteral("Validating links (step %1)...").arg(step + 1));
    if (reset)
        state.Deck.ResetLinkSettings();
    rowCount = 0;
    return true;
}
