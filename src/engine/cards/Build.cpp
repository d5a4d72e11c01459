// The build's start, its pre-pass of the copy directives and the card loop.
#include "engine/TEngine.h"

#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "engine/ParallelCards.h"
#include "engine/TBuildHooks.h"
#include "engine/cards/TBuildRun.h"
#include "platform/CardImageSave.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/FileHelpers.h"
#include "platform/ParallelJobs.h"
#include "platform/SystemHelpers.h"
#include "labels/TSessionInfoView.h"
#include "shell/THeadlessHost.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/CopyPlans.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <QPainterPath>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

namespace {

// A SAVEPDF line writes the cards as lossless pictures at their own size.
bool WritesWholeCardPdf(const TDeck& deck)
{
    for (int i = 0; i < deck.Script().SavePdfCount(); ++i) {
        const TPDFData* data = deck.Script().GetSavePdfData(i);
        if (data && !data->Jpeg && !data->Scaled)
            return true;
    }
    return false;
}

constexpr int kOpenLimit = std::numeric_limits<int>::max();
// The random numbers a card may draw for its cards to be drawn side by
// side: a thread moves the generator on by as many for every card before
// its own.
constexpr quint64 kMostDrawsSkipped = 4096;

// A Start or End box: its integer, or the fallback.
int BoxValue(const QString& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text.trimmed(), value) ? value : fallback;
}

// The working line after which a "Partial" build stops: the one made from
// the editor line, or from the nearest earlier line down to line 2; -1 when
// there is none (no line is processed).
int PartialEnd(const TDeck& deck, int editorLine)
{
    for (int line = editorLine; line >= 2; --line) {
        const QString number = QString::number(line);
        for (int i = deck.Script().SourceLineNumbers.Count() - 1; i >= 0; --i) {
            if (deck.Script().SourceLineNumbers[i] == number)
                return i;
        }
    }
    return -1;
}

// Item i of a parameter list; empty beyond its end.
QString Item(const TStringListD& list, int i)
{
    return i >= 0 && i < list.Count() ? list[i] : QString();
}

// Whether the build reads its own cards back from the store: copies
// (COPYCARD, DUPLEX, FOLD), display sheets, STORESAVE files, the page, PDF
// and GIF outputs written at its end, or a loaded store under the cards.
bool BuildReadsCards(const TBuildRun& run)
{
    const TDeck& deck = run.Deck;
    if (run.CopyPassNeeded || deck.Window.StoreLoaded || deck.Script().DisplayCount() > 0 || deck.Script().StoreSaveCount() > 0
        || deck.Script().SavePagesCount() > 0 || deck.Script().SavePdfCount() > 0 || !deck.Script().AnimatedGifFile.isEmpty()
        || deck.Script().PdfModuleCount() > 0)
        return true;
    return std::any_of(run.Lines.begin(), run.Lines.end(), [](const TWorkLine& line) {
        return line.Id == Cmd::COPYCARD || line.Id == Cmd::DUPLEX || line.Id == Cmd::FOLD;
    });
}

// The request's modes put on the run while the build runs, and taken off
// on every way out of it (an early end, an error): the single-card mark,
// and the STORE switch given back its value from before a StoreOff build.
class TRunModes {
public:
    TRunModes(TCardRun& run, const TBuildRequest& request)
        : m_run(run), m_storeOff(request.StoreOff), m_storeBefore(run.StoreEnabled)
    {
        m_run.SingleCardBuild = request.SingleCard;
        if (m_storeOff)
            m_run.StoreEnabled = false;
    }
    ~TRunModes()
    {
        m_run.SingleCardBuild = false;
        if (m_storeOff)
            m_run.StoreEnabled = m_storeBefore;
    }
    TRunModes(const TRunModes&) = delete;
    TRunModes& operator=(const TRunModes&) = delete;

private:
    TCardRun& m_run;
    const bool m_storeOff;
    const bool m_storeBefore;
};

// The engine's picture queue for one build; on every way out of the build
// the queue is emptied (its results handed over) and the engine lets go.
class TPictureWritesInUse {
public:
    TPictureWritesInUse(TPictureWriteQueue*& slot, int buildsAtOnce)
        : m_slot(slot), m_queue(TPictureWriteQueue::BoundFor(SerialPartsActive(), buildsAtOnce, ProcessorCount()))
    {
        m_slot = &m_queue;
    }
    ~TPictureWritesInUse()
    {
        m_queue.Wait();
        m_slot = nullptr;
    }
    TPictureWritesInUse(const TPictureWritesInUse&) = delete;
    TPictureWritesInUse& operator=(const TPictureWritesInUse&) = delete;

private:
    TPictureWriteQueue*& m_slot;
    TPictureWriteQueue m_queue;
};

} // namespace

