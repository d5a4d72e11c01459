#include "labels/QpdfLibrary.h"

#include "platform/LazyLibrary.h"

// Defined when the module's code is linked into the program.
extern "C" const TQpdfFunctions* QuillorQpdfModule() __attribute__((weak));

const TQpdfFunctions* QpdfFunctions(QString* reason)
{
    static TProgramModule module(kQpdfModuleFile, "QuillorQpdfModule",
                                 QuillorQpdfModule ? QuillorQpdfModule() : nullptr);
    QString why;
    const auto* qpdf = static_cast<const TQpdfFunctions*>(module.Table(&why));
    if (!qpdf && reason)
        *reason = QStringLiteral("PDF support (") + QString::fromLatin1(kQpdfModuleFile)
            + QStringLiteral(") cannot be opened: ") + why;
    return qpdf;
}
