#include "output/CoreInit.h"

#include "engine/THandlerTable.h"

#include <mutex>

// Generated from the *Handlers.cpp files of images, text, shapes and output.
void RegisterRendererHandlerFamilies(THandlerTable& table);

void QuillorCoreInit()
{
    static std::once_flag once;
    std::call_once(once, [] { InstallHandlerRegistrar(&RegisterRendererHandlerFamilies); });
}
