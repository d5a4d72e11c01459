/*
 * Splits "|" sequences and delimited token lists into values, picks, counts or rewrites them, and
 * builds new sequences. The functions keep no state of their own: text functions return a new
 * text, list functions read or rebuild the caller's TStringListD, and only the random letters
 * advance a generator passed in. Most sequence functions run the same path, from SplitParams
 * through a choice per value to a join with "|". List edits are worked out first and then applied
 * in one go by spliceItems.
 */
#include "toolkit/SequenceOps.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <vector>

namespace {

const QChar kSequenceBar(QLatin1Char('|'));

// Replaces removed items from index on by the inserted ones in one pass, so
// that long insertions into long lists stay linear. The list keeps its settings.
void spliceItems(TStringListD& list, int index, int removed, const std::vector<TStringListD::Item>& inserted)
{
    // Copying the list and then clearing it carries the settings over; a newly built list would
    // start with its defaults.
    TStringListD rebuilt(list);
    rebuilt.Clear();
    rebuilt.Reserve(list.Count() - removed + int(inserted.size()));
    int i = 0;
    for (const TStringListD::Item& item : list) {
        if (i == index) {
            for (const TStringListD::Item& added : inserted)
                rebuilt.AddObject(added.text, added.object);
        }
        if (i < index || i >= index + removed)
            rebuilt.AddObject(item.text, item.object);
        ++i;
    }
    // An index at or past the end never equals i in the loop above, so the insertion is appended
    // here.
    if (index >= list.Count()) {
        for (const TStringListD::Item& added : inserted)
            rebuilt.AddObject(added.text, added.object);
    }
    list = std::move(rebuilt);
}

// A numbered name split at its first digit: "A08" gives "A" and "08".
struct NumberedName {
    QString prefix;
    QString digits;
};

NumberedName splitAtFirstDigit(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && !(text[i] >= u'0' && text[i] <= u'9'))
        ++i;
    return {text.left(i), text.mid(i)};
}

// Token (n - 1) mod count for an integer n above 0; null otherwise.
QString tokenByNumber(const QStringList& tokens, const QString& number)
{
    // The empty test must come before the modulo, which would divide by zero. With 3 tokens,
    // number 5 gives (5 - 1) mod 3 = 1, the second token.
    int n = 0;
    if (tokens.isEmpty() || !TryStrToInt(number, n) || n < 1)
        return QString();
    return tokens[(n - 1) % tokens.size()];
}