void TEngine::Build(TDeck& deck, const TBuildRequest& request)
try {
    BeginRun(deck);
    TBuildRun run(deck, request);
    // A child of a build over several processes runs beside its brothers.
    const bool child = !m_settings->InstanceId.isEmpty();
    const TChildOrders orders = child ? ChildOrders() : TChildOrders();
    run.BuildsAtOnce = child ? orders.Children : request.BuildsAtOnce;
    run.CopiesByParent = child && !orders.CardFolder.isEmpty() && orders.CardsWanted;
    const TPictureWritesInUse pictureWrites(m_pictureWrites, run.BuildsAtOnce);
    const TRunModes modes(deck.Run, request);
    run.Interactive = m_interactive && request.Interactive;
    run.Clock.start();
    m_lastBuild = TBuildStats();

    deck.Run.Building = true;
    deck.Run.ClearIfStack();
    deck.Run.ClearSelectStack();

    const int cards = deck.Script().CardCount;
    int start = request.FromMainWindow ? BoxValue(request.StartText, 1) : request.First;
    int end = request.FromMainWindow ? BoxValue(request.EndText, cards) : request.Last;
    start = qBound(1, start, qMax(cards, 1));
    end = qBound(1, end, qMax(cards, 1));
    deck.SetRangeStart(start);
    deck.SetRangeEnd(end);
    deck.Run.BuildComplete = false;
    deck.Run.FailedOutputs.clear();
    // FOLDER lines choose again in every build.
    deck.Run.FolderOverride.clear();
    // Work files a killed run left beside the deck's outputs.
    RemoveStaleWorkFiles({deck.Run.Folder(), SaveOutputFolder(deck.Run)});

    run.KeepStore = request.SingleCard || deck.Script().LightBuild ? deck.CardStore.CardCount() > 0 : deck.Window.StoreLoaded;
    if (!run.KeepStore)
        deck.CardStore.Clear();
    deck.CardStore.SetFilterRange(QString());
    deck.Run.RangeLimit = deck.Script().SavedRangeLimit;
    m_log.AddSeparator();
    const QString started = BuildHooks().BuildStarted ? BuildHooks().BuildStarted(*this, deck) : QString();
    deck.SetStatusText(deck.Script().DeckSizeText() + started);
    if (!DiskHoldsDeck(deck)) {
        CloseBuild(run);
        return;
    }

    m_log.Add(QStringLiteral("Building deck..."));
    if (deck.Window.GuiAttached) {
        TSessionInfoView& counts = deck.Host().Window<TSessionInfoView>();
        counts.SetBuildCounts(counts.SessionBuilds() + 1, counts.AllTimeBuilds() + 1);
    }
    run.CanvasFollows = deck.CanvasFollowsBuild();
    run.CanvasHidden = !run.CanvasFollows && deck.HideCanvasForBuild();
    if (BuildHooks().SetupPages)
        BuildHooks().SetupPages(*this, deck);
    deck.Run.ResetDrawingState();
    // Frames a card's lines consume come back for the next card.
    deck.Run.Frames.KeepConsumed(true);
    deck.Run.RunBatchHooks(QLatin1Char('S'), 0);
    if (run.Interactive)
        m_host.ShowProgress(0, cards);

    // A build over child processes covers the whole deck; a chosen range,
    // RENDER or a caller that builds its slice itself keeps it in this
    // process. A child of such a build (it has an instance id) builds its
    // slice itself.
    const bool rangeChosen = request.FromMainWindow && request.UserRange;
    const bool overChildren = deck.Script().ThreadCount > 1 && !request.InThisProcess && !rangeChosen
        && deck.Script().RenderRange.isEmpty() && deck.Script().RenderEntries.Count() == 0
        && !child;

    run.Lines = PrepareWorkLines(deck);
    run.LastLine = request.PartialLine > 0 ? PartialEnd(deck, request.PartialLine) : deck.Script().Lines.Count() - 1;
    PlanCopies(run);
    run.StoreCards = !request.CardsDropped || BuildReadsCards(run);
    // A LOG line that cannot write its file ends the build: no card file
    // may be written before the build is known to end.
    const bool mayEndEarly = std::any_of(run.Lines.begin(), run.Lines.end(),
                                         [](const TWorkLine& line) { return line.Id == Cmd::LOG; });
    if (request.DrawnCards) {
        if (!overChildren && !BuildReadsCards(run) && !mayEndEarly && !deck.Script().PrintCompare
            && !deck.Script().LightBuild && !m_settings->Main.LightBuild) {
            run.DrawnCards = request.DrawnCards;
            run.Stats.CardsTaken = true;
        } else {
            // The cards' writer reads them from the store after the build.
            run.StoreCards = true;
        }
    }
    // The PDF's card pictures are made as the cards are drawn, on the
    // threads or in the child processes that draw them: the cards are
    // stored as those pictures.
    run.StoresPdfRows = run.StoreCards && (!child || run.CopiesByParent) && WritesWholeCardPdf(deck);
    // A child that hands its cards back leaves the PDF files to its parent.
    if (deck.Script().SavePdfCount() > 0 && !run.CopiesByParent && BuildHooks().PdfsAhead)
        BuildHooks().PdfsAhead();
    // Copies whose sources this build draws (those of its range, or every
    // card for a child whose parent makes the copies) and no line reaches
    // are left to the copy pass.
    const bool rendersRange = deck.Script().RenderRange.isEmpty() && deck.Script().RenderEntries.Count() == 0;
    if (!run.DrawnCards && run.StoreCards && (rendersRange || run.CopiesByParent) && !deck.Script().LightBuild
        && !m_settings->Main.LightBuild)
        run.UndrawnCopies = PlanUndrawnCopies(deck, run.Lines, run.LastLine, run.CopyMap, run.CopyPassNeeded,
                                              run.CopiesByParent ? 1 : deck.Run.RangeStart(),
                                              run.CopiesByParent ? std::numeric_limits<int>::max()
                                                                 : deck.Run.RangeEnd());

    if (overChildren) {
        BuildMultiProcess(run);
        FinishBuild(run);
        return;
    }
    const bool canvasWork = !deck.Script().CanvasWorkRange.isEmpty();
    // A plain build draws its cards side by side on the processors it may
    // run on when none of its lines carries anything from card to card;
    // else it says why it draws them one after another. The canvas comes
    // first either way.
    int from = 0;
    if (const int threads = CardThreads(run, child); threads > 1) {
        const TParallelPlan plan = PlanParallelCards(deck, run.Lines, run.LastLine, *m_settings);
        QString serially = plan.Reason;
        if (serially.isEmpty()) {
            // The canvas here, then the first card: how many random numbers
            // it draws, each of the others must draw too. The threads draw
            // the others meanwhile as though a card drew none, and start
            // again after it when it drew some; a build whose cards are
            // taken as they are drawn draws the first card before them.
            BuildCard(run, 0, 0);
            // The threads start (again) after card 1 when it drew random
            // numbers, or when it was drawn before them.
            bool afterFirst = true;
            quint64 perCard = 0;
            if (deck.Run.Building && !run.DrawnCards) {
                if (BuildCardsSideBySide(run, threads, plan.Settings, 0, &perCard)) {
                    FinishBuild(run);
                    return;
                }
                afterFirst = perCard != 0;
            } else {
                const quint64 before = deck.Run.Random.Draws();
                if (deck.Run.Building)
                    BuildCard(run, 1, 1);
                perCard = deck.Run.Random.Draws() - before;
                // The threads draw on memory of their own.
                run.CardSurface.Release();
            }
            from = 2;
            if (afterFirst && perCard > kMostDrawsSkipped)
                serially = QStringLiteral("a card draws many random numbers");
            else if (afterFirst && deck.Run.Building && BuildCardsSideBySide(run, threads, plan.Settings, perCard)) {
                FinishBuild(run);
                return;
            } else {
                serially = QStringLiteral("the cards draw different amounts of random numbers");
            }
        }
        if (deck.Run.Building)
            m_log.Add(QStringLiteral("Cards built one after another: ") + serially);
    }
    // A child of a build over several processes draws the cards its parent
    // dealt it, which need not follow each other: before a card whose card
    // before it another child draws, the settings lines run as the cards
    // before it leave them (see engine/ParallelCards.h), the random
    // generator left as it was.
    std::optional<TParallelPlan> dealt;
    if (child && !orders.CardFolder.isEmpty() && !deck.Script().RenderRange.isEmpty()) {
        TParallelPlan plan = PlanParallelCards(deck, run.Lines, run.LastLine, *m_settings, true);
        if (plan.Reason.isEmpty() && !plan.Settings.empty())
            dealt = std::move(plan);
    }
    for (int i = from; i <= cards && deck.Run.Building; ++i) {
        for (int j = 0; j < 2 && deck.Run.Building; ++j) {
            int card = -1;
            if (j == 0)
                card = i > 0 ? i : (canvasWork ? -1 : 0);
            else if (canvasWork && CardInRange(deck.Script().CanvasWorkRange, i, kOpenLimit))
                card = 0;
            if (dealt && card >= 2 && card >= deck.Run.RangeStart() && card <= deck.Run.RangeEnd()
                && deck.Run.InRenderRange(card) && !deck.Run.InRenderRange(card - 1)) {
                const TRandom random = deck.Run.Random;
                RehearseSettings(run, card, dealt->Settings);
                deck.Run.Random = random;
            }
            if (card >= 0)
                BuildCard(run, card, i);
        }
    }
    FinishBuild(run);
} catch (const std::bad_alloc&) {
    // The build is left incomplete, so a hidden run ends with status 1.
    m_log.Add(QStringLiteral("Out of memory: the build was stopped"));
    deck.Run.Building = false;
    deck.Run.BuildComplete = false;
}

