/*
 * Turns the header and first record of a data file into the text lines of a VISUAL block.
 * BuildWizardVisual runs the whole path: ReadDataColumns fills a TDataColumns, LayoutNameRefusal
 * judges the names, and BuildDataLayout writes the lines over the cells of DataLayoutGrid. Failure
 * travels as false or an empty list, with the message in error. BuildDataLayout checks no names
 * itself, so a direct caller has to bring names that can stand in a line.
 */
#include "run/DataLayout.h"

#include "labels/LinkReader.h"
#include "labels/LinkRows.h"
#include "run/LayoutNames.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace {

// The conversion follows the C locale whatever the user's settings, so "6.5" reads as 6.5 while
// "6,5" fails and gives the fallback.
double CardMeasure(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

QString CellPercent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

} // namespace

bool ReadDataColumns(const QString& file, TDataColumns& columns, QString& error)
{
    columns = {};
    if (!QFileInfo(file).isFile()) {
        error = QStringLiteral("File not found <") + file + QLatin1Char('>');
        return false;
    }
    const TLinkReadOptions options;
    TLinkTable table;
    if (!LinkReaderFor(file, options)->Read(file, QString(), table, error))
        return false;
    const QStringList header = table.Rows.isEmpty() ? QStringList() : SplitLinkRow(table.Rows[0], table.Separator);
    const QStringList values
        = table.Rows.size() < 2 ? QStringList() : SplitLinkRow(table.Rows[1], table.Separator);
    for (qsizetype c = 0; c < header.size(); ++c) {
        // A column without a name gives no label to place.
        const QString name = header[c].trimmed();
        if (name.isEmpty())
            continue;
        columns.Names.append(name);
        // Names and FirstRow grow together, because BuildDataLayout pairs them by index. A row
        // shorter than the header is filled with empty values: header cells A, blank, C over the
        // values 1, 2 give the names A, C and the values 1 and empty.
        if (table.Rows.size() >= 2)
            columns.FirstRow.append(c < values.size() ? values[c] : QString());
    }
    if (columns.Names.isEmpty()) {
        error = QStringLiteral("No column names in <") + file + QLatin1Char('>');
        return false;
    }
    return true;
}

// The counts become divisors, so n has to be at least 1; ReadDataColumns ensures it by refusing a
// file without names. Seven elements on a portrait card have only the factors 7 and 1, so those of
// 8 are taken: 4 rows and 2 columns of 50% by 25%, with one cell left over.
TLayoutGrid DataLayoutGrid(int n, bool portrait)
{
    auto [larger, smaller] = NearSquareFactors(n);
    // A single row or column of many elements: one cell more gives a
    // squarer grid.
    if (n > 3 && smaller == 1)
        std::tie(larger, smaller) = NearSquareFactors(n + 1);
    TLayoutGrid grid;
    grid.Rows = portrait ? larger : smaller;
    grid.Columns = portrait ? smaller : larger;
    // Each size is rounded to a whole percent, so a row need not fill the card: 3 columns get 33%
    // each and cover 99%.
    grid.CellWidth = RoundHalfEvenInt(100.0 / grid.Columns);
    grid.CellHeight = RoundHalfEvenInt(100.0 / grid.Rows);
    return grid;
}

QString CellRectangleText(const TLayoutGrid& grid, int cell)
{
    // With 4 rows and cells of 50% by 25%, cell 6 has column 5 / 4 = 1 and row 5 % 4 = 1, giving
    // "50%,25%,50%,25%".
    const int column = (cell - 1) / grid.Rows;
    const int row = (cell - 1) % grid.Rows;
    return CellPercent(column * grid.CellWidth) + QLatin1Char(',') + CellPercent(row * grid.CellHeight) + QLatin1Char(',')
           + CellPercent(grid.CellWidth) + QLatin1Char(',') + CellPercent(grid.CellHeight);
}

QString CellPosition(const TLayoutGrid& grid, int element, bool useFrames)
{
    if (useFrames)
        return QStringLiteral("<FRAME") + QString::number(element + 1) + QLatin1Char('>');
    return CellRectangleText(grid, element + 1);
}

