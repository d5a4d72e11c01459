/*
 * Counts the pages of a PDF by letting qpdf parse it; a missing file, an unreadable one and a
 * document without pages all give 0.
 */
#include "modules/qpdf/QpdfParts.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

namespace QpdfModule {

int PdfPageCount(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return 0;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(fileName).constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace QpdfModule
