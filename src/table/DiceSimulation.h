// The dice simulation: the items of an expression ("2D6|D", counters and
// dice) evaluated many times, counting each integer result; the results of
// all items go into one count, each share relative to the samples. A run
// can go a slice at a time (TDiceRunner), so that a window shows its
// progress and can cancel it between slices; it keeps at most kMaxSimSums
// distinct results, however many evaluations it makes.
#pragma once

#include "table/CardDrawSimulation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QDeadlineTimer;

// The items of an expression: split on "|", trimmed, empty ones left out.
QStringList DiceExpressionItems(const QString& expression);

struct TDiceResult {
    qint64 Samples = 0;
    std::map<qint64, qint64> Counts; // integer result and how often it came
    // Evaluations whose result was past the results kept.
    qint64 Beyond = 0;
    // The samples run when the run was cancelled; -1: it was not.
    qint64 CancelledAfter = -1;
};

struct TDiceRun {
    qint64 Samples = 0;
    QStringList Items;
    // An item's result for one evaluation ("{" + item + "}" expanded).
    std::function<QString(const QString& item)> Evaluate;
    // Before each sample when set (the script validated and built anew):
    // every item is then evaluated once per sample; without it each item
    // is evaluated samples times in turn.
    std::function<void()> BeforeSample;
    // Asked after BeforeSample: true ends the run there (what it evaluates
    // went away meanwhile).
    std::function<bool()> Stopped;
};

// A run done a slice at a time: the evaluations in the order
// RunDiceSimulation makes them.
class TDiceRunner {
public:
    explicit TDiceRunner(TDiceRun run);

    // Evaluates until the deadline has passed (one sample at least); false
    // once the run is over (every sample made, or stopped).
    bool Step(const QDeadlineTimer& deadline);
    bool Over() const { return m_over; }
    // The samples made so far.
    qint64 SamplesRun() const;
    qint64 Samples() const { return m_result.Samples; }
    // Ends the run; the result says after how many samples.
    void Cancel();
    bool Stopped() const { return m_stopped; }
    const TDiceResult& Result() const { return m_result; }

private:
    void Count(const QString& text);

    TDiceRun m_run;
    TDiceResult m_result;
    // Without BeforeSample: the item in turn and its sample; with it: the
    // sample.
    qsizetype m_item = 0;
    qint64 m_sample = 0;
    bool m_over = false;
    bool m_stopped = false;
};

TDiceResult RunDiceSimulation(const TDiceRun& run);

// "value = share%" for each result in ascending order, the share in percent
// of the samples in the simulator's number format; the evaluations past the
// results kept; or the line of a run cancelled.
QStringList DiceSimulationLines(const TDiceResult& result);
// A bar for each result, its height the share of the samples.
std::vector<TSimBar> DiceSimulationBars(const TDiceResult& result);
