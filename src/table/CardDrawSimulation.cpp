#include "table/CardDrawSimulation.h"

#include "deck/DeckRunRegistries.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <queue>
#include <random>
#include <thread>
#include <unordered_map>

namespace {

// Random positions tried before the remaining deck is searched for the
// cards that pass a draw's filters.
constexpr int kFilterTries = 64;

quint32 BlockSeed(quint32 seed, qint64 block)
{
    std::seed_seq sequence{seed, quint32(quint64(block) & 0xffffffffu), quint32(quint64(block) >> 32)};
    std::array<quint32, 1> out{};
    sequence.generate(out.begin(), out.end());
    return out[0];
}

// The order in which sums are kept past the bound: by a mix of the tag and
// the sum's bits (splitmix64's), ties by the tag and the bits, so that the
// sums kept are those of the smallest ranks among all the run's.
struct TSumRank {
    quint64 Mix = 0;
    int Tag = 0;
    quint64 Bits = 0;
    auto operator<=>(const TSumRank&) const = default;
};

TSumRank RankOf(int tag, quint64 bits)
{
    quint64 mix = bits ^ (quint64(tag) * 0x9E3779B97F4A7C15ULL);
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBULL;
    return {mix ^ (mix >> 31), tag, bits};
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

TSimBlocks::TSimBlocks(qint64 samples, quint32 seed)
    : m_samples(std::max<qint64>(0, samples)), m_count(m_samples / kSimBlockSamples + (m_samples % kSimBlockSamples != 0 ? 1 : 0)),
      m_seed(seed)
{
}

bool TSimBlocks::Take(qint64& samples, quint32& seed)
{
    const qint64 block = m_next.fetch_add(1, std::memory_order_relaxed);
    if (block >= m_count)
        return false;
    samples = std::min(kSimBlockSamples, m_samples - block * kSimBlockSamples);
    seed = BlockSeed(m_seed, block);
    return true;
}

TThreadSim::TThreadSim(const TSimDeckData& data, const TCardSetConditions& conditions, const TSimOptions& options,
                       TSimBlocks& blocks, std::atomic<bool>& stop)
    : m_data(data), m_conditions(conditions), m_options(options), m_blocks(blocks), m_stop(stop)
{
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

    // The tag totals are the cards' values times the times each was drawn,
    // added up once at the merge: counts add up alike in any order.
    std::vector<qint64> cardDraws(static_cast<size_t>(cardCount), 0);
    // Hands per tag sum, by the sum's bits. At most kMaxSimSums sums of all
    // tags are kept, the largest rank on top of kept: past the bound a new
    // sum of a smaller rank takes the place of that one. A sum of the
    // smallest ranks of all the worker meets is kept from its first hand
    // on, so its count is whole.
    std::vector<std::unordered_map<quint64, qint64>> sums(static_cast<size_t>(tagCount));
    std::priority_queue<TSumRank> kept;
    std::vector<double> handSums(static_cast<size_t>(tagCount));
    std::vector<int> hand; // card indexes from 0, as the conditions take them
    hand.reserve(size_t(std::max(0, m_options.HandSize)));
    std::vector<int> handsMet(size_t(m_conditions.Count()));
    std::vector<qint64> conditionSamples(handsMet.size(), 0);
    qint64 hands = 0;
    qint64 samplesRun = 0;
    const auto handOver = [&] {
        m_counts.CardDraws = std::move(cardDraws);
        m_counts.Sums = std::move(sums);
        m_counts.ConditionSamples = std::move(conditionSamples);
        m_counts.Hands = hands;
        m_counts.SamplesRun = samplesRun;
        m_progress.store(samplesRun, std::memory_order_relaxed);
    };

    qint64 blockSamples = 0;
    quint32 blockSeed = 0;
    while (!m_stop.load(std::memory_order_relaxed) && m_blocks.Take(blockSamples, blockSeed)) {
        m_random.Seed(blockSeed);
        for (qint64 sample = 0; sample < blockSamples; ++sample) {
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
                        m_message = QStringLiteral("No card left passes the TAGF filters of draw ")
                            + QString::number(position) + QStringLiteral(" of a hand: the simulation ended.");
                        m_stop.store(true);
                        handOver();
                        return;
                    }
                    if (card > 0)
                        hand.push_back(card - 1);
                }
                std::fill(handSums.begin(), handSums.end(), 0.0);
                for (const int card : hand) {
                    ++cardDraws[size_t(card)];
                    for (int t = 0; t < tagCount; ++t)
                        handSums[size_t(t)] += m_data.Value(card + 1, t);
                }
                for (int t = 0; t < tagCount; ++t) {
                    std::unordered_map<quint64, qint64>& counts = sums[size_t(t)];
                    const quint64 bits = std::bit_cast<quint64>(handSums[size_t(t)] + 0.0);
                    const auto found = counts.find(bits);
                    if (found != counts.end()) {
                        ++found->second;
                        continue;
                    }
                    const TSumRank rank = RankOf(t, bits);
                    if (int(kept.size()) >= kMaxSimSums) {
                        if (!(rank < kept.top()))
                            continue; // counted among the hands beyond at the merge
                        sums[size_t(kept.top().Tag)].erase(kept.top().Bits);
                        kept.pop();
                    }
                    counts.emplace(bits, 1);
                    kept.push(rank);
                }
                ++hands;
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
    }
    handOver();
}

// What a run holds while its threads work: its own copy of the deck's data,
// the conditions read once, the blocks, the stop flag and the workers.
struct TCardDrawRun::TState {
    // Read by every worker at every sample: on a line of its own, which
    // no worker's writes share.
    struct alignas(64) TStopFlag {
        std::atomic<bool> Raised{false};
    };

