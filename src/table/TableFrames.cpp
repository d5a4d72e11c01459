// Frames on the table: where a frame of the script lies (on the canvas or
// on a card object), the nearest frame of an object with the rules that
// decide what happens when it is taken, placement frames and counter rules.
#include "table/TTableModel.h"

#include "table/TTableRunService.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Two points are one place within this many pixels on each axis.
constexpr double kSamePlace = 5;
// Cards of one frame item's range looked at, at the most.
constexpr int kMaxRangeCards = 10000;

// Stands for a frame without a place; callers compare with it and leave the frame out.
const QPointF kNoCenter(-1, -1);

// A canvas frame an object may snap to. The push, jump and tag rules step through these by index,
// so their order is that of the frame lists.
struct TCandidate {
    QString Text;
    QPointF Center;
};

// Makes lists of frames and tags circular: with 5 entries, -1 gives 4 and 7 gives 2. An empty list
// gives 0, which is no valid index into it.
int Wrapped(int index, int count)
{
    return count <= 0 ? 0 : ((index % count) + count) % count;
}

// The rule word and its argument: the whole rule for the words that must
// match it, the first 11 characters for those with an argument.
bool IsRule(const QString& rule, const char* word)
{
    return rule == QLatin1String(word);
}

bool HasArgument(const QString& rule, const char* word)
{
    // The words used with this are exactly 11 characters long, so rule.mid(11) is the argument:
    // "MAX1->FRAMEabc" yields "abc".
    return rule.size() >= 11 && rule.left(11) == QLatin1String(word);
}

// The frame text's four numbers; none unless it holds exactly four.
std::optional<QStringList> FrameItems(const QString& frame)
{
    // Only the text before the first broken bar holds coordinates. The items are counted here, not
    // read as numbers.
    const QString coordinates = frame.section(QChar(0x00A6), 0, 0);
    const QStringList items = coordinates.split(QLatin1Char(','));
    if (items.size() != 4)
        return std::nullopt;
    return items;
}

} // namespace

bool TTableModel::SamePlace(QPointF a, QPointF b) const
{
    // The tolerance is a square, not a circle: (100, 100) and (105, 95) are one place, (106, 100)
    // is another.
    return std::abs(a.x() - b.x()) <= kSamePlace && std::abs(a.y() - b.y()) <= kSamePlace;
}

// Only objects with exactly the mover's Frames text count, and decks do not. The mover must be a
// valid index, and the indices returned hold only until the object list changes.
std::vector<int> TTableModel::Occupants(int mover, QPointF point) const
{
    std::vector<int> found;
    const QString& frames = Object(mover).Frames;
    for (int i = 0; i < ObjectCount(); ++i) {
        const TTableObject& other = Object(i);
        if (i != mover && !other.IsDeck() && other.Frames == frames && SamePlace(other.Center(), point))
            found.push_back(i);
    }
    return found;
}

QPointF TTableModel::FrameCenter(const QString& frame, int card)
{
    // The canvas lies where "Proportional" fitted it, or over the client area.
    const QRectF canvas = m_options.ShowCanvas && m_options.CanvasProportional
        ? QRectF(m_canvasRect)
        : QRectF(0, 0, ClientWidth(), ClientHeight());
    return FrameCenterIn(frame, card, canvas);
}

QPointF TTableModel::FrameCenterIn(const QString& frame, int card, const QRectF& canvas)
{
    const std::optional<QStringList> items = FrameItems(frame);
    if (!items)
        return kNoCenter;
    QRectF area = canvas;
    // Card 0 means the canvas; any other number needs a card object on the table that shows it, or
    // the frame has no place.
    if (card != 0) {
        // The last card object showing the card counts.
        bool found = false;
        for (int i = 0; i < ObjectCount(); ++i) {
            if (Object(i).IsCard() && Object(i).CardNumber == card) {
                area = Object(i).Location;
                found = true;
            }
        }
        if (!found)
            return kNoCenter;
    }
    const std::optional<TFrameMeasure> measure = m_run->MeasureFrame(*items, card == 0);
    if (!measure)
        return kNoCenter;
    const double width = measure->AreaWidth;
    const double height = measure->AreaHeight;
    // The script's unit cancels out, as each measure is divided by its area's size. With an area
    // at left 100 and 500 wide, a frame at X 2, 4 wide, on an area width of 10 has its centre at
    // 100 + 100 + 100 = 300.
    return QPointF(area.left() + area.width() * measure->X / width + area.width() * measure->Width / width / 2,
                   area.top() + area.height() * measure->Y / height + area.height() * measure->Height / height / 2);
}

