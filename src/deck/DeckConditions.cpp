#include "deck/DeckConditions.h"

#include "deck/TDeck.h"
#include "toolkit/Brackets.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <array>

namespace {

const QString kTrue = QStringLiteral("_TRUE_");
const QString kFalse = QStringLiteral("_FALSE_");
const QString kNot = QStringLiteral("_NOT_");
const QString kAnd = QStringLiteral("_AND_");
const QString kOr = QStringLiteral("_OR_");

const QString& Constant(bool value)
{
    return value ? kTrue : kFalse;
}

// The first place where op stands between two constants (or, for _NOT_,
// before one): replaces it by the result and says so.
bool ReduceFirst(QString& t, const QString& op)
{
    qsizetype best = -1;
    qsizetype bestLength = 0;
    bool bestValue = false;
    for (const bool left : {true, false}) {
        for (const bool right : {true, false}) {
            if (op == kNot && !left)
                continue;
            const QString pattern = (op == kNot ? QString() : Constant(left)) + op + Constant(right);
            const qsizetype at = t.indexOf(pattern);
            if (at < 0 || (best >= 0 && at >= best))
                continue;
            best = at;
            bestLength = pattern.size();
            bestValue = op == kNot ? !right : op == kAnd ? (left && right) : (left || right);
        }
    }
    if (best < 0)
        return false;
    t.replace(best, bestLength, Constant(bestValue));
    return true;
}

// A boolean-only text reduced to one constant: every _NOT_, then every
// _AND_, then every _OR_. Empty when it does not reduce to one.
QString ReduceBoolean(QString inner)
{
    if (inner.startsWith(QLatin1Char('(')) && inner.endsWith(QLatin1Char(')')))
        inner = inner.mid(1, inner.size() - 2);
    inner.remove(QLatin1Char(' '));
    inner = inner.toUpper();
    // Each step shortens the text, so the loops end.
    for (const QString* op : {&kNot, &kAnd, &kOr})
        while (ReduceFirst(inner, *op)) {}
    return inner == kTrue || inner == kFalse ? inner : QString();
}

// 1-based positions of a parenthesis pair; 0 when there is none.
struct Pair {
    int open = 0;
    int close = 0;
    bool Found() const { return open > 0 && close > 0; }
};

// The innermost pair, skipping quoted text unless the quotes do not pair up.
Pair InnermostPair(const QString& t)
{
    const MarkerPair pair = t.count(QLatin1Char('"')) % 2 != 0
        ? FindInnermostPair(t, QStringLiteral("("), QStringLiteral(")"))
        : FindInnermostPairOutside(t, QLatin1Char('('), QLatin1Char(')'), QLatin1Char('"'), QLatin1Char('"'));
    return {pair.opening, pair.closing};
}

QString Between(const QString& t, const Pair& pair)
{
    return t.mid(pair.open, pair.close - pair.open - 1).trimmed();
}

// A pair that encloses no comparison and no boolean keywords belongs to a
// value, as in ([a]+1)=2: the pair around it is the one to work on.
Pair Widened(const QString& t, const Pair& pair)
{
    const QString inner = Between(t, pair);
    if (HasCompareOperator(inner) || IsBooleanOnly(inner))
        return pair;
    const Pair wide{FindOpeningBefore(t, pair.open, QLatin1Char('('), QLatin1Char(')')),
                    FindClosingAfter(t, pair.close, QLatin1Char(')'), QLatin1Char('('))};
    const bool parentheses = wide.open >= 1 && wide.close <= t.size() && wide.open < wide.close
        && t[wide.open - 1] == QLatin1Char('(') && t[wide.close - 1] == QLatin1Char(')');
    return parentheses ? wide : pair;
}

bool CompareValues(const QString& left, const QString& right, int kind)
{
    if (kind == CompareContains)
        return right.contains(left);
    if (kind == CompareHash)
        return !right.contains(left);
    int order = 0;
    int a = 0, b = 0;
    double x = 0, y = 0;
    if (TryStrToInt(left, a) && TryStrToInt(right, b))
        order = a < b ? -1 : a > b ? 1 : 0;
    else if (TryDotStrToFloat(left, x) && TryDotStrToFloat(right, y))
        order = x < y ? -1 : x > y ? 1 : 0;
    else
        order = left.compare(right, Qt::CaseSensitive);
    switch (kind) {
    case CompareEqual: return order == 0;
    case CompareNotEqual: return order != 0;
    case CompareGreater: return order > 0;
    case CompareLess: return order < 0;
    case CompareGreaterEqual: return order >= 0;
    case CompareLessEqual: return order <= 0;
    default: return false;
    }
}

} // namespace

bool IsBooleanOnly(const QString& text)
{
    QString rest = text;
    for (const QString* word : {&kTrue, &kFalse, &kNot, &kAnd, &kOr})
        rest.remove(*word);
    rest.remove(QLatin1Char(' '));
    return rest.isEmpty();
}

