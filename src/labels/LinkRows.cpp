/*
 * Works on linked rows while they are still single strings, cutting them into cells only where a
 * cell is needed. The two splitters and the cell counter share one helper that steps over a quoted
 * start, so they agree on where each cell ends. Filtering takes cells already split, while sorting
 * splits each row itself to get its key. Sorting and shuffling move whole rows and, when given an
 * order list, move its entries along, so a caller can still tell where each row came from. Nothing
 * is kept between calls.
 */
#include "labels/LinkRows.h"

#include "labels/FunctionSupport.h"
#include "labels/ValueComparison.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Past the quoted part of a cell that starts at i with a double quote (the
// part's text, "" read as one quote, appended to cell when given); i itself
// when the cell does not start with a quote.
qsizetype PastQuotedPart(const QString& row, qsizetype i, QChar separator, QString* cell)
{
    const qsizetype size = row.size();
    // With the quote itself as separator there is no quoting, and the cell is cut like any other.
    if (separator == u'"' || i >= size || row[i] != u'"')
        return i;
    for (++i; i < size; ++i) {
        if (row[i] != u'"') {
            if (cell)
                *cell += row[i];
        } else if (i + 1 < size && row[i + 1] == u'"') {
            if (cell)
                *cell += u'"';
            ++i;
        } else {
            return i + 1;
        }
    }
    // The quote was never closed: the cell takes the rest of the row, separators included.
    return i;
}

} // namespace

QStringList SplitLinkRow(const QString& row, QChar separator)
{
    QStringList cells;
    // An upper bound, since separators inside quotes are counted too.
    cells.reserve(row.count(separator) + 1);
    const qsizetype size = row.size();
    qsizetype i = 0;
    for (;;) {
        QString cell;
        // Quoted: the separator belongs to the cell. The rest of the cell,
        // quotes included, runs up to the separator.
        i = PastQuotedPart(row, i, separator, &cell);
        // For the row "a;b"c;d with a semicolon, the quoted part gives a;b, the search starts
        // behind the closing quote, and the cells are a;bc and d.
        qsizetype end = row.indexOf(separator, i);
        if (end < 0)
            end = size;
        cell += QStringView(row).mid(i, end - i);
        cells.append(cell);
        // A separator at the very end does not stop here, since end is then size - 1: "a;" gives
        // "a" and an empty cell. An empty row gives one empty cell.
        if (end >= size)
            return cells;
        i = end + 1;
    }
}

QStringList SplitLinkRowAsWritten(const QString& row, QChar separator)
{
    QStringList cells;
    for (qsizetype i = 0;;) {
        qsizetype end = row.indexOf(separator, PastQuotedPart(row, i, separator, nullptr));
        if (end < 0)
            end = row.size();
        cells.append(row.mid(i, end - i));
        if (end >= row.size())
            return cells;
        i = end + 1;
    }
}

qsizetype CountLinkCells(const QString& row, QChar separator)
{
    // One more than the separators outside quoted starts, so an empty row counts as one cell.
    qsizetype count = 1;
    for (qsizetype i = 0;; ++count) {
        const qsizetype end = row.indexOf(separator, PastQuotedPart(row, i, separator, nullptr));
        if (end < 0)
            return count;
        i = end + 1;
    }
}

