// The range functions: AUTORANGE, LABELRANGE, LABELSUB and the RANGE...
// family. A range is read through the toolkit's card-range operations; a
// card list is the range's cards in the order it gives them, "-1" and items
// that are no numbers kept as written. AUTORANGE, RANGESUB and LABELRANGE
// remember what they handed out in the deck's run state.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ValueComparison.h"
#include "toolkit/CardRange.h"
#include "toolkit/Quoting.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kNoCard = QStringLiteral("-1");

// The cards of a range in its own order; nullopt, after the message, when
// the range cannot be read or is too large.
std::optional<QStringList> CardList(TFunctionCall& call, const QString& range)
{
    QString error;
    QStringList cards = ExpandRange(range, false, &error);
    if (!error.isEmpty()) {
        call.Fail(error);
        return std::nullopt;
    }
    return cards;
}

// The card lists of arguments first..last.
std::optional<std::vector<QStringList>> CardLists(TFunctionCall& call, int first)
{
    std::vector<QStringList> lists;
    for (int i = first; i < call.Count(); ++i) {
        auto cards = CardList(call, call.Arg(i));
        if (!cards)
            return std::nullopt;
        lists.push_back(std::move(*cards));
    }
    return lists;
}

// The range's distinct cards in order, runs written a-b; the message and
// nullopt when the range cannot be read.
std::optional<QString> Compact(TFunctionCall& call, const QString& range)
{
    QString error;
    const QString resolved = ResolveRangePattern(range, &error);
    QString compact = error.isEmpty() ? CompactRange(resolved, &error) : QString();
    if (!error.isEmpty()) {
        call.Fail(error);
        return std::nullopt;
    }
    return compact;
}

// A list of cards the function builds grows past kMaxExpandedCards.
QString TooManyCards(TFunctionCall& call)
{
    return call.Fail(QStringLiteral("Too many cards for ") + call.Row.Name.toString() + QStringLiteral(" (more than ")
                     + QString::number(kMaxExpandedCards) + QStringLiteral("): ") + call.ArgText.left(80));
}

QString JoinOrNoCard(const QStringList& cards)
{
    return cards.isEmpty() ? kNoCard : JoinWithCommas(cards);
}

// ---- LABELRANGE ----

// The value a LABELRANGE test compares with, read once for every position.
class TLabelRangeTest {
public:
    explicit TLabelRangeTest(const QString& written)
        : m_op(LeadingOperator(written)),
          m_value(written.mid(m_op.Length)),
          m_text(m_op.Op, m_value)
    {
        if (IsTextOnly(m_op.Op))
            return;
        if (ReadInt(m_value, m_int))
            m_kind = TKind::Integer;
        else if (ReadNumber(m_value, m_decimal))
            m_kind = TKind::Decimal;
    }

    // An element that does not read as the value's kind is compared as text.
    bool Holds(const QString& element) const
    {
        if (m_kind == TKind::Integer) {
            int value = 0;
            if (ReadInt(element, value))
                return CompareOrdered(m_op.Op, value, m_int);
        } else if (m_kind == TKind::Decimal) {
            double value = 0;
            if (ReadNumber(element, value))
                return CompareOrdered(m_op.Op, value, m_decimal);
        }
        return m_text.Holds(element);
    }

private:
    enum class TKind : quint8 { Text, Integer, Decimal };

    TLeadingOp m_op;
    QString m_value;
    TTextComparison m_text;
    TKind m_kind = TKind::Text;
    int m_int = 0;
    double m_decimal = 0;
};

// The positions p + 1 + offset, for p from 0 to positions - 1, whose
// element (p mod count) passes the test, joined by ","; "-1" for none.
// Each element is tested once however often the positions cycle through it.
bool LabelRangeResult(const QStringList& elements, const TLabelRangeTest& test, qint64 positions, qint64 offset,
                      QString& result)
{
    const qsizetype count = elements.size();
    result.clear();
    if (count == 0)
        positions = 0;
    std::vector<char> holds(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        holds[size_t(i)] = test.Holds(elements[i]);
    for (qint64 p = 0; p < positions; ++p) {
        if (!holds[size_t(p % count)])
            continue;
        if (!result.isEmpty())
            result += QLatin1Char(',');
        result += QString::number(p + 1 + offset);
        if (result.size() > kMaxFunctionText)
            return false;
    }
    if (result.isEmpty())
        result = kNoCard;
    return true;
}

// ---- AUTORANGE ----

// The text between braces: a group the expansion could not work out comes
// back with its braces escaped.
bool BracedText(const QString& text, QString& inner)
{
    static const QString open = QStringLiteral("\\123\\");
    static const QString close = QStringLiteral("\\125\\");
    if (IsBraced(text)) {
        inner = Unbrace(text);
        return true;
    }
    if (text.size() < open.size() + close.size() || !text.startsWith(open) || !text.endsWith(close))
        return false;
    inner = text.mid(open.size(), text.size() - open.size() - close.size());
    return true;
}

// The next block of count cards after the last one handed out.
QString NextAutoBlock(TFunctionCall& call, qint64 count)
{
    TCardRun& run = call.Run();
    const qint64 end = qint64(run.AutoRangeEnd) + count;
    if (end > std::numeric_limits<int>::max())
        return call.Fail(QStringLiteral("AUTORANGE beyond the last card number: ") + call.ArgText);
    const QString block = RangeText(run.AutoRangeEnd + 1, int(end));
    run.AutoRangeEnd = int(end);
    return block;
}

} // namespace

