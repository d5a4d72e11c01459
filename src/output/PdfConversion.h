// "CP": a PDF's pages written as picture files through Ghostscript. The
// window asks for the choices; this checks and runs them, so the checks and
// the remembered DPI are the same wherever the conversion is started from.
#pragma once

#include <QChar>
#include <QString>

struct TPdfConversion {
    QString Ghostscript; // the setting pdf_convert_exe ("gs" when empty)
    QString Pdf;
    QString Pattern;     // picture files, the number character for the page
    QString DpiText;     // as typed
};

// The picture files proposed for a PDF: its path without extension, the
// number character and ".png".
QString ProposedPagePattern(const QString& pdf, QChar numberCharacter);

// The DPI as typed: a whole number, 0 otherwise.
int ConversionDpi(const QString& text);

// The DPI last confirmed ("pdf_convert_dpi", 300 at first), as text.
QString StoredConversionDpi();

// The checks of "Convert", in order: "Ghostscript executable not found",
// "PDF file not found"; empty when the conversion may run.
QString CheckPdfConversion(const TPdfConversion& conversion);

// Checks, remembers the DPI and runs Ghostscript; false with the message
// when a check or the run fails.
bool ConvertPdfPages(const TPdfConversion& conversion, QChar numberCharacter, QString& error);