int TEngine::CardThreads(const TBuildRun& run, bool child) const
{
    const TDeck& deck = run.Deck;
    const TBuildRequest& request = run.Request;
    // Only a plain build of the whole deck that asks for it, without
    // windows (the headless host), no single card, part of the lines or
    // highlights, and not one of several builds at once (a THREADS child,
    // a Build max worker).
    if (!request.CardsSideBySide || !dynamic_cast<const THeadlessHost*>(&m_host) || request.SingleCard || request.HighlightAll || !request.CurrentLine.isEmpty()
        || run.LastLine != int(run.Lines.size()) - 1 || child || request.InThisProcess || request.BuildsAtOnce > 1
        || run.CanvasFollows || SerialPartsActive())
        return 1;
    // The canvas is drawn on the build's thread, card 1 beside the threads
    // that draw the others (or before them).
    const int cards = deck.Script().CardCount;
    if (cards < 3 || deck.Run.RangeStart() != 1 || deck.Run.RangeEnd() != cards)
        return 1;
    return qMin(ProcessorCount(), cards - 1);
}

std::vector<bool> TEngine::CardsTheLoopDraws(const TDeck& source)
{
    const std::unique_ptr<TDeck> deck = CloneDeck(source);
    deck->Window.SetGuiAttached(false);
    const TBuildRequest request;
    TBuildRun run(*deck, request);
    const int cards = qMax(deck->Script().CardCount, 0);
    deck->Run.RangeLimit = deck->Script().SavedRangeLimit;
    deck->Run.ClearIfStack();
    deck->Run.ClearSelectStack();
    run.Lines = PrepareWorkLines(*deck);
    PlanCopies(run);
    std::vector<bool> drawn(size_t(cards), true);
    for (int k = 0; k < cards; ++k)
        drawn[size_t(k)] = run.CopyMap[size_t(k)] == 0;
    return drawn;
}