std::vector<QPointF> TTableModel::FrameCenters(const QString& reference, int card)
{
    std::vector<QPointF> centers;
    if (reference.trimmed().isEmpty())
        return centers;
    // Frames without a place are dropped, so an index into the result need not match one into
    // FrameList.
    for (const QString& frame : m_run->FrameList(reference)) {
        const QPointF center = FrameCenter(frame, card);
        if (center != kNoCenter)
            centers.push_back(center);
    }
    return centers;
}

void TTableModel::AddTokenFrameName(const QString& frames)
{
    if (!frames.isEmpty() && !m_tokenFrameNames.contains(frames))
        m_tokenFrameNames.append(frames);
}

// Works in two passes: the frame nearest to the point is found first, then the object's rules may
// accept it, change it or refuse it. No value means no frame was found or a rule refused. The
// rules also move or remove other objects, so callers must look their indices up again afterwards.
std::optional<QPointF> TTableModel::ParseTokenRules(int index, QPointF point)
{
    if (index < 0 || index >= ObjectCount())
        return std::nullopt;
    // The id identifies the mover throughout, because its index can change when a rule moves or
    // removes objects.
    const quint64 moverId = Object(index).Id;
    double best = std::numeric_limits<int>::max();
    std::optional<QPointF> target;
    QString bestText;
    bool onCanvas = false;
    std::vector<TCandidate> candidates;
    const TStringListD items = SplitParams(Object(index).Frames);
    for (int k = 0; k < items.Count(); ++k) {
        const QString& item = items[k];
        // A quote splits the item: R"5 means the frames of R on the object showing card 5, while R
        // alone means its frames on the canvas.
        const qsizetype quote = item.indexOf(QLatin1Char('"'));
        const QString reference = quote < 0 ? item : item.left(quote);
        const QString range = quote < 0 ? QString() : item.mid(quote + 1);
        const QStringList frames = m_run->FrameList(reference);
        if (Object(index).IsToken())
            AddTokenFrameName(reference);
        const auto compete = [&](const QString& frame, QPointF center, bool canvas) {
            const double distance = std::hypot(center.x() - point.x(), center.y() - point.y());
            // The strict comparison lets the earlier frame win when two are equally far.
            if (distance < best) {
                best = distance;
                target = center;
                onCanvas = canvas;
                bestText = frame;
            }
        };
        if (quote < 0) {
            for (const QString& frame : frames) {
                const QPointF center = FrameCenter(frame, 0);
                if (center == kNoCenter)
                    continue;
                candidates.push_back({frame, center});
                compete(frame, center, true);
            }
            continue;
        }
        // Counted before it is expanded, so that a huge range never becomes a list; the whole item
        // is passed over.
        if (RangeCount(range) > kMaxRangeCards)
            continue;
        for (const QString& cardText : ExpandRange(range, false)) {
            int card = 0;
            if (!TryStrToInt(cardText, card))
                continue;
            for (const QString& frame : frames) {
                const QPointF center = FrameCenter(frame, card);
                if (center != kNoCenter)
                    compete(frame, center, false);
            }
        }
    }
    // Rules apply to canvas frames only. If the nearest frame lies on a card, its centre is
    // returned with no rule read.
    if (!target || !onCanvas || Object(index).Rules.isEmpty())
        return target;

    // The rules, in their order, on the nearest canvas frame.
    int c = -1;
    // Finds the list position of the target, where the stepping rules start. Of equal texts the
    // last one counts.
    for (int i = 0; i < int(candidates.size()); ++i)
        if (candidates[size_t(i)].Text == bestText)
            c = i;
    const int count = int(candidates.size());
    QPointF t = *target;
    const TStringListD rules = SplitByExclamation(Object(index).Rules);
    for (int r = 0; r < rules.Count(); ++r) {
        const QString rule = rules[r].trimmed();
        // Looked up anew for each rule, since the one before may have changed the indices.
        const int mover = IndexOfId(moverId);
        if (IsRule(rule, "MAX1->BLOCK")) {
            if (!Occupants(mover, t).empty())
                return std::nullopt;
        } else if (IsRule(rule, "MAX1->PUSHB") || IsRule(rule, "MAX1->PUSHF")) {
            const int step = rule.endsWith(QLatin1Char('F')) ? 1 : -1;
            // Pushes the occupants of frame `from`, those of the frame they
            // go to first; one round of the list at the most.
            std::function<void(int, int)> push = [&](int from, int depth) {
                // Stops the recursion when every frame is occupied and the pushes would go round
                // the list for ever.
                if (depth >= count)
                    return;
                const std::vector<int> occupants = Occupants(IndexOfId(moverId), candidates[size_t(from)].Center);
                // Ids are collected first because the nested pushes and MoveObject may change the
                // indices.
                std::vector<quint64> ids;
                for (int occupant : occupants)
                    ids.push_back(Object(occupant).Id);
                for (size_t k = 0; k < ids.size(); ++k) {
                    // Several occupants are spread out, the first going one step and the second
                    // two. The frame ahead is emptied before an object enters it: with A in frame
                    // 0, B in 1 and a forward step, B goes to 2, then A to 1.
                    const int to = Wrapped(from + step * int(k + 1), count);
                    push(to, depth + 1);
                    const int moved = IndexOfId(ids[k]);
                    if (moved < 0)
                        continue;
                    QRectF location = Object(moved).Location;
                    location.moveCenter(candidates[size_t(to)].Center);
                    MoveObject(moved, location);
                }
            };
            if (c >= 0)
                push(c, 0);
        } else if (IsRule(rule, "MAX1->JUMPB") || IsRule(rule, "MAX1->JUMPF")) {
            const int step = rule.endsWith(QLatin1Char('F')) ? 1 : -1;
            int tried = 0;
            while (c >= 0 && !Occupants(mover, t).empty()) {
                // Counts the frames found occupied. With three full frames the target and two more
                // are tried, and the third count refuses the move.
                if (++tried >= count) {
                    SetStatus(QStringLiteral("Every frame of <") + Object(mover).Frames + QStringLiteral("> is occupied"));
                    return std::nullopt;
                }
                // Both c and t move on, so the rules that follow work on the frame jumped to.
                c = Wrapped(c + step, count);
                t = candidates[size_t(c)].Center;
            }
        } else if (HasArgument(rule, "MAX1->FRAME") || HasArgument(rule, "MAX1->FRAMR")) {
            // Character 10 is the last letter of the rule word: R picks at random among the least
            // used frames, E takes the first of them. The occupants give way and the mover keeps
            // its target.
            const bool randomChoice = rule.at(10) == QLatin1Char('R');
            for (int occupant : Occupants(mover, t))
                PlaceInLeastUsedFrame(occupant, rule.mid(11), randomChoice);
        } else if (IsRule(rule, "MAX1->DELET")) {
            // Runs backwards so that a removal does not shift the indices still to come. Unlike
            // Occupants, it takes objects with other Frames texts too.
            for (int i = ObjectCount() - 1; i >= 0; --i)
                if (Object(i).Id != moverId && !Object(i).IsDeck() && SamePlace(Object(i).Center(), t))
                    RemoveObject(i);
        } else if (HasArgument(rule, "TAGFRA->EQU")) {
            const QString argument = rule.mid(11);
            const qsizetype arrow = argument.indexOf(QLatin1Char('>'));
            if (arrow < 0 || c < 0)
                continue;
            // The argument reads own tags, ">", the neighbour's tags and an optional signed
            // offset. In "N/E/S/W>S/W/N/E+1" the neighbour is in the next frame, and with both
            // objects unturned own tag N is compared with its tag S.
            const QStringList own = argument.left(arrow).split(QLatin1Char('/'));
            QString theirs = argument.mid(arrow + 1);
            int offset = 0;
            const qsizetype sign = std::max(theirs.lastIndexOf(QLatin1Char('+')), theirs.lastIndexOf(QLatin1Char('-')));
            if (sign >= 0) {
                // Without a readable offset it is 0, and the neighbour is whatever occupies the
                // target frame itself.
                if (!TryStrToInt(theirs.mid(sign), offset))
                    offset = 0;
                theirs.truncate(sign);
            }
            const QStringList neighbourTags = theirs.split(QLatin1Char('/'));
            const std::vector<int> neighbours = Occupants(mover, candidates[size_t(Wrapped(c + offset, count))].Center);
            // An empty neighbouring frame sets no condition, so the rule passes.
            if (neighbours.empty())
                continue;
            const TTableObject& a = Object(mover);
            const TTableObject& n = Object(neighbours.front());
            // Each object's rotation picks its tag, going round a shorter list: rotation 5 with
            // four tags takes tag 1.
            const QString ownTag = own[Wrapped(a.Rotation, int(own.size()))];
            const QString theirTag = neighbourTags[Wrapped(n.Rotation, int(neighbourTags.size()))];
            // A token has no card number of its own, so its tag is read from card 0.
            const int ownCard = a.IsCard() ? a.CardNumber : 0;
            const int theirCard = n.IsCard() ? n.CardNumber : 0;
            if (m_run->CardTag(ownCard, ownTag) != m_run->CardTag(theirCard, theirTag))
                return std::nullopt;
        }
    }
    return t;
}

