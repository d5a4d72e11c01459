#include "table/CardDrawSimulation.h"

#include "deck/DeckRunRegistries.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <thread>
#include <unordered_map>

namespace {

// Random positions tried before the remaining deck is searched for the
// cards that pass a draw's filters.
constexpr int kFilterTries = 64;

quint32 ThreadSeed(quint32 seed, int thread)
{
    std::seed_seq sequence{seed, quint32(thread)};
    std::array<quint32, 1> out{};
    sequence.generate(out.begin(), out.end());
    return out[0];
}

} // namespace

TSimDeckData SimDeckData(const TDeckBuildRegistries& tags, int cardCount)
{
    TSimDeckData data;
    data.CardCount = std::max(0, cardCount);
    for (int i = 0; i < tags.CardTagNames.Count(); ++i)
        data.TagNames.append(tags.CardTagNames[i]);
    const qsizetype tagCount = data.TagNames.size();
    data.Values.assign(size_t(data.CardCount) * size_t(tagCount), 0.0);
    for (int i = 0; i < tags.CardTagValues.Count(); ++i) {
        const QString& key = tags.CardTagValues[i];
        bool ok = false;
        const int card = key.left(8).toInt(&ok);
        const qsizetype tag = data.TagNames.indexOf(key.mid(8));
        const TObjFloat* value = tags.CardTagValues.ObjectAs<TObjFloat>(i);
        if (ok && card >= 1 && card <= data.CardCount && tag >= 0 && value)
            data.Values[size_t(card - 1) * size_t(tagCount) + size_t(tag)] = value->Value;
    }
    data.Conditions = tags.TagsConditions;
    for (int i = 0; i < tags.TagFilters.Count(); ++i) {
        const TObjIntFloat* filter = tags.TagFilters.ObjectAs<TObjIntFloat>(i);
        if (filter)
            data.Filters.push_back({int(data.TagNames.indexOf(tags.TagFilters[i].toUpper())), filter->Number, filter->Value});
    }
    return data;
}

QString SimSumKey(const QString& tag, double sum)
{
    return tag + QLatin1Char('|') + PadLeft(QString::number(RoundHalfEven(sum * 100)), 10, QLatin1Char('0'))
        + QLatin1Char('|') + FloatToStr(sum);
}

TThreadSim::TThreadSim(const TSimDeckData& data, const TCardSetConditions& conditions, const TSimOptions& options,
                       qint64 samples, quint32 seed, std::atomic<bool>& stop)
    : m_data(data), m_conditions(conditions), m_options(options), m_samples(samples), m_seed(seed), m_stop(stop),
      m_random(seed)
{
    m_counts.TagTotals.assign(size_t(data.TagNames.size()), 0.0);
    m_counts.SumsBeyond.assign(size_t(data.TagNames.size()), 0);
    m_counts.ConditionSamples.assign(size_t(conditions.Count()), 0);
}

int TThreadSim::Draw(int position)
{
    if (m_remaining.empty())
        return 0;
    const std::vector<TSimDeckData::TFilter>& filters = m_filtersAt[size_t(position - 1)];
    const auto passes = [&](int card) {
        return std::all_of(filters.begin(), filters.end(), [&](const TSimDeckData::TFilter& filter) {
            return (filter.Tag < 0 ? 0.0 : m_data.Value(card, filter.Tag)) == filter.Value;
        });
    };
    const int size = int(m_remaining.size());
    int at = m_random.Below(size);
    if (!filters.empty() && !passes(m_remaining[size_t(at)])) {
        // Random positions first, as long as they are likely to find one;
        // then a uniform choice among the cards that pass, or none.
        int tries = 1;
        while (tries < kFilterTries && !passes(m_remaining[size_t(at)])) {
            at = m_random.Below(size);
            ++tries;
        }
        if (!passes(m_remaining[size_t(at)])) {
            m_passing.clear();
            for (int i = 0; i < size; ++i)
                if (passes(m_remaining[size_t(i)]))
                    m_passing.push_back(i);
            if (m_passing.empty())
                return -1;
            at = m_passing[size_t(m_random.Below(int(m_passing.size())))];
        }
    }
    const int card = m_remaining[size_t(at)];
    m_remaining[size_t(at)] = m_remaining.back();
    m_remaining.pop_back();
    return card;
}

