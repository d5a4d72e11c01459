// A linked text or CSV file as the link editor holds it: field names and
// rows of cells, each cell its own text (the file's quotes taken off). Column
// work happens on this table in memory; the file is written whole (UTF-8,
// through a temporary file) or not at all, and what was not edited keeps the
// file's own bytes: a cell its quoting, a line its line end.
#pragma once

#include "labels/LinkTextFile.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TLinkGrid {
    QChar Separator = QLatin1Char(',');
    // The LINK line's own field names: the file then has no header line.
    QStringList ScriptFields;
    // The header's names, or the script's.
    QStringList Fields;
    QList<QStringList> Rows; // each as long as Fields
    // The file as read; the line of it each row came from and the field each
    // column came from (-1: added since).
    TLinkTextFile File;
    QList<int> RowLines;
    QList<int> ColumnFields;

    bool HasHeader() const { return ScriptFields.isEmpty(); }
    int ColumnOf(const QString& name) const; // -1 when none (any case)
    // A new row at index, or row index gone, with its line.
    void InsertRow(int index);
    void RemoveRow(int index);
};

// The grid of the file's lines (quote-aware split at the separator). With
// script fields every line is data and cells beyond the names are dropped;
// otherwise the first line names the fields.
TLinkGrid LinkGridOfLines(const QStringList& lines, QChar separator, const QStringList& scriptFields);
// The lines the grid is written as: the header (unless the script names the
// fields), then a line per row; a line as read where nothing of it changed,
// else with its changed cells written as CSV writes them.
QStringList LinkGridLines(const TLinkGrid& grid);

bool LoadLinkGrid(const QString& fileName, QChar separator, const QStringList& scriptFields, TLinkGrid& grid,
                  QString& error);
bool SaveLinkGrid(const QString& fileName, const TLinkGrid& grid, QString& error);

// The longest cell of a column (at least 255): its field's size.
int LinkColumnSize(const TLinkGrid& grid, int column);

// Column work; each returns an empty text or the refusal shown to the user.
// A new name that exists gets the smallest number making it unique; the
// first row's new cell holds as many blanks as the size.
QString AddLinkColumn(TLinkGrid& grid, const QString& name, int size);
QString DeleteLinkColumn(TLinkGrid& grid, const QString& name);
QString RenameLinkColumn(TLinkGrid& grid, const QString& name, const QString& newName);

// A row switched off starts with ";" (the LINK pass skips it).
bool LinkRowEnabled(const QStringList& row);
void SetLinkRowEnabled(QStringList& row, bool enabled);

// Rows sorted by a column, text compared ignoring case, stable.
void SortLinkGrid(TLinkGrid& grid, int column, bool descending);

// What a linked file looked like when an editor opened or saved it, to tell
// whether another program has changed it since.
struct TLinkFileStamp {
    QDateTime Modified;
    qint64 Size = -1;

    static TLinkFileStamp Of(const QString& fileName);
    bool operator==(const TLinkFileStamp&) const = default;
};