void TEngine::PlanCopies(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    const int cards = deck.Script().CardCount;
    // The copies of linked rows first; the lines' copies may replace them.
    run.CopyMap.assign(size_t(qMax(cards, 0)), 0);
    run.Flip.assign(size_t(qMax(cards, 0)), 0);
    if (deck.Script().CardRowCount() == cards) {
        for (int k = 0; k < cards; ++k) {
            int entry = -1;
            if (TryStrToInt(deck.Script().CardRows[k], entry) && entry != -1) {
                run.CopyMap[size_t(k)] = entry + 1;
                run.CopyPassNeeded = true;
            }
        }
    }
    int pageCounter = 0;
    int columnCounter = 0;
    int rowCounter = 0;
    int foldColumnCounter = 0;
    int nextPosition = deck.Run.RangeLimit;
    bool foldPlanned = false;
    QString message;
    for (int index = 0; index < int(run.Lines.size()); ++index) {
        const TWorkLine& line = run.Lines[size_t(index)];
        if (line.Skip)
            continue;
        // Block lines move the condition stacks, evaluated without a card.
        if (FollowBlockLine(deck, line.Name.toUpper(), line.Params))
            continue;
        if (!deck.Run.IfActive() || !deck.Run.SelectActive())
            continue;
        const int sourceLine = deck.Script().GetSourceLineNumber(index).toInt();
        TStringListD params;
        switch (line.Id) {
        case Cmd::COPYCARD: {
            params.SetCommaText(line.Params);
            const bool turn = deck.Run.ApplyDefaultFlags(Item(params, 2).toUpper(), QStringLiteral("COPYCARD"))
                                  .contains(QLatin1Char('F'));
            PlanCopyCards(sourceLine, deck.Run.ResolveRange(Item(params, 0)), deck.Run.ResolveRange(Item(params, 1)),
                          message, turn, run.Flip, run.CopyMap);
            break;
        }
        case Cmd::DUPLEX: {
            if (deck.Script().ContainsFunction(line.Params, true)) {
                m_host.ShowMessage(QStringLiteral("Inline functions in DUPLEX directive are not supported, define a "
                                                  "label(s) with that function instead."));
                continue;
            }
            QString text = line.Params;
            text.replace(QStringLiteral("\"|\""), QStringLiteral("|"));
            params.SetCommaText(text);
            run.DuplexLimit = deck.Run.RangeLimit;
            int copies = 1;
            if (!TryStrToInt(deck.Run.ExpandBraces(Item(params, 2), false), copies))
                copies = 1;
            QString fronts = Item(params, 0);
            QString backs = Item(params, 1);
            if (fronts.contains(QLatin1Char('|')) || backs.contains(QLatin1Char('|')))
                std::tie(fronts, backs) = deck.Run.PairRanges(fronts, backs, QStringLiteral("1"));
            fronts = ResolveRangePattern(deck.Run.ResolveRange(fronts));
            backs = ResolveRangePattern(deck.Run.ResolveRange(backs));
            QString positions;
            PlanDuplex(sourceLine, fronts, backs, message, pageCounter, columnCounter, positions, run.CopyMap,
                       nextPosition, copies, deck.Script().PageColumns(), deck.Script().PageRows());
            deck.Run.RecordFlipPairs(std::vector<int>(run.CopyMap.begin(), run.CopyMap.end()), fronts, backs);
            deck.Run.RangeLimit = qMax(deck.Run.RangeLimit, nextPosition);
            if (deck.Script().PrintDuplex && !positions.isEmpty())
                deck.CardStore.SetFilterRange(deck.CardStore.FilterRange().isEmpty()
                                                  ? positions
                                                  : MergeRanges(deck.CardStore.FilterRange(), positions));
            break;
        }
        case Cmd::FOLD: {
            if (deck.Script().ContainsFunction(line.Params, true)) {
                m_host.ShowMessage(QStringLiteral("Inline functions in FOLD directive are not supported, define a "
                                                  "label(s) with that function instead."));
                continue;
            }
            // The validation joined every FOLD line's ranges: the first line
            // plans them all, and the script keeps them for the next build.
            if (foldPlanned || deck.Script().FoldRangeA.isEmpty() || deck.Script().FoldRangeB.isEmpty())
                continue;
            QString fronts = deck.Script().FoldRangeA;
            QString backs = deck.Script().FoldRangeB;
            if (fronts.contains(QLatin1Char('|')) || backs.contains(QLatin1Char('|')))
                std::tie(fronts, backs) = deck.Run.PairRanges(fronts, backs, deck.Script().FoldCopies);
            fronts = ResolveRangePattern(deck.Run.ResolveRange(fronts));
            backs = ResolveRangePattern(deck.Run.ResolveRange(backs));
            QString positions;
            const bool turnFronts = deck.Script().FoldFlags.toUpper().contains(QLatin1Char('R'));
            PlanFold(deck.Script().FoldHorizontal, turnFronts, sourceLine, message, rowCounter, foldColumnCounter, positions,
                     run.Flip, run.CopyMap, nextPosition, 1, deck.Script().PageColumns(), deck.Script().PageRows(), backs, fronts);
            deck.Run.RecordFlipPairs(std::vector<int>(run.CopyMap.begin(), run.CopyMap.end()), fronts, backs);
            deck.Run.RangeLimit = qMax(deck.Run.RangeLimit, nextPosition);
            if (deck.Script().PrintFold && !positions.isEmpty())
                deck.CardStore.SetFilterRange(deck.CardStore.FilterRange().isEmpty()
                                                  ? positions
                                                  : MergeRanges(deck.CardStore.FilterRange(), positions));
            if (deck.Script().FoldHorizontal && deck.Script().PageRows() % 2 != 0)
                m_host.ShowMessage(QStringLiteral("Horizontal folding works only with an even number of rows of cards."));
            else if (!deck.Script().FoldHorizontal && deck.Script().PageColumns() % 2 != 0)
                m_host.ShowMessage(
                    QStringLiteral("Vertical folding works only with an even number of columns of cards."));
            foldPlanned = true;
            break;
        }
        default:
            continue;
        }
        if (!message.isEmpty())
            m_log.Add(message);
    }
    deck.Run.ClearIfStack();
    deck.Run.ClearSelectStack();
    (void)cards;
}

