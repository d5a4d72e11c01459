// Label lines with "%": name%condition,variable,values = value. The
// condition makes the definition conditional (per element when it is a
// sequence, or "&" to collect every loop value); the variable runs over a
// list or from a number to another, and each turn defines the name with the
// variable replaced in name and value. A name without brackets makes
// directive lines instead, one per turn.
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <array>

namespace {

const QChar kCardMark(0x00A7);  // §
const QChar kFrameMark(0x00B0); // °
// Bounds the repeated brace expansion of a value, so that one which changes in every round still
// comes to an end.
constexpr int kMaxBraceRounds = 100;

// The operators of a comparison in the order they are looked for.
constexpr std::array<QStringView, 9> kComparisons = {u"<>", u">=", u"<=", u"==", u"=", u">", u"<", u"@", u"#"};

// The first operator found, in the order above; -1 when none.
qsizetype FindComparison(const QString& text)
{
    // Two-character operators stand first so that ">=" is not found as ">" or "=". The result
    // follows this order and not the place in the text: "a=b<>c" gives 3, the position of "<>".
    for (const QStringView op : kComparisons) {
        const qsizetype at = text.indexOf(op);
        if (at >= 0)
            return at;
    }
    return -1;
}

// The left operand of each comparison made a segment, so that picking the
// element of a card takes it from a sequence however it was written.
QString GuardLeftOperands(QString condition)
{
    const QString open(kSegmentStart);
    const QString close(kSegmentEnd);
    // The outer parentheses come off and are not put back: "(x|y=1)" becomes x|y between the
    // segment marks, followed by =1.
    if (condition.startsWith(u'(') && condition.endsWith(u')')) {
        condition = condition.mid(1).chopped(1);
        bool found = false;
        // Innermost groups from the last to the first, so positions stay valid.
        qsizetype end = condition.size();
        while (true) {
            const qsizetype closeAt = condition.lastIndexOf(u')', end - 1);
            if (closeAt < 0)
                break;
            const qsizetype openAt = condition.lastIndexOf(u'(', closeAt);
            if (openAt < 0)
                break;
            const QString group = condition.mid(openAt + 1, closeAt - openAt - 1);
            const qsizetype op = group.contains(u'(') ? -1 : FindComparison(group);
            if (op >= 0) {
                // The closing mark goes in first; inserting the opening one before it would shift
                // the operator's position.
                condition.insert(openAt + 1 + op, close);
                condition.insert(openAt + 1, open);
                found = true;
            }
            end = openAt;
            // lastIndexOf takes a start of -1 as the last character, so going on from 0 would
            // search the whole text again.
            if (end <= 0)
                break;
        }
        if (!found) {
            const qsizetype op = FindComparison(condition);
            if (op >= 0) {
                condition.insert(op, close);
                condition.prepend(open);
            }
        }
    } else if (condition.endsWith(kSegmentEnd)) {
        // The text already ends in a segment mark: it moves to just before the operator, or back
        // to the end when there is no comparison.
        condition.chop(1);
        const qsizetype op = FindComparison(condition);
        if (op >= 0)
            condition.insert(op, close);
        else
            condition.append(close);
    }
    condition.remove(QStringLiteral("\"\""));
    return condition;
}

} // namespace

