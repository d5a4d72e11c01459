#include "images/QtPdfLibrary.h"

#include "platform/LazyLibrary.h"

// Defined when the module's code is linked into the program.
extern "C" const void* QuillorQtPdfModule() __attribute__((weak));

const TQtPdfFunctions* QtPdfFunctions(QString* reason)
{
    static TProgramModule module("PDF pictures", kQtPdfModuleFile, "QuillorQtPdfModule",
                                 QuillorQtPdfModule ? QuillorQtPdfModule() : nullptr);
    // Said once: every PDF picture then reads as unreadable.
    return static_cast<const TQtPdfFunctions*>(module.TableSayingWhyOnce(reason));
}
