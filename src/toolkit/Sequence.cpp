/*
 * Picks the value a card gets from a "|" separated sequence, where segments between two marks hold
 * sequences of their own. A range and a card become a 1-based position, and the position then
 * selects a value, starting over when the values run out. PickSeqValueAt resolves segments from
 * the inside out on every call, while TPreparedPick does the splitting once in its constructor and
 * must give the same answers through At. Splitting goes through SplitParams, which keeps a
 * per-thread count; long texts also use a per-thread cache. The remaining functions find marker
 * pairs, strip marks and quotes, and expand copy marks.
 */
#include "toolkit/Sequence.h"

#include "toolkit/CardRange.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"

#include <algorithm>

namespace {

const QChar kNoBreakSpace(160);

// Only SplitParams adds to this, and only for texts with a "|", so a cache hit leaves the count as
// it was.
thread_local qint64 tValuesSplit = 0;

// Texts at least this long keep their values on the thread that split
// them: a label that holds a whole column is picked from on every card.
constexpr qsizetype kKeptSplitLength = 256;
// The slots are refilled in turn, so a fifth distinct text replaces the first.
constexpr int kKeptSplits = 4;

// Text shares the caller's buffer and so keeps it alive, which is why an equal data pointer in
// SplitValues proves an equal text.
struct TKeptSplit {
    QString Text;
    QStringList Values;
};

// The values of a long text, split once while it comes back.
const QStringList& SplitValues(const QString& sequence)
{
    // The reference returned points into this array and is valid only until its slot is refilled,
    // so callers should use it at once.
    thread_local TKeptSplit kept[kKeptSplits];
    thread_local int next = 0;
    for (const TKeptSplit& entry : kept) {
        // The size and pointer tests settle the usual case without comparing the long texts
        // character by character.
        if (entry.Text.size() == sequence.size()
            && (entry.Text.constData() == sequence.constData() || entry.Text == sequence))
            return entry.Values;
    }
    TKeptSplit& entry = kept[next];
    next = (next + 1) % kKeptSplits;
    entry.Text = sequence;
    entry.Values = SplitParams(sequence).ToStringList();
    return entry.Values;
}

// The value at a place in the sequence (the values cycle); empty for a
// place below 1.
QString pickAt(const QString& sequence, int position)
{
    if (sequence.isEmpty() || position <= 0)
        return {};
    if (sequence.size() >= kKeptSplitLength)
        return ValueAtPosition(SplitValues(sequence), position);
    const TStringListD values = SplitParams(sequence);
    // Guards the modulo below against a count of 0.
    if (values.IsEmpty())
        return {};
    // Positions start at 1: with three values, position 4 gives (4 - 1) % 3 = 0, the first value
    // again.
    return values[(position - 1) % values.Count()];
}

// Without a range, or with a base range, the card number itself is the position. Blanks are
// removed first, so a range of blanks counts as none.
int positionOf(const QString& range, int card, bool baseRange)
{
    QString compact = range;
    compact.remove(u' ');
    if (baseRange || compact.isEmpty())
        return card;
    return CardPositionInRange(compact, card);
}

} // namespace

int SequencePosition(const QString& range, int card, bool baseRange)
{
    return positionOf(range, card, baseRange);
}

QString ValueAtPosition(const QStringList& values, int position)
{
    if (values.isEmpty() || position <= 0)
        return {};
    return values[(position - 1) % values.size()];
}

// Each bar counts, including those inside segments, and an empty text is one item.
int CountItems(const QString& text)
{
    return 1 + int(text.count(u'|'));
}

// Gives the larger of the number of top-level items and the longest segment. Two items at the top,
// one of which holds a segment of three values, give 3.
int SeqItemCount(const QString& text)
{
    int top = 1;
    int segment = 0;
    int largest = 0;
    int depth = 0;
    for (QChar c : text) {
        if (c == kSegmentStart) {
            ++depth;
            segment = 1;
            largest = std::max(largest, segment);
        } else if (c == kSegmentEnd) {
            // Stopping at 0 keeps a stray end mark from hiding the next segment's depth.
            depth = std::max(depth - 1, 0);
        } else if (c == u'|') {
            if (depth > 0)
                largest = std::max(largest, ++segment);
            else
                ++top;
        }
    }
    return std::max(top, largest);
}

