// The build loop: cards stored at the deck's size, the log of a build, the
// range of a request, the canvas, copies, cancel and repeatable pixels.
#include "engine/BuildSupport.h"
#include "engine/ParallelCards.h"
#include "engine/TBuildHooks.h"
#include "engine/TWorkLine.h"

#include "engine/THandlerTable.h"
#include "labels/TSessionInfoView.h"
#include "store/CardCodec.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTransform>

#include <new>
#include <limits>
#include <set>
#include <thread>

namespace {

const QString kElapsed = QStringLiteral("\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d");

class DeckBuild : public BuildRun {};

TEST_F(DeckBuild, ThreeCardsAreStoredAtTheDecksPixelSize)
{
    const QStringList lines = Build(QStringLiteral("CARDS=3\nCARDSIZE=6.3,8.8\nDPI=300\n"));
    ASSERT_EQ(deck.CardStore.CardCount(), 3);
    for (int card = 1; card <= 3; ++card) {
        ASSERT_FALSE(Card(card).isNull()) << card;
        EXPECT_EQ(Card(card).size(), QSize(744, 1039)) << card;
    }
    EXPECT_EQ(engine.LastBuild().BuiltCards, 3);
    EXPECT_EQ(engine.LastBuild().DrawnCanvases, 1);
    EXPECT_TRUE(deck.Run.BuildComplete);
    EXPECT_FALSE(deck.Run.Building);

    // A slow machine may add directive times (from 1 ms) after the last line.
    ASSERT_GE(lines.size(), 3);
    for (qsizetype i = 3; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S+ ") + kElapsed + QStringLiteral(" \\(\\d+%\\)$"))
                        .match(lines[i])
                        .hasMatch())
            << lines[i].toStdString();
    EXPECT_EQ(lines[0], QString(50, QLatin1Char('-')));
    EXPECT_EQ(lines[1], QStringLiteral("Building deck..."));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Deck built \\(") + kElapsed + QStringLiteral("\\)$"))
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();
}

TEST_F(DeckBuild, ABuildShownInTheMainWindowRaisesBothBuildCounts)
{
    TSessionInfoView& counts = deck.Host().Window<TSessionInfoView>();
    counts.SetBuildCounts(0, 41);
    Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=100\n"));
    EXPECT_EQ(counts.SessionBuilds(), 0) << "a deck outside the main window counts nothing";
    deck.Window.SetGuiAttached(true);
    Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=100\n"));
    Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=100\n"));
    EXPECT_EQ(counts.SessionBuilds(), 2);
    EXPECT_EQ(counts.AllTimeBuilds(), 43);
}

TEST_F(DeckBuild, EveryBuildAddsItsCardsToTheAllTimeCardCount)
{
    settings.Main.CardCount = 7;
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=100\n"));
    EXPECT_EQ(settings.Main.CardCount, 10);
    TBuildRequest request = WholeDeck();
    request.First = 2;
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=100\n"), request);
    EXPECT_EQ(settings.Main.CardCount, 12);
    settings.Main.CardCount = std::numeric_limits<int>::max() - 1;
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=100\n"));
    EXPECT_EQ(settings.Main.CardCount, std::numeric_limits<int>::max());
}

// With the store in a database file the build first makes sure the disk
// holds the whole deck: a deck larger than the disk is not built.
TEST(BuildDiskSpace, ADeckLargerThanTheDiskIsNotBuilt)
{
    TDatabaseStoreRun store;
    TLog& log = store.log;
    TEngine& engine = store.engine;
    const struct {
        const char* Script;
        bool Fits;
    } cases[] = {
        {"CARDS=2\nCARDSIZE=1,1\nDPI=100\n", true},
        // 200 terabytes: a million cards of 7087 x 7087 pixels.
        {"CARDS=1000000\nCARDSIZE=30,30\nDPI=600\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        const std::unique_ptr<TDeck> owned = store.NewDeck();
        TDeck& deck = *owned;
        ASSERT_EQ(deck.CardStore.Backend(), TDMData::BackendEmbedded);
        ASSERT_TRUE(engine.Validate(deck, QString::fromLatin1(c.Script)));
        const qsizetype before = log.History().size();
        engine.Build(deck, WholeDeck());
        const QStringList lines = log.History().mid(before);
        const QString text = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Free disk space: [0-9,.]+ MBytes$"))).size(),
                  c.Fits ? 2 : 1)
            << text.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral(
                      "There is not enough free space on this disk, try moving the program to another disk...")),
                  !c.Fits);
        EXPECT_EQ(lines.contains(QStringLiteral("Building aborted.")), !c.Fits);
        EXPECT_EQ(lines.contains(QStringLiteral("Building deck...")), c.Fits);
        EXPECT_EQ(deck.Run.BuildComplete, c.Fits);
        EXPECT_FALSE(deck.Run.Building);
        EXPECT_EQ(engine.LastBuild().BuiltCards, c.Fits ? 2 : 0);
    }
}