// Works on the joined text, so a blank in one value puts a single pair of quotes around the whole
// sequence, the form SplitParams strips again when there is a "|".
QString quoteSeqResult(const QString& text)
{
    if (!text.contains(u' ') && !text.contains(u',') && !text.contains(u';'))
        return text;
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString TokenAt(const QString& text, const QString& def, int index, QChar delimiter)
{
    if (text.isEmpty())
        return QString();
    const QStringList tokens = SplitDelimited(text, delimiter);
    // Has to precede the range test, which would answer -1 with def.
    if (index == -1)
        return tokens.join(kSequenceBar);
    if (index < 0 || index >= tokens.size())
        return def;
    return tokens[index];
}

QString TokensByNumbers(const QString& text, const QString& numbers, QChar delimiter)
{
    if (text.isEmpty())
        return QString();
    const QStringList tokens = SplitDelimited(text, delimiter);
    QStringList elements;
    // The numbers decide the order and length of the result: text "a,b,c" split at "," with
    // numbers 1|5|0 gives "a|b|", the last element being empty.
    for (const QString& number : SplitParams(numbers).ToStringList())
        elements.append(tokenByNumber(tokens, number));
    return elements.join(kSequenceBar);
}

QString SeqTokenAt(const QString& sequence, const QString& def, int index, QChar delimiter)
{
    if (sequence.isEmpty())
        return QString();
    QStringList elements;
    for (const QString& value : SplitParams(sequence).ToStringList()) {
        const QStringList tokens = SplitDelimited(value, delimiter);
        // Unlike in TokenAt, -1 has no special meaning here and gives def like any other index
        // outside the tokens.
        elements.append(index >= 0 && index < tokens.size() ? tokens[index] : def);
    }
    return quoteSeqResult(elements.join(kSequenceBar));
}

QString SeqTokensByNumbers(const QString& sequence, const QString& numbers, QChar delimiter)
{
    const QStringList values = SplitParams(sequence).ToStringList();
    const QStringList picks = SplitParams(numbers).ToStringList();
    QStringList elements;
    // Each value is split on its own, so the token count used for cycling can differ from value to
    // value. The numbers cycle too: with three values and numbers 1|2, the third value uses 1
    // again.
    for (qsizetype i = 0; i < values.size(); ++i)
        elements.append(picks.isEmpty() ? QString()
                                        : tokenByNumber(SplitDelimited(values[i], delimiter), picks[i % picks.size()]));
    return quoteSeqResult(elements.join(kSequenceBar));
}

QString TitleCase(const QString& text)
{
    QString result = text;
    bool upper = true;
    for (QChar& c : result) {
        c = upper ? c.toUpper() : c.toLower();
        // Any character after a blank or "|" uses up the capital, even one without case, so "2ND"
        // becomes "2nd".
        upper = c == u' ' || c == kSequenceBar;
    }
    return result;
}

QString ChunkSeq(const QString& text, int n)
{
    // A step of at least 1 keeps the loop advancing. The last piece may be shorter: "abcde" with n
    // 2 gives ab|cd|e.
    const qsizetype size = std::max(n, 1);
    QStringList pieces;
    for (qsizetype p = 0; p < text.size(); p += size)
        pieces.append(text.mid(p, size));
    return pieces.join(kSequenceBar);
}

QString SeqDoubleFields(const QString& sequence, bool first, bool second)
{
    QStringList elements;
    for (const QString& value : SplitParams(sequence).ToStringList()) {
        // A field switched off still adds an empty element, so value i stays at elements 2i and 2i
        // + 1.
        elements.append(first ? value : QString());
        elements.append(second ? value : QString());
    }
    return elements.join(kSequenceBar);
}

int CountOccurrencesCI(const QString& sub, const QString& text)
{
    // Folding both texts lets the case-sensitive count ignore case.
    return CountOccurrences(sub.toCaseFolded(), text.toCaseFolded());
}

int NthPos(const QString& sub, const QString& text, int n)
{
    if (sub.isEmpty())
        return 0;
    if (n == 0)
        n = 1;
    qsizetype found = -1;
    if (n > 0) {
        qsizetype from = 0;
        for (int k = 0; k < n; ++k) {
            found = text.indexOf(sub, from);
            if (found < 0)
                return 0;
            // Advancing by one character rather than by the length of sub is what allows overlaps:
            // "aa" in "aaa" is found at 1 and 2.
            from = found + 1;
        }
    } else {
        // From the end: each search resumes one character before the last
        // match, so that occurrences may overlap as they do forwards.
        qsizetype from = text.size() - sub.size();
        for (int k = 0; k > n; --k) {
            // Qt reads a negative start as counted from the end of the text, so without this test
            // the search would wrap round and find the last match again.
            found = from < 0 ? -1 : text.lastIndexOf(sub, from);
            if (found < 0)
                return 0;
            from = found - 1;
        }
    }
    return int(found + 1);
}

QString MaskedChars(const QString& text, int index, const TStringListD& masks, const TStringListD& selectors)
{
    QString combined;
    bool any = false;
    for (int i = 0; i < masks.Count() && i < selectors.Count(); ++i) {
        int selected = 0;
        const QString& selector = selectors[i];
        // Selector "0" applies to every index. The comparison is done in 64 bits so that index + 1
        // cannot overflow.
        if (selector != QLatin1String("0") && !(TryStrToInt(selector, selected) && qint64(selected) == qint64(index) + 1))
            continue;
        const QString& mask = masks[i];
        if (!any) {
            combined = mask;
            any = true;
            continue;
        }
        // The combined mask grows to the longer length, with "0" wherever one of the two has
        // ended: "110" and "10" give "100", which keeps "ad" of "abcdef".
        const qsizetype length = std::max(combined.size(), mask.size());
        QString next(length, QLatin1Char('0'));
        for (qsizetype p = 0; p < length; ++p) {
            if (p < combined.size() && p < mask.size() && combined[p] == u'1' && mask[p] == u'1')
                next[p] = QLatin1Char('1');
        }
        combined = next;
    }
    // No selected mask, or an empty one that could not repeat: nothing is masked.
    if (combined.isEmpty())
        return text;
    QString result;
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (combined[p % combined.size()] == u'1')
            result += text[p];
    }
    return result;
}

QString RandomLowerLetters(int n, TRandom& random)
{
    QString letters;
    letters.reserve(std::max(n, 0));
    // Each letter takes one draw, so n also decides how far the generator moves on for whatever
    // uses it next.
    for (int i = 0; i < n; ++i)
        letters += QChar(u'a' + random.Below(26));
    return letters;
}

