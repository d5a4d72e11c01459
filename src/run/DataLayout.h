// A first layout of the card from a linked data file: the file's column
// names and its first data row become a VISUAL block with one element per
// column, in a grid of equal cells over the card. A column whose first
// value names an existing file becomes a picture, one whose value is a
// "#" colour (or empty) a filled rectangle, any other a text.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TDataLayoutOptions {
    // The card's width and height as the user typed them ("." decimal
    // point); 6 and 9 when they are not numbers.
    QString CardWidth = QStringLiteral("6");
    QString CardHeight = QStringLiteral("9");
    bool VisibleGrid = false; // a frame drawn around each element
    bool UseFrames = false;   // the cells as FRAME lines
    // The parameter text of the VISUAL line.
    QString VisualOptions = QStringLiteral(", 100, 100");
    // The deck's comment prefix for the lines naming each column.
    QString CommentPrefix = QStringLiteral(";");
    // Whether a first-row value names an existing file; empty: resolved
    // against the data file's folder.
    std::function<bool(const QString& value)> FileExists;
};

// The column names (trimmed, as the LINK line makes them labels) and the
// first data row's values of a data file.
struct TDataColumns {
    QStringList Names;
    QStringList FirstRow; // as many values as names; empty without a data row
};

// Reads the file as a LINK line with the default link settings reads it
// (workbooks by their extension, other files as comma-separated text).
// False with a message when it cannot be read or has no column name.
bool ReadDataColumns(const QString& file, TDataColumns& columns, QString& error);

// The grid of n elements on a card (portrait: higher than wide): columns,
// rows and the cells' size in percent of the card. The near-square factors
// of n give the counts, the larger one along the card's longer side; a
// single row or column of more than three takes the factors of n + 1.
struct TLayoutGrid {
    int Columns = 1;
    int Rows = 1;
    int CellWidth = 100;
    int CellHeight = 100;
    int Cells() const { return Columns * Rows; }
};
TLayoutGrid DataLayoutGrid(int n, bool portrait);

// The rectangle of cell k (from 1, column by column) as "x%,y%,w%,h%".
QString CellRectangleText(const TLayoutGrid& grid, int cell);
// The position of element i (from 0): "<FRAME" + (i + 1) + ">" with frames,
// else its cell's rectangle.
QString CellPosition(const TLayoutGrid& grid, int element, bool useFrames);

// The block: "VISUAL=" + options, the FRAME lines with frames, the lines of
// each column, "ENDVISUAL".
QStringList BuildDataLayout(const TDataColumns& columns, const TDataLayoutOptions& options);

// ReadDataColumns and BuildDataLayout; empty with the message when the file
// cannot be read or a column's name cannot stand in the layout's lines
// (LayoutNameRefusal).
QStringList BuildWizardVisual(const QString& file, const TDataLayoutOptions& options, QString& error);
