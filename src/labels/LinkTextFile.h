// A linked text or CSV file as its editors write it back: the lines as they
// were read, with the byte-order mark, the line end and the last line end
// the file had, and lines rewritten only in the cells that were edited. A
// cell that was not edited keeps its bytes (its quotes, its blanks); an
// edited one is written as CSV writes it.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

struct TLinkTextFile {
    QStringList Lines;
    bool Bom = false;
    // "\r\n" when the file used it, else "\n".
    QString LineEnd = QStringLiteral("\n");
    bool FinalLineEnd = true;

    // False with "Unable to read <file>: " and the reason.
    bool Read(const QString& file, QString& error);
    // UTF-8 through the replacing write: the previous file stays when the
    // write fails.
    bool Write(const QString& file, QString& error) const;
};

// A cell as CSV writes it: in double quotes (a quote inside doubled) when it
// holds the separator, a quote or a line break; else as it is (blanks are
// part of a cell, quoted or not).
QString LinkCsvField(const QString& cell, QChar separator);
QString LinkCsvLine(const QStringList& cells, QChar separator);

// The line written for cells, where cells[c] stands for field columns[c] of
// the line as read (-1: a new column): a field whose text is unchanged keeps
// its bytes, another is written by LinkCsvField; the line's fields past
// every column read stay at its end. When nothing changed, the line itself.
QString RewriteLinkLine(const QString& line, const QStringList& cells, const QList<int>& columns, QChar separator);
