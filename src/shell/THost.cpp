/*
 * Holds the program's current host in one atomic pointer and, while that is null, hands out a
 * shared headless host that echoes to standard error and keeps no records.
 */
#include "shell/THost.h"

#include "shell/THeadlessHost.h"

#include <atomic>

namespace {

std::atomic<THost*>& installedHost()
{
    static std::atomic<THost*> host{nullptr};
    return host;
}

} // namespace

THost& CurrentHost()
{
    if (THost* host = installedHost().load())
        return *host;
    static THeadlessHost headless(stderr, false);
    return headless;
}

void SetCurrentHost(THost* host)
{
    installedHost().store(host);
}