QString PercentSteps(int count, const QString& separator)
{
    if (count < 1)
        return QString();
    // A single step has to be handled apart, since count - 1 is the divisor below. Count 4 gives
    // 0, 33, 67 and 100.
    if (count == 1)
        return QStringLiteral("0");
    QStringList steps;
    steps.reserve(count);
    for (int i = 0; i < count; ++i)
        steps.append(QString::number(RoundHalfEven(i * 100.0 / (count - 1))));
    return steps.join(separator);
}

int MaxSeqLength(const TStringListD& list)
{
    int longest = 0;
    for (int i = 0; i < list.Count(); ++i) {
        // An item without "=" is passed over, while "key=" counts as one value because CountItems
        // gives 1 for the empty text.
        if (list[i].contains(QLatin1Char('=')))
            longest = std::max(longest, CountItems(list.ValueFromIndex(i)));
    }
    return longest;
}

int CyclicIntItem(const TStringListD& list, int n)
{
    const int count = list.Count();
    if (count == 0)
        return 1;
    // The remainder of a negative number is negative in C++, hence the added count and second
    // modulo: n = 0 in a list of 3 gives index 2, the last item. 64 bits keep n - 1 from
    // overflowing.
    const int index = int(((qint64(n) - 1) % count + count) % count);
    int value = 0;
    return TryStrToInt(list[index], value) ? value : 1;
}

bool AllDiffer(const TStringListD& list1, const TStringListD& list2)
{
    const int common = std::min(list1.Count(), list2.Count());
    for (int i = 0; i < common; ++i) {
        if (list1[i] == list2[i])
            return false;
    }
    return true;
}

void DuplicateItem(TStringListD& list, int index, int count)
{
    if (index < 0 || index >= list.Count() || count < 1)
        return;
    // The text and object are copied out before spliceItems replaces the list they come from. The
    // original moves to index + count.
    const TStringListD::Item copy{list[index], list.Object(index)};
    spliceItems(list, index, 0, std::vector<TStringListD::Item>(size_t(count), copy));
}

void ExpandNumberedItem(TStringListD& list, int index)
{
    if (index < 0 || index >= list.Count())
        return;
    const QString& item = list[index];
    const qsizetype dots = item.indexOf(QStringLiteral(".."));
    if (dots < 0)
        return;
    // Whatever precedes the first digit must be equal on both sides, and all that follows it must
    // read as a number.
    const NumberedName left = splitAtFirstDigit(item.left(dots));
    const NumberedName right = splitAtFirstDigit(item.mid(dots + 2));
    int first = 0, last = 0;
    if (left.prefix != right.prefix || !TryStrToInt(left.digits, first) || !TryStrToInt(right.digits, last))
        return;
    // The range holds last - first + 1 numbers, so ">=" still admits exactly kMaxExpandedCards.
    // The 64-bit difference cannot overflow.
    if (qint64(last) - first >= kMaxExpandedCards)
        return;
    // A leading zero on either side pads every name to the longer of the two: "A8..A010" gives
    // A008, A009, A010, while "A8..A10" stays unpadded. A width of 0 means no padding.
    const bool padded = left.digits.startsWith(u'0') || right.digits.startsWith(u'0');
    const int width = padded ? int(std::max(left.digits.size(), right.digits.size())) : 0;
    std::vector<TStringListD::Item> names;
    // When last is below first the loop adds nothing, and the splice then just removes the item.
    // The new names do not take over the item's object.
    for (qint64 k = first; k <= last; ++k)
        names.push_back({left.prefix + QStringLiteral("%1").arg(k, width, 10, QLatin1Char('0')), {}});
    spliceItems(list, index, 1, names);
}

bool MaxRepeatOK(const QString& sequence, const QString& pattern, int chunk, int maximum)
{
    const qsizetype size = std::max(chunk, 1);
    QStringList pieces;
    for (qsizetype p = 0; p < pattern.size(); p += size)
        pieces.append(pattern.mid(p, size));
    for (const QString& item : SplitStandardDelimited(sequence, kSequenceBar)) {
        int count = 0;
        for (qsizetype p = 0; p < item.size(); p += size) {
            const QStringView part = QStringView(item).mid(p, size);
            // A piece that occurs twice in the pattern counts twice per match: pattern "aa" with
            // chunk 1 scores 4 for the item "aba". Parts are compared only at chunk boundaries, so
            // "xab" with chunk 2 is read as "xa" and "b" and does not match "ab".
            count += int(std::count(pieces.begin(), pieces.end(), part));
        }
        if (count > maximum)
            return false;
    }
    return true;
}
