// A plain build draws its cards side by side on several threads: the same
// cards, files and log lines as the build on one thread; the decks whose
// lines carry something from card to card are built on one thread, with the
// reason in one log line; random numbers are drawn where one thread draws
// them, or the build goes back to one thread.
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/ParallelJobs.h"
#include "platform/SystemHelpers.h"

#include <QDir>
#include <QImage>

namespace {

// Cards that differ from each other in every way a plain deck draws them.
// The title is drawn before the FONT line that sets its font: each card
// finds the font the card before it left.
const QString kDeck = QStringLiteral(
    "CARDS=14\nCARDSIZE=2.54,3.2\nDPI=90\nBORDER=NONE\n"
    "[NAME]=Ash|Birch|Cedar|Elm|Fir|Hazel|Larch|Maple|Oak|Pine|Rowan|Spruce|Willow|Yew\n"
    "RECTANGLE=1-14,0,0,2.54,3.2,#1E3C72,#1E3C72#2A5298#6DD5FA@90\n"
    "TEXT=1-14,\"[NAME]\",0,0,2.54,0.6,center,center\n"
    "FONT=DejaVu Sans,9|11|13,BT,#FFEE00|#FFFFFF\n"
    "STAR=1-14,0.1,0.7,0.8,0.8,5,{§*7},45,#8D6E00,#FFC107,0.03\n"
    "POLYGON=1-14,1.5,0.7,0.8,0.8,6,0,#E0E0E0,#455A64,0.03\n"
    "HTMLFONT=rule,DejaVu Serif,20,,#1A1A1A\n"
    "HTMLIMAGE=1-14,(dot),dot.png,0.3,0.3\n"
    "HTMLTEXT=1-14,\"Card {§}: a (dot) and a long rule text that [NAME] must fit\",0.1,1.6,2.3,1.4,#F5F0E6,0,AF,,rule\n"
    "IF=[NAME]=Oak\nCIRCLE=1-14,1,2.5,0.5,0.5,#A02020\nENDIF\n"
    "SAVE=1-14,\"out/card{§}.png\"\n");

class SideBySideBuild : public SessionTest {
protected:
    void SetUp() override
    {
        QImage dot(12, 12, QImage::Format_RGB32);
        dot.fill(qRgb(0, 0, 255));
        ASSERT_TRUE(dot.save(Path(QStringLiteral("dot.png"))));
    }

    // Builds the script, on one thread or as the build chooses; what it
    // gave: the cards, the SAVE files, the log lines but the timings.
    struct TOutcome {
        std::vector<QImage> Cards;
        std::vector<QByteArray> Files;
        QStringList Log;
        TBuildStats Stats;
    };
    TOutcome Build(const QString& script, bool oneThread)
    {
        EXPECT_TRUE(session.LoadScript(Script(QStringLiteral("deck.qlr"), script)));
        EXPECT_TRUE(session.Validate());
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        const qsizetype before = session.Log().History().size();
        // As batch mode asks for it.
        TBuildRequest request;
        request.CardsSideBySide = !oneThread;
        session.BuildDeck(request);
        TOutcome outcome;
        EXPECT_TRUE(session.Deck().Run.BuildComplete);
        for (int card = 1; card <= session.Deck().Script().CardCount; ++card) {
            outcome.Cards.push_back(session.Deck().CardStore.Card(card));
            outcome.Files.push_back(ReadTestFile(Path(QStringLiteral("out/card%1.png").arg(card))));
        }
        for (const QString& line : session.Log().History().mid(before)) {
            // Times differ from run to run.
            if (!line.contains(QStringLiteral("00:00:")))
                outcome.Log << line;
        }
        outcome.Stats = session.Engine().LastBuild();
        return outcome;
    }

