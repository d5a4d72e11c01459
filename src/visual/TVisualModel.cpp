/*
 * Turns the lines of a visual section into objects and frames with places in script units, and
 * turns them back into lines. Load splits each line, takes the caption from the comments above it
 * and lets ReadFields work out range, data, place and parameters against the card. Edits change an
 * object's items through SetItems or Rewrite, which read the fields again and set the marks that
 * tell Lines what to write anew; the rest is returned as it was read. A new card makes the objects
 * read their fields again, and an observer hears of changed objects, rows, cards and frames.
 */
#include "visual/TVisualModel.h"

#include "deck/TDeck.h"
#include "images/ColorMath.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/ObjectTags.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Places in script units are written to this many decimals: far finer than
// a card pixel.
constexpr double kDecimals = 10000;

// The four values that give a place: a box's x, y, width and height, or a
// line's two points.
std::array<TSlot, 4> PlaceSlots(TVisualGeometry geometry)
{
    // Both orders alternate horizontal and vertical values. ItemsForRect relies on this when it
    // picks the card's width for even and its height for odd places.
    if (geometry == TVisualGeometry::Line)
        return {Slot::X, Slot::Y, Slot::X.Nth(2), Slot::Y.Nth(2)};
    return {Slot::X, Slot::Y, Slot::Width, Slot::Height};
}

// A position value in script units: a plain number, or a percentage of the
// card's side (a number or an exact fraction); nothing for any other text.
std::optional<double> ReadValue(const QString& item, double side)
{
    QString text = item.trimmed();
    const bool percent = text.endsWith(QLatin1Char('%'));
    if (percent)
        text.chop(1);
    double value = 0;
    // Empty text, or a "%" alone, is no value rather than 0, so the object gets no rectangle from
    // its items.
    if (text.isEmpty())
        return std::nullopt;
    // The fraction form is tried only in front of a "%"; otherwise the text must be a finite
    // number. "25%" of a side of 8 gives 25 * 8 / 100 = 2.
    if (!(percent && ReadExactFraction(text, value)) && (!TryDotStrToFloat(text, value) || !std::isfinite(value)))
        return std::nullopt;
    return percent ? value * side / 100 : value;
}

// A label or an expression in a position item: the position is the
// drawing's and is kept as written. An exact fraction is the editor's own
// form of a percentage and is none.
bool IsVariableItem(const QString& item)
{
    const QString text = item.trimmed();
    if (text.contains(QLatin1Char('[')) && text.contains(QLatin1Char(']')))
        return true;
    if (!HasBraces(text))
        return false;
    double value = 0;
    return !(text.endsWith(QLatin1Char('%')) && ReadExactFraction(QStringView(text).chopped(1), value));
}

QString JoinFrom(const QStringList& items, int first, int last = INT_MAX)
{
    // last is included, and items past the end are left out. A list shorter than first gives empty
    // text.
    QStringList part;
    for (int k = first; k <= last && k < items.size(); ++k)
        part << items[k];
    return part.join(QLatin1Char(','));
}

