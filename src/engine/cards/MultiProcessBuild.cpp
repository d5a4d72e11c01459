// THREADS: the whole deck built by child processes of the program, one per
// slice of the cards. The children validate the deck's working lines (so
// labels drawn at random are the same in every slice), build their slice
// and, when the parent keeps the cards, write them as their store's table
// file into a folder of this run alone; the parent watches them, ends the
// wait at the first child that fails or at Cancel (ending the other
// children), and takes the packed cards into its store.
#include "engine/TEngine.h"

#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "engine/ParallelCards.h"
#include "engine/cards/TBuildRun.h"
#include "platform/ChildProcess.h"
#include "platform/FileHelpers.h"
#include "platform/ParallelJobs.h"
#include "platform/TempFiles.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPollMs = 100;
// A script cannot start more children than this.
constexpr int kMostChildren = 64;

struct TChild {
    int Slice = 0;       // from 1
    QString Range;
    QString ErrorFile;   // what the child wrote to standard error
    std::unique_ptr<TChildProcess> Process;
    // Its cards, read as soon as it has ended well.
    TDMData::THandOver HandOver;
    bool Read = false;
    bool ReadWell = false;
};

// The last line the child wrote to standard error.
QString LastErrorLine(const TChild& child)
{
    QString text;
    ReadTextFile(child.ErrorFile, text);
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

void EndAll(std::vector<TChild>& children)
{
    for (TChild& child : children) {
        if (child.Process->Running())
            child.Process->Kill();
    }
}

} // namespace

