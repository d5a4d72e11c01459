// Build max: the slices of the workers and the pixels they build, the
// same as those of one build.
#include "run/BuildMax.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TLog.h"

#include <QFile>
#include <QImage>

#include <map>
#include <mutex>

namespace {

// Cards that differ from each other: page colours, a border and a counter
// that every card steps.
const QString kBuildMaxDeck = QStringLiteral("CARDS=%1\nCARDSIZE=2,3\nDPI=60\nOVERSAMPLE=2\n"
                                     "PAGE=4,6,PORTRAIT,HV,#FF0000|#00FF00|#0000FF|#FFFF00|#00FFFF\n"
                                     "BORDER=ROUNDED,#102030,0.1\nCOUNTER=1-%1,A,{§*3}\n");

class BuildMaxTest : public SessionTest {
protected:
    void Load(int cards, const QString& more = QString())
    {
        session.LoadScript(Script(QStringLiteral("deck.qlr"), kBuildMaxDeck.arg(cards) + more));
    }
    // The workers' cards, by number; each card counted.
    std::map<int, QImage> RunWorkers(int threads, std::map<int, int>& built)
    {
        std::map<int, QImage> cards;
        TBuildMaxOptions options;
        options.Threads = threads;
        options.KeepCards = true;
        options.Inspect = [&](const TDeck& copy) {
            for (int k = 1; k <= copy.Script().CardCount; ++k) {
                const QImage card = copy.CardStore.Card(k);
                if (card.isNull())
                    continue;
                cards[k] = card;
                ++built[k];
            }
        };
        const TBuildMaxResult result = BuildMax(session, options);
        EXPECT_TRUE(result.Valid);
        EXPECT_TRUE(result.Completed);
        EXPECT_EQ(result.Threads, threads);
        EXPECT_TRUE(result.Message.endsWith(QStringLiteral(" Threads: %1").arg(threads))) << result.Message.toStdString();
        return cards;
    }
};

TEST_F(BuildMaxTest, WorkersBuildTheSamePixelsAsOneBuild)
{
    Load(10);
    std::map<int, int> built;
    const std::map<int, QImage> cards = RunWorkers(4, built);
    // The session's own store is untouched by Build max.
    EXPECT_EQ(session.Deck().CardStore.CardCount(), 0);
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    ASSERT_EQ(cards.size(), 10u);
    for (const auto& [num, card] : cards) {
        EXPECT_EQ(built[num], 1) << num;
        EXPECT_EQ(card, session.Deck().CardStore.Card(num)) << num;
    }
}

TEST_F(BuildMaxTest, WorkersBuildFromTheOneValidatedScript)
{
    // A LINK makes a validation of its own visible: it would read the file
    // again into a script of the worker's own.
    QFile csv(Path(QStringLiteral("rows.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("NAME\na\nb\nc\nd\ne\nf\n");
    csv.close();
    Load(6, QStringLiteral("LINK=rows.csv\nTEXT=1-6,[NAME],0,0,2,3\n"));
    int workers = 0;
    const TDeckScript* validated = nullptr;
    TBuildMaxOptions options;
    options.Threads = 3;
    options.Inspect = [&](const TDeck& copy) {
        ++workers;
        EXPECT_EQ(&copy.Script(), validated);
        EXPECT_EQ(&copy.Run.Script(), validated);
        EXPECT_EQ(copy.Script().LinkedRowCount, 6);
    };
    // Build max validates on the calling thread; a worker that validated
    // again would write a script of its own (the shared one is never
    // written while shared).
    validated = &session.Deck().Script();
    const TBuildMaxResult built = BuildMax(session, options);
    EXPECT_TRUE(built.Completed);
    EXPECT_EQ(workers, 3);
}

TEST_F(BuildMaxTest, MoreWorkersThanCardsBuildNoCardTwice)
{
    const struct {
        int Cards;
        int Threads;
        int Workers;
    } cases[] = {{2, 4, 2}, {1, 8, 1}, {10, 4, 4}, {5, 5, 5}, {3, 16, 3}};
    for (const auto& c : cases) {
        Load(c.Cards);
        std::map<int, int> built;
        TBuildMaxOptions options;
        options.Threads = c.Threads;
        options.KeepCards = true;
        options.Inspect = [&](const TDeck& copy) {
            for (int k = 1; k <= copy.Script().CardCount; ++k)
                built[k] += copy.CardStore.Card(k).isNull() ? 0 : 1;
        };
        const TBuildMaxResult result = BuildMax(session, options);
        EXPECT_EQ(result.Workers, c.Workers) << c.Cards << " on " << c.Threads;
        for (int k = 1; k <= c.Cards; ++k)
            EXPECT_EQ(built[k], 1) << k << " of " << c.Cards << " on " << c.Threads;
    }
}

TEST_F(BuildMaxTest, WorkersBuildTheirSliceThemselvesWhateverThreadsSays)
{
    // No program is there to start: a worker that split its build over
    // processes would not complete.
    Load(6, QStringLiteral("THREADS=3\n"));
    std::map<int, int> built;
    const std::map<int, QImage> cards = RunWorkers(2, built);
    EXPECT_EQ(cards.size(), 6u);
}

TEST_F(BuildMaxTest, SaveWritesTheSamePixelsAsOneBuild)
{
    Load(9, QStringLiteral("SAVE=1-9,max/card{§}.png\n"));
    const TBuildMaxResult result = BuildMax(session);
    ASSERT_TRUE(result.Completed);
    std::map<int, QImage> saved;
    for (int k = 1; k <= 9; ++k) {
        saved[k] = QImage(Path(QStringLiteral("max/card%1.png").arg(k)));
        ASSERT_FALSE(saved[k].isNull()) << k;
        QFile::remove(Path(QStringLiteral("max/card%1.png").arg(k)));
    }
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(saved[k], QImage(Path(QStringLiteral("max/card%1.png").arg(k)))) << k;
}

TEST_F(BuildMaxTest, WorkersStoreOnlyTheCardsTheirBuildReadsBack)
{
    // The workers' cards are dropped: they are stored only when the build
    // itself reads them back.
    const struct {
        const char* Lines;
        bool Stored;
    } cases[] = {
        {"", false},
        {"SAVE=1-4,c{\u00a7}.png\n", false},
        {"SAVEPAGES=page{\u00a7}.png\n", true},
        {"SAVEPDF=deck.pdf\n", true},
        {"STORESAVE=cards.qls\n", true},
        {"SAVEGIFA=deck.gif\n", true},
        {"COPYCARD=4,1\n", true},
        {"DISPLAY=sheet.png,1,4,2x2\n", true},
    };
    for (const auto& c : cases) {
        Load(4, QString::fromUtf8(c.Lines));
        int stored = 0;
        TBuildMaxOptions options;
        options.Threads = 2;
        options.Inspect = [&](const TDeck& copy) {
            for (int k = 1; k <= copy.Script().CardCount; ++k)
                stored += copy.CardStore.Card(k).isNull() ? 0 : 1;
        };
        const TBuildMaxResult result = BuildMax(session, options);
        EXPECT_TRUE(result.Completed) << c.Lines;
        // Copies may store a card in two workers.
        if (c.Stored) {
            EXPECT_GE(stored, 4) << c.Lines;
        } else {
            EXPECT_EQ(stored, 0) << c.Lines;
        }
    }
}

// A DUPLEX deck's backs stand on positions of their own after the fronts:
// each worker gets fronts to draw, the backs' positions go with the last
// slice, and the copies are the same cards as one build's.
TEST_F(BuildMaxTest, EveryWorkerGetsCardsToDraw)
{
    Load(9, QStringLiteral("RECTANGLE=1-8,0,0,2,3,#1E3C72\nRECTANGLE=9,0,0,2,3,#3E1E72\n"
                           "DUPLEX=1-8,9\n"));
    ASSERT_TRUE(session.Validate());
    TLog log;
    TEngine planner(log, host, settings);
    const std::vector<bool> drawn = planner.CardsTheLoopDraws(session.Deck());
    const int positions = session.Deck().Script().CardCount;
    ASSERT_GT(positions, 9);
    ASSERT_EQ(drawn.size(), size_t(positions));
    for (int k = 1; k <= positions; ++k)
        EXPECT_EQ(drawn[size_t(k - 1)], k <= 9) << k;

    std::map<int, int> built;
    std::vector<std::pair<int, int>> slices;
    std::mutex lock;
    TBuildMaxOptions options;
    options.Threads = 4;
    options.KeepCards = true;
    options.Inspect = [&](const TDeck& copy) {
        const std::lock_guard<std::mutex> guard(lock);
        slices.emplace_back(copy.Run.RangeStart(), copy.Run.RangeEnd());
        for (int k = copy.Run.RangeStart(); k <= copy.Run.RangeEnd(); ++k)
            built[k] += copy.CardStore.Card(k).isNull() ? 0 : 1;
    };
    const TBuildMaxResult result = BuildMax(session, options);
    ASSERT_TRUE(result.Completed);
    ASSERT_EQ(slices.size(), 4u);
    for (const auto& [first, last] : slices)
        EXPECT_LE(first, 9) << first << "-" << last;
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    for (int k = 1; k <= positions; ++k)
        EXPECT_EQ(built[k], 1) << k;
    // The last slice holds the back and its copies.
    const QImage back = session.Deck().CardStore.Card(9);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(session.Deck().CardStore.Card(positions), back);
}

TEST_F(BuildMaxTest, AnInvalidDeckBuildsNothing)
{
    session.LoadScript(Script(QStringLiteral("bad.qlr"), QStringLiteral("CARDS=2\nIF=1=1\n")));
    int workers = 0;
    TBuildMaxOptions options;
    options.Inspect = [&](const TDeck&) { ++workers; };
    const TBuildMaxResult result = BuildMax(session, options);
    EXPECT_FALSE(result.Valid);
    EXPECT_EQ(workers, 0);
}

} // namespace