    TState(TSimDeckData deck, const TSimOptions& runOptions)
        : Data(std::move(deck)), Options(runOptions), Blocks(runOptions.Samples, runOptions.Seed),
          Conditions(Data.Conditions),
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
    TSimBlocks Blocks;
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
    // No more threads than blocks: one without a block would only start
    // and end.
    const qint64 threads = std::max<qint64>(1, std::min<qint64>(std::clamp(options.Threads, 1, 64), m->Blocks.Count()));
    for (qint64 i = 0; i < threads; ++i)
        m->Workers.push_back(
            std::make_unique<TThreadSim>(m->Data, m->CardConditions, options, m->Blocks, m->Stop->Raised));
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
    // Counts add up alike in any order: the workers' sums by their bits,
    // and the tag totals from the draws of each card.
    std::vector<qint64> cardDraws(size_t(data.CardCount), 0);
    std::vector<std::unordered_map<quint64, qint64>> sums(size_t(data.TagNames.size()));
    qint64 hands = 0;
    for (const std::unique_ptr<TThreadSim>& worker : m->Workers) {
        const TSimWorkerCounts& counts = worker->Counts();
        for (size_t card = 0; card < counts.CardDraws.size(); ++card)
            cardDraws[card] += counts.CardDraws[card];
        for (size_t t = 0; t < counts.Sums.size(); ++t)
            for (const auto& [bits, count] : counts.Sums[t])
                sums[t][bits] += count;
        for (size_t c = 0; c < counts.ConditionSamples.size(); ++c)
            result.ConditionSamples[c] += counts.ConditionSamples[c];
        hands += counts.Hands;
        result.SamplesRun += counts.SamplesRun;
        if (result.Message.isEmpty())
            result.Message = worker->Message();
    }
    for (int card = 1; card <= data.CardCount; ++card)
        for (size_t t = 0; t < result.TagTotals.size(); ++t)
            result.TagTotals[t] += data.Value(card, int(t)) * double(cardDraws[size_t(card - 1)]);
    // Past the bound the sums of the smallest ranks: each of those was kept
    // whole by every worker that met it.
    std::vector<std::pair<TSumRank, qint64>> keptSums;
    for (size_t t = 0; t < sums.size(); ++t)
        for (const auto& [bits, count] : sums[t])
            keptSums.push_back({RankOf(int(t), bits), count});
    if (keptSums.size() > size_t(kMaxSimSums)) {
        std::nth_element(keptSums.begin(), keptSums.begin() + kMaxSimSums, keptSums.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        keptSums.resize(size_t(kMaxSimSums));
    }
    // Every hand has a sum of each tag: those not kept are beyond.
    std::fill(result.SumsBeyond.begin(), result.SumsBeyond.end(), hands);
    for (const auto& [rank, count] : keptSums) {
        result.SumCounts[SimSumKey(data.TagNames[rank.Tag], std::bit_cast<double>(rank.Bits))] += count;
        result.SumsBeyond[size_t(rank.Tag)] -= count;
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