namespace {

// -1, 0 or 1: integers as integers, numbers as numbers, else ordinal text.
int CompareValues(const QString& a, const QString& b)
{
    // "10" is above "9" as an integer, but "10" is below "9a", because one side that is no number
    // makes both compare as text, case included.
    int ia = 0;
    int ib = 0;
    if (ReadInt(a, ia) && ReadInt(b, ib))
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    double da = 0;
    double db = 0;
    if (ReadNumber(a, da) && ReadNumber(b, db))
        return da < db ? -1 : (da > db ? 1 : 0);
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool LinkFilterMatches(const QString& condition, const QStringList& header, const QStringList& cells)
{
    // The operators in their order: the first found decides.
    for (const TOperatorName& op : CompareOperators()) {
        const QString text = QString::fromUtf16(op.Text);
        // The search goes by operator, not by place: one that comes earlier in the list wins even
        // if it stands further right, inside the value.
        const qsizetype at = condition.indexOf(text);
        if (at < 0)
            continue;
        const QString field = TrimUnguarded(condition.left(at));
        const QString value = Unquote(condition.mid(at + text.size()).trimmed());
        // Among equal column names the last one is used.
        int column = -1;
        for (int i = 0; i < header.size(); ++i)
            if (header[i].trimmed().compare(field, Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0)
            return false;
        // A row too short for the column is tested as if the cell were empty.
        const QString cell = Unquote(column < cells.size() ? cells[column] : QString());
        switch (op.Op) {
        case TCompareOp::Contains:
            // The value is searched for the cell, not the other way round: the value "red blue"
            // matches the cells "red" and "blue", and an empty cell too.
            return value.contains(cell);
        case TCompareOp::NotContains:
            return !value.contains(cell);
        default:
            return CompareOrdered(op.Op, CompareValues(cell, value), 0);
        }
    }
    return false;
}

void SortLinkRows(QStringList& rows, QChar separator, int column, bool hasHeader, bool numeric, bool descending,
                  QList<int>* order)
{
    const qsizetype first = hasHeader ? 1 : 0;
    if (rows.size() - first < 2)
        return;
    struct TKeyed {
        QString Key;
        QString Row;
        int Index;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(size_t(rows.size() - first));
    for (qsizetype i = first; i < rows.size(); ++i) {
        const QStringList cells = SplitLinkRow(rows[i], separator);
        // A row without that column is sorted by its first cell. Column must not be negative.
        keyed.push_back({column < cells.size() ? cells[column] : cells.value(0), rows[i], int(i)});
    }
    if (numeric) {
        // Numbers become their distance from the smallest, in thousandths,
        // written to 15 digits: text order is then numeric order.
        double smallest = std::numeric_limits<double>::max();
        std::vector<int> isNumber(keyed.size());
        std::vector<double> values(keyed.size());
        for (size_t i = 0; i < keyed.size(); ++i) {
            isNumber[i] = ReadNumber(keyed[i].Key, values[i]) ? 1 : 0;
            if (isNumber[i])
                smallest = std::min(smallest, values[i]);
        }
        for (size_t i = 0; i < keyed.size(); ++i) {
            if (!isNumber[i])
                continue;
            // The values -1, 2 and 10 give distances 0, 3000 and 11000. The cap still fits 15
            // digits, so values beyond it tie, as do those that round to the same thousandth.
            // Cells that are no numbers keep their text as key.
            const double distance = std::min((values[i] - smallest) * 1000.0, 9.0e14);
            keyed[i].Key = QString::number(qint64(RoundHalfEven(distance))).rightJustified(15, QLatin1Char('0'));
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
        return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
    });
    // Equal keys keep their order in the ascending sort, so the reversal leaves them in the
    // opposite order.
    if (descending)
        std::reverse(keyed.begin(), keyed.end());
    // Taken before the loop, which overwrites order while it still needs the old entries. Index
    // counts from the top of rows, header included, so it fits this copy directly.
    const QList<int> before = order ? *order : QList<int>();
    for (size_t i = 0; i < keyed.size(); ++i) {
        rows[first + qsizetype(i)] = keyed[i].Row;
        if (order)
            (*order)[first + qsizetype(i)] = before[keyed[i].Index];
    }
}

void ShuffleLinkRows(QStringList& rows, TRandom& random, QList<int>* order)
{
    // A Fisher-Yates shuffle that ends at 2, with j starting from 1, so row 0 stays where it is
    // whether or not it is a header. Below(i) has to give 0 to i - 1.
    for (qsizetype i = rows.size() - 1; i > 1; --i) {
        const qsizetype j = 1 + random.Below(int(i));
        rows.swapItemsAt(i, j);
        if (order)
            order->swapItemsAt(i, j);
    }
}