// The index of a label of the list ("[NAME]", any case); -1 for none.
int LabelIndex(const QStringList& names, const QString& text)
{
    for (int k = 0; k < names.size(); ++k)
        if (names[k].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// The line split as the model keeps it: its name, its raw items and its
// inline comment with the blanks before it.
struct TRawLine {
    QString Name;
    QStringList Items;
    // Holds the blanks, the prefix and the text, so name, items and comment put together give the
    // whole line again.
    QString Comment;
    // Tells a bare "NAME" from "NAME=", so that Text can write either back as it stood.
    bool NoEquals = false;
};

// The comment is cut off first, so that an "=" or a comma inside it is not taken for the line's
// own. If the prefix were "//", "A=1,2  // x=3" would give the name "A", the items "1" and "2" and
// the comment "  // x=3".
TRawLine SplitRawLine(const QString& line, const QString& inlinePrefix)
{
    TRawLine raw;
    QString text = line;
    // An empty prefix would be found at position 0 and make the whole line a comment.
    if (!inlinePrefix.isEmpty()) {
        const qsizetype comment = text.indexOf(inlinePrefix);
        if (comment >= 0) {
            // The blanks before the prefix go with the comment.
            qsizetype start = comment;
            while (start > 0 && text[start - 1].isSpace())
                --start;
            raw.Comment = text.mid(start);
            text.truncate(start);
        }
    }
    const qsizetype equal = text.indexOf(QLatin1Char('='));
    raw.NoEquals = equal < 0;
    raw.Name = raw.NoEquals ? text : text.left(equal);
    if (!raw.NoEquals)
        raw.Items = SplitOuterCommas(text.mid(equal + 1)).ToStringList();
    return raw;
}

} // namespace

bool TVisualRect::Contains(double x, double y) const
{
    // A plain box may have a negative size, so the edges are put in order first: with Left 5 and a
    // right edge of 3, x from 3 to 5 is inside. The edges themselves count as inside.
    return x >= std::min(Left, Right()) && x <= std::max(Left, Right()) && y >= std::min(Top, Bottom())
        && y <= std::max(Top, Bottom());
}

// ---- TVisualObject ----

QString TVisualObject::Item(TSlot slot) const
{
    // Slot positions count from 1 and the item list from 0. A position below 1, or an item the
    // line does not have, gives empty text.
    const int position = SlotPosition(Directive, slot);
    return position >= 1 && position <= Items.size() ? Items[position - 1] : QString();
}

QString TVisualObject::Text() const
{
    if (NoEquals && Items.isEmpty())
        return Name + Comment;
    return Name + QLatin1Char('=') + Items.join(QLatin1Char(',')) + Comment;
}

QString TVisualObject::RowText(bool wholeCaption) const
{
    QString caption = Caption;
    if (!wholeCaption) {
        // The short form shows the piece after the last join, which comes from the comment line
        // nearest the directive.
        const qsizetype last = caption.lastIndexOf(kCaptionJoin);
        if (last >= 0)
            caption = caption.mid(last + 1);
    }
    QString text;
    // A caption that already shows the group's tag does not get it twice.
    if (!Group.isEmpty() && !caption.contains(BracketTagFor(Group)))
        text = BracketTagFor(Group);
    return text + caption + LockedTagFor(caption, Locked) + SnapTagFor(caption, SnapPosition)
        + SizeTagFor(caption, SnapSize);
}

bool TVisualObject::IsOnCard(int n) const
{
    // The mask has one character per card, "1" for shown, with card n at n - 1. A card past its
    // end counts as not shown.
    return n >= 1 && CardMask.size() >= n && CardMask[n - 1] == QLatin1Char('1');
}

void TVisualObject::SetOnCard(int n, bool on)
{
    if (n < 1)
        return;
    // Cards between the old end and n are filled in as not shown: switching card 5 on in "11"
    // gives "11001".
    while (CardMask.size() < n)
        CardMask += QLatin1Char('0');
    CardMask[n - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
}

bool TVisualObject::RedrawsPerCard() const
{
    // A place made of a label or an expression can differ from card to card, so such an object
    // cannot reuse one picture.
    return !PositionText.isEmpty() || VisualToolRow(ToolType).Rerender == 1;
}

bool TVisualObject::HasDataTool() const
{
    return IsDataTool(ToolType);
}

// ---- The card ----

TVisualCard VisualCardOf(const TDeckScript& script)
{
    TVisualCard card;
    // The script keeps the card's sides in centimetres; the model works in script units
    // throughout.
    card.Width = CmToUnit(script.Unit, script.CardWidth);
    card.Height = CmToUnit(script.Unit, script.CardHeight);
    card.InlineComment = script.GetDoubleCommentPrefix();
    card.CommentPrefix = script.GetCommentPrefix();
    card.CardCount = script.CardCount > 0 ? script.CardCount : 1;
    // With this set, Rewrite leaves a range that covers all cards empty instead of writing it as
    // numbers. It holds only when the script gives no count and the cards match the linked rows.
    card.OmitFullRange = !script.CardCountGiven && script.LinkedRowCount > 0 && script.CardCount == script.LinkedRowCount;
    return card;
}

TVisualCard VisualCardOf(TDeck& deck)
{
    TVisualCard card = VisualCardOf(deck.Script());
    // Cards drawn over a loaded store keep their own count.
    card.OmitFullRange = card.OmitFullRange || deck.Window.StoreLoaded;
    // An origin percentage of 0 stands for none given and is taken as 100.
    card.OriginPercentX = deck.Run.OriginPercentX != 0 ? deck.Run.OriginPercentX : 100;
    card.OriginPercentY = deck.Run.OriginPercentY != 0 ? deck.Run.OriginPercentY : 100;
    // Names and values are added in step, so an index found by LabelIndex serves both lists.
    for (int k = 0; k < deck.Run.Labels.Count(); ++k) {
        card.LabelNames << deck.Run.Labels.Name(k);
        card.LabelValues << deck.Run.Labels.Value(k);
    }
    // The card only borrows the run, and the model copies this pointer with the card; the deck
    // must outlive both.
    card.Run = &deck.Run;
    return card;
}

// ---- The model ----

TVisualModel::TVisualModel(const TVisualCard& card) : m_card(card) {}

void TVisualModel::SetCard(const TVisualCard& card)
{
    const int cards = m_card.CardCount;
    m_card = card;
    // The count is raised to at least 1 before the objects are read, because their masks are built
    // from it and the clamp below needs a range that is not empty.
    m_card.CardCount = std::max(1, m_card.CardCount);
    for (TVisualObject& object : m_objects)
        ReadFields(object);
    // Observers hear of the cards only when their number changed, after the current card has been
    // pulled into the new range.
    if (m_card.CardCount != cards) {
        m_currentCard = std::clamp(m_currentCard, 1, m_card.CardCount);
        NotifyCards();
    }
}

void TVisualModel::SetCurrentCard(int card)
{
    const int wanted = std::clamp(card, 1, m_card.CardCount);
    // Compared after clamping, so asking for card 9 of 5 while card 5 is shown notifies no one.
    if (wanted == m_currentCard)
        return;
    m_currentCard = wanted;
    NotifyCards();
}

void TVisualModel::NotifyTouched()
{
    // The list of touched objects is passed on but not emptied here.
    if (m_observer && !m_touched.empty())
        m_observer->ObjectsChanged(m_touched);
}

void TVisualModel::NotifyRows()
{
    if (m_observer)
        m_observer->RowsChanged();
}

void TVisualModel::NotifyCards()
{
    if (m_observer)
        m_observer->CardsChanged();
}

void TVisualModel::NotifyFrames()
{
    if (m_observer)
        m_observer->FramesChanged();
}

bool TVisualModel::IsComment(const QString& line) const
{
    // Every line starts with an empty prefix, so without this test a script with no prefix would
    // be all comments. The match is at the very start: a line with blanks before the prefix is no
    // comment here.
    return !m_card.CommentPrefix.isEmpty() && line.startsWith(m_card.CommentPrefix);
}

QStringList TVisualModel::CommentsAbove(int line) const
{
    QStringList kept;
    // Walks upwards and prepends, so the comments keep their order. The first line that is no
    // comment, even a blank one, ends the block.
    for (int above = line - 1; above >= 0 && IsComment(m_lines[above]); --above)
        kept.prepend(m_lines[above]);
    return kept;
}

std::vector<TNamedFrame> TVisualModel::NamedFrames(int upToLine) const
{
    std::vector<TNamedFrame> frames;
    for (const TVisualFrame& frame : m_frames) {
        // A line can name only frames defined above it. Frames added since have a negative Line
        // and so are visible to all lines read from the section.
        if (frame.Line < upToLine && !frame.Deleted)
            frames.push_back({frame.Name, &frame.Coords});
    }
    return frames;
}

void TVisualModel::ReadCaption(TVisualObject& object, const QStringList& kept) const
{
    object.KeptLines = kept;
    // An object without comments takes the tool's own caption and the current snap switches; Load
    // turns these off while it reads.
    if (kept.isEmpty()) {
        object.Locked = false;
        object.Group.clear();
        object.Caption = VisualToolRow(object.ToolType).Caption.toString();
        object.SnapPosition = m_snapPosition;
        object.SnapSize = m_snapSize;
        return;
    }
    QStringList pieces;
    for (const QString& line : kept)
        pieces << line.mid(m_card.CommentPrefix.size());
    QString caption = pieces.join(kCaptionJoin);
    // The tags are taken from the joined text one after another, and what is left becomes the
    // caption.
    object.Locked = TakeLockedTag(caption);
    object.Group = TakeBracketTag(caption);
    object.SnapPosition = TakeSnapTag(caption);
    object.SnapSize = TakeSizeTag(caption);
    object.Caption = caption;
}

// Works out the shown fields from Items and the card without changing Items, so it can be repeated
// after a change of either. Kept texts such as RangeText, DataLabel and PositionText stand beside
// the worked-out values so that the line can be written back with its labels.
void TVisualModel::ReadFields(TVisualObject& object) const
{
    const int row = object.ToolType;
    const QString fullRange = m_card.FullRange();
    QString frame;
    // Frame references are expanded first, so that the four coordinates take up four items and
    // what follows stands at its usual index. A new object, with a negative Line, may use any
    // frame that is not deleted.
    const QString params
        = ExpandFrameRefs(object.Items.join(QLatin1Char(',')).trimmed(),
                          NamedFrames(object.Line < 0 ? INT_MAX : object.Line), frame);
    TStringListD split;
    split.SetDelimitedText(params);
    QStringList items = split.ToStringList();
    QString keptRange;
    if (!items.isEmpty()) {
        // Replaced before the test for braces below, which would otherwise keep the text as a
        // fixed range. The object then counts as shown on all cards.
        if (IsDataTool(row) && IsLabelCountRange(items[0]))
            items[0] = fullRange;
        // Commas inside parentheses belong to the range; joining these items keeps data and
        // position from sliding to the right.
        JoinParenItems(items, 0);
        const QString first = items[0];
        // A range with braces or brackets is kept as written for saving. For showing, a known
        // label is replaced by its value and anything else by all cards. LABELRANGE is left out
        // here because it is taken apart further down.
        if (HasBraces(first) || (!first.contains(QLatin1String("LABELRANGE("), Qt::CaseInsensitive) && HasBrackets(first))) {
            keptRange = first;
            const int label = IsBracketed(first.trimmed()) ? LabelIndex(m_card.LabelNames, first) : -1;
            items[0] = label >= 0 ? Unquote(m_card.LabelValues.value(label)) : fullRange;
        }
    }

    QString range;
    QString data;
    object.Position.clear();
    object.PositionText.clear();
    // One variable item is enough to keep all four as text: "[x],2,3,4" is stored whole, since a
    // place with one unknown value cannot be shown as a rectangle.
    const auto variable = [&items](int first) {
        for (int k = first; k < first + 4 && k < items.size(); ++k)
            if (IsVariableItem(items[k]))
                return JoinFrom(items, first, first + 3);
        return QString();
    };
    // State tools have no data or place: the parameters start at item 1 after a range, or at item
    // 0 without one. Position stays empty, so ReadRect finds no place.
    if (IsStateTool(row)) {
        if (ToolHasRange(row)) {
            range = items.value(0);
            object.Params = JoinFrom(items, 1);
        } else {
            range = fullRange;
            keptRange.clear();
            object.Params = JoinFrom(items, 0);
        }
    } else {
        // Data tools hold range, data, place and parameters, so the place is items 2 to 5 and the
        // parameters start at 6. For other tools the place is items 1 to 4 and the parameters
        // start at 5.
        const int first = IsDataTool(row) ? 2 : 1;
        range = items.value(0);
        if (IsDataTool(row))
            data = items.value(1);
        // Missing items are filled with empty text, so Position has the four entries that ReadRect
        // and ItemsForRect test for.
        for (int k = first; k < first + 4; ++k)
            object.Position << items.value(k);
        object.PositionText = variable(first);
        object.Params = JoinFrom(items, first + 4);
    }
    // The rectangle does not tell at which corner a line starts, so the direction is kept beside
    // it. VisualObjectToLine needs it to put the corners back in order.
    switch (row) {
    case kToolLine: case kToolTrack: object.LineDirection = LineDirectionOf(items, 1, true); break;
    case kToolLineRect: case kToolTrackRect: object.LineDirection = LineDirectionOf(items, 1, false); break;
    default: object.LineDirection = kNoDirection; break;
    }

    // A label range shows the object by its label's value for the card.
    QString rangeLabel;
    QString rangeValue;
    if (row != kToolFont && range.contains(QLatin1String("LABELRANGE("), Qt::CaseInsensitive)) {
        LabelRangeArgs(range, rangeLabel, rangeValue);
        range = fullRange;
    }
    const int rangeLabelIndex = rangeLabel.isEmpty() ? -1 : LabelIndex(m_card.LabelNames, rangeLabel);
    // A label that is not on the card's list clears all three fields; the object is then on all
    // cards, as the range was set to the full one above.
    if (rangeLabelIndex >= 0) {
        object.RangeLabel = rangeLabel;
        object.RangeLabelValue = m_card.LabelValues.value(rangeLabelIndex);
        object.RangeValue = rangeValue;
    } else {
        object.RangeLabel.clear();
        object.RangeLabelValue.clear();
        object.RangeValue.clear();
    }
    const int dataLabel = IsBracketed(data.trimmed()) ? LabelIndex(m_card.LabelNames, data) : -1;
    object.DataLabel = dataLabel >= 0 ? data.trimmed() : QString();
    // Data holds the label's value for showing, while DataLabel keeps the name for saving. Text
    // that is no known label is its own data.
    object.Data = dataLabel >= 0 ? m_card.LabelValues.value(dataLabel) : data;
    object.RangeText = keptRange;
    // Without a run the function stays empty, and the range is read without working out its
    // braces.
    std::function<QString(const QString&)> expand;
    if (m_card.Run) {
        TCardRun* run = m_card.Run;
        expand = [run](const QString& text) { return run->ExpandBraces(text, false); };
    }
    object.CardMask = RangeToVisibility(range, m_card.CardCount, expand);
    object.Frame = frame;
    // Only switches the lock on; a lock read from the caption stays as it is.
    if (!object.PositionText.isEmpty())
        object.Locked = true;
    // Needs Position, so it comes last. It also drops a place taken from the drawing until
    // SetDrawnRect supplies it again.
    object.Rect = ReadRect(object);
}

// Starts over with a new section: objects, frames, selection, drag and undo history are dropped.
// The id counter goes on, so an id from before is not given to a new object.
void TVisualModel::Load(const QStringList& lines)
{
    m_lines = lines;
    m_objects.clear();
    m_frames.clear();
    m_objectLine.assign(size_t(lines.size()), false);
    m_selection.clear();
    m_selectedFrame = -1;
    m_drag = TDrag();
    m_nudges = TNudgeRun();
    m_history.clear();
    m_undoIndex = -1;
    m_touched.clear();
    m_modified = false;
    m_trailingComments.clear();
    // Objects read without tags get no switches of the boxes.
    const bool snapPosition = std::exchange(m_snapPosition, false);
    const bool snapSize = std::exchange(m_snapSize, false);
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        // Lines skipped here or further down stay in m_lines, from where Lines writes them back
        // unchanged.
        if (line.trimmed().isEmpty() || IsComment(line))
            continue;
        const TRawLine raw = SplitRawLine(line, m_card.InlineComment);
        // Upper case serves the lookup alone; the object keeps the name as it was typed.
        const QString name = raw.Name.trimmed().toUpper();
        if (IsAngled(name)) {
            TStringListD items;
            items.SetDelimitedText(raw.Items.join(QLatin1Char(',')));
            // Only four items make a frame. A line in angle brackets with another number of items
            // is kept as a plain line.
            if (items.Count() == 4) {
                TVisualFrame frame;
                frame.Name = Unangle(raw.Name.trimmed());
                std::function<QString(const QString&)> expand;
                if (m_card.Run) {
                    TCardRun* run = m_card.Run;
                    expand = [run](const QString& text) { return run->ExpandBraces(text, false); };
                }
                frame.Coords.ParseCoords(items.ToStringList(), m_card.Height, m_card.Width, expand);
                frame.Line = index;
                m_frames.push_back(frame);
            }
            continue;
        }
        const int row = VisualToolRowOf(name);
        const int directive = CommandId(name);
        // The name must be known both as a tool and as a directive; otherwise the line is no
        // object and passes through untouched.
        if (row == 0 || directive == 0)
            continue;
        TVisualObject object;
        object.Id = m_nextId++;
        object.Directive = directive;
        object.ToolType = row;
        object.Geometry = VisualToolGeometry(row);
        object.Line = index;
        object.Name = raw.Name;
        object.Items = raw.Items;
        // The items as read, against which SetItems later decides whether the object differs from
        // its line.
        object.Written = raw.Items;
        object.Comment = raw.Comment;
        object.NoEquals = raw.NoEquals;
        if (const qsizetype prefix = raw.Comment.indexOf(m_card.InlineComment); prefix >= 0)
            object.InlineComment = raw.Comment.mid(prefix + m_card.InlineComment.size());
        const QStringList kept = CommentsAbove(index);
        object.CommentLines = int(kept.size());
        // The directive and the comments above it form one block, which Lines replaces as a whole.
        for (int k = index - object.CommentLines; k <= index; ++k)
            m_objectLine[size_t(k)] = true;
        // Must come before ReadFields: it sets Locked from the tags and would otherwise undo the
        // lock that a variable position brings.
        ReadCaption(object, kept);
        ReadFields(object);
        m_objects.push_back(object);
    }
    // The comments that close the section.
    QStringList closing;
    for (int above = int(lines.size()) - 1; above >= 0 && IsComment(lines[above]); --above)
        closing.prepend(lines[above].mid(m_card.CommentPrefix.size()));
    m_trailingComments = closing.join(kCaptionJoin);
    // The switches were off only for reading and now apply again to new objects.
    m_snapPosition = snapPosition;
    m_snapSize = snapSize;
    Renumber();
    NotifyRows();
    NotifyFrames();
}

void TVisualModel::Renumber()
{
    for (size_t k = 0; k < m_objects.size(); ++k)
        m_objects[k].Index = int(k);
}

QStringList TVisualModel::CaptionLines(const TVisualObject& object) const
{
    const QString toolCaption = VisualToolRow(object.ToolType).Caption.toString();
    // An object with the tool's own caption and no tags needs no comment, so none is written above
    // it.
    if (object.Caption == toolCaption && !object.Locked && object.Group.isEmpty() && !object.SnapPosition
        && !object.SnapSize)
        return {};
    TStringListD pieces;
    // RowText gives one text; splitting it at the join makes each piece a comment line of its own,
    // the reverse of what ReadCaption does.
    pieces.SetDelimiter(kCaptionJoin);
    pieces.SetDelimitedText(object.RowText(true));
    QStringList lines;
    for (int k = 0; k < pieces.Count(); ++k)
        lines << m_card.CommentPrefix + pieces[k];
    return lines;
}

QStringList TVisualModel::ObjectLines(const TVisualObject& object) const
{
    // Caption and directive are judged apart, so an edit to one leaves the other as it was read. A
    // new object has no line to fall back on and is always built from its fields.
    QStringList lines = object.CaptionEdited || object.Line < 0 ? CaptionLines(object) : object.KeptLines;
    lines << (object.Edited || object.CommentEdited || object.Line < 0 ? object.Text() : m_lines[object.Line]);
    return lines;
}

// For the lines A, P, B, where P is no object, the objects in the order B, A give B, P, A. With A
// deleted the result is B, P; with C added it is A, P, B, C.
QStringList TVisualModel::Lines() const
{
    // The objects take the places of the objects read, in the command
    // list's order; objects beyond them follow the last one, or, in a
    // section that had none, come before its closing comments.
    // Blocks of the section as read: kept comments and the directive line.
    std::vector<std::pair<int, int>> blocks;
    {
        int index = 0;
        while (index < m_lines.size()) {
            if (!m_objectLine[size_t(index)]) {
                ++index;
                continue;
            }
            int end = index;
            // A marked block ends in its directive, which is no comment, so this walk stops within
            // the section.
            while (IsComment(m_lines[end]))
                ++end;
            blocks.emplace_back(index, end);
            index = end + 1;
        }
    }
    QStringList out;
    // Frames added since come first: every line below may name them.
    std::vector<int> frameAt(size_t(m_lines.size()), -1);
    for (size_t k = 0; k < m_frames.size(); ++k) {
        const TVisualFrame& frame = m_frames[k];
        // Deleted frames are noted too, because their line has to be found and left out below.
        if (frame.Line >= 0)
            frameAt[size_t(frame.Line)] = int(k);
        else if (!frame.Deleted)
            out << FrameLine(frame);
    }
    size_t next = 0;
    const auto emitRest = [&] {
        for (; next < m_objects.size(); ++next)
            out << ObjectLines(m_objects[next]);
    };
    int closingStart = int(m_lines.size());
    // Afterwards closingStart is the first of the comments at the end, or the number of lines if
    // there are none.
    while (closingStart > 0 && IsComment(m_lines[closingStart - 1]))
        --closingStart;
    size_t block = 0;
    for (int index = 0; index < m_lines.size();) {
        if (block < blocks.size() && index == blocks[block].first) {
            if (next < m_objects.size())
                out << ObjectLines(m_objects[next++]);
            index = blocks[block].second + 1;
            // After the last block the remaining objects follow at once, ahead of plain lines that
            // come later.
            if (++block == blocks.size())
                emitRest();
            continue;
        }
        if (blocks.empty() && index == closingStart)
            emitRest();
        // A changed frame is written anew in its old place, a deleted one leaves no line, and an
        // untouched one falls through to its original text.
        if (const int frame = frameAt[size_t(index)]; frame >= 0 && (m_frames[size_t(frame)].Deleted || m_frames[size_t(frame)].Edited)) {
            if (!m_frames[size_t(frame)].Deleted)
                out << FrameLine(m_frames[size_t(frame)]);
        } else {
            out << m_lines[index];
        }
        ++index;
    }
    // Does nothing if the objects are already out. It is needed for a section with no objects read
    // and no closing comments, including an empty one.
    emitRest();
    return out;
}

QString TVisualModel::SaveVisualSection() const
{
    QString text;
    // The last line gets its line feed too; a section without lines gives empty text.
    for (const QString& line : Lines())
        text += line + QLatin1Char('\n');
    return text;
}

const TVisualObject* TVisualModel::Object(int id) const
{
    // The pointer leads into m_objects and is good only until objects are added or removed. An
    // unknown id gives a null pointer.
    const auto found = std::find_if(m_objects.begin(), m_objects.end(), [id](const TVisualObject& o) { return o.Id == id; });
    return found != m_objects.end() ? &*found : nullptr;
}

TVisualObject* TVisualModel::Find(int id)
{
    return const_cast<TVisualObject*>(std::as_const(*this).Object(id));
}

int TVisualModel::ObjectAt(double x, double y) const
{
    // Searched from the last object to the first, so the later one wins where two overlap. Objects
    // without a place are passed over, and 0 means that nothing was hit.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if (it->Rect && it->Rect->Contains(x, y))
            return it->Id;
    }
    return 0;
}