TStringListD SplitParams(const QString& text)
{
    TStringListD list;
    // A text without a bar is one value and comes back untouched, quotes and blanks included; an
    // empty text thus gives one empty value.
    if (!text.contains(u'|')) {
        list.Add(text);
        return list;
    }
    // Blanks are hidden while the list splits, since it skips them between
    // values; quotes around the whole sequence open it.
    QString hidden = text;
    hidden.replace(u' ', kNoBreakSpace);
    // With "a"|"b", each in its own quotes, the first and last quote belong to different values,
    // so they must not be taken off as a pair.
    if (!text.contains(QLatin1String("\"|\"")))
        hidden = Unquote(hidden);
    list.SetDelimiter(u'|');
    list.SetDelimitedText(hidden);
    tValuesSplit += list.Count();
    for (int i = 0; i < list.Count(); ++i) {
        QString item = list[i];
        list.Put(i, item.replace(kNoBreakSpace, u' '));
    }
    return list;
}

// Blanks are not hidden here as they are in SplitParams, so the list applies its own blank rules.
TStringListD SplitByExclamation(const QString& text)
{
    TStringListD list;
    list.SetDelimiter(u'!');
    list.SetDelimitedText(text);
    return list;
}

// Segment marks are not resolved here. Unlike PickSeqValue, a single value still depends on the
// position and is empty when that is below 1.
QString PickByRange(const QString& range, const QString& sequence, int card, bool baseRange)
{
    if (sequence.isEmpty())
        return {};
    return pickAt(sequence, positionOf(range, card, baseRange));
}

// A text without a bar applies to every card, whatever the range says, so the position is not even
// computed.
QString PickSeqValue(const QString& range, const QString& sequence, int card, bool baseRange)
{
    if (!sequence.contains(u'|'))
        return sequence;
    return PickSeqValueAt(sequence, positionOf(range, card, baseRange));
}

// Writing S and E for the marks, "xSa|bE|c" at position 2 first turns its segment into "b", giving
// "xb|c", and then picks "c". At position 1 it becomes "xa|c" and yields "xa". The innermost pair
// contains no marks, so each round removes one pair and the loop ends.
QString PickSeqValueAt(const QString& sequence, int position)
{
    if (!sequence.contains(u'|'))
        return sequence;
    QString text = sequence;
    const QString start(kSegmentStart);
    const QString end(kSegmentEnd);
    for (MarkerPair p = FindInnermostPair(text, start, end); p.opening > 0 && p.closing > 0;
         p = FindInnermostPair(text, start, end)) {
        // The pair's positions count from 1, so p.opening used as a 0-based index is already the
        // character behind the opening mark.
        const QString inner = TrimBlanks(text.mid(p.opening, p.closing - p.opening - 1));
        text = text.left(p.opening - 1) + pickAt(inner, position) + text.mid(p.closing);
    }
    return pickAt(text, position);
}

