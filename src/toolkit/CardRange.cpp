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
// or control characters, is read without copying. visit(item) returns true
// to stop; the result says whether it stopped.
template <class Visit>
bool forEachItem(const QString& text, Visit&& visit)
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
    const QStringList items = SplitStandardDelimited(text, u',');
    return std::any_of(items.begin(), items.end(), [&](const QString& item) { return visit(QStringView(item)); });
}

bool hasBrace(QStringView t)
{
    return t.contains(u'{') || t.contains(u'}');
}

// One item of a range: a span of cards in its written direction, or a text
// kept as it stands.
struct Piece {
    bool isSpan = false;
    qint64 first = 0;
    qint64 last = 0;
    QString text;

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
    piece.text = item.toString();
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

// The range with its "$" pattern applied, then split into pieces.
bool collectPieces(const QString& range, ItemRule rule, std::vector<Piece>& pieces, QString* error)
{
    QString err;
    const QString resolved = ResolveRangePattern(range, &err);
    if (!err.isEmpty()) {
        setError(error, err);
        return false;
    }
    bool ok = true;
    forEachItem(resolved, [&](QStringView item) {
        Piece piece;
        if (!readItem(item, rule, piece, &err)) {
            ok = false;
            return true;
        }
        pieces.push_back(std::move(piece));
        return false;
    });
    if (!ok)
        setError(error, err);
    return ok;
}

qint64 totalSize(const std::vector<Piece>& pieces)
{
    qint64 total = 0;
    for (const Piece& p : pieces) {
        total += p.size();
        if (total > kIntMax)
            return kIntMax + 1;
    }
    return total;
}

bool expandPieces(const std::vector<Piece>& pieces, bool ascending, QStringList& out, const QString& range,
                  QString* error)
{
    if (totalSize(pieces) > kMaxExpandedCards) {
        setError(error, tooLargeMessage(range));
        return false;
    }
    for (const Piece& p : pieces) {
        if (!p.isSpan) {
            out.append(p.text);
            continue;
        }
        const bool up = ascending || p.first <= p.last;
        const qint64 from = ascending ? p.low() : p.first;
        const qint64 to = ascending ? p.high() : p.last;
        for (qint64 c = from;; c += up ? 1 : -1) {
            out.append(QString::number(c));
            if (c == to)
                break;
        }
    }
    return true;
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

QString writeRuns(std::vector<Run> runs, bool bothEnds)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.low < b.low; });
    QString out;
    bool open = false;
    Run cur{0, 0};
    auto flush = [&]() {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(cur.low);
        if (bothEnds || cur.high != cur.low)
            out += QLatin1Char('-') + QString::number(cur.high);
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

// Texts of a range sorted the way 8-digit padded card texts sort.
QString padded(QStringView t)
{
    return PadSortKey(TrimBlanks(t.toString()));
}

int comparePadded(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

struct Entry {
    bool isInt = false;
    qint64 value = 0;
    QString text; // the item as written, for entries that are no integers

    bool plain() const { return isInt && value >= 0 && value <= kPaddedMax; }
    QString key() const { return isInt ? padded(QString::number(value)) : padded(text); }
};

bool entryLess(const Entry& a, const Entry& b)
{
    if (a.plain() && b.plain())
        return a.value < b.value;
    return comparePadded(a.key(), b.key()) < 0;
}

// The 1-based place of card among the pieces' cards sorted as padded texts,
// counted without listing them where the numbers allow; 0 when absent.
int positionAmong(const std::vector<Piece>& pieces, int card, const QString& range, QString* error)
{
    const QString key = padded(QString::number(card));
    const bool plainCard = card >= 0 && card <= kPaddedMax;
    qint64 before = 0;
    bool found = false;
    qint64 budget = kMaxExpandedCards; // cards compared one by one
    for (const Piece& p : pieces) {
        if (!p.isSpan) {
            const int c = comparePadded(padded(p.text), key);
            before += c < 0;
            found = found || c == 0;
        } else if (plainCard && p.low() >= 0 && p.high() <= kPaddedMax) {
            before += std::max<qint64>(0, std::min<qint64>(p.high(), card - 1) - p.low() + 1);
            found = found || (card >= p.low() && card <= p.high());
        } else {
            budget -= p.size();
            if (budget < 0) {
                setError(error, tooLargeMessage(range));
                return 0;
            }
            for (qint64 v = p.low(); v <= p.high(); ++v) {
                const int c = comparePadded(padded(QString::number(v)), key);
                before += c < 0;
                found = found || c == 0;
            }
        }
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
    return forEachItem(text, [card](QStringView item) {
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
    std::vector<Piece> pieces;
    QStringList out;
    if (!collectPieces(range, ItemRule::Keep, pieces, error) || !expandPieces(pieces, ascending, out, range, error))
        return {};
    return out;
}

QString ExpandRangeEntry(const QString& range, bool ascending, qint64 index, QString* error)
{
    std::vector<Piece> pieces;
    if (index < 0 || !collectPieces(range, ItemRule::Keep, pieces, error))
        return {};
    for (const Piece& p : pieces) {
        if (index >= p.size()) {
            index -= p.size();
            continue;
        }
        if (!p.isSpan)
            return p.text;
        if (ascending)
            return QString::number(p.low() + index);
        return QString::number(p.first <= p.last ? p.first + index : p.first - index);
    }
    return {};
}

bool InExpandedRange(const QString& range, int card)
{
    std::vector<Piece> pieces;
    if (!collectPieces(range, ItemRule::Keep, pieces, nullptr))
        return false;
    const QString cardText = QString::number(card);
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& p) {
        return p.isSpan ? card >= p.low() && card <= p.high() : p.text == cardText;
    });
}

int RangeCount(const QString& range, QString* error)
{
    std::vector<Piece> pieces;
    if (!collectPieces(range, ItemRule::Keep, pieces, error))
        return 0;
    const qint64 total = totalSize(pieces);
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
    std::vector<Piece> pieces;
    bool ok = true;
    QString err;
    forEachItem(range, [&](QStringView item) {
        Piece piece;
        ok = readItem(item, ItemRule::Strict, piece, &err);
        if (ok)
            pieces.push_back(std::move(piece));
        return !ok;
    });
    QStringList cards;
    if (!ok) {
        setError(error, err);
        return {};
    }
    if (!expandPieces(pieces, false, cards, range, error))
        return {};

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
    const qint64 count = cards.size();
    const qint64 blocks = (count + blockIn - 1) / blockIn;
    std::vector<qint64> perLetter(size_t(blockIn), 0);
    qint64 perBlock = 0;
    for (qint64 k = 0; k < blockIn; ++k) {
        const auto it = targets.constFind(from[k]);
        perLetter[size_t(k)] = it == targets.constEnd() ? 0 : qint64(it->size());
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
        const auto it = targets.constFind(from[i % blockIn]);
        if (it == targets.constEnd())
            continue;
        for (qint64 j : *it)
            placed[size_t((i / blockIn) * blockOut + j)] = i;
    }
    QString out;
    for (qint64 i : placed) {
        if (i < 0 || cards[i].isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += cards[i];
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
    std::vector<Piece> pieces;
    if (!collectPieces(range, ItemRule::Strict, pieces, error))
        return 0;
    return positionAmong(pieces, card, range, error);
}

int CardPositionInRange(const QString& range, int card)
{
    QString text = range;
    text.remove(u' ');
    std::vector<Piece> pieces;
    if (!collectPieces(text, ItemRule::Lenient, pieces, nullptr))
        return 0;
    return positionAmong(pieces, card, text, nullptr);
}

QString MergeRanges(const QString& range1, const QString& range2, QString* error)
{
    std::vector<Run> runs;
    for (const QString* range : {&range1, &range2}) {
        std::vector<Piece> pieces;
        if (!collectPieces(*range, ItemRule::Strict, pieces, error))
            return {};
        for (const Piece& p : pieces) {
            if (p.isSpan) {
                addRun(runs, p.low(), p.high());
                continue;
            }
            int v = 0;
            if (!TryStrToInt(p.text, v)) {
                setError(error, InvalidIntegerMessage(p.text));
                return {};
            }
            addRun(runs, v, v);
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
        out.append(QString::number(size * i + 1) + QLatin1Char('-') + QString::number(last));
    }
    return out;
}

QString SliceRange(const QString& range, int first, int count, QString* error)
{
    std::vector<Piece> pieces;
    if (!collectPieces(range, ItemRule::Keep, pieces, error))
        return {};
    if (totalSize(pieces) > kMaxExpandedCards) {
        setError(error, tooLargeMessage(range));
        return {};
    }
    std::vector<Entry> entries;
    for (const Piece& p : pieces) {
        int v = 0;
        if (p.isSpan) {
            for (qint64 c = p.low(); c <= p.high(); ++c)
                entries.push_back({true, c, {}});
        } else if (TryStrToInt(p.text, v)) {
            entries.push_back({true, v, {}});
        } else {
            entries.push_back({false, 0, p.text});
        }
    }
    std::sort(entries.begin(), entries.end(), entryLess);
    const qint64 begin = std::max<qint64>(first, 1);
    const qint64 end = count == 0 ? qint64(entries.size()) : std::min<qint64>(qint64(first) + count - 1, entries.size());
    std::vector<Run> runs;
    for (qint64 i = begin; i <= end; ++i) {
        const Entry& e = entries[size_t(i - 1)];
        if (e.isInt)
            addRun(runs, e.value, e.value);
    }
    return writeRuns(std::move(runs), false);
}

// The cards of the range moved by offset, as compact runs; "-1" (no card)
// stays itself and items that are no integers are left out.
QString ShiftRange(const QString& range, int offset, QString* error)
{
    std::vector<Piece> pieces;
    if (!collectPieces(range, ItemRule::Keep, pieces, error))
        return {};
    std::vector<Run> runs;
    for (const Piece& p : pieces) {
        int v = 0;
        if (p.isSpan)
            addRun(runs, p.low() + offset, p.high() + offset);
        else if (p.text == QLatin1String("-1"))
            addRun(runs, -1, -1);
        else if (TryStrToInt(p.text, v))
            addRun(runs, qint64(v) + offset, qint64(v) + offset);
    }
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