void TEngine::BuildMultiProcess(TBuildRun& run)
{
    TDeck& deck = run.Deck;
    const int cards = deck.Script().CardCount;
    if (cards < 1)
        return;
    // Never more children than cards, so no card is built twice. The copies
    // are made here afterwards, so each child gets about as many cards to
    // draw: split by position, the children holding a DUPLEX deck's backs
    // would have had nothing to do.
    std::vector<bool> drawn(size_t(cards), true);
    for (size_t k = 0; k < drawn.size() && k < run.CopyMap.size(); ++k)
        drawn[k] = run.CopyMap[k] == 0;
    const bool apart = PlanParallelCards(deck, run.Lines, run.LastLine, *m_settings).Reason.isEmpty();
    const QStringList slices =
        DealCards(run.Lines, run.LastLine, drawn, qMin(deck.Script().ThreadCount, kMostChildren), apart);

    QTemporaryDir folder(TempFolder() + QStringLiteral("quillor-threads-XXXXXX"));
    const QString linesFile = folder.filePath(QStringLiteral("lines.qlr"));
    // The children's files live as long as the run: none waits for the disk.
    if (!folder.isValid() || !WriteTextFile(linesFile, deck.Script().Lines.Text(), nullptr, TWriteSync::NoSync)) {
        m_log.Add(QStringLiteral("Unable to create the files of the child processes in <") + TempFolder()
                  + QLatin1Char('>'));
        deck.Run.Building = false;
        return;
    }
    const QString cardFolder = WithTrailingSlash(folder.path());
    // The children take the script's name, so that their card files and
    // relative names are those of this deck; an unsaved script goes by the
    // lines file.
    const QString script = QFileInfo(deck.Script().FileName).isFile() ? FullPath(deck.Script().FileName) : linesFile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // When nothing reads the cards after the build, the children neither
    // store them nor hand them back: their own output lines are the work.
    const bool cardsWanted = run.StoreCards;
    SetChildOrders(environment,
                   {linesFile, cardFolder, cardsWanted, int(slices.size()), deck.Script().LinkedRowCount});

    m_log.Add(QStringLiteral("Building with ") + QString::number(slices.size()) + QStringLiteral(" processes..."));
    std::vector<TChild> children;
    for (int s = int(slices.size()) - 1; s >= 0; --s) {
        TChild child;
        child.Slice = s + 1;
        child.Range = slices[s];
        child.ErrorFile = folder.filePath(QStringLiteral("child%1.err").arg(child.Slice));
        QStringList arguments{script,
                              QStringLiteral("/HIDE"),
                              QStringLiteral("/CREATEBMP"),
                              QStringLiteral("/ID=") + QString::number(child.Slice),
                              QStringLiteral("/RANGE=") + child.Range,
                              QStringLiteral("/DPI=") + QString::number(deck.Script().Dpi),
                              QStringLiteral("/OVERSAMPLE=") + FloatToStr(deck.Script().Oversample)};
        if (!deck.Script().OutputFolder.isEmpty())
            arguments << QStringLiteral("/OUTPUT=") + WithTrailingSlash(deck.Script().OutputFolder);
        child.Process = std::make_unique<TChildProcess>();
        child.Process->Start(ProgramExecutable(), arguments, environment, QFileInfo(script).absolutePath(),
                             child.ErrorFile);
        children.push_back(std::move(child));
    }

    // Each child's cards arrive packed as its store kept them and join this
    // store without being decoded or packed again. A child's files are read
    // as soon as it has ended, while the others still build; its cards join
    // in slice order, once those before them have.
    const int count = int(children.size());
    int merged = 0;
    const auto bySlice = [&children, count](int slice) -> TChild& { return children[size_t(count - slice)]; };
    // Children that end together are read side by side.
    const auto readEnded = [&]() {
        std::vector<TChild*> ended;
        for (TChild& child : children) {
            if (cardsWanted && !child.Read && !child.Process->Running() && !child.Process->Failed())
                ended.push_back(&child);
        }
        RunParts(int(ended.size()), [&](int part) {
            TChild& child = *ended[size_t(part)];
            const QString id = QString::number(child.Slice);
            child.ReadWell = TDMData::ReadHandOver(ChildCardsFile(cardFolder, id), child.HandOver);
        });
        for (TChild* child : ended)
            child->Read = true;
    };
    const auto mergeReady = [&]() {
        readEnded();
        while (cardsWanted && deck.Run.Building && merged < count) {
            TChild& child = bySlice(merged + 1);
            if (!child.Read)
                return;
            const int taken = child.ReadWell ? deck.CardStore.MergeTable(child.HandOver, child.Range) : -1;
            if (taken != RangeCount(child.Range)) {
                m_log.Add(QStringLiteral("Card file missing <") + ChildCardsFile(cardFolder, QString::number(child.Slice))
                          + QLatin1Char('>'));
                deck.Run.Building = false;
                return;
            }
            run.Stats.BuiltCards += taken;
            child.HandOver = TDMData::THandOver();
            ++merged;
            m_host.ProcessEvents();
        }
    };

    // The wait: until every child has ended, the first failure or Cancel.
    int finished = 0;
    bool failed = false;
    while (deck.Run.Building && !failed && finished < count) {
        // The child that began first among those still running is waited
        // for: it is likely the next to end, and its files are read while
        // the others still build.
        bool waited = false;
        if (cardsWanted) {
            const auto running = std::find_if(children.begin(), children.end(),
                                              [](TChild& child) { return child.Process->Running(); });
            if (running != children.end()) {
                running->Process->WaitForFinished(kPollMs);
                waited = true;
            }
        }
        finished = 0;
        for (TChild& child : children) {
            if (child.Process->Running())
                child.Process->WaitForFinished(waited ? 0 : kPollMs);
            if (child.Process->Running()) {
                waited = true;
                continue;
            }
            ++finished;
            if (child.Process->Failed()) {
                const QString reason = child.Process->FailedToStart()
                    ? QStringLiteral("could not be started")
                    : QStringLiteral("failed: ") + LastErrorLine(child);
                m_log.Add(QStringLiteral("Child process ") + QString::number(child.Slice) + QStringLiteral(" (cards ")
                          + child.Range + QStringLiteral(") ") + reason);
                failed = true;
                break;
            }
        }
        if (!failed)
            mergeReady();
        m_host.ProcessEvents();
        if (run.Interactive)
            m_host.ShowProgress(finished, count);
    }
    EndAll(children);
    if (failed)
        deck.Run.Building = false;

    if (!cardsWanted || !deck.Run.Building)
        return;
    mergeReady();
    if (!deck.Run.Building)
        return;
    // A copy (COPYCARD, DUPLEX, FOLD) may be of a card another child drew:
    // the copies are made again here, over the whole deck.
    if (std::any_of(run.CopyMap.begin(), run.CopyMap.end(), [](auto source) { return source != 0; }))
        run.CopyPassNeeded = true;
}