TEST_F(DeckBuild, TheBackgroundIsThePaperColourAndTheBorderFollowsBorder)
{
    Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=254\nPAGE=21,29.7,PORTRAIT,HV,#00FF00\n"
                                "BORDER=RECTANGLE,#FF0000\n"));
    ASSERT_EQ(Card(1).size(), QSize(100, 100));
    EXPECT_EQ(Pixel(1, 50, 50), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 99, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 50, 99), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 1, 1), 0x00FF00u);
}

TEST_F(DeckBuild, TheBorderIsStrokedWithTheCardsEdgePen)
{
    const QString deckLines = QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=254\nPAGE=21,29.7,PORTRAIT,HV,#00FF00\n"
                                             "BORDER=RECTANGLE,#FF0000\n");
    Build(deckLines + QStringLiteral("EDGE=1,NULL\n"));
    EXPECT_EQ(Pixel(1, 0, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 50, 99), 0x00FF00u);

    Build(deckLines + QStringLiteral("EDGE=1,DASH\n"));
    std::set<unsigned> top;
    for (int x = 0; x < 100; ++x)
        top.insert(Pixel(1, x, 0));
    EXPECT_EQ(top, (std::set<unsigned>{0xFF0000u, 0x00FF00u}));

    Build(deckLines + QStringLiteral("EDGE=1,CUSTOM,OSS\n"));
    top.clear();
    for (int x = 0; x < 100; ++x)
        top.insert(Pixel(1, x, 0));
    EXPECT_EQ(top, (std::set<unsigned>{0xFF0000u, 0x00FF00u}));
}

