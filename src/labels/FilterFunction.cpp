/*
 * Runs a script's FILTER call: builds a key for each element of a sequence, tests it against
 * wildcard filters and joins what passes with bars. The work has two stages: the arguments are
 * parsed into a plan of flags, rules, masks and filters, then a run object walks the sequence
 * once, in order. The run remembers accepted elements, because some rules compare an element with
 * those accepted before it, so the order of the sequence can change the outcome. Errors travel up
 * as a message through a bool or an empty optional, and the script-facing function turns them into
 * a failed call.
 */
#include "labels/FilterFunction.h"

#include "frames/NameMask.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "toolkit/CombinationEnumerator.h"
#include "toolkit/GridPatterns.h"
#include "toolkit/Quoting.h"
#include "toolkit/SequenceOps.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The signs of the first argument, as the Unicode code points of the
// language's characters.
constexpr char16_t kShowKeys = u'\u00A7';   // § the output holds the keys
constexpr char16_t kInvert = u'\u00AC';     // ¬ acceptance inverted (also a negative filter)
constexpr char16_t kKeepEmpty = u'_';       // a rejected element leaves an empty element
constexpr char16_t kNoPadding = u'\u00E7';  // ç keys are not padded
constexpr char16_t kJoinPicks = u'\u00AA';  // ª permutations concatenated into one text
constexpr char16_t kPickSize = u'\u00B9';   // ¹ counted: the size of each permutation
constexpr char16_t kStraight = u'\u00A3';   // £ the straight rule sign
constexpr char16_t kStraightPart = u'\u00B0'; // ° the straight rule's order follows
constexpr char16_t kNoChar = u'\u00A2';     // ¢ removed from replacement pairs

// The signs that may open the first argument, read until a character outside this set. "%", "!"
// and "/" are not here because they carry text of their own: ReadTrailingPart finds them and adds
// their rules.
const QString kRuleSigns = QStringLiteral("><+=^~$\u00A3?&.: ");

// One step in building a key. Chunk is how many characters the step takes as a unit, set by
// repeating the sign: ">>" is one ">" rule with Chunk 2.
struct TRule {
    QChar Sign;
    int Chunk = 1;
};

// All that the arguments say, filled by ParseFilter and only read afterwards. The order of Rules
// matters, since their results are strung together in it.
struct TFilterPlan {
    bool ShowKeys = false;
    bool Invert = false;
    bool KeepEmpty = false;
    bool NoPadding = false;
    bool JoinPicks = false;
    int PickSize = 0;
    std::vector<TRule> Rules;
    // Optional, so that "@" with nothing after it (an empty set) differs from no "@" at all.
    std::optional<QString> KeepSet;
    std::optional<QString> DropSet;
    QString Straight;
    QString Replacement;
    QString Distance;
    QString MatrixChars;
    int Width = 0;
    int Height = 0;
    QStringList Sequence;
    TStringListD Masks;
    // Runs parallel to Masks: ReadFilter adds one entry to both each time, so equal indexes belong
    // together.
    TStringListD MaskRules;
    std::vector<TNameMask> Positive;
    std::vector<TNameMask> Negative;
};

void AddRule(std::vector<TRule>& rules, QChar sign, int chunk)
{
    TRule rule;
    rule.Sign = sign;
    rule.Chunk = chunk;
    rules.push_back(rule);
}

// Takes the sign out of the whole text, not just its start, so no later step sees it. The count
// serves as a yes or no for most signs and as a size for the pick sign.
int CountAndRemove(QString& text, char16_t sign)
{
    const int n = int(text.count(QChar(sign)));
    text.remove(QChar(sign));
    return n;
}

