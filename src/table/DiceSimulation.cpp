/*
 * Evaluates dice expressions many times and tallies the integer results, then words the tally as
 * text lines or chart bars. TDiceRunner holds the position of the run between calls of Step, so a
 * caller can work in slices and read SamplesRun or call Cancel in between. RunDiceSimulation
 * drives the same runner to its end in one go.
 */
#include "table/DiceSimulation.h"

#include "toolkit/NumberRead.h"

#include <QDeadlineTimer>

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

TDiceRunner::TDiceRunner(TDiceRun run) : m_run(std::move(run))
{
    m_result.Samples = std::max<qint64>(0, m_run.Samples);
    // A run with nothing to do is over from the start, so Step never evaluates with a missing
    // function or indexes an empty item list.
    m_over = !m_run.Evaluate || m_result.Samples == 0 || m_run.Items.isEmpty();
}

void TDiceRunner::Count(const QString& text)
{
    // A result that is no integer is left out of both Counts and Beyond, yet its sample still
    // counts in the divisor of the shares.
    int value = 0;
    if (!TryStrToInt(text.trimmed(), value))
        return;
    // Past the results kept, an evaluation is only counted.
    const auto found = m_result.Counts.find(value);
    if (found != m_result.Counts.end())
        ++found->second;
    else if (int(m_result.Counts.size()) < kMaxSimSums)
        m_result.Counts.emplace(value, 1);
    else
        ++m_result.Beyond;
}

bool TDiceRunner::Step(const QDeadlineTimer& deadline)
{
    while (!m_over) {
        if (m_run.BeforeSample) {
            m_run.BeforeSample();
            // Asked before any evaluation, since BeforeSample may have removed what Evaluate works
            // on.
            if (m_run.Stopped && m_run.Stopped()) {
                m_stopped = true;
                m_over = true;
                break;
            }
            for (const QString& item : m_run.Items)
                Count(m_run.Evaluate(item));
            ++m_sample;
            m_over = m_sample >= m_result.Samples;
        } else {
            Count(m_run.Evaluate(m_run.Items[m_item]));
            // After an item's last sample the next item starts at sample 0; past the last item the
            // run is over, which keeps m_item a valid index above.
            if (++m_sample >= m_result.Samples) {
                m_sample = 0;
                m_over = ++m_item >= m_run.Items.size();
            }
        }
        // Checked after the work, so even an expired deadline lets the run advance.
        if (deadline.hasExpired())
            break;
    }
    return !m_over;
}

qint64 TDiceRunner::SamplesRun() const
{
    if (m_run.BeforeSample || m_run.Items.isEmpty())
        return m_sample;
    // Each item runs every sample in turn: the share of the evaluations.
    const qint64 done = qint64(m_item) * m_result.Samples + m_sample;
    // With 2 items of 1000 samples, halfway through the second: (1 * 1000 + 500) / 2 = 750.
    return done / m_run.Items.size();
}

void TDiceRunner::Cancel()
{
    // A run already over keeps its result and is not marked as cancelled.
    if (m_over)
        return;
    m_result.CancelledAfter = SamplesRun();
    m_over = true;
}

TDiceResult RunDiceSimulation(const TDiceRun& run)
{
    TDiceRunner runner(run);
    while (runner.Step(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    return runner.Result();
}

QStringList DiceSimulationLines(const TDiceResult& result)
{
    QStringList lines;
    if (result.CancelledAfter >= 0)
        return {SimCancelLine(result.CancelledAfter, result.Samples)};
    if (result.Samples <= 0)
        return lines;
    // Items share one tally but the divisor is the samples of one item, so the shares of two items
    // can add up to 200%.
    for (const auto& [value, count] : result.Counts)
        lines.append(QString::number(value) + QStringLiteral(" = ")
                     + SimNumberText(double(count) / double(result.Samples) * 100) + QLatin1Char('%'));
    if (result.Beyond > 0)
        lines.append(QString::number(result.Beyond) + QStringLiteral(" results were beyond the ")
                     + QString::number(kMaxSimSums) + QStringLiteral(" kept"));
    return lines;
}

std::vector<TSimBar> DiceSimulationBars(const TDiceResult& result)
{
    std::vector<TSimBar> bars;
    if (result.Samples <= 0 || result.CancelledAfter >= 0)
        return bars;
    for (const auto& [value, count] : result.Counts)
        bars.push_back({QString::number(value), double(count) / double(result.Samples)});
    return bars;
}