void TTableModel::SnapSelectionToFrame()
{
    if (m_selected < 0)
        return;
    QRectF location = Object(m_selected).Location;
    // A refusal sends the dragged object back to where the drag began, while SnapToFrame leaves
    // its object where it lies.
    if (const std::optional<QPointF> target = ParseTokenRules(m_selected, location.center()))
        location.moveCenter(*target);
    else
        location.moveTopLeft(m_dragStart);
    // Checked again because the rules may have changed the objects, and with them the selection,
    // since the first test.
    if (m_selected >= 0)
        MoveObject(m_selected, location);
}

void TTableModel::SnapToFrame(int index)
{
    if (index < 0 || index >= ObjectCount())
        return;
    const quint64 id = Object(index).Id;
    const std::optional<QPointF> target = ParseTokenRules(index, Object(index).Center());
    // The rules may have shifted or removed the object, so its index is found again by id before
    // the move.
    const int at = IndexOfId(id);
    if (!target || at < 0)
        return;
    QRectF location = Object(at).Location;
    location.moveCenter(*target);
    MoveObject(at, location);
}

void TTableModel::PlaceInLeastUsedFrame(int index, const QString& reference, bool randomChoice)
{
    const std::vector<QPointF> frames = FrameCenters(reference, 0);
    if (frames.empty())
        return;
    // Collects every frame that shares the lowest count: with 2, 0, 1 and 0 occupants it ends as
    // frames 1 and 3. The object itself is not counted, so the frame it lies in can be chosen.
    std::vector<size_t> least;
    size_t fewest = std::numeric_limits<size_t>::max();
    for (size_t f = 0; f < frames.size(); ++f) {
        const size_t occupied = Occupants(index, frames[f]).size();
        if (occupied < fewest) {
            fewest = occupied;
            least.clear();
        }
        if (occupied == fewest)
            least.push_back(f);
    }
    // The generator is asked only when there is a real choice, so a single least used frame takes
    // no number from it.
    const size_t chosen = randomChoice && least.size() > 1 ? least[size_t(Random().Below(int(least.size())))]
                                                            : least.front();
    QRectF location = Object(index).Location;
    location.moveCenter(frames[chosen]);
    MoveObject(index, location);
}

