// What the PDF writer of the paint system cannot set, set afterwards with
// qpdf: the document information (title, author, creator "Quillor"), the
// author in the XMP metadata of a PDF/A file, and the compression level.
#pragma once

#include <QString>

struct TPdfInfo {
    QString Title;
    QString Author;
    int Level = 2;      // 0 none, 1 fastest, 2 default, 3 maximum
    bool PdfA = false;  // keep what PDF/A-1 asks: no object streams
};

// Reads draft and writes the finished file to target. False with a reason
// in error when either fails; a partly written target is removed.
bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error);