QString AutoRangeFunction(TFunctionCall& call)
{
    const QString text = call.Arg(0).trimmed();
    TCardRun& run = call.Run();
    int n = 0;
    if (text.isEmpty())
        return NextAutoBlock(call, run.Script().LinkedRowCount);
    if (ReadInt(text, n)) {
        if (n == 0)
            return QStringLiteral("0");
        if (n < 0)
            run.AutoRangeEnd = 0;
        return NextAutoBlock(call, std::abs(qint64(n)));
    }
    QString x;
    if (BracedText(text, x)) {
        // Expressions count on their own, beside the numbered blocks.
        const QString& before = run.AutoRangeEndExpr;
        const QString block = u'{' + before + QStringLiteral("+1}-{") + before + u'+' + x + u'}';
        run.AutoRangeEndExpr = before + u'+' + x;
        return block;
    }
    return call.ArgText;
}

QString LabelRangeFunction(TFunctionCall& call)
{
    const QStringList elements = Elements(call.Arg(0));
    const TLabelRangeTest test(call.Count() >= 2 ? call.Arg(1) : QStringLiteral("1"));
    const int offset = IntOr(call.Arg(2), 0);
    // While the cards are built every card of the deck is a position; while
    // the script is checked, every element.
    const int limit = call.Script().SavedRangeLimit;
    const qint64 positions = limit > 0 ? limit : elements.size();
    QString result;
    if (!LabelRangeResult(elements, test, positions, offset, result))
        return call.TooLong();
    call.Run().TraceLabelRange(call.ArgText + QStringLiteral(" ==> ") + result);
    return result;
}

QString LabelSubFunction(TFunctionCall& call)
{
    const QStringList elements = Elements(call.Arg(0));
    const auto cards = CardList(call, call.Arg(1));
    if (!cards)
        return call.FailureResult();
    QStringList picked;
    for (const QString& card : *cards) {
        int v = 0;
        if (ReadInt(card, v) && v > 0)
            picked << Cyclic(elements, v - 1);
    }
    return picked.join(u'|');
}

QString RangeAddFunction(TFunctionCall& call)
{
    QStringList resolved;
    for (int i = 0; i < call.Count(); ++i) {
        QString error;
        resolved << ResolveRangePattern(call.Arg(i), &error);
        if (!error.isEmpty())
            return call.Fail(error);
    }
    const auto compact = Compact(call, JoinWithCommas(resolved));
    if (!compact)
        return call.FailureResult();
    return compact->isEmpty() ? kNoCard : *compact;
}

QString RangeCountFunction(TFunctionCall& call)
{
    // The range is expanded even where it needs the card.
    const QString range = ExpandArgument(call.Run(), call.RawArg(0), false, true);
    const auto cards = CardList(call, range);
    if (!cards)
        return call.FailureResult();
    return QString::number(cards->size() - cards->count(kNoCard));
}

QString RangeInsFunction(TFunctionCall& call)
{
    int position = 0;
    if (!ReadInt(call.Arg(1), position))
        return QString();
    // Every place is a multiple of nothing.
    if (position == 0)
        return call.SyntaxError();
    const int times = IntOr(call.Arg(3), std::numeric_limits<int>::max());
    const int offset = IntOr(call.Arg(4), 0);
    const auto cards = CardList(call, call.Arg(0));
    const auto insert = cards ? CardList(call, call.Arg(2)) : std::nullopt;
    if (!insert)
        return call.FailureResult();

    QStringList result;
    int inserted = 0;
    for (qsizetype place = 1; place <= cards->size(); ++place) {
        result << (*cards)[place - 1];
        if (place % position == 0 && inserted < times) {
            if (result.size() + insert->size() > kMaxExpandedCards)
                return TooManyCards(call);
            result << *insert;
            ++inserted;
        }
    }
    // Each turn the last card moves to the front.
    if (offset > 0 && !result.isEmpty())
        std::rotate(result.begin(), result.end() - (offset % result.size()), result.end());
    return JoinWithCommas(result);
}