QPointF TTableModel::FramePositionInView(const QString& reference, int index, double width, double height)
{
    const QStringList frames = m_run->FrameList(reference);
    if (frames.isEmpty())
        return QPointF();
    // The view's client area stands for the canvas, whatever the options.
    const QPointF center =
        FrameCenterIn(frames[Wrapped(index, int(frames.size()))], 0, QRectF(0, 0, ClientWidth(), ClientHeight()));
    if (center == kNoCenter)
        return QPointF();
    // Turns the centre into the top left corner of a box of the given size: centre (300, 200) with
    // 80 by 40 gives (260, 180). An unknown or unplaced frame gives (0, 0).
    return center - QPointF(width / 2, height / 2);
}

bool TTableModel::ApplyCounterRules(const QString& rules, const QString& key)
{
    bool applied = false;
    const TStringListD list = SplitByExclamation(rules);
    for (int r = 0; r < list.Count(); ++r) {
        const QString rule = list[r].trimmed();
        if (!rule.startsWith(key))
            continue;
        // What follows the key is split at the first ">" into two parameters: after the key, "A>5"
        // is run as ",A,5". A rule without the arrow is skipped.
        const QString rest = rule.mid(key.size());
        const qsizetype arrow = rest.indexOf(QLatin1Char('>'));
        if (arrow < 0)
            continue;
        // RunCounter stands left of the ||, so every matching rule runs even after one has
        // applied.
        applied = m_run->RunCounter(QStringLiteral(",") + rest.left(arrow) + QStringLiteral(",") + rest.mid(arrow + 1))
            || applied;
    }
    // Tokens are drawn again once, after all rules, as their formulas may read the changed
    // counters.
    if (applied)
        for (int i = 0; i < ObjectCount(); ++i)
            if (Object(i).IsToken())
                RenderToken(i, 0);
    return applied;
}
