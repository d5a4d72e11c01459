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
    int Decimals = 0;    // of a number cell: shown with this many decimals
    bool Boolean = false; // Text is "1" or "0"
    bool Date = false;    // a number cell shown as a date (its serial day)
    QString Formula = {}; // written with Text as its last value
};

struct TXlsxSheet {
    QString Name;
    QList<QList<TXlsxCell>> Rows;
};

// False when the file cannot be written (error, when given, says why); an
// existing file is replaced only once the new one is complete.
bool WriteXlsx(const QString& fileName, const QList<TXlsxSheet>& sheets, QString* error = nullptr);

// A cell that reads as a number (with ".") becomes a number cell shown
// with as many decimals as the text has; any other a text cell.
TXlsxCell XlsxCellOf(const QString& text);
