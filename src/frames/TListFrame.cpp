/*
 * Holds the frames in order and finds them by name through a hash from name to list positions. The
 * hash is built on the first lookup that needs it; appending extends it, while deleting, renaming,
 * restoring and assigning only mark it stale. On top of this sit the frame definitions, searches
 * by coordinates, and the snap sums, which are built as expression texts and not calculated here.
 */
#include "frames/TListFrame.h"

#include "toolkit/ListCopy.h"
#include "toolkit/ValueClasses.h"

#include <algorithm>
#include <memory>

TListFrame& TListFrame::operator=(const TListFrame& other)
{
    if (this != &other) {
        CopyObjectList<TFrame>(&other, this);
        CopyStringList(other.Snaps, &Snaps);
        m_nameIndexValid = false;
    }
    return *this;
}

int TListFrame::Add(std::unique_ptr<TFrame> frame)
{
    const int index = TOwningList<TFrame>::Add(std::move(frame));
    // An append moves no other frame, so a valid index just gains an entry. A stale one is left
    // alone, as the rebuild will pick the frame up.
    if (index >= 0 && m_nameIndexValid)
        m_ofName[Get(index)->Name].append(index);
    return index;
}

bool TListFrame::Delete(int index)
{
    if (!TOwningList<TFrame>::Delete(index))
        return false;
    // The frames after it moved up: the index is made again when asked.
    m_nameIndexValid = false;
    ++m_removed;
    return true;
}

void TListFrame::Clear()
{
    TOwningList<TFrame>::Clear();
    m_consumed.clear();
    Snaps.Clear();
    m_ofName.clear();
    // An empty index is correct for an empty list, so no rebuild is needed.
    m_nameIndexValid = true;
}

// Going backwards matters because each place was noted after the earlier removals. From A B C D,
// taking place 1 twice removes B, then C; putting C back at 1 and then B at 1 restores the order.
// A place past the end is cut to the end.
void TListFrame::RestoreConsumed()
{
    if (m_consumed.empty())
        return;
    // The last taken first: each goes back to the place it left.
    for (auto it = m_consumed.rbegin(); it != m_consumed.rend(); ++it)
        Insert(std::min(it->first, Count()), std::move(it->second));
    m_consumed.clear();
    m_nameIndexValid = false;
}

// ---- Names ----

void TListFrame::RebuildNameIndex() const
{
    // Walking upwards keeps each name's positions ascending, which is why IndexOfName can take the
    // first entry as the first frame.
    m_ofName.clear();
    m_ofName.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        m_ofName[Get(i)->Name].append(i);
    m_nameIndexValid = true;
}

const QList<int>& TListFrame::IndexesOfUpperName(const QString& upper) const
{
    // A shared empty list lets the method return a reference for unknown names too. A reference
    // into the hash must not be held across changes to the list.
    static const QList<int> none;
    if (!m_nameIndexValid)
        RebuildNameIndex();
    const auto found = m_ofName.constFind(upper);
    return found == m_ofName.constEnd() ? none : *found;
}

int TListFrame::IndexOfName(const QString& name) const
{
    const QList<int>& indexes = IndexesOfUpperName(name.toUpper());
    return indexes.isEmpty() ? -1 : indexes.first();
}

QStringList TListFrame::GetNames() const
{
    QStringList names;
    names.reserve(Count());
    for (const auto& frame : *this)
        names.append(QLatin1Char('<') + frame->Name + QLatin1Char('>'));
    return names;
}

QStringList TListFrame::GetCoordList() const
{
    QStringList coords;
    coords.reserve(Count());
    for (const auto& frame : *this)
        coords.append(frame->RectText());
    return coords;
}

// ---- Definitions ----

void TListFrame::AddFrame(const QString& name, const QString& x, const QString& y, const QString& w,
                          const QString& h, bool allowDuplicate, const QString& group)
{
    const int i = IndexOfName(name);
    if (i < 0) {
        Add(std::make_unique<TFrame>(name, x, y, w, h, group));
        return;
    }
    TFrame* first = Get(i);
    // With duplicates allowed, the new definition is compared with the first frame of that name
    // only, and an identical one adds nothing.
    if (allowDuplicate) {
        if (first->X != x || first->Y != y || first->W != w || first->H != h || first->Group != group)
            Add(std::make_unique<TFrame>(name, x, y, w, h, group));
        return;
    }
    // Redefining in place keeps the frame's name and position, so the name index stays valid.
    first->X = x;
    first->Y = y;
    first->W = w;
    first->H = h;
    first->Group = group;
}