void TEngine::BuildCard(TBuildRun& run, int card, int loopIndex)
{
    TDeck& deck = run.Deck;
    m_host.ProcessEvents();
    deck.Run.ClearTracks();
    if (!deck.Run.Building)
        return;
    if (card > 0 && !deck.CardStore.HasCard(card))
        deck.CardStore.StoreCard(card, QImage());

    const bool copied = card > 0 && card <= int(run.CopyMap.size()) && deck.Script().CardRowCount() == deck.Script().CardCount
        && deck.Script().CardRows[card - 1] != QLatin1String("-1");
    const bool skipped = card > 0
        && (card < deck.Run.RangeStart() || card > deck.Run.RangeEnd() || copied || !deck.Run.InRenderRange(card)
            || deck.Script().LightBuild);
    if (!skipped && card > 0 && card <= int(run.UndrawnCopies.size()) && run.UndrawnCopies[size_t(card - 1)]) {
        // Built by the copy pass.
        ++run.Stats.BuiltCards;
    } else if (!skipped) {
        deck.Run.TargetBitmap = card == 0 ? 1 : 0;
        TCardSurface& surface = card == 0 ? run.CanvasSurface : run.CardSurface;
        const int width = card == 0 ? deck.Script().OversampledCanvasWidth() : deck.Script().OversampledCardWidth();
        const int height = card == 0 ? deck.Script().OversampledCanvasHeight() : deck.Script().OversampledCardHeight();
        surface.Begin(qMax(width, 1), qMax(height, 1));
        PaintBackground(run, card);
        if (deck.Window.StoreLoaded && card > 0) {
            const QImage stored = deck.CardStore.Card(card);
            if (!stored.isNull())
                surface.Painter().drawImage(QRect(0, 0, width, height), stored);
        }
        ResetCardState(run);
        if (card > 0 && !deck.Script().CanvasRange.isEmpty() && CardInRange(deck.Script().CanvasRange, card, kOpenLimit)
            && !run.CanvasSurface.Image().isNull()) {
            TRect source = deck.Run.CanvasCardRect(card);
            const std::pair<int, int> offset = deck.Run.CanvasTileOffset();
            const int dx = deck.Script().CanvasCenterH ? offset.first : 0;
            const int dy = deck.Script().CanvasCenterV ? offset.second : 0;
            surface.Painter().drawImage(QRect(0, 0, width, height), run.CanvasSurface.Image(),
                                        QRect(source.Left - dx, source.Top - dy, source.Width(), source.Height()));
        }
        run.Highlights.clear();
        for (int index = 0; index <= run.LastLine && index < int(run.Lines.size()) && index >= 0;) {
            // A card picture SAVE left held is copied before the line may
            // draw; the lines of other cards after SAVE leave it uncopied.
            if (m_pictureWrites && !LineMissesCard(run.Lines[size_t(index)], card))
                m_pictureWrites->SurfaceChanges();
            index = ProcessLine(run, index, card, loopIndex);
            if (run.CanvasFollows)
                FollowCanvas(run, card);
        }
        if (run.Request.HighlightAll)
            run.Stats.Highlights = run.Highlights;
        if (card > 0)
            DrawBorder(run, card);
        if (!deck.Run.BrushImage.isNull())
            deck.Run.ResetBrush();
        StoreCard(run, card);
        // Nothing draws on this card's memory again: the next card takes
        // memory of its own, so held pictures go uncopied.
        if (m_pictureWrites)
            m_pictureWrites->SurfaceDone();
        if (card > 0) {
            deck.Run.RunBatchHooks(QLatin1Char('C'), card);
            ++run.Stats.BuiltCards;
        } else {
            ++run.Stats.DrawnCanvases;
        }
    }
    if (card > 0 && run.Interactive)
        m_host.ShowProgress(card, deck.Script().CardCount);
}

