// Playing on the table: selecting (with the stack of cards lying on the
// selected one), dragging and sizing, turning, the wheel, double clicks that
// flip, roll and draw, discard decks gathered from the table, deck resets,
// laying a whole deck out, taking a chosen card, deleting, duplicating
// tokens and the tag sums of the table's quarters.
#include "table/TTableModel.h"

#include "store/TDMData.h"
#include "table/TRectList.h"
#include "table/TTableRunService.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Each edge is rounded by itself instead of rounding a corner and a size, so two rectangles that
// share an edge still share it afterwards.
TRect Edges(const QRectF& r)
{
    return {RoundHalfEvenInt(r.left()), RoundHalfEvenInt(r.top()), RoundHalfEvenInt(r.right()),
            RoundHalfEvenInt(r.bottom())};
}

// The deck's placement frames (DRAW->FRAME, DRAW->FRAMR): the last rule
// gives the list; a FRAMR anywhere makes the choice random.
std::pair<QString, bool> PlacementFrames(const QString& rules)
{
    QString reference;
    bool randomChoice = false;
    // Both prefixes are 11 characters long, so index 10 holds the E or R and mid(11) is the text
    // behind it. DRAW->FRAMRa followed by DRAW->FRAMEb yields the reference b with randomChoice
    // still true.
    const TStringListD list = SplitByExclamation(rules);
    for (int r = 0; r < list.Count(); ++r) {
        const QString rule = list[r].trimmed();
        if (rule.startsWith(QLatin1String("DRAW->FRAME")) || rule.startsWith(QLatin1String("DRAW->FRAMR"))) {
            reference = rule.mid(11);
            randomChoice = randomChoice || rule.at(10) == QLatin1Char('R');
        }
    }
    return {reference, randomChoice};
}

} // namespace

// ---- Selection ----

void TTableModel::ClearSelection()
{
    // Remembered before the fields are reset, so that the observer is told only when a selection
    // or a stack was really dropped.
    const bool had = m_selected >= 0 || !m_stackMembers.empty();
    m_selected = -1;
    m_stackMembers.clear();
    if (had && m_observer)
        m_observer->SelectionChanged();
}

void TTableModel::ShowDescription(int index)
{
    SetStatus(Description(index));
}

// An index outside the objects clears the selection. Choosing the object already selected changes
// nothing, so its stack stays as it was collected and nothing is brought forward again.
void TTableModel::Select(int index)
{
    if (index < 0 || index >= ObjectCount()) {
        ClearSelection();
        return;
    }
    if (index == m_selected)
        return;
    // Set before CollectStack runs, because that method reads m_selected and not a parameter.
    m_selected = index;
    ShowDescription(index);
    // The stack is what lies on the card as it lay when clicked; with
    // "Bring to front" the card, then its stack, come to the front.
    m_stackMembers.clear();
    if (m_options.MoveStacks && Object(index).IsCard())
        CollectStack();
    // The members come forward one after another in the order they were collected, lowest layer
    // first, so the stack keeps its inner order above the selected card. The loop relies on
    // indices staying the same while layers change.
    if (m_options.BringToFront) {
        BringToFront(index);
        for (int member : m_stackMembers)
            BringToFront(member);
    }
    if (m_observer)
        m_observer->SelectionChanged();
}

// Walks upwards once from the layer above the selected card and adds each card that overlaps the
// growing list. A card therefore joins through another: if B lies on the selected card and C lies
// only on B, C is taken too. Layers are used as positions in DrawingOrder, so the two must agree.
void TTableModel::CollectStack()
{
    const TTableObject& selected = Object(m_selected);
    TRectList stack;
    stack.Add(Edges(selected.Location), selected.Layer, -1);
    const std::vector<const TTableObject*> order = DrawingOrder();
    for (size_t layer = size_t(selected.Layer) + 1; layer < order.size(); ++layer) {
        const TTableObject& other = *order[layer];
        if (!other.IsCard())
            continue;
        const int index = IndexOfId(other.Id);
        if (stack.IndexOfKey(index) < 0 && stack.Overlaps(Edges(other.Location), other.Layer))
            stack.Add(Edges(other.Location), other.Layer, index);
    }
    // Entry 0 is the selected card itself, stored with the key -1, which is no object index and
    // must not reach m_stackMembers.
    for (int i = 1; i < stack.Count(); ++i)
        m_stackMembers.push_back(stack.KeyAt(i));
}