// Sorts the sequence into one of four forms so that At does as little as possible per card.
// Without a bar the form stays as initialised and the text is returned as written.
TPreparedPick::TPreparedPick(const QString& sequence) : m_text(sequence)
{
    if (!sequence.contains(u'|'))
        return;
    if (!sequence.contains(kSegmentStart) && !sequence.contains(kSegmentEnd)) {
        m_form = Form::Values;
        m_values = SplitParams(sequence).ToStringList();
        m_text.clear();
        return;
    }
    // Segments one after another, none inside another: each is resolved on
    // its own, left to right, as the innermost-first loop would.
    qsizetype from = 0;
    // The limit includes the size itself: after a segment at the very end one more round adds an
    // empty piece. That leaves one piece more than there are segments, which At relies on.
    while (from <= sequence.size()) {
        const qsizetype open = sequence.indexOf(kSegmentStart, from);
        const qsizetype stray = sequence.indexOf(kSegmentEnd, from);
        if (open < 0) {
            if (stray >= 0)
                break;
            m_pieces << sequence.mid(from);
            m_form = Form::Segments;
            break;
        }
        const qsizetype close = sequence.indexOf(kSegmentEnd, open + 1);
        const qsizetype nested = sequence.indexOf(kSegmentStart, open + 1);
        // A stray end mark, an unclosed segment or a nested one cannot be handled left to right,
        // so the loop stops before reaching the Segments form.
        if ((stray >= 0 && stray < open) || close < 0 || (nested >= 0 && nested < close))
            break;
        m_pieces << sequence.mid(from, open - from);
        const QString inner = TrimBlanks(sequence.mid(open + 1, close - open - 1));
        m_segments.push_back(inner.isEmpty() ? QStringList() : SplitParams(inner).ToStringList());
        from = close + 1;
    }
    // Pieces gathered before the loop gave up are discarded, and m_text is kept because At passes
    // it to PickSeqValueAt.
    if (m_form != Form::Segments) {
        m_form = Form::Whole;
        m_pieces.clear();
        m_segments.clear();
        return;
    }
    m_text.clear();
    // A bar outside the segments, or one kept inside a value, makes the joined text a sequence
    // again, so a second pick is needed.
    for (const QString& piece : std::as_const(m_pieces))
        m_pickJoined = m_pickJoined || piece.contains(u'|');
    for (const QStringList& values : m_segments)
        for (const QString& value : values)
            m_pickJoined = m_pickJoined || value.contains(u'|');
}

QString TPreparedPick::At(int position) const
{
    switch (m_form) {
    case Form::AsWritten:
        return m_text;
    case Form::Values:
        return ValueAtPosition(m_values, position);
    case Form::Whole:
        return PickSeqValueAt(m_text, position);
    case Form::Segments:
        break;
    }
    // pickAt gives an empty text for such a position; returning early keeps the fixed pieces from
    // showing alone.
    if (position <= 0)
        return {};
    // Pieces and segment values alternate, beginning and ending with a piece.
    QString joined = m_pieces[0];
    for (size_t i = 0; i < m_segments.size(); ++i)
        joined += ValueAtPosition(m_segments[i], position) + m_pieces[qsizetype(i) + 1];
    if (!m_pickJoined)
        return joined;
    return pickAt(joined, position);
}

qint64 SequenceValuesSplit()
{
    return tValuesSplit;
}

// Each further opening marker replaces the one before, and the first closing marker after it ends
// the search: "((a)b)" gives 2 and 4. Positions count from 1 and 0 means none, so callers must
// test both. The closing marker is compared over the opening marker's length, so both must be
// equally long.
MarkerPair FindInnermostPair(const QString& text, const QString& opening, const QString& closing)
{
    MarkerPair pair;
    const qsizetype length = opening.size();
    if (length == 0)
        return pair;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QStringView here = view.mid(i, length);
        if (here == opening) {
            pair.opening = int(i + 1);
        } else if (pair.opening > 0 && here == closing) {
            pair.closing = int(i + 1);
            break;
        }
    }
    return pair;
}

// Works as FindInnermostPair but ignores what lies between skipStart and skipEnd, which may be the
// same character. With quotes as both, (")") gives 1 and 5. A skipped stretch that never ends
// hides the rest of the text.
MarkerPair FindInnermostPairOutside(const QString& text, QChar opening, QChar closing, QChar skipStart,
                                    QChar skipEnd)
{
    MarkerPair pair;
    bool skipping = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (skipping) {
            skipping = c != skipEnd;
            continue;
        }
        if (c == opening) {
            pair.opening = int(i + 1);
        } else if (pair.opening > 0 && c == closing) {
            pair.closing = int(i + 1);
            break;
        }
        skipping = c == skipStart;
    }
    return pair;
}

