#include "deck/TDeckEnvironment.h"

#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

TDeckEnvironment TDeckEnvironment::Defaults()
{
    // Nothing is kept or echoed, so sharing it between threads is harmless.
    static THeadlessHost silentHost(nullptr, false);
    static const TDMBase defaultSettings;
    return {&silentHost, &defaultSettings};
}