// The trailing part: the first of "@", "#", "°", "%", "!", "/" that the text
// holds, in that order; what precedes it is the sequence (after "/", what
// follows the matrix).
QString ReadTrailingPart(QString text, TFilterPlan& plan)
{
    // The order of these tests decides, not the position in the text: in "a#b@c" the "@" wins, so
    // the keep set is "c" and "a#b" stays as the sequence.
    qsizetype at = -1;
    if ((at = text.indexOf(u'@')) >= 0) {
        plan.KeepSet = text.mid(at + 1);
    } else if ((at = text.indexOf(u'#')) >= 0) {
        plan.DropSet = text.mid(at + 1);
    } else if ((at = text.indexOf(QChar(kStraightPart))) >= 0) {
        plan.Straight = text.mid(at + 1);
    } else if ((at = text.indexOf(u'%')) >= 0) {
        // The length of the run of "%" is the size of each search and replacement text: "%%" reads
        // pairs of two characters each.
        qsizetype end = at;
        while (end < text.size() && text[end] == u'%')
            ++end;
        plan.Replacement = text.mid(end);
        AddRule(plan.Rules, u'%', int(end - at));
    } else if ((at = text.indexOf(u'!')) >= 0) {
        plan.Distance = text.mid(at + 1);
        AddRule(plan.Rules, u'!', 1);
    } else if ((at = text.indexOf(u'/')) >= 0) {
        plan.MatrixChars = text.left(at);
        const qsizetype second = text.indexOf(u'/', at + 1);
        // Without a second "/" or a readable width no matrix rule is added, and everything after
        // the first "/" is the sequence. The same goes for the height below, from the second "/"
        // on.
        if (second < 0 || !ReadInt(text.mid(at + 1, second - at - 1), plan.Width))
            return text.mid(at + 1);
        const qsizetype third = text.indexOf(u'/', second + 1);
        if (third < 0 || !ReadInt(text.mid(second + 1, third - second - 1), plan.Height))
            return text.mid(second + 1);
        AddRule(plan.Rules, u'/', 1);
        return text.mid(third + 1);
    } else {
        return text;
    }
    return text.left(at);
}

// A filter argument: a mask ("MASK="), or wildcard filters, a FOR= family
// giving one per number. False with the message past kMaxFilterPatterns.
bool ReadFilter(QString filter, TFilterPlan& plan, QString& error)
{
    // Done before the kinds are told apart, so it holds for masks and wildcard filters alike.
    filter.replace(u'(', u'[').replace(u')', u']');
    const QString upper = filter.toUpper();
    const qsizetype mask = upper.indexOf(QLatin1String("MASK="));
    if (mask >= 0) {
        const QString rule = filter.left(mask).trimmed();
        plan.Masks.Add(filter.mid(mask + 5));
        // A mask written without a rule in front of "MASK=" is filed under rule "0", the index Run
        // also uses when the plan has no rules.
        plan.MaskRules.Add(rule.isEmpty() ? QStringLiteral("0") : rule);
        return true;
    }
    // One sign or several mean the same: a second one does not turn the filter positive again.
    const bool negative = CountAndRemove(filter, kInvert) > 0;
    auto& list = negative ? plan.Negative : plan.Positive;
    const qsizetype family = filter.toUpper().indexOf(QLatin1String("FOR="));
    if (family < 0) {
        list.emplace_back(filter);
        return true;
    }
    const QString span = filter.left(family);
    const QString pattern = filter.mid(family + 4);
    const qsizetype dash = span.indexOf(u'-');
    int a = 0;
    int b = 0;
    // A span that is not two readable numbers leaves one filter, the pattern as written, dashes
    // included. A span running backwards also gives one filter, but with its dashes removed.
    if (dash < 0 || !ReadInt(span.left(dash), a) || !ReadInt(span.mid(dash + 1), b)) {
        list.emplace_back(pattern);
    } else if (b < a) {
        list.emplace_back(QString(pattern).remove(u'-'));
    } else {
        // Counted in 64 bits, as the width of a span of two ints may not fit an int, and checked
        // before a single pattern is built. Filters already in the plan, of both kinds, count
        // towards the bound.
        if (qint64(b) - a + 1 + qint64(plan.Positive.size() + plan.Negative.size()) > kMaxFilterPatterns) {
            error = QStringLiteral("Too many FILTER patterns (more than ") + QString::number(kMaxFilterPatterns)
                    + QStringLiteral("): ") + filter.left(80);
            return false;
        }
        // Every dash of the pattern becomes the number: "1-3FOR=a-*" gives "a1*", "a2*" and "a3*".
        // The 64-bit counter lets the loop end even when b is the largest int.
        for (qint64 n = a; n <= b; ++n)
            list.emplace_back(QString(pattern).replace(u'-', QString::number(n)));
    }
    return true;
}

