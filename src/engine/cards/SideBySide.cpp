// The cards of a plain build drawn side by side: each thread of a few
// draws cards on a copy of the deck, with an engine, a silent host and a
// log of its own, taking the next few cards in order when it is done with
// its own; where the cards it takes do not follow the ones it drew, it
// first runs the settings lines of the cards before them (see
// engine/ParallelCards.h). Each card starts from the random generator the
// one-thread build would have there: every card draws as many numbers as
// the first, so a thread moves the generator on by that many for each card
// before its own (a card that draws another amount leaves everything the
// threads did aside, and the cards are built on one thread again). The
// threads may start before card 1 is drawn, as though a card drew none,
// while the build's own thread draws card 1: when it drew some, their work
// is left aside and they start again after it. When every thread has
// ended, what each card gave is taken over in card order, as the build on
// one thread gives it: the card into the store, its log lines and messages,
// its failed outputs, archives and files for deletion. A card file of SAVE
// is written by the thread that drew the card, at once.
#include "engine/TEngine.h"

#include "deck/TDeck.h"
#include "engine/ParallelCards.h"
#include "toolkit/TRandom.h"
#include "engine/cards/TBuildRun.h"
#include "platform/CardImageSave.h"
#include "platform/ParallelJobs.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/THost.h"
#include "shell/TLog.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Cards a thread takes at once: enough to share out the work evenly, few
// enough that a thread seldom has to set up the card before its own.
constexpr int kCardsATake = 4;
// How often the waiting build looks at Cancel and shows its progress.
constexpr int kWaitMs = 50;

TBuildStats StatsAdded(const TBuildStats& before, const TBuildStats& after)
{
    TBuildStats added;
    added.BuiltCards = after.BuiltCards - before.BuiltCards;
    added.PackedCards = after.PackedCards - before.PackedCards;
    added.LinesDispatched = after.LinesDispatched - before.LinesDispatched;
    added.LinesWithoutHandler = after.LinesWithoutHandler - before.LinesWithoutHandler;
    return added;
}

} // namespace

// What drawing one card gave, taken over in card order.
struct TEngine::TCardGift {
    bool Drawn = false;
    int Thread = 0; // the thread whose deck copy holds the card
    quint64 Draws = 0; // the random numbers the card drew
    QStringList Log;
    QStringList Messages;
    QStringList FailedOutputs;
    std::vector<TSaveZipEntry> Zips;
    QStringList Generated;
    TBuildStats Stats; // the counts the card added
};

// The cards dealt out in takes of a few, in order.
class TEngine::TCardDeal {
public:
    TCardDeal(int first, int last) : m_next(first), m_last(last) {}

    // The next take's first and last card; false when none is left or the
    // deal was stopped.
    bool Take(int& first, int& last)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopped || m_next > m_last)
            return false;
        first = m_next;
        last = std::min(m_last, m_next + kCardsATake - 1);
        m_next = last + 1;
        return true;
    }
    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopped = true;
    }
    bool Stopped()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_stopped;
    }
    // A card drawn (for the progress). The waiting build is not woken for
    // it: it looks again within kWaitMs anyway, and woken for every card it
    // would take a processor from a drawing thread hundreds of times.
    void Done()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        ++m_done;
    }
    // A thread has ended: the build stops waiting as soon as the last has.
    void Ended()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        ++m_ended;
        m_changed.notify_all();
    }
    // Waits at most a while for a card drawn or a thread ended since the
    // last look; the cards drawn and the threads ended so far.
    int WaitAWhile(int& ended)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_done + m_ended != m_seen; });
        m_seen = m_done + m_ended;
        ended = m_ended;
        return m_done;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_next;
    const int m_last;
    int m_done = 0;
    int m_ended = 0;
    // Cards drawn and threads ended when the waiting build last looked.
    int m_seen = 0;
    bool m_stopped = false;
};

// How a thread's drawing ended.
struct TEngine::TCardThreadOutcome {
    // The settings lines run before a card after a gap drew random numbers.
    bool SettingsDrew = false;
    bool OutOfMemory = false;
    bool Failed = false;
    std::map<QString, qint64> TagTimes;
};

