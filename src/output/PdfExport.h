// The deck's pages as a PDF file: drawn by the page painter on a PDF
// writer, then finished with the document information and the compression
// level. The report's pages are written as they are laid out.
#pragma once

#include <QString>

class TPageReport;

struct TPdfOptions {
    QString Title;
    QString Author;
    bool OpenAfter = false;   // the viewer opens the file once it is written
    bool Jpeg = false;        // pictures compressed as JPEG; otherwise losslessly
    bool ScaleImages = false; // pictures reduced to the screen resolution of their printed size
    int Level = 2;            // 0 none, 1 fastest, 2 default, 3 maximum; another value: 2
    bool PdfA = false;        // PDF/A-1b: identification, colour profile, fonts embedded
};

// Writes the file, its pages told to the host's cancel dialog (PdfCancelView).
// An existing file is replaced only by the finished new one; when the cards
// do not fit the page or writing fails, a message says so (with the
// system's reason), the old file stays, error (when given) gets the message
// and the result is false. Cancelled from the dialog, the old file stays
// too, without a message.
bool ExportPdf(const TPageReport& report, const QString& fileName, const TPdfOptions& options,
               QString* error = nullptr);
