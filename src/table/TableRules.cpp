/*
 * Checks a "!" list against the word table, stopping at the first unknown rule.
 */
#include "table/TableRules.h"

#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"

bool IsTableRule(const QString& rule)
{
    for (const TTableRuleWord& word : kTableRuleWords) {
        const QLatin1String text(word.Word);
        // The argument itself goes unchecked: "DRAW->FRAME" alone passes, while "MAX1->BLOCKX"
        // fails.
        if (word.TakesArgument ? rule.startsWith(text) : rule == text)
            return true;
    }
    return false;
}

QString UnknownTableRule(const QString& rules)
{
    const TStringListD list = SplitByExclamation(rules);
    for (int r = 0; r < list.Count(); ++r) {
        const QString rule = list[r].trimmed();
        // Blank pieces are skipped, so an empty result means no unknown rule.
        if (!rule.isEmpty() && !IsTableRule(rule))
            return rule;
    }
    return QString();
}
