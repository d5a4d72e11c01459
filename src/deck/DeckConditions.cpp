/*
 * Decides the conditions of IF, ELSEIF and CASE and keeps track of which branches are open. A
 * condition is solved as text: the innermost parentheses are replaced by _TRUE_ or _FALSE_ until
 * one constant remains. TConditionCompiler takes the same walk once and stores a node list, so
 * that later uses evaluate the comparisons and let Combine join them; both routes must give the
 * same answer, so a change to one belongs in the other. The result goes into IfStack or
 * SelectStack, one character per open block, and a nested branch is active when every level is.
 */
#include "deck/DeckConditions.h"

#include "deck/TDeck.h"
#include "toolkit/Brackets.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <algorithm>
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
    // Tries each combination of operands and keeps the leftmost match, so equal operators are
    // taken from left to right. _NOT_ has no left operand, so half of the combinations are skipped
    // for it.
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
    // Blanks must go first because the patterns of ReduceFirst have none. With _TRUE_ _OR_ _FALSE_
    // _AND_ _FALSE_ the _AND_ pass leaves _TRUE__OR__FALSE_, and the _OR_ pass makes it _TRUE_.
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

// Positions are 1-based, so open is also the 0-based index of the character after the parenthesis.
// In (a=1) the pair is 1 and 5, and mid(1, 3) gives a=1.
QString Between(const QString& t, const Pair& pair)
{
    return t.mid(pair.open, pair.close - pair.open - 1).trimmed();
}

// A pair that encloses no comparison and no boolean keywords belongs to a
// value, as in ([a]+1)=2: the pair around it is the one to work on. keep
// says the pair encloses either.
Pair Widened(const QString& t, const Pair& pair, bool keep)
{
    if (keep)
        return pair;
    // In (([a]+1)=2) the pair 2 and 8 is widened to 1 and 11, which encloses the comparison. This
    // goes out by one level; if that pair holds no comparison either, the callers drop its
    // parentheses and search again.
    const Pair wide{FindOpeningBefore(t, pair.open, QLatin1Char('('), QLatin1Char(')')),
                    FindClosingAfter(t, pair.close, QLatin1Char(')'), QLatin1Char('('))};
    const bool parentheses = wide.open >= 1 && wide.close <= t.size() && wide.open < wide.close
        && t[wide.open - 1] == QLatin1Char('(') && t[wide.close - 1] == QLatin1Char(')');
    return parentheses ? wide : pair;
}

Pair WidenedForText(const QString& t, const Pair& pair)
{
    const QString inner = Between(t, pair);
    return Widened(t, pair, HasCompareOperator(inner) || IsBooleanOnly(inner));
}