bool TVisualModel::ShownOnCard(const TVisualObject& object, int card) const
{
    if (!object.RangeLabelValue.isEmpty()) {
        // Takes the item of the label's value that falls to this card and compares it with
        // RangeValue, where an empty one counts as "1".
        const QString item = PickSeqValue(m_card.FullRange(), object.RangeLabelValue, card, false);
        const QString value = object.RangeValue.isEmpty() ? QStringLiteral("1") : object.RangeValue;
        static const QString kOperators = QStringLiteral("=><@#");
        const bool condition = std::any_of(value.begin(), value.end(), [](QChar c) { return kOperators.contains(c); });
        // Without an operator the texts must be equal, including case.
        if (!condition)
            return item == value;
        if (!m_card.Run)
            return false;
        // The item is set in front of the value to form a condition: "5" and ">3" are worked out
        // as "5>3". Without a run this is not possible, and the object counts as not shown.
        return m_card.Run->EvalCondition(item + value, m_card.Run->Counters);
    }
    return object.IsOnCard(card);
}

// ---- Lines ----

QString TVisualModel::VisualObjectToLine(const TVisualObject& object, const TVisualLineFlags& flags) const
{
    // The parts are added in the order range, data, position, parameters. Each but the last brings
    // its own comma, and the one left over is cut when there are no parameters.
    const int row = object.ToolType;
    const QString fullRange = m_card.FullRange();
    QString line;
    if (flags.WithName)
        line = VisualToolRow(row).Directive.toString() + QLatin1Char('=');
    if (ToolHasRange(row)) {
        QString range;
        // The kept text goes first. Drawing uses the full range, or none, in place of the label;
        // saving writes for instance LABELRANGE([NAME],2), or LABELRANGE([NAME]) without a value.
        if (!object.RangeLabelValue.isEmpty()) {
            if (!object.RangeText.isEmpty())
                range = object.RangeText;
            else if (flags.ForDrawing)
                range = flags.OmitFullRange ? QString() : fullRange;
            else if (flags.WithRangeValue && !object.RangeValue.isEmpty())
                range = QStringLiteral("LABELRANGE(") + object.RangeLabel + QLatin1Char(',') + object.RangeValue
                    + QLatin1Char(')');
            else
                range = QStringLiteral("LABELRANGE(") + object.RangeLabel + QLatin1Char(')');
        } else if (!object.RangeText.isEmpty()) {
            range = object.RangeText;
        } else if (!object.DataLabel.isEmpty() && !object.CardMask.contains(QLatin1Char('0'))) {
            // With the data label [NAME] and no card switched off, the saved range is "1-{(NAME)}"
            // in quotes, so it names the label instead of a fixed number of cards.
            if (flags.ForDrawing)
                range = flags.OmitFullRange ? QString() : fullRange;
            else
                range = QStringLiteral("\"1-{(") + Unbracket(object.DataLabel) + QStringLiteral(")}\"");
        } else {
            range = QuoteIfNeeded(VisibilityToRange(object.CardMask));
            // Cleared only when the mask covers all cards; the comma below still holds the item's
            // place.
            if (flags.OmitFullRange && range == fullRange)
                range.clear();
        }
        line += range + QLatin1Char(',');
    }
    if (IsDataTool(row)) {
        // Drawing needs the value itself, quoted only where necessary. Saving writes the label's
        // name, or else the data in quotes.
        if (flags.ForDrawing)
            line += NeedsQuotes(object.Data) ? AddQuotes(object.Data) : object.Data;
        else
            line += object.DataLabel.isEmpty() ? AddQuotes(object.Data) : object.DataLabel;
        line += QLatin1Char(',');
    }
    if (object.Geometry != TVisualGeometry::None) {
        QStringList position;
        // The sources are tried in order: the kept text, the frame's name, the items as read, and
        // last the rectangle. An object without a rectangle falls back on its items.
        if (!object.PositionText.isEmpty()) {
            position << object.PositionText;
        } else if (const int frame = FrameOf(object); !flags.CoordsInsteadOfFrame && frame >= 0) {
            position << QLatin1Char('<') + m_frames[size_t(frame)].Name + QLatin1Char('>');
        } else if (flags.OwnPosition || !object.Rect) {
            position = object.Position;
        } else {
            // The rectangle relative to the card, in work pixels.
            const double sx = m_card.Width != 0 ? m_card.WorkPixelsX() / m_card.Width : 0;
            // FormatPosition takes distances in work pixels. On a side of 6 units and 600 work
            // pixels the scale is 100, so a place at 1.5 becomes 150. A side of 0 gives 0 instead
            // of a division by zero.
            const double sy = m_card.Height != 0 ? m_card.WorkPixelsY() / m_card.Height : 0;
            const TVisualRect& r = *object.Rect;
            const double left = r.Left * sx;
            const double top = r.Top * sy;
            const double right = r.Right() * sx;
            const double bottom = r.Bottom() * sy;
            const auto x = [&](double value, bool size) {
                return FormatPosition(value, m_card.WorkPixelsX(), m_card.HSteps, size ? object.SnapSize : object.SnapPosition,
                                      size, m_card.OriginPercentX);
            };
            const auto y = [&](double value, bool size) {
                return FormatPosition(value, m_card.WorkPixelsY(), m_card.VSteps, size ? object.SnapSize : object.SnapPosition,
                                      size, m_card.OriginPercentY);
            };
            if (object.Geometry == TVisualGeometry::Line) {
                // The direction decides which corner is the first point. With left 1, top 2, right
                // 5 and bottom 6, kRightUp runs from the bottom left to the top right: 1,6,5,2
                // before scaling and formatting.
                switch (object.LineDirection) {
                case kRightUp: position << x(left, false) << y(bottom, false) << x(right, true) << y(top, true); break;
                case kLeftDown: position << x(right, false) << y(top, false) << x(left, true) << y(bottom, true); break;
                case kLeftUp: position << x(right, false) << y(bottom, false) << x(left, true) << y(top, true); break;
                default: position << x(left, false) << y(top, false) << x(right, true) << y(bottom, true); break;
                }
            } else if (object.Geometry == TVisualGeometry::SignedBox) {
                // The same rectangle with kRightUp gives 1,6,4,-4: the starting corner and then
                // signed sizes, negative for leftwards or upwards.
                switch (object.LineDirection) {
                case kRightUp: position << x(left, false) << y(bottom, false) << x(right - left, true) << y(top - bottom, true); break;
                case kLeftDown: position << x(right, false) << y(top, false) << x(left - right, true) << y(bottom - top, true); break;
                case kLeftUp: position << x(right, false) << y(bottom, false) << x(left - right, true) << y(top - bottom, true); break;
                default: position << x(left, false) << y(top, false) << x(right - left, true) << y(bottom - top, true); break;
                }
            } else {
                // The size itself, not the difference of two far places.
                position << x(left, false) << y(top, false) << x(r.Width * sx, true) << y(r.Height * sy, true);
            }
        }
        line += position.join(QLatin1Char(',')) + QLatin1Char(',');
    }
    const QString trailing = flags.ForDrawing ? LabelsToExpressions(object.Params, m_card.LabelNames) : object.Params;
    // Cuts the comma of the last part. If nothing was written after the name, it cuts the "=" and
    // leaves the bare directive.
    if (trailing.isEmpty())
        line.chop(1);
    else
        line += trailing;
    if (flags.WithInlineComment && !object.InlineComment.isEmpty())
        line += m_card.InlineComment + object.InlineComment;
    return line;
}

