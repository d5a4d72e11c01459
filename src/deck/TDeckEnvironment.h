// What a run hands the deck it works on: the host through which the deck
// reaches the user and the main window, and the settings the run took at its
// start; and what the deck's owner hands it once, when it makes the deck: the
// settings its card store keeps the cards by. The deck never reaches a
// process-wide host or settings module; a deck that no run has attached yet
// sees a silent headless host and the default settings.
#pragma once

#include "shell/TCardStoreSettings.h"

#include <memory>
#include <utility>

class THost;
class TDMBase;

struct TDeckEnvironment {
    TDeckEnvironment() = default;
    // A run's host and settings; the store's settings only from the deck's
    // owner.
    TDeckEnvironment(THost* host, std::shared_ptr<const TDMBase> settings, TCardStoreSettings store = {})
        : Host(host), Settings(std::move(settings)), Store(std::move(store))
    {
    }

    THost* Host = nullptr;
    // Shared with the run that took it, so the deck keeps it after the run.
    std::shared_ptr<const TDMBase> Settings;
    // Taken by the card store when the deck is made; a run attaching its
    // host and settings later leaves them as they were.
    TCardStoreSettings Store;

    // A snapshot of settings, taken now.
    static std::shared_ptr<const TDMBase> Snapshot(const TDMBase& settings);

    // What an owner hands a deck it makes now: its host, a snapshot of its
    // settings and the card store's settings as the settings file gives them.
    static TDeckEnvironment Of(THost& host, const TDMBase& settings);

    // A host that shows nothing and asks no one, and every setting at its
    // default (the card store in memory); shared read-only by every deck
    // without a run.
    static TDeckEnvironment Defaults();
};