// The chunks of n characters of text, the last possibly shorter.
void Chunks(QStringView text, int n, std::vector<QStringView>& chunks)
{
    // The chunks are views into text, so they are valid only as long as it lives unchanged. n must
    // be at least 1, or the loop would not advance.
    chunks.clear();
    for (qsizetype at = 0; at < text.size(); at += n)
        chunks.push_back(text.mid(at, n));
}

// Chunks differing only in case are equal here, so the stable sort that uses this leaves them in
// their order in the element.
bool NoCaseLess(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The characters of text in a stable order by their folded codes, as texts
// of one character compare without regard to case; short keys (the usual
// ones) by insertion, each character folded once.
void SortCharacters(const QString& text, QString& sorted)
{
    thread_local std::vector<std::pair<char16_t, char16_t>> keys;
    keys.clear();
    for (const QChar c : text)
        keys.emplace_back(c.toCaseFolded().unicode(), c.unicode());
    const auto byFold = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (keys.size() <= 32) {
        // Swaps only on a strict less, which keeps equal keys in their order as the stable sort
        // does: "bAa" becomes "Aab" on either path.
        for (size_t i = 1; i < keys.size(); ++i)
            for (size_t j = i; j > 0 && byFold(keys[j], keys[j - 1]); --j)
                std::swap(keys[j], keys[j - 1]);
    } else {
        std::stable_sort(keys.begin(), keys.end(), byFold);
    }
    sorted.resize(qsizetype(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        sorted[qsizetype(i)] = QChar(keys[i].second);
}

// One pass over one plan. It keeps a reference to the plan, which must outlive it, and its lists
// of accepted elements grow as Run goes on, so an object serves for a single run.
class TFilterRun {
public:
    explicit TFilterRun(const TFilterPlan& plan) : m_plan(plan), m_maskedAccepted(plan.Rules.size())
    {
        for (const TRule& rule : plan.Rules)
            m_foldAccepted = m_foldAccepted || rule.Sign == u'^' || rule.Sign == u'~';
    }

    // False, with the message, at a bound.
    bool Run(QString& result, QString& error);

private:
    QString Masked(const QString& text, size_t rule) const
    {
        return m_plan.Masks.IsEmpty() ? text : MaskedChars(text, int(rule), m_plan.Masks, m_plan.MaskRules);
    }
    // Works out rule i for one element and puts the result into key. idx is the element's place in
    // the sequence, from 0; false comes only with a message in error.
    bool RuleResult(size_t i, const QString& masked, qsizetype idx, QString& key, QString& error);
    QString Picks(const std::vector<QStringView>& chunks, bool combinations, QString& error) const;
    bool Accepted(const QString& key) const;

    const TFilterPlan& m_plan;
    bool m_foldAccepted = false;                  // a rule compares with them in any case
    // Whole elements without masks applied, unlike the lists for "=", which hold the text as
    // masked for their rule.
    std::vector<QString> m_acceptedFolded;        // case-folded, for "^" and "~"
    std::vector<std::vector<QString>> m_maskedAccepted; // per rule, for "="
    // Scratch lists kept to reuse their memory. Their views point into texts of the current
    // RuleResult call, so nothing may read them after it returns.
    std::vector<QStringView> m_chunks;
    std::vector<QStringView> m_other;
};

QString TFilterRun::Picks(const std::vector<QStringView>& chunks, bool combinations, QString& error) const
{
    const int n = int(chunks.size());
    if (n == 0)
        return QString();
    // No pick sign means all chunks; a size above the number of chunks is cut down to it.
    const int k = m_plan.PickSize > 0 ? std::min(m_plan.PickSize, n) : n;
    const int kind = combinations ? 0 : 1;
    TComboSet set;
    set.Setup(k, n, kind);
    qint64 length = 0;
    for (const QStringView& c : chunks)
        length += c.size();
    // The size is estimated before anything is built: a pick that uses each chunk at most once is
    // no longer than all chunks together, plus one for its bar. The count is tested first, so only
    // a count within the bound is multiplied.
    const qint64 count = TComboSet::KindCount(set.R(), set.N(), kind);
    if (count > kMaxSequenceElements || count * (length + 1) > kMaxFunctionText) {
        error = QStringLiteral("Too many FILTER ") + (combinations ? QStringLiteral("combinations")
                                                                   : QStringLiteral("permutations"))
                + QStringLiteral(" (") + QString::number(count) + QStringLiteral(" of ")
                + QString::number(n) + QStringLiteral(" chunks; at most ")
                + QString::number(kMaxSequenceElements) + QStringLiteral(" elements and ")
                + QString::number(kMaxFunctionText) + QStringLiteral(" characters)");
        return QString();
    }
    QString picks;
    bool first = true;
    while (set.Next()) {
        if (!first && !m_plan.JoinPicks)
            picks += u'|';
        first = false;
        // The selection numbers chunks from 1, hence the step down by one. Picks "ab" and "ba"
        // come out as "ab|ba", or as "abba" when they are joined.
        for (const int item : set.Selection())
            if (item >= 1 && item <= n)
                picks += chunks[size_t(item - 1)];
    }
    return picks;
}

// Most rules read masked, the element as masked for this rule, and not the key so far; "%" and "!"
// are the ones that work on the key itself.
bool TFilterRun::RuleResult(size_t i, const QString& masked, qsizetype idx, QString& key, QString& error)
{
    const TRule& rule = m_plan.Rules[i];
    const int n = std::max(rule.Chunk, 1);
    Chunks(masked, n, m_chunks);
    const char16_t sign = rule.Sign.unicode();
    // A space leaves the key alone. In first place it thus keeps the element at the front of the
    // key, with later results added behind it; between two equal signs it keeps them separate
    // rules instead of one with a larger chunk.
    if (sign == u' ')
        return true;
    if (sign == u'%') {
        // Pairs of a search text and its replacement, each n characters.
        const QString& pairs = m_plan.Replacement;
        // Pairs apply one after the other to the same key, so a later pair sees what an earlier
        // one wrote: "%abbc" turns "a" into "b" and then into "c". A filler sign allows texts
        // shorter than n: "%%a¢bb" replaces "a" by "bb". A missing replacement deletes the search
        // text.
        for (qsizetype at = 0; at < pairs.size(); at += 2 * qsizetype(n)) {
            const QString from = pairs.mid(at, n).remove(QChar(kNoChar));
            const QString to = pairs.mid(at + n, n).remove(QChar(kNoChar));
            if (!from.isEmpty())
                key.replace(from, to);
        }
        return true;
    }
    if (sign == u'/') {
        if (masked.isEmpty() || m_plan.MatrixChars.isEmpty())
            return true;
        for (const QChar ch : m_plan.MatrixChars) {
            const QString v = QString::number(LargestRegion(masked, m_plan.Width, m_plan.Height, ch));
            if (i == 0)
                key = v;
            else
                key += v;
        }
        return true;
    }

    QString r;
    switch (sign) {
    case u'>':
    case u'<': {
        if (n == 1) {
            SortCharacters(masked, r);
            if (sign == u'<')
                std::reverse(r.begin(), r.end());
            break;
        }
        // Descending order is the ascending one reversed, so chunks equal but for case also swap
        // places: "aA" stays "aA" for ">" and becomes "Aa" for "<". The path for single characters
        // does the same.
        std::stable_sort(m_chunks.begin(), m_chunks.end(), NoCaseLess);
        if (sign == u'<')
            std::reverse(m_chunks.begin(), m_chunks.end());
        r.reserve(masked.size());
        for (const QStringView& c : m_chunks)
            r += c;
        break;
    }
    case u'+': {
        qint64 sum = 0;
        // Chunks that are no number add nothing: "1a3" gives 4 with chunk 1, and "1213" gives 12 +
        // 13 = 25 with chunk 2.
        for (const QStringView& c : m_chunks) {
            int v = 0;
            if (ReadInt(c.toString(), v))
                sum += v;
        }
        r = QString::number(sum);
        break;
    }
    case u'=': {
        qsizetype best = 0;
        // Counts chunks equal at the same place, case included, and keeps the best match among
        // accepted elements: "1234" against "1235" and "9934" gives 3. The first element has
        // nothing to compare with and gets 0.
        for (const QString& other : m_maskedAccepted[i]) {
            Chunks(other, n, m_other);
            qsizetype same = 0;
            for (size_t k = 0; k < std::min(m_chunks.size(), m_other.size()); ++k)
                same += m_chunks[k] == m_other[k];
            best = std::max(best, same);
        }
        r = QString::number(best);
        break;
    }
    case u'^': {
        qint64 best = 0;
        std::vector<QString> folded;
        for (const QStringView& c : m_chunks)
            folded.push_back(c.toString().toCaseFolded());
        // The best single accepted element counts, with repeated chunks adding each time: "aab"
        // against "ab" gives 1 + 1 + 1 = 3.
        for (const QString& other : m_acceptedFolded) {
            qint64 sum = 0;
            for (const QString& c : folded)
                sum += CountOccurrences(c, other);
            best = std::max(best, sum);
        }
        r = QString::number(best);
        break;
    }
    case u'~': {
        // A chunk met twice in the element adds its occurrences twice.
        QHash<QString, qint64> totals;
        qint64 best = 0;
        for (const QStringView& c : m_chunks) {
            const QString f = c.toString().toCaseFolded();
            qint64 sum = 0;
            // Unlike "^", this adds up over all accepted elements and keeps the best single chunk:
            // with "ab" and "ac" accepted, "ad" has 2 for "a" and 0 for "d", so 2.
            for (const QString& other : m_acceptedFolded)
                sum += CountOccurrences(f, other);
            best = std::max(best, totals[f] += sum);
        }
        r = QString::number(best);
        break;
    }
    case u'$': {
        QHash<QStringView, qint64> counts;
        qint64 best = 0;
        // The count of the most frequent chunk, case included: "aab" gives 2, an empty element 0.
        for (const QStringView& c : m_chunks)
            best = std::max(best, ++counts[c]);
        r = QString::number(best);
        break;
    }
    case kStraight: {
        // The longest run of neighbouring chunks in which each follows the one before. When 2
        // follows 1 and 3 follows 2 but 5 does not follow 3, "1235" gives 3.
        qint64 best = m_chunks.empty() ? 0 : 1;
        qint64 run = 1;
        for (size_t k = 1; k < m_chunks.size(); ++k) {
            // The next chunk of the straight order, or of the next code.
            run = m_chunks[k] == NextKey(m_chunks[k - 1].toString(), n, m_plan.Straight) ? run + 1 : 1;
            best = std::max(best, run);
        }
        r = QString::number(best);
        break;
    }
    case u'?': {
        QString seen;
        for (const QStringView& c : m_chunks)
            if (!seen.contains(c))
                seen += c;
        r = QString::number(seen.size() / n);
        break;
    }
    case u'!': r = QString::number(SecondOccurrenceGap(key, m_plan.Distance)); break;
    // The place in the whole sequence, from 1; rejected elements count too.
    case u'&': r = QString::number(idx + 1); break;
    case u'.':
    case u':':
        r = Picks(m_chunks, sign == u':', error);
        // The message decides, not the text, as an element without chunks rightly gives an empty
        // pick.
        if (!error.isEmpty())
            return false;
        break;
    default: break;
    }
    // The first rule replaces the element that key starts as, and later ones append: "$+" on
    // "1123" gives "2", then "27", and the filters see "27".
    if (i == 0)
        key = r;
    else
        key += r;
    return true;
}

// An element passes when it matches some positive filter, or there is none, and no negative one.
// The inversion comes last, so with no filters at all it rejects everything.
bool TFilterRun::Accepted(const QString& key) const
{
    bool accepted = true;
    if (!m_plan.Positive.empty() || !m_plan.Negative.empty()) {
        accepted = m_plan.Positive.empty()
                   || std::any_of(m_plan.Positive.begin(), m_plan.Positive.end(),
                                  [&](const TNameMask& mask) { return mask.Matches(key); });
        if (accepted)
            accepted = std::none_of(m_plan.Negative.begin(), m_plan.Negative.end(),
                                    [&](const TNameMask& mask) { return mask.Matches(key); });
    }
    return accepted != m_plan.Invert;
}

bool TFilterRun::Run(QString& result, QString& error)
{
    QStringList output;
    qsizetype longest = 0;
    qint64 length = 0;
    const QStringList& sequence = m_plan.Sequence;
    for (qsizetype idx = 0; idx < sequence.size(); ++idx) {
        const QString& element = sequence[idx];
        QString key = element;
        for (size_t i = 0; i < m_plan.Rules.size(); ++i)
            if (!RuleResult(i, Masked(element, i), idx, key, error))
                return false;
        // Rules get their masked text one by one above; with masks but no rules, the masked
        // element itself is the key.
        if (m_plan.Rules.empty() && !m_plan.Masks.IsEmpty())
            key = Masked(element, 0);

        if (Accepted(key)) {
            if (m_plan.ShowKeys)
                longest = std::max(longest, key.size());
            output << (m_plan.ShowKeys ? key : element);
            // Only accepted elements are remembered, and only after their own key is made, so an
            // element is never compared with itself. The folded copies are skipped when no rule
            // needs them.
            if (m_foldAccepted)
                m_acceptedFolded.push_back(element.toCaseFolded());
            for (size_t i = 0; i < m_plan.Rules.size(); ++i)
                if (m_plan.Rules[i].Sign == u'=')
                    m_maskedAccepted[i].push_back(Masked(element, i));
        } else if (m_plan.KeepEmpty) {
            output << QString();
        } else {
            continue;
        }
        // Counts one bar per element, and stops the run as soon as the bound is passed instead of
        // after the whole sequence.
        length += output.back().size() + 1;
        if (length > kMaxFunctionText) {
            error = QStringLiteral("FILTER result too long (more than ") + QString::number(kMaxFunctionText)
                    + QStringLiteral(" characters)");
            return false;
        }
    }

    // Shown keys are filled with zeros to the longest accepted key: "9" and "12" become "09" and
    // "12". This comes before the character sets, which therefore act on the zeros too.
    const bool pad = m_plan.ShowKeys && !m_plan.NoPadding && longest > 0;
    for (QString& e : output) {
        if (pad)
            e = PadLeft(e, int(longest), u'0');
        if (m_plan.KeepSet)
            e = KeepChars(e, *m_plan.KeepSet);
        else if (m_plan.DropSet)
            e = DropChars(e, *m_plan.DropSet);
    }
    result = output.join(u'|');
    return true;
}

// Gives no plan only when a filter argument fails, with the message in error. A missing first
// argument reads as empty text.
std::optional<TFilterPlan> ParseFilter(const QStringList& arguments, QString& error)
{
    TFilterPlan plan;
    QString first = arguments.value(0);
    // The flag signs go first, wherever they stand, so that they cannot end the run of rule signs
    // read below.
    plan.ShowKeys = CountAndRemove(first, kShowKeys) > 0;
    plan.Invert = CountAndRemove(first, kInvert) > 0;
    plan.KeepEmpty = CountAndRemove(first, kKeepEmpty) > 0;
    plan.NoPadding = CountAndRemove(first, kNoPadding) > 0;
    plan.JoinPicks = CountAndRemove(first, kJoinPicks) > 0;
    plan.PickSize = CountAndRemove(first, kPickSize);

    qsizetype at = 0;
    // Only a sign equal to the one just before it enlarges the chunk: ">>+" is ">" with chunk 2
    // and "+" with chunk 1, while ">+>" is three rules.
    for (; at < first.size() && kRuleSigns.contains(first[at]); ++at) {
        if (!plan.Rules.empty() && plan.Rules.back().Sign == first[at])
            ++plan.Rules.back().Chunk;
        else
            AddRule(plan.Rules, first[at], 1);
    }
    // Called after the leading signs are read, so a rule from the trailing part stands last and
    // "%" or "!" works on the key the others have built.
    plan.Sequence = Elements(ReadTrailingPart(first.mid(at), plan));
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!ReadFilter(arguments[i], plan, error))
            return std::nullopt;
    return plan;
}

} // namespace

TFilterOutcome RunFilter(const QStringList& arguments)
{
    TFilterOutcome outcome;
    const std::optional<TFilterPlan> plan = ParseFilter(arguments, outcome.Error);
    if (!plan)
        return outcome;
    // The run refers to the plan held in this function, which stays alive until the run is over.
    TFilterRun run(*plan);
    if (!run.Run(outcome.Result, outcome.Error))
        outcome.Result.clear();
    return outcome;
}

QString FilterFunction(TFunctionCall& call)
{
    QStringList arguments;
    // Quotes are taken off only where the argument is quoted as a whole; other arguments pass on
    // as written.
    for (int i = 0; i < call.Count(); ++i)
        arguments << (IsQuoted(call.Arg(i)) ? Unquote(call.Arg(i)) : call.Arg(i));
    const TFilterOutcome outcome = RunFilter(arguments);
    if (!outcome.Error.isEmpty())
        return call.Fail(outcome.Error + QStringLiteral(": FILTER(") + call.ArgText.left(80) + u')');
    return outcome.Result;
}
