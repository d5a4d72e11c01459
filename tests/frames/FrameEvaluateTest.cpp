/*
 * Checks how a frame reference such as "box,TC,2,1" becomes the text of a rectangle, point,
 * triangle or line. A deck is given frames whose coordinates are text, Evaluate returns one
 * formula string per matching frame, and Value works a formula out where the numbers matter more
 * than the wording. Some tests compare formulas literally, others compare them with geometry
 * computed here, and two hold the formulas against the catalogue table. Stacked bands leave snaps
 * in the deck's frame list, so the order of Evaluate calls on one deck is part of what is tested.
 */
#include "FrameTestSupport.h"
#include "frames/FrameAnchors.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/TextOps.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

// The square root of 3 as text. The hexagon formulas carry these digits literally, so the expected
// strings must use the same ones.
const QString K = QStringLiteral("1.73205080756887729352");

// One frame at x 1, y 1, 6 wide and 9 high, so its right edge is at 7 and its bottom at 10. Width
// and height differ so that a formula using the wrong one gives another text.
FrameDeck BoxDeck()
{
    FrameDeck deck;
    deck.Define(QStringLiteral("box"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("6"),
                QStringLiteral("9"));
    return deck;
}

struct AnchorCase {
    const char16_t* reference;
    QString expected;
};

TEST(FrameEvaluate, AnchorsOnABox)
{
    // What "50%%" becomes when measured against the width 6 and the height 9. The expected size
    // and the offset that depends on it both contain the whole expansion.
    const QString half6 = QStringLiteral("((((6)*50)/100))");
    const QString half9 = QStringLiteral("((((9)*50)/100))");
    // Sizes appear in brackets because they are inserted as text and may be expressions
    // themselves. For "box,TC,2,1" the x is 1+(6-2)/2 = 3, which leaves 2 free on either side of
    // the 2 wide rectangle.
    const AnchorCase cases[] = {
        {u"box", QStringLiteral("1,1,6,9")},
        {u"BOX", QStringLiteral("1,1,6,9")},
        {u"box,TL,2,1", QStringLiteral("1,1,(2),(1)")},
        {u"box, TL, 2, 1", QStringLiteral("1,1,(2),(1)")},
        {u"box,tl,2,1", QStringLiteral("1,1,(2),(1)")},
        {u"box,TC,2,1", QStringLiteral("(1+(6-(2))/2),1,(2),(1)")},
        {u"box,TR,2,1", QStringLiteral("(1+6-(2)),1,(2),(1)")},
        {u"box,CL,2,1", QStringLiteral("1,(1+(9-(1))/2),(2),(1)")},
        {u"box,CC,2,1", QStringLiteral("(1+(6-(2))/2),(1+(9-(1))/2),(2),(1)")},
        {u"box,CR,2,1", QStringLiteral("(1+6-(2)),(1+(9-(1))/2),(2),(1)")},
        {u"box,BL,2,1", QStringLiteral("1,(1+9-(1)),(2),(1)")},
        {u"box,BC,2,1", QStringLiteral("(1+(6-(2))/2),(1+9-(1)),(2),(1)")},
        {u"box,BR,2,1", QStringLiteral("(1+6-(2)),(1+9-(1)),(2),(1)")},
        {u"box,CW,2", QStringLiteral("1,(1+(9-(2))/2),6,(2)")},
        {u"box,HC,2", QStringLiteral("(1+(6-(2))/2),1,(2),9")},
        // Blanks separate items: "1 + 1" is three of them.
        {u"box,TL,1 + 1,2", QStringLiteral("1,1,(1),(+)")},
        // Quotes keep blanks.
        {u"box,TL,\"1 + 1\",2", QStringLiteral("1,1,(1 + 1),(2)")},
        {u"box,CC,50%%,50%%", QStringLiteral("(1+(6-") + half6 + QStringLiteral(")/2),(1+(9-") + half9
                                   + QStringLiteral(")/2),") + half6 + QLatin1Char(',') + half9},
        {u"box%", QStringLiteral("1%,1%,6%,9%")},
        {u"box%,TR,2,1", QStringLiteral("(1+6-(2))%,1%,(2)%,(1)%")},
        {u"box,PTL,PBR", QStringLiteral("1,1,(1+6),(1+9)")},
        {u"box,PCC", QStringLiteral("(1+6/2),(1+9/2)")},
        {u"box,pcc,ptc,pbc,pcl", QStringLiteral("(1+6/2),(1+9/2),(1+6/2),1,(1+6/2),(1+9),1,(1+9/2)")},
        {u"box,THR", QStringLiteral("(1+0.75*6),(1+9/2-") + K + QStringLiteral("/4*6)")},
        {u"box,HP3", QStringLiteral("(1+6/2+") + K + QStringLiteral("/8*9),(1+9*0.875)")},
        {u"box,HTL", QStringLiteral("1,1,(1+6),1,1,(1+9)")},
        {u"box,TBR", QStringLiteral("(1+6),(1+9),1,(1+9/2),(1+6/2),1")},
        {u"box,ET", QStringLiteral("1,1,(1+6),1")},
        {u"box,EG", QStringLiteral("1,(1+9),(1+6),1")},
        {u"box%,ED", QStringLiteral("1%,1%,(1+6)%,(1+9)%")},
        // Unknown codes give the frame; a further code that is no point
        // code gives an empty pair.
        {u"box,XX,1,2", QStringLiteral("1,1,6,9")},
        {u"box,PTL,XX", QStringLiteral("1,1,")},
        // Too few terms leave them empty.
        {u"box,TL,2", QStringLiteral("1,1,,")},
    };
    for (const AnchorCase& c : cases) {
        // A new deck per case, so no snaps pass from one reference to the next.
        FrameDeck deck = BoxDeck();
        const QStringList result = deck.Evaluate(QString::fromUtf16(c.reference));
        EXPECT_EQ(result, QStringList({c.expected})) << QString::fromUtf16(c.reference).toStdString();
    }
}

// With the second argument true, a broken bar and the frame's name follow the coordinates. The
// name comes back in capitals though it was defined as "box".
TEST(FrameEvaluate, WithNamesAppendsTheFrameName)
{
    FrameDeck deck = BoxDeck();
    EXPECT_EQ(deck.Evaluate(QStringLiteral("box,PTL"), true), QStringList({QStringLiteral(u"1,1\u00A6BOX")}));
}

TEST(FrameEvaluate, PercentTermsTakeTheFrameSize)
{
    struct Case {
        const char* term;
        const char* size;
        const char* expected;
    };
    // Each n%% turns into ((size)*n)/100 and puts one more pair of brackets around the whole term,
    // which is why two terms give three opening brackets before the first product. A missing
    // number leaves an empty factor, and a single % or a plain number passes unchanged.
    const Case cases[] = {
        {"(50%%)", "6", "((((6)*50)/100))"},
        {"(2+10%%)", "(a+b)", "((2+(((a+b))*10)/100))"},
        // Several terms: each is replaced where it stands.
        {"(50%%+10%%)", "6", "(((((6)*50)/100+((6)*10)/100)))"},
        {"(%%)", "6", "((((6)*)/100))"},
        {"(5%)", "6", "(5%)"},
        {"(7)", "6", "(7)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TListFrame::ExpandPercentTerms(QLatin1String(c.term), QLatin1String(c.size)),
                  QLatin1String(c.expected))
            << c.term;
    // The terms keep their value: 50%% + 10%% of 6 is 3.6.
    FrameDeck deck;
    // 6*50/100 is 3 and 6*10/100 is 0.6.
    EXPECT_DOUBLE_EQ(deck.Value(TListFrame::ExpandPercentTerms(QStringLiteral("(50%%+10%%)"),
                                                               QStringLiteral("6"))),
                     3.6);
}

TEST(FrameEvaluate, StackedBandsOnOneCard)
{
    FrameDeck deck = BoxDeck();
    // The elements of a braced list are evaluated from left to right, and that order matters: each
    // call starts where the bands before it end. The bands begin at 1, 2 and 4.
    const QStringList steps[] = {
        deck.Evaluate(QStringLiteral("box,TS,1")),
        deck.Evaluate(QStringLiteral("box,TS,2")),
        deck.Evaluate(QStringLiteral("box,TS,0")),
    };
    EXPECT_EQ(steps[0], QStringList({QStringLiteral("1,(1+0),6,(1)")}));
    EXPECT_EQ(steps[1], QStringList({QStringLiteral("1,(1+(1)),6,(2)")}));
    // A size of 0 asks for what is left: the bands before it take 1+2 = 3 from the top and nothing
    // is taken from the bottom, so the height is 9-(3+0) = 6.
    EXPECT_EQ(steps[2], QStringList({QStringLiteral("1,(1+((1)+(2))),6,(9-(((1)+(2))+0))")}));
    // The third band fills the rest exactly: it ends at the frame's bottom.
    const QStringList last = SplitStandardDelimited(steps[2][0], QLatin1Char(','));
    // Only numbers can show this, since the position and the height are separate formulas: 4+6 =
    // 10, the same as 1+9.
    EXPECT_DOUBLE_EQ(deck.Value(last[1]) + deck.Value(last[3]), 10);

    // A new card starts stacking again.
    deck.Frames.ClearSnaps();
    // Without ClearSnaps this band would start below the three before it; the offset is back to 0.
    EXPECT_EQ(deck.Evaluate(QStringLiteral("box,TS,1")), QStringList({QStringLiteral("1,(1+0),6,(1)")}));
}

TEST(FrameEvaluate, BandsFromEverySide)
{
    // Each row: the references of one card, in order, and the numeric
    // rectangle of the last one.
    struct Case {
        QStringList references;
        double x, y, w, h;
    };
    // Opposite sides share the space. After SL,1 and SR,2 the reference SL,0 starts at 1+1 = 2 and
    // gets 6-1-2 = 3. With BS,2 and BS,3 the second band starts at 10-2-3 = 5.
    const Case cases[] = {
        {{QStringLiteral("box,BS,2")}, 1, 8, 6, 2},
        {{QStringLiteral("box,BS,2"), QStringLiteral("box,BS,3")}, 1, 5, 6, 3},
        {{QStringLiteral("box,SL,1"), QStringLiteral("box,SL,2")}, 2, 1, 2, 9},
        {{QStringLiteral("box,SR,1"), QStringLiteral("box,SR,2")}, 4, 1, 2, 9},
        {{QStringLiteral("box,SL,1"), QStringLiteral("box,SR,2"), QStringLiteral("box,SL,0")}, 2, 1, 3, 9},
        {{QStringLiteral("box,TS,1"), QStringLiteral("box,BS,2"), QStringLiteral("box,BS,0")}, 1, 2, 6, 6},
        // Bands at the side itself count for the stacks that follow.
        {{QStringLiteral("box,TW,2"), QStringLiteral("box,TS,1")}, 1, 3, 6, 1},
        {{QStringLiteral("box,BW,2"), QStringLiteral("box,BS,1")}, 1, 7, 6, 1},
        {{QStringLiteral("box,HL,2"), QStringLiteral("box,SL,1")}, 3, 1, 1, 9},
        {{QStringLiteral("box,HR,2"), QStringLiteral("box,SR,1")}, 4, 1, 1, 9},
        {{QStringLiteral("box,TW,2")}, 1, 1, 6, 2},
        {{QStringLiteral("box,HR,2")}, 5, 1, 2, 9},
        // A size of 0 with nothing stacked takes the whole frame.
        {{QStringLiteral("box,TS,0")}, 1, 1, 6, 9},
        // Percent terms inside bands.
        {{QStringLiteral("box,TS,50%%"), QStringLiteral("box,TS,0")}, 1, 5.5, 6, 4.5},
    };
    for (const Case& c : cases) {
        FrameDeck deck = BoxDeck();
        QStringList result;
        // Only the last result is checked, but the earlier references must still be evaluated for
        // the snaps they leave.
        for (const QString& reference : c.references)
            result = deck.Evaluate(reference);
        // The size checks stop the test before an index could run past the end of a short list.
        ASSERT_EQ(result.size(), 1);
        const QStringList parts = SplitStandardDelimited(result[0], QLatin1Char(','));
        ASSERT_EQ(parts.size(), 4);
        const double got[] = {deck.Value(parts[0]), deck.Value(parts[1]), deck.Value(parts[2]),
                              deck.Value(parts[3])};
        const double want[] = {c.x, c.y, c.w, c.h};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12) << c.references.join(QLatin1String(" ; ")).toStdString() << " " << i;
    }
}

// The pattern box* matches both frames and gives one result for each, in the order they were
// defined. That single call also records a band for each frame under its own name.
TEST(FrameEvaluate, SnapsOfSeveralFramesStayApart)
{
    FrameDeck deck = BoxDeck();
    deck.Define(QStringLiteral("box2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("4"),
                QStringLiteral("4"));
    EXPECT_EQ(deck.Evaluate(QStringLiteral("box*,TS,1")),
              QStringList({QStringLiteral("1,(1+0),6,(1)"), QStringLiteral("0,(0+0),4,(1)")}));
    // The band of height 1 that the pattern left on box2 moves this one to 0+1 = 1; the band on
    // box has no part in it.
    EXPECT_EQ(deck.Evaluate(QStringLiteral("box2,TS,1")), QStringList({QStringLiteral("0,(0+(1)),4,(1)")}));
}

TEST(FrameEvaluate, PointAnchorsLieOnTheHexagons)
{
    // Frame 10,20,40,30: a flat-topped hexagon as wide as the frame (radius
    // 20) and a pointed one as high (radius 15), both about (30, 35).
    FrameDeck deck;
    deck.Define(QStringLiteral("f"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40"),
                QStringLiteral("30"));
    const double cx = 30, cy = 35, pi = std::acos(-1.0);
    // Evaluates one point code and works out its two formulas, so the points below are compared by
    // position and not by how the formula is written.
    const auto point = [&](const QString& code) {
        const QStringList p = SplitStandardDelimited(deck.Evaluate(QStringLiteral("f,") + code)[0], QLatin1Char(','));
        return QPointF(deck.Value(p[0]), deck.Value(p[1]));
    };
    const auto expectAt = [&](const QString& code, QPointF want) {
        const QPointF got = point(code);
        EXPECT_NEAR(got.x(), want.x(), 1e-9) << code.toStdString();
        EXPECT_NEAR(got.y(), want.y(), 1e-9) << code.toStdString();
    };
    // An angle of 0 points right, and since y grows downwards a negative angle points up.
    // polar(20, -60) is about (40, 17.68), above the frame's top at 20: the flat-topped hexagon is
    // higher than this frame.
    const auto polar = [&](double radius, double degrees) {
        return QPointF(cx + radius * std::cos(degrees * pi / 180), cy + radius * std::sin(degrees * pi / 180));
    };
    const auto mid = [](QPointF a, QPointF b) { return (a + b) / 2; };

    // The nine points of the frame.
    const char* grid[] = {"PTL", "PTC", "PTR", "PCL", "PCC", "PCR", "PBL", "PBC", "PBR"};
    // The remainder picks the column in steps of half the width, the quotient the row in steps of
    // half the height. PCR is index 5, so column 2 and row 1: (50, 35).
    for (int i = 0; i < 9; ++i)
        expectAt(QLatin1String(grid[i]), QPointF(10 + 20 * (i % 3), 20 + 15 * (i / 3)));

    // Flat-topped: corners at -60, 60, 120, -120 degrees (y down), edge
    // midpoints clockwise from the top edge.
    const QPointF thr = polar(20, -60), bhr = polar(20, 60), bhl = polar(20, 120), thl = polar(20, -120);
    // These two corners lie on the middle of the frame's sides, where PCR and PCL are. They are
    // needed here only as ends of the edges whose midpoints follow.
    const QPointF right = polar(20, 0), left = polar(20, 180);
    expectAt(QStringLiteral("THR"), thr);
    expectAt(QStringLiteral("BHR"), bhr);
    expectAt(QStringLiteral("BHL"), bhl);
    expectAt(QStringLiteral("THL"), thl);
    expectAt(QStringLiteral("HF1"), mid(thl, thr));
    expectAt(QStringLiteral("HF2"), mid(thr, right));
    expectAt(QStringLiteral("HF3"), mid(right, bhr));
    expectAt(QStringLiteral("HF4"), mid(bhr, bhl));
    expectAt(QStringLiteral("HF5"), mid(bhl, left));
    expectAt(QStringLiteral("HF6"), mid(left, thl));

    // Pointed: corners at -30, 30, 150, -150 degrees, top and bottom at
    // -90 and 90; midpoints clockwise from the upper right edge.
    const QPointF hrt = polar(15, -30), hrb = polar(15, 30), hlb = polar(15, 150), hlt = polar(15, -150);
    // The top and bottom corners touch the frame at (30, 20) and (30, 50), the same places as PTC
    // and PBC.
    const QPointF top = polar(15, -90), bottom = polar(15, 90);
    expectAt(QStringLiteral("HRT"), hrt);
    expectAt(QStringLiteral("HRB"), hrb);
    expectAt(QStringLiteral("HLB"), hlb);
    expectAt(QStringLiteral("HLT"), hlt);
    expectAt(QStringLiteral("HP1"), mid(top, hrt));
    expectAt(QStringLiteral("HP2"), mid(hrt, hrb));
    expectAt(QStringLiteral("HP3"), mid(hrb, bottom));
    expectAt(QStringLiteral("HP4"), mid(bottom, hlb));
    expectAt(QStringLiteral("HP5"), mid(hlb, hlt));
    expectAt(QStringLiteral("HP6"), mid(hlt, top));
}

// Point anchors can be asked for by number or by code, and both must agree. The number is the
// place among the rows of group 4, counted from 1, so moving or inserting such a row in the table
// renumbers those after it.
TEST(FrameEvaluate, AnchorNumbersFollowTheCatalogue)
{
    FrameDeck deck = BoxDeck();
    const TFrame& box = *deck.Frames.Get(0);
    int number = 0;
    for (const TFrameInfo& row : FrameInfoTable) {
        if (row.Group != 4)
            continue;
        ++number;
        EXPECT_EQ(PointAnchorCoords(number, box, false), PointAnchorByCode(row.Code.toString(), box, false))
            << row.Code.toString().toStdString();
    }
    // The nine frame points, four corners and six midpoints of the flat-topped hexagon and as many
    // of the pointed one: 9+10+10. The count also shows that the loop found rows to compare.
    EXPECT_EQ(number, 29);
    // Numbers on either side of 1 to 29 give an empty text, as does TL, which is an anchor code
    // but not a point.
    EXPECT_EQ(PointAnchorCoords(0, box, false), QString());
    EXPECT_EQ(PointAnchorCoords(30, box, false), QString());
    EXPECT_EQ(PointAnchorByCode(QStringLiteral("TL"), box, false), QString());
    EXPECT_EQ(PointAnchorCoords(1, box, true), QStringLiteral("1%,1%"));
    EXPECT_EQ(WithPercent(QStringLiteral("x"), true), QStringLiteral("x%"));
    EXPECT_EQ(WithPercent(QStringLiteral("x"), false), QStringLiteral("x"));
}

TEST(FrameEvaluate, EveryCatalogueCodeHasOneFormula)
{
    QStringList catalogue;
    for (const TFrameInfo& row : FrameInfoTable)
        catalogue.append(row.Code.toString());
    QStringList formulas = AnchorFormulaCodes();
    // A set drops duplicates, so equal sizes mean that no code is listed twice. The sorted
    // comparison that follows then catches a code missing on either side, whatever the order of
    // the two lists.
    EXPECT_EQ(QSet<QString>(formulas.begin(), formulas.end()).size(), formulas.size());
    catalogue.sort();
    formulas.sort();
    EXPECT_EQ(formulas, catalogue);
    // And each formula is of its code's group: rectangles give four parts,
    // points two, triangles six, lines four.
    FrameDeck deck = BoxDeck();
    // Indexed by the group, 1 to 6; the 0 in front only fills the unused place.
    const int parts[] = {0, 4, 4, 4, 2, 6, 4};
    for (const TFrameInfo& row : FrameInfoTable) {
        const QString reference = QStringLiteral("box,") + row.Code.toString() + QStringLiteral(",1,1");
        const QString onlyCode = QStringLiteral("box,") + row.Code.toString();
        // Group 1 takes a width and a height, groups 2 and 3 a single size, the others none. A
        // term after a point code would be read as a further point and add an empty pair, which
        // would spoil the count.
        const QStringList result = deck.Evaluate(row.Group == 1 ? reference
                                                 : row.Group == 2 || row.Group == 3
                                                     ? QStringLiteral("box,") + row.Code.toString() + QStringLiteral(",1")
                                                     : onlyCode);
        ASSERT_EQ(result.size(), 1);
        // A plain split is enough as long as the formulas have no commas of their own.
        EXPECT_EQ(result[0].split(QLatin1Char(',')).size(), parts[row.Group]) << row.Code.toString().toStdString();
    }
}

// A rectangle written in the reference itself can carry an anchor without being defined first. It
// goes by the name TEMP in the results and is not added to the frame list.
TEST(FrameEvaluate, TemporaryFrames)
{
    FrameDeck deck;
    EXPECT_EQ(deck.Evaluate(QStringLiteral("<0,0,6,9>,CC,2,2"), true),
              QStringList({QStringLiteral(u"(0+(6-(2))/2),(0+(9-(2))/2),(2),(2)\u00A6TEMP")}));
    EXPECT_TRUE(deck.Frames.IsEmpty());
    // Its snaps are kept under TEMP.
    EXPECT_EQ(deck.Evaluate(QStringLiteral("<0,0,6,9>,TS,1")), QStringList({QStringLiteral("0,(0+0),6,(1)")}));
    // The second band starts at 0+1, so the snap outlived the temporary frame of the call before.
    EXPECT_EQ(deck.Evaluate(QStringLiteral("<0,0,6,9>,TS,1")), QStringList({QStringLiteral("0,(0+(1)),6,(1)")}));
    EXPECT_EQ(deck.Frames.Snaps.IndexOf(QStringLiteral("TEMP")), 0);
    // Without an anchor it is no temporary frame: a pattern that matches nothing.
    EXPECT_TRUE(deck.Evaluate(QStringLiteral("<0,0,6,9>")).isEmpty());
}

// The card number picks one of the names between the bars and starts over after the last: card 4
// takes the first of three again. Each frame's x is its place in the row, so the result tells
// which one was picked.
TEST(FrameEvaluate, SequencePatternsPickByCard)
{
    FrameDeck deck;
    deck.DefineRow(QStringLiteral("f"), 3);
    deck.Frames.RenameFrames(QStringLiteral("f1"), QStringLiteral("a"));
    deck.Frames.RenameFrames(QStringLiteral("f2"), QStringLiteral("b"));
    deck.Frames.RenameFrames(QStringLiteral("f3"), QStringLiteral("c"));
    const char* expected[] = {"1,0,1,1", "2,0,1,1", "3,0,1,1", "1,0,1,1"};
    for (int card = 1; card <= 4; ++card) {
        deck.Counters.CardNumber = card;
        EXPECT_EQ(deck.Evaluate(QStringLiteral("a|b|c")), QStringList({QLatin1String(expected[card - 1])})) << card;
    }
    // The per-cent sign belongs to the value the card takes.
    deck.Counters.CardNumber = 2;
    // Card 2 takes "b%", so both coordinates get the sign; the anchor after the comma applies to
    // whichever name is picked. Card 3 takes "c", which has no sign.
    EXPECT_EQ(deck.Evaluate(QStringLiteral("a%|b%|c,PTL")), QStringList({QStringLiteral("2%,0%")}));
    deck.Counters.CardNumber = 3;
    EXPECT_EQ(deck.Evaluate(QStringLiteral("a%|b%|c,PTL")), QStringList({QStringLiteral("3,0")}));
}

} // namespace
