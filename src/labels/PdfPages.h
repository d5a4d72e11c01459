// The page count of a PDF file, read with qpdf.
#pragma once

#include <QString>

// 0 when the file is missing or cannot be read as a PDF.
int PdfPageCount(const QString& fileName);
