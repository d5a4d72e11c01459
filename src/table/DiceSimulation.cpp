#include "table/DiceSimulation.h"

#include "toolkit/NumberRead.h"

namespace {

void Count(TDiceResult& result, const QString& text)
{
    int value = 0;
    if (TryStrToInt(text.trimmed(), value))
        ++result.Counts[value];
}

} // namespace

QStringList DiceExpressionItems(const QString& expression)
{
    QStringList items;
    for (const QString& item : expression.split(QLatin1Char('|'))) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

TDiceResult RunDiceSimulation(const TDiceRun& run)
{
    TDiceResult result;
    result.Samples = std::max<qint64>(0, run.Samples);
    if (!run.Evaluate)
        return result;
    if (run.BeforeSample) {
        for (qint64 sample = 0; sample < result.Samples; ++sample) {
            run.BeforeSample();
            for (const QString& item : run.Items)
                Count(result, run.Evaluate(item));
        }
    } else {
        for (const QString& item : run.Items)
            for (qint64 sample = 0; sample < result.Samples; ++sample)
                Count(result, run.Evaluate(item));
    }
    return result;
}

QStringList DiceSimulationLines(const TDiceResult& result)
{
    QStringList lines;
    if (result.Samples <= 0)
        return lines;
    for (const auto& [value, count] : result.Counts)
        lines.append(QString::number(value) + QStringLiteral(" = ")
                     + SimNumberText(double(count) / double(result.Samples) * 100) + QLatin1Char('%'));
    return lines;
}

std::vector<TSimBar> DiceSimulationBars(const TDiceResult& result)
{
    std::vector<TSimBar> bars;
    if (result.Samples <= 0)
        return bars;
    for (const auto& [value, count] : result.Counts)
        bars.push_back({QString::number(value), double(count) / double(result.Samples)});
    return bars;
}