// Starts a click or a drag. DragSelection and MouseUp depend on the flags set here, and the state
// of Shift is kept because DoubleClick and TakeCard, which get no keys of their own, use it to
// choose the side a drawn card shows.
void TTableModel::MouseDown(int index, bool rightButton, const TTableKeys& keys)
{
    if (index < 0 || index >= ObjectCount()) {
        ClearSelection();
        m_leftDrag = m_rightDrag = false;
        return;
    }
    Select(index);
    m_leftDrag = !rightButton;
    m_rightDrag = rightButton;
    m_dragged = false;
    m_shiftAtDown = keys.Shift;
    m_dragStart = Object(index).Location.topLeft();
}

// Tells a move from a sizing by comparing the new size with the old one. Only a move carries the
// stack along; a sizing changes the selected object alone.
void TTableModel::DragSelection(const QRectF& rect, const TTableKeys& keys)
{
    if (m_selected < 0)
        return;
    const QRectF old = Object(m_selected).Location;
    // Recorded before the return for Ctrl below, since MouseUp gathers a discard deck only after a
    // drag, even when the object itself stayed where it was.
    if (rect != old)
        m_dragged = true;
    if (qFuzzyCompare(rect.width(), old.width()) && qFuzzyCompare(rect.height(), old.height())) {
        // With Ctrl a move only points at where the mouse is released.
        if (keys.Ctrl)
            return;
        // Taken from the copy of the old place, so the members shift by the same distance as the
        // selected object whatever MoveObject does to its Location.
        const QPointF offset = rect.topLeft() - old.topLeft();
        MoveObject(m_selected, rect);
        if (m_options.MoveStacks && !keys.Shift)
            for (int member : m_stackMembers)
                MoveObject(member, Object(member).Location.translated(offset));
        return;
    }
    QRectF sized = rect.normalized();
    // With a width from 0 to 100 the centre is 50; dragging the right side to 120 gives a half
    // width of 70, so the object then reaches from -20 to 120. The lower limit of 2 leaves at
    // least 4 in each direction, even when a side is dragged onto the centre.
    if (keys.Ctrl) {
        // The centre stays; the side dragged gives the half size.
        const QPointF centre = old.center();
        double halfWidth = old.width() / 2;
        double halfHeight = old.height() / 2;
        if (rect.left() != old.left())
            halfWidth = std::abs(centre.x() - rect.left());
        else if (rect.right() != old.right())
            halfWidth = std::abs(rect.right() - centre.x());
        if (rect.top() != old.top())
            halfHeight = std::abs(centre.y() - rect.top());
        else if (rect.bottom() != old.bottom())
            halfHeight = std::abs(rect.bottom() - centre.y());
        halfWidth = std::max(2.0, halfWidth);
        halfHeight = std::max(2.0, halfHeight);
        sized = QRectF(centre.x() - halfWidth, centre.y() - halfHeight, 2 * halfWidth, 2 * halfHeight);
    }
    sized.setWidth(std::max(1.0, sized.width()));
    sized.setHeight(std::max(1.0, sized.height()));
    MoveObject(m_selected, sized);
}

// Ends the drag and picks one result: a right button turns the object, a left drag aligns it, then
// either gathers a discard deck or looks up the card and snaps it to its frames.
void TTableModel::MouseUp(QPointF point, const TTableKeys& keys)
{
    const bool left = m_leftDrag;
    const bool right = m_rightDrag;
    const bool dragged = m_dragged;
    // Cleared before the early returns, so that no path leaves a drag open; Hover selects nothing
    // while m_leftDrag is set.
    m_leftDrag = m_rightDrag = m_dragged = false;
    if (right && m_selected >= 0) {
        Rotate(m_selected);
        return;
    }
    // A click that moved nothing (the first of a double click) ends there.
    if (!left || !dragged || m_selected < 0)
        return;
    // The cell is chosen by the object's centre, not its corner. With a width of 100, a left edge
    // at 160 has its centre at 210 and lands on 200, while a left edge at 140 has its centre at
    // 190 and lands on 100.
    if (m_options.AlignToGrid) {
        const QRectF r = Object(m_selected).Location;
        const double w = r.width();
        const double h = r.height();
        if (w > 0 && h > 0)
            MoveObject(m_selected, QRectF(std::trunc((r.left() + w / 2) / w) * w,
                                          std::trunc((r.top() + h / 2) / h) * h, w, h));
    }
    // A modifier held at the release turns the drop into a gathering. The selection goes first,
    // because GatherDiscard removes objects and that shifts the indices it holds.
    if (keys.Ctrl || keys.Shift || keys.Alt) {
        ClearSelection();
        GatherDiscard(point, keys);
        return;
    }
    const TTableObject& selected = Object(m_selected);
    if (selected.IsCard() && m_store)
        m_store->LocateCard(selected.CardNumber);
    if (!selected.Frames.isEmpty())
        SnapSelectionToFrame();
}

