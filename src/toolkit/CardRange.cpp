#include "toolkit/CardRange.h"

#include "toolkit/NumberRead.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/TStringListD.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr qint64 kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kIntMax = std::numeric_limits<int>::max();
// Below this bound an 8-digit padded card text sorts like its number.
constexpr qint64 kPaddedMax = 99999999;

// The items of a range as the standard delimited reading gives them (blanks
// end an item, "1 - 3" is three items); a plain text, without quotes, blanks
// or control characters, is read without copying, any other is split into
// storage, where the items' views stay valid. visit(item) returns true to
// stop; the result says whether it stopped.
template <class Visit>
bool forEachItem(const QString& text, QStringList& storage, Visit&& visit)
{
    if (text.isEmpty())
        return false;
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'"' || c.unicode() <= 32; });
    if (plain) {
        for (QStringView item : QStringView(text).tokenize(u',')) {
            if (visit(item))
                return true;
        }
        return false;
    }
    storage = SplitStandardDelimited(text, u',');
    return std::any_of(storage.cbegin(), storage.cend(), [&](const QString& item) { return visit(QStringView(item)); });
}

bool hasBrace(QStringView t)
{
    return t.contains(u'{') || t.contains(u'}');
}

// One item of a range: a span of cards in its written direction, or a text
// kept as it stands (a view into the range text or its split items).
struct Piece {
    bool isSpan = false;
    qint64 first = 0;
    qint64 last = 0;
    QStringView text;

    qint64 low() const { return std::min(first, last); }
    qint64 high() const { return std::max(first, last); }
    qint64 size() const { return isSpan ? high() - low() + 1 : 1; }
};

// How items whose numbers do not read are taken: kept as texts (and braced
// items never expanded), refused with the integer reading's message, or
// read as 1 (the sequence position).
enum class ItemRule { Keep, Strict, Lenient };