QString StripSegmentMarks(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == kSegmentStart || c == kSegmentEnd; }))
        return text;
    QString out = text;
    out.remove(kSegmentStart);
    out.remove(kSegmentEnd);
    return out;
}

// Takes only start marks off the front and end marks off the back; marks in the middle stay. A
// text made of start marks alone comes back empty.
QString StripSegmentEnds(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == kSegmentStart)
        ++first;
    while (last > first && text[last - 1] == kSegmentEnd)
        --last;
    return text.mid(first, last - first);
}

bool IsQuotedSegment(const QString& text)
{
    const qsizetype n = text.size();
    return n > 2 && text[0] == kSegmentStart && text[1] == u'"' && text[n - 2] == u'"' && text[n - 1] == kSegmentEnd;
}

// Marks at both ends are assumed, not tested, since the end characters are rewritten as marks. The
// two quotes are removed independently of each other.
QString UnquoteSegment(const QString& text)
{
    if (text.size() <= 2)
        return text;
    QString out = text;
    if (out[1] == u'"')
        out = kSegmentStart + out.mid(2);
    // The size is read again because the step above may have shortened the text.
    const qsizetype n = out.size();
    if (n >= 2 && out[n - 2] == u'"')
        out = out.left(n - 2) + kSegmentEnd;
    return out;
}

QString BraceItems(const QString& text)
{
    QStringList braced;
    for (const TStringListD::Item& item : SplitParams(text))
        braced.append(QLatin1Char('{') + item.text + QLatin1Char('}'));
    return braced.join(u'|');
}

QString UnquoteSeqItems(const QString& text)
{
    // Without quotes and control characters (which the split drops at the
    // items' ends) the items come back joined as they were.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c != u'"' && c.unicode() > 31; }))
        return text;
    TStringListD list;
    list.SetDelimiter(u'|');
    // Keeps blanks in the items, so they need no swapping as in SplitParams.
    list.SetSkipBlanks(false);
    list.SetDelimitedText(text);
    for (int i = 0; i < list.Count(); ++i)
        list.Put(i, Unquote(list[i]));
    return list.GetDelimitedText();
}

// Checks only the character set and the presence of both separators: "1,2|3,4" passes, "1|2" does
// not. An empty text fails for lack of separators.
bool IsCoordSequence(const QString& text)
{
    const bool allowed = std::all_of(text.begin(), text.end(),
                                     [](QChar c) { return QStringView(u"1234567890., |").contains(c); });
    return allowed && text.contains(u',') && text.contains(u'|');
}

QString ExpandCopyMarks(const QString& text, int copies, QString* error)
{
    // This is the only case that sets the error; the other empty results leave it untouched.
    if (copies > kMaxExpandedCards) {
        if (error)
            *error = QStringLiteral("Too many copies <") + QString::number(copies) + QLatin1Char('>');
        return {};
    }
    const TStringListD values = SplitParams(text);
    if (values.IsEmpty() || copies < 1)
        return {};
    const QChar mark(0x00A7); // §
    const QString entity = QStringLiteral("&#xA7\\59\\");
    const QString n = QString::number(copies);
    QStringList out;
    out.reserve(copies);
    for (int i = 1; i <= copies; ++i) {
        QString v = values[(i - 1) % values.Count()];
        // A single copy gets no fraction, so "1/1" does not appear.
        const QString fraction = i == 1 && copies == 1 ? QString() : QString::number(i) + QLatin1Char('/') + n;
        // The longest mark has to go first, or the shorter replacements would consume parts of it.
        // With three copies "§§§" becomes "1/3", "2/3" and "3/3", "§§" becomes "3" and "§" the
        // number of the copy. The entity spelling is replaced alongside at each length.
        v.replace(QString(3, mark), fraction).replace(entity.repeated(3), fraction);
        v.replace(QString(2, mark), n).replace(entity.repeated(2), n);
        v.replace(mark, QString::number(i)).replace(entity, QString::number(i));
        out.append(v);
    }
    return out.join(u'|');
}
