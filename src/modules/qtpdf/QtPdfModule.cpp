// The module that draws PDF pages with Qt PDF (images/QtPdfLibrary.h).
#include "images/QtPdfLibrary.h"

#include <QPdfDocument>

#include <memory>

namespace {

// The cast checks nothing, so the handle must be one that Open returned and Close has not yet
// deleted.
QPdfDocument* Document(void* document)
{
    return static_cast<QPdfDocument*>(document);
}

// The caller owns the returned document and must give it back through Close; when loading fails,
// the document is destroyed here and null returned.
void* Open(const QString& fileName)
{
    auto document = std::make_unique<QPdfDocument>();
    if (document->load(fileName) != QPdfDocument::Error::None)
        return nullptr;
    return document.release();
}

void Close(void* document)
{
    delete Document(document);
}

int PageCount(void* document)
{
    return Document(document)->pageCount();
}

// Pages count from 0, as in Qt PDF.
QSizeF PagePoints(void* document, int page)
{
    return Document(document)->pagePointSize(page);
}

QImage Render(void* document, int page, QSize size)
{
    return Document(document)->render(page, size);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const void* QuillorQtPdfModule()
{
    static const TQtPdfFunctions table{Open, Close, PageCount, PagePoints, Render};
    return &table;
}