QString RangeIntFunction(TFunctionCall& call)
{
    const auto lists = CardLists(call, 0);
    if (!lists)
        return call.FailureResult();
    std::vector<QSet<QString>> others;
    for (size_t i = 1; i < lists->size(); ++i)
        others.emplace_back((*lists)[i].cbegin(), (*lists)[i].cend());
    QStringList kept;
    for (const QString& card : lists->front()) {
        if (std::all_of(others.begin(), others.end(), [&](const QSet<QString>& set) { return set.contains(card); }))
            kept << card;
    }
    return JoinOrNoCard(kept);
}

QString RangeLabelFunction(TFunctionCall& call)
{
    const QString text = call.Arg(0);
    if (text.contains(u'|'))
        return QString(text).replace(u'|', u',');
    const auto cards = CardList(call, text);
    if (!cards)
        return call.FailureResult();
    return cards->join(u'|');
}

QString RangeMergeFunction(TFunctionCall& call)
{
    const auto lists = CardLists(call, 0);
    if (!lists)
        return call.FailureResult();
    qsizetype longest = 0;
    for (const QStringList& list : *lists) {
        // A range without cards has no card to take in turn.
        if (list.isEmpty())
            return call.Fail(QStringLiteral("RANGEMERGE of a range without cards: ") + call.ArgText);
        longest = std::max(longest, list.size());
    }
    if (qint64(longest) * qint64(lists->size()) > kMaxExpandedCards)
        return TooManyCards(call);
    QStringList merged;
    merged.reserve(longest * qsizetype(lists->size()));
    for (qsizetype n = 0; n < longest; ++n)
        for (const QStringList& list : *lists)
            merged << Cyclic(list, n);
    return JoinWithCommas(merged);
}

QString RangeMulFunction(TFunctionCall& call)
{
    QStringList parts;
    qint64 length = 0;
    for (int i = 0; i + 1 < call.Count(); i += 2) {
        const QString& range = call.Arg(i);
        const int times = IntOr(call.Arg(i + 1), 0);
        for (int k = 0; k < times; ++k) {
            length += range.size() + 1;
            if (length > kMaxFunctionText)
                return call.TooLong();
            parts << range;
        }
    }
    return JoinWithCommas(parts);
}

QString RangeRemFunction(TFunctionCall& call)
{
    const auto lists = CardLists(call, 0);
    if (!lists)
        return call.FailureResult();
    // Each card of the other ranges removes one occurrence, the first one
    // left; after the compaction only how many remain matters.
    QHash<QString, qsizetype> removals;
    for (size_t i = 1; i < lists->size(); ++i)
        for (const QString& card : (*lists)[i])
            ++removals[card];
    QStringList kept;
    for (const QString& card : lists->front()) {
        auto found = removals.find(card);
        if (found != removals.end() && *found > 0)
            --*found;
        else
            kept << card;
    }
    const auto compact = Compact(call, JoinWithCommas(kept));
    return compact ? *compact : call.FailureResult();
}

QString RangeRepFunction(TFunctionCall& call)
{
    const auto lists = CardLists(call, 0);
    if (!lists)
        return call.FailureResult();
    QStringList cards = lists->front();
    for (size_t r = 1; r < lists->size(); ++r) {
        const QStringList& replacements = (*lists)[r];
        for (qsizetype i = 0; i < cards.size() && !replacements.isEmpty(); ++i)
            if (cards[i] == kNoCard)
                cards[i] = Cyclic(replacements, i);
    }
    return JoinWithCommas(cards);
}

QString RangeRevFunction(TFunctionCall& call)
{
    auto cards = CardList(call, call.Arg(0));
    if (!cards)
        return call.FailureResult();
    std::reverse(cards->begin(), cards->end());
    return JoinWithCommas(*cards);
}

QString RangeSubFunction(TFunctionCall& call)
{
    const QString& range = call.Arg(0);
    int start = IntOr(call.Arg(1), 0);
    const int number = IntOr(call.Arg(2), 0);
    if (start == 0)
        start = call.Run().NextRangeSubStart(range, number);
    const auto compact = Compact(call, range);
    if (!compact)
        return call.FailureResult();
    return SliceRange(*compact, start, number);
}

QString RangeTransFunction(TFunctionCall& call)
{
    const auto compact = Compact(call, call.Arg(0));
    if (!compact)
        return call.FailureResult();
    return ShiftRange(*compact, IntOr(call.Arg(1), 0));
}