TEST_F(DeckBuild, ThePaperColourOfEachPageFromASequence)
{
    // A4 holds 9 cards of 6 x 9 cm: cards 1-9 are page 1, 10 and on page 2.
    Build(QStringLiteral("CARDS=10\nCARDSIZE=6,9\nDPI=30\nPAGE=21,29.7,PORTRAIT,HV,#FF0000|#0000FF\n"
                                "BORDER=NONE\n"));
    EXPECT_EQ(Pixel(1, 5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(9, 5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(10, 5, 5), 0x0000FFu);
}

TEST_F(DeckBuild, ARequestBuildsItsRangeAndClampsIt)
{
    Build(QStringLiteral("CARDS=5\nCARDSIZE=1,1\nDPI=30\n"), WholeDeck(0));
    // 0 to 0 from a worker is card 1 alone; every card still has a record.
    EXPECT_EQ(deck.Run.RangeStart(), 1);
    EXPECT_EQ(deck.Run.RangeEnd(), 1);
    EXPECT_FALSE(Card(1).isNull());
    EXPECT_TRUE(deck.CardStore.HasCard(4));
    EXPECT_TRUE(Card(4).isNull());

    TBuildRequest window;
    window.StartText = QStringLiteral("abc");
    window.EndText = QString();
    engine.Build(deck, window);
    EXPECT_EQ(deck.Run.RangeStart(), 1);
    EXPECT_EQ(deck.Run.RangeEnd(), 5);
    EXPECT_FALSE(Card(5).isNull());
}

TEST_F(DeckBuild, TheCanvasIsBuiltBeforeCardOneOrAfterEachCardOfCanvasWork)
{
    Build(QStringLiteral("CARDS=5\nCARDSIZE=1,1\nDPI=30\n"));
    EXPECT_EQ(engine.LastBuild().DrawnCanvases, 1);
    Build(QStringLiteral("CARDS=5\nCARDSIZE=1,1\nDPI=30\nCANVASWORK=3,5\n"));
    EXPECT_EQ(engine.LastBuild().DrawnCanvases, 2);
    EXPECT_EQ(engine.LastBuild().BuiltCards, 5);
}

TEST_F(DeckBuild, CopiedCardsAreNotDrawnAndReceiveTheirSourcesPicture)
{
    Build(QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n"
                                "COLOR=1-4,#FF0000\nCOPYCARD=3-4,1\n"));
    EXPECT_EQ(engine.LastBuild().BuiltCards, 4);
    ASSERT_FALSE(Card(3).isNull());
    EXPECT_EQ(Card(3), Card(1));
    EXPECT_EQ(Card(4), Card(1));
}

// The card loop leaves to the copy pass the copies that no line reaches and
// whose source it draws (in its range): a line whose range holds one, a range left to
// each card, blocks, inline functions or no copying line keep them drawn.
TEST_F(DeckBuild, CopiesNoLineReachesAreLeftToTheCopyPass)
{
    const std::vector<qint32> threeAndFourCopyOne{0, 0, 1, 1};
    const struct {
        const char* Lines;
        std::vector<qint32> Map;
        std::vector<bool> Undrawn;
        int First = 1; // the first card the build draws
    } cases[] = {
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", threeAndFourCopyOne, {false, false, true, true}},
        {"FONT=DejaVu Sans,9,,#000000\nCOLOR=1-4,#00FF00\nRECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n",
         threeAndFourCopyOne, {false, false, true, true}},
        {"RECTANGLE=1-3,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", threeAndFourCopyOne, {false, false, false, true}},
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nSAVE=4,\"c{\u00a7}.png\"\nCOPYCARD=3-4,1\n", threeAndFourCopyOne,
         {false, false, true, false}},
        {"RECTANGLE=,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", threeAndFourCopyOne, {false, false, false, false}},
        {"IF=1=1\nRECTANGLE=1-2,0,0,1,1,#FF0000\nENDIF\nCOPYCARD=3-4,1\n", threeAndFourCopyOne,
         {false, false, false, false}},
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\n", threeAndFourCopyOne, {false, false, false, false}},
        // A chain ends at a drawn card; a loop has none.
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", {0, 0, 1, 3}, {false, false, true, true}},
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", {0, 0, 4, 3}, {false, false, false, false}},
        // A build of cards 2 to 4 (a worker's slice) does not draw the source.
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,1\n", threeAndFourCopyOne, {false, false, false, false}, 2},
        {"RECTANGLE=1-2,0,0,1,1,#FF0000\nCOPYCARD=3-4,2\n", {0, 0, 2, 2}, {false, false, true, true}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n") + QString::fromUtf8(c.Lines)));
        const std::vector<TWorkLine> lines = PrepareWorkLines(deck);
        std::vector<bool> undrawn = PlanUndrawnCopies(deck, lines, int(lines.size()) - 1, c.Map, false, c.First, 4);
        undrawn.resize(c.Map.size(), false);
        EXPECT_EQ(undrawn, c.Undrawn);
    }
    // Copies of linked rows make the copy pass run without a copying line.
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\nRECTANGLE=1-2,0,0,1,1,#FF0000\n")));
    const std::vector<TWorkLine> lines = PrepareWorkLines(deck);
    EXPECT_EQ(PlanUndrawnCopies(deck, lines, int(lines.size()) - 1, threeAndFourCopyOne, true, 1, 4),
              (std::vector<bool>{false, false, true, true}));
    // A SAVE line that reaches a copy still writes its file (of the card
    // as drawn before the copy).
    Build(QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\nRECTANGLE=1-2,0,0,1,1,#FF0000\n"
                         "SAVE=4,\"c{\u00a7}.png\"\nCOPYCARD=3-4,1\n"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("c4.png"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("c3.png"))));
    EXPECT_EQ(Card(3), Card(1));
    EXPECT_EQ(Card(4), Card(1));
    EXPECT_EQ(engine.LastBuild().BuiltCards, 4);
}

