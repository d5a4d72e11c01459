/*
 * Turns the card ranges of copying directives into entries of a copy table, where position p holds
 * the card that card p + 1 copies, and of a turn table. Ranges become integer lists, and
 * PlanWriter drops writes that fall outside the tables. The duplex and fold planners keep their
 * place on the page in the position and counters passed by reference, so successive calls can
 * continue on one page. ResolveCopySources reads a filled copy table and follows copies of copies
 * to their source.
 */
#include "toolkit/CopyPlans.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Keeps the first problem only, so the planners empty the message before they read their ranges.
void report(QString& message, int line, const QString& text)
{
    if (message.isEmpty())
        message = QString::number(line) + QStringLiteral(": ") + text;
}

// The cards of a plan range in written order, duplicates kept: "$"
// patterns applied, spans in their written direction.
std::vector<int> planCards(const QString& range, int line, QString& message)
{
    QString error;
    const QStringList items = ExpandRange(range, false, &error);
    if (!error.isEmpty()) {
        report(message, line, error);
        return {};
    }
    std::vector<int> cards;
    cards.reserve(size_t(items.size()));
    // An unreadable item stays in the list as 0, so the items after it keep their index.
    for (const QString& item : items)
        cards.push_back(ParseIntOrReport(item.trimmed(), line, message));
    return cards;
}

// Front and back of every pair: the longer list sets the count, the shorter
// one cycles; a back of 0 (or no backs at all) means no back.
struct Pair {
    int front;
    int back;
};

// Fronts 1, 2, 3 with backs 9, 8 give (1, 9), (2, 8), (3, 9). Without fronts there are no pairs,
// whatever the backs.
std::vector<Pair> pairs(const std::vector<int>& fronts, const std::vector<int>& backs)
{
    std::vector<Pair> out;
    if (fronts.empty())
        return out;
    const size_t count = std::max(fronts.size(), backs.size());
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back({fronts[i % fronts.size()], backs.empty() ? 0 : backs[i % backs.size()]});
    return out;
}

// Writes into the tables and keeps the largest position written.
class PlanWriter {
public:
    PlanWriter(std::span<qint32> copy, std::span<quint8> turn) : m_copy(copy), m_turn(turn) {}

    bool Inside(qint64 position) const { return position >= 0 && position < qint64(m_copy.size()); }
    void Copy(qint64 position, int card)
    {
        if (!Inside(position))
            return;
        m_copy[size_t(position)] = card;
        m_last = std::max(m_last, position);
    }
    // Checks against its own table, which PlanDuplex passes empty because it turns nothing.
    void Turn(qint64 position, quint8 turned)
    {
        if (position >= 0 && position < qint64(m_turn.size()))
            m_turn[size_t(position)] = turned;
    }
    // "first-last" of the filled positions, 1-based; empty when none.
    QString Positions(qint64 start) const
    {
        if (m_last < start)
            return QString();
        return QString::number(start + 1) + QLatin1Char('-') + QString::number(m_last + 1);
    }

private:
    std::span<qint32> m_copy;
    std::span<quint8> m_turn;
    qint64 m_last = -1;
};

bool layoutHoldsCards(int columns, int rows, const QString& directive, int line, QString& message)
{
    if (columns >= 1 && rows >= 1)
        return true;
    report(message, line, directive + QStringLiteral(" needs a page that holds at least one card"));
    return false;
}