bool readItem(QStringView item, ItemRule rule, Piece& piece, QString* error)
{
    qsizetype sep = item.indexOf(u'#');
    const bool countForm = sep >= 0;
    if (!countForm)
        sep = item.indexOf(u'-');
    if (sep >= 0 && !(rule == ItemRule::Keep && hasBrace(item))) {
        const QStringView a = item.left(sep);
        const QStringView b = item.mid(sep + 1);
        int x = 1;
        int y = 1;
        const bool okA = TryStrToInt(a, x);
        const bool okB = TryStrToInt(b, y);
        if ((okA && okB) || rule == ItemRule::Lenient) {
            piece.isSpan = true;
            piece.first = x;
            piece.last = countForm ? qint64(x) + y - 1 : qint64(y);
            return true;
        }
        if (rule == ItemRule::Strict) {
            if (error)
                *error = InvalidIntegerMessage(okA ? b : a);
            return false;
        }
    }
    piece.isSpan = false;
    piece.text = item;
    return true;
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString tooLargeMessage(const QString& range)
{
    return QStringLiteral("Range too large <") + range + QLatin1Char('>');
}

// Calls visit(piece) for each item of text (read as it stands, no "$"
// pattern applied); the piece's text points into text or storage. visit
// returns true to stop. False, with the message, when an item is refused.
template <class Visit>
bool visitItems(const QString& text, QStringList& storage, ItemRule rule, QString* error, Visit&& visit)
{
    bool ok = true;
    QString err;
    forEachItem(text, storage, [&](QStringView item) {
        Piece piece;
        if (!readItem(item, rule, piece, &err)) {
            ok = false;
            return true;
        }
        return bool(visit(piece));
    });
    if (!ok)
        setError(error, err);
    return ok;
}

// The range with its "$" pattern applied; false, with the message, when the
// pattern cannot be applied.
bool resolvePattern(const QString& range, QString& resolved, QString* error)
{
    QString err;
    resolved = ResolveRangePattern(range, &err);
    setError(error, err);
    return err.isEmpty();
}

// The pieces of the range, its "$" pattern applied, for operations that
// look at each piece once: no list of them is kept.
template <class Visit>
bool visitPieces(const QString& range, ItemRule rule, QString* error, Visit&& visit)
{
    QString resolved;
    QStringList storage;
    return resolvePattern(range, resolved, error)
        && visitItems(resolved, storage, rule, error, std::forward<Visit>(visit));
}

// The number of cards of the items of text; false, with the message, when an
// item is refused or there are more than kMaxExpandedCards (range names the
// range in that message). Operations that list the cards count them first,
// so that a range too large is refused before anything is made.
bool countCards(const QString& text, QStringList& storage, ItemRule rule, const QString& range, QString* error,
                qint64& total)
{
    total = 0;
    if (!visitItems(text, storage, rule, error, [&](const Piece& p) {
            total += p.size();
            return total > kMaxExpandedCards;
        }))
        return false;
    if (total <= kMaxExpandedCards)
        return true;
    setError(error, tooLargeMessage(range));
    return false;
}

// Each card of a span, in its written direction or, when ascending, from
// its smaller end.
template <class Visit>
void forEachCard(const Piece& p, bool ascending, Visit&& visit)
{
    const bool up = ascending || p.first <= p.last;
    const qint64 from = ascending ? p.low() : p.first;
    const qint64 to = ascending ? p.high() : p.last;
    for (qint64 c = from;; c += up ? 1 : -1) {
        visit(c);
        if (c == to)
            break;
    }
}

// At most one item per comma, and one more (a reserve, so capped).
size_t itemEstimate(const QString& range)
{
    return size_t(std::min<qsizetype>(range.count(u','), kMaxExpandedCards) + 1);
}

// The decimal text of a number in a buffer of its own, padded with leading
// zeros to width ("-5" padded to 8 is "000000-5").
class NumberChars {
public:
    explicit NumberChars(qint64 value, int width = 0)
    {
        char16_t digits[24];
        int n = 0;
        quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
        do {
            digits[n++] = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            digits[n++] = u'-';
        for (int i = n; i < width; ++i)
            m_chars[m_size++] = u'0';
        while (n > 0)
            m_chars[m_size++] = digits[--n];
    }
    QStringView View() const { return QStringView(m_chars, m_size); }
    int Size() const { return m_size; }
    char16_t At(int i) const { return m_chars[i]; }

private:
    char16_t m_chars[32];
    int m_size = 0;
};

// The decimal text of a number appended without a text of its own.
void appendNumber(QString& out, qint64 value)
{
    out.append(NumberChars(value).View());
}

// Runs of consecutive cards, sorted and merged.
struct Run {
    qint64 low;
    qint64 high;
};

void addRun(std::vector<Run>& runs, qint64 low, qint64 high)
{
    low = std::max(low, kIntMin);
    high = std::min(high, kIntMax);
    if (low <= high)
        runs.push_back({low, high});
}

// Many runs over a stretch of cards that is not much wider than their
// count: the cards are marked and read back in order, without a sort.
bool markDenseRuns(std::vector<Run>& runs)
{
    constexpr qint64 kMostMarks = qint64(64) << 20;
    if (runs.size() < 1024)
        return false;
    qint64 low = kIntMax;
    qint64 high = kIntMin;
    qint64 marks = 0;
    for (const Run& r : runs) {
        low = std::min(low, r.low);
        high = std::max(high, r.high);
        marks += r.high - r.low + 1;
        if (marks > kMostMarks)
            return false;
    }
    if (high - low + 1 > kMostMarks)
        return false;
    std::vector<bool> marked(size_t(high - low + 1), false);
    for (const Run& r : runs)
        std::fill(marked.begin() + (r.low - low), marked.begin() + (r.high - low + 1), true);
    runs.clear();
    for (qint64 c = 0; c <= high - low; ++c) {
        if (!marked[size_t(c)])
            continue;
        const qint64 first = c;
        while (c + 1 <= high - low && marked[size_t(c + 1)])
            ++c;
        runs.push_back({first + low, c + low});
    }
    return true;
}

QString writeRuns(std::vector<Run> runs, bool bothEnds)
{
    const auto byLow = [](const Run& a, const Run& b) { return a.low < b.low; };
    if (!std::is_sorted(runs.begin(), runs.end(), byLow) && !markDenseRuns(runs))
        std::sort(runs.begin(), runs.end(), byLow);
    QString out;
    out.reserve(qsizetype(std::min<size_t>(runs.size(), size_t(kMaxExpandedCards)) * 8));
    bool open = false;
    Run cur{0, 0};
    auto flush = [&]() {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        appendNumber(out, cur.low);
        if (bothEnds || cur.high != cur.low) {
            out += QLatin1Char('-');
            appendNumber(out, cur.high);
        }
    };
    for (const Run& r : runs) {
        if (open && r.low <= cur.high + 1) {
            cur.high = std::max(cur.high, r.high);
            continue;
        }
        if (open)
            flush();
        cur = r;
        open = true;
    }
    if (open)
        flush();
    return out;
}

// The order of the sorting operations: every card written as an 8-digit
// text padded with leading zeros ("-5" as "000000-5", nine digits not
// padded), compared as texts without regard to case. The keys below give
// that order as numbers, prepared once per entry, so that no text is built
// while a sort compares.

// The padded text of a card.
class PaddedNumber : public NumberChars {
public:
    explicit PaddedNumber(qint64 value) : NumberChars(value, 8) {}
};

// A text that is no card, padded the same way.
QString paddedText(QStringView t)
{
    return PadSortKey(TrimBlanks(t.toString()));
}

// One entry of a sorted range: a card, whose padded text (at most 16
// characters of digits and "-") is held in two numbers that compare like
// the text, or a text that is no card, by its index among the padded texts.
struct SortKey {
    quint64 high = 0;
    quint64 low = 0;
    qint64 value = 0;
    int text = -1;
    int order = 0; // place in the range

    bool isCard() const { return text < 0; }
};

SortKey cardKey(qint64 value)
{
    const PaddedNumber padded(value);
    SortKey key;
    key.value = value;
    for (int i = 0; i < 16; ++i) {
        const quint64 c = i < padded.Size() ? quint64(padded.At(i)) : 0;
        (i < 8 ? key.high : key.low) |= c << (8 * (7 - i % 8));
    }
    return key;
}

// Entries and the padded texts of those that are no cards.
struct SortEntries {
    std::vector<SortKey> keys;
    std::vector<QString> texts;

    void AddCard(qint64 value)
    {
        keys.push_back(cardKey(value));
        keys.back().order = int(keys.size());
    }
    void AddText(QStringView text)
    {
        SortKey key;
        key.text = int(texts.size());
        key.order = int(keys.size()) + 1;
        texts.push_back(paddedText(text));
        keys.push_back(key);
    }
    // A kept item that reads as an integer counts as that card.
    void AddItem(QStringView text)
    {
        int v = 0;
        if (TryStrToInt(text, v))
            AddCard(v);
        else
            AddText(text);
    }

    int Compare(const SortKey& a, const SortKey& b) const
    {
        if (a.isCard() && b.isCard()) {
            if (a.high != b.high)
                return a.high < b.high ? -1 : 1;
            return a.low < b.low ? -1 : a.low > b.low ? 1 : 0;
        }
        const PaddedNumber pa(a.value);
        const PaddedNumber pb(b.value);
        const QStringView va = a.isCard() ? pa.View() : QStringView(texts[size_t(a.text)]);
        const QStringView vb = b.isCard() ? pb.View() : QStringView(texts[size_t(b.text)]);
        return va.compare(vb, Qt::CaseInsensitive);
    }
    // The order of a stable sort: equal texts keep the range's order.
    auto Less() const
    {
        return [this](const SortKey& a, const SortKey& b) {
            const int c = Compare(a, b);
            return c < 0 || (c == 0 && a.order < b.order);
        };
    }
};

// True when the text is written exactly as the decimal text of a card
// number (no sign, blank or leading zero of its own): its padded text is then
// the card's.
bool readsAsDecimal(QStringView text, int& value)
{
    if (!TryStrToInt(text, value))
        return false;
    const PaddedNumber padded(value);
    int length = 1;
    for (qint64 rest = qint64(value) / 10; rest != 0; rest /= 10)
        ++length;
    length += value < 0;
    return padded.View().right(length) == text;
}

// The 1-based place of card among the range's cards sorted as padded
// texts, counted without listing them where the numbers allow; 0 when absent
// or when the range cannot be read.
int positionIn(const QString& range, ItemRule rule, int card, QString* error)
{
    const SortEntries none;
    const SortKey key = cardKey(card);
    const PaddedNumber cardText(card);
    const bool plainCard = card >= 0 && card <= kPaddedMax;
    qint64 before = 0;
    bool found = false;
    bool tooLarge = false;
    qint64 budget = kMaxExpandedCards; // cards compared one by one
    auto count = [&](int c) {
        before += c < 0;
        found = found || c == 0;
    };
    const bool read = visitPieces(range, rule, error, [&](const Piece& p) {
        int v = 0;
        if (!p.isSpan && readsAsDecimal(p.text, v)) {
            count(none.Compare(cardKey(v), key));
        } else if (!p.isSpan) {
            count(QStringView(paddedText(p.text)).compare(cardText.View(), Qt::CaseInsensitive));
        } else if (plainCard && p.low() >= 0 && p.high() <= kPaddedMax) {
            before += std::max<qint64>(0, std::min<qint64>(p.high(), card - 1) - p.low() + 1);
            found = found || (card >= p.low() && card <= p.high());
        } else {
            budget -= p.size();
            tooLarge = budget < 0;
            if (tooLarge)
                return true;
            for (qint64 c = p.low(); c <= p.high(); ++c)
                count(none.Compare(cardKey(c), key));
        }
        return false;
    });
    if (!read)
        return 0;
    if (tooLarge) {
        setError(error, tooLargeMessage(range));
        return 0;
    }
    return found ? int(std::min(before + 1, kIntMax)) : 0;
}

} // namespace

bool CardInRange(const QString& range, int card, int maxCard)
{
    QString text = range;
    if (text.contains(u' '))
        text.remove(u' ');
    if (text.isEmpty())
        return card != 0 && card <= maxCard;
    if (text.contains(u'$')) {
        QString err;
        text = ResolveRangePattern(text, &err);
        if (!err.isEmpty())
            return false;
    }
    QStringList storage;
    return forEachItem(text, storage, [card](QStringView item) {
        qsizetype sep = item.indexOf(u'#');
        const bool countForm = sep >= 0;
        if (!countForm)
            sep = item.indexOf(u'-');
        if (sep < 0) {
            int v = 0;
            return TryStrToInt(item, v) && v == card;
        }
        int a = 0;
        int b = 0;
        if (!TryStrToInt(item.left(sep), a) || !TryStrToInt(item.mid(sep + 1), b))
            return false;
        const qint64 end = countForm ? qint64(a) + b - 1 : qint64(b);
        return card >= std::min<qint64>(a, end) && card <= std::max<qint64>(a, end);
    });
}

QStringList ExpandRange(const QString& range, bool ascending, QString* error)
{
    QString resolved;
    QStringList storage;
    qint64 total = 0;
    if (!resolvePattern(range, resolved, error)
        || !countCards(resolved, storage, ItemRule::Keep, range, error, total))
        return {};
    QStringList out;
    out.reserve(qsizetype(total));
    visitItems(resolved, storage, ItemRule::Keep, nullptr, [&](const Piece& p) {
        if (p.isSpan)
            forEachCard(p, ascending, [&](qint64 c) { out.append(QString::number(c)); });
        else
            out.append(p.text.toString());
        return false;
    });
    return out;
}

QString ExpandRangeEntry(const QString& range, bool ascending, qint64 index, QString* error)
{
    QString entry;
    if (index < 0)
        return {};
    visitPieces(range, ItemRule::Keep, error, [&](const Piece& p) {
        if (index >= p.size()) {
            index -= p.size();
            return false;
        }
        if (!p.isSpan)
            entry = p.text.toString();
        else if (ascending)
            entry = QString::number(p.low() + index);
        else
            entry = QString::number(p.first <= p.last ? p.first + index : p.first - index);
        return true;
    });
    return entry;
}

bool InExpandedRange(const QString& range, int card)
{
    const NumberChars cardText(card);
    bool in = false;
    visitPieces(range, ItemRule::Keep, nullptr, [&](const Piece& p) {
        in = p.isSpan ? card >= p.low() && card <= p.high() : p.text == cardText.View();
        return in;
    });
    return in;
}

int RangeCount(const QString& range, QString* error)
{
    qint64 total = 0;
    if (!visitPieces(range, ItemRule::Keep, error, [&](const Piece& p) {
            total += p.size();
            return total > kIntMax;
        }))
        return 0;
    if (total > kIntMax) {
        setError(error, tooLargeMessage(range));
        return 0;
    }
    return int(total);
}

QString JoinWithCommas(const QStringList& items)
{
    return items.join(QLatin1Char(','));
}

bool IsValidRange(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("-1") || text.contains(u'{') || text.contains(u'}')
        || text.contains(u'$'))
        return true;
    for (QChar c : text) {
        if (!QStringView(u"1234567890,-# ").contains(c))
            return false;
    }
    const qsizetype dash = text.indexOf(u'-');
    return dash != 0 && dash != text.size() - 1;
}