void TThreadSim::Execute()
{
    // Everything the loop writes is allocated here, by the thread that
    // runs it, and the loop allocates nothing per hand: memory allocated
    // side by side for several threads makes their caches fight over the
    // same lines.
    const int cardCount = m_data.CardCount;
    const int tagCount = int(m_data.TagNames.size());
    std::vector<int> deck(static_cast<size_t>(cardCount));
    for (int card = 1; card <= cardCount; ++card)
        deck[size_t(card - 1)] = card;
    m_remaining.reserve(deck.size());
    m_passing.reserve(deck.size());
    m_filtersAt.assign(size_t(std::max(0, m_options.HandSize)), {});
    for (const TSimDeckData::TFilter& filter : m_data.Filters)
        if (filter.Position >= 1 && filter.Position <= m_options.HandSize)
            m_filtersAt[size_t(filter.Position - 1)].push_back(filter);
    TCardSetConditions::TScratch scratch(m_conditions);

    // Hands per tag sum, by the sum's bits; turned into keys at the end.
    // At most kMaxSimSums sums of all tags are kept: a run of hands whose
    // sums all differ holds as many sums as that, not one per hand.
    std::vector<std::unordered_map<quint64, qint64>> sums(static_cast<size_t>(tagCount));
    std::vector<qint64> beyond(static_cast<size_t>(tagCount), 0);
    int kept = 0;
    std::vector<double> handSums(static_cast<size_t>(tagCount));
    std::vector<int> hand; // card indexes from 0, as the conditions take them
    hand.reserve(size_t(std::max(0, m_options.HandSize)));
    std::vector<int> handsMet(size_t(m_conditions.Count()));
    std::vector<double> tagTotals(size_t(tagCount), 0.0);
    std::vector<qint64> conditionSamples(m_counts.ConditionSamples.size(), 0);
    qint64 samplesRun = 0;
    const auto handOver = [&] {
        for (size_t t = 0; t < tagTotals.size(); ++t)
            m_counts.TagTotals[t] += tagTotals[t];
        for (size_t c = 0; c < conditionSamples.size(); ++c)
            m_counts.ConditionSamples[c] += conditionSamples[c];
        for (size_t t = 0; t < beyond.size(); ++t)
            m_counts.SumsBeyond[t] += beyond[t];
        m_counts.SamplesRun += samplesRun;
        m_progress.store(samplesRun, std::memory_order_relaxed);
        for (int t = 0; t < tagCount; ++t)
            for (const auto& [bits, count] : sums[size_t(t)])
                m_counts.SumCounts[SimSumKey(m_data.TagNames[t], std::bit_cast<double>(bits))] += count;
    };

    for (qint64 sample = 0; sample < m_samples; ++sample) {
        if (m_stop.load(std::memory_order_relaxed))
            break;
        m_remaining = deck;
        std::fill(handsMet.begin(), handsMet.end(), 0);
        for (int h = 0; h < m_options.Hands; ++h) {
            hand.clear();
            for (int position = 1; position <= m_options.HandSize; ++position) {
                if (m_options.Reinsert)
                    m_remaining = deck;
                const int card = Draw(position);
                if (card < 0) {
                    m_message = QStringLiteral("No card left passes the TAGF filters of draw ") + QString::number(position)
                        + QStringLiteral(" of a hand: the simulation ended.");
                    m_stop.store(true);
                    handOver();
                    return;
                }
                if (card > 0)
                    hand.push_back(card - 1);
            }
            std::fill(handSums.begin(), handSums.end(), 0.0);
            for (const int card : hand) {
                for (int t = 0; t < tagCount; ++t) {
                    const double value = m_data.Value(card + 1, t);
                    tagTotals[size_t(t)] += value;
                    handSums[size_t(t)] += value;
                }
            }
            for (int t = 0; t < tagCount; ++t) {
                std::unordered_map<quint64, qint64>& counts = sums[size_t(t)];
                const quint64 key = std::bit_cast<quint64>(handSums[size_t(t)] + 0.0);
                const auto found = counts.find(key);
                if (found != counts.end()) {
                    ++found->second;
                } else if (kept < kMaxSimSums) {
                    counts.emplace(key, 1);
                    ++kept;
                } else {
                    ++beyond[size_t(t)];
                }
            }
            if (!handsMet.empty())
                m_conditions.CountMet(hand.data(), int(hand.size()), scratch, handsMet);
        }
        for (size_t c = 0; c < handsMet.size(); ++c)
            if (handsMet[c] > 0)
                ++conditionSamples[c];
        ++samplesRun;
        // How far the worker is, now and then, for a window to show.
        if ((samplesRun & 1023) == 0)
            m_progress.store(samplesRun, std::memory_order_relaxed);
    }
    handOver();
}

