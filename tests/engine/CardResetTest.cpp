// What a card's lines set never leaks into the next card, except what the
// script's state carries on by design (counters, COLORS registers, labels).
#include "engine/BuildSupport.h"

#include "toolkit/NumberText.h"

namespace {

// No expected value is stored: the test measures the default with a build that lacks the line.
// Read may join several fields into one text, so that a single comparison covers what the line
// sets.
struct TResetCase {
    const char* Line;   // applies to card 1 only
    const char* Field;
    QString (*Read)(const TDeck& deck);
};

// Each line changes a field on card 1; after card 2, built without it, the
// field is back at its default.
const TResetCase kResets[] = {
    {"ORIGIN=1,1,2,50", "Origin", [](const TDeck& d) { return FloatToStr(d.Run.OriginX) + "," + FloatToStr(d.Run.OriginY) + "," + FloatToStr(d.Run.OriginPercentX); }},
    {"CORRECTION=1,OFF", "Correction", [](const TDeck& d) { return FloatToStr(d.Run.Correction); }},
    {"DEPTH=1,8", "Depth", [](const TDeck& d) { return FloatToStr(d.Run.Depth); }},
    {"BASERANGE=1,OFF", "BaseRangeMode", [](const TDeck& d) { return FloatToStr(d.Run.BaseRangeMode); }},
    {"COLOR=1,#FF0000", "ColorTint", [](const TDeck& d) { return d.Run.ColorTint + d.Run.ColorBriConSat; }},
    {"CMYK=1,ON", "Cmyk", [](const TDeck& d) { return FloatToStr(d.Run.Cmyk) + d.Run.CmykProfile + FloatToStr(d.Run.JpegColorSpace) + FloatToStr(d.Run.CmykCompression); }},
    {"PNGCOMP=1,3,UP", "PngComp", [](const TDeck& d) { return FloatToStr(d.Run.PngCompEnabled) + FloatToStr(d.Run.PngCompLevel) + FloatToStr(d.Run.PngFilter); }},
    {"FLAGS=1,TEXT,XY", "DefaultFlags", [](const TDeck& d) { return FloatToStr(d.Run.DefaultFlags.Count()); }},
    {"LIMIT=1,ON,l,r,t,b", "Limit", [](const TDeck& d) { return FloatToStr(d.Run.LimitActive) + d.Run.LimitLabelLeft; }},
    {"STORE=1,OFF", "StoreEnabled", [](const TDeck& d) { return FloatToStr(d.Run.StoreEnabled); }},
};

class CardReset : public BuildRun {};

TEST_F(CardReset, EveryCardStartsFromTheDefaults)
{
    // Two cards are needed: the line names card 1, and the state left after the build is that of
    // card 2.
    const QString deckLines = QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\n");
    for (const TResetCase& c : kResets) {
        Build(deckLines);
        const QString defaults = c.Read(deck);
        Build(deckLines + QString::fromLatin1(c.Line) + QLatin1Char('\n'));
        // A refused line could leave the default in place and pass for a proper reset, so the test
        // stops here on errors.
        ASSERT_FALSE(deck.Script().HasErrors) << c.Line;
        EXPECT_EQ(c.Read(deck), defaults) << c.Line;
        // The line did apply to card 1.
        TBuildRequest first = WholeDeck(1);
        // The same validated deck is built again, this time to see card 1's state. Without this
        // half, a line that has no effect at all would pass the check above.
        engine.Build(deck, first);
        EXPECT_NE(c.Read(deck), defaults) << c.Line;
    }
}

TEST_F(CardReset, CountersAndColourRegistersRunOnFromCardToCard)
{
    // Both lines name card 1 only, yet their values are still there after card 3.
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\nCOUNTER=1,A,7\nCOLORS=1,#123456\n"));
    EXPECT_EQ(deck.Run.Counters.IntCounters[0].Value, 7);
    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#123456"));
}

TEST_F(CardReset, ForLoopsRunTheirBodyAndEndPastTheLimit)
{
    // A takes 1, 2 and 3, so B becomes 0+1+2+3 = 6. The loop ends when A reaches 4, the first
    // value past the limit, and A keeps it.
    Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nCOUNTER=1,B,0\nFOR=A,1,3\nCOUNTER=1,B,{B+A}\nNEXT\n"));
    EXPECT_EQ(deck.Run.Counters.IntCounters[0].Value, 4);
    EXPECT_EQ(deck.Run.Counters.IntCounters[1].Value, 6);
}

TEST_F(CardReset, ForLoopsThatCannotRunAreSkipped)
{
    struct Case {
        const char* For;
        // A start past the limit and a step of 0 both run the body zero times. K is no counter, so
        // that FOR makes no loop and the body runs once as ordinary lines.
        int Expected;
    } cases[] = {{"FOR=A,3,1", 0}, {"FOR=A,1,5,0", 0}, {"FOR=K,1,3", 1}};
    for (const Case& c : cases) {
        Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nCOUNTER=1,B,0\n") + QString::fromLatin1(c.For)
              + QStringLiteral("\nCOUNTER=1,B,{B+1}\nNEXT\n"));
        EXPECT_EQ(deck.Run.Counters.IntCounters[1].Value, c.Expected) << c.For;
    }
}

TEST_F(CardReset, ARunawayLoopIsStoppedWithoutAskingAnyone)
{
    Build(QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nFOR=A,1,20000\nNEXT\nCOUNTER=1,B,5\n"));
    EXPECT_EQ(deck.Run.Counters.IntCounters[1].Value, 5);
    EXPECT_TRUE(deck.Run.ForStack.isEmpty());
    EXPECT_TRUE(log.History().contains(QStringLiteral("5: FOR..NEXT loop stopped after 10000 steps")))
        << log.History().join(QLatin1Char('\n')).toStdString();
    // Asked once on the canvas and once on the card, and answered No.
    EXPECT_EQ(host.Questions().size(), 2);
}

TEST_F(CardReset, IfBlocksChooseTheLinesOfEachCard)
{
    // Only card 2 meets the condition and sets A. Cards 1 and 3 take the ELSE lines, and since B
    // carries over between cards it counts to 2.
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\nIF=({§}=2)\nCOUNTER=1-3,A,20\nELSE\nCOUNTER=1-3,B,{B+1}\n"
                         "ENDIF\n"));
    EXPECT_EQ(deck.Run.Counters.IntCounters[0].Value, 20);
    EXPECT_EQ(deck.Run.Counters.IntCounters[1].Value, 2);
}

TEST_F(CardReset, SemicolonSequencesAreResolvedForTheCard)
{
    // Card 1 reads "1-2,B,1,2", card 2 "1-2,B,3,4"; card 3 is outside.
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=30\nCOUNTER=1-2,B,1;2|3;4\n"));
    // The bar separates the cards' items and the semicolon the parameters inside one item. Card 2
    // acts last, so its start value 3 and step 4 remain.
    EXPECT_EQ(deck.Run.Counters.IntCounters[1].Value, 3);
    EXPECT_EQ(deck.Run.Counters.IntCounters[1].Step, 4);
    EXPECT_EQ(deck.Run.GetCounterTrace(), QStringLiteral("1) B ==> 1\r\n2) B ==> 3\r\n"));
}

} // namespace
