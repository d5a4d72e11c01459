// The dice simulation: the items of an expression ("2D6|D", counters and
// dice) evaluated many times, counting each integer result; the results of
// all items go into one count, each share relative to the samples.
#pragma once

#include "table/CardDrawSimulation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

// The items of an expression: split on "|", trimmed, empty ones left out.
QStringList DiceExpressionItems(const QString& expression);

struct TDiceResult {
    qint64 Samples = 0;
    std::map<qint64, qint64> Counts; // integer result and how often it came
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
};

TDiceResult RunDiceSimulation(const TDiceRun& run);

// "value = share%" for each result in ascending order, the share in percent
// of the samples in the simulator's number format.
QStringList DiceSimulationLines(const TDiceResult& result);
// A bar for each result, its height the share of the samples.
std::vector<TSimBar> DiceSimulationBars(const TDiceResult& result);