QString TVisualModel::DrawingParameters(const TVisualObject& object) const
{
    TVisualLineFlags flags;
    flags.WithName = false;
    flags.ForDrawing = true;
    // ReadFields has already expanded a frame into Position, so the coordinates are at hand and
    // the drawing needs no frame names.
    flags.CoordsInsteadOfFrame = true;
    flags.WithInlineComment = false;
    flags.OwnPosition = true;
    QString line = VisualObjectToLine(object, flags);
    // Labels in the range, the data and the position are worked out for the
    // card shown.
    return LabelsToExpressions(line, m_card.LabelNames);
}

// Serves objects whose items give no readable place. An unknown id or an object without geometry
// is ignored, and the line itself is neither changed nor marked.
void TVisualModel::SetDrawnRect(int id, const TVisualRect& rect)
{
    TVisualObject* object = Find(id);
    if (!object || object->Geometry == TVisualGeometry::None)
        return;
    // Only a place the parameters do not give follows the drawing.
    if (!ReadRect(*object))
        object->Rect = rect;
}

// ---- New objects ----

void TVisualModel::SetSnapDefaults(bool position, bool size)
{
    m_snapPosition = position;
    m_snapSize = size;
}

int TVisualModel::AddToolObject(int toolRow)
{
    const TVisualTools& tool = VisualToolRow(toolRow);
    // Returns 0 for a row that is no placeable tool, before an id is used up.
    if (toolRow <= kToolComment || toolRow >= VisualToolCount)
        return 0;
    TVisualObject object;
    object.Id = m_nextId++;
    object.ToolType = toolRow;
    object.Directive = CommandId(tool.Directive.toString());
    object.Geometry = VisualToolGeometry(toolRow);
    // Reads an empty comment list, which gives the tool's caption and the snap switches set by
    // SetSnapDefaults.
    ReadCaption(object, {});
    object.CaptionEdited = true;
    object.CardMask = RangeToVisibility(m_card.FullRange(), m_card.CardCount);
    if (tool.DefaultData)
        object.Data = QLatin1String(tool.DefaultData);
    object.Params = QLatin1String(tool.DefaultTrailing);
    // The placement is a comma text; split, it fills the entries of Position.
    if (object.Geometry != TVisualGeometry::None)
        object.Position = m_placement.NextPlacement(tool.DefaultWidth, tool.DefaultHeight).split(QLatin1Char(','));
    if (object.Geometry == TVisualGeometry::Line || object.Geometry == TVisualGeometry::SignedBox)
        object.LineDirection = kRightDown;
    // Comes after all fields are set: it writes them as a line and reads that line back, which
    // gives the object its Items, mask and rectangle.
    Rewrite(object);
    m_objects.push_back(object);
    Renumber();
    m_modified = true;
    NotifyRows();
    return object.Id;
}

