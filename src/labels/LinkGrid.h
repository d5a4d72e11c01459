// A linked text or CSV file as the link editor holds it: field names and
// rows of cells, with the file's double quotes, commas and semicolons kept
// as their escape codes (\34\, \44\, \59\) so that a cell never needs
// quoting. Column work happens on this table in memory; the file is written
// whole (UTF-8, through a temporary file) or not at all.
#pragma once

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

    bool HasHeader() const { return ScriptFields.isEmpty(); }
    int ColumnOf(const QString& name) const; // -1 when none (any case)
};

// Double quotes, commas and semicolons as their escape codes, and back.
QString EscapeLinkCell(const QString& cell);
QString UnescapeLinkCell(const QString& cell);

// The grid of the file's lines (quote-aware split at the separator). With
// script fields every line is data and cells beyond the names are dropped;
// otherwise the first line names the fields.
TLinkGrid LinkGridOfLines(const QStringList& lines, QChar separator, const QStringList& scriptFields);
// The lines the grid is written as: the header (unless the script names the
// fields; a name holding the separator or a quote is quoted), then a line
// per row.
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
