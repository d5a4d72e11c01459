/*
 * Hands the finishing of a PDF draft to the qpdf module, and can open that module early on a pool
 * thread.
 */
#include "output/PdfFinishing.h"

#include "labels/QpdfLibrary.h"

#include <QThreadPool>

#include <mutex>

bool FinishPdf(const QString& draft, const QString& target, const TPdfInfo& info, QString& error)
{
    if (const TQpdfFunctions* qpdf = QpdfFunctions(&error))
        return qpdf->Finish(draft, target, info, error);
    return false;
}

void PreparePdfFinishing()
{
    static std::once_flag once;
    std::call_once(once, [] { QThreadPool::globalInstance()->start([] { QpdfFunctions(); }); });
}