bool CompareValues(const QString& left, const QString& right, int kind)
{
    // The left side is looked for in the right one, case-sensitively, and an empty left side is
    // contained in everything.
    if (kind == CompareContains)
        return right.contains(left);
    if (kind == CompareHash)
        return !right.contains(left);
    int order = 0;
    int a = 0, b = 0;
    double x = 0, y = 0;
    // Both sides have to be numbers for a numeric order; otherwise they are compared as text. 10
    // is greater than 9 as a number but comes before it as text.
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

// Checks which words occur, not whether their order makes sense; ReduceBoolean finds that out.
// Empty text passes as well, reduces to nothing and so makes the condition false.
bool IsBooleanOnly(const QString& text)
{
    QString rest = text;
    for (const QString* word : {&kTrue, &kFalse, &kNot, &kAnd, &kOr})
        rest.remove(*word);
    rest.remove(QLatin1Char(' '));
    return rest.isEmpty();
}

bool TCardRun::EvalComparison(const QString& text, const TarCounters& counters)
{
    const CompareOperator op = FindCompareOperator(text);
    if (op.position == 0)
        return false;
    const auto side = [&](const QString& raw) {
        QString value = ExpandBraces(TrimUnguarded(raw), true);
        // A value with | is a sequence, from which the item for the current card is picked. The
        // cards run from 1 to the script's CardCount or, while that is 0, to the number of items.
        if (value.contains(QLatin1Char('|'))) {
            value = StripSegmentMarks(value);
            const int cards = Script().CardCount != 0 ? Script().CardCount : CountItems(value);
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

bool TCardRun::EvalCondition(const QString& condition, const TarCounters& counters)
{
    // The added parentheses give even a plain condition a pair to work on, and replacing them
    // leaves the bare constant the last line tests for.
    QString t = QLatin1Char('(') + condition + QLatin1Char(')');
    Pair pair = InnermostPair(t);
    if (pair.Found())
        pair = WidenedForText(t, pair);
    // Every turn removes one pair of parentheses, so the walk ends; the
    // bound only guards against a mistake here.
    for (qsizetype turns = t.count(QLatin1Char('(')) + 1; pair.Found() && turns > 0; --turns) {
        QString inner = Between(t, pair);
        if (IsBraced(inner))
            inner = ExpandBraces(inner, true);
        const qsizetype from = pair.open - 1;
        const qsizetype length = pair.close - pair.open + 1;
        // A group with an operator is handed over as one comparison, so comparisons joined by
        // _AND_ or _OR_ need parentheses of their own: ((1=1)_AND_(2=3)) becomes
        // (_TRUE__AND__FALSE_) and then _FALSE_. Boolean words that do not reduce end the walk
        // with false for the entire condition.
        if (IsBooleanOnly(inner)) {
            const QString value = ReduceBoolean(inner);
            if (value.isEmpty())
                return false;
            t.replace(from, length, value);
        } else if (!HasCompareOperator(inner)) {
            // The closing parenthesis goes first, as removing the opening one would shift its
            // position.
            t.remove(pair.close - 1, 1);
            t.remove(from, 1);
        } else {
            t.replace(from, length, Constant(EvalComparison(inner, counters)));
        }
        pair = InnermostPair(t);
        if (pair.Found())
            pair = WidenedForText(t, pair);
    }
    return t == kTrue;
}

bool TCardRun::EvalCondition(const TConditionProgram& program, const TarCounters& counters)
{
    if (!program.IsCompiled())
        return EvalCondition(program.Text(), counters);
    std::vector<char> results;
    results.reserve(size_t(program.Comparisons().size()));
    // Results keep the order of Comparisons(), because the nodes refer to them by index. Each
    // comparison is evaluated even if an earlier one already settles the outcome.
    for (const QString& comparison : program.Comparisons())
        results.push_back(EvalComparison(comparison, counters));
    return program.Combine(results);
}

// ---- Conditions compiled once ----

// The compiler takes the same walk over the parentheses as the evaluation,
// but puts one private-use character naming a node where the evaluation
// would put _TRUE_ or _FALSE_. Whatever could depend on those values (a
// comparison or a group that holds one, text that is not clean boolean
// words) leaves the condition uncompiled.
class TConditionCompiler {
public:
    explicit TConditionCompiler(TConditionProgram& program) : m_p(program) {}

    bool Run()
    {
        QString t = QLatin1Char('(') + m_p.m_text + QLatin1Char(')');
        // A condition that already contains such characters could not be told apart from one with
        // nodes in it, so it stays with the text evaluation.
        if (std::any_of(t.cbegin(), t.cend(), [](QChar c) { return IsMarker(c); }))
            return false;
        Pair pair = InnermostPair(t);
        if (pair.Found() && !Widen(t, pair))
            return false;
        for (qsizetype turns = t.count(QLatin1Char('(')) + 1; pair.Found() && turns > 0; --turns) {
            const QString inner = Between(t, pair);
            if (IsBraced(inner))
                return false; // expanded per card
            const qsizetype from = pair.open - 1;
            const qsizetype length = pair.close - pair.open + 1;
            std::vector<int> tokens;
            const int kind = Classify(inner, tokens);
            if (kind < 0)
                return false;
            if (kind == 1) {
                const int node = Reduce(tokens);
                if (node == kNoNode) {
                    // Returning true with root -1 means compiled and constantly false; returning
                    // false means the condition has to be evaluated as text each time.
                    m_p.m_root = -1; // the evaluation stops here, false
                    return true;
                }
                if (node == kTooMany)
                    return false;
                t.replace(from, length, Marker(node));
            } else if (!HasCompareOperator(inner)) {
                t.remove(pair.close - 1, 1);
                t.remove(from, 1);
            } else {
                if (HasMarker(inner))
                    return false;
                m_p.m_comparisons << inner;
                const int node = Add({TConditionProgram::TNodeKind::Comparison, false,
                                      int(m_p.m_comparisons.size() - 1), -1});
                if (node == kTooMany)
                    return false;
                t.replace(from, length, Marker(node));
            }
            pair = InnermostPair(t);
            if (pair.Found() && !Widen(t, pair))
                return false;
        }
        if (t.size() == 1 && IsMarker(t[0]))
            m_p.m_root = NodeOf(t[0]);
        else if (t == kTrue)
            m_p.m_root = Add({TConditionProgram::TNodeKind::Constant, true, -1, -1});
        else
            m_p.m_root = -1;
        return m_p.m_root != kTooMany;
    }

private:
    // Node n is written as the character 0xE000 + n, so the range up to 0xF8FF limits a condition
    // to 6400 nodes. Add reports kTooMany beyond that and the condition stays uncompiled.
    static constexpr char16_t kFirstMarker = 0xE000;
    static constexpr int kMarkers = 0xF8FF - 0xE000 + 1;
    static constexpr int kNoNode = -1;
    static constexpr int kTooMany = -2;
    static constexpr int kNotToken = -3;
    static constexpr int kAndToken = -4;
    static constexpr int kOrToken = -5;

    static bool IsMarker(QChar c) { return c.unicode() >= kFirstMarker && c.unicode() < kFirstMarker + kMarkers; }
    static QChar Marker(int node) { return QChar(char16_t(kFirstMarker + node)); }
    static int NodeOf(QChar c) { return int(c.unicode() - kFirstMarker); }
    static bool HasMarker(const QString& text)
    {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return IsMarker(c); });
    }

    int Add(TConditionProgram::TNode node)
    {
        if (int(m_p.m_nodes.size()) >= kMarkers)
            return kTooMany;
        m_p.m_nodes.push_back(node);
        return int(m_p.m_nodes.size() - 1);
    }

    // The words and markers of a text that holds nothing else (blanks
    // between them aside). False when anything else is left.
    bool Tokenise(const QString& text, std::vector<int>& tokens)
    {
        static const struct {
            const QString* word;
            int token;
        } kWords[] = {{&kTrue, 1}, {&kFalse, 0}, {&kNot, kNotToken}, {&kAnd, kAndToken}, {&kOr, kOrToken}};
        for (qsizetype i = 0; i < text.size();) {
            if (text[i] == QLatin1Char(' ')) {
                ++i;
            } else if (IsMarker(text[i])) {
                tokens.push_back(NodeOf(text[i]));
                ++i;
            } else {
                bool found = false;
                for (const auto& w : kWords) {
                    if (QStringView(text).mid(i).startsWith(*w.word)) {
                        if (w.token >= 0) {
                            const int node = Add({TConditionProgram::TNodeKind::Constant, w.token == 1, -1, -1});
                            if (node == kTooMany)
                                return false;
                            tokens.push_back(node);
                        } else {
                            tokens.push_back(w.token);
                        }
                        i += w.word->size();
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return false;
            }
        }
        return true;
    }

    // 1: boolean words only (tokens filled), 0: not, -1: cannot tell without
    // the values of the markers in it.
    int Classify(const QString& inner, std::vector<int>& tokens)
    {
        if (!HasMarker(inner)) {
            if (!IsBooleanOnly(inner))
                return 0;
            // Plain text: reduced as the evaluation reduces it.
            const QString value = ReduceBoolean(inner);
            // An empty token list with result 1 stands for boolean words that do not reduce:
            // Reduce turns it into kNoNode, and Run settles the condition as false like the text
            // walk.
            tokens.clear();
            if (!value.isEmpty()) {
                const int node = Add({TConditionProgram::TNodeKind::Constant, value == kTrue, -1, -1});
                if (node == kTooMany)
                    return -1;
                tokens.push_back(node);
            }
            return 1;
        }
        // A marker beside a comparison operator is reported as a comparison, and Run then gives up
        // on it, since the text compared would depend on a result.
        if (HasCompareOperator(inner))
            return 0;
        return Tokenise(inner, tokens) ? 1 : -1;
    }

    bool Widen(const QString& t, Pair& pair)
    {
        const QString inner = Between(t, pair);
        bool keep = HasCompareOperator(inner);
        if (!keep) {
            std::vector<int> tokens;
            const qsizetype nodes = qsizetype(m_p.m_nodes.size());
            const int kind = Classify(inner, tokens);
            // Classify may have added constant nodes. They are cut off again because Run
            // classifies the final pair anew, and leftovers would use up the node limit.
            m_p.m_nodes.resize(size_t(nodes)); // only looked at
            if (kind < 0)
                return false;
            keep = kind == 1;
        }
        pair = Widened(t, pair, keep);
        return true;
    }

    // _NOT_ first, then _AND_, then _OR_, each at its first place each time,
    // as the evaluation does on the text.
    int Reduce(std::vector<int> tokens)
    {
        using K = TConditionProgram::TNodeKind;
        const auto value = [&](size_t i) { return i < tokens.size() && tokens[i] >= 0; };
        for (;;) {
            size_t i = 0;
            while (i < tokens.size() && !(tokens[i] == kNotToken && value(i + 1)))
                ++i;
            if (i == tokens.size())
                break;
            const int node = Add({K::Not, false, tokens[i + 1], -1});
            if (node == kTooMany)
                return kTooMany;
            // The operand is removed and the new node takes the operator's place. In _NOT_ _NOT_ x
            // the second _NOT_ is the first one followed by a value, so the chain is solved from
            // the inside.
            tokens.erase(tokens.begin() + qsizetype(i) + 1);
            tokens[i] = node;
        }
        // The _AND_ pass finishes before the _OR_ pass starts: with nodes 0 to 2 in 0 _OR_ 1 _AND_
        // 2, node 3 joins 1 and 2, and node 4 joins 0 and 3.
        for (const auto& [op, kind] : {std::pair{kAndToken, K::And}, std::pair{kOrToken, K::Or}}) {
            for (;;) {
                size_t i = 0;
                while (i < tokens.size() && !(value(i) && i + 1 < tokens.size() && tokens[i + 1] == op && value(i + 2)))
                    ++i;
                if (i == tokens.size())
                    break;
                const int node = Add({kind, false, tokens[i], tokens[i + 2]});
                if (node == kTooMany)
                    return kTooMany;
                tokens.erase(tokens.begin() + qsizetype(i) + 1, tokens.begin() + qsizetype(i) + 3);
                tokens[i] = node;
            }
        }
        return tokens.size() == 1 && tokens[0] >= 0 ? tokens[0] : kNoNode;
    }

    TConditionProgram& m_p;
};

TConditionProgram TConditionProgram::Uncompiled(const QString& condition)
{
    TConditionProgram program;
    program.m_text = condition;
    return program;
}

TConditionProgram TConditionProgram::Compile(const QString& condition)
{
    TConditionProgram program = Uncompiled(condition);
    TConditionCompiler compiler(program);
    program.m_compiled = compiler.Run();
    // The compiler writes into program as it goes, so a failed run leaves parts behind that have
    // to be cleared. The text stays, and EvalCondition falls back to it.
    if (!program.m_compiled) {
        program.m_comparisons.clear();
        program.m_nodes.clear();
        program.m_root = -1;
    }
    return program;
}

bool TConditionProgram::Combine(const std::vector<char>& results) const
{
    if (m_root < 0)
        return false;
    // Operands always come before the nodes that use them.
    std::vector<char> values(m_nodes.size(), 0);
    for (size_t i = 0; i < m_nodes.size() && i <= size_t(m_root); ++i) {
        const TNode& n = m_nodes[i];
        switch (n.Kind) {
        case TNodeKind::Constant: values[i] = n.Value; break;
        case TNodeKind::Comparison: values[i] = size_t(n.A) < results.size() && results[size_t(n.A)]; break;
        case TNodeKind::Not: values[i] = !values[size_t(n.A)]; break;
        case TNodeKind::And: values[i] = values[size_t(n.A)] && values[size_t(n.B)]; break;
        case TNodeKind::Or: values[i] = values[size_t(n.A)] || values[size_t(n.B)]; break;
        }
    }
    return values[size_t(m_root)];
}

// ---- IF blocks ----

void TCardRun::BeginIf(const QString& condition, const TarCounters& counters)
{
    BeginIf(TConditionProgram::Uncompiled(condition), counters);
}

void TCardRun::ElseIf(const QString& condition, const TarCounters& counters)
{
    ElseIf(TConditionProgram::Uncompiled(condition), counters);
}

// Pushes the state of the new block. Until ELSE, 1 marks an active branch, 0 a block with no match
// so far and 2 a block whose matching branch has passed.
void TCardRun::BeginIf(const TConditionProgram& condition, const TarCounters& counters)
{
    // At validation a sequence has no value yet: its branch is checked.
    if (condition.Text().contains(QLatin1Char('|')) && counters.CardNumber == -1)
        IfStack += QLatin1Char('1');
    else
        IfStack += EvalCondition(condition, counters) ? QLatin1Char('1') : QLatin1Char('0');
}

void TCardRun::ElseIf(const TConditionProgram& condition, const TarCounters& counters)
{
    if (IfStack.isEmpty())
        return;
    QChar& top = IfStack.back();
    if (condition.Text().contains(QLatin1Char('|')) && counters.CardNumber == -1) {
        top = QLatin1Char('1');
        return;
    }
    // A block at 0 opens on a true condition, a block at 1 goes to 2 whatever the condition says,
    // and 2 stays, so a block that has had its match does not open again here. The condition is
    // evaluated in all three states.
    if (EvalCondition(condition, counters)) {
        if (top == QLatin1Char('0'))
            top = QLatin1Char('1');
        else if (top == QLatin1Char('1'))
            top = QLatin1Char('2');
    } else if (top == QLatin1Char('1')) {
        top = QLatin1Char('2');
    }
}

void TCardRun::ElseBranch()
{
    if (IfStack.isEmpty())
        return;
    QChar& top = IfStack.back();
    // ELSE opens a block still at 0 and closes one at 1 or 2 by setting 0.
    top = top == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
}

void TCardRun::EndIf()
{
    if (!IfStack.isEmpty())
        IfStack.chop(1);
}

bool TCardRun::IfActive() const
{
    // Each enclosing block has to be at 1, so a match inside a closed branch stays inactive. With
    // no block open the answer is true.
    for (const QChar c : IfStack)
        if (c != QLatin1Char('1'))
            return false;
    return true;
}

// ---- SELECT blocks ----

void TCardRun::BeginSelect(const QString& value)
{
    // The value and the state are pushed together and EndSelect removes both, so the last entries
    // belong to the same block. Here 2 marks the active branch, 0 no match so far and 1 a match
    // that has passed, unlike IfStack, where 1 is active.
    SelectValues << value;
    SelectStack += QLatin1Char('0');
}

void TCardRun::CaseBranch(const QString& text, const TarCounters& counters)
{
    if (SelectStack.isEmpty() || SelectValues.isEmpty())
        return;
    static const std::array<QString, 8> kOperators = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("@"), QStringLiteral("#")};
    QString op = QStringLiteral("=");
    QString rest = text;
    // The two-character operators stand before > and <, otherwise <>5 would be read as < with the
    // item >5. Text without an operator is compared for equality.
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
    // The operator applies to each item: value v with items 1 and 2 gives (v=1)_OR_(v=2). The
    // parentheses make each one a comparison of its own for EvalCondition. Without items the
    // condition stays empty and does not match.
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
    // A match sets 2 whatever the state was, so a later matching branch opens too. Without a match
    // an active branch ends at 1, which keeps CaseElse from opening.
    if (match)
        top = QLatin1Char('2');
    else if (top == QLatin1Char('2'))
        top = QLatin1Char('1');
}

void TCardRun::CaseElse()
{
    if (SelectStack.isEmpty())
        return;
    QChar& top = SelectStack.back();
    // Opens a block in which no CASE matched; an active branch ends at 1, and a block already at 1
    // stays closed.
    if (top == QLatin1Char('0'))
        top = QLatin1Char('2');
    else if (top == QLatin1Char('2'))
        top = QLatin1Char('1');
}

void TCardRun::EndSelect()
{
    if (!SelectStack.isEmpty())
        SelectStack.chop(1);
    if (!SelectValues.isEmpty())
        SelectValues.removeLast();
}

bool TCardRun::SelectActive() const
{
    for (const QChar c : SelectStack)
        if (c != QLatin1Char('2'))
            return false;
    return true;
}

void TCardRun::ClearSelectStack()
{
    // Both lists are emptied together, since CaseBranch and EndSelect rely on their last entries
    // belonging to one block.
    SelectStack.clear();
    SelectValues.clear();
}