// A picture SAVE leaves held is copied only before a line that may draw on
// its card: lines of other cards after SAVE, comments and empty lines leave
// it as it is; a line whose cards are worked out per card, or that is no
// drawing line, may reach it.
TEST_F(DeckBuild, OnlyALineThatMayDrawOnTheCardCopiesItsHeldPicture)
{
    const struct {
        const char* Line;
        int Card;
        bool Misses;
    } cases[] = {
        {"RECTANGLE=5,0,0,1,1,#FF0000", 4, true},
        {"RECTANGLE=5,0,0,1,1,#FF0000", 5, false},
        {"RECTANGLE=2-3,0,0,1,1,#FF0000", 4, true},
        {"RECTANGLE=2-3,0,0,1,1,#FF0000", 2, false},
        {"SAVE=5,\"c{\u00a7}.png\"", 4, true},
        {"; a comment", 4, true},
        {"RECTANGLE=,0,0,1,1,#FF0000", 4, false},
        {"RECTANGLE={1+4},0,0,1,1,#FF0000", 4, false},
        {"RECTANGLE=5,0,0,1,1,#FF0000;#00FF00", 4, false},
        {"FONT=DejaVu Sans,9,,#000000", 4, false},
        {"LAYER=5", 4, false},
    };
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=5\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TWorkLine line = PrepareWorkLine(deck, QString::fromUtf8(c.Line));
        EXPECT_EQ(LineMissesCard(line, c.Card), c.Misses);
    }
}

// The children of THREADS each lay out and fit an HTML text once for all of
// their cards that show it: the cards with the same text go to one child as
// far as even slices allow; without such texts, or when the cards may not
// be drawn apart, each child takes cards that follow each other. Copies go
// with the slice they fall in.
TEST_F(DeckBuild, ChildrenAreDealtTheCardsThatShowTheSameHtmlText)
{
    const std::vector<bool> all(6, true);
    const struct {
        const char* Lines;
        std::vector<bool> Drawn;
        bool Apart;
        QStringList Slices;
    } cases[] = {
        {"[RULE]=A|B|A|B|A|B\nHTMLTEXT=1-6,\"[RULE]\",0,0,1,1", all, true, {"1,3,5", "2,4,6"}},
        {"[RULE]=A|B|C|A|B|C\nHTMLTEXT=1-6,\"[RULE]\",0,0,1,1", all, true, {"1-2,4", "3,5-6"}},
        {"[RULE]=A|B|A|B|A|B\nHTMLTEXT=1-6,\"[RULE]\",0,0,1,1", all, false, {"1-3", "4-6"}},
        {"RECTANGLE=1-6,0,0,1,1,#FF0000", all, true, {"1-3", "4-6"}},
        {"[RULE]=A|B|A|B|A|B\nHTMLTEXT=1-6,\"[RULE]\",0,0,1,1", {true, true, true, true, false, false}, true,
         {"1,3", "2,4-6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=6\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n") + QString::fromUtf8(c.Lines)));
        const std::vector<TWorkLine> lines = PrepareWorkLines(deck);
        EXPECT_EQ(DealCards(lines, int(lines.size()) - 1, c.Drawn, 2, c.Apart), c.Slices);
    }
}

// Cards of one colour all over in a build that writes its cards to a PDF
// (a worker leaves them to the copy pass, or to another worker's copies)
// are packed once: they share their stored bytes.
TEST_F(DeckBuild, CardsOfOneColourShareTheirPdfPicture)
{
    Build(QStringLiteral("CARDS=6\nCARDSIZE=2,2\nDPI=60\nBORDER=NONE\nPAGE=21,29.7,PORTRAIT,HV,#FFFFFF\n"
                         "RECTANGLE=1-2,0,0,1,1,#FF0000\nSAVEPDF=\"cards\"\n"));
    ASSERT_TRUE(deck.Run.BuildComplete);
    for (int card = 1; card <= 6; ++card)
        EXPECT_FALSE(CardCodec::PdfRows(deck.CardStore.CardBytes(card)).isEmpty()) << card;
    EXPECT_EQ(deck.CardStore.CardBytes(3).constData(), deck.CardStore.CardBytes(6).constData());
    EXPECT_NE(deck.CardStore.CardBytes(1).constData(), deck.CardStore.CardBytes(2).constData());
    EXPECT_EQ(Card(1), Card(2));
    EXPECT_EQ(Pixel(6, 10, 10), 0xFFFFFFu);
}

