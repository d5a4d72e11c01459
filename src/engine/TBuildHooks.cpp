#include "engine/TBuildHooks.h"

#include <mutex>

namespace {

std::mutex g_hooksLock;
TBuildHooks g_hooks;

} // namespace

void InstallBuildHooks(const TBuildHooks& hooks)
{
    std::lock_guard<std::mutex> lock(g_hooksLock);
    g_hooks = hooks;
}

const TBuildHooks& BuildHooks()
{
    // Installed once at start, before any build reads them.
    return g_hooks;
}