QString PermuteRange(const QString& range, const QString& pattern, QString* error)
{
    // The cards in written order: a number each, or the index of a text
    // kept as it stands.
    struct Card {
        qint64 value = 0;
        int text = -1;
    };
    QStringList storage;
    qint64 total = 0;
    if (!countCards(range, storage, ItemRule::Strict, range, error, total))
        return {};
    std::vector<Card> cards;
    std::vector<QStringView> texts;
    cards.reserve(size_t(total));
    visitItems(range, storage, ItemRule::Strict, nullptr, [&](const Piece& p) {
        if (p.isSpan) {
            forEachCard(p, false, [&](qint64 c) { cards.push_back({c, -1}); });
        } else {
            cards.push_back({0, int(texts.size())});
            texts.push_back(p.text);
        }
        return false;
    });

    const QString upper = pattern.toUpper();
    const qsizetype arrow = upper.indexOf(u'>');
    if (arrow < 0)
        return range;
    const QString from = TrimBlanks(upper.left(arrow));
    const QString to = TrimBlanks(upper.mid(arrow + 1));
    if (from.isEmpty() || to.isEmpty())
        return {};

    // Where each letter goes inside an output block.
    QHash<QChar, std::vector<qint64>> targets;
    for (qsizetype j = 0; j < to.size(); ++j)
        targets[to[j]].push_back(j);
    const qint64 blockIn = from.size();
    const qint64 blockOut = to.size();
    const qint64 count = qint64(cards.size());
    const qint64 blocks = (count + blockIn - 1) / blockIn;
    // The places of each position of an input block, looked up once.
    static const std::vector<qint64> kNowhere;
    std::vector<const std::vector<qint64>*> placesOf(size_t(blockIn), &kNowhere);
    std::vector<qint64> perLetter(size_t(blockIn), 0);
    qint64 perBlock = 0;
    for (qint64 k = 0; k < blockIn; ++k) {
        const auto it = targets.constFind(from[k]);
        if (it != targets.constEnd())
            placesOf[size_t(k)] = &*it;
        perLetter[size_t(k)] = qint64(placesOf[size_t(k)]->size());
        perBlock += perLetter[size_t(k)];
    }
    qint64 writes = (count / blockIn) * perBlock;
    for (qint64 k = 0; k < count % blockIn; ++k)
        writes += perLetter[size_t(k)];
    if (blocks > kMaxExpandedCards / blockOut || writes > kMaxExpandedCards) {
        setError(error, tooLargeMessage(range + QLatin1Char('$') + pattern));
        return {};
    }

    // Later cards overwrite earlier ones at the same place; gaps stay -1.
    std::vector<qint64> placed(size_t(blocks * blockOut), -1);
    for (qint64 i = 0; i < count; ++i) {
        for (qint64 j : *placesOf[size_t(i % blockIn)])
            placed[size_t((i / blockIn) * blockOut + j)] = i;
    }
    QString out;
    for (qint64 i : placed) {
        if (i < 0)
            continue;
        const Card& card = cards[size_t(i)];
        if (card.text >= 0 && texts[size_t(card.text)].isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(',');
        if (card.text >= 0)
            out += texts[size_t(card.text)];
        else
            appendNumber(out, card.value);
    }
    return out;
}

QString ResolveRangePattern(const QString& range, QString* error)
{
    const qsizetype dollar = range.indexOf(u'$');
    if (dollar < 0)
        return range;
    return PermuteRange(range.left(dollar), range.mid(dollar + 1), error);
}

int RangePosition(const QString& range, int card, QString* error)
{
    return positionIn(range, ItemRule::Strict, card, error);
}

int CardPositionInRange(const QString& range, int card)
{
    QString text = range;
    text.remove(u' ');
    return positionIn(text, ItemRule::Lenient, card, nullptr);
}

QString MergeRanges(const QString& range1, const QString& range2, QString* error)
{
    std::vector<Run> runs;
    for (const QString* range : {&range1, &range2}) {
        runs.reserve(runs.size() + itemEstimate(*range));
        // A span that does not read is reported before an entry that is no
        // integer, wherever the two stand in the range.
        QString notInteger;
        if (!visitPieces(*range, ItemRule::Strict, error, [&](const Piece& p) {
                int v = 0;
                if (p.isSpan)
                    addRun(runs, p.low(), p.high());
                else if (TryStrToInt(p.text, v))
                    addRun(runs, v, v);
                else if (notInteger.isEmpty())
                    notInteger = InvalidIntegerMessage(p.text);
                return false;
            }))
            return {};
        if (!notInteger.isEmpty()) {
            setError(error, notInteger);
            return {};
        }
    }
    return writeRuns(std::move(runs), true);
}

QString CompactRange(const QString& range, QString* error)
{
    return ShiftRange(range, 0, error);
}

QString RangeText(int a, int b)
{
    return QString::number(a) + QLatin1Char('-') + QString::number(b);
}

QStringList SplitRangeEvenly(int total, int parts)
{
    if (parts < 1 || parts > kMaxExpandedCards)
        return {};
    const qint64 size = total / parts;
    QStringList out;
    out.reserve(parts);
    for (qint64 i = 0; i < parts; ++i) {
        const qint64 last = i == parts - 1 ? total : size * (i + 1);
        QString slice;
        slice.reserve(24);
        appendNumber(slice, size * i + 1);
        slice += QLatin1Char('-');
        appendNumber(slice, last);
        out.append(std::move(slice));
    }
    return out;
}

QStringList SplitRangeByDrawnCards(const std::vector<bool>& drawn, int parts)
{
    const qint64 total = qint64(drawn.size());
    const qint64 count = std::count(drawn.begin(), drawn.end(), true);
    if (count == 0 || total > kMaxExpandedCards)
        return SplitRangeEvenly(int(total), int(qMin<qint64>(parts, total)));
    const qint64 slices = qMin<qint64>(parts, count);
    if (slices < 1)
        return {};
    QStringList out;
    out.reserve(slices);
    qint64 first = 1;
    qint64 seen = 0;
    for (qint64 card = 1; card <= total && out.size() < slices; ++card) {
        if (drawn[size_t(card - 1)])
            ++seen;
        // The slice ends at its share of the drawn cards; the last one at the end.
        const qint64 share = count * (out.size() + 1) / slices;
        if ((out.size() + 1 < slices && seen == share) || card == total) {
            out.append(RangeText(int(first), int(card)));
            first = card + 1;
        }
    }
    return out;
}

QString SliceRange(const QString& range, int first, int count, QString* error)
{
    QString resolved;
    QStringList storage;
    qint64 total = 0;
    if (!resolvePattern(range, resolved, error)
        || !countCards(resolved, storage, ItemRule::Keep, range, error, total))
        return {};
    SortEntries entries;
    entries.keys.reserve(size_t(total));
    visitItems(resolved, storage, ItemRule::Keep, nullptr, [&](const Piece& p) {
        if (p.isSpan)
            forEachCard(p, true, [&](qint64 c) { entries.AddCard(c); });
        else
            entries.AddItem(p.text);
        return false;
    });
    // Only which entries hold the sorted places first..last matters, not
    // their order: two partitions find them.
    const qint64 n = qint64(entries.keys.size());
    const qint64 begin = std::max<qint64>(first, 1);
    const qint64 end = count == 0 ? n : std::min<qint64>(qint64(first) + count - 1, n);
    if (begin > end)
        return {};
    auto keys = entries.keys.begin();
    if (begin > 1)
        std::nth_element(keys, keys + (begin - 1), entries.keys.end(), entries.Less());
    if (end < n)
        std::nth_element(keys + (begin - 1), keys + end, entries.keys.end(), entries.Less());
    std::vector<Run> runs;
    runs.reserve(size_t(end - begin + 1));
    for (auto it = keys + (begin - 1); it != keys + end; ++it) {
        if (it->isCard())
            addRun(runs, it->value, it->value);
    }
    return writeRuns(std::move(runs), false);
}

// The cards of the range moved by offset, as compact runs; "-1" (no card)
// stays itself and items that are no integers are left out.
QString ShiftRange(const QString& range, int offset, QString* error)
{
    std::vector<Run> runs;
    runs.reserve(itemEstimate(range));
    if (!visitPieces(range, ItemRule::Keep, error, [&](const Piece& p) {
            int v = 0;
            if (p.isSpan)
                addRun(runs, p.low() + offset, p.high() + offset);
            else if (p.text == QLatin1String("-1"))
                addRun(runs, -1, -1);
            else if (TryStrToInt(p.text, v))
                addRun(runs, qint64(v) + offset, qint64(v) + offset);
            return false;
        }))
        return {};
    return writeRuns(std::move(runs), false);
}

QString MaskToRange(const QString& mask)
{
    std::vector<Run> runs;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'1')
            addRun(runs, i + 1, i + 1);
    }
    return runs.empty() ? QStringLiteral("-1") : writeRuns(std::move(runs), false);
}

bool MaskIsFull(const QString& mask)
{
    return !mask.contains(u'0');
}