// ---- Selection ----

void TVisualModel::Select(int id)
{
    m_selection.clear();
    AddToSelection(id);
}

void TVisualModel::SelectFrame(int index)
{
    m_selection.clear();
    // An index out of range or a deleted frame selects nothing. Objects and a frame are never
    // selected together, as each way of selecting clears the other.
    m_selectedFrame = index >= 0 && index < int(m_frames.size()) && !m_frames[size_t(index)].Deleted ? index : -1;
}

void TVisualModel::AddToSelection(int id)
{
    // The frame loses its selection even when the id is unknown or already selected. New ids go to
    // the end, so the list keeps the order of selecting.
    m_selectedFrame = -1;
    if (Object(id) && !IsSelected(id))
        m_selection.push_back(id);
}

bool TVisualModel::IsSelected(int id) const
{
    return std::find(m_selection.begin(), m_selection.end(), id) != m_selection.end();
}

// ---- Places ----

std::optional<TVisualRect> TVisualModel::ReadRect(const TVisualObject& object) const
{
    if (object.Geometry == TVisualGeometry::None || object.Position.size() != 4)
        return std::nullopt;
    double values[4];
    for (int k = 0; k < 4; ++k) {
        // Even entries are horizontal and measured against the width, odd ones against the height.
        // A single unreadable value leaves the object without a place.
        const std::optional<double> value = ReadValue(object.Position[k], k % 2 == 0 ? m_card.Width : m_card.Height);
        if (!value)
            return std::nullopt;
        values[k] = *value;
    }
    if (object.Geometry == TVisualGeometry::Line) {
        // The points may come in any order: 5,1,2,4 gives left 2, top 1, width 3 and height 3.
        const double left = std::min(values[0], values[2]);
        const double top = std::min(values[1], values[3]);
        return TVisualRect{left, top, std::max(values[0], values[2]) - left, std::max(values[1], values[3]) - top};
    }
    if (object.Geometry == TVisualGeometry::SignedBox) {
        // A negative size reaches back from the starting corner: x 5 with width -3 gives left 2
        // and width 3.
        const double left = std::min(values[0], values[0] + values[2]);
        const double top = std::min(values[1], values[1] + values[3]);
        return TVisualRect{left, top, std::abs(values[2]), std::abs(values[3])};
    }
    // Taken as written, so a negative size stays negative; Contains allows for that.
    return TVisualRect{values[0], values[1], values[2], values[3]};
}

