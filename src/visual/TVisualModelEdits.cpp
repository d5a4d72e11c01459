// The visual model's edits in work pixels: the mouse's drags, releases and
// nudges with the grid, the undo history, the object commands of the
// command list and the groups' alignment.
#include "visual/TVisualModel.h"

#include "images/ColorMath.h"
#include "shell/VisualOptions.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"
#include "toolkit/TStringListD.h"

#include <QMap>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

namespace {

double RoundPixel(double value)
{
    return double(RoundHalfEven(value));
}

// The rectangle with each of its edges on a whole pixel.
TVisualRect WholeEdges(double left, double top, double right, double bottom)
{
    // The width comes from the rounded edges, not from the width itself, so edges that met before
    // still meet. Left 10.4 and right 30.7 become 10 and 31, a width of 21, though the unrounded
    // width is 20.3.
    const double l = RoundPixel(left);
    const double t = RoundPixel(top);
    return TVisualRect{l, t, RoundPixel(right) - l, RoundPixel(bottom) - t};
}

// A switch of the comment tags: the comment lines are written anew when it
// changes.
void SetSwitch(TVisualObject& object, bool TVisualObject::*field, bool value)
{
    if (object.*field != value) {
        object.*field = value;
        object.CaptionEdited = true;
    }
}

// Milliseconds of a steady clock: the pauses between nudges.
qint64 SteadyMilliseconds()
{
    // A steady clock does not jump when the system time is set, so the difference of two readings
    // is a true pause and cannot turn negative.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The name an HTML font, image or key defines (the item the tool table
// names); empty for every other tool.
QString DefinitionName(const TVisualObject& object)
{
    // The tool table gives a negative item for a tool that defines nothing. SetParameters tests
    // the same number before it compares names.
    const int item = VisualToolRow(object.ToolType).DefinitionItem;
    return item < 0 ? QString() : Unquote(object.Items.value(item).trimmed());
}

} // namespace

// ---- Places ----

TVisualRect TVisualModel::ToWork(const TVisualRect& units) const
{
    // Work pixels per unit, one factor for each axis. With a card 100 units wide shown on 500
    // pixels the factor is 5, and a Left of 10 units lands on pixel 50. A card without width gives
    // factor 0 instead of a division by zero.
    const double sx = m_card.Width != 0 ? m_card.WorkPixelsX() / m_card.Width : 0;
    const double sy = m_card.Height != 0 ? m_card.WorkPixelsY() / m_card.Height : 0;
    return TVisualRect{units.Left * sx, units.Top * sy, units.Width * sx, units.Height * sy};
}

// The inverse of ToWork: with 500 pixels for 100 units, pixel 50 comes back as 10 units. Edits
// compute in work pixels and pass through here before an object's items or Rect are written.
TVisualRect TVisualModel::ToUnits(const TVisualRect& work) const
{
    const double ux = m_card.WorkPixelsX() != 0 ? m_card.Width / m_card.WorkPixelsX() : 0;
    const double uy = m_card.WorkPixelsY() != 0 ? m_card.Height / m_card.WorkPixelsY() : 0;
    return TVisualRect{work.Left * ux, work.Top * uy, work.Width * ux, work.Height * uy};
}

// Empty both for an unknown id and for an object without a Rect, so one test in the caller covers
// the two cases.
std::optional<TVisualRect> TVisualModel::WorkRect(int id) const
{
    const TVisualObject* object = Object(id);
    if (!object || !object->Rect)
        return std::nullopt;
    return ToWork(*object->Rect);
}

// The width of one grid cell in work pixels. The card's step count is capped at kMaxGridSteps, and
// a count of zero or less falls back to 100 steps: 600 pixels then give cells of 6.
double TVisualModel::CellWidth() const
{
    return m_card.WorkPixelsX() / (m_card.HSteps > 0 ? std::min(m_card.HSteps, kMaxGridSteps) : 100);
}

// Same rule as CellWidth, on the vertical step count. The two counts are independent, so cells
// need not be square.
double TVisualModel::CellHeight() const
{
    return m_card.WorkPixelsY() / (m_card.VSteps > 0 ? std::min(m_card.VSteps, kMaxGridSteps) : 100);
}

void TVisualModel::Touch(int id)
{
    // An object reached along two ways, as a group mate and through its frame for instance, is
    // still listed once. The edits empty the list when they start, so it gathers the objects of
    // one edit.
    if (std::find(m_touched.begin(), m_touched.end(), id) == m_touched.end())
        m_touched.push_back(id);
}

// The common way to place an object in work pixels. It records no undo step: the caller appends
// one before it calls. The result is false when the object is unknown, has no layer, or
// ItemsForRect finds no items for the rectangle; nothing is changed then.
bool TVisualModel::PlaceWork(int id, const TVisualRect& rect, bool updateFrame)
{
    TVisualObject* object = Find(id);
    if (!object || !HasLayer(*object))
        return false;
    // An object on a frame takes its place from the frame. With updateFrame the frame itself moves
    // and its objects follow; without it this one object's Rect changes, while its items, the
    // frame and m_modified stay as they are.
    if (const int frame = FrameOf(*object); frame >= 0) {
        if (updateFrame) {
            FrameFromWork(frame, rect);
            FollowFrame(frame);
        } else {
            // Shown there; the line keeps naming its frame.
            object->Rect = ToUnits(rect);
            Touch(id);
        }
        return true;
    }
    // The new items go into a separate list first, so a refused rectangle leaves the object's own
    // items untouched.
    QStringList items;
    if (!ItemsForRect(*object, ToUnits(rect), items))
        return false;
    SetItems(*object, items);
    Touch(id);
    m_modified = true;
    return true;
}

// Moves an object by an offset in work pixels and puts its edges on whole pixels, which can change
// its size by a pixel. The frame is not updated, so a mate that sits on one does not drag that
// frame's other objects along.
void TVisualModel::ShiftWork(int id, double dx, double dy)
{
    const std::optional<TVisualRect> rect = WorkRect(id);
    if (rect)
        PlaceWork(id, WholeEdges(rect->Left + dx, rect->Top + dy, rect->Right() + dx, rect->Bottom() + dy), false);
}

// The other members of the object's group. An empty group name means no group, so ungrouped
// objects are not mates of one another.
std::vector<int> TVisualModel::GroupMates(const TVisualObject& object) const
{
    std::vector<int> mates;
    if (object.Group.isEmpty())
        return mates;
    // A locked object stays where it is, whatever its group does.
    for (const TVisualObject& other : m_objects)
        if (other.Id != object.Id && HasLayer(other) && !other.Locked && other.Group == object.Group)
            mates.push_back(other.Id);
    return mates;
}

// The other objects on the same frame. Unlike GroupMates this includes locked ones, since they
// share the frame's place and follow when it moves.
std::vector<int> TVisualModel::FrameMates(const TVisualObject& object) const
{
    std::vector<int> mates;
    const int frame = FrameOf(object);
    if (frame < 0)
        return mates;
    for (const TVisualObject& other : m_objects)
        if (other.Id != object.Id && HasLayer(other) && FrameOf(other) == frame)
            mates.push_back(other.Id);
    return mates;
}

// The object itself first, then its group mates, then the frame mates not listed yet. BeginDrag
// and Nudge take their undo step from this list, so an object that is to move with another must
// appear here to be restored by Undo.
std::vector<int> TVisualModel::MovedWith(const TVisualObject& object) const
{
    std::vector<int> moved = {object.Id};
    for (int mate : GroupMates(object))
        moved.push_back(mate);
    for (int mate : FrameMates(object))
        if (std::find(moved.begin(), moved.end(), mate) == moved.end())
            moved.push_back(mate);
    return moved;
}

// ---- The mouse: a drag session ----

bool TVisualModel::BeginDrag(int id)
{
    // An unfinished session is dropped before the checks, so a refused drag leaves m_drag inactive
    // and a later DragTo only adjusts the rectangle it is given.
    m_touched.clear();
    m_drag = TDrag();
    const TVisualObject* object = Object(id);
    if (!object || !HasLayer(*object) || object->Locked || !object->Rect)
        return false;
    Select(id);
    // Everything the drag may move, recorded before it moves: one step.
    std::vector<int> moved = MovedWith(*object);
    // The step is described by the row's text followed by the four edges in work pixels: left,
    // top, right, bottom.
    QString description = object->RowText(false);
    const TVisualRect rect = ToWork(*object->Rect);
    for (double value : {rect.Left, rect.Top, rect.Right(), rect.Bottom()})
        description += QLatin1Char(' ') + FloatToDotStr(value);
    // The step must be appended here and not in EndDrag, because DragTo writes each new place into
    // the objects at once. The whole drag then undoes as one step.
    AppendStep(StepOf(moved, description));
    m_drag.Active = true;
    m_drag.Id = id;
    m_drag.Old = rect;
    m_drag.Moved = moved;
    return true;
}

bool TVisualModel::BeginFrameDrag(int index)
{
    m_touched.clear();
    m_drag = TDrag();
    if (index < 0 || index >= int(m_frames.size()) || m_frames[size_t(index)].Deleted)
        return false;
    SelectFrame(index);
    // The frame's place is the step; its objects follow it.
    std::vector<int> moved;
    // Locked objects are gathered too, as they follow the frame. EndDrag touches this list once
    // more at the end.
    for (const TVisualObject& object : m_objects)
        if (FrameOf(object) == index)
            moved.push_back(object.Id);
    TUndoStep step;
    step.Description = QStringLiteral("Frame ") + m_frames[size_t(index)].Name;
    // The entry names a frame but no object. Exchange treats an entry with Id 0 as the frame's own
    // and restores its Coords without looking for an object.
    TUndoEntry frame;
    frame.Frame = index;
    frame.Coords = m_frames[size_t(index)].Coords;
    step.Entries.push_back(frame);
    AppendStep(std::move(step));
    m_drag.Active = true;
    m_drag.Frame = index;
    m_drag.Old = FrameWorkRect(index);
    m_drag.Moved = moved;
    return true;
}

// Handles one mouse position of a drag and returns the rectangle after the grid and square rules,
// so the caller can show what was really taken. Without an active session it does just that
// adjustment and changes no object.
TVisualRect TVisualModel::DragTo(TVisualRect proposed, bool move, bool shift, bool sizeGrid, bool sizeBox)
{
    m_touched.clear();
    if (sizeGrid) {
        // The first argument of RoundToStep is true for a size and false for a position throughout
        // these edits; EndDrag does the positions.
        proposed.Width = RoundToStep(true, proposed.Width, CellWidth());
        proposed.Height = RoundToStep(true, proposed.Height, CellHeight());
    }
    // Shift makes a square from the longer side: 30 by 20 becomes 30 by 30. It comes after the
    // grid, so the side that is copied is already a rounded one.
    if (shift) {
        if (proposed.Width >= proposed.Height)
            proposed.Height = proposed.Width;
        else
            proposed.Width = proposed.Height;
    }
    if (!m_drag.Active)
        return proposed;
    // Old holds the rectangle of the previous call, or the starting place on the first one. It is
    // read before it is overwritten and serves below to tell a resize from a plain move.
    const TVisualRect old = m_drag.Old;
    m_drag.Old = proposed;
    if (m_drag.Frame >= 0) {
        FrameFromWork(m_drag.Frame, proposed);
        FollowFrame(m_drag.Frame);
        NotifyTouched();
        NotifyFrames();
        return proposed;
    }
    const int id = m_drag.Id;
    TVisualObject* object = Find(id);
    if (!object || !HasLayer(*object))
        return proposed;
    // The place before this call's change. The mates' offset is measured from it, so it has to be
    // taken before PlaceWork moves the object.
    const std::optional<TVisualRect> current = WorkRect(id);
    // Group mates follow a move but not a resize. Their offset is the object's own step since the
    // last call: from 100 to 104 shifts a mate at 250 to 254.
    if (move) {
        SetSwitch(*object, &TVisualObject::SnapSize, sizeBox);
        if (current) {
            for (int mate : GroupMates(*object)) {
                ShiftWork(mate, proposed.Left - current->Left, proposed.Top - current->Top);
                SetSwitch(*Find(mate), &TVisualObject::SnapSize, sizeBox);
            }
        }
    }
    object = Find(id);
    SetSwitch(*object, &TVisualObject::SnapSize, sizeBox);
    // The flag stays set for the rest of the drag, even if the last calls keep the size. EndDrag
    // uses it to decide on a redraw.
    if (proposed.Width != old.Width || proposed.Height != old.Height)
        object->Resized = true;
    // Noted before the placing, which works on the frame's place when the object is on one;
    // NotifyFrames follows after the objects have been reported.
    const bool frameBefore = FrameOf(*object) >= 0;
    PlaceWork(id, proposed, true);
    // PlaceWork may refuse the rectangle or leave the touching to FollowFrame; the dragged object
    // is listed in either case.
    Touch(id);
    for (int mate : FrameMates(*Find(id)))
        SetSwitch(*Find(mate), &TVisualObject::SnapSize, sizeBox);
    NotifyTouched();
    if (frameBefore)
        NotifyFrames();
    return proposed;
}

// Ends the session and snaps the position if asked. The result is not success or failure: true
// means that the object was resized and has to be redrawn by the caller.
bool TVisualModel::EndDrag(bool alwaysSnap)
{
    m_touched.clear();
    // The session is taken out and reset in one go, so m_drag is inactive on every path out of
    // here, the early returns included.
    const TDrag drag = std::exchange(m_drag, TDrag());
    if (!drag.Active)
        return false;
    if (drag.Frame >= 0) {
        // The objects the frame took along are drawn at their new size.
        for (int moved : drag.Moved)
            Touch(moved);
        NotifyTouched();
        return false;
    }
    const int id = drag.Id;
    TVisualObject* object = Find(id);
    if (!object || !HasLayer(*object))
        return false;
    // The object's own switch or the caller's wish is enough. No new undo step is made: the one
    // from BeginDrag holds the state before the drag, so a single Undo takes back the move and the
    // snap together.
    if (object->SnapPosition || alwaysSnap) {
        if (const std::optional<TVisualRect> rect = WorkRect(id)) {
            TVisualRect snapped = *rect;
            snapped.Left = RoundToStep(false, rect->Left, CellWidth());
            snapped.Top = RoundToStep(false, rect->Top, CellHeight());
            // The group mates get the object's correction instead of being snapped themselves,
            // which keeps the group's layout. If the snap takes the object from 43 to 40, a mate
            // at 75 goes to 72.
            const double dx = snapped.Left - rect->Left;
            const double dy = snapped.Top - rect->Top;
            SetSwitch(*object, &TVisualObject::SnapPosition, true);
            PlaceWork(id, snapped, true);
            Touch(id);
            for (int mate : GroupMates(*Find(id))) {
                ShiftWork(mate, dx, dy);
                SetSwitch(*Find(mate), &TVisualObject::SnapPosition, true);
            }
            for (int mate : FrameMates(*Find(id)))
                SetSwitch(*Find(mate), &TVisualObject::SnapPosition, true);
        }
    } else {
        // The object's switch is already off in this branch; the calls below bring the group and
        // frame mates in line with it.
        SetSwitch(*object, &TVisualObject::SnapPosition, false);
        for (int mate : GroupMates(*object))
            SetSwitch(*Find(mate), &TVisualObject::SnapPosition, false);
        for (int mate : FrameMates(*object))
            SetSwitch(*Find(mate), &TVisualObject::SnapPosition, false);
    }
    object = Find(id);
    // Resized is cleared just for objects that are redrawn per card, once the redraw has been
    // handed to the caller. For others it stays set.
    const bool redraw = object->RedrawsPerCard() && object->Resized;
    if (redraw)
        object->Resized = false;
    // Every object the drag moved is placed (or drawn) once more.
    for (int moved : drag.Moved)
        Touch(moved);
    NotifyTouched();
    return redraw;
}

// Moves the object and its group by one work pixel: 1 is up, 2 right, 3 down, 4 left. Any other
// direction is refused before a step is recorded.
bool TVisualModel::Nudge(int id, int direction)
{
    m_touched.clear();
    const TVisualObject* object = Object(id);
    const std::optional<TVisualRect> rect = WorkRect(id);
    if (!object || !rect || !HasLayer(*object) || object->Locked)
        return false;
    double dx = 0;
    double dy = 0;
    switch (direction) {
    case 1: dy = -1; break;
    case 2: dx = 1; break;
    case 3: dy = 1; break;
    case 4: dx = -1; break;
    default: return false;
    }
    // The run goes on while the same object is nudged without a pause and
    // its step is still the last one applied.
    const qint64 now = m_clock ? m_clock() : SteadyMilliseconds();
    // All four conditions must hold to go on with the same step. An edit in between moves
    // m_undoIndex on and thereby ends the run, even if the keys come quickly.
    const bool goesOn = m_nudges.Id == id && m_nudges.Step == m_undoIndex && m_undoIndex == int(m_history.size()) - 1
        && now - m_nudges.Last < kNudgePause;
    if (!goesOn) {
        // One step covers the whole run, taken before its first pixel. Ten quick nudges to the
        // right are thus undone together.
        AppendStep(StepOf(MovedWith(*object), object->RowText(false)));
        m_nudges.Id = id;
        m_nudges.Step = m_undoIndex;
    }
    // Set on every nudge, so the pause counts from the last one and not from the start of the run;
    // a key held down stays one step however long it lasts.
    m_nudges.Last = now;
    TVisualRect moved = *rect;
    moved.Left += dx;
    moved.Top += dy;
    // The mates are collected before the object is placed, since placing it rewrites its items.
    const std::vector<int> mates = GroupMates(*object);
    PlaceWork(id, moved, true);
    Touch(id);
    for (int mate : mates)
        ShiftWork(mate, dx, dy);
    NotifyTouched();
    return true;
}

// Snaps many objects as one undo step: positions when the flag is set, sizes otherwise. Locked
// objects and those without a Rect are left out.
void TVisualModel::SnapObjectsToGrid(int selectedId, bool positions)
{
    m_touched.clear();
    const TVisualObject* selected = Object(selectedId);
    // With a layered object selected, just its group takes part. If that object has no group, the
    // empty name matches the other ungrouped objects; with no such selection the whole card is
    // snapped.
    const bool byGroup = selected && HasLayer(*selected);
    const QString group = byGroup ? selected->Group : QString();
    std::vector<int> targets;
    for (const TVisualObject& object : m_objects)
        if (HasLayer(object) && !object.Locked && object.Rect && (!byGroup || object.Group == group))
            targets.push_back(object.Id);
    // The selection is dropped even when there turns out to be nothing to snap.
    m_selection.clear();
    if (targets.empty())
        return;
    AppendStep(StepOf(targets, positions ? QStringLiteral("Sn") : QStringLiteral("Si")));
    for (int id : targets) {
        const std::optional<TVisualRect> rect = WorkRect(id);
        if (!rect)
            continue;
        TVisualRect snapped = *rect;
        if (positions) {
            snapped.Left = RoundToStep(false, rect->Left, CellWidth());
            snapped.Top = RoundToStep(false, rect->Top, CellHeight());
        } else {
            snapped.Width = RoundToStep(true, rect->Width, CellWidth());
            snapped.Height = RoundToStep(true, rect->Height, CellHeight());
        }
        // Frames are not moved by this command: an object on a frame gets a new Rect while its
        // frame keeps its place.
        PlaceWork(id, snapped, false);
    }
    NotifyTouched();
}

// ---- Undo ----

TVisualModel::TUndoEntry TVisualModel::Snapshot(const TVisualObject& object) const
{
    // A snapshot holds the items and, for an object on a frame, the frame's Coords, because the
    // items alone do not give the place there. Switches such as Locked or SnapPosition and the
    // Group field have no place of their own in it.
    TUndoEntry entry;
    entry.Id = object.Id;
    entry.Items = object.Items;
    if (const int frame = FrameOf(object); frame >= 0) {
        entry.Frame = frame;
        entry.Coords = m_frames[size_t(frame)].Coords;
    }
    return entry;
}

// Takes the objects' present state, so it must be called before the edit. Ids that no longer exist
// are skipped.
TVisualModel::TUndoStep TVisualModel::StepOf(const std::vector<int>& ids, const QString& description) const
{
    TUndoStep step;
    step.Description = description;
    for (int id : ids)
        if (const TVisualObject* object = Object(id))
            step.Entries.push_back(Snapshot(*object));
    return step;
}

void TVisualModel::AppendStep(TUndoStep step)
{
    // m_undoIndex is the last applied step, -1 when there is none. Steps behind it were undone and
    // are cut off here: with five steps and index 2, three are kept, the new one becomes the
    // fourth and the index goes to 3.
    m_history.resize(size_t(m_undoIndex + 1));
    m_history.push_back(std::move(step));
    m_undoIndex = int(m_history.size()) - 1;
    m_modified = true;
}

// Opens a modification of one object. The undo step is taken here for objects with a layer, as
// SetParameters, which may be called repeatedly meanwhile, records none.
void TVisualModel::BeginModify(int id)
{
    const TVisualObject* object = Object(id);
    if (!object)
        return;
    if (HasLayer(*object))
        PushUndo(id, true);
    m_modifying = id;
    // The name before the change, kept so that SetParameters can notice a renamed definition.
    m_modifiedName = DefinitionName(*object);
}

bool TVisualModel::PushUndo(int id, bool rerender)
{
    const TVisualObject* object = Object(id);
    if (!object)
        return false;
    TUndoStep step;
    step.Entries.push_back(Snapshot(*object));
    // Rerender belongs to the step and not to its entries, so it survives the swapping in
    // Exchange.
    step.Rerender = rerender;
    QString description = object->RowText(false);
    // An object without a Rect still gets four numbers in its description, those of a default
    // rectangle.
    const TVisualRect rect = object->Rect ? ToWork(*object->Rect) : TVisualRect();
    for (double value : {rect.Left, rect.Top, rect.Right(), rect.Bottom()})
        description += QLatin1Char(' ') + FloatToDotStr(value);
    step.Description = description;
    AppendStep(std::move(step));
    return true;
}

// Swaps the step's stored state with the present one. That makes one step serve both ways: after
// an undo it holds what a redo has to bring back, and the reverse.
void TVisualModel::Exchange(TUndoStep& step)
{
    // What the step's objects and frames are now, taken before any of them
    // changes: two objects on one frame both hold its place.
    std::vector<TUndoEntry> now;
    now.reserve(step.Entries.size());
    for (const TUndoEntry& entry : step.Entries) {
        const TVisualObject* object = entry.Id != 0 ? Object(entry.Id) : nullptr;
        // An entry whose object is not found keeps its stored state. For a frame's own entry the
        // Coords are then replaced by the present ones.
        TUndoEntry current = object ? Snapshot(*object) : entry;
        if (!object && entry.Frame >= 0 && entry.Frame < int(m_frames.size()))
            current.Coords = m_frames[size_t(entry.Frame)].Coords;
        now.push_back(std::move(current));
    }
    bool frames = false;
    for (const TUndoEntry& entry : step.Entries) {
        TVisualObject* object = entry.Id != 0 ? Find(entry.Id) : nullptr;
        if (object)
            SetItems(*object, entry.Items);
        // A frame is written back for its own entry or together with an object that still exists.
        // FollowFrame comes after the new Coords, since it places the frame's objects by them.
        if (entry.Frame >= 0 && entry.Frame < int(m_frames.size()) && (object || entry.Id == 0)) {
            m_frames[size_t(entry.Frame)].Coords = entry.Coords;
            m_frames[size_t(entry.Frame)].Edited = true;
            FollowFrame(entry.Frame);
            frames = true;
        }
        if (object)
            Touch(entry.Id);
    }
    // Done after the loop, because the loop still reads the old entries.
    step.Entries = std::move(now);
    NotifyTouched();
    if (frames)
        NotifyFrames();
}

bool TVisualModel::Undo()
{
    m_touched.clear();
    // Forgetting the run makes the next nudge start a step of its own instead of joining one that
    // was undone.
    m_nudges = TNudgeRun();
    if (!CanUndo())
        return false;
    // The step is exchanged first and the index lowered after; Redo does the reverse. With index
    // 2, Undo swaps step 2 and leaves 1, and Redo goes back to 2 and swaps the same step.
    Exchange(m_history[size_t(m_undoIndex)]);
    --m_undoIndex;
    return true;
}

bool TVisualModel::Redo()
{
    m_touched.clear();
    m_nudges = TNudgeRun();
    if (!CanRedo())
        return false;
    ++m_undoIndex;
    Exchange(m_history[size_t(m_undoIndex)]);
    return true;
}

QStringList TVisualModel::UndoDescriptions() const
{
    QStringList descriptions;
    // Lists the whole history, oldest first, including undone steps that can still be redone.
    for (const TUndoStep& step : m_history)
        descriptions << step.Description;
    return descriptions;
}

// Here dx and dy are in the card's units, not in work pixels as for ShiftWork and Nudge. SetRect
// does the checking and records the step.
bool TVisualModel::Move(int id, double dx, double dy)
{
    const TVisualObject* object = Object(id);
    if (!object || !object->Rect)
        return false;
    TVisualRect rect = *object->Rect;
    rect.Left += dx;
    rect.Top += dy;
    return SetRect(id, rect);
}

bool TVisualModel::MoveSelection(double dx, double dy)
{
    m_touched.clear();
    TUndoStep step;
    // The new items are worked out for the whole selection before anything is written. Objects
    // that cannot take the rectangle are left out of both the step and the move, and if none
    // remains no step is appended.
    std::vector<std::pair<int, QStringList>> moves;
    for (int id : m_selection) {
        const TVisualObject* object = Object(id);
        if (!object || !object->Rect)
            continue;
        TVisualRect rect = *object->Rect;
        rect.Left += dx;
        rect.Top += dy;
        QStringList items;
        if (ItemsForRect(*object, rect, items)) {
            step.Entries.push_back(Snapshot(*object));
            moves.emplace_back(id, items);
        }
    }
    if (moves.empty())
        return false;
    step.Description = QStringLiteral("Unknown");
    AppendStep(std::move(step));
    for (const auto& [id, items] : moves) {
        SetItems(*Find(id), items);
        Touch(id);
    }
    NotifyTouched();
    return true;
}

bool TVisualModel::SetRect(int id, const TVisualRect& rect)
{
    m_touched.clear();
    TVisualObject* object = Find(id);
    QStringList items;
    if (!object || !ItemsForRect(*object, rect, items))
        return false;
    // The step is pushed after ItemsForRect has agreed and before the items change, so a refused
    // rectangle leaves no empty step in the history.
    PushUndo(id, false);
    SetItems(*Find(id), items);
    Touch(id);
    NotifyTouched();
    return true;
}

// ---- Object commands ----

bool TVisualModel::MoveRow(int from, int to)
{
    const int count = int(m_objects.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    TVisualObject moved = std::move(m_objects[size_t(from)]);
    // The target is the index the row has afterwards, so it needs no correction for the gap: in A
    // B C D, moving row 1 to 3 gives A C D B. Undo entries refer to ids, not rows, and stay valid;
    // the reordering itself is not a step.
    m_objects.erase(m_objects.begin() + from);
    m_objects.insert(m_objects.begin() + to, std::move(moved));
    Renumber();
    m_modified = true;
    NotifyRows();
    return true;
}

bool TVisualModel::DeleteObject(int id)
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(), [id](const TVisualObject& o) { return o.Id == id; });
    if (found == m_objects.end())
        return false;
    m_objects.erase(found);
    // Its steps go with it: no step may reach an object that is gone.
    for (int k = int(m_history.size()) - 1; k >= 0; --k) {
        std::vector<TUndoEntry>& entries = m_history[size_t(k)].Entries;
        // A step shared by several objects loses just this object's entry and still works for the
        // others.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const TUndoEntry& e) { return e.Id == id; }),
                      entries.end());
        if (entries.empty()) {
            m_history.erase(m_history.begin() + k);
            // Keeps the index on the same applied step. With index 2 and step 1 erased, the former
            // step 2 is now step 1, and the index follows it.
            if (k <= m_undoIndex)
                --m_undoIndex;
        }
    }
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), id), m_selection.end());
    // The step numbers may have shifted, so the run's remembered step could now match a different
    // one.
    m_nudges = TNudgeRun();
    Renumber();
    m_modified = true;
    NotifyRows();
    return true;
}

