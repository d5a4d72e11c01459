// The functions that read the card's geometry: the area of the icons drawn
// (COOICON), the slot text of icons with cell references (MAPICONS), the
// coordinates of frames (COOFRAME, COOFRAMES) and their tags (TAGFRAME).
#include "FunctionTestSupport.h"

#include "labels/IconRects.h"
#include "support/ScriptKey.h"

namespace {

// A deck of 100 pixels a centimetre, in centimetres.
void CentimetreDeck(FunctionBench& bench)
{
    // 1000 pixels over 10 units make 100 pixels a unit, so an expected value is the pixel
    // coordinate divided by 100: pixel 70 reads 0.7.
    TDeckScript& script = bench.Deck.EditScript(TestKey());
    script.CardWidth = 10;
    script.CardHeight = 10;
    script.CardWidthPx = 1000;
    script.CardHeightPx = 1000;
    // A failed ASSERT leaves only this helper; the calling test still goes on with the deck as it
    // is.
    ASSERT_EQ(bench.Deck.Script().PixelsToX(100), 1.0);
}

// Two icons A at 10,10-30,30 and 50,10-70,30, one B at 10,40-30,80, and the
// original area of a proportional A under its shifted key.
void IconsDrawn(FunctionBench& bench)
{
    CentimetreDeck(bench);
    TCardRun& run = bench.Deck.Run;
    // A TRect is given as left, top, right and bottom, while COOICON answers left, top, width and
    // height. The two A span 10,10 to 70,30, hence 0.1,0.1,0.6,0.2.
    AddIconRect(run, QStringLiteral("A"), TRect{10, 10, 30, 30});
    AddIconRect(run, QStringLiteral("A"), TRect{50, 10, 70, 30});
    AddIconRect(run, QStringLiteral("B"), TRect{10, 40, 30, 80});
    AddIconRect(run, QStringLiteral("a"), TRect{0, 0, 100, 100}); // "A" shifted by 32
}

TEST(CooIcon, UnionsAnchorsAndOccurrences)
{
    // Sizes are percentages of the area found. CC with 50 turns 0.6 by 0.2 into 0.3 by 0.1 around
    // the centre 0.4,0.2, so it starts at 0.25,0.15; HC with 10 narrows the width to 0.06 and
    // keeps the full height. AB joins the areas of both letters down to pixel 80, hence the height
    // 0.7. The fifth argument picks one occurrence: 2 is the A that starts at pixel 50.
    ExpectEvaluations(
        {
            {u"COOICON(A)", u"0.1,0.1,0.6,0.2"},
            {u"COOICON(a)", u"0.1,0.1,0.6,0.2"}, // keys are upper-cased
            {u"COOICON(A,,,,2)", u"0.5,0.1,0.2,0.2"},
            {u"COOICON(AB)", u"0.1,0.1,0.6,0.7"},
            {u"COOICON(A, CC, 50)", u"0.25,0.15,0.3,0.1"},
            {u"COOICON(A, TL, 50, 100)", u"0.1,0.1,0.3,0.2"},
            {u"COOICON(A, BR, 50, 50)", u"0.4,0.2,0.3,0.1"},
            {u"COOICON(A, HC, 10)", u"0.37,0.1,0.06,0.2"},
            {u"COOICON(A, BW, 100, 50)", u"0.1,0.2,0.6,0.1"},
            {u"COOICON(A, PCC)", u"0.4,0.2"},
            {u"COOICON(A, PBR)", u"0.7,0.3"},
            {u"COOICON(A, ET)", u"0.1,0.1,0.7,0.1"},
            {u"COOICON(A, EG)", u"0.1,0.3,0.7,0.1"},
            {u"COOICON(A, HTL)", u"0.1,0.1,0.7,0.1,0.1,0.3"},
            {u"COOICON(A, TBC)", u"0.4,0.3,0.1,0.1,0.7,0.1"},
            {u"COOICON(A, OTL, 50)", u"0,0,0.5,0.5"}, // the original area
            {u"COOICON(A, HF1)", u"-9.99,-9.99,0,0"},
        },
        IconsDrawn);
}

TEST(CooIcon, NoIconGivesTextsFarOffTheCard)
{
    // The answer keeps as many values as the type normally gives: four for an area, two for a
    // point, six for a triangle. An index past the last occurrence, here 3 of two A, counts as no
    // icon.
    ExpectEvaluations(
        {
            {u"COOICON(Z)", u"-999,-999,0.0000001,0.0000001"},
            {u"COOICON(Z, CC)", u"-999,-999,0.0000001,0.0000001"},
            {u"COOICON(Z, PTL)", u"-999,-999"},
            {u"COOICON(Z, TTC)", u"-999,-999,-999,-999,-999,-999"},
            {u"COOICON(Z, ED)", u"-999,-999,-999,-999"},
            {u"COOICON(A,,,,3)", u"-999,-999,0.0000001,0.0000001"},
        },
        IconsDrawn);
}

TEST(CooIcon, UnknownTypeIsReportedAndTheWholeAreaGiven)
{
    // The table helper accepts no message, so these calls get a bench of their own.
    FunctionBench bench;
    IconsDrawn(bench);
    EXPECT_EQ(bench.Eval(QStringLiteral("COOICON(A, XX)")), QStringLiteral("0.1,0.1,0.6,0.2"));
    EXPECT_EQ(bench.Messages(),
              QStringList(QStringLiteral("7: Incorrect function  syntax <COOICON(key{, type, width, height, index})> : A, XX")));
    // An unknown type leaves Ok true, while too many arguments clear it. Each Eval overwrites Ok,
    // so it has to be read before the next call.
    EXPECT_TRUE(bench.Ok);
    EXPECT_EQ(bench.Eval(QStringLiteral("COOICON(A,B,C,D,E,F)")), QStringLiteral(",,,"));
    EXPECT_FALSE(bench.Ok);
}

TEST(IconRects, PlaceholdersAreNotRecordedAndOccurrencesCount)
{
    FunctionBench bench;
    TCardRun& run = bench.Deck.Run;
    // An empty key or a run of one of these signs is dropped; a mix such as "_<" is a real key.
    for (const char* key : {"", "___", "<<", ">", "++"})
        AddIconRect(run, QString::fromLatin1(key), TRect{0, 0, 1, 1});
    EXPECT_EQ(run.IconRects.Count(), 0);
    EXPECT_TRUE(IsPlaceholderIconKey(QStringLiteral("__")));
    EXPECT_FALSE(IsPlaceholderIconKey(QStringLiteral("_<")));
    // Blanks around a key and its case make no difference to the count: both entries are found
    // under "k".
    AddIconRect(run, QStringLiteral(" k "), TRect{0, 0, 1, 1});
    AddIconRect(run, QStringLiteral("K"), TRect{0, 0, 1, 1});
    EXPECT_EQ(CountIconRects(run, QStringLiteral("k")), 2);
    // The second rectangle recorded under the same key carries occurrence number 2.
    EXPECT_EQ(run.IconRects.ObjectAs<TRectData>(1)->Value, 2);
    // A new card starts without icons.
    run.ClearIconDefinitions();
    EXPECT_EQ(CountIconRects(run, QStringLiteral("K")), 0);
}

TEST(MapIcons, SlotsByMode)
{
    // Cells become positions in one row of slots, and skipped slots stay blank. With width 3, B2
    // is column 2 of row 2, so slot (2-1)*3+2 = 5 and four blanks come before X; 1.2 is column 1
    // of row 2, slot 4. Icons whose reference does not fit the mode, such as A(x) under N, are
    // left out.
    ExpectEvaluations({
        {u"MAPICONS(A(1)B(3), N)", u"\"A B\""},
        {u"MAPICONS(X(B2), E, 3)", u"\"    X\""},
        {u"MAPICONS(A(1.2), C., 3)", u"\"   A\""},
        {u"MAPICONS(A(12), C, 3)", u"\"   A\""},
        {u"MAPICONS(A(B1), R, 3, 2)", u"\"    A\""},
        {u"MAPICONS(A(C)B(A)C(2x), L)", u"\"B A\""},
        {u"MAPICONS(AB(2)C(1), P)", u"\"C AB\""},
        {u"MAPICONS(K<1>(2), N)", u"\" K<1>\""},
        {u"MAPICONS(A(x)B(2), N)", u"\" B\""},
        {u"MAPICONS(A(1)|B(2), N)", u"\"A| B\""},
    });
}

TEST(MapIcons, WrongCountWritesTheSyntaxMessage)
{
    FunctionBench bench;
    EXPECT_EQ(bench.Eval(QStringLiteral("MAPICONS(icons)")), QStringLiteral(",,,"));
    EXPECT_FALSE(bench.Ok);
    EXPECT_TRUE(bench.Messages().last().contains(QStringLiteral("MAPICONS(icons, flags{, width, height})")));
}

void FramesDefined(FunctionBench& bench)
{
    // The order of definition numbers the frames a pattern selects: A* finds A1, then A2.
    TCardRun& run = bench.Deck.Run;
    run.AddFrame(QStringLiteral("A1"), "1", "2", "3", "4", true, QString());
    run.AddFrame(QStringLiteral("A2"), "5", "6", "7", "8", true, QString());
    run.AddFrame(QStringLiteral("B1"), "9", "9", "1", "1", true, QString());
}

TEST(CooFrames, CoordinatesOfTheFramesAReferenceSelects)
{
    // COOFRAME takes the first match. Number 3 is past the two frames A* finds and gives the same
    // -10 values as an unknown name.
    ExpectEvaluations(
        {
            {u"COOFRAME(A1)", u"1,2,3,4"},
            {u"COOFRAME(A*)", u"1,2,3,4"},
            {u"COOFRAMES(2, A*)", u"5,6,7,8"},
            {u"COOFRAMES(3, A*)", u"-10,-10,-10,-10"},
            {u"COOFRAME(Z)", u"-10,-10,-10,-10"},
        },
        FramesDefined);
    FunctionBench bench;
    FramesDefined(bench);
    EXPECT_EQ(bench.Eval(QStringLiteral("COOFRAMES(A*)")), QString());
    EXPECT_TRUE(bench.Messages().last().contains(QStringLiteral("COOFRAMES(number, frame)")));
}

TEST(TagFrame, SetsTagsInTurnAndReadsThem)
{
    // One bench serves the whole test because the tags set by the first call are read by the later
    // ones; B1 gets none, hence the empty last element.
    FunctionBench bench;
    FramesDefined(bench);
    EXPECT_EQ(bench.Eval(QStringLiteral("TAGFRAME(<A*>, red|blue)")), QStringLiteral("red|blue"));
    EXPECT_EQ(bench.Eval(QStringLiteral("TAGFRAME(A2)")), QStringLiteral("blue"));
    EXPECT_EQ(bench.Eval(QStringLiteral("TAGFRAME(*)")), QStringLiteral("red|blue|"));
    EXPECT_TRUE(bench.Messages().isEmpty());
}

} // namespace