// The build reads the validated script and writes only its own run: a
// second build of the same validation gives the same cards, folded and
// copied ones included.
TEST_F(DeckBuild, ASecondBuildOfTheValidatedDeckGivesTheSameCards)
{
    Build(QStringLiteral("CARDS=8\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n"
                         "COLOR=1-8,#FF0000|#00FF00|#0000FF|#FFFF00|#00FFFF|#FF00FF|#808080|#000000\n"
                         "FOLDER=.\nCOPYCARD=7,1\nFOLD=1-2,3-4\n"));
    const int cards = deck.Script().CardCount;
    ASSERT_GT(cards, 0);
    std::vector<QImage> first;
    for (int k = 1; k <= cards; ++k)
        first.push_back(Card(k));
    EXPECT_EQ(first[6], first[0]);
    engine.Build(deck, WholeDeck());
    ASSERT_TRUE(deck.Run.BuildComplete);
    for (int k = 1; k <= cards; ++k)
        EXPECT_EQ(Card(k), first[size_t(k) - 1]) << k;
}

// Each source is read once and its packed bytes go to every target as the
// store keeps them: no copy is decoded and packed again on its own, so many
// copies of one card cost its bytes once; a turned copy is made once per
// source. Chains end at their first source.
TEST_F(DeckBuild, CopiesShareTheirSourcesPackedBytes)
{
    const struct {
        const char* Copies;
        int Card;
        int Source;
        bool Turned;
    } cases[] = {
        {"COPYCARD=2-300,1", 300, 1, false},
        {"COPYCARD=2-300,1", 2, 1, false},
        {"COPYCARD=2,1\nCOPYCARD=3-300,2", 300, 1, false},
        {"COPYCARD=2-300,1,F", 300, 1, true},
    };
    for (const auto& c : cases) {
        Build(QStringLiteral("CARDS=300\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n"
                             "RECTANGLE=1,0,0,0.5,0.3,#FF0000\n")
              + QString::fromUtf8(c.Copies));
        const QByteArray source = deck.CardStore.CardBytes(c.Source);
        const QByteArray copy = deck.CardStore.CardBytes(c.Card);
        ASSERT_FALSE(copy.isEmpty()) << c.Copies;
        const QImage expected = c.Turned ? Card(c.Source).transformed(QTransform().rotate(180)) : Card(c.Source);
        EXPECT_EQ(Card(c.Card), expected) << c.Copies;
        if (!c.Turned)
            EXPECT_EQ(copy.constData(), source.constData()) << c.Copies;
        else
            EXPECT_EQ(copy.constData(), deck.CardStore.CardBytes(2).constData()) << c.Copies;
    }
}

// Memory that runs out midway (here at the start, through a hook that
// fails to allocate) stops the build with a message, incomplete, so that a
// hidden run ends with status 1 instead of dying.
TEST_F(DeckBuild, AnAllocationFailureStopsTheBuildWithAMessage)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\n")));
    const TBuildHooks saved = BuildHooks();
    TBuildHooks failing = saved;
    failing.BuildStarted = [](TEngine&, TDeck&) -> QString { throw std::bad_alloc(); };
    InstallBuildHooks(failing);
    const qsizetype before = log.History().size();
    engine.Build(deck, WholeDeck());
    InstallBuildHooks(saved);
    EXPECT_TRUE(log.History().mid(before).contains(QStringLiteral("Out of memory: the build was stopped")));
    EXPECT_FALSE(deck.Run.BuildComplete);
    EXPECT_FALSE(deck.Run.Building);
}

