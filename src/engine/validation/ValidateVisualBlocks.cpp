// Step 1: the VISUAL ... ENDVISUAL blocks, the parts of the script the visual
// editor may edit. Every unsupported directive inside a block is listed
// before the validation ends.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"

namespace {

// The comparison is exact, so the name has to arrive upper-cased, as UpperNameInto delivers it.
bool IsVisualTool(const QString& name)
{
    for (int row = 0; row < VisualToolCount; ++row)
        if (VisualToolRow(row).Directive == name)
            return true;
    return false;
}

} // namespace

// The block index names the structure being filled and moves on at each ENDVISUAL. A misplaced
// VISUAL or ENDVISUAL ends the pass at once, while an unsupported directive turns the result false
// and the walk continues.
bool TEngine::ValidateVisualBlocks(ValidationState& state)
{
    TDeck& deck = state.Deck;
    int block = 0;
    bool result = true;
    // Between two blocks the current slot has no start line yet (-1), so this is false and the
    // directives there are not checked.
    auto isOpen = [&] { return deck.Script().GetVisualStartLine(block) != -1 && deck.Script().GetVisualEndLine(block) == -1; };

    QString name;
    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString line = TrimBlanks(deck.Script().Lines[i]);
        if (deck.Script().IsCommentLine(line))
            continue;
        UpperNameInto(line, name);
        if (name == QLatin1String("VISUAL")) {
            const TLineParts parts = SplitLineParts(line);
            // A start line in the current slot means that no ENDVISUAL has come since, as that
            // would have moved the index on.
            if (deck.Script().GetVisualStartLine(block) != -1) {
                ReportFatal(state,
                            QStringLiteral("You must use a <ENDVISUAL> to close the current visual structure, before "
                                           "using again a <VISUAL> directive"),
                            i);
                return false;
            }
            state.Script().SetVisualStartLine(block, i);
            state.Script().SetVisualParams(block, parts.Value);
        } else if (name == QLatin1String("ENDVISUAL")) {
            if (deck.Script().GetVisualStartLine(block) == -1) {
                ReportFatal(state,
                            QStringLiteral("You must use a <VISUAL> to open a new visual structure, before using "
                                           "again a <ENDVISUAL> directive"),
                            i);
                return false;
            }
            state.Script().SetVisualEndLine(block, i);
            state.Script().AddVisualBlock();
            ++block;
        } else if (!name.isEmpty() && isOpen()) {
            // Names in angle brackets are let through; the length test keeps a single character
            // from serving as both brackets.
            const bool label = name.size() >= 2 && IsAngled(name);
            if (!label && !IsVisualTool(name)) {
                // Logged directly because ReportFatal falls silent after its first error and would
                // hide the later lines. It also leaves state.Valid untouched, so the returned
                // false alone carries the failure.
                m_log.AddWithPrefix(QStringLiteral("Unsupported directive in visual section: ") + line,
                                    deck.Script().GetSourceLineNumber(i));
                result = false;
            }
        }
    }
    // Tested only when no directive was refused; otherwise the result is false already and the
    // open block goes unmentioned.
    if (result && isOpen()) {
        m_log.Add(QStringLiteral("You must use a <ENDVISUAL> to close the current visual structure"));
        return false;
    }
    return result;
}
