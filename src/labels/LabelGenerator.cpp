/*
 * Reads the flag letters and the suffix of a label definition into options and generates the
 * label's value from its elements. The two parsers keep no state; GenerateLabelValue takes
 * selections from a TComboSet, in turn or at random, joins each into a candidate and appends it to
 * the value when it passes the tests asked for. Several of these tests compare with what was
 * accepted before, so the order of the selections decides which of several equivalent candidates
 * is kept. The kinds F and B need no enumeration and go through LabelRotations.
 */
#include "labels/LabelGenerator.h"

#include "labels/FunctionSupport.h"
#include "platform/SystemHelpers.h"
#include "toolkit/CardRange.h"
#include "toolkit/CombinationEnumerator.h"
#include "toolkit/GridPatterns.h"
#include "toolkit/SequenceOps.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <QSet>

#include <climits>

namespace {

// Takes every occurrence of letter out of flags; how many there were.
int TakeLetter(QString& flags, QChar letter)
{
    // Counted before the removal, as X, W and H give their number by repetition: WWW is a grid
    // width of 3.
    const int count = int(flags.count(letter));
    flags.remove(letter);
    return count;
}

// A text that is no number gives 0, which the flags take as no draws or no limit.
int NumberOr0(const QString& text)
{
    int value = 0;
    return ReadInt(text, value) ? value : 0;
}

// A missing count, SPOT width or SPOT limit means 1.
int IntOr1(const QString& text)
{
    int value = 0;
    return ReadInt(text, value) ? value : 1;
}

constexpr QStringView kKinds[] = {u"C", u"CR", u"P", u"PR", u"E", u"ER", u"F", u"B"};

// E and ER enumerate as P and PR do; that no element may stand in its own place is tested later on
// each selection. F and B would fall through to 6, so the caller sends them to LabelRotations.
int EnumeratorKind(const QString& kind)
{
    if (kind == QLatin1String("C"))
        return 0;
    if (kind == QLatin1String("CR"))
        return 10;
    if (kind == QLatin1String("P") || kind == QLatin1String("E"))
        return 1;
    return 6; // PR, ER
}

// A sorted, case-sensitive list for the look-ups of accepted candidates.
TStringListD SortedList()
{
    TStringListD list;
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    return list;
}

} // namespace

TLabelFlags ParseLabelFlags(const QString& flagText)
{
    TLabelFlags flags;
    if (flagText.isEmpty()) // a plain label, as most are
        return flags;
    QString f = flagText.toUpper();
    // Letters are taken out wherever they stand, so the kind and the T and K numbers remain. These
    // five go first: if nothing else was written, as for N alone, the label stays plain, with an
    // empty Kind that is valid.
    flags.Shuffle = TakeLetter(f, u'N') > 0;
    flags.SortUp = TakeLetter(f, u'A') > 0;
    flags.SortDown = TakeLetter(f, u'Z') > 0;
    flags.Survive = TakeLetter(f, u'I') > 0;
    flags.Vanish = TakeLetter(f, u'O') > 0;
    if (f.isEmpty())
        return flags;

    // From here on a kind is required: D alone leaves an empty text, which matches no entry of
    // kKinds.
    flags.Distinct = TakeLetter(f, u'D') > 0;
    flags.RotationStep = TakeLetter(f, u'X');
    flags.Symbols = TakeLetter(f, u'S') > 0;
    flags.GridWidth = TakeLetter(f, u'W');
    flags.GridHeight = TakeLetter(f, u'H');
    flags.Rotations = TakeLetter(f, u'G') > 0;
    flags.UpsideDown = TakeLetter(f, u'M') > 0;
    flags.Mirror = TakeLetter(f, u'V') > 0;
    flags.Diagonals = TakeLetter(f, u'Q') > 0;
    flags.ShiftsAcross = TakeLetter(f, u'U') > 0;
    flags.ShiftsDown = TakeLetter(f, u'Y') > 0;

    // T and K may come in either order, each number ending at the other letter or at the end.
    // CRDT50K3 is CRT50K3 by now: T at 2 and K at 5 give Draws 50 and KeepAtMost 3, and cutting at
    // 2 leaves the kind CR.
    const qsizetype t = f.indexOf(u'T');
    const qsizetype k = f.indexOf(u'K');
    if (t >= 0 && k >= 0) {
        const qsizetype first = std::min(t, k), second = std::max(t, k);
        const int firstNumber = NumberOr0(f.mid(first + 1, second - first - 1));
        const int secondNumber = NumberOr0(f.mid(second + 1));
        flags.Draws = first == t ? firstNumber : secondNumber;
        flags.KeepAtMost = first == k ? firstNumber : secondNumber;
        f = f.left(first);
    } else if (t >= 0) {
        flags.Draws = NumberOr0(f.mid(t + 1));
        f = f.left(t);
    } else if (k >= 0) {
        flags.KeepAtMost = NumberOr0(f.mid(k + 1));
        f = f.left(k);
    }
    flags.Kind = f;
    flags.KindValid = std::find(std::begin(kKinds), std::end(kKinds), QStringView(f)) != std::end(kKinds);
    return flags;
}

