/*
 * Supplies the host and settings a deck works with, either process-wide defaults or a caller's
 * host with a copy of its settings.
 */
#include "deck/TDeckEnvironment.h"

#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

TDeckEnvironment TDeckEnvironment::Defaults()
{
    // Nothing is kept or echoed, so sharing it between threads is harmless.
    static THeadlessHost silentHost(nullptr, false);
    static const std::shared_ptr<const TDMBase> defaultSettings = std::make_shared<const TDMBase>();
    return {&silentHost, defaultSettings, TCardStoreSettings()};
}

std::shared_ptr<const TDMBase> TDeckEnvironment::Snapshot(const TDMBase& settings)
{
    return std::make_shared<const TDMBase>(settings);
}

TDeckEnvironment TDeckEnvironment::Of(THost& host, const TDMBase& settings)
{
    // Only the settings are copied; the host stays a plain pointer and must outlive its users.
    return {&host, Snapshot(settings), settings.CardStoreSettings()};
}