QStringList BuildDataLayout(const TDataColumns& columns, const TDataLayoutOptions& options)
{
    const double width = CardMeasure(options.CardWidth, 6);
    const double height = CardMeasure(options.CardHeight, 9);
    const int n = int(columns.Names.size());
    const TLayoutGrid grid = DataLayoutGrid(n, height > width);

    QStringList lines{QStringLiteral("VISUAL=") + options.VisualOptions};
    // A spare cell gets its frame too, and the numbers match those CellPosition writes for the
    // elements below.
    if (options.UseFrames)
        for (int cell = 1; cell <= grid.Cells(); ++cell)
            lines << QStringLiteral("<FRAME") + QString::number(cell) + QStringLiteral(">=")
                         + CellRectangleText(grid, cell);
    for (int i = 0; i < n; ++i) {
        const QString& field = columns.Names[i];
        const QString value = i < columns.FirstRow.size() ? columns.FirstRow[i] : QString();
        const QString range = QStringLiteral("\"1-{(") + field + QStringLiteral(")}\"");
        const QString comment = options.CommentPrefix + QStringLiteral("Field: ") + field;
        const QString label = QLatin1Char('[') + field + QLatin1Char(']');
        const QString position = CellPosition(grid, i, options.UseFrames);
        // Without a data row nothing tells what a column holds: its text.
        const bool hasValue = i < columns.FirstRow.size();
        // The file test comes first, and an empty value is kept from it so that it ends as a
        // rectangle. Without a FileExists function no column becomes a picture.
        if (hasValue && !value.isEmpty() && options.FileExists && options.FileExists(value)) {
            lines << comment
                  << QStringLiteral("IMAGE=") + range + QLatin1Char(',') + label + QLatin1Char(',') + position
                         + QStringLiteral(",0,P");
        } else if (hasValue && (value.isEmpty() || IsColorLiteral(value))) {
            // Only a "#" colour: words made of the colour letters (Ace,
            // Face, Bed) and plain numbers are texts, which the colour
            // check alone would take for colours.
            lines << comment
                  << QStringLiteral("RECTANGLE=") + range + QLatin1Char(',') + position + QLatin1Char(',') + label;
        } else {
            // Short values get the larger font: "Ace" has 3 characters and takes 8%, "Dragon" has
            // 6 and takes 5%. Without a data row the value has length 0 and takes 8%.
            lines << (value.size() < 5 ? QStringLiteral("FONT=Arial,8%,F,#000000")
                                       : QStringLiteral("FONT=Arial,5%,F,#000000"))
                  << comment
                  << QStringLiteral("TEXT=") + range + QLatin1Char(',') + label + QLatin1Char(',') + position
                         + (value.contains(QLatin1Char(' ')) ? QStringLiteral(",CENTER,WWTOP")
                                                             : QStringLiteral(",CENTER,CENTER"));
        }
        if (options.VisibleGrid)
            lines << QStringLiteral("RECTANGLE=") + range + QLatin1Char(',') + position
                         + QStringLiteral(",#000000,EMPTY,2%");
    }
    lines << QStringLiteral("ENDVISUAL");
    return lines;
}

QStringList BuildWizardVisual(const QString& file, const TDataLayoutOptions& options, QString& error)
{
    TDataColumns columns;
    if (!ReadDataColumns(file, columns, error))
        return {};
    // Each name stands in the lines as a label, a count and a comment.
    for (const QString& name : columns.Names) {
        if (const QString why = LayoutNameRefusal(name); !why.isEmpty()) {
            error = why + QStringLiteral(" (a column of <") + file + QStringLiteral(">)");
            return {};
        }
    }
    // The caller's options are const, so the default file test goes into a copy. The lambda holds
    // the folder by value because it is called later, from BuildDataLayout.
    TDataLayoutOptions resolved = options;
    if (!resolved.FileExists) {
        const QString folder = QFileInfo(file).absolutePath();
        resolved.FileExists = [folder](const QString& value) {
            return QFileInfo(ResolveScriptPath(folder, value)).isFile();
        };
    }
    return BuildDataLayout(columns, resolved);
}