TEST_F(DeckBuild, TheSameScriptGivesTheSamePixelsTwice)
{
    const QString script = QStringLiteral("CARDS=3\nCARDSIZE=2,3\nDPI=100\nOVERSAMPLE=2\n"
                                          "PAGE=21,29.7,PORTRAIT,HV,#336699|#996633\nBORDER=ROUNDED,#102030,0.1\n");
    Build(script);
    std::vector<QImage> first;
    for (int card = 1; card <= 3; ++card)
        first.push_back(Card(card));
    Build(script);
    for (int card = 1; card <= 3; ++card)
        EXPECT_EQ(Card(card), first[size_t(card - 1)]) << card;
}

TEST_F(DeckBuild, OversampledCardsAreStoredAtTheCardSize)
{
    Build(QStringLiteral("CARDS=1\nCARDSIZE=2.54,2.54\nDPI=100\nOVERSAMPLE=3\n"));
    EXPECT_EQ(Card(1).size(), QSize(100, 100));
}

TEST_F(DeckBuild, CancelFinishesTheCardInProgressAndWritesNoOutput)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=10\nCARDSIZE=1,1\nDPI=30\n")));
    // A host that cancels while the first card is processed.
    TCancellingHost cancelling(deck, 2);
    TEngine interactive(log, cancelling, settings);
    deck.Window.SetGuiAttached(true);
    interactive.Build(deck, WholeDeck());
    EXPECT_EQ(interactive.LastBuild().BuiltCards, 2);
    EXPECT_FALSE(interactive.LastBuild().Completed);
    EXPECT_FALSE(deck.Run.BuildComplete);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Deck interrupted \\(") + kElapsed + QStringLiteral("\\)$"))
                    .match(log.History().last())
                    .hasMatch())
        << log.History().last().toStdString();
}

TEST_F(DeckBuild, DirectivesWithoutAHandlerAreSkippedAndCounted)
{
    // Every drawing id either has a handler or is counted when met.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\nCOUNTER=1-2,A,1\n"));
    EXPECT_EQ(engine.LastBuild().LinesWithoutHandler, 0);
    // Cards 1 and 2, and the canvas, where the range leaves the line out.
    EXPECT_EQ(engine.LastBuild().LinesDispatched, 3);
    for (int id = 1; id <= KeywordCount; ++id) {
        const TBuildKind kind = DirectiveInfo(id).Kind;
        if (kind == TBuildKind::None || kind == TBuildKind::Flow || kind == TBuildKind::Copy) {
            EXPECT_EQ(DirectiveHandlers().Find(id), nullptr) << DirectiveInfo(id).Name;
        }
    }
}

// A directive's row names the file that registers its handler, so the
// handler is found from the row; the rows and the registrations agree.
TEST(DirectiveRows, NameTheFamilyThatRegistersEachHandler)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString family = QString::fromLatin1(DirectiveInfo(id).HandlerFamily);
        EXPECT_EQ(DirectiveHandlers().FamilyOf(id), family == QLatin1String("-") ? QString() : family)
            << DirectiveInfo(id).Name;
        EXPECT_EQ(DirectiveHandlers().Find(id) != nullptr, family != QLatin1String("-")) << DirectiveInfo(id).Name;
    }
}

// A consuming reference takes the first frame its pattern selects and
// deletes it, so that each use takes the next; a plain one takes the first
// and leaves it. What a card consumed comes back for the next card and for
// none other (the canvas, built before card 1, runs the lines too).
TEST_F(DeckBuild, ConsumingFrameReferencesTakeTheNextFrameOnEachCard)
{
    struct Case {
        const char* lines;
        QStringList perCard;
    };
    const QString none = QStringLiteral("-10,-10,-10,-10");
    const Case cases[] = {
        {"LOG=1-2,,\"a COOFRAME(!tok*) b\"\nLOG=1-2,,\"a COOFRAME(!tok*) b\"\n"
         "LOG=1-2,,\"a COOFRAME(!tok*) b\"\nLOG=1-2,,\"a COOFRAME(!tok*) b\"\n",
         {"a 0,0,1,1 b", "a 1,0,1,1 b", "a 2,0,1,1 b", "a " + none + " b"}},
        {"LOG=1-2,,\"p COOFRAME(tok*) q\"\nLOG=1-2,,\"a COOFRAME(!tok*) b\"\n"
         "LOG=1-2,,\"a COOFRAME(!tok*) b\"\nLOG=1-2,,\"p COOFRAME(tok*) q\"\n",
         {"p 0,0,1,1 q", "a 0,0,1,1 b", "a 1,0,1,1 b", "p 2,0,1,1 q"}},
        {"LOG=1-2,,\"a COOFRAME(2!tok*) b COOFRAME(!tok*) c COOFRAMES(2,tok*)\"\n",
         {"a 0,0,1,1 b 2,0,1,1 c " + none}},
    };
    for (const Case& c : cases) {
        const QString script = QStringLiteral("CARDS=2\nCARDSIZE=3,1\nDPI=10\n<tok1> = 0,0,1,1\n<tok2> = 1,0,1,1\n"
                                              "<tok3> = 2,0,1,1\n")
            + QString::fromLatin1(c.lines);
        QStringList logged;
        for (const QString& line : Build(script))
            if (line.startsWith(u'a') || line.startsWith(u'p'))
                logged << line;
        EXPECT_EQ(logged, c.perCard + c.perCard) << c.lines;
        // The frames defined are all there after the build.
        EXPECT_EQ(deck.Run.Frames.Count(), 3) << c.lines;
    }
}