// Tries the objects from the highest index down and selects the first that contains the point. A
// left drag blocks this, or moving over another object would change what is being dragged.
void TTableModel::Hover(QPointF point)
{
    if (!m_options.AutoSelect || m_leftDrag)
        return;
    for (int i = ObjectCount() - 1; i >= 0; --i) {
        if (Object(i).Location.contains(point)) {
            Select(i);
            return;
        }
    }
}

// ---- Turning and the wheel ----

void TTableModel::Rotate(int index)
{
    if (index < 0 || index >= ObjectCount())
        return;
    // A token is drawn anew from its rotation, while a deck or card has its present picture turned
    // by one more quarter. DrawTokenFace reports the new picture itself, so only the others need
    // PictureChanged below.
    TTableObject& object = Object(index);
    object.StepRotation();
    if (object.IsToken())
        DrawTokenFace(index);
    else
        object.Picture = TurnedByQuarters(object.Picture, 1);
    if (!object.IsToken())
        PictureChanged(index);
    // Width and height change places about the same centre: an object of 60 by 90 at (0, 0) has
    // its centre at (30, 45) and becomes 90 by 60 at (-15, 15).
    QRectF location = object.Location;
    const QPointF centre = location.center();
    location.setSize(location.size().transposed());
    location.moveCenter(centre);
    MoveObject(index, location);
}

// Only the sign of steps counts, so one call moves one layer or changes a token by one. With Ctrl,
// a move past the lowest or the highest layer is ignored.
void TTableModel::Wheel(int steps, const TTableKeys& keys)
{
    if (m_selected < 0 || steps == 0)
        return;
    TTableObject& object = Object(m_selected);
    if (keys.Ctrl) {
        const int layer = object.Layer + (steps > 0 ? 1 : -1);
        if (layer >= 0 && layer < ObjectCount())
            MoveLayer(m_selected, layer);
        return;
    }
    if (object.IsToken() && !object.WheelLocked)
        RenderToken(m_selected, steps > 0 ? 1 : -1);
}

// ---- Double clicks ----

void TTableModel::DoubleClick()
{
    if (m_selected < 0)
        return;
    // Drawing can remove the deck or shift the indices, so the object is found again by its id
    // before its description is shown.
    const quint64 id = Object(m_selected).Id;
    TTableObject& object = Object(m_selected);
    if (object.IsCard()) {
        object.CardFaceUp = !object.CardFaceUp;
        if (object.CardFaceUp)
            object.LoadCardPicture(StoredCard(object.CardNumber));
        else
            ShowBack(object, object.BackCard, object.Color);
        PictureChanged(m_selected);
        ApplyCounterRules(object.Rules, QStringLiteral("DBCLCRD->CN"));
    } else if (object.IsToken()) {
        // A change of 0 makes RenderToken take the newly picked value, which is the roll; the
        // wheel passes 1 or -1 to step the present one.
        if (!object.DoubleClickLocked)
            RenderToken(m_selected, 0);
    } else {
        DrawFromDeck(m_selected, !m_shiftAtDown);
    }
    const int index = IndexOfId(id);
    if (index >= 0)
        ShowDescription(index);
}

// Draws up to CardsPerDoubleClick cards and stops early when the deck is gone or empty. The
// placement rules are read once, before the loop, and the deck is looked up by id each time
// because adding objects may move it.
void TTableModel::DrawFromDeck(int index, bool faceUp)
{
    const quint64 id = Object(index).Id;
    const auto [placement, randomPlacement] = PlacementFrames(Object(index).Rules);
    for (int k = 0; k < m_options.CardsPerDoubleClick; ++k) {
        const int deckIndex = IndexOfId(id);
        if (deckIndex < 0 || Object(deckIndex).Stack.empty())
            break;
        const TTableObject& deck = Object(deckIndex);
        const QSizeF size = deck.TurnedSize();
        DrawCardFrom(deckIndex, BesideDeck(deck, size.width(), size.height(), false), faceUp, placement,
                     randomPlacement);
        StepPosition();
        // An emptied deck marked Eliminate is removed here, and the return skips the counter rules
        // for that last draw. The deck must not be touched after RemoveObject.
        const int after = IndexOfId(id);
        if (Object(after).Stack.empty() && Object(after).Eliminate) {
            RemoveObject(after);
            return;
        }
        ApplyCounterRules(Object(after).Rules, QStringLiteral("DBCLDCK->CN"));
    }
}