int clampPosition(qint64 position)
{
    return int(std::clamp<qint64>(position, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int ParseIntOrReport(const QString& text, int line, QString& message)
{
    int value = 0;
    if (TryStrToInt(text, value))
        return value;
    report(message, line, QStringLiteral("integer value is not valid <") + text + QLatin1Char('>'));
    return 0;
}

void PlanCopyCards(int line, const QString& destination, const QString& source, QString& message, bool turn,
                   std::span<quint8> turnTable, std::span<qint32> copyTable)
{
    message.clear();
    const std::vector<int> destinations = planCards(destination, line, message);
    const std::vector<int> sources = planCards(source, line, message);
    if (sources.empty())
        return;
    // The first place of each destination card.
    QHash<int, size_t> firstIndex;
    // insert replaces an earlier entry, so going backwards leaves the lowest index of each card:
    // 5, 7, 5 ends with 5 at index 0.
    for (size_t c = destinations.size(); c-- > 0;)
        firstIndex.insert(destinations[c], c);
    PlanWriter writer(copyTable, turnTable);
    for (size_t k = 1; k <= copyTable.size(); ++k) {
        const auto it = firstIndex.constFind(int(k));
        if (it == firstIndex.constEnd())
            continue;
        writer.Copy(qint64(k) - 1, sources[*it % sources.size()]);
        // Written without the flag too, so a later plan clears the turn an earlier one set on the
        // card.
        writer.Turn(qint64(k) - 1, turn ? 1 : 0);
    }
}

void PlanDuplex(int line, const QString& fronts, const QString& backs, QString& message, int& pageCounter,
                int& columnCounter, QString& positions, std::span<qint32> copyTable, int& nextPosition, int copies,
                int columns, int rows)
{
    message.clear();
    positions.clear();
    if (!layoutHoldsCards(columns, rows, QStringLiteral("DUPLEX"), line, message))
        return;
    const std::vector<Pair> plan = pairs(planCards(fronts, line, message), planCards(backs, line, message));
    const qint64 perPage = qint64(columns) * rows;
    const qint64 start = nextPosition;
    qint64 next = nextPosition;
    PlanWriter writer(copyTable, {});
    for (const Pair& pair : plan) {
        // Past the end of the table nothing more can be written (backs lie
        // further on still), so huge copy counts end here.
        for (int n = 0; n < copies && next < qint64(copyTable.size()); ++n) {
            writer.Copy(next, pair.front);
            if (pair.back != 0) {
                // Raised before use, so a fresh page starts with columnCounter at 0, unlike in
                // PlanFold, where the counters start at 1.
                columnCounter = columnCounter >= columns ? 1 : columnCounter + 1;
                // With 3 columns and 9 cards a page, the front at 0 has columnCounter 1 and gets
                // its back at 0 + 9 + 3 - 2 + 1 = 11, the last column of the next page's first
                // row; the front at 1 gets 10.
                writer.Copy(next + perPage + columns - 2 * qint64(columnCounter) + 1, pair.back);
                if (++pageCounter >= perPage) {
                    // The page that follows belongs to the backs, so the next front skips it:
                    // after a ninth front at 8, next is 17 here and 18 after the increment below.
                    next += perPage; // the back page
                    pageCounter = 0;
                }
            }
            ++next;
        }
    }
    nextPosition = clampPosition(next);
    positions = writer.Positions(start);
}

void PlanFold(bool horizontal, bool turnFronts, int line, QString& message, int& rowCounter, int& columnCounter,
              QString& positions, std::span<quint8> turnTable, std::span<qint32> copyTable, int& nextPosition,
              int copies, int columns, int rows, const QString& backs, const QString& fronts)
{
    message.clear();
    positions.clear();
    if (!layoutHoldsCards(columns, rows, QStringLiteral("FOLD"), line, message))
        return;
    if (horizontal ? rows % 2 != 0 : columns % 2 != 0) {
        report(message, line,
               QStringLiteral("FOLD")
                   + (horizontal ? QStringLiteral(" can only be used with an even number of rows of cards")
                                 : QStringLiteral(" can only be used with an even number of columns of cards")));
        return;
    }
    const std::vector<Pair> plan = pairs(planCards(fronts, line, message), planCards(backs, line, message));
    const qint64 start = nextPosition;
    qint64 next = nextPosition;
    if (rowCounter < 1)
        rowCounter = 1;
    if (columnCounter < 1)
        columnCounter = 1;
    const int halfRows = rows / 2;
    const int halfColumns = columns / 2;
    PlanWriter writer(copyTable, turnTable);
    for (const Pair& pair : plan) {
        for (int n = 0; n < copies && next < qint64(copyTable.size()); ++n) {
            const qint64 written = next;
            writer.Copy(written, pair.front);
            if (horizontal) {
                if (turnFronts)
                    writer.Turn(written, 1);
                // With 2 columns and 4 rows, the front at 0 (row 1) gets its back at 2 * (4 - 2 +
                // 1) = 6, and the front at 2 (row 2) at 2 + 2 * (4 - 4 + 1) = 4.
                if (pair.back != 0) {
                    // The mirrored row of the lower half, same column.
                    const qint64 back = written + qint64(columns) * (rows - 2 * qint64(rowCounter) + 1);
                    writer.Copy(back, pair.back);
                    if (!turnFronts)
                        writer.Turn(back, 1);
                }
                ++next;
                if (++columnCounter > columns) {
                    columnCounter = 1;
                    if (++rowCounter > halfRows) {
                        // The lower half belongs to the backs, so the next front opens a new page:
                        // with 2 columns and 4 rows, the front at 3 is followed by 4 + 3 + 1 = 8.
                        next = qint64(columns) * rows / 2 + written + 1;
                        rowCounter = 1;
                    }
                }
            } else {
                // The back mirrors within the same row: with 4 columns the front at 0 gets 0 + 4 -
                // 2 + 1 = 3 and the front at 1 gets 2, after which the next front goes to 4.
                if (pair.back != 0)
                    writer.Copy(written + columns - 2 * qint64(columnCounter) + 1, pair.back);
                ++next;
                if (++columnCounter > halfColumns) {
                    next = halfColumns + written + 1;
                    columnCounter = 1;
                }
            }
        }
    }
    nextPosition = clampPosition(next);
    positions = writer.Positions(start);
}

// A card has at most one source, so a walk ends at a card that copies nothing, closes a loop or
// meets a card settled earlier. Each card joins one walk, which keeps the work linear. A table {2,
// 3, 0} gives {3, 3, 0}.
std::vector<qint32> ResolveCopySources(std::span<const qint32> copyTable)
{
    const qint64 cards = qint64(copyTable.size());
    // The card a card copies, or 0 when it starts no chain step.
    auto next = [&](qint64 card) -> qint64 {
        const qint64 to = copyTable[size_t(card - 1)];
        return to >= 1 && to <= cards && to != card ? to : 0;
    };
    // found[n]: the source a chain that reaches card n ends at; 0 while
    // unknown. A card on a loop ends the chains entering by it at the card
    // before it on the loop, which is also what that card receives itself.
    std::vector<qint32> found(size_t(cards) + 1, 0);
    std::vector<quint8> state(size_t(cards) + 1, 0); // 1 on the walk, 2 done
    std::vector<qint32> onLoop(size_t(cards) + 1, 0); // the card before, for loop cards
    std::vector<qint64> walk;
    for (qint64 start = 1; start <= cards; ++start) {
        if (state[size_t(start)] != 0)
            continue;
        walk.clear();
        qint64 card = start;
        while (card != 0 && state[size_t(card)] == 0) {
            state[size_t(card)] = 1;
            walk.push_back(card);
            card = next(card);
        }
        qint32 end = 0;
        if (card == 0) {
            end = qint32(walk.back()); // the last card copies nothing
        } else if (state[size_t(card)] == 1) {
            // A loop from card to the end of the walk.
            qint64 before = walk.back();
            const auto first = std::find(walk.begin(), walk.end(), card);
            // before starts at the walk's last card, because that is the one that copies card. For
            // cards 1, 2, 3 copying 2, 3, 1, card 1 receives 3, card 2 receives 1 and card 3
            // receives 2.
            for (auto it = first; it != walk.end(); ++it) {
                onLoop[size_t(*it)] = qint32(before);
                found[size_t(*it)] = qint32(before);
                before = *it;
            }
            walk.erase(first, walk.end());
            end = found[size_t(card)];
        } else {
            end = found[size_t(card)];
        }
        for (const qint64 c : walk)
            found[size_t(c)] = end;
        for (const qint64 c : walk)
            state[size_t(c)] = 2;
        // Loop cards were taken off the walk, so they are settled here; left at 1, they would look
        // like part of a later walk, where find could not locate them.
        for (qint64 c = card; c != 0 && state[size_t(c)] == 1; c = next(c))
            state[size_t(c)] = 2;
    }
    std::vector<qint32> sources(size_t(cards), 0);
    for (qint64 k = 1; k <= cards; ++k) {
        const qint32 to = copyTable[size_t(k - 1)];
        if (to < 1 || to > cards)
            continue;
        // A loop card needs onLoop, since found of its source is the card itself: in the loop 1,
        // 2, 3, found[2] is 1.
        sources[size_t(k - 1)] = to == k ? qint32(k) : onLoop[size_t(k)] != 0 ? onLoop[size_t(k)] : found[size_t(to)];
    }
    return sources;
}
