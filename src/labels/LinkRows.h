// Operations on the rows of a linked sheet: splitting a row into cells,
// the LINKFILTER conditions, LINKSORT and LINKRANDOM.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class TRandom;

// The cells of a row split at the separator; a cell in double quotes may
// hold the separator and loses its quotes ("" inside stands for one quote).
// Blanks are kept.
QStringList SplitLinkRow(const QString& row, QChar separator);
// The same cells as the row writes them (quotes and blanks as they are):
// joined by the separator they give the row again.
QStringList SplitLinkRowAsWritten(const QString& row, QChar separator);
// How many cells SplitLinkRow would make, without making them.
qsizetype CountLinkCells(const QString& row, QChar separator);

// One LINKFILTER condition "field op value" against a row, given the header
// cells (field names) and the row's cells. A field that is no column fails.
bool LinkFilterMatches(const QString& condition, const QStringList& header, const QStringList& cells);

// The data rows (all rows after the first when hasHeader, else all) sorted
// by the cell at column: numerically with numeric, in reverse with
// descending; text keys compare ignoring case. order, as long as rows, is
// moved the same way.
void SortLinkRows(QStringList& rows, QChar separator, int column, bool hasHeader, bool numeric,
                  bool descending, QList<int>* order = nullptr);

// The rows after the first put in random order; order moved the same way.
void ShuffleLinkRows(QStringList& rows, TRandom& random, QList<int>* order = nullptr);