// ---- Discard decks ----

void TTableModel::GatherDiscard(QPointF point, const TTableKeys& keys)
{
    // Records by layer, the front-most first.
    std::map<int, QStringList, std::greater<int>> byLayer;
    // Holds the same cards as byLayer, but in the order of the object indices. The indices in gone
    // rise in the same way, which the removal below depends on.
    QStringList gathered;
    std::vector<int> gone;
    for (int i = 0; i < ObjectCount(); ++i) {
        const TTableObject& object = Object(i);
        const bool deckWithCards = object.IsDeck() && !object.Stack.empty();
        // Tokens and empty decks under the point are left on the table.
        if (!(deckWithCards || object.IsCard()) || !object.Location.contains(point))
            continue;
        QStringList cards;
        if (object.IsDeck())
            for (int card : object.Stack)
                cards.append(QString::number(card));
        else
            cards.append(QString::number(object.CardNumber));
        byLayer[object.Layer] = cards;
        gathered.append(cards);
        gone.push_back(i);
    }
    if (gone.empty()) {
        SetStatus(QStringLiteral("No cards found"));
        return;
    }
    // The gathered object with the highest index lends its place, colours, label and back.
    // Everything needed is copied into making before the removal, after which this reference is no
    // longer valid.
    const TTableObject& last = Object(gone.back());
    TDeckMaking making;
    making.DeckId = MaxDeckId() + 1;
    making.Place = QRectF(last.Location.topLeft(), QSizeF(last.Width, last.Height));
    making.Color = last.FillColor;
    making.ChromaColor = last.ChromaColor;
    making.ChromaMode = last.ChromaMode;
    making.Name = last.Label;
    making.BackCard = last.BackCard;
    making.Discard = true;
    making.Shuffle = keys.Ctrl;
    std::vector<std::pair<int, int>> fromDecks; // origin deck id, card
    for (int i : gone) {
        // One object marked Eliminate is enough to mark the new deck. For the back range, frames
        // and rules, the first gathered card that has a value supplies it.
        const TTableObject& object = Object(i);
        making.Eliminate = making.Eliminate || object.Eliminate;
        if (!object.IsCard())
            continue;
        fromDecks.emplace_back(object.OriginDeckId, object.CardNumber);
        if (making.BackRange.isEmpty())
            making.BackRange = object.BackRange;
        if (making.StartingFrames.isEmpty())
            making.StartingFrames = object.StartingFrames;
        if (making.Frames.isEmpty())
            making.Frames = object.Frames;
        if (making.Rules.isEmpty())
            making.Rules = object.Rules;
    }
    QStringList range;
    // The first entry of the range becomes the top of the deck. With card 5 on layer 3 and card 8
    // on layer 7, Shift gives 5,8 and Alt gives 8,5. Ctrl wins over both; its order does not
    // matter because the deck is shuffled. A gathered deck keeps its inner order in each case.
    if (keys.Ctrl) {
        range = gathered;
    } else if (keys.Shift) {
        for (auto it = byLayer.rbegin(); it != byLayer.rend(); ++it)
            range.append(it->second);
    } else {
        for (const auto& [key, cards] : byLayer)
            range.append(cards);
    }
    making.Range = range.join(QLatin1Char(','));
    // Removed from the highest index down, so the indices still waiting in the list stay valid.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        RemoveObject(*it);
    // A gathered card no longer belongs to the deck it came from.
    for (const auto& [deckId, card] : fromDecks) {
        for (int i = 0; i < ObjectCount(); ++i) {
            TTableObject& deck = Object(i);
            if (!deck.IsDeck() || deck.DeckId != deckId)
                continue;
            // One copy of the card is taken out and the rest written back as plain numbers: a
            // range standing for 1 to 4 that loses 3 becomes 1,2,4. ResetDeck builds from this
            // text, so the card does not return to its old deck.
            std::vector<int> cards = ExpandedRange(deck.RangeOrFormula);
            const auto at = std::find(cards.begin(), cards.end(), card);
            if (at != cards.end())
                cards.erase(at);
            // An emptied range must not be stored, because ExpandedRange reads a blank one as
            // every card. The deck is removed instead.
            if (cards.empty()) {
                RemoveObject(i);
                break;
            }
            QStringList items;
            for (int kept : cards)
                items.append(QString::number(kept));
            deck.RangeOrFormula = items.join(QLatin1Char(','));
            break;
        }
    }
    AddDeckObject(making);
    const int count = int(range.size());
    SetStatus(count == 1 ? QStringLiteral("Created discard deck with 1 card")
                         : QStringLiteral("Created discard deck with ") + QString::number(count)
                               + QStringLiteral(" cards"));
}