bool TDeck::EvalComparison(const QString& text, const TarCounters& counters)
{
    const CompareOperator op = FindCompareOperator(text);
    if (op.position == 0)
        return false;
    const auto side = [&](const QString& raw) {
        QString value = ExpandBraces(TrimUnguarded(raw), true);
        if (value.contains(QLatin1Char('|'))) {
            value = StripSegmentMarks(value);
            const int cards = CardCount != 0 ? CardCount : CountItems(value);
            value = PickSeqValue(QStringLiteral("1-") + QString::number(cards), Unquote(value), counters.CardNumber,
                                 false);
        }
        return Unquote(value);
    };
    const QString left = side(text.left(op.position - 1));
    const QString right = side(text.mid(op.position - 1 + op.text.size()));
    const bool result = CompareValues(left, right, op.kind);
    TraceIf(text, left, right, op.kind, counters.CardNumber, result);
    return result;
}

bool TDeck::EvalCondition(const QString& condition, const TarCounters& counters)
{
    QString t = QLatin1Char('(') + condition + QLatin1Char(')');
    Pair pair = InnermostPair(t);
    if (pair.Found())
        pair = Widened(t, pair);
    // Every turn removes one pair of parentheses, so the walk ends; the
    // bound only guards against a mistake here.
    for (qsizetype turns = t.count(QLatin1Char('(')) + 1; pair.Found() && turns > 0; --turns) {
        QString inner = Between(t, pair);
        if (IsBraced(inner))
            inner = ExpandBraces(inner, true);
        const qsizetype from = pair.open - 1;
        const qsizetype length = pair.close - pair.open + 1;
        if (IsBooleanOnly(inner)) {
            const QString value = ReduceBoolean(inner);
            if (value.isEmpty())
                return false;
            t.replace(from, length, value);
        } else if (!HasCompareOperator(inner)) {
            t.remove(pair.close - 1, 1);
            t.remove(from, 1);
        } else {
            t.replace(from, length, Constant(EvalComparison(inner, counters)));
        }
        pair = InnermostPair(t);
        if (pair.Found())
            pair = Widened(t, pair);
    }
    return t == kTrue;
}

// ---- IF blocks ----

void TDeck::BeginIf(const QString& condition, const TarCounters& counters)
{
    // At validation a sequence has no value yet: its branch is checked.
    if (condition.contains(QLatin1Char('|')) && counters.CardNumber == -1)
        IfStack += QLatin1Char('1');
    else
        IfStack += EvalCondition(condition, counters) ? QLatin1Char('1') : QLatin1Char('0');
}

void TDeck::ElseIf(const QString& condition, const TarCounters& counters)
{
    if (IfStack.isEmpty())
        return;
    QChar& top = IfStack.back();
    if (condition.contains(QLatin1Char('|')) && counters.CardNumber == -1) {
        top = QLatin1Char('1');
        return;
    }
    if (EvalCondition(condition, counters)) {
        if (top == QLatin1Char('0'))
            top = QLatin1Char('1');
        else if (top == QLatin1Char('1'))
            top = QLatin1Char('2');
    } else if (top == QLatin1Char('1')) {
        top = QLatin1Char('2');
    }
}

void TDeck::ElseBranch()
{
    if (IfStack.isEmpty())
        return;
    QChar& top = IfStack.back();
    top = top == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
}

void TDeck::EndIf()
{
    if (!IfStack.isEmpty())
        IfStack.chop(1);
}

bool TDeck::IfActive() const
{
    for (const QChar c : IfStack)
        if (c != QLatin1Char('1'))
            return false;
    return true;
}

// ---- SELECT blocks ----

void TDeck::BeginSelect(const QString& value)
{
    SelectValues << value;
    SelectStack += QLatin1Char('0');
}

void TDeck::CaseBranch(const QString& text, const TarCounters& counters)
{
    if (SelectStack.isEmpty() || SelectValues.isEmpty())
        return;
    static const std::array<QString, 8> kOperators = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("@"), QStringLiteral("#")};
    QString op = QStringLiteral("=");
    QString rest = text;
    for (const QString& candidate : kOperators) {
        if (text.startsWith(candidate)) {
            op = candidate;
            rest = text.mid(candidate.size());
            break;
        }
    }
    const QString& value = SelectValues.constLast();
    const TStringListD items = SplitParams(rest);
    QString condition;
    if (items.Count() == 1) {
        condition = value + op + items[0];
    } else {
        for (int i = 0; i < items.Count(); ++i) {
            if (i > 0)
                condition += kOr;
            condition += QLatin1Char('(') + value + op + items[i] + QLatin1Char(')');
        }
    }
    const bool match = !condition.isEmpty() && EvalCondition(condition, counters);
    QChar& top = SelectStack.back();
    if (match)
        top = QLatin1Char('2');
    else if (top == QLatin1Char('2'))
        top = QLatin1Char('1');
}

void TDeck::CaseElse()
{
    if (SelectStack.isEmpty())
        return;
    QChar& top = SelectStack.back();
    if (top == QLatin1Char('0'))
        top = QLatin1Char('2');
    else if (top == QLatin1Char('2'))
        top = QLatin1Char('1');
}

void TDeck::EndSelect()
{
    if (!SelectStack.isEmpty())
        SelectStack.chop(1);
    if (!SelectValues.isEmpty())
        SelectValues.removeLast();
}

bool TDeck::SelectActive() const
{
    for (const QChar c : SelectStack)
        if (c != QLatin1Char('2'))
            return false;
    return true;
}

void TDeck::ClearSelectStack()
{
    SelectStack.clear();
    SelectValues.clear();
}
