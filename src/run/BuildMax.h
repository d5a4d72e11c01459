// "Build max": the deck validated once, then built in one worker thread per
// processor, each on a copy of the deck with its own engine, a silent host
// and a disabled log. The cards the workers build are dropped with their
// copies: what stays is what the script's own output directives wrote (SAVE,
// SAVEPDF, SAVEPAGES and the like). The session's store is not changed.
#pragma once

#include <QString>

#include <functional>

class TDeck;
class TScriptSession;

struct TBuildMaxOptions {
    // Workers; 0 or less: one per processor.
    int Threads = 0;
    // Called on the calling thread with each worker's deck once it has
    // built, before the copy is dropped.
    std::function<void(const TDeck& copy)> Inspect;
    // The workers store their cards for Inspect; otherwise a worker stores
    // only the cards its own build reads back, since they are dropped.
    bool KeepCards = false;
};

struct TBuildMaxResult {
    bool Valid = false;     // the deck validated; nothing was built otherwise
    int Threads = 0;
    int Workers = 0;        // workers that had cards to build
    bool Completed = false; // every worker's build ran to its end
    qint64 ElapsedMs = 0;
    // The elapsed time ("hh:mm:ss:zzz"), " Threads: " and the thread count.
    QString Message;
};

// Validates the session's script with its engine and, when the deck is
// valid, builds it in workers; the main thread waits for them in the order
// they started. Worker i of n builds the cards C * (i - 1) div n + 1 to
// C * i div n; a worker whose slice is empty builds nothing, so no card is
// built twice.
TBuildMaxResult BuildMax(TScriptSession& session, const TBuildMaxOptions& options = {});