// Appends a copy as the last row and returns its id, or 0 for an unknown source. The copy is built
// from the source's written line, not from its fields, so it goes through the same reading as any
// other line.
int TVisualModel::DuplicateObject(int id)
{
    const TVisualObject* source = Object(id);
    if (!source)
        return 0;
    TVisualLineFlags flags;
    flags.WithName = false;
    flags.WithInlineComment = false;
    flags.OwnPosition = true;
    QString line = VisualObjectToLine(*source, flags);
    if (source->HasDataTool()) {
        const TStringListD items = SplitOuterCommas(line);
        QString first = items.Count() > 0 ? items[0].trimmed() : QString();
        // Takes off one pair of quotes before the test. The size check keeps a lone quote mark,
        // which both starts and ends the text, from being cut.
        if (first.startsWith(QLatin1Char('"')) && first.endsWith(QLatin1Char('"')) && first.size() >= 2)
            first = first.mid(1, first.size() - 2);
        if (IsLabelCountRange(first))
            line = ReplaceLabelCountRange(line, m_card.FullRange());
    }
    TVisualObject copy;
    copy.Id = m_nextId++;
    copy.Directive = source->Directive;
    copy.ToolType = source->ToolType;
    copy.Geometry = source->Geometry;
    copy.Name = VisualToolRow(copy.ToolType).Directive.toString();
    copy.Caption = VisualToolRow(copy.ToolType).Caption.toString();
    // The snap switches come from the model's present settings and not from the source.
    copy.SnapPosition = m_snapPosition;
    copy.SnapSize = m_snapSize;
    copy.CaptionEdited = true;
    copy.Edited = true;
    copy.Items = SplitOuterCommas(line).ToStringList();
    // Needs the items set just above. Locked comes after it, as it depends on the position text: a
    // copy that has one starts out locked, and SetLocked refuses to change that.
    ReadFields(copy);
    copy.Locked = !copy.PositionText.isEmpty();
    // Adding to m_objects can move its elements in memory, so the source pointer must not be used
    // from here on.
    m_objects.push_back(std::move(copy));
    Renumber();
    m_modified = true;
    NotifyRows();
    return m_objects.back().Id;
}

