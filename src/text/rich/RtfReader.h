// An RTF reader of our own into a QTextDocument: the font and colour
// tables, character formats (font, size, bold, italic, underline, strike,
// colours, raised and lowered text), paragraphs with their alignment,
// indents, spacing and tab stops, simple tables, \uN with \ucN skipping,
// \'hh in the document's or the font's code page, PNG and JPEG pictures;
// every other destination is skipped as RTF asks of a reader that does not
// know it. Sizes are laid out at 96 pixels per inch (a twip is 1/15 pixel).
// The input is bounded (size, group depth, table cells): past a bound, or
// on malformed input, the reader stops with an error naming the RTF line
// and the value.
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

struct TRtfLimits {
    qsizetype MaxBytes = 64 * 1024 * 1024;
    int MaxDepth = 256;         // open groups
    int MaxCells = 20000;       // table cells of the whole document
    int MaxCellsPerRow = 63;
};

struct TRtfError {
    int Line = 0;     // 1-based line of the RTF text
    QString What;
    QString Value;    // the offending text as written
    // "RTF line <line>: <what> <value>"
    QString Message() const;
};

// Replaces the document's content with the RTF text; false (and error
// filled when given) when the text is malformed or past a bound, the
// document then left empty.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document, TRtfError* error = nullptr,
             const TRtfLimits& limits = {});

// An RTF text held as characters (a script's text) in bytes the reader
// takes: characters past ASCII become \uN escapes followed by "?".
QByteArray RtfBytesOfText(const QString& text);

// The text codec name of a Windows code page (1252 when unknown).
QByteArray RtfCodePageName(int codePage);