// What a thread's run takes over from the build's, read on the build's
// thread before any thread starts: card 1 may be drawn there meanwhile.
struct TEngine::TCardThreadStart {
    TCardThreadStart(const TBuildRun& main, bool afterFirst)
        : Request(main.Request), LastLine(main.LastLine), CopyMap(main.CopyMap), Flip(main.Flip),
          CopyPassNeeded(main.CopyPassNeeded), UndrawnCopies(main.UndrawnCopies), KeepStore(main.KeepStore),
          StoreCards(main.StoreCards), StoresPdfRows(main.StoresPdfRows), DuplexLimit(main.DuplexLimit),
          DrawnCards(main.DrawnCards), AfterFirst(afterFirst)
    {
    }
    // What a thread's own run starts from.
    void Fill(TBuildRun& run) const
    {
        run.LastLine = LastLine;
        run.CopyMap = CopyMap;
        run.Flip = Flip;
        run.CopyPassNeeded = CopyPassNeeded;
        run.UndrawnCopies = UndrawnCopies;
        run.KeepStore = KeepStore;
        run.StoreCards = StoreCards;
        run.StoresPdfRows = StoresPdfRows;
        run.DuplexLimit = DuplexLimit;
    }
    const TBuildRequest& Request;
    const int LastLine;
    const std::vector<qint32> CopyMap;
    const std::vector<quint8> Flip;
    const bool CopyPassNeeded;
    const std::vector<bool> UndrawnCopies;
    const bool KeepStore;
    const bool StoreCards;
    const bool StoresPdfRows;
    const int DuplexLimit;
    TDrawnCardSink* const DrawnCards;
    // The deck the threads copy is the one card 1 left (false: the one
    // before card 1).
    const bool AfterFirst;
};

// One thread of the build: its own settings, silent host (which keeps the
// messages for the build to show), log, engine and deck copy.
class TEngine::TCardThread {
public:
    TCardThread(const TDeck& source, const TDMBase& settings)
        : m_settings(settings), m_host(nullptr, true), m_engine(m_log, m_host, m_settings), m_deck(CloneDeck(source))
    {
        m_engine.SetInteractive(false);
    }
    ~TCardThread() { Wait(); }
    TCardThread(const TCardThread&) = delete;
    TCardThread& operator=(const TCardThread&) = delete;

    void Start(int index, const TCardThreadStart& start, const std::vector<TSettingLine>& settings,
               quint64 drawsPerCard, int threads, TCardDeal& deal, std::vector<TCardGift>& gifts)
    {
        m_thread.Start([this, index, &start, &settings, drawsPerCard, threads, &deal, &gifts] {
            try {
                m_engine.DrawDealtCards(*m_deck, m_host, index, start, settings, drawsPerCard, threads, deal, gifts,
                                        m_outcome);
            } catch (const std::bad_alloc&) {
                m_outcome.OutOfMemory = true;
                deal.Stop();
            } catch (...) {
                m_outcome.Failed = true;
                deal.Stop();
            }
            deal.Ended();
        });
    }
    void Wait() { m_thread.Wait(); }
    TDeck& Deck() { return *m_deck; }
    const TCardThreadOutcome& Outcome() const { return m_outcome; }

private:
    TDMBase m_settings;
    THeadlessHost m_host;
    TLog m_log;
    TEngine m_engine;
    std::unique_ptr<TDeck> m_deck;
    TCardThreadOutcome m_outcome;
    TDrawingThread m_thread;
};

void TEngine::RehearseSettings(TBuildRun& run, int card, const std::vector<TSettingLine>& settings)
{
    // What the cards before this one would leave to it: each settings line
    // run for the last card before it that the line runs for; they count
    // nowhere. A card's reset takes the keys of HTMLKEY and HTMLIMAGE away
    // with the setting reset_htmlx: then only the card just before counts.
    const TBuildStats stats = run.Stats;
    const std::map<QString, qint64> times = run.TagTimes;
    run.Deck.Run.ClearTracks();
    ResetCardState(run);
    const bool keysReset = m_settings->Main.ResetHtmlx;
    for (const TSettingLine& line : settings) {
        const int before = line.LastRun.empty() ? card - 1 : line.LastRun[size_t(card - 1)];
        if (before < 1 || (keysReset && before != card - 1))
            continue;
        ProcessLine(run, line.Index, before, before);
    }
    run.Stats = stats;
    run.TagTimes = times;
}