TEST_F(DeckBuild, ALineWhoseDirectiveIsNotDrawnYetIsNamedOncePerBuild)
{
    // Every directive that draws has its handler: a table without the
    // handler of HTMLFILE stands for one that has none.
    THandlerTable handlers = DirectiveHandlers();
    handlers.Set(Cmd::HTMLFILE, nullptr);
    engine.UseHandlers(handlers);
    const QString script = QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\nHTMLFILE=1-2,\"x\",0,0,1,1\n"
                                          "HTMLFILE=1-2,\"y\",0,0,1,1\n");
    for (int build = 0; build < 2; ++build) {
        const QStringList lines = Build(script);
        EXPECT_EQ(lines.filter(QStringLiteral("is not drawn by this version")),
                  QStringList{QStringLiteral("4: HTMLFILE is not drawn by this version")})
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(DeckBuild, TheTimeOfEachDirectiveIsLoggedInNameOrder)
{
    const QStringList lines
        = Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\nSTORE=1-2,ON\nCOUNTER=1-2,A,1\n"));
    // Lines whose time rounds to nothing are left out; those shown are in
    // alphabetical order with their share.
    const QRegularExpression timing(QStringLiteral("^([A-Z]+) ") + kElapsed + QStringLiteral(" \\(\\d+%\\)$"));
    QStringList names;
    for (const QString& line : lines) {
        const auto match = timing.match(line);
        if (match.hasMatch())
            names << match.captured(1);
    }
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
}

TEST_F(DeckBuild, BuildThreadsWorkOnTheirOwnClones)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=6\nCARDSIZE=1,1\nDPI=60\nCOUNTER=1-6,A,{§*2}\n")));
    std::vector<std::unique_ptr<TDeck>> clones;
    for (int i = 0; i < 3; ++i)
        clones.push_back(CloneDeck(deck));
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<TLog>> logs(3);
    for (int i = 0; i < 3; ++i) {
        logs[size_t(i)] = std::make_unique<TLog>();
        threads.emplace_back([&, i] {
            // Each worker has its own settings, as Build max gives them: the
            // engine keeps its run flags there.
            THeadlessHost quiet(nullptr);
            TDMBase own = settings;
            TEngine worker(*logs[size_t(i)], quiet, own);
            worker.SetInteractive(false);
            worker.Validate(*clones[size_t(i)], QStringLiteral("CARDS=6\nCARDSIZE=1,1\nDPI=60\nCOUNTER=1-6,A,{§*2}\n"));
            TBuildRequest slice = WholeDeck();
            slice.First = 2 * i + 1;
            slice.Last = 2 * i + 2;
            worker.Build(*clones[size_t(i)], slice);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clones[size_t(i)]->CardStore.Card(2 * i + 1).size(), QSize(24, 24));
        EXPECT_TRUE(clones[size_t(i)]->CardStore.Card(2 * i + 3 > 6 ? 1 : 2 * i + 3).isNull());
        EXPECT_EQ(clones[size_t(i)]->Run.Counters.IntCounters[0].Value, 4 * i + 4);
    }
}

} // namespace