void TListFrame::DeleteFrames(const QString& name)
{
    const QString upper = name.toUpper();
    // Counting down means a deletion shifts only frames that have already been checked.
    for (int i = Count() - 1; i >= 0; --i)
        if (Get(i)->Name == upper)
            Delete(i);
}

void TListFrame::RenameFrames(const QString& oldName, const QString& newName)
{
    const QString from = oldName.toUpper();
    const QString to = newName.toUpper();
    for (const auto& frame : *this)
        if (frame->Name == from)
            frame->Name = to;
    // The names were changed inside the frames, so the keys of the hash no longer match them.
    m_nameIndexValid = false;
}

QString TListFrame::GetFrameGroup(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : Get(i)->Group;
}

QString TListFrame::FindFrameByCoords(const QString& coords) const
{
    // The four parts are compared as text, not as numbers: "10" does not find a frame defined with
    // "10.0".
    const QStringList items = SplitStandardDelimited(coords, QLatin1Char(','));
    if (items.size() != 4)
        return QString();
    for (const auto& f : *this)
        if (f->X == items[0] && f->Y == items[1] && f->W == items[2] && f->H == items[3])
            return f->Name;
    return QString();
}

QString TListFrame::FindFrameContainingCoords(const QString& text) const
{
    // Removing the blanks also undoes the padding of an expansion marker, so a marked line can
    // still be recognised. The loop runs to the end, so the last matching frame gives the name.
    const QString compact = QString(text).remove(QLatin1Char(' '));
    QString name;
    for (const auto& f : *this)
        if (compact.contains(f->RectText()))
            name = f->Name;
    return name;
}

// ---- Snap sums ----

namespace {

// Returns a reference so that SnapAdd can write the sum in place; any kind without a case of its
// own falls to the left side.
QString& SideSum(TSnapData& data, TSnapKind kind)
{
    switch (kind) {
    case SnapTop: return data.Top;
    case SnapRight: return data.Right;
    case SnapBottom: return data.Bottom;
    default: return data.Left;
    }
}

} // namespace

QString TListFrame::SnapAdd(const QString& name, const QString& term, TSnapKind kind)
{
    if (kind == SnapNone)
        return QStringLiteral("0");
    // Top and left elements start after what is stacked before them, right
    // and bottom ones are placed by the sum that includes them.
    const bool offsetBefore = kind == SnapTop || kind == SnapLeft;
    const QString key = name.toUpper();
    const int i = Snaps.IndexOf(key);
    if (i < 0) {
        TSnapData data;
        SideSum(data, kind) = term;
        Snaps.AddObject(key, data);
        return offsetBefore ? QStringLiteral("0") : term;
    }
    // Adding "10" and then "5" at the top returns "0" and then "10", leaving the sum "(10+5)"; on
    // the right the same calls return "10" and "(10+5)". The old sum is copied first because the
    // reference is overwritten.
    QString& sum = SideSum(*Snaps.ObjectAs<TSnapData>(i), kind);
    const QString before = sum;
    sum = QLatin1Char('(') + sum + QLatin1Char('+') + term + QLatin1Char(')');
    return offsetBefore ? before : sum;
}

QString TListFrame::SnapRemaining(const QString& name, const QString& size, TSnapKind kind) const
{
    const int i = Snaps.IndexOf(name.toUpper());
    if (i < 0 || kind == SnapNone)
        return size;
    const TSnapData& data = *Snaps.ObjectAs<TSnapData>(i);
    // Left and right elements use up width, top and bottom ones height, so both sides of the axis
    // are subtracted. Size "100" with right "20" and left "(10+5)" gives "(100-(20+(10+5)))".
    const bool across = kind == SnapRight || kind == SnapLeft;
    const QString& a = across ? data.Right : data.Top;
    const QString& b = across ? data.Left : data.Bottom;
    return QLatin1Char('(') + size + QStringLiteral("-(") + a + QLatin1Char('+') + b + QStringLiteral("))");
}