void TEngine::DrawDealtCards(TDeck& deck, const THeadlessHost& host, int index, const TCardThreadStart& start,
                             const std::vector<TSettingLine>& settings, quint64 drawsPerCard, int threads,
                             TCardDeal& deal, std::vector<TCardGift>& gifts, TCardThreadOutcome& outcome)
{
    // Every processor has a thread of the build: a card's parts run here,
    // and its picture files are written here as soon as SAVE asks.
    const TSerialParts serial;
    BeginRun(deck);
    TBuildRun run(deck, start.Request);
    run.BuildsAtOnce = threads;
    run.Interactive = false;
    run.Lines = PrepareWorkLines(deck);
    start.Fill(run);
    std::unique_ptr<TDrawnCardSink> shard = start.DrawnCards ? start.DrawnCards->Shard() : nullptr;
    run.DrawnCards = shard.get();
    TPictureWriteQueue writes(TPictureWriteQueue::kProcessorsBusyBound);
    m_pictureWrites = &writes;
    // The deck copy holds what card 2 starts from, the random generator
    // included, when it was made after card 1; made before it, card 2 too
    // starts after the settings lines card 1 would have run, the generator
    // moved on by what card 1 draws.
    const int first = deck.Run.RangeStart() + 1;
    const TRandom generator = deck.Run.Random;
    const quint64 firstDraws = start.AfterFirst ? 0 : drawsPerCard;
    int previous = start.AfterFirst ? first - 1 : first - 2;
    int from = 0;
    int to = 0;
    while (deal.Take(from, to)) {
        for (int card = from; card <= to && !deal.Stopped(); ++card) {
            if (card != previous + 1) {
                const quint64 before = deck.Run.Random.Draws();
                RehearseSettings(run, card, settings);
                if (deck.Run.Random.Draws() != before) {
                    outcome.SettingsDrew = true;
                    deal.Stop();
                    break;
                }
            }
            deck.Run.Random = generator;
            deck.Run.Random.Skip(quint64(card - first) * drawsPerCard + firstDraws);
            const quint64 draws = deck.Run.Random.Draws();
            const qsizetype logged = m_log.History().size();
            const qsizetype shown = host.Messages().size();
            const qsizetype failed = deck.Run.FailedOutputs.size();
            const size_t zips = deck.Run.SaveZips.size();
            const qsizetype generated = deck.Run.GeneratedFiles.size();
            const TBuildStats before = run.Stats;
            BuildCard(run, card, card);
            TCardGift& gift = gifts[size_t(card - first)];
            gift.Drawn = true;
            gift.Thread = index;
            gift.Draws = deck.Run.Random.Draws() - draws;
            gift.Log = m_log.History().mid(logged);
            gift.Messages = host.Messages().mid(shown);
            gift.FailedOutputs = deck.Run.FailedOutputs.mid(failed);
            gift.Zips.assign(deck.Run.SaveZips.begin() + qsizetype(zips), deck.Run.SaveZips.end());
            gift.Generated = deck.Run.GeneratedFiles.mid(generated);
            gift.Stats = StatsAdded(before, run.Stats);
            deal.Done();
            previous = card;
            // A card that drew another amount started the next ones in the
            // wrong place: the rest need not be drawn.
            if (gift.Draws != drawsPerCard)
                deal.Stop();
        }
    }
    writes.Wait();
    m_pictureWrites = nullptr;
    outcome.TagTimes = run.TagTimes;
}