TLabelSuffix ParseLabelSuffix(const QString& text)
{
    TLabelSuffix suffix;
    if (text.isEmpty()) { // nearly every label: a count of 1
        suffix.Count = IntOr1(QString());
        return suffix;
    }
    QStringList items = text.split(u';');
    suffix.Count = IntOr1(items.value(0));
    // Read from the back, so that a removal does not shift the items still to come; of several
    // SPOT items the leftmost is read last and wins. 3;AB:1;SPOT:2,4 gives Count 3, the filter AB
    // with range 1, SpotWidth 2 and SpotLimit 4.
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        const QString& item = items[i];
        if (!item.startsWith(QLatin1String("SPOT:")))
            continue;
        const QStringList numbers = item.mid(5).split(u',');
        suffix.Spot = true;
        suffix.SpotWidth = IntOr1(numbers.value(0));
        suffix.SpotLimit = numbers.size() > 1 ? IntOr1(numbers[1]) : 1;
        items.removeAt(i);
    }
    // Item 0 is the count. The first colon ends the pattern; without one the range stays empty.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype colon = items[i].indexOf(u':');
        suffix.Filters.append(colon < 0 ? TCountFilter{items[i], QString()}
                                        : TCountFilter{items[i].left(colon), items[i].mid(colon + 1)});
    }
    return suffix;
}

QStringList LabelElements(const QString& value)
{
    return SplitOutsideQuotes(value, u"|,");
}

QString LabelRotations(const QStringList& elements, int n, bool backward)
{
    const qsizetype count = elements.size();
    if (count == 0)
        return QString();
    QStringList rotations;
    const auto rotation = [&](qsizetype start) {
        QString text;
        // The remainder of a negative number is negative or 0 in C++, hence the added count and
        // the second %: start -1 with 3 elements gives 2. An n of 0 or less leaves every rotation
        // empty.
        for (int j = 0; j < n; ++j)
            text += elements[((start + j) % count + count) % count];
        return text;
    };
    // The backward start works out as -k: A, B, C with n = 3 give ABC|CAB|BCA, and forward
    // ABC|BCA|CAB.
    for (qsizetype k = 0; k < count; ++k)
        rotations.append(backward ? rotation(count - 1 - k - count + 1) : rotation(k));
    return rotations.join(u'|');
}

