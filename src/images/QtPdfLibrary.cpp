#include "images/QtPdfLibrary.h"

#include "platform/LazyLibrary.h"

#include <mutex>

// Defined when the module's code is linked into the program.
extern "C" const TQtPdfFunctions* QuillorQtPdfModule() __attribute__((weak));

const TQtPdfFunctions* QtPdfFunctions(QString* reason)
{
    static TProgramModule module("PDF pictures", kQtPdfModuleFile, "QuillorQtPdfModule",
                                 QuillorQtPdfModule ? QuillorQtPdfModule() : nullptr);
    QString why;
    const auto* pdf = static_cast<const TQtPdfFunctions*>(module.Table(&why));
    if (!pdf) {
        // Said once: every PDF picture then reads as unreadable.
        static std::once_flag said;
        std::call_once(said, [&] { qWarning("%s", qPrintable(why)); });
        if (reason)
            *reason = why;
    }
    return pdf;
}