QString TVisualModel::WriteValue(double value, const QString& was, bool horizontal, bool snap, bool isSize) const
{
    const double side = horizontal ? m_card.Width : m_card.Height;
    const double work = horizontal ? m_card.WorkPixelsX() : m_card.WorkPixelsY();
    const double steps = horizontal ? m_card.HSteps : m_card.VSteps;
    // The new text keeps the form of the old one: a percentage stays a percentage, anything else
    // is written in script units.
    if (was.trimmed().endsWith(QLatin1Char('%'))) {
        const double distance = side != 0 ? value * work / side : 0;
        return FormatPosition(distance, work, steps, snap, isSize, horizontal ? m_card.OriginPercentX : m_card.OriginPercentY);
    }
    double shown = value;
    // The step is a share of the card's side: 20 steps make 5 % each, so on a side of 8 a place
    // snapped to 40 % is written as 3.2.
    if (snap && steps > 0 && side != 0)
        shown = RoundToStep(isSize, value * 100 / side, 100 / steps) * side / 100;
    const double rounded = std::round(shown * kDecimals) / kDecimals;
    // A tiny negative value rounds to -0, which would show its sign; it is replaced by a plain 0.
    return FloatToDotStr(rounded == 0 ? 0 : rounded);
}

bool TVisualModel::ItemsForRect(const TVisualObject& object, const TVisualRect& rect, QStringList& items) const
{
    // False means that items was not touched: there is no place, or it belongs to a label or an
    // expression and must stay as written.
    if (!object.Rect || !object.PositionText.isEmpty() || object.Position.size() != 4)
        return false;
    const std::array<TSlot, 4> place = PlaceSlots(object.Geometry);
    int positions[4];
    for (int k = 0; k < 4; ++k) {
        positions[k] = SlotPosition(object.Directive, place[size_t(k)]) - 1;
        // The items as written must hold the place itself (no frame, no
        // parentheses before it).
        if (positions[k] < 0 || positions[k] >= object.Items.size()
            || object.Items[positions[k]].trimmed() != object.Position[k].trimmed())
            return false;
    }
    // Starts from a full copy, so that range, data and parameters go through unchanged.
    items = object.Items;
    const auto item = [&](int k) -> const QString& { return object.Items[positions[k]]; };
    double values[4] = {rect.Left, rect.Top, rect.Width, rect.Height};
    if (object.Geometry == TVisualGeometry::Line) {
        // Each point keeps its side: the first point stays left (or right)
        // of the second, above (or below) it.
        const double x1 = *ReadValue(item(0), m_card.Width), x2 = *ReadValue(item(2), m_card.Width);
        const double y1 = *ReadValue(item(1), m_card.Height), y2 = *ReadValue(item(3), m_card.Height);
        values[0] = x1 <= x2 ? rect.Left : rect.Right();
        values[2] = x1 <= x2 ? rect.Right() : rect.Left;
        values[1] = y1 <= y2 ? rect.Top : rect.Bottom();
        values[3] = y1 <= y2 ? rect.Bottom() : rect.Top;
    } else if (object.Geometry == TVisualGeometry::SignedBox) {
        const double width = *ReadValue(item(2), m_card.Width);
        const double height = *ReadValue(item(3), m_card.Height);
        // A width of -3 means that the box starts at its right edge, so that edge is written as x
        // and the size stays negative.
        values[0] = width >= 0 ? rect.Left : rect.Right();
        values[2] = width >= 0 ? rect.Width : -rect.Width;
        values[1] = height >= 0 ? rect.Top : rect.Bottom();
        values[3] = height >= 0 ? rect.Height : -rect.Height;
    }
    // A line's second point is a place like its first; a box's size is a size.
    const bool sizes = object.Geometry != TVisualGeometry::Line;
    for (int k = 0; k < 4; ++k) {
        const bool isSize = sizes && k >= 2;
        // The old item is passed along so that each value keeps its own form, even where percent
        // and units are mixed in one line.
        items[positions[k]] = WriteValue(values[k], item(k), k % 2 == 0, isSize ? object.SnapSize : object.SnapPosition, isSize);
    }
    return true;
}

