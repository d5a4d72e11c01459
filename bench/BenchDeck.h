// A deck validated from a script and built whole, headless and silent, for
// the benchmarks that time the build.
#pragma once

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <stdexcept>

// An engine with a silent host and log and its own settings.
struct TQuietEngine {
    THeadlessHost host{nullptr, false};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};

    TQuietEngine() { log.SetEnabled(false); }
};

struct TBenchDeck : TQuietEngine {
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};

    explicit TBenchDeck(const QString& script)
    {
        deck.Window.SetGuiAttached(false);
        if (!engine.Validate(deck, script))
            throw std::runtime_error("bench deck not valid");
    }
    void Build()
    {
        TBuildRequest request;
        request.FromMainWindow = false;
        request.First = 1;
        request.Last = deck.Script().CardCount;
        engine.Build(deck, request);
    }
};
