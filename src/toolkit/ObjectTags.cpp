/*
 * Takes the group and the switches out of an object's name text and puts them back, and rewrites
 * comma-separated parameter lists. Reading strips one tag after another from a copy until only the
 * name is left; writing adds each tag again around the name. The list functions split a text into
 * items, pick or replace some by position and join them again.
 */
#include "toolkit/ObjectTags.h"

#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <tuple>

namespace {

const QString kLocked = QStringLiteral("(locked)");
const QString kSnap = QStringLiteral("(snap)");
const QString kSize = QStringLiteral("(size)");
const QString kBlankSize = QStringLiteral(" 000 ");

bool takeTag(QString& text, const QString& tag)
{
    if (!text.contains(tag))
        return false;
    text.remove(tag);
    return true;
}

// A text that already holds the tag gets none, so writing a name again does not double it.
QString tagFor(const QString& text, bool on, const QString& tag)
{
    return on && !text.contains(tag) ? tag : QString();
}

} // namespace

bool TakeLockedTag(QString& text) { return takeTag(text, kLocked); }
bool TakeSnapTag(QString& text) { return takeTag(text, kSnap); }
bool TakeSizeTag(QString& text) { return takeTag(text, kSize); }

QString TakeBracketTag(QString& text)
{
    if (!text.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    const QString group = text.mid(1, close - 1);
    // Removes the group wherever it stands: "[A]x[A]" gives the group A and leaves "x". An empty
    // pair "[]" at the start is removed too, though the result is then empty.
    text.remove(QLatin1Char('[') + group + QLatin1Char(']'));
    return group;
}

QString BracketContent(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // A missing "]" gives -1, which is below any found "[", so the second test covers it.
    return open < 0 || close < open ? QString() : text.mid(open + 1, close - open - 1);
}

QString LockedTagFor(const QString& text, bool on) { return tagFor(text, on, kLocked); }
QString SnapTagFor(const QString& text, bool on) { return tagFor(text, on, kSnap); }
QString SizeTagFor(const QString& text, bool on) { return tagFor(text, on, kSize); }

QString BracketTagFor(const QString& group)
{
    return group.isEmpty() ? QString() : QLatin1Char('[') + group + QLatin1Char(']');
}

TObjectTags ReadObjectTags(const QString& text)
{
    TObjectTags tags;
    QString rest = text;
    // Taken before the group, because TakeBracketTag looks only at the start of the text: in
    // "(locked)[Front]Title" the bracket comes first only once the tag is gone.
    tags.Locked = TakeLockedTag(rest);
    tags.Group = TakeBracketTag(rest);
    tags.Snap = TakeSnapTag(rest);
    tags.Size = TakeSizeTag(rest);
    tags.Name = rest;
    return tags;
}

QString WriteObjectTags(const TObjectTags& tags, bool wholeName)
{
    QString name = tags.Name;
    if (!wholeName) {
        const int mark = LastPos(QString(QChar(1)), name);
        // The position counts from 1, so as a 0-based index it points just behind the mark.
        if (mark > 0)
            name = name.mid(mark);
    }
    // The switch tags are tested against the name as it is written, after any cut, so a tag in the
    // dropped part does not suppress the new one.
    return BracketTagFor(tags.Group) + name + LockedTagFor(name, tags.Locked)
        + SnapTagFor(name, tags.Snap) + SizeTagFor(name, tags.Size);
}

namespace {

// The 0-based item range first..last of JoinItems, clipped to the list.
std::pair<int, int> itemRange(const TStringListD& list, int first, int last)
{
    if (first == -1)
        first = 0;
    if (last == -1)
        last = list.Count() - 1;
    // Clipping can leave first above last, for an empty list or a start past the end; the loops of
    // the callers then do not run.
    return {std::max(first, 0), std::min(last, list.Count() - 1)};
}

} // namespace

QString JoinItems(const TStringListD& list, int first, int last)
{
    std::tie(first, last) = itemRange(list, first, last);
    QString out;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            out += QLatin1Char(',');
        // Items go in as they are, without quoting, so an item that holds a comma cannot be told
        // from two items afterwards.
        out += list[i];
    }
    return out;
}

QString JoinItemsIfLabels(const TStringListD& list, int first, int last)
{
    const auto [from, to] = itemRange(list, first, last);
    for (int i = from; i <= to; ++i)
        if (IsBracketed(list[i]) || IsBraced(list[i]))
            return JoinItems(list, first, last);
    return QString();
}

QString PlaceholderRectParams(const QString& params)
{
    const QStringList items = SplitDelimited(params, QLatin1Char(','));
    QStringList picked;
    // The second item is left out. Missing items become empty ones, so the colour is the sixth
    // parameter even for a short list: "1,a,2,3,4,5" gives "1,2,3,4,5,#000000".
    for (int i : {0, 2, 3, 4, 5})
        picked.append(i < items.size() ? items[i] : QString());
    // Items are quoted again where they need it, so a range such as "1,3"
    // stays one parameter.
    return JoinDelimited(picked, QLatin1Char(',')) + QStringLiteral(",#000000");
}

QString BlankSizeParams(const QString& list)
{
    QStringList items = SplitDelimited(list, QLatin1Char(','));
    // A list of three items gets only one mark, short of the two that HasBlankSizeMark asks for.
    for (int i : {2, 3})
        if (i < items.size())
            items[i] = kBlankSize;
    return ListCommaText(items);
}

bool HasBlankSizeMark(const QString& text)
{
    return CountOccurrences(kBlankSize, text) == 2;
}