void TVisualModel::SetItems(TVisualObject& object, const QStringList& items)
{
    object.Items = items;
    // Going back to the items as read clears the mark, and Lines then returns the original line
    // letter for letter.
    object.Edited = items != object.Written;
    ReadFields(object);
}

void TVisualModel::Rewrite(TVisualObject& object, bool ownPosition)
{
    TVisualLineFlags flags;
    flags.OwnPosition = ownPosition;
    // The inline comment stays in the object's Comment field, from which Text adds it; writing it
    // here as well is not needed.
    flags.WithInlineComment = false;
    flags.OmitFullRange = m_card.OmitFullRange;
    // The built line is split by the same routine that Load uses, so the items have the same form
    // as items read from a section.
    const TRawLine raw = SplitRawLine(VisualObjectToLine(object, flags), m_card.InlineComment);
    object.Name = raw.Name;
    object.NoEquals = raw.NoEquals;
    SetItems(object, raw.Items);
    // Set after SetItems, which would clear the mark when the items match those read, although the
    // name or the "=" may have changed.
    object.Edited = true;
}

QString TVisualModel::FrameLine(const TVisualFrame& frame) const
{
    // Per cent of the card, as the section writes positions (two decimals,
    // else an exact fraction).
    const double w = m_card.WorkPixelsX();
    const double h = m_card.WorkPixelsY();
    const TFrameCoo& c = frame.Coords;
    // Turns percent into work pixels for FormatPosition: 25 on a side of 400 gives 100. Snapping
    // is off, so the frame keeps its exact place.
    const QStringList values = {FormatPosition(c.Left * w / 100, w, m_card.HSteps, false, false),
                                FormatPosition(c.Top * h / 100, h, m_card.VSteps, false, false),
                                FormatPosition(c.Width * w / 100, w, m_card.HSteps, false, true),
                                FormatPosition(c.Height * h / 100, h, m_card.VSteps, false, true)};
    return QLatin1Char('<') + frame.Name + QStringLiteral(">=") + values.join(QLatin1Char(','));
}

// Asks for one card by giving it as both first and last. The number is passed on as it is, without
// being clamped to the card count.
TBuildRequest TVisualModel::PreviewRequest(int card)
{
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = card;
    request.Last = card;
    request.SingleCard = true;
    request.Interactive = false;
    request.StoreOff = true;
    return request;
}
