/*
 * Turns the lines of a delimited text file into a table of fields and rows, edits that table and
 * writes it back. Two lists tie the table to the text it came from: RowLines gives a row's line in
 * File.Lines, ColumnFields a column's field in that line, and -1 in either means new. Edits change
 * these lists together with Rows and Fields, while File.Lines stays as read, because saving
 * rewrites the old lines through them.
 */
#include "labels/LinkGrid.h"

#include "labels/LinkRows.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// Names are matched through ColumnOf, so case does not count: with "Name" and "name1" present,
// "NAME" becomes "NAME2".
QString UniqueName(const TLinkGrid& grid, const QString& name)
{
    if (grid.ColumnOf(name) < 0)
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = name + QString::number(n);
        if (grid.ColumnOf(candidate) < 0)
            return candidate;
    }
}

// The grid's line of cells, from the file's line (-1: a new one).
QString GridLine(const TLinkGrid& grid, int line, const QStringList& cells)
{
    if (line < 0 || line >= grid.File.Lines.size())
        return LinkCsvLine(cells, grid.Separator);
    return RewriteLinkLine(grid.File.Lines[line], cells, grid.ColumnFields, grid.Separator);
}

} // namespace

int TLinkGrid::ColumnOf(const QString& name) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TLinkGrid::InsertRow(int index)
{
    Rows.insert(index, QStringList(Fields.size()));
    RowLines.insert(index, -1);
}

void TLinkGrid::RemoveRow(int index)
{
    Rows.removeAt(index);
    RowLines.removeAt(index);
}

TLinkGrid LinkGridOfLines(const QStringList& lines, QChar separator, const QStringList& scriptFields)
{
    TLinkGrid grid;
    grid.Separator = separator;
    grid.ScriptFields = scriptFields;
    grid.File.Lines = lines;
    qsizetype first = 0;
    if (scriptFields.isEmpty()) {
        // An empty file without script fields gives a grid with no fields and no rows.
        if (!lines.isEmpty())
            grid.Fields = SplitLinkRow(lines.first(), separator);
        first = 1;
    } else {
        grid.Fields = scriptFields;
    }
    const qsizetype columns = grid.Fields.size();
    for (int c = 0; c < columns; ++c)
        grid.ColumnFields << c;
    for (qsizetype i = first; i < lines.size(); ++i) {
        QStringList cells = SplitLinkRow(lines[i], separator);
        // Short rows are padded with empty cells and long ones cut, so that a row's cells line up
        // with Fields.
        cells.resize(columns);
        grid.Rows.append(cells);
        grid.RowLines.append(int(i));
    }
    return grid;
}

QStringList LinkGridLines(const TLinkGrid& grid)
{
    QStringList lines;
    if (grid.HasHeader())
        lines << GridLine(grid, grid.ScriptFields.isEmpty() && !grid.File.Lines.isEmpty() ? 0 : -1, grid.Fields);
    for (int r = 0; r < grid.Rows.size(); ++r)
        lines << GridLine(grid, grid.RowLines.value(r, -1), grid.Rows[r]);
    return lines;
}

bool LoadLinkGrid(const QString& fileName, QChar separator, const QStringList& scriptFields, TLinkGrid& grid,
                  QString& error)
{
    TLinkTextFile file;
    if (!file.Read(fileName, error))
        return false;
    grid = LinkGridOfLines(file.Lines, separator, scriptFields);
    // The grid was built from the lines alone; the whole file object is kept because SaveLinkGrid
    // writes through a copy of it.
    grid.File = file;
    return true;
}

bool SaveLinkGrid(const QString& fileName, const TLinkGrid& grid, QString& error)
{
    TLinkTextFile file = grid.File;
    // The new lines go into the copy, so RowLines still fits grid.File after a save.
    file.Lines = LinkGridLines(grid);
    return file.Write(fileName, error);
}

int LinkColumnSize(const TLinkGrid& grid, int column)
{
    qsizetype size = 255;
    for (const QStringList& row : grid.Rows)
        if (column >= 0 && column < row.size())
            size = std::max(size, row[column].size());
    return int(size);
}

QString AddLinkColumn(TLinkGrid& grid, const QString& name, int size)
{
    if (name.isEmpty())
        return QStringLiteral("The name is empty");
    if (name.contains(QLatin1Char(' ')))
        return QStringLiteral("There is a space in the name");
    if (size <= 0)
        return QStringLiteral("The size is zero");
    const QString unique = UniqueName(grid, name);
    grid.Fields << unique;
    grid.ColumnFields << -1;
    // HasHeader tests ScriptFields for being empty, so a name added here to a grid with a header
    // would drop the header line from the output.
    if (!grid.HasHeader())
        grid.ScriptFields << unique;
    for (int i = 0; i < grid.Rows.size(); ++i) {
        // Fields already counts the new column: going from 3 to 4 fields, each row is brought to 3
        // cells, and the new one lands at index 3.
        grid.Rows[i].resize(grid.Fields.size() - 1);
        grid.Rows[i] << (i == 0 ? QString(size, QLatin1Char(' ')) : QString());
    }
    return QString();
}

QString DeleteLinkColumn(TLinkGrid& grid, const QString& name)
{
    const int column = name.isEmpty() ? -1 : grid.ColumnOf(name);
    if (column < 0)
        return QStringLiteral("You must choose a column");
    grid.Fields.removeAt(column);
    // Later columns move down but keep their field numbers: 0, 1, 2 without column 1 becomes 0, 2.
    grid.ColumnFields.removeAt(column);
    if (!grid.HasHeader())
        grid.ScriptFields.removeAt(column);
    for (QStringList& row : grid.Rows)
        if (column < row.size())
            row.removeAt(column);
    return QString();
}

QString RenameLinkColumn(TLinkGrid& grid, const QString& name, const QString& newName)
{
    const int column = name.isEmpty() ? -1 : grid.ColumnOf(name);
    if (column < 0)
        return QStringLiteral("You must choose a column");
    if (newName.isEmpty())
        return QStringLiteral("The name is empty");
    grid.Fields[column] = newName;
    if (!grid.HasHeader())
        grid.ScriptFields[column] = newName;
    return QString();
}

bool LinkRowEnabled(const QStringList& row)
{
    return row.isEmpty() || !row.first().startsWith(QLatin1Char(';'));
}

void SetLinkRowEnabled(QStringList& row, bool enabled)
{
    // Without the comparison a row already off would get a second ";", and one already on would
    // lose its first character.
    if (row.isEmpty() || LinkRowEnabled(row) == enabled)
        return;
    if (enabled)
        row.first().remove(0, 1);
    else
        row.first().prepend(QLatin1Char(';'));
}

void SortLinkGrid(TLinkGrid& grid, int column, bool descending)
{
    if (column < 0 || column >= grid.Fields.size())
        return;
    // Row numbers are sorted instead of the rows, so that Rows and RowLines can be put in the same
    // new order.
    QList<int> order(grid.Rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = grid.Rows[a].value(column).compare(grid.Rows[b].value(column), Qt::CaseInsensitive);
        // Both directions compare strictly, so equal rows keep their order when descending too.
        // Cells compare as text: "10" comes before "9".
        return descending ? compared > 0 : compared < 0;
    });
    QList<QStringList> rows;
    QList<int> lines;
    for (int r : order) {
        rows << grid.Rows[r];
        lines << grid.RowLines.value(r, -1);
    }
    grid.Rows = rows;
    grid.RowLines = lines;
}

TLinkFileStamp TLinkFileStamp::Of(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A missing file gives the default stamp with size -1, which differs from that of an empty
    // file with size 0.
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}
