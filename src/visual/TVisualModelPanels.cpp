// The visual model's panels: the cards the section is edited for and the
// marks of each object on them, the labels that give an object its data
// and its range, the frames and their groups, and the properties of an
// object that are no parameters.
#include "visual/TVisualModel.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <functional>

namespace {

// The label is trimmed and case is ignored, but the names are compared as they stand. The first
// match wins, and -1 means no such label.
int LabelIndexOf(const QStringList& names, const QString& label)
{
    for (int k = 0; k < names.size(); ++k)
        if (names[k].compare(label.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Takes off one outer pair of quotes, so "1-3" in quotes becomes 1-3. The size test keeps a lone
// quote character from counting as both ends of a pair.
QString Unquoted(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

} // namespace

// ---- Cards ----

void TVisualModel::SetRangeFromMask(TVisualObject& object)
{
    // An object whose range comes from a label keeps it: writing the marks over the first item
    // would cut that tie. Without items there is nowhere to write the range.
    if (!ToolHasRange(object.ToolType) || !object.RangeText.isEmpty() || !object.RangeLabelValue.isEmpty()
        || object.Items.isEmpty())
        return;
    const QString& was = object.Items[0];
    // A mask holds a '0' for each card the object is off, so one without any, even an empty one,
    // counts as every card.
    const bool everyCard = !object.CardMask.contains(QLatin1Char('0'));
    // A range left empty or a data label's count still says every card.
    if (everyCard && (was.trimmed().isEmpty() || IsLabelCountRange(Unquoted(was))))
        return;
    QStringList items = object.Items;
    // Finds how many blanks lead the old text, so that they can be put before the new range. For "
    // 1-3 " the sizes differ and the index is 2: two blanks stay and the trailing one goes. Text
    // that is blank throughout gives 0.
    const qsizetype blanks = was.size() - QStringView(was).trimmed().size() == 0 ? 0 : was.indexOf(was.trimmed());
    items[0] = was.left(std::max<qsizetype>(0, blanks)) + QuoteIfNeeded(VisibilityToRange(object.CardMask));
    // The mask is the source of the new text, so it is copied before SetItems and put back after,
    // whatever that call makes of the items.
    const QString mask = object.CardMask;
    SetItems(object, items);
    object.CardMask = mask;
    Touch(object.Id);
}

// Writes each range from its mask and then reads the fields again. Touched ids are gathered here
// but not cleared, so the caller must clear m_touched first.
void TVisualModel::RangesFollowMasks()
{
    for (TVisualObject& object : m_objects) {
        const QString mask = object.CardMask;
        SetRangeFromMask(object);
        ReadFields(object);
        // Marks set by hand survive the second reading. An object with a label range takes the
        // mask that ReadFields leaves it with.
        if (object.RangeText.isEmpty() && object.RangeLabelValue.isEmpty())
            object.CardMask = mask;
    }
    m_modified = true;
}

// The objects get their new cards and the count is raised before the ranges are written, so masks
// and count agree when the fields are read again. This clears m_touched, so a caller must touch
// its own object again afterwards.
void TVisualModel::AddCards(int n)
{
    if (n <= 0)
        return;
    m_touched.clear();
    for (TVisualObject& object : m_objects)
        for (int k = 0; k < n; ++k)
            object.AppendCard(true);
    m_card.CardCount += n;
    RangesFollowMasks();
    NotifyCards();
}

bool TVisualModel::DeleteCard()
{
    // The last remaining card can't be deleted.
    if (m_card.CardCount < 2)
        return false;
    m_touched.clear();
    // Runs before the count drops: with 5 cards, a current card of 5 becomes 4 while 4 stays.
    if (m_currentCard >= m_card.CardCount)
        m_currentCard = m_card.CardCount - 1;
    for (TVisualObject& object : m_objects)
        object.DropLastCard();
    m_card.CardCount -= 1;
    RangesFollowMasks();
    NotifyCards();
    return true;
}

// The result tells the caller why a mark was not taken into the model: no such object or a tool
// without a range, or a range that a label decides. In those cases neither the mask nor m_modified
// changes.
TCheckResult TVisualModel::SetCheck(int id, int card, bool on)
{
    m_touched.clear();
    TVisualObject* object = Find(id);
    if (!object || !ToolHasRange(object->ToolType))
        return TCheckResult::MarkOnly;
    if (!object->RangeText.isEmpty())
        return TCheckResult::LabelRange;
    if (!object->RangeLabelValue.isEmpty())
        return TCheckResult::LabelRangeCall;
    object->SetOnCard(card, on);
    SetRangeFromMask(*object);
    m_modified = true;
    return TCheckResult::Changed;
}

// Skips the same objects that SetCheck refuses, so label ranges stay as they are.
void TVisualModel::SetAllChecks(int card, bool on)
{
    m_touched.clear();
    for (TVisualObject& object : m_objects) {
        if (!ToolHasRange(object.ToolType) || !object.RangeText.isEmpty() || !object.RangeLabelValue.isEmpty())
            continue;
        object.SetOnCard(card, on);
        SetRangeFromMask(object);
    }
    m_modified = true;
}

// ---- Labels and ranges ----

bool TVisualModel::ChangeObject(int id, const std::function<bool(TVisualObject&)>& change, bool ownPosition)
{
    // The common path of the label and frame edits: find the object, let the callback change its
    // fields, rewrite it, then tell the listeners.
    m_touched.clear();
    TVisualObject* object = Find(id);
    // The callback decides whether the edit applies to this object. On false there is no rewrite,
    // no touch and no notice.
    if (!object || !change(*object))
        return false;
    Rewrite(*object, ownPosition);
    Touch(id);
    m_modified = true;
    NotifyTouched();
    return true;
}

bool TVisualModel::SetDataLabel(int id, const QString& label)
{
    m_touched.clear();
    TVisualObject* object = Find(id);
    const int index = LabelIndexOf(m_card.LabelNames, label);
    if (!object || index < 0 || !object->HasDataTool())
        return false;
    // A label without a stored value gives an empty string here.
    const QString value = m_card.LabelValues.value(index);
    object->Data = value;
    object->DataLabel = m_card.LabelNames[index];
    // A caption that is still the tool's takes the label's name.
    QString caption = object->Caption;
    // Strips a leading [..] part and the lock mark before comparing, so "[x]Foo(locked)" is
    // compared as "Foo". The comparison is exact: a different case or a leftover blank makes it
    // the user's own caption, which is kept.
    if (caption.startsWith(QLatin1Char('[')) && caption.contains(QLatin1Char(']')))
        caption = caption.mid(caption.indexOf(QLatin1Char(']')) + 1);
    caption.remove(QStringLiteral("(locked)"));
    if (caption == VisualToolRow(object->ToolType).Caption.toString()) {
        object->Caption = Unbracket(object->DataLabel);
        object->CaptionEdited = true;
    }
    // Must come before AddCards, which reads the fields of each object again and could otherwise
    // lose the new label.
    Rewrite(*object);
    Touch(id);
    m_modified = true;
    // The section grows to fit the data but never shrinks here: 8 items on 5 cards add 3, while 4
    // items change nothing.
    const int items = CountItems(value);
    if (items > m_card.CardCount)
        AddCards(items - m_card.CardCount);
    // AddCards clears m_touched, so the object is touched a second time to be sure it is in the
    // notice.
    Touch(id);
    NotifyTouched();
    return true;
}

// Label and value go together. The caption and any cards that SetDataLabel added stay.
bool TVisualModel::ClearDataLabel(int id)
{
    return ChangeObject(id, [](TVisualObject& object) {
        if (!object.HasDataTool())
            return false;
        object.Data.clear();
        object.DataLabel.clear();
        return true;
    });
}

// An unknown label is refused before ChangeObject runs. RangeText is emptied so that it doesn't
// compete with the label just chosen.
bool TVisualModel::SetRangeLabel(int id, const QString& label)
{
    const int index = LabelIndexOf(m_card.LabelNames, label);
    return index >= 0 && ChangeObject(id, [this, index](TVisualObject& object) {
        if (!ToolHasRange(object.ToolType))
            return false;
        object.RangeLabel = m_card.LabelNames[index];
        object.RangeLabelValue = m_card.LabelValues.value(index);
        object.RangeText.clear();
        return true;
    });
}

// The value is set before the rewrite, so that the rewrite can use it, and once more after it on
// the object looked up again.
bool TVisualModel::SetRangeValue(int id, const QString& value)
{
    const bool done = ChangeObject(id, [&value](TVisualObject& object) {
        object.RangeValue = value;
        return ToolHasRange(object.ToolType);
    });
    // "1" is the value a range label takes without one: kept as typed.
    if (TVisualObject* object = Find(id); done && object)
        object->RangeValue = value;
    return done;
}

// Name, value and argument are cleared together, since a leftover RangeLabelValue would still make
// SetCheck refuse marks.
bool TVisualModel::ClearRangeLabel(int id)
{
    return ChangeObject(id, [](TVisualObject& object) {
        if (!ToolHasRange(object.ToolType))
            return false;
        object.RangeLabel.clear();
        object.RangeLabelValue.clear();
        object.RangeValue.clear();
        return true;
    });
}

// ---- Frames ----

int TVisualModel::FindFrame(const QString& name) const
{
    // Searches from the end, so of several live frames with one name the latest wins. Deleted
    // frames are passed over.
    for (int k = int(m_frames.size()) - 1; k >= 0; --k)
        if (!m_frames[size_t(k)].Deleted && m_frames[size_t(k)].Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Takes the lowest free number: with FRAME1 and FRAME3 in use it gives FRAME2. The name of a
// deleted frame is free again.
QString TVisualModel::NewFrameName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("FRAME") + QString::number(n);
        if (FindFrame(name) < 0)
            return name;
    }
}

int TVisualModel::AddFrame()
{
    TVisualFrame frame;
    frame.Name = NewFrameName();
    // Coordinates are percentages of the work area, so a new frame covers it whole.
    frame.Coords.Left = 0;
    frame.Coords.Top = 0;
    frame.Coords.Width = 100;
    frame.Coords.Height = 100;
    frame.Edited = true;
    m_frames.push_back(frame);
    m_modified = true;
    NotifyFrames();
    return int(m_frames.size()) - 1;
}

bool TVisualModel::RenameFrame(int index, const QString& name)
{
    m_touched.clear();
    if (index < 0 || index >= int(m_frames.size()) || m_frames[size_t(index)].Deleted)
        return false;
    const QString wanted = name.trimmed();
    // This comparison minds case, so a change from "Main" to "MAIN" is a real rename.
    if (wanted.isEmpty() || wanted == m_frames[size_t(index)].Name)
        return false;
    // The objects tied to it by its old name follow it to its new one.
    std::vector<TVisualObject*> tied;
    // Collected while the frame still has its old name, because objects hold their frame by name
    // and the tie can't be found that way after the change.
    for (TVisualObject& object : m_objects)
        if (FrameOf(object) == index)
            tied.push_back(&object);
    m_frames[size_t(index)].Name = wanted;
    m_frames[size_t(index)].Edited = true;
    for (TVisualObject* object : tied) {
        object->Frame = wanted;
        Rewrite(*object);
        Touch(object->Id);
    }
    m_modified = true;
    NotifyTouched();
    NotifyFrames();
    return true;
}

bool TVisualModel::DeleteFrame(int index)
{
    m_touched.clear();
    if (index < 0 || index >= int(m_frames.size()) || m_frames[size_t(index)].Deleted)
        return false;
    // The objects on it keep the place it gave them.
    for (TVisualObject& object : m_objects)
        if (FrameOf(object) == index) {
            // Done before the frame is marked deleted, so FrameOf still finds it for the objects
            // that remain in the loop.
            object.Frame.clear();
            Rewrite(object, false);
            Touch(object.Id);
        }
    // The entry stays in m_frames, so the indices of the other frames don't shift.
    m_frames[size_t(index)].Deleted = true;
    if (m_selectedFrame == index)
        m_selectedFrame = -1;
    m_modified = true;
    NotifyTouched();
    NotifyFrames();
    return true;
}

// Turns percentages into work pixels: on a width of 800, a Left of 25 gives 200. An index out of
// range gives an empty rectangle.
TVisualRect TVisualModel::FrameWorkRect(int index) const
{
    if (index < 0 || index >= int(m_frames.size()))
        return {};
    const TFrameCoo& c = m_frames[size_t(index)].Coords;
    const double w = m_card.WorkPixelsX() / 100;
    const double h = m_card.WorkPixelsY() / 100;
    return TVisualRect{c.Left * w, c.Top * h, c.Width * w, c.Height * h};
}

// The reverse of FrameWorkRect: 200 on a width of 800 gives 25. The index isn't checked here, so
// the caller must have done it.
void TVisualModel::FrameFromWork(int index, const TVisualRect& rect)
{
    TVisualFrame& frame = m_frames[size_t(index)];
    const double w = m_card.WorkPixelsX();
    const double h = m_card.WorkPixelsY();
    // A work area without size would mean dividing by zero, so the frame is left as it was.
    if (w == 0 || h == 0)
        return;
    // Exactly where the object was put: the frame keeps its objects there.
    frame.Coords.Left = rect.Left * 100 / w;
    frame.Coords.Top = rect.Top * 100 / h;
    frame.Coords.Width = rect.Width * 100 / w;
    frame.Coords.Height = rect.Height * 100 / h;
    frame.Edited = true;
    m_modified = true;
}

// The objects name their frame, so when it moves their fields are read again rather than
// rewritten. Clearing m_touched and sending the notice are the caller's part.
void TVisualModel::FollowFrame(int index)
{
    for (TVisualObject& object : m_objects)
        if (FrameOf(object) == index) {
            ReadFields(object);
            Touch(object.Id);
        }
}

bool TVisualModel::PlaceFrameWork(int index, const TVisualRect& rect)
{
    m_touched.clear();
    if (index < 0 || index >= int(m_frames.size()) || m_frames[size_t(index)].Deleted)
        return false;
    // The frame must have its new coordinates before its objects read their place from it.
    FrameFromWork(index, rect);
    FollowFrame(index);
    NotifyTouched();
    NotifyFrames();
    return true;
}

QStringList TVisualModel::FrameGroups() const
{
    QStringList groups;
    for (const TVisualFrame& frame : m_frames) {
        const qsizetype slash = frame.Name.indexOf(QLatin1Char('/'));
        // A name without a slash, or with nothing before it, belongs to no group.
        if (frame.Deleted || slash <= 0)
            continue;
        const QString group = frame.Name.left(slash);
        // Groups that differ in case count as one, spelled as in the first frame found.
        if (!groups.contains(group, Qt::CaseInsensitive))
            groups << group;
    }
    std::sort(groups.begin(), groups.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return groups;
}

// Returns the indices of the group's live frames and, if asked, moves objects over from frames of
// the same name in other groups. Choosing "Big" takes an object on "Small/Card" to "Big/Card" if
// that frame exists.
std::vector<int> TVisualModel::ChooseFrameGroup(const QString& group, bool changeObjects)
{
    m_touched.clear();
    std::vector<int> chosen;
    const QString prefix = group + QLatin1Char('/');
    for (size_t k = 0; k < m_frames.size(); ++k)
        if (!m_frames[k].Deleted && m_frames[k].Name.startsWith(prefix, Qt::CaseInsensitive))
            chosen.push_back(int(k));
    if (!changeObjects)
        return chosen;
    std::vector<int> touched;
    for (int target : chosen) {
        const QString name = m_frames[size_t(target)].Name.mid(prefix.size());
        for (TVisualObject& object : m_objects) {
            const int frame = FrameOf(object);
            // Objects without a frame or a layer, and those already on the target, have nothing to
            // move.
            if (frame < 0 || frame == target || !HasLayer(object))
                continue;
            const QString& tied = m_frames[size_t(frame)].Name;
            const qsizetype slash = tied.indexOf(QLatin1Char('/'));
            // What follows the first slash must match, so an object on a frame outside any group
            // stays where it is.
            if (slash >= 0 && tied.mid(slash + 1).compare(name, Qt::CaseInsensitive) == 0) {
                object.Frame = m_frames[size_t(target)].Name;
                Rewrite(object);
                touched.push_back(object.Id);
                m_modified = true;
            }
        }
    }
    for (int id : touched)
        Touch(id);
    NotifyTouched();
    return chosen;
}

bool TVisualModel::SetObjectFrame(int id, const QString& frame)
{
    const int index = FindFrame(frame);
    return index >= 0 && ChangeObject(id, [this, index](TVisualObject& object) {
        // An object whose PositionText is set can't be tied to a frame.
        if (!HasLayer(object) || !object.PositionText.isEmpty())
            return false;
        // Takes the frame's own spelling, not the one passed in.
        object.Frame = m_frames[size_t(index)].Name;
        return true;
    });
}

bool TVisualModel::ClearObjectFrame(int id)
{
    // The object keeps the place the frame gave it.
    return ChangeObject(id, [](TVisualObject& object) {
        // Without a frame there is nothing to undo, and the object is not rewritten.
        if (object.Frame.isEmpty())
            return false;
        object.Frame.clear();
        return true;
    }, false);
}

// ---- Properties ----

QString TVisualModel::CaptionComment(const QString& caption)
{
    // Gives the part after the last join, or the whole caption if there is none. SetProperties
    // replaces this same part.
    const qsizetype last = caption.lastIndexOf(kCaptionJoin);
    return last >= 0 ? caption.mid(last + 1) : caption;
}

bool TVisualModel::SetProperties(int id, const TVisualProperties& properties)
{
    TVisualObject* object = Find(id);
    if (!object)
        return false;
    const qsizetype last = object->Caption.lastIndexOf(kCaptionJoin);
    object->Caption = last >= 0 ? object->Caption.left(last + 1) + properties.Comment : properties.Comment;
    // The lock can't be changed here while PositionText is set.
    if (object->PositionText.isEmpty())
        object->Locked = properties.Locked;
    object->Group = properties.Group;
    object->SnapPosition = properties.SnapPosition;
    object->SnapSize = properties.SnapSize;
    object->CaptionEdited = true;
    // An unchanged comment is left alone, so its original text isn't rebuilt.
    if (properties.Inline != object->InlineComment) {
        object->InlineComment = properties.Inline;
        // The blanks before the comment stay as they were.
        QString blanks;
        for (QChar c : object->Comment) {
            if (!c.isSpace())
                break;
            blanks += c;
        }
        // A comment with two leading blanks keeps them, followed by the section's comment mark and
        // the new text. An empty text removes the blanks and the mark too.
        object->Comment = properties.Inline.isEmpty() ? QString() : blanks + m_card.InlineComment + properties.Inline;
        object->CommentEdited = true;
    }
    m_modified = true;
    return true;
}

// Setting a snap to the value it already has succeeds without marking anything as edited.
bool TVisualModel::SetSnap(int id, bool position, bool on)
{
    TVisualObject* object = Find(id);
    if (!object)
        return false;
    bool& field = position ? object->SnapPosition : object->SnapSize;
    if (field != on) {
        field = on;
        object->CaptionEdited = true;
        m_modified = true;
    }
    return true;
}