// The canvas window that follows the build sees each line's canvas; the
// window stays responsive while it watches. Lines of a card leave the
// canvas as it was, so only the canvas's own lines send a picture.
void TEngine::FollowCanvas(TBuildRun& run, int card)
{
    if (card == 0)
        run.Deck.ShowCanvasDrawing(run.CanvasSurface.Image().copy());
    m_host.ProcessEvents();
}

void TEngine::ResetCardState(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    deck.Run.ResetCardState();
    deck.Run.Counters.NoAdjacentOperands = !m_settings->Main.AutoCounters;
}

void TEngine::PaintBackground(TBuildRun& run, int card)
{
    TDeck& deck = run.Deck;
    TCardSurface& surface = card == 0 ? run.CanvasSurface : run.CardSurface;
    QString colour = deck.Script().PaperColor;
    if (colour.contains(QLatin1Char('|'))) {
        int page = deck.Script().PageOfCard(card);
        if (deck.Script().PrintDuplex && run.DuplexLimit > 0 && card > run.DuplexLimit)
            page = deck.Script().PageOfCard(card - run.DuplexLimit);
        colour = PickSeqValue(QStringLiteral("1-") + QString::number(deck.Script().PageCount()), colour, page, true);
    }
    const QColor fill = ToQColor(deck.Run.ParseColor(colour));
    surface.Image().fill(fill);
}