    void ExpectSame(const TOutcome& a, const TOutcome& b)
    {
        ASSERT_EQ(a.Cards.size(), b.Cards.size());
        for (size_t k = 0; k < a.Cards.size(); ++k) {
            EXPECT_TRUE(a.Cards[k] == b.Cards[k]) << "card " << k + 1;
            EXPECT_EQ(a.Files[k], b.Files[k]) << "file " << k + 1;
        }
        EXPECT_EQ(a.Log, b.Log);
        EXPECT_EQ(a.Stats.BuiltCards, b.Stats.BuiltCards);
        EXPECT_EQ(a.Stats.LinesDispatched, b.Stats.LinesDispatched);
    }
};

TEST_F(SideBySideBuild, TheSameCardsFilesAndLogAsOneThread)
{
    if (ProcessorCount() < 2)
        GTEST_SKIP() << "one processor: the cards are drawn on one thread";
    const TOutcome one = Build(kDeck, true);
    EXPECT_EQ(one.Stats.CardThreads, 1);
    for (int run = 0; run < 2; ++run) {
        const TOutcome many = Build(kDeck, false);
        EXPECT_EQ(many.Stats.CardThreads, qMin(ProcessorCount(), 13));
        ExpectSame(one, many);
    }
    // A card's picture written as it is drawn, through /CREATEPNG's road,
    // is the stored one too (the batch tests compare the files).
    ASSERT_FALSE(one.Files.front().isEmpty());
}

TEST_F(SideBySideBuild, LinesThatCarryFromCardToCardKeepOneThread)
{
    if (ProcessorCount() < 2)
        GTEST_SKIP() << "one processor: the cards are drawn on one thread";
    const struct {
        QString Line;
        const char* Reason;
    } cases[] = {
        {QStringLiteral("COUNTER=1-14,A,{A+1}\n"), "line 18 (COUNTER) carries its work from card to card"},
        {QStringLiteral("SAVE=1-14,\"out/last.png\"\n"), "line 18 (SAVE) may write one file for several cards"},
        {QStringLiteral("HTMLTEXT=1-14,\"x\",0,0,1,1,#FFFFFF,0,AS,,rule\n"),
         "line 18 (HTMLTEXT) starts each card's fitting from the card before (flag S)"},
        {QStringLiteral("FONTRANGE=1-3,DejaVu Sans,8\n"), "line 18 (FONTRANGE) sets what later cards find for some cards only"},
        {QStringLiteral("IF=[NAME]=Oak\nFONT=DejaVu Sans,20\nENDIF\n"),
         "line 19 (FONT) sets what later cards find inside a condition"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        const TOutcome one = Build(kDeck + c.Line, true);
        const TOutcome built = Build(kDeck + c.Line, false);
        EXPECT_EQ(built.Stats.CardThreads, 1);
        const QString said = QStringLiteral("Cards built one after another: ") + QLatin1String(c.Reason);
        EXPECT_EQ(built.Log.count(said), 1) << built.Log.join('\n').toStdString();
        QStringList without = built.Log;
        without.removeAll(said);
        EXPECT_EQ(without, one.Log);
        for (size_t k = 0; k < one.Cards.size(); ++k)
            EXPECT_TRUE(one.Cards[k] == built.Cards[k]) << "card " << k + 1;
    }
}

TEST_F(SideBySideBuild, RandomNumbersAreDrawnWhereOneThreadDrawsThem)
{
    if (ProcessorCount() < 2)
        GTEST_SKIP() << "one processor: the cards are drawn on one thread";
    // A die a card: every card draws as many numbers as the first, and each
    // thread moves the generator on to where its card starts.
    const QString one = kDeck + QStringLiteral("SEED=7\nTEXT=1-14,\"{1d6}\",0,2.6,2.54,0.6,center,center\n");
    const TOutcome serial = Build(one, true);
    const TOutcome built = Build(one, false);
    EXPECT_GT(built.Stats.CardThreads, 1);
    ExpectSame(serial, built);

    // As many dice as the card's number: the cards draw different amounts,
    // and the build goes back to one thread.
    const QString more = kDeck + QStringLiteral("SEED=7\nTEXT=1-14,\"{\u00a7d6}\",0,2.6,2.54,0.6,center,center\n");
    const TOutcome oneThread = Build(more, true);
    const TOutcome back = Build(more, false);
    EXPECT_EQ(back.Stats.CardThreads, 1);
    const QString said = QStringLiteral("Cards built one after another: the cards draw different amounts of random numbers");
    EXPECT_EQ(back.Log.count(said), 1) << back.Log.join('\n').toStdString();
    QStringList without = back.Log;
    without.removeAll(said);
    EXPECT_EQ(without, oneThread.Log);
    for (size_t k = 0; k < oneThread.Cards.size(); ++k) {
        EXPECT_TRUE(oneThread.Cards[k] == back.Cards[k]) << "card " << k + 1;
        EXPECT_EQ(oneThread.Files[k], back.Files[k]) << "file " << k + 1;
    }
}

} // namespace