std::vector<int> TVisualModel::DuplicateGroup(int id)
{
    std::vector<int> copies;
    const TVisualObject* current = Object(id);
    if (!current)
        return copies;
    // The name is copied and the ids are gathered first, because DuplicateObject appends to
    // m_objects: pointers into it would go stale and a loop over it would break. For an object
    // without a group this copies the ungrouped objects.
    const QString group = current->Group;
    std::vector<int> sources;
    for (const TVisualObject& object : m_objects)
        if (object.Group == group)
            sources.push_back(object.Id);
    for (int source : sources)
        copies.push_back(DuplicateObject(source));
    return copies;
}

bool TVisualModel::SetLocked(int id, bool locked)
{
    TVisualObject* object = Find(id);
    // An object with a position text cannot be locked or unlocked here; its lock follows from that
    // text.
    if (!object || !HasLayer(*object) || !object->PositionText.isEmpty())
        return false;
    SetSwitch(*object, &TVisualObject::Locked, locked);
    m_selection.clear();
    m_modified = true;
    // Replaces the list outright, so no earlier clearing is needed. No undo step is recorded for a
    // lock.
    m_touched = {id};
    NotifyTouched();
    return true;
}

bool TVisualModel::AlignToCard(int id, const QString& caption)
{
    m_touched.clear();
    const std::optional<TVisualRect> rect = WorkRect(id);
    const TVisualObject* object = Object(id);
    // Two letters are needed, since both are read below. Longer captions are accepted and the rest
    // is ignored.
    if (!rect || !object || !HasLayer(*object) || object->Locked || caption.size() < 2)
        return false;
    const double width = m_card.WorkPixelsX();
    const double height = m_card.WorkPixelsY();
    TVisualRect moved = *rect;
    // The first letter sets the vertical place, the second the horizontal one, and an unknown
    // letter leaves its axis alone. On a card 600 pixels wide, "TR" puts an object 200 wide at
    // Left 400 and Top 0.
    switch (caption[0].unicode()) {
    case 'T': moved.Top = 0; break;
    case 'C': moved.Top = (height - rect->Height) / 2; break;
    case 'B': moved.Top = height - rect->Height; break;
    default: break;
    }
    switch (caption[1].unicode()) {
    case 'L': moved.Left = 0; break;
    case 'C': moved.Left = (width - rect->Width) / 2; break;
    case 'R': moved.Left = width - rect->Width; break;
    default: break;
    }
    AppendStep(StepOf({id}, caption));
    const bool placed = PlaceWork(id, moved, false);
    NotifyTouched();
    return placed;
}