std::vector<qint64> SimThreadSamples(qint64 samples, int threads)
{
    const int t = std::max(1, threads);
    std::vector<qint64> shares(size_t(t), samples / t);
    shares.back() = samples - qint64(t - 1) * (samples / t);
    return shares;
}

// What a run holds while its threads work: its own copy of the deck's data,
// the conditions read once, the stop flag and the workers.
struct TCardDrawRun::TState {
    // Read by every worker at every sample: on a line of its own, which
    // no worker's writes share.
    struct alignas(64) TStopFlag {
        std::atomic<bool> Raised{false};
    };

    TState(TSimDeckData deck, const TSimOptions& runOptions)
        : Data(std::move(deck)), Options(runOptions), Conditions(Data.Conditions),
          CardConditions(Conditions, Data.CardCount, [this](int card, int tag) {
              const int at = ConditionTags[size_t(tag)];
              return TagValueText(at < 0 ? 0.0 : Data.Value(card + 1, at));
          })
    {
    }

    // The tags the conditions read, as indexes of the deck's tags; filled
    // before the conditions read the value texts (once, for all threads).
    static std::vector<int> TagIndexes(const TTagConditions& conditions, const QStringList& names)
    {
        std::vector<int> indexes;
        for (const QString& tag : conditions.Tags())
            indexes.push_back(int(names.indexOf(tag)));
        return indexes;
    }

    TSimDeckData Data;
    TSimOptions Options;
    TTagConditions Conditions;
    std::vector<int> ConditionTags = TagIndexes(Conditions, Data.TagNames);
    TCardSetConditions CardConditions;
    std::unique_ptr<TStopFlag> Stop = std::make_unique<TStopFlag>();
    std::vector<std::unique_ptr<TThreadSim>> Workers;
    std::vector<std::thread> Threads;
    std::atomic<int> Running{0};
    bool Finished = false;
};

TCardDrawRun::TCardDrawRun(TSimDeckData data, const TSimOptions& options)
    : m(std::make_unique<TState>(std::move(data), options)), m_samples(std::max<qint64>(0, options.Samples))
{
    const std::vector<qint64> shares = SimThreadSamples(m_samples, std::clamp(options.Threads, 1, 64));
    for (size_t i = 0; i < shares.size(); ++i)
        m->Workers.push_back(std::make_unique<TThreadSim>(m->Data, m->CardConditions, options, shares[i],
                                                          ThreadSeed(options.Seed, int(i)), m->Stop->Raised));
    // Every worker on a thread of its own, this one not among them: what a
    // worker allocates then comes from its thread's heap, never from beside
    // the data all workers read.
    m->Running = int(m->Workers.size());
    for (const std::unique_ptr<TThreadSim>& worker : m->Workers)
        m->Threads.emplace_back([worker = worker.get(), state = m.get()] {
            worker->Execute();
            state->Running.fetch_sub(1, std::memory_order_release);
        });
}

TCardDrawRun::~TCardDrawRun()
{
    Cancel();
    for (std::thread& thread : m->Threads)
        if (thread.joinable())
            thread.join();
}

bool TCardDrawRun::Done() const
{
    return m->Running.load(std::memory_order_acquire) == 0;
}

qint64 TCardDrawRun::SamplesRun() const
{
    qint64 run = 0;
    for (const std::unique_ptr<TThreadSim>& worker : m->Workers)
        run += worker->Progress();
    return run;
}

void TCardDrawRun::Cancel()
{
    if (!Done())
        m->Stop->Raised.store(true);
}