// ---- Deck resets ----

void TTableModel::ResetDeck(int index)
{
    // Copies the deck's settings into making, removes the deck with the cards drawn from it, and
    // builds it again from its range. StartingFrames is not copied, so AddDeckObject puts the deck
    // where it lies now.
    const TTableObject& deck = Object(index);
    TDeckMaking making;
    making.DeckId = deck.DeckId;
    QPointF topLeft = deck.Location.topLeft();
    if (m_options.AlignToGrid && deck.Width > 0 && deck.Height > 0)
        topLeft = QPointF(std::trunc(topLeft.x() / deck.Width) * deck.Width,
                          std::trunc(topLeft.y() / deck.Height) * deck.Height);
    making.Place = QRectF(topLeft, QSizeF(deck.Width, deck.Height));
    making.Color = deck.Color;
    making.ChromaColor = deck.ChromaColor;
    making.ChromaMode = deck.ChromaMode;
    making.Name = deck.Label;
    making.Range = deck.RangeOrFormula;
    making.Shuffle = deck.Shuffle;
    making.FaceUp = deck.DeckFaceUp;
    making.Eliminate = deck.Eliminate;
    making.Discard = deck.Discard;
    making.BackCard = deck.BackCard;
    making.BackRange = deck.BackRange;
    making.Frames = deck.Frames;
    making.Rules = deck.Rules;
    making.Names = deck.Names;
    making.Descriptions = deck.Descriptions;
    const int id = deck.DeckId;
    // Goes backwards so that a removal shifts only indices already visited. The id was copied
    // above because the reference to the deck ends with its object.
    for (int i = ObjectCount() - 1; i >= 0; --i)
        if (Object(i).DeckId == id || (Object(i).IsCard() && Object(i).OriginDeckId == id))
            RemoveObject(i);
    const int made = AddDeckObject(making);
    if (made >= 0 && !making.Frames.isEmpty())
        SnapToFrame(made);
}

void TTableModel::ResetSelectedDeck()
{
    if (m_selected < 0 || !Object(m_selected).IsDeck()) {
        SetStatus(QStringLiteral("You must select a deck"));
        return;
    }
    // Kept aside because ClearSelection sets m_selected to -1.
    const int index = m_selected;
    ClearSelection();
    ResetDeck(index);
}

void TTableModel::ResetAllDecks()
{
    ClearSelection();
    // The ids are collected first, since each reset removes objects and appends a new deck, which
    // a loop over live indices would meet again. A deck that went away with an earlier reset is no
    // longer found and is skipped.
    std::vector<quint64> decks;
    for (int i = 0; i < ObjectCount(); ++i)
        if (Object(i).IsDeck())
            decks.push_back(Object(i).Id);
    for (quint64 id : decks) {
        const int index = IndexOfId(id);
        if (index >= 0)
            ResetDeck(index);
    }
}

// ---- Laying out, taking, deleting, duplicating ----

void TTableModel::DisplayDeck()
{
    if (m_selected < 0 || !Object(m_selected).IsDeck()) {
        SetStatus(QStringLiteral("You must select a deck"));
        return;
    }
    const quint64 id = Object(m_selected).Id;
    const double width = Object(m_selected).Width;
    const double height = Object(m_selected).Height;
    const QString frames = Object(m_selected).Frames;
    QPointF next(0, 0);
    int placed = 0;
    // Sets the place for the card numbered by placed, counting from 0. Without frames, rows fill
    // from the top left: with a width of 100 and a client width of 350, cards lie at 0, 100 and
    // 200, and the fourth starts a new row because 300 + 100 exceeds 350.
    const auto advance = [&]() {
        if (!frames.isEmpty()) {
            next = FramePositionInView(frames, placed, width, height);
            return;
        }
        if (placed > 0) {
            next.rx() += width;
            if (next.x() + width > ClientWidth()) {
                next = QPointF(0, next.y() + height);
            }
        }
    };
    advance();
    // Ends even when no card object can be made, because DrawCardFrom takes the card off the stack
    // first. The advance after the last card leaves next at the free place where the empty deck
    // goes.
    while (!Object(IndexOfId(id)).Stack.empty()) {
        DrawCardFrom(IndexOfId(id), next, true);
        ++placed;
        advance();
    }
    const int deckIndex = IndexOfId(id);
    TTableObject& deck = Object(deckIndex);
    // Needed for a deck that was empty from the start, for which the loop never ran.
    deck.Fill(0);
    PictureChanged(deckIndex);
    MoveObject(deckIndex, QRectF(next, deck.Location.size()));
}