// Gives one "1" or "0" for a condition that is not a sequence, else one per element in order. The
// list is never empty, so the caller may read its first entry, and more than one entry means a
// conditional sequence.
QStringList TLabelPass::ConditionResults(const QString& condition)
{
    const QString c = condition.trimmed();
    if (c.isEmpty() || c == QLatin1String("&"))
        return {QStringLiteral("1")};
    const int n = SeqItemCount(c);
    if (n <= 1)
        return {m_deck.Run.EvalCondition(c, m_deck.Run.Counters) ? QStringLiteral("1") : QStringLiteral("0")};
    const QString guarded = GuardLeftOperands(c);
    const QString range = QStringLiteral("1-") + QString::number(n);
    QStringList results;
    for (int k = 1; k <= n; ++k) {
        const QString picked = PickSeqValue(range, guarded, k, false);
        results << (m_deck.Run.EvalCondition(picked, m_deck.Run.Counters) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return results;
}

// Without "%" the line goes straight to DefineLabel. Otherwise the part after "%" is split into
// condition, variable and values, and the turns run for each condition result and each value. A
// single true condition defines a label in every turn; a sequence or "&" gathers the turns and
// defines one label at the end.
void TLabelPass::DefineLabelLine(const QString& namePart, const QString& value, int lineIndex, bool expanded)
{
    const qsizetype percent = namePart.indexOf(u'%');
    if (percent < 0) {
        DefineLabel(namePart, value, lineIndex, expanded);
        return;
    }
    const QString name = namePart.left(percent);
    const QString control = namePart.mid(percent + 1);
    // Cuts the label out of its surroundings, from the first "[" to the next "]"; text without
    // such a pair is only trimmed.
    const auto labelOf = [](const QString& text) {
        const qsizetype open = text.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        return close < 0 ? text.trimmed() : text.mid(open, close - open + 1);
    };
    if (control.trimmed().isEmpty()) {
        // A bare "%" gives a default: the value is used only while the label is not defined yet.
        if (!m_deck.Run.Labels.Contains(labelOf(name)))
            DefineLabel(name, value, lineIndex, expanded);
        return;
    }

    TStringListD list;
    list.SetCommaText(control);
    QStringList items = list.ToStringList();
    // One item is a condition alone, three add a variable and its list, four a range from and to,
    // five also a step. Other counts define nothing.
    if (items.size() != 1 && (items.size() < 3 || items.size() > 5))
        return;
    for (QString& item : items)
        if (HasBrackets(item))
            item = ResolveLabelRefs(item);

    const bool collect = items[0].trimmed() == QLatin1String("&");
    const QStringList results = ConditionResults(items[0]);
    const bool several = results.size() > 1;

    // The values the variable takes; one turn without a variable.
    QString variable;
    QStringList values{QString()};
    if (items.size() == 3) {
        variable = items[1].trimmed().toUpper();
        values.clear();
        for (const QString& v : Elements(items[2]))
            values << Unquote(v);
    } else if (items.size() > 3) {
        variable = items[1].trimmed().toUpper();
        // Falls back when the text is not an integer, and for the step also when it is 0, since a
        // step of 0 would never move the loop on.
        const auto number = [&](const QString& item, int fallback, bool zeroAllowed) {
            QString text = EvalFunctions(item);
            text = m_deck.Run.ExpandBraces(text, false);
            int n = 0;
            return ReadInt(text, n) && (zeroAllowed || n != 0) ? n : fallback;
        };
        const qint64 from = number(items[2], 1, true);
        const qint64 to = number(items[3], 1, true);
        const qint64 step = items.size() > 4 ? number(items[4], 1, false) : 1;
        values.clear();
        // The body runs at least once.
        for (qint64 v = from;; v += step) {
            // The values are listed in full before a label is defined, so a loop that is too long
            // leaves no partial set behind.
            if (values.size() >= kMaxLabelLoop) {
                ReportAlways(QStringLiteral("Label loop runs too long: ") + namePart);
                return;
            }
            values << QString::number(v);
            if (step > 0 ? v + step > to : v + step < to)
                break;
        }
    }

    QStringList collected;
    for (qsizetype k = 0; k < results.size(); ++k) {
        for (const QString& v : values) {
            QString turnName = name;
            QString turnValue = value;
            if (!variable.isEmpty()) {
                // The variable is replaced before the braces are expanded, so an expression in
                // braces sees the value of this turn.
                turnName = m_deck.Run.ExpandBraces(turnName.replace(variable, v).toUpper(), false);
                if (turnValue.contains(variable, Qt::CaseInsensitive)) {
                    turnValue.replace(variable, v, Qt::CaseInsensitive);
                    if (!turnValue.contains(kCardMark) && !turnValue.contains(kFrameMark)) {
                        // An expansion can leave further braces, so it repeats until the text
                        // stays the same. Values with either mark skip this and keep their braces
                        // here.
                        for (int round = 0; round < kMaxBraceRounds; ++round) {
                            const QString expanded = m_deck.Run.ExpandBraces(turnValue, false);
                            if (expanded == turnValue)
                                break;
                            turnValue = expanded;
                        }
                    }
                    if (HasBrackets(turnValue))
                        turnValue = ResolveLabelRefs(turnValue);
                    if (turnValue.contains(QChar(0x00AB)) && (m_step == 2 || IsFrameFunction(turnValue)))
                        turnValue = ResolveLabelRefs(GuillemetsToBrackets(turnValue));
                }
            }
            if (several || collect) {
                turnValue = EvalFunctions(turnValue);
                if (collect) {
                    collected << turnValue;
                } else {
                    // A false element keeps what the label holds now. With results 1, 0, 1, new
                    // elements a, b, c and present ones p, q, r, the label becomes a|q|c.
                    const QString source = results[k] == QLatin1String("1")
                                               ? turnValue
                                               : m_deck.Run.Labels.ValueOf(labelOf(turnName));
                    collected << Cyclic(Elements(source), k);
                }
            } else if (results[0] == QLatin1String("1")) {
                DefineLabel(turnName, turnValue, lineIndex, expanded);
            }
        }
    }
    // The joined label takes the name as written, without the variable replaced, because it stands
    // for all turns together. With "&", N from 1 to 3 and the value xN, the turns x1, x2, x3 are
    // joined as x1|x2|x3 before quoting.
    if (several)
        DefineLabel(name, collected.join(u'|'), lineIndex, expanded);
    else if (collect)
        DefineLabel(name, QuoteIfNeeded(collected.join(u'|')), lineIndex, expanded);
}
