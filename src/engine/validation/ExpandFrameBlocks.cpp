// Step 4: every FRAME ... ENDFRAME block, a small picture drawn with
// characters, becomes frame definition lines: each connected area of one
// character is a frame named by it, its rectangle the area's bounding box in
// percent of the card.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/NumberText.h"
#include "toolkit/TStringListD.h"

#include <vector>

namespace {

// One cell of a block's grid: its row (from 0) and column (from 1).
struct TPointData {
    int Row = 0;
    int Column = 0;
};

// Bounding box of one area, in cells; areas of an irregular shape may have boxes that overlap.
struct TFoundArea {
    QChar Name;
    int Left = 0; // column, from 1
    int Top = 0;  // row, from 1
    int Width = 0;
    int Height = 0;
};

// Collects the rows of one block, then turns them into frame lines. Convert blanks the cells it
// fills, so a grid serves for one conversion and each FRAME starts a fresh one.
class TFrameGrid {
public:
    void AddRow(const QString& row)
    {
        m_rows << row.toUpper();
        // Rows may differ in length; the longest one stands for the full card width.
        m_width = qMax(m_width, int(row.size()));
    }

    // The frame lines of the grid, areas in order of discovery.
    QStringList Convert(const QStringList& splitChars)
    {
        std::vector<TFoundArea> areas;
        for (int r = 0; r < m_rows.size(); ++r) {
            for (int c = 1; c <= m_rows[r].size(); ++c) {
                const QChar ch = m_rows[r][c - 1];
                if (ch == QLatin1Char(' '))
                    continue;
                // A split character is never joined with its neighbours: each of its cells becomes
                // a 1 by 1 frame, so "XX" gives two frames named X.
                if (IsSplit(splitChars, ch)) {
                    areas.push_back({ch, c, r + 1, 1, 1});
                    continue;
                }
                // Fill blanks the whole area, so the scan does not find its other cells again. Two
                // separate areas of one character give two lines with the same name.
                areas.push_back(Fill(ch, c, r));
            }
        }
        QStringList lines;
        const int h = int(m_rows.size());
        // Left and Top count from 1, so one is taken off to start at 0%. Rows "AAB" and "AAB" give
        // A left 0, top 0, width 66.7, height 100, and B left 66.7, width 33.3.
        for (const TFoundArea& area : areas)
            lines << QLatin1Char('<') + area.Name + QStringLiteral(">=") + Percent(area.Left - 1, m_width)
                         + QStringLiteral("%,") + Percent(area.Top - 1, h) + QStringLiteral("%,")
                         + Percent(area.Width, m_width) + QStringLiteral("%,") + Percent(area.Height, h)
                         + QLatin1Char('%');
        return lines;
    }

private:
    static bool IsSplit(const QStringList& splitChars, QChar ch)
    {
        // The whole item is compared with the one character, so an item of several characters
        // matches nothing.
        for (const QString& item : splitChars)
            if (item.compare(QString(ch), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // 100 / n × v to one decimal, halves to even.
    static QString Percent(int v, int n)
    {
        if (n == 0)
            return QStringLiteral("0");
        // Rounds in tenths: 1 of 3 is 333.3 tenths, so 333, so 33.3. Each value is rounded by
        // itself, so three such widths add up to 99.9.
        return FloatToStr(double(RoundHalfEven(100.0 / n * v / 0.1)) * 0.1);
    }

    bool Holds(int column, int row, QChar ch) const
    {
        // The bounds are tested before the cell is read, as the row above or below may be shorter.
        return row >= 0 && row < m_rows.size() && column >= 1 && column <= m_rows[row].size()
            && m_rows[row][column - 1] == ch;
    }

    // Queues the cell and blanks it at once, so that no other neighbour can queue it a second
    // time.
    void AddGridCell(QChar ch, int column, int row)
    {
        Q_UNUSED(ch);
        m_fill.push_back({row, column});
        m_rows[row][column - 1] = QLatin1Char(' ');
    }

    // Flood fill from one cell through left, right, upper and lower neighbours; cells touching
    // only at a corner stay separate areas.
    TFoundArea Fill(QChar ch, int c, int r)
    {
        AddGridCell(ch, c, r);
        int left = c, right = c, top = r, bottom = r;
        for (size_t k = 0; k < m_fill.size(); ++k) {
            // A copy, not a reference: AddGridCell appends to m_fill, which may move its elements.
            // The loop goes by index for the same reason.
            const TPointData cell = m_fill[k];
            left = qMin(left, cell.Column);
            right = qMax(right, cell.Column);
            top = qMin(top, cell.Row);
            bottom = qMax(bottom, cell.Row);
            const int x = cell.Column, y = cell.Row;
            if (x > 1 && Holds(x - 1, y, ch))
                AddGridCell(ch, x - 1, y);
            if (x < m_rows[y].size() && Holds(x + 1, y, ch))
                AddGridCell(ch, x + 1, y);
            if (y > 0 && Holds(x, y - 1, ch))
                AddGridCell(ch, x, y - 1);
            if (y + 1 < m_rows.size() && Holds(x, y + 1, ch))
                AddGridCell(ch, x, y + 1);
        }
        // The queue is shared by all fills and must be empty before the next one.
        m_fill.clear();
        return {ch, left, top + 1, right - left + 1, bottom - top + 1};
    }

    QStringList m_rows;
    int m_width = 0;
    std::vector<TPointData> m_fill;
};

} // namespace

// Builds new line and number lists beside the working script and swaps them in at the end. A
// misplaced FRAME or ENDFRAME is logged and makes the result false, but the pass goes on to find
// further ones.
bool TEngine::ExpandFrameBlocks(ValidationState& state)
{
    TDeck& deck = state.Deck;
    m_log.SetStatus(QStringLiteral("Validating frameblocks..."));
    bool result = true;
    bool inBlock = false;
    QString blockLine; // the source line of the open block's FRAME
    TFrameGrid grid;
    QStringList splitChars;
    TStringListD lines;
    TStringListD numbers;
    // Without FRAME blocks, blank, comment lines and inline comments every
    // line stays as it is.
    if (LinesStayAsTheyAre(deck, {QLatin1String("FRAME"), QLatin1String("ENDFRAME")}, true))
        return true;
    lines.Reserve(deck.Script().Lines.Count());
    numbers.Reserve(deck.Script().Lines.Count());

    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString line = CutInlineComment(deck, deck.Script().Lines[i]);
        const QString number = deck.Script().GetSourceLineNumber(i);
        // This holds inside a block too: a blank or comment line adds no row to the picture and
        // does not change the heights.
        if (line.isEmpty() || deck.Script().IsCommentLine(line))
            continue;
        if (UpperNameIs(line, QLatin1String("FRAME"))) {
            const TLineParts parts = SplitLineParts(line);
            if (inBlock) {
                m_log.Add(QStringLiteral("<FRAME> directive without a <ENDFRAME> one"));
                result = false;
                // The first block stays open with its own split characters, and the rows that
                // follow are added to it.
                continue;
            }
            TStringListD items;
            items.SetCommaText(parts.Value);
            // The value of FRAME lists the split characters, kept until the block's ENDFRAME
            // converts the grid.
            splitChars = items.ToStringList();
            grid = TFrameGrid();
            inBlock = true;
            blockLine = number;
        } else if (UpperNameIs(line, QLatin1String("ENDFRAME"))) {
            if (!inBlock) {
                m_log.Add(QStringLiteral("<ENDFRAME> directive before <FRAME>"));
                result = false;
                continue;
            }
            for (const QString& frame : grid.Convert(splitChars)) {
                lines.Add(frame);
                // Every frame line made from the block carries the source line number of its
                // ENDFRAME.
                numbers.Add(number);
            }
            inBlock = false;
        } else if (inBlock) {
            grid.AddRow(line);
        } else {
            lines.Add(line);
            numbers.Add(number);
        }
    }
    // A block never closed would take the rest of the script for its picture.
    if (inBlock) {
        m_log.AddWithPrefix(QStringLiteral("<FRAME> directive without a <ENDFRAME> one"), blockLine);
        result = false;
    }
    // Both lists are replaced together, since a line and its source number share one index; this
    // happens even when the result is false.
    state.Script().Lines = std::move(lines);
    state.Script().SourceLineNumbers = std::move(numbers);
    return result;
}