void TTableModel::TakeCard(int card)
{
    if (m_selected < 0 || !Object(m_selected).IsDeck()) {
        SetStatus(QStringLiteral("You must select a deck"));
        return;
    }
    TTableObject& deck = Object(m_selected);
    if (deck.Stack.empty()) {
        SetStatus(QStringLiteral("This deck is empty"));
        return;
    }
    const auto at = std::find(deck.Stack.begin(), deck.Stack.end(), card);
    if (at == deck.Stack.end())
        return;
    // The card comes to the top and is drawn from there.
    std::rotate(deck.Stack.begin(), at, at + 1);
    const QSizeF size = deck.TurnedSize();
    const quint64 id = deck.Id;
    DrawCardFrom(m_selected, BesideDeck(deck, size.width(), size.height(), true), !m_shiftAtDown);
    StepPosition();
    // The deck's count as it now stands.
    ShowDescription(IndexOfId(id));
}

void TTableModel::DeleteSelected()
{
    if (m_selected < 0) {
        SetStatus(QStringLiteral("You must select an object"));
        return;
    }
    // Read before the removal, since the message below needs the kind of an object that is then
    // gone.
    const TTableKind kind = Object(m_selected).Kind;
    RemoveObject(m_selected);
    // The members are indices, which no longer fit once an object has been removed.
    m_stackMembers.clear();
    SetStatus(kind == TTableKind::Deck   ? QStringLiteral("Deck deleted")
              : kind == TTableKind::Card ? QStringLiteral("Card deleted")
                                         : QStringLiteral("Token deleted"));
}

void TTableModel::DuplicateToken()
{
    if (m_selected < 0 || !Object(m_selected).IsToken()) {
        SetStatus(QStringLiteral("You must select a token"));
        return;
    }
    auto copy = std::make_unique<TTableObject>(Object(m_selected));
    // The copy takes over the original's Location as it is and keeps no starting frames of its
    // own.
    copy->StartingFrames.clear();
    // The new object is expected at the end of the list, so the count before adding is its index.
    const int index = ObjectCount();
    AddObject(std::move(copy));
    Select(index);
}

// ---- The tags display ----

std::array<QStringList, 4> TTableModel::TagCorners()
{
    // The quarters run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
    // bottom left. With ShowTags off, four empty lists are returned.
    std::array<QStringList, 4> corners;
    if (!m_options.ShowTags)
        return corners;
    std::array<QStringList, 4> cards;
    const double halfWidth = m_geometry.ViewWidth / 2.0;
    const double halfHeight = m_geometry.ViewHeight / 2.0;
    for (const auto& object : m_objects) {
        if (!object->IsCard())
            continue;
        const QPointF c = object->Center();
        // A centre exactly on a middle line counts as right or bottom: in a view of 800 by 600,
        // the centre (400, 100) falls in quarter 1. Cards still inside a deck are not counted.
        const bool right = c.x() >= halfWidth;
        const bool bottom = c.y() >= halfHeight;
        const int quarter = bottom ? (right ? 2 : 3) : (right ? 1 : 0);
        cards[size_t(quarter)].append(QString::number(object->CardNumber));
    }
    const QStringList tags = m_run->TagNames();
    for (size_t q = 0; q < 4; ++q) {
        for (const QString& tag : tags) {
            // Each tag gets its line even in a quarter without cards, where the sum stays 0. The
            // conditions met by the quarter's cards follow as one last line.
            double sum = 0;
            for (const QString& card : cards[q])
                sum += m_run->CardTag(card.toInt(), tag);
            corners[q].append(tag + QStringLiteral(": ") + FloatToStr(sum));
        }
        const QStringList met = m_run->MetConditions(cards[q]);
        if (!met.isEmpty())
            corners[q].append(met.join(QLatin1Char(',')));
    }
    return corners;
}
