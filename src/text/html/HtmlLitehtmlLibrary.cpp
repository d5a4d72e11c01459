/*
 * Forwards measuring and painting to the HTML layout module through a table of function pointers.
 * Both calls ask for the table first and, without it, return an empty size or a null picture.
 */
#include "text/html/HtmlLitehtmlLibrary.h"

#include "platform/LazyLibrary.h"
#include "text/html/HtmlEngine.h"

// Defined when the module's code is linked into the program.
extern "C" const void* QuillorHtmlModule() __attribute__((weak));

const TLitehtmlFunctions* LitehtmlFunctions(QString* reason)
{
    // Static, so the module object is built once, at the first call. The weak function's address
    // is null when it is not linked in, hence the test before the call.
    static TProgramModule module("HTML layout", kLitehtmlModuleFile, "QuillorHtmlModule",
                                 QuillorHtmlModule ? QuillorHtmlModule() : nullptr);
    return static_cast<const TLitehtmlFunctions*>(module.Table(reason));
}

THtmlSize MeasureLitehtmlDocument(const QString& html, double layoutWidth, QStringList* files, THtmlTimeLimit* limit)
{
    const TLitehtmlFunctions* litehtml = LitehtmlFunctions();
    return litehtml ? litehtml->Measure(html, layoutWidth, files, limit) : THtmlSize{};
}

QImage PaintLitehtmlDocument(const QString& html, int width, int height, double canvasScale, TColor backColor,
                             THtmlSize* size, QStringList* files, THtmlTimeLimit* limit)
{
    const TLitehtmlFunctions* litehtml = LitehtmlFunctions();
    return litehtml ? litehtml->Paint(html, width, height, canvasScale, backColor, size, files, limit) : QImage();
}
