#include "labels/LinkGrid.h"

#include "labels/LinkRows.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

struct TCellEscape {
    QChar Plain;
    const char* Code;
};

const TCellEscape kCellEscapes[] = {
    {QLatin1Char('"'), "\\34\\"},
    {QLatin1Char(','), "\\44\\"},
    {QLatin1Char(';'), "\\59\\"},
};

// A header name quoted when it holds the separator or a quote.
QString QuotedName(const QString& name, QChar separator)
{
    if (!name.contains(separator) && !name.contains(QLatin1Char('"')))
        return name;
    QString quoted = name;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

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

// The cells of a row escaped; the ";" that switches a row off stays as it
// is, since the LINK pass looks for it.
QStringList EscapedRow(const QStringList& row)
{
    QStringList cells;
    cells.reserve(row.size());
    for (const QString& cell : row)
        cells << EscapeLinkCell(cell);
    if (!row.isEmpty() && !LinkRowEnabled(row))
        cells.first() = QLatin1Char(';') + EscapeLinkCell(row.first().mid(1));
    return cells;
}

} // namespace

int TLinkGrid::ColumnOf(const QString& name) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString EscapeLinkCell(const QString& cell)
{
    QString text = cell;
    for (const TCellEscape& e : kCellEscapes)
        text.replace(e.Plain, QLatin1String(e.Code));
    return text;
}

QString UnescapeLinkCell(const QString& cell)
{
    QString text = cell;
    for (const TCellEscape& e : kCellEscapes)
        text.replace(QLatin1String(e.Code), QString(e.Plain));
    return text;
}

TLinkGrid LinkGridOfLines(const QStringList& lines, QChar separator, const QStringList& scriptFields)
{
    TLinkGrid grid;
    grid.Separator = separator;
    grid.ScriptFields = scriptFields;
    qsizetype first = 0;
    if (scriptFields.isEmpty()) {
        if (!lines.isEmpty())
            grid.Fields = SplitLinkRow(lines.first(), separator);
        first = 1;
    } else {
        grid.Fields = scriptFields;
    }
    const qsizetype columns = grid.Fields.size();
    for (qsizetype i = first; i < lines.size(); ++i) {
        QStringList cells = SplitLinkRow(lines[i], separator);
        cells.resize(columns);
        grid.Rows.append(EscapedRow(cells));
    }
    return grid;
}

QStringList LinkGridLines(const TLinkGrid& grid)
{
    QStringList lines;
    if (grid.HasHeader()) {
        QStringList names;
        for (const QString& name : grid.Fields)
            names << QuotedName(name, grid.Separator);
        lines << names.join(grid.Separator);
    }
    for (const QStringList& row : grid.Rows)
        lines << EscapedRow(row).join(grid.Separator);
    return lines;
}

bool LoadLinkGrid(const QString& fileName, QChar separator, const QStringList& scriptFields, TLinkGrid& grid,
                  QString& error)
{
    QStringList lines;
    if (!ReadTextLines(fileName, lines)) {
        error = QStringLiteral("Unable to read <") + fileName + QLatin1Char('>');
        return false;
    }
    grid = LinkGridOfLines(lines, separator, scriptFields);
    return true;
}

bool SaveLinkGrid(const QString& fileName, const TLinkGrid& grid, QString& error)
{
    QString text = LinkGridLines(grid).join(QLatin1Char('\n'));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return WriteTextFile(fileName, text, &error);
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
    if (!grid.HasHeader())
        grid.ScriptFields << unique;
    for (int i = 0; i < grid.Rows.size(); ++i) {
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
    std::stable_sort(grid.Rows.begin(), grid.Rows.end(), [&](const QStringList& a, const QStringList& b) {
        const int order = a.value(column).compare(b.value(column), Qt::CaseInsensitive);
        return descending ? order > 0 : order < 0;
    });
}

TLinkFileStamp TLinkFileStamp::Of(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}