// Stretches the object to the card's edges instead of moving it: an edge not named by the caption
// stays where it is. The checks are those of AlignToCard.
bool TVisualModel::ExtendToCard(int id, const QString& caption)
{
    m_touched.clear();
    const std::optional<TVisualRect> rect = WorkRect(id);
    const TVisualObject* object = Object(id);
    if (!rect || !object || !HasLayer(*object) || object->Locked || caption.size() < 2)
        return false;
    const double width = m_card.WorkPixelsX();
    const double height = m_card.WorkPixelsY();
    double left = rect->Left, top = rect->Top, right = rect->Right(), bottom = rect->Bottom();
    // The three captions with a C meant as both directions are matched whole. Other captions go
    // letter by letter, where a C has no effect: "CL" pulls just the left edge out.
    if (caption == QLatin1String("CC")) {
        left = 0, top = 0, right = width, bottom = height;
    } else if (caption == QLatin1String("Cx")) {
        top = 0, bottom = height;
    } else if (caption == QLatin1String("xC")) {
        left = 0, right = width;
    } else {
        if (caption[0] == QLatin1Char('T'))
            top = 0;
        else if (caption[0] == QLatin1Char('B'))
            bottom = height;
        if (caption[1] == QLatin1Char('L'))
            left = 0;
        else if (caption[1] == QLatin1Char('R'))
            right = width;
    }
    AppendStep(StepOf({id}, caption));
    TVisualObject* changed = Find(id);
    changed->Resized = true;
    // The size follows from the edges. For "TL" an object from 50 to 150 across and 40 to 90 down
    // ends up at 0, 0 with width 150 and height 90.
    const bool placed = PlaceWork(id, TVisualRect{left, top, right - left, bottom - top}, false);
    NotifyTouched();
    return placed;
}

