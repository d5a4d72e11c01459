// A small .xlsx writer: one or more sheets of text and number cells, text
// optionally bold, written as the zip of XML parts the format defines.
// (libxlsxwriter's bundled zip functions clash with QuaZip's in one
// process, so workbooks are written with QuaZip.)
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TXlsxCell {
    QString Text;
    bool Number = false; // Text holds a number with "."
    bool Bold = false;
};

struct TXlsxSheet {
    QString Name;
    QList<QList<TXlsxCell>> Rows;
};

// False when the file cannot be written; an existing file is replaced only
// once the new one is complete.
bool WriteXlsx(const QString& fileName, const QList<TXlsxSheet>& sheets);

// A cell that reads as a number (with ".") becomes a number cell.
TXlsxCell XlsxCellOf(const QString& text);
