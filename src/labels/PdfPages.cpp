/*
 * Counts PDF pages through the separately loaded qpdf module, or gives 0 without it.
 */
#include "labels/PdfPages.h"

#include "labels/QpdfLibrary.h"

int PdfPageCount(const QString& fileName)
{
    const TQpdfFunctions* qpdf = QpdfFunctions();
    return qpdf ? qpdf->PageCount(fileName) : 0;
}
