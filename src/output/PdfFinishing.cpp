#include "output/PdfFinishing.h"

#include "labels/QpdfLibrary.h"

bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error)
{
    if (const TQpdfFunctions* qpdf = QpdfFunctions(&error))
        return qpdf->Finish(draft, target, info, error);
    return false;
}
