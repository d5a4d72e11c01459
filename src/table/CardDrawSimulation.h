// The card-draw simulation: random hands dealt from the deck many times, to
// estimate the distribution of each tag's sum over a hand and how often the
// TAGS conditions are met. A run deals its samples in blocks, each with a
// generator seeded from the run's seed and the block's number, and its
// worker threads (TThreadSim) take the blocks one after another as they get
// through them: a block deals the same hands whichever worker takes it, so
// a seed repeats the counts whatever the number of threads, and a worker
// the machine holds up leaves its blocks to the others instead of keeping
// them all waiting. The threads read one copy of the deck's tag data, taken
// before they start, never the deck. A run keeps a bounded number of
// distinct sums (kMaxSimSums), however many hands it deals, and can be
// watched and cancelled while its threads work (TCardDrawRun).
#pragma once

#include "deck/TagConditions.h"
#include "toolkit/TRandom.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

struct TDeckBuildRegistries;

// What the simulation reads of the deck: the cards' tag values, the TAGS
// conditions and the TAGF filters.
struct TSimDeckData {
    struct TFilter {
        int Tag = -1;       // in TagNames; -1: a tag no card has (its value is 0)
        int Position = 0;   // the draw of the hand it applies to, from 1
        double Value = 0;
    };

    int CardCount = 0;
    QStringList TagNames;        // upper-cased, sorted
    std::vector<double> Values;  // CardCount rows of TagNames.size() values
    TStringListD Conditions;     // as the deck keeps them
    std::vector<TFilter> Filters;

    double Value(int card, int tag) const
    {
        return Values[size_t(card - 1) * size_t(TagNames.size()) + size_t(tag)];
    }
};

// A copy of the tag store of a deck of cardCount cards, as the last build
// left it.
TSimDeckData SimDeckData(const TDeckBuildRegistries& tags, int cardCount);

// The distinct tag sums a run keeps at the most (of all tags together):
// the hands of a sum past them are only counted, by tag. Which sums are kept
// then does not hang on the order the hands came in: those of the smallest
// rank (a mix of the tag and the sum's bits), whichever thread dealt them.
inline constexpr int kMaxSimSums = 20000;

struct TSimOptions {
    qint64 Samples = 1000000;
    int HandSize = 5;
    int Hands = 1;       // hands dealt one after the other in a sample
    bool Reinsert = false; // every card drawn from the whole deck
    int Threads = 1;
    quint32 Seed = 0;
};

// What a run counted: per tag the sum of its values over every hand, the
// hands per tag sum (key: tag name, "|", the sum in hundredths rounded and
// padded to 10 characters, "|", the sum), and per condition the samples in
// which it was met at least once.
struct TSimCounts {
    std::vector<double> TagTotals;
    std::map<QString, qint64> SumCounts;
    QStringList ConditionNames;
    std::vector<qint64> ConditionSamples;
    // By tag: the hands whose sum was past the sums kept.
    std::vector<qint64> SumsBeyond;
    qint64 SamplesRun = 0;
};

// The key of a tag sum in TSimCounts::SumCounts.
QString SimSumKey(const QString& tag, double sum);

// The samples of a block: small enough that the workers end close together,
// large enough that seeding its generator is lost in its hands.
inline constexpr qint64 kSimBlockSamples = 2048;

// The blocks of a run's samples, taken one at a time by its workers (any
// thread): each the next kSimBlockSamples samples, the last the rest.
class alignas(64) TSimBlocks {
public:
    TSimBlocks(qint64 samples, quint32 seed);
    qint64 Count() const { return m_count; }
    // The next block nobody has taken: its samples and the seed of its
    // generator; false when none is left.
    bool Take(qint64& samples, quint32& seed);

private:
    qint64 m_samples;
    qint64 m_count;
    quint32 m_seed;
    // Written by every worker once a block: on a line of its own.
    alignas(64) std::atomic<qint64> m_next{0};
};

// What one worker counted, in numbers only: the keys of the sums and the
// tag totals are made once, when the workers are merged.
struct TSimWorkerCounts {
    std::vector<qint64> CardDraws;  // by card - 1: the times it was in a hand counted
    std::vector<std::unordered_map<quint64, qint64>> Sums; // by tag: hands per sum, by the sum's bits
    std::vector<qint64> ConditionSamples;
    qint64 Hands = 0;               // the hands whose sums were counted
    qint64 SamplesRun = 0;
};