void TEngine::DrawBorder(TBuildRun& run, int card)
{
    TDeck& deck = run.Deck;
    if ((!deck.Script().NoBorderRange.isEmpty() && CardInRange(deck.Script().NoBorderRange, card, kOpenLimit))
        || card > deck.Script().SavedRangeLimit || m_settings->Main.LightBuild || deck.Script().BorderType == kBorderNone)
        return;
    if (m_pictureWrites)
        m_pictureWrites->SurfaceChanges();
    QPainter& painter = run.CardSurface.Painter();
    const int width = run.CardSurface.Image().width();
    const int height = run.CardSurface.Image().height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The border is stroked with the pen the card's EDGE lines left.
    const int thickness = deck.Script().BorderThickness.isEmpty()
        ? 1
        : qMax(1, deck.Run.ExprToPixelWidth(deck.Script().BorderThickness, false, true));
    if (deck.Run.IsPlainPen()) {
        QPen pen(ToQColor(deck.Script().BorderColor), thickness);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else if (deck.Run.PenNull) {
        painter.setPen(Qt::NoPen);
    } else {
        const std::vector<quint32> dashes = deck.Run.PenStyle == kPenCustom
            ? DashArrayFromPattern(deck.Run.PenPattern, thickness) : std::vector<quint32>();
        painter.setPen(deck.Run.CreateEdgePen(deck.Script().BorderColor, thickness, dashes));
    }
    switch (deck.Script().BorderType) {
    case kBorderRounded: {
        const int ratio = qMax(1, RoundHalfEvenInt(5.0 * deck.Script().CardHeightPx / qMax(deck.Script().CardWidthPx, 1)));
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, width - 1, height - 1), (width / 5) / 2.0, (height / ratio) / 2.0);
        painter.drawPath(path);
        break;
    }
    case kBorderMark: {
        const int mark = deck.Script().BorderMarkSize.isEmpty() ? qMin(width / 10, height / 10)
                                                       : deck.Run.ExprToPixelWidth(deck.Script().BorderMarkSize, false, true);
        const int r = width - 1;
        const int b = height - 1;
        const QLine lines[] = {{0, 0, mark, 0}, {0, 0, 0, mark}, {r, 0, r - mark, 0}, {r, 0, r, mark},
                               {0, b, mark, b}, {0, b, 0, b - mark}, {r, b, r - mark, b}, {r, b, r, b - mark}};
        painter.drawLines(lines, int(std::size(lines)));
        break;
    }
    default:
        painter.drawRect(QRect(0, 0, width - 1, height - 1));
        break;
    }
    painter.restore();
}