TLabelGeneration GenerateLabelValue(const TLabelFlags& flags, const TLabelSuffix& suffix,
                                    const QStringList& elements, TRandom& random,
                                    const std::function<void(qint64, qint64)>& progress, qint64 maxTries)
{
    TLabelGeneration out;
    const int n = suffix.Count;
    const int count = int(elements.size());
    const int kind = EnumeratorKind(flags.Kind);
    const bool derangement = flags.Kind.startsWith(u'E');
    const bool grid = flags.GridWidth > 0 && flags.GridHeight > 0;
    TComboSet set;
    set.Setup(n, count, kind);

    TStringListD acceptedTexts = SortedList();
    TStringListD acceptedGrids = SortedList();
    QSet<QString> acceptedPatterns;
    QString result; // the accepted candidates joined by "|"

    // Rotates by characters, not by elements: ABCD with a step of 2 gives ABCD and CDAB. The step
    // must be above 0 or the loop would not end; the call below sees to that.
    const auto rotationsOf = [&](const QString& candidate) {
        QStringList rotations;
        const int step = flags.RotationStep;
        for (qsizetype r = 0; r < candidate.size(); r += step)
            rotations.append(candidate.mid(r) + candidate.left(r));
        // An empty candidate has no start to rotate from, but must still be looked up.
        if (rotations.isEmpty())
            rotations.append(candidate);
        return rotations;
    };

    for (;;) {
        if (flags.KeepAtMost > 0 && out.Accepted >= flags.KeepAtMost)
            break;
        if (flags.Draws > 0) {
            if (out.Tried >= flags.Draws || !set.RandomSelect(n, count, kind, random))
                break;
        } else if (!set.Next()) {
            break;
        }
        // Tested once the next selection exists, so an enumeration of exactly maxTries candidates
        // ends without Stopped. The length is tested before a candidate is added, so the value can
        // pass kMaxLabelText by the last one.
        if (out.Tried >= maxTries || result.size() > kMaxLabelText) {
            out.Stopped = true;
            break;
        }
        ++out.Tried;
        if (progress && out.Tried % kLabelProgressStep == 0)
            progress(out.Accepted, out.Tried);

        const std::vector<int>& selection = set.Selection();
        QString candidate;
        bool accepted = true;
        for (size_t p = 0; p < selection.size(); ++p) {
            const int item = selection[p];
            // A number outside 1 to count adds nothing to the candidate.
            if (item < 1 || item > count)
                continue;
            candidate += elements[item - 1];
            // For E and ER, 2,1,3 is rejected because element 3 stands third, while 2,3,1 passes.
            if (derangement && item == int(p) + 1)
                accepted = false;
        }
        // Every test a flag asks for must pass; the cheap ones come first.
        if (accepted && flags.Distinct && out.Accepted > 0)
            accepted = !result.contains(candidate);
        if (accepted && flags.Survive)
            accepted = SurvivesPairCancel(candidate);
        if (accepted && flags.Vanish)
            accepted = !SurvivesPairCancel(candidate);
        if (accepted && !suffix.Filters.isEmpty()) {
            const QString upper = candidate.toUpper();
            for (const TCountFilter& filter : suffix.Filters) {
                if (!CardInRange(filter.Range, CountOccurrences(filter.Pattern, upper), INT_MAX)) {
                    accepted = false;
                    break;
                }
            }
        }
        // Without X the list is the candidate alone, so the symbol test compares one pattern; with
        // X it compares the pattern of each rotation.
        const QStringList rotations = flags.RotationStep > 0 ? rotationsOf(candidate) : QStringList{candidate};
        if (accepted && flags.RotationStep > 0)
            for (const QString& r : rotations)
                if (acceptedTexts.IndexOf(r) >= 0) {
                    accepted = false;
                    break;
                }
        if (accepted && flags.Symbols)
            for (const QString& r : rotations)
                if (acceptedPatterns.contains(SymbolPattern(r))) {
                    accepted = false;
                    break;
                }
        if (accepted && grid)
            accepted = !IsKnownVariant(acceptedGrids, candidate, flags.GridWidth, flags.GridHeight,
                                       flags.Rotations, flags.UpsideDown, flags.Mirror, flags.Diagonals,
                                       flags.ShiftsAcross, flags.ShiftsDown);
        if (accepted && suffix.Spot && out.Accepted > 0)
            accepted = MaxRepeatOK(result, candidate, suffix.SpotWidth, suffix.SpotLimit);
        if (!accepted)
            continue;

        // Asks the count, not the text: an accepted empty candidate still needs its bar.
        if (out.Accepted > 0)
            result += u'|';
        result += candidate;
        ++out.Accepted;
        // The accepted text is enough, as the test looks up the rotations of each new candidate.
        if (flags.RotationStep > 0)
            acceptedTexts.Add(candidate);
        if (flags.Symbols)
            acceptedPatterns.insert(SymbolPattern(candidate));
        // Padded with blanks or cut to the cells of the grid: with WWHH, ABCDE is stored as ABCD.
        if (grid)
            acceptedGrids.Add(candidate.leftJustified(qsizetype(flags.GridWidth) * flags.GridHeight, u' ', true));
    }
    out.Value = result;
    return out;
}