// One worker: blocks of samples taken from the run's until none is left,
// each dealt with the block's generator.
// Aligned to a cache line: the workers are made one after another, and
// one worker's state must not share a line with its neighbour's.
class alignas(64) TThreadSim {
public:
    // data, conditions and blocks outlive the worker; stop is raised by a
    // worker that ends the run and read by all.
    TThreadSim(const TSimDeckData& data, const TCardSetConditions& conditions, const TSimOptions& options,
               TSimBlocks& blocks, std::atomic<bool>& stop);

    // Runs blocks until none is left (on any thread).
    void Execute();

    // What the worker counted.
    const TSimWorkerCounts& Counts() const { return m_counts; }
    // Why the worker ended early; empty when it ran every sample.
    const QString& Message() const { return m_message; }
    // The samples run so far, as the worker last said (any thread).
    qint64 Progress() const { return m_progress.load(std::memory_order_relaxed); }

private:
    // A card for draw number position of the hand (from 1) taken out of
    // the remaining deck; 0 when the deck is empty, -1 when no remaining
    // card passes the filters of that draw.
    int Draw(int position);

    const TSimDeckData& m_data;
    const TCardSetConditions& m_conditions;
    TSimOptions m_options;
    TSimBlocks& m_blocks;
    std::atomic<bool>& m_stop;
    // Made by Execute, on the worker's own thread.
    std::vector<int> m_remaining;
    std::vector<std::vector<TSimDeckData::TFilter>> m_filtersAt; // by position - 1
    std::vector<int> m_passing;
    TSimWorkerCounts m_counts;
    QString m_message;
    TRandom m_random;
    // Read by a window while the worker runs: on a line of its own.
    alignas(64) std::atomic<qint64> m_progress{0};
};

struct TSimResult : TSimCounts {
    qint64 Samples = 0;
    QStringList TagNames;
    // Why the run ended early (a TAGF filter no card can pass); the counts
    // are then incomplete.
    QString Message;
    // The run was cancelled after SamplesRun samples.
    bool Cancelled = false;
};

// A run under way: its threads start together when it is made, each on a
// thread of its own; the caller asks how far they are, cancels them, or
// waits for their end and takes the counts merged.
class TCardDrawRun {
public:
    TCardDrawRun(TSimDeckData data, const TSimOptions& options);
    // Cancels what still runs and waits for it.
    ~TCardDrawRun();
    TCardDrawRun(const TCardDrawRun&) = delete;
    TCardDrawRun& operator=(const TCardDrawRun&) = delete;

    // Every thread has ended.
    bool Done() const;
    // The samples run so far, and all of them.
    qint64 SamplesRun() const;
    qint64 Samples() const { return m_samples; }
    // The threads end after the sample they are at.
    void Cancel();
    // Waits for the threads and merges their counts (once).
    TSimResult Finish();

private:
    struct TState;
    std::unique_ptr<TState> m;
    qint64 m_samples = 0;
};

// The run: its threads started together, waited for and merged.
TSimResult RunCardDrawSimulation(const TSimDeckData& data, const TSimOptions& options);

// The thread counts the window offers.
inline constexpr int kSimThreadChoices[] = {1, 2, 4, 8, 16, 32, 64};

// A number of the simulator's text: "#,##0.0000", "." as the decimal point
// and "," between thousands, whatever the locale.
QString SimNumberText(double value);
// "Cancelled after " + the samples run + " of " + the samples + " samples".
QString SimCancelLine(qint64 samplesRun, qint64 samples);

// The lines a run adds to the simulator's text: for each tag "NAME = " and
// its mean sum per sample, for each condition "name = " and the share of
// samples that met it in percent, for each tag with sums past those kept
// how many hands they had; or the message of a run ended early, or of one
// cancelled.
QStringList CardSimulationLines(const TSimResult& result);

// One bar of a chart: its label and its height.
struct TSimBar {
    QString Label;
    double Value = 0;
};

// The bars of a tag: one per sum the hands had, in key order, each the
// share of samples.
std::vector<TSimBar> CardSimulationBars(const TSimResult& result, const QString& tag);