bool TEngine::BuildCardsSideBySide(TBuildRun& run, int threads, const std::vector<TSettingLine>& settings,
                                   quint64 drawsPerCard, quint64* firstDraws)
{
    TDeck& deck = run.Deck;
    const int first = deck.Run.RangeStart() + 1;
    const int last = deck.Run.RangeEnd();
    std::vector<TCardGift> gifts(size_t(qMax(last - first + 1, 0)));
    TCardDeal deal(first, last);
    const TCardThreadStart start(run, firstDraws == nullptr);
    std::vector<std::unique_ptr<TCardThread>> workers;
    for (int i = 0; i < threads; ++i)
        workers.push_back(std::make_unique<TCardThread>(deck, *m_settings));
    for (int i = 0; i < threads; ++i)
        workers[size_t(i)]->Start(i, start, settings, drawsPerCard, threads, deal, gifts);

    // Card 1 here meanwhile, on a drawing thread as the others are drawn.
    bool firstStopped = false;
    if (firstDraws) {
        const quint64 before = deck.Run.Random.Draws();
        try {
            RunOnDrawingThread([&] {
                const TSerialParts serial;
                BuildCard(run, first - 1, first - 1);
            });
        } catch (...) {
            deal.Stop();
            throw;
        }
        *firstDraws = deck.Run.Random.Draws() - before;
        run.CardSurface.Release();
        // The threads started in the wrong place, or should not have
        // started: their cards are left aside.
        firstStopped = !deck.Run.Building || *firstDraws != drawsPerCard;
        if (firstStopped)
            deal.Stop();
    }

    // The waiting build shows the progress and hears Cancel.
    int shown = 0;
    bool cancelled = false;
    for (;;) {
        int ended = 0;
        const int done = deal.WaitAWhile(ended);
        const bool running = ended < threads;
        m_host.ProcessEvents();
        if (!deck.Run.Building && !cancelled) {
            cancelled = true;
            deal.Stop();
        }
        if (run.Interactive && done != shown) {
            shown = done;
            m_host.ShowProgress(first - 1 + done, deck.Script().CardCount);
        }
        if (!running)
            break;
    }
    bool settingsDrew = false;
    bool outOfMemory = false;
    bool failed = false;
    for (auto& worker : workers) {
        worker->Wait();
        settingsDrew = settingsDrew || worker->Outcome().SettingsDrew;
        outOfMemory = outOfMemory || worker->Outcome().OutOfMemory;
        failed = failed || worker->Outcome().Failed;
    }
    if (outOfMemory)
        throw std::bad_alloc();
    if (firstStopped)
        return false;
    // Every card drew as many random numbers as the first, or a thread
    // started one in the wrong place: then the threads' work is left aside.
    const bool sameDraws = std::all_of(gifts.begin(), gifts.end(), [drawsPerCard](const TCardGift& gift) {
        return !gift.Drawn || gift.Draws == drawsPerCard;
    });
    if (!sameDraws || settingsDrew || failed) {
        if (run.DrawnCards)
            run.DrawnCards->Forget();
        return false;
    }

    // What each card gave, in card order, as far as the cards were drawn.
    int drawn = 0;
    for (int card = first; card <= last; ++card) {
        const TCardGift& gift = gifts[size_t(card - first)];
        if (!gift.Drawn)
            break;
        ++drawn;
        if (!deck.CardStore.HasCard(card))
            deck.CardStore.StoreCard(card, QImage());
        const QByteArray bytes = workers[size_t(gift.Thread)]->Deck().CardStore.CardBytes(card);
        if (!bytes.isEmpty())
            deck.CardStore.StoreCardBytes(card, bytes);
        for (const QString& line : gift.Log)
            m_log.Add(line);
        for (const QString& message : gift.Messages)
            m_host.ShowMessage(message);
        deck.Run.FailedOutputs += gift.FailedOutputs;
        for (const TSaveZipEntry& zip : gift.Zips)
            deck.Run.AddSaveZip(zip.File, zip.Archive, zip.Line);
        for (const QString& file : gift.Generated)
            deck.Run.AddGeneratedFile(file);
        run.Stats.BuiltCards += gift.Stats.BuiltCards;
        run.Stats.PackedCards += gift.Stats.PackedCards;
        run.Stats.LinesDispatched += gift.Stats.LinesDispatched;
        run.Stats.LinesWithoutHandler += gift.Stats.LinesWithoutHandler;
    }
    // The generator where the one-thread build leaves it.
    deck.Run.Random.Skip(quint64(drawn) * drawsPerCard);
    for (auto& worker : workers)
        for (const auto& [name, time] : worker->Outcome().TagTimes)
            run.TagTimes[name] += time;
    run.Stats.CardThreads = threads;
    if (cancelled || drawn < last - first + 1)
        deck.Run.Building = false;
    return true;
}
