#include "labels/QpdfLibrary.h"

#include "platform/LazyLibrary.h"

// Defined when the module's code is linked into the program.
extern "C" const void* QuillorQpdfModule() __attribute__((weak));

const TQpdfFunctions* QpdfFunctions(QString* reason)
{
    static TProgramModule module("PDF support", kQpdfModuleFile, "QuillorQpdfModule",
                                 QuillorQpdfModule ? QuillorQpdfModule() : nullptr);
    return static_cast<const TQpdfFunctions*>(module.Table(reason));
}