TSimResult TCardDrawRun::Finish()
{
    for (std::thread& thread : m->Threads)
        if (thread.joinable())
            thread.join();
    TSimResult result;
    if (m->Finished)
        return result;
    m->Finished = true;
    const TSimDeckData& data = m->Data;
    result.Samples = m_samples;
    result.TagNames = data.TagNames;
    result.TagTotals.assign(size_t(data.TagNames.size()), 0.0);
    result.SumsBeyond.assign(size_t(data.TagNames.size()), 0);
    for (int c = 0; c < m->Conditions.Count(); ++c)
        result.ConditionNames.append(m->Conditions.Name(c));
    result.ConditionSamples.assign(size_t(result.ConditionNames.size()), 0);
    for (const std::unique_ptr<TThreadSim>& worker : m->Workers) {
        const TSimCounts& counts = worker->Counts();
        for (size_t t = 0; t < counts.TagTotals.size(); ++t)
            result.TagTotals[t] += counts.TagTotals[t];
        for (size_t t = 0; t < counts.SumsBeyond.size(); ++t)
            result.SumsBeyond[t] += counts.SumsBeyond[t];
        // The sums of the workers before come first; past the bound a sum
        // no worker before had is only counted.
        for (const auto& [key, count] : counts.SumCounts) {
            const auto found = result.SumCounts.find(key);
            if (found != result.SumCounts.end()) {
                found->second += count;
            } else if (int(result.SumCounts.size()) < kMaxSimSums) {
                result.SumCounts.emplace(key, count);
            } else {
                const qsizetype tag = data.TagNames.indexOf(key.section(QLatin1Char('|'), 0, 0));
                if (tag >= 0)
                    result.SumsBeyond[size_t(tag)] += count;
            }
        }
        for (size_t c = 0; c < counts.ConditionSamples.size(); ++c)
            result.ConditionSamples[c] += counts.ConditionSamples[c];
        result.SamplesRun += counts.SamplesRun;
        if (result.Message.isEmpty())
            result.Message = worker->Message();
    }
    result.Cancelled = result.Message.isEmpty() && m->Stop->Raised.load() && result.SamplesRun < m_samples;
    return result;
}

TSimResult RunCardDrawSimulation(const TSimDeckData& data, const TSimOptions& options)
{
    TCardDrawRun run(data, options);
    return run.Finish();
}

QString SimNumberText(double value)
{
    // English (United States) groups thousands with "," and writes "." as
    // the decimal point, as the text's format asks.
    static const QLocale format(QLocale::English, QLocale::UnitedStates);
    return format.toString(value, 'f', 4);
}

QString SimCancelLine(qint64 samplesRun, qint64 samples)
{
    static const QLocale format(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Cancelled after ") + format.toString(samplesRun) + QStringLiteral(" of ")
        + format.toString(samples) + QStringLiteral(" samples");
}

QStringList CardSimulationLines(const TSimResult& result)
{
    if (!result.Message.isEmpty())
        return {result.Message};
    if (result.Cancelled)
        return {SimCancelLine(result.SamplesRun, result.Samples)};
    if (result.Samples <= 0)
        return {};
    QStringList lines;
    const double samples = double(result.Samples);
    for (qsizetype t = 0; t < result.TagNames.size(); ++t)
        lines.append(result.TagNames[t] + QStringLiteral(" = ") + SimNumberText(result.TagTotals[size_t(t)] / samples));
    // A second condition of a name counts under the first: the name once.
    QStringList named;
    for (qsizetype c = 0; c < result.ConditionNames.size(); ++c) {
        const QString& name = result.ConditionNames[c];
        if (named.contains(name, Qt::CaseInsensitive))
            continue;
        named.append(name);
        lines.append(name + QStringLiteral(" = ")
                     + SimNumberText(double(result.ConditionSamples[size_t(c)]) / samples * 100) + QLatin1Char('%'));
    }
    for (qsizetype t = 0; t < result.TagNames.size() && size_t(t) < result.SumsBeyond.size(); ++t)
        if (result.SumsBeyond[size_t(t)] > 0)
            lines.append(result.TagNames[t] + QStringLiteral(": ") + QString::number(result.SumsBeyond[size_t(t)])
                         + QStringLiteral(" hands had sums beyond the ") + QString::number(kMaxSimSums)
                         + QStringLiteral(" kept"));
    return lines;
}

std::vector<TSimBar> CardSimulationBars(const TSimResult& result, const QString& tag)
{
    std::vector<TSimBar> bars;
    if (result.Samples <= 0)
        return bars;
    const QString prefix = tag + QLatin1Char('|');
    for (auto it = result.SumCounts.lower_bound(prefix); it != result.SumCounts.end() && it->first.startsWith(prefix); ++it)
        bars.push_back({it->first.section(QLatin1Char('|'), 2), double(it->second) / double(result.Samples)});
    return bars;
}