bool TVisualModel::SetParameters(int id, const QString& parameters)
{
    m_touched.clear();
    TVisualObject* object = Find(id);
    if (!object)
        return false;
    // Replaces the items with the text split at its outer commas. No undo step is made here; a
    // caller that wants one calls BeginModify or PushUndo first.
    SetItems(*object, SplitOuterCommas(parameters).ToStringList());
    Touch(id);
    m_modified = true;
    if (m_modifying == id && VisualToolRow(Find(id)->ToolType).DefinitionItem >= 0) {
        // A definition renamed while the wizard is open: the old name's
        // definition is no longer the deck's.
        const QString name = DefinitionName(*Find(id));
        if (name != m_modifiedName) {
            // The remembered name moves on with each rename: going from A to B and then to C lists
            // A and B as dropped and leaves C as the current one.
            m_droppedDefinitions.emplace_back(Find(id)->ToolType, m_modifiedName);
            m_modifiedName = name;
        }
    }
    NotifyTouched();
    return true;
}

// ---- Groups ----

QStringList TVisualModel::GroupNames() const
{
    QStringList names;
    for (const TVisualObject& object : m_objects) {
        // The names are read from the row texts, from the first pair of brackets, and not from the
        // Group fields.
        const QString row = object.RowText(false);
        const qsizetype open = row.indexOf(QLatin1Char('['));
        const qsizetype close = row.indexOf(QLatin1Char(']'));
        // One test covers a missing closing bracket, an empty pair and a closing bracket that
        // comes first.
        if (open < 0 || close <= open + 1)
            continue;
        const QString name = row.mid(open + 1, close - open - 1);
        // Names that differ just in case count as one, and the spelling met first is kept.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// True means that the object exists, even if it was in the group already; in that case nothing is
// marked or notified. An empty name takes the object out of its group.
bool TVisualModel::SetGroup(int id, const QString& group)
{
    TVisualObject* object = Find(id);
    if (!object)
        return false;
    if (object->Group != group) {
        object->Group = group;
        object->CaptionEdited = true;
        m_modified = true;
        m_touched = {id};
        NotifyTouched();
    }
    return true;
}

bool TVisualModel::CycleGroup(int id)
{
    const TVisualObject* object = Object(id);
    const QStringList names = GroupNames();
    if (!object || names.isEmpty())
        return false;
    if (object->Group.isEmpty())
        return SetGroup(id, names.first());
    // Steps through the sorted names and then to no group: with A and B the order is none, A, B,
    // none. The search minds the case, so a spelling that is not in the list also leads to no
    // group.
    const qsizetype at = names.indexOf(object->Group);
    return SetGroup(id, at >= 0 && at + 1 < names.size() ? names[at + 1] : QString());
}

bool TVisualModel::ToggleGroup(int id, const QString& name)
{
    const TVisualObject* object = Object(id);
    if (!object)
        return false;
    // The comparison is exact, so a name in another case puts the object into that group rather
    // than taking it out.
    return SetGroup(id, object->Group == name ? QString() : name);
}

// Puts the layered objects into the group; if they were all in it already, takes them out instead.
// One outsider is enough for the first case.
void TVisualModel::ToggleGroupAll(const QString& name)
{
    bool changed = false;
    for (TVisualObject& object : m_objects) {
        if (HasLayer(object) && object.Group != name) {
            SetGroup(object.Id, name);
            changed = true;
        }
    }
    if (!changed)
        for (TVisualObject& object : m_objects)
            if (HasLayer(object))
                SetGroup(object.Id, QString());
}

bool TVisualModel::AlignGroup(int id, TGroupAlign how)
{
    m_touched.clear();
    const TVisualObject* object = Object(id);
    if (!object || object->Group.isEmpty())
        return false;
    // The unlocked members; one step holds every member the command moves.
    std::vector<std::pair<int, TVisualRect>> members;
    // The rectangles are copied into members, so the targets below are computed from the places
    // before the command, whatever is moved later.
    std::vector<int> ids;
    for (const TVisualObject& other : m_objects)
        if (HasLayer(other) && !other.Locked && other.Group == object->Group && other.Rect) {
            members.emplace_back(other.Id, ToWork(*other.Rect));
            ids.push_back(other.Id);
        }
    m_selection.clear();
    // Snapshots of the whole group for now; the entries of members that stay put are removed
    // before the step is appended.
    TUndoStep step = StepOf(ids, object->Group);
    std::vector<std::pair<int, TVisualRect>> moves;
    const auto moveTo = [&moves](int member, TVisualRect rect) { moves.emplace_back(member, rect); };
    double target = 0;
    switch (how) {
    case TGroupAlign::Top:
    case TGroupAlign::Bottom:
    case TGroupAlign::Left:
    case TGroupAlign::Right: {
        // The edge of each member, and whether the smallest or the largest
        // is the target.
        const bool vertical = how == TGroupAlign::Top || how == TGroupAlign::Bottom;
        const bool far = how == TGroupAlign::Bottom || how == TGroupAlign::Right;
        const auto edge = [vertical, far](const TVisualRect& r) {
            return vertical ? (far ? r.Bottom() : r.Top) : (far ? r.Right() : r.Left);
        };
        // The start values lie beyond any usual edge, so the first member replaces them. For Top
        // with edges at 30, 12 and 45 the target is 12.
        target = far ? -INT_MAX : INT_MAX;
        for (const auto& m : members)
            target = far ? std::max(target, edge(m.second)) : std::min(target, edge(m.second));
        for (auto [member, rect] : members) {
            // The target is one of the edges itself, so an exact comparison finds the members
            // already in line and they cost no undo entry.
            if (edge(rect) == target)
                continue;
            const double shift = target - edge(rect);
            (vertical ? rect.Top : rect.Left) += shift;
            moveTo(member, rect);
        }
        break;
    }
    case TGroupAlign::CenterH:
    case TGroupAlign::CenterV: {
        const bool horizontal = how == TGroupAlign::CenterH;
        double sum = 0;
        for (const auto& m : members)
            sum += horizontal ? (m.second.Left + m.second.Right()) / 2 : (m.second.Top + m.second.Bottom()) / 2;
        // The target is the mean of the centres and not the middle of the group's outline: centres
        // at 100, 200 and 330 give 210, while the sizes stay as they are.
        target = members.empty() ? 0 : sum / double(members.size());
        for (auto [member, rect] : members) {
            if (horizontal)
                rect.Left = target - rect.Width / 2;
            else
                rect.Top = target - rect.Height / 2;
            moveTo(member, rect);
        }
        break;
    }
    case TGroupAlign::DistributeH:
    case TGroupAlign::DistributeV: {
        const bool horizontal = how == TGroupAlign::DistributeH;
        // Keyed by the rounded centre; a member whose key an earlier one has
        // takes no part.
        QMap<QString, std::pair<int, TVisualRect>> sorted;
        for (const auto& m : members) {
            const double centre = horizontal ? (m.second.Left + m.second.Right()) / 2 : (m.second.Top + m.second.Bottom()) / 2;
            // The map sorts its keys as text. Padding with zeros puts 0000000090 before
            // 0000000120, where the bare numbers would sort 120 first.
            const QString key = QString::number(RoundHalfEven(centre)).rightJustified(10, QLatin1Char('0'));
            if (!sorted.contains(key))
                sorted.insert(key, m);
        }
        const QList<std::pair<int, TVisualRect>> entries = sorted.values();
        // The first and the last entry stay where they are, so with two or fewer there is nothing
        // between them to spread.
        if (entries.size() <= 2)
            break;
        const double start = horizontal ? entries.first().second.Left : entries.first().second.Top;
        const double end = horizontal ? entries.last().second.Right() : entries.last().second.Bottom();
        // The span runs from the near edge of the first to the far edge of the last, and the
        // centres between are set at equal steps. With three members from 0 to 300 the step is
        // 150, and a middle one 40 wide gets its Left at 130.
        const double step = (end - start) / double(entries.size() - 1);
        for (qsizetype i = 1; i + 1 < entries.size(); ++i) {
            TVisualRect rect = entries[i].second;
            if (horizontal)
                rect.Left = start + double(i) * step - rect.Width / 2;
            else
                rect.Top = start + double(i) * step - rect.Height / 2;
            moveTo(entries[i].first, rect);
        }
        break;
    }
    }
    if (!moves.empty()) {
        // Only the members that move are in the step.
        std::erase_if(step.Entries, [&moves](const TUndoEntry& entry) {
            return std::none_of(moves.begin(), moves.end(), [&entry](const auto& m) { return m.first == entry.Id; });
        });
        AppendStep(std::move(step));
        for (const auto& [member, rect] : moves)
            PlaceWork(member, rect, false);
    }
    NotifyTouched();
    return true;
}
