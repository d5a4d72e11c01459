// What a run hands the deck it works on: the host through which the deck
// reaches the user and the main window, and the settings the run took at its
// start. The deck never reaches a process-wide host or settings module; a
// deck that no run has attached yet sees a silent headless host and the
// default settings.
#pragma once

#include <memory>

class THost;
class TDMBase;

struct TDeckEnvironment {
    THost* Host = nullptr;
    // Shared with the run that took it, so the deck keeps it after the run.
    std::shared_ptr<const TDMBase> Settings;

    // A snapshot of settings, taken now.
    static std::shared_ptr<const TDMBase> Snapshot(const TDMBase& settings);

    // A host that shows nothing and asks no one, and every setting at its
    // default; shared read-only by every deck without a run.
    static TDeckEnvironment Defaults();
};
