// The frame generators of label definitions: shapes over a grid's group,
// lists, subtraction, counts, patterns and moves, sides, melds, nets and
// trails, curves, mazes and frames chosen by a picture's colours, through the
// dispatcher on a recording host.
#include "RecordingHost.h"

#include "frames/FrameShapes.h"
#include "frames/TMaze.h"
#include "frames/functions/FrameCurveFunctions.h"
#include "frames/functions/FrameListFunctions.h"
#include "frames/functions/FrameMeasureFunctions.h"
#include "images/ColorStatistics.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The texts of the frames defined, "<NAME>coords" without the other marks.
QStringList DefinedAs(const RecordingHost& host)
{
    QStringList out;
    for (const QString& d : host.Defined) {
        // A recorded frame reads name, one mark ("+" or "!"), coordinates, "@" and label. Cutting
        // at "+" and then at "!" finds the name whichever mark follows it. "<BOX1_1>!0,0,1,1@BOX"
        // gives "<BOX1_1>", the +1 in the next line skips the mark, and the part before "@"
        // completes "<BOX1_1>=0,0,1,1". A name holding either mark itself would be cut short.
        const QString name = d.section(u'+', 0, 0).section(u'!', 0, 0);
        QString rest = d.mid(name.size() + 1);
        out.append(name + u'=' + rest.section(u'@', 0, 0));
    }
    return out;
}

// Keeps the order of definition and repeated names, so entry i here and entry i of DefinedCoords
// describe the same frame. It cuts at the first "=", so a name must not contain one.
QStringList DefinedNames(const RecordingHost& host)
{
    QStringList out;
    for (const QString& d : DefinedAs(host))
        out.append(d.section(u'=', 0, 0));
    return out;
}

QStringList DefinedCoords(const RecordingHost& host)
{
    QStringList out;
    // Without an end field, section returns all that follows the first "=".
    for (const QString& d : DefinedAs(host))
        out.append(d.section(u'=', 1));
    return out;
}

// A host holding a grid of cols x rows unit cells named BOX1.. row by row.
void MakeBox(RecordingHost& host, int cols, int rows, const QString& label = QStringLiteral("[box]"))
{
    host.Eval(QStringLiteral("FRAMEBOX(0,0,%1,%2,1,1,N)").arg(cols).arg(rows), label);
    // Only the record is emptied. The frames stay in the deck, where the calls under test find
    // them, while counts on Defined cover just the frames those calls add. Messages are kept, so a
    // complaint about the grid itself still shows up in a test that expects none.
    host.Defined.clear();
}

// The centres "x;y" of coordinate texts, each formatted.
QStringList Centres(const QStringList& coords)
{
    QStringList out;
    for (const QString& c : coords) {
        // The four numbers are x, y, width and height, so "1,0,1,1" has its centre at "1.5;0.5".
        // Comparing centres as text keeps the expected lists short and independent of the frame
        // size.
        const auto r = ParseFloatRect(c);
        out.append(FloatToStr(r[0] + r[2] / 2) + u';' + FloatToStr(r[1] + r[3] / 2));
    }
    return out;
}

} // namespace

// ---- Shapes over a grid's group ----

TEST(FrameShapes, LineAlongARowGivesEachCellOnceStartFirstEndLast)
{
    // In a grid 13 cells wide, box14 opens the second row, so box(13 + length) is the cell length
    // - 1 steps to its right. For length 5 the line runs from box14 to box18 and must give x = 0
    // to 4 at y = 1. A step count off by one would repeat or skip a cell at one of these lengths.
    for (const int length : {2, 3, 5, 8, 13}) {
        RecordingHost host;
        MakeBox(host, 13, 3);
        const TFrameLineSteps steps =
            FrameLineSteps(host.Deck.Frames, QStringLiteral("box14"), QStringLiteral("box%1").arg(13 + length));
        const QStringList line = FrameLine(host.Deck.Frames, steps);
        // The loop below indexes the line up to length, so a wrong size has to end the test here.
        ASSERT_EQ(line.size(), length) << length;
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(line[i], QStringLiteral("%1,1,1,1").arg(i)) << length;
    }
}

TEST(FrameShapes, LineThroughTheDispatcherChecksGroupsAndSteps)
{
    RecordingHost host;
    MakeBox(host, 4, 4);
    // A second grid under another label gives frames that exist but belong to a different group,
    // which the mixed call below needs.
    host.Eval(QStringLiteral("FRAMEBOX(10,10,2,2,1,1,N)"), QStringLiteral("[other]"));
    host.Defined.clear();

    // A diagonal: the cells nearest to each step.
    host.Eval(QStringLiteral("FRAMELINE(box1, <box16>)"), QStringLiteral("[diag]"));
    // From 0.5;0.5 to 3.5;3.5 each step moves one column and one row, so four cells come out of
    // the 16. One end is written bare and the other in angle brackets: both forms name a frame.
    EXPECT_EQ(Centres(DefinedCoords(host)),
              QStringList({"0.5;0.5", "1.5;1.5", "2.5;2.5", "3.5;3.5"}));
    EXPECT_TRUE(host.Messages.isEmpty());

    // The diagonal's frames are dropped from the record so that the isEmpty check speaks for the
    // mixed call alone. Messages was just seen to be empty, hence exactly one entry is expected
    // after it.
    host.Defined.clear();
    host.Eval(QStringLiteral("FRAMELINE(box1, other1)"), QStringLiteral("[mixed]"));
    EXPECT_EQ(host.Messages, QStringList("FRAMELINE function must use frames from the same group"));
    EXPECT_TRUE(host.Defined.isEmpty());

    // The same cell twice: no direction to step in, refused.
    RecordingHost same;
    // A new host keeps the group message of the call above out of the comparison.
    MakeBox(same, 4, 4);
    same.Eval(QStringLiteral("FRAMELINE(box6, box6)"), QStringLiteral("[dot]"));
    EXPECT_EQ(same.Messages,
              QStringList("FRAMELINE cannot step from <box6> to <box6>: their centres lie too close for a direction"));
    EXPECT_TRUE(same.Defined.isEmpty());
}

TEST(FrameShapes, DiskTakesTheCellsWithinTheRadius)
{
    RecordingHost host;
    MakeBox(host, 7, 7);
    // Centre box25 (column 4, row 4), radius cell two to the right.
    host.Eval(QStringLiteral("FRAMEDISK(box25, box27)"), QStringLiteral("[disk]"));
    const QStringList centres = Centres(DefinedCoords(host));
    // Within 2.2 cells: the 13 of distance 0, 1, 1.41, 2 (not 2.24 nor 2.83).
    EXPECT_EQ(centres.size(), 13);
    // Offsets in whole cells whose squares add up to at most 4: the centre, 4 at distance 1, 4
    // diagonal ones at 1.41 and 4 at distance 2, together 13. Box25 has its centre at 3.5;3.5, so
    // this cell is the offset -1,-1, and 5.5;2.5 below is the offset 2,-1 with a square sum of 5.
    EXPECT_TRUE(centres.contains("2.5;2.5"));  // diagonal neighbour
    EXPECT_TRUE(centres.contains("5.5;3.5"));  // the radius cell
    EXPECT_FALSE(centres.contains("5.5;2.5")); // about 2.24 away
    EXPECT_TRUE(host.Messages.isEmpty());
}

// The test needs a centre far enough from the border that two full rings fit around it, so it
// looks the cell up by its distance to the middle of the 20 x 20 area instead of relying on a cell
// name.
TEST(FrameShapes, HexDiskRingsAndRays)
{
    RecordingHost host;
    host.Eval(QStringLiteral("FRAMEHEX(0,0,20,20,1,N)"), QStringLiteral("[hex]"));
    host.Defined.clear();
    TListFrame& frames = host.Deck.Frames;
    // The hexagon nearest to the middle, and one two steps away from it.
    int middle = -1;
    double best = 1e9;
    for (int i = 0; i < frames.Count(); ++i) {
        const double d = frames.DistanceToPoint(i, QPointF(10, 10));
        // Both assignments belong to the unbraced if, joined by the comma. The strict comparison
        // keeps the first of several cells that lie equally near.
        if (d < best)
            best = d, middle = i;
    }
    // A hexagon of size 1 is recorded as a 2 x 2 frame, so half its longer side gives back the
    // size that HexDistance is handed.
    const double size = frames.GetMaxSide(middle) / 2;
    int two = -1;
    // The loop condition ends the search at the first hit, so the radius cell is the earliest one
    // in the list at two steps.
    for (int i = 0; i < frames.Count() && two < 0; ++i)
        if (frames.HexDistance(middle, i, size, false, false) == 2)
            two = i;
    // The next line follows the pointer that Get returns for this index, which must not be -1.
    ASSERT_GE(two, 0);
    const QString centre = frames.Get(middle)->Name, radius = frames.Get(two)->Name;

    struct Case {
        const char* flags;
        int count;
    };
    // Around a hexagon lie 6 cells at one step and 12 at two. C gives that outer ring, 12, and H
    // the whole disk, 1 + 6 + 12 = 19. R's 13 is checked by count only.
    const Case cases[] = {{"C", 12}, {"R", 13}, {"H", 19}};
    for (const Case& c : cases) {
        RecordingHost ring;
        // Each case works on its own copy of the grid, so the frames one case defines cannot
        // change the next, and the indices found above stay valid for the list they were found in.
        ring.Deck.Frames = frames;
        ring.Eval(QStringLiteral("FRAMEDISK(%1, %2, %3)").arg(centre, radius, QString::fromLatin1(c.flags)),
                  QStringLiteral("[ring]"));
        EXPECT_EQ(ring.Defined.size(), c.count) << c.flags;
        EXPECT_TRUE(ring.Messages.isEmpty()) << c.flags;
        if (QLatin1String(c.flags) == QLatin1String("C")) {
            for (const QString& coords : DefinedCoords(ring)) {
                // The record holds texts only, so the cell is found again by its coordinates. That
                // works because no two hexagons of the grid share them.
                const int i = frames.GetCoordList().indexOf(coords);
                EXPECT_EQ(frames.HexDistance(middle, i, size, false, false), 2) << coords.toStdString();
            }
        }
    }
}

TEST(FrameShapes, RectAndTriangle)
{
    RecordingHost host;
    MakeBox(host, 5, 5);
    // In a grid of 5 columns box7 is column 2 of row 2 and box14 column 4 of row 3, which leaves 3
    // x 2 cells, listed row by row.
    host.Eval(QStringLiteral("FRAMERECT(box7, box14)"), QStringLiteral("[r]"));
    EXPECT_EQ(Centres(DefinedCoords(host)),
              QStringList({"1.5;1.5", "2.5;1.5", "3.5;1.5", "1.5;2.5", "2.5;2.5", "3.5;2.5"}));
    host.Defined.clear();
    // Corners given from bottom right to top left select nothing. That is no error either: the
    // Messages and Failed checks further down run on this same host.
    host.Eval(QStringLiteral("FRAMERECT(box14, box7)"), QStringLiteral("[none]"));
    EXPECT_TRUE(host.Defined.isEmpty());

    // A right triangle over the grid: inside only cells strictly within; the
    // cells on its edges (the row, the column, the diagonal) are not inner.
    const QStringList inner = FrameTri(host.Deck.Frames, QStringLiteral("box1"), QStringLiteral("box5"),
                                       QStringLiteral("box25"));
    // The corners' centres are 0.5;0.5, 4.5;0.5 and 4.5;4.5. A cell is strictly inside when y is
    // over 0.5, x is under 4.5 and x is greater than y, which leaves two cells in row 2 and one in
    // row 3.
    EXPECT_EQ(Centres(inner), QStringList({"2.5;1.5", "3.5;1.5", "3.5;2.5"}));
    // With O and I nothing, and valid.
    host.Defined.clear();
    host.Eval(QStringLiteral("FRAMETRI(box1, box5, box25, OI)"), QStringLiteral("[t]"));
    // An empty outcome that was asked for must differ from a failure: no frame, but also no
    // message and no failed evaluation.
    EXPECT_TRUE(host.Defined.isEmpty());
    EXPECT_TRUE(host.Messages.isEmpty());
    EXPECT_FALSE(host.Failed);
    // Inner cells, then the edges (a corner on two edges defined twice).
    host.Eval(QStringLiteral("FRAMETRI(box1, box5, box25)"), QStringLiteral("[t]"));
    EXPECT_EQ(Centres(DefinedCoords(host)).mid(0, 4), QStringList({"2.5;1.5", "3.5;1.5", "3.5;2.5", "0.5;0.5"}));
    // The diagonal back to the first corner reaches that cell one step
    // before its end point, and the end cell is appended once more.
    EXPECT_EQ(host.Defined.size(), 3 + 5 + 5 + 6);
    // Entries 0 to 2 are the inner cells, 3 to 7 and 8 to 12 the two straight edges and 13 to 18
    // the diagonal. Entries 17 and 18 are therefore the diagonal's last two, both the first
    // corner.
    EXPECT_EQ(DefinedCoords(host).mid(17), QStringList({"0,0,1,1", "0,0,1,1"}));
}

TEST(FrameShapes, PatternRepeatsTheBaseOverTheSet)
{
    RecordingHost host;
    MakeBox(host, 4, 4);
    // Base: the 2 x 2 block at the top left; keep: its top-left cell.
    const TFramePatternResult direct = FramePattern(host.Deck.Evaluate(QStringLiteral("box*")),
                                                    QStringList({"0,0,1,1", "1,0,1,1", "0,1,1,1", "1,1,1,1"}),
                                                    QStringList({"0,0,1,1"}));
    // The 4 x 4 set holds the 2 x 2 base four times, and from each repetition only the cell
    // matching the kept one is returned. Repetitions count from 1, left to right and then down, as
    // the centres below show: two columns apart, then two rows.
    ASSERT_EQ(direct.Frames.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(direct.Frames[size_t(i)].Repetition, i + 1);
    EXPECT_EQ(direct.MaxRepetition, 4);
    EXPECT_EQ(Centres({direct.Frames[0].Coords, direct.Frames[1].Coords, direct.Frames[2].Coords,
                       direct.Frames[3].Coords}),
              QStringList({"0.5;0.5", "2.5;0.5", "0.5;2.5", "2.5;2.5"}));
}

TEST(FrameShapes, PatternNamesItsRepetitionsAndSetsTheCount)
{
    RecordingHost host;
    MakeBox(host, 4, 4);
    // Four frames under one name: b1 stands for the whole 2 x 2 base, so a single parameter can
    // pass it.
    host.Deck.Define("b1", "0", "0", "1", "1");
    host.Deck.Define("b1", "1", "0", "1", "1");
    host.Deck.Define("b1", "0", "1", "1", "1");
    host.Deck.Define("b1", "1", "1", "1", "1");
    struct Case {
        const char* flags;
        const char* names;
    };
    // The four repetitions lie in two columns and two rows. N and L count straight through them,
    // as 1 to 4 or A to D. E and "C." name column and row, so the second repetition is B1 or 2.1
    // and the third, which opens the second row, A2 or 1.2. Without a flag all four share the
    // label's name.
    const Case cases[] = {
        {"N", "<pat1>,<pat2>,<pat3>,<pat4>"},
        {"L", "<patA>,<patB>,<patC>,<patD>"},
        {"E", "<patA1>,<patB1>,<patA2>,<patB2>"},
        {"C.", "<pat1.1>,<pat2.1>,<pat1.2>,<pat2.2>"},
        {"", "<pat>,<pat>,<pat>,<pat>"},
    };
    for (const Case& c : cases) {
        RecordingHost run;
        run.Deck.Frames = host.Deck.Frames;
        run.Eval(QStringLiteral("FRAMEPATTERN(box*, b1, box1, %1)").arg(QLatin1String(c.flags)),
                 QStringLiteral("[pat]"));
        EXPECT_EQ(DefinedNames(run).join(u','), QString::fromLatin1(c.names)) << c.flags;
        // The companion label is set whatever the naming flag, even when the frames all have one
        // name. It is written in upper case while the frame names keep the label's own case.
        EXPECT_EQ(run.Labels, QStringList("[PAT_COUNT]=4")) << c.flags;
    }
    // A set so large that laying the base over it would take minutes is refused.
    RecordingHost large;
    // The message names the sizes of set and base, 20000 and 1, and then the parameters as they
    // were given. Nothing is defined, so the refusal comes before any frame is added.
    large.Deck.DefineRow(QStringLiteral("s"), 20000);
    large.Deck.DefineRow(QStringLiteral("t"), 1);
    large.Eval(QStringLiteral("FRAMEPATTERN(s*, t1, t1)"), QStringLiteral("[pat]"));
    EXPECT_EQ(large.Messages.join(u'\n').toStdString(), "FRAMEPATTERN of 20000 frames over 1 is too large: s*,t1,t1");
    EXPECT_TRUE(large.Defined.isEmpty());
}

// ---- Lists, subtraction, counts, moves ----

TEST(FrameLists, RangesExpandInPlace)
{
    struct Case {
        const char* items;
        const char* expanded;
    };
    // A range needs the same prefix at both ends and nothing after the numbers; otherwise it stays
    // as written, like a1..b3 and a1..a2x. Leading zeros are kept, and the longer number sets the
    // width, so a8..a010 counts a008, a009, a010. A range that runs downwards expands to no item
    // at all.
    const Case cases[] = {
        {"a1..a3", "a1|a2|a3"},
        {"basea1..basea12", "basea1|basea2|basea3|basea4|basea5|basea6|basea7|basea8|basea9|basea10|basea11|basea12"},
        {"grid0203..grid0206", "grid0203|grid0204|grid0205|grid0206"},
        {"a8..a010", "a008|a009|a010"},
        {"a3..a1", ""},
        {"a1..b3", "a1..b3"},
        {"x|a1..a2|y", "x|a1|a2|y"},
        {"a1..a2x", "a1..a2x"},
    };
    for (const Case& c : cases) {
        const QStringList expanded = ExpandFrameRanges(QString::fromLatin1(c.items).split(u'|'));
        EXPECT_EQ(expanded.join(u'|'), QString::fromLatin1(c.expanded)) << c.items;
    }
    QString error;
    // A range with too many items is handed back through the second argument as the text of the
    // range, which lets a caller name it in its message. The returned list is of no interest here.
    ExpandFrameRanges({QStringLiteral("a1..a999999")}, &error);
    EXPECT_EQ(error, QStringLiteral("a1..a999999"));
}

TEST(FrameLists, ItemsPrefixesAndSteps)
{
    struct Case {
        const char* value;
        const char* defined; // names=coords joined by " "
    };
    // A step of n takes the nth item, then every nth after it: a*&2 gives a2 and a4, not a1. With
    // "-" the frames are reversed before stepping, so a5, a4, a3, a2, a1 yields a4 and a2. With
    // "+" the names are numbered, starting again at 1 for each item. Empty items and patterns that
    // match nothing are skipped without a message, and an unreadable step takes every frame.
    const Case cases[] = {
        {"FRAMELIST(a1, a2, b1)", "<l>=1,0,1,1 <l>=2,0,1,1 <l>=1,5,1,1"},
        {"FRAMELIST(+a*, +b*)", "<l1>=1,0,1,1 <l2>=2,0,1,1 <l3>=3,0,1,1 <l4>=4,0,1,1 <l5>=5,0,1,1 <l1>=1,5,1,1 "
                                "<l2>=2,5,1,1"},
        {"FRAMELIST(-a*&2)", "<l>=4,0,1,1 <l>=2,0,1,1"},
        {"FRAMELIST(a*&2)", "<l>=2,0,1,1 <l>=4,0,1,1"},
        {"FRAMELIST(a1..a3)", "<l>=1,0,1,1 <l>=2,0,1,1 <l>=3,0,1,1"},
        {"FRAMELIST(a3..a1)", ""},
        {"FRAMELIST(a1, , nothing*)", "<l>=1,0,1,1"},
        {"FRAMELIST(a*&x)", "<l>=1,0,1,1 <l>=2,0,1,1 <l>=3,0,1,1 <l>=4,0,1,1 <l>=5,0,1,1"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        for (int i = 1; i <= 5; ++i)
            host.Deck.Define(QStringLiteral("a%1").arg(i), QString::number(i), "0", "1", "1");
        for (int i = 1; i <= 2; ++i)
            host.Deck.Define(QStringLiteral("b%1").arg(i), QString::number(i), "5", "1", "1");
        const QString result = host.Eval(QString::fromLatin1(c.value), QStringLiteral("[l]"));
        // Names and coordinates are compared as one text, so the order of definition counts too,
        // which matters for the reversed and stepped cases.
        EXPECT_EQ(DefinedAs(host).join(u' '), QString::fromLatin1(c.defined)) << c.value;
        EXPECT_TRUE(host.Messages.isEmpty()) << c.value;
        // The call becomes the coordinates of the frames defined.
        EXPECT_EQ(Unquote(result), DefinedCoords(host).join(u'|')) << c.value;
    }
    RecordingHost refused;
    refused.Deck.DefineRow(QStringLiteral("a"), 3);
    // Unlike an unreadable step, a step of 0 is refused and the call defines nothing.
    refused.Eval(QStringLiteral("FRAMELIST(a*&0)"), QStringLiteral("[l]"));
    EXPECT_EQ(refused.Messages, QStringList("Invalid FRAMELIST step, it must be 1 or more: a*&0"));
    EXPECT_TRUE(refused.Defined.isEmpty());
}

TEST(FrameLists, SubtractionCountAndPath)
{
    RecordingHost host;
    MakeBox(host, 6, 6);
    host.Eval(QStringLiteral("FRAMEBOX(1,1,4,4,1,1,N)"), QStringLiteral("[inner]"));
    host.Defined.clear();
    // The inner grid has other names but the same coordinates as the middle cells of the box, so
    // the subtraction has to go by coordinates: 36 - 16 = 20 cells remain as a ring.
    host.Eval(QStringLiteral("FRAMESUB(box*, inner*)"), QStringLiteral("[ring]"));
    EXPECT_EQ(host.Defined.size(), 20);
    // Each parameter counts in full, 36 + 16 = 52, although the inner frames lie exactly over box
    // cells.
    EXPECT_EQ(host.Eval(QStringLiteral("FRAMECOUNT(box*, <inner*>)"), QStringLiteral("[n]")),
              QStringLiteral("52"));
    host.Defined.clear();
    // Only the two ends are named. The cells between them are found by the path, and both ends are
    // part of the result.
    host.Eval(QStringLiteral("FRAMEPATH(box1, box4)"), QStringLiteral("[path]"));
    EXPECT_EQ(Centres(DefinedCoords(host)), QStringList({"0.5;0.5", "1.5;0.5", "2.5;0.5", "3.5;0.5"}));
    EXPECT_TRUE(host.Messages.isEmpty());
}

TEST(FrameLists, TransMovesAndRenamesByTheRoot)
{
    RecordingHost host;
    for (int i = 34; i <= 36; ++i)
        host.Deck.Define(QStringLiteral("ONE%1").arg(i), QString::number(i - 34), "0", "1", "1");
    // The "|" sequence is used by position and starts again when it runs out: the moves in x are
    // 0, 0.5 and 0, so x = 0, 1, 2 becomes 0, 1.5, 2. The single y move of 1 applies to all three.
    // The lower-case pattern finds the upper-case names.
    host.Eval(QStringLiteral("FRAMETRANS(one*, 0|0.5, 1, 0, 0, N)"), QStringLiteral("[two]"));
    EXPECT_EQ(DefinedAs(host).join(u' '), QStringLiteral("<two>=0,1,1,1 <two>=1.5,1,1,1 <two>=2,1,1,1"));
    host.Defined.clear();
    // The last parameter is the root to replace: "one" in ONE35 gives way to the label's name and
    // the rest stays, hence two35. Without a root, as above, the frames all take the plain label
    // name.
    host.Eval(QStringLiteral("FRAMETRANS(one35, 0, 0, 0, 0, N, 0, one)"), QStringLiteral("[two]"));
    EXPECT_EQ(DefinedAs(host).join(u' '), QStringLiteral("<two35>=1,0,1,1"));
    EXPECT_TRUE(host.Messages.isEmpty());
}

// ---- Sides, melds, nets, trails ----

TEST(FrameMeasures, PerGivesAGridsEdgesInRowOrder)
{
    RecordingHost host;
    MakeBox(host, 2, 2);
    // Four cells have 16 sides, but the 4 inner ones are shared by two cells and appear once,
    // which leaves 12 edges.
    host.Eval(QStringLiteral("FRAMEPER(box*, 0.1)"), QStringLiteral("[edge]"));
    EXPECT_EQ(Centres(DefinedCoords(host)),
              QStringList({"0.5;0", "1.5;0",                       // top edges of row 1
                           "0;0.5", "1;0.5", "2;0.5",              // its vertical edges
                           "0.5;1", "1.5;1",                       // top edges of row 2
                           "0;1.5", "1;1.5", "2;1.5",              // its vertical edges
                           "0.5;2", "1.5;2"}));                    // bottom edges of row 2
    // The strip of width 0.1 straddles the side, 0.05 above and 0.05 below, and runs 0.05 past
    // both corners so that neighbouring strips meet without a notch: 1 + 2 x 0.05 = 1.1 long.
    EXPECT_EQ(DefinedCoords(host).first(), QStringLiteral("-0.05,-0.05,1.1,0.1"));

    struct Case {
        const char* flags;
        int count;
        const char* first;
    };
    // E leaves out the 4 shared sides, 12 - 4 = 8. N names an edge after its cell and side, so a
    // shared side is defined once for each cell and all 4 x 4 = 16 are there. V changes the order,
    // not the number. "13" takes two opposite sides of each cell: three parallel lines of two
    // edges each, 6 in all.
    const Case cases[] = {
        {"E", 8, "<edge>"},
        {"N", 16, "<BOX1N>"},
        {"V", 12, "<edge>"},
        {"13", 6, "<edge>"},
    };
    for (const Case& c : cases) {
        RecordingHost run;
        MakeBox(run, 2, 2);
        run.Eval(QStringLiteral("FRAMEPER(box*, 0.1, %1)").arg(QLatin1String(c.flags)), QStringLiteral("[edge]"));
        EXPECT_EQ(run.Defined.size(), c.count) << c.flags;
        EXPECT_EQ(DefinedNames(run).first(), QString::fromLatin1(c.first)) << c.flags;
    }
    RecordingHost columns;
    MakeBox(columns, 2, 2);
    columns.Eval(QStringLiteral("FRAMEPER(box*, 0.1, V)"), QStringLiteral("[edge]"));
    // With V the sort is by x first and then by y, so the left border comes down the page before
    // the first horizontal edges at x = 0.5.
    EXPECT_EQ(Centres(DefinedCoords(columns)).mid(0, 4), QStringList({"0;0.5", "0;1.5", "0.5;0", "0.5;1"}));
}

TEST(FrameMeasures, FrameOrderComparesNegativeAndLargeCentresAsNumbers)
{
    // The frames have no size, so their corner is also their centre. The expected order goes by y
    // and then by x, and the repeated entry must appear twice. Compared as text, 100000000 would
    // come before 5.
    const QStringList coords = {"0,100000000,0,0", "0,-2,0,0", "0,5,0,0", "0,-10,0,0", "1,5,0,0", "0,5,0,0"};
    QStringList sorted;
    for (const qsizetype i : FrameOrder(coords, false))
        sorted.append(coords[i]);
    EXPECT_EQ(sorted, QStringList({"0,-10,0,0", "0,-2,0,0", "0,5,0,0", "0,5,0,0", "1,5,0,0", "0,100000000,0,0"}));
}

TEST(FrameMeasures, MeldAndItsAverageSquare)
{
    RecordingHost host;
    host.Deck.Define("h1", "0", "0", "2", "2");
    host.Deck.Define("h2", "4", "0", "2", "2");
    // The meld is the rectangle around both frames, x from 0 to 6 and y from 0 to 2. The second
    // frame, named with _AVG, is a square around the average centre.
    host.Eval(QStringLiteral("FRAMEMELD(h1, <h2>)"), QStringLiteral("[m]"));
    // The centres 1,1 and 5,1 average at 3,1, each 2 away: half side 4.
    EXPECT_EQ(DefinedAs(host), QStringList({"<m>=0,0,6,2", "<m_AVG>=-1,-3,8,8"}));
    // One frame alone has nothing to average.
    RecordingHost one;
    one.Deck.Define("h1", "0", "0", "2", "2");
    one.Eval(QStringLiteral("FRAMEMELD(h1)"), QStringLiteral("[m]"));
    EXPECT_EQ(DefinedAs(one), QStringList({"<m>=0,0,2,2"}));
}

TEST(FrameMeasures, NetPairsWithinDistanceAndQuadrants)
{
    RecordingHost host;
    // The three centres form a right angle: p1 is 2 away from p2 and from p3, while p2 and p3 are
    // about 2.83 apart. The distance limits in the cases lie on either side of these two values.
    host.Deck.Define("p1", "0", "0", "2", "2");  // centre 1,1
    host.Deck.Define("p2", "2", "0", "2", "2");  // centre 3,1: right
    host.Deck.Define("p3", "0", "2", "2", "2");  // centre 1,3: below
    struct Case {
        const char* value;
        const char* defined;
    };
    const Case cases[] = {
        {"FRAMENET(p*, p*, , , 12)", "1,1,2,0 1,1,0,2 1,3,0,-2 1,3,2,-2"},
        {"FRAMENET(p*, p*, 0, 2)", "1,1,2,0 1,1,0,2 3,1,-2,0 1,3,0,-2"},
        {"FRAMENET(p*, p*, 2.5)", "3,1,-2,2 1,3,2,-2"},
        {"FRAMENET(p1, p*, , , I)", "0,0,2,2 0,0,2,2"},
        {"FRAMENET(p1, p*, , , E)", "2,0,2,2 0,2,2,2"},
        {"FRAMENET(p2, p3, , , T)", "1,1,2,2"},
    };
    for (const Case& c : cases) {
        RecordingHost run;
        run.Deck.Frames = host.Deck.Frames;
        run.Eval(QString::fromLatin1(c.value), QStringLiteral("[net]"));
        EXPECT_EQ(DefinedCoords(run).join(u' '), QString::fromLatin1(c.defined)) << c.value;
        EXPECT_TRUE(run.Messages.isEmpty()) << c.value;
    }
}

TEST(FrameMeasures, TrailLinksConsecutiveFrames)
{
    struct Case {
        const char* flags;
        const char* defined;
    };
    // Links hold signed offsets as in the net: 3,1,-2,2 goes from p2 to p3. C adds the way back
    // from the last frame to the first, N numbers the links, and A starts every link at the first
    // frame, so its second one is 1,1,2,2.
    const Case cases[] = {
        {"", "<t>=1,1,2,0 <t>=3,1,-2,2"},
        {"C", "<t>=1,1,2,0 <t>=3,1,-2,2 <t>=1,3,0,-2"},
        {"CN", "<t1>=1,1,2,0 <t2>=3,1,-2,2 <t3>=1,3,0,-2"},
        {"A", "<t>=1,1,2,0 <t>=1,1,2,2"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.Deck.Define("p1", "0", "0", "2", "2");
        host.Deck.Define("p2", "2", "0", "2", "2");
        host.Deck.Define("p3", "0", "2", "2", "2");
        const QString flags = QString::fromLatin1(c.flags);
        // Without flags the parameter is left out altogether, which also covers the call with a
        // single parameter.
        host.Eval(flags.isEmpty() ? QStringLiteral("FRAMETRAIL(p*)") : QStringLiteral("FRAMETRAIL(p*, %1)").arg(flags),
                  QStringLiteral("[t]"));
        EXPECT_EQ(DefinedAs(host).join(u' '), QString::fromLatin1(c.defined)) << c.flags;
    }
}

TEST(FrameMeasures, ImageSelectsFramesByTheColourShare)
{
    QTemporaryDir dir;
    // A 4 x 2 picture: left half red; right half: top row red, bottom blue.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // Pixel row 1 is the lower one, so of the four pixels on the right two are red and two are
    // blue.
    picture.setPixelColor(2, 1, QColor(0, 0, 255));
    picture.setPixelColor(3, 1, QColor(0, 0, 255));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pic.png"))));

    // The picture functions reach files and colours through these three hooks, so the test
    // supplies finding, loading and measuring itself. The services are installed once, outside any
    // host, and serve every host created below.
    TFramePictureServices services;
    services.Find = [](const QString& name, const QString& folder, const QString&) {
        const QString path = QDir(folder).filePath(name);
        // An empty path means not found. The call for none.png at the end of this test turns it
        // into its message.
        return QFile::exists(path) ? path : QString();
    };
    services.Load = [](const QString& file, QImage& p) { return p.load(file); };
    services.Share = ColorShareInRect;
    InstallFramePictureServices(services);

    struct Case {
        const char* params;
        const char* defined;
    };
    // Each cell covers four pixels, so the right one is 50 per cent red: it passes without a
    // minimum share and fails at 51. Blue selects the right cell alone, since the left has none.
    // E00000 is 31 steps of red away from the picture's FF0000 and matches only with the wider
    // tolerance of 20.
    const Case cases[] = {
        // Cells 2 x 1 over the picture: left (all red), right (half red).
        {"\"pic.png\", #FF0000", "0,0,2,2 2,0,2,2"},
        {"\"pic.png\", #FF0000, 0, 51", "0,0,2,2"},
        {"\"pic.png\", #0000FF", "2,0,2,2"},
        // Within a rounded distance of 0: a colour one step away still counts.
        {"\"pic.png\", #FE0000, 0, 100", "0,0,2,2"},
        {"\"pic.png\", #E00000, 0, 100", ""},
        {"\"pic.png\", #E00000, 20, 100", "0,0,2,2"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        // The folder ends in "/" because the host's work folder is used with bare file names such
        // as pic.png.
        host.WorkFolder = dir.path() + u'/';
        host.Deck.Define("c1", "0", "0", "2", "2");
        host.Deck.Define("c2", "2", "0", "2", "2");
        host.Eval(QStringLiteral("FRAMEIMAGE(c*, %1)").arg(QString::fromLatin1(c.params)), QStringLiteral("[img]"));
        EXPECT_EQ(DefinedCoords(host).join(u' '), QString::fromLatin1(c.defined)) << c.params;
        EXPECT_TRUE(host.Messages.isEmpty()) << c.params;
    }
    RecordingHost missing;
    missing.WorkFolder = dir.path() + u'/';
    missing.Deck.Define("c1", "0", "0", "2", "2");
    missing.Eval(QStringLiteral("FRAMEIMAGE(c*, \"none.png\", #FF0000)"), QStringLiteral("[img]"));
    EXPECT_EQ(missing.Messages, QStringList("Missing image file <none.png>"));
    // An empty set takes the place of the hooks, as what was installed would otherwise outlive
    // this test. The lines after the installation use only EXPECT, which does not leave the test
    // early, so this one is reached.
    InstallFramePictureServices(TFramePictureServices());
}

// ---- Curves ----

TEST(FrameCurves, ClockPositionsNamesAndAngles)
{
    struct Case {
        const char* value;
        const char* angles;
        const char* firstName; // of the first frame defined
        const char* firstCentre;
        int count;
    };
    // Angles run clockwise from the top: with middle 2;2 and radius 2, 45 degrees is 2 + 1.414
    // across and 2 - 1.414 down. An arc may pass through the top, as 270 to 90 does, and may
    // exceed one turn: 720 degrees over 8 frames is a step of 90. When the arc starts at 0, the
    // first frame defined is the one at the top, although the angle list still begins with 45 or
    // 90. The spiral in the last case starts in the middle.
    const Case cases[] = {
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 8)", "45|90|135|180|225|270|315|360", "<CLOCK1>", "3.41421356237309;0.585786437626905", 8},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 180)", "45|90|135|180|360", "<CLOCK1>", "2;0", 5},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 270, 90)", "45|90|270|315|360", "<CLOCK1>", "3.41421356237309;0.585786437626905", 5},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 720)", "90|180|270|360|450|540|630|720", "<CLOCK1>", "2;0", 8},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 4, 0, 100, 0, 360, -1, L)", "90|180|270|360", "<CLOCK1>", "2;2", 4},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.Eval(QString::fromLatin1(c.value), QStringLiteral("[clock]"));
        EXPECT_EQ(host.Labels, QStringList(QStringLiteral("[CLOCK_ANG]=") + QString::fromLatin1(c.angles))) << c.value;
        // The names and centres are read with first(), which needs a list that is not empty.
        ASSERT_EQ(host.Defined.size(), c.count) << c.value;
        EXPECT_EQ(DefinedNames(host).first(), QString::fromLatin1(c.firstName)) << c.value;
        EXPECT_EQ(Centres(DefinedCoords(host)).first(), QString::fromLatin1(c.firstCentre)) << c.value;
    }
    // The full circle: frame 8 at the top.
    RecordingHost full;
    full.Eval(QStringLiteral("FRAMECLOCK(0, 0, 4, 4, 1, 1, 8)"), QStringLiteral("[clock]"));
    EXPECT_EQ(DefinedAs(full).last(), QStringLiteral("<CLOCK8>=1.5,-0.5,1,1"));
    // The arc from the top: frame 1 (at 0 degrees) defined first.
    RecordingHost arc;
    arc.Eval(QStringLiteral("FRAMECLOCK(0, 0, 4, 4, 1, 1, 8, 0, 100, 0, 180)"), QStringLiteral("[clock]"));
    // The numbers count the frames that the arc keeps, not the places on the full circle, so the
    // five names have no gap.
    EXPECT_EQ(DefinedNames(arc), QStringList({"<CLOCK1>", "<CLOCK2>", "<CLOCK3>", "<CLOCK4>", "<CLOCK5>"}));
}

TEST(FrameCurves, ClockRefusesInputsWithoutAResult)
{
    struct Case {
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, x)", "Invalid FRAMECLOCK number parameter: x"},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 0)", "FRAMECLOCK needs 1 frame or more: 0"},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 1, 0, 100, 0, 360, 1, L)",
         "FRAMECLOCK spiral of 1 frame has no spacing under flag L or R: 004411101000360 1 L"},
        {"FRAMECLOCK(0, 0, 4, 4, 1, 1, 4, 0, 100, 3, 0, 1, S)",
         "FRAMECLOCK spirograph with a rolling circle of radius 0: 00441140100301S"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.Eval(QString::fromLatin1(c.value), QStringLiteral("[clock]"));
        ASSERT_EQ(host.Messages.size(), 1) << c.value;
        // Spaces are removed from both texts, so the test holds the wording and the order of the
        // parameters but leaves their spacing open.
        EXPECT_EQ(host.Messages.first().remove(u' '), QString::fromLatin1(c.message).remove(u' ')) << c.value;
        EXPECT_TRUE(host.Defined.isEmpty()) << c.value;
    }
}

TEST(FrameCurves, BarAndBezier)
{
    RecordingHost bar;
    // A single frame has its centre on the start point 0,0, so a unit frame begins at -0.5,-0.5.
    // The angle is still that of the whole line to 4,4, 45 degrees with y pointing down.
    bar.Eval(QStringLiteral("FRAMEBAR(0, 0, 4, 4, 1, 1, 1)"), QStringLiteral("[bar]"));
    EXPECT_EQ(DefinedAs(bar), QStringList({"<BAR1>=-0.5,-0.5,1,1"}));
    EXPECT_EQ(bar.Labels, QStringList("[BAR_ANG]=45"));
    RecordingHost cut;
    // With C the frames stay between the end points instead of being centred on them: three frames
    // of width 2 fill the length 6 exactly, with centres at 1, 3 and 5.
    cut.Eval(QStringLiteral("FRAMEBAR(0, 0, 6, 0, 2, 1, 3, 100, C)"), QStringLiteral("[bar]"));
    EXPECT_EQ(Centres(DefinedCoords(cut)), QStringList({"1;0", "3;0", "5;0"}));

    // A straight curve along x: AUTO puts frames at 0, 20 ... 100 per cent.
    RecordingHost autoSchema;
    autoSchema.Eval(QStringLiteral("FRAMEBEZIER(0, 0, 1, 0, 4, 0, 5, 0, 1, 1, 6, 100, auto)"),
                    QStringLiteral("[bz]"));
    ASSERT_EQ(autoSchema.Defined.size(), 6);
    EXPECT_EQ(Centres(DefinedCoords(autoSchema)).first(), QStringLiteral("0;0"));
    EXPECT_EQ(Centres(DefinedCoords(autoSchema)).last(), QStringLiteral("5;0"));
    EXPECT_EQ(autoSchema.Labels, QStringList("[BZ_ANG]=0|0|0|0|0|0"));
    RecordingHost plain;
    // Without the last two parameters the frames are still made, but no angle label is set.
    plain.Eval(QStringLiteral("FRAMEBEZIER(0, 0, 1, 0, 4, 0, 5, 0, 1, 1, 6)"), QStringLiteral("[bz]"));
    EXPECT_EQ(plain.Defined.size(), 6);
    EXPECT_TRUE(plain.Labels.isEmpty());
    RecordingHost repeated;
    // Repeated values, one over 100 and one with a leading zero in the schema are accepted, and
    // the frame count of 3 still decides how many frames are named. All four control points have x
    // = 0 and y goes from 5 to 0, so each frame gets the same angle.
    repeated.Eval(QStringLiteral("FRAMEBEZIER(0, 5, 0, 3, 0, 2, 0, 0, 1, 1, 3, 100, 0-50-50-100-101-05)"),
                  QStringLiteral("[bz]"));
    EXPECT_EQ(DefinedNames(repeated), QStringList({"<BZ1>", "<BZ2>", "<BZ3>"}));
    // Upwards on the card: -90 degrees.
    EXPECT_EQ(repeated.Labels, QStringList("[BZ_ANG]=-90|-90|-90"));
    EXPECT_EQ(EvenSchema(6), QStringLiteral("0-20-40-60-80-100"));
    // Both ends are part of the schema, so 4 frames leave 3 steps of 33.3, rounded to whole per
    // cents: 33 and 67.
    EXPECT_EQ(EvenSchema(4), QStringLiteral("0-33-67-100"));
}

// ---- Mazes ----

namespace {

// The invariants every carved maze keeps.
void ExpectSoundMaze(const TMaze& maze, const std::vector<bool>& mask, const char* what)
{
    const int w = maze.Width(), h = maze.Height();
    // An empty mask allows each cell. Otherwise true means that the cell belongs to the maze,
    // stored row by row at x + w * y.
    const auto allowed = [&](int x, int y) { return mask.empty() || mask[size_t(x + w * y)]; };
    int opened = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TMazeCell& cell = maze.Cell(x, y);
            if (!allowed(x, y)) {
                // The visit number 0 marks a cell that the carving never entered. All four sides
                // of such a cell must be border, or a passage could lead into the masked part.
                EXPECT_EQ(cell.Order, 0) << what;
                for (TWallState s : cell.Walls)
                    EXPECT_EQ(s, WALL_BORDER) << what;
                continue;
            }
            EXPECT_GT(cell.Order, 0) << what << " cell " << x << "," << y;
            for (TWallState s : cell.Walls)
                opened += s == WALL_OPEN;
        }
    }
    // A spanning tree: one opened side less than cells, each counted twice.
    const int cells = w * h - maze.MaskedCount;
    // Each cell after the first is joined to the maze by opening one side, which makes cells - 1
    // openings. Together with a visit number for each allowed cell this rules out both loops and
    // parts cut off.
    EXPECT_EQ(opened, 2 * (cells - 1)) << what;
    // Consecutive solution cells share an open side.
    for (size_t i = 0; i + 1 < maze.SolutionCells.size(); ++i) {
        const QPoint a = maze.SolutionCells[i], b = maze.SolutionCells[i + 1];
        bool shared = false;
        // The same side number picks the neighbour and the wall, so the test holds only if both
        // use one order of sides.
        for (int side = 0; side < 4; ++side)
            shared = shared || (maze.Neighbour(a, side) == b && maze.Cell(a.x(), a.y()).Walls[size_t(side)] == WALL_OPEN);
        EXPECT_TRUE(shared) << what;
    }
    if (!maze.SolutionCells.empty()) {
        // The solution is stored from the end back to the start. Its cells count from 0, while the
        // start and end fields count from 1.
        EXPECT_EQ(maze.SolutionCells.front(), QPoint(maze.EndX - 1, maze.EndY - 1)) << what;
        EXPECT_EQ(maze.SolutionCells.back(), QPoint(maze.StartX - 1, maze.StartY - 1)) << what;
    }
}

} // namespace

TEST(FrameMaze, CarvedMazesKeepTheirInvariantsOnSeedsAndMasks)
{
    for (const quint32 seed : {1u, 7u, 42u, 1234u}) {
        for (const bool masked : {false, true}) {
            TMazeOptions options;
            options.Width = 9;
            options.Height = 7;
            options.Solution = true;
            options.Map = true;
            // The ring makes the carving go around a hole, where a neighbour may exist in the grid
            // and still be forbidden.
            if (masked) {
                // A ring: the middle 3 x 3 left out.
                options.Mask.assign(63, true);
                for (int y = 2; y <= 4; ++y)
                    for (int x = 3; x <= 5; ++x)
                        options.Mask[size_t(x + 9 * y)] = false;
            }
            TRandom random(seed);
            TMaze maze(options, random);
            // Check returns the reason for a refusal, or an empty text. An ASSERT is used so that
            // Generate does not run on refused options.
            ASSERT_TRUE(maze.Check().isEmpty()) << maze.Check().toStdString();
            maze.Generate();
            const std::string what = "seed " + std::to_string(seed) + (masked ? " masked" : "");
            ExpectSoundMaze(maze, options.Mask, what.c_str());
            EXPECT_EQ(int(maze.MapCells.size()), 63 - maze.MaskedCount) << what;
            EXPECT_EQ(maze.MapCells.front(), QPoint(maze.StartX - 1, maze.StartY - 1)) << what;
            const QString walls = maze.WallText();
            // Each of the 7 rows writes 9 top sides, 9 left sides and the last right side, 19
            // characters. The 9 bottom sides of the last row follow: 133 + 9 = 142.
            EXPECT_EQ(walls.size(), 7 * (2 * 9 + 1) + 9) << what;
            if (!masked) {
                // Inner sides less those opened, plus the border.
                EXPECT_EQ(walls.size() - walls.count(u'0'), 9 * 6 + 7 * 8 - (63 - 1) + 2 * 9 + 2 * 7) << what;
            }
            // The same seed carves the same maze.
            TRandom again(seed);
            // The first generator has been drawn from and stands at another point of its sequence,
            // so the twin needs a new one with the same seed.
            TMaze twin(options, again);
            twin.Generate();
            EXPECT_EQ(twin.WallText(), walls) << what;
            // End column and row are packed into one number, column times 100 plus row, which is
            // unambiguous as long as the rows stay below 100.
            EXPECT_EQ(twin.EndX * 100 + twin.EndY, maze.EndX * 100 + maze.EndY) << what;
        }
    }
}

namespace {

// The carving as plainly written: a dead end steps back to the cell of the
// visit number one lower, found by a scan of the columns, and the depth is
// counted back along the passages to the start. The wall text it leaves.
QString PlainCarving(int w, int h, int startX, int startY, quint32 seed)
{
    TRandom random(seed);
    // The visit number of each cell, counted from 1. 0 means not visited yet.
    std::vector<int> order(size_t(w * h), 0);
    std::vector<std::array<int, 4>> walls(size_t(w * h), {0, 0, 0, 0}); // 0 closed, 1 open, 2 border
    const auto at = [w](int x, int y) { return size_t(x + w * y); };
    for (int x = 0; x < w; ++x)
        walls[at(x, 0)][0] = walls[at(x, h - 1)][2] = 2;
    for (int y = 0; y < h; ++y)
        walls[at(0, y)][3] = walls[at(w - 1, y)][1] = 2;
    // Sides are numbered clockwise from the top: 0 up, 1 right, 2 down, 3 left. The borders above,
    // the opposite side computed below and the text at the end depend on this order.
    const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    const auto next = [&](QPoint c, int side) {
        // Wrapping around keeps the index valid for a cell on the border. The wrapped neighbour is
        // not used, since its side is marked as border and the candidate test accepts only closed
        // sides.
        return QPoint((c.x() + dx[side] + w) % w, (c.y() + dy[side] + h) % h);
    };
    QPoint current(startX - 1, startY - 1);
    order[at(current.x(), current.y())] = 1;
    int visited = 1;
    // Ends when every cell has its number. As long as one is missing, some visited cell still has
    // an unvisited neighbour, so stepping back finds it before the numbers run out.
    while (visited < w * h) {
        std::vector<int> candidates;
        for (int side = 0; side < 4; ++side) {
            const QPoint n = next(current, side);
            if (walls[at(current.x(), current.y())][size_t(side)] == 0 && order[at(n.x(), n.y())] == 0)
                candidates.push_back(side);
        }
        if (candidates.empty()) {
            // Stepping back goes by visit number, not along the passage: from cell 7 the search
            // moves to cell 6 even if another cell led to 7. If cell 6 has no free neighbour
            // either, the next round goes on to 5.
            const int wanted = order[at(current.x(), current.y())] - 1;
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    if (order[at(x, y)] == wanted) {
                        current = QPoint(x, y);
                        // The break leaves only the inner loop; setting x to w ends the outer one
                        // as well.
                        x = w;
                        break;
                    }
            continue;
        }
        // One number is drawn for each opened side, also when there is a single candidate, and
        // none for a step back. Both carvings must draw at the same moments and list the sides in
        // the same order, or one seed would give two different mazes.
        const int side = candidates[size_t(random.Below(int(candidates.size())))];
        const QPoint n = next(current, side);
        walls[at(current.x(), current.y())][size_t(side)] = 1;
        // A side belongs to two cells, so it is opened from both: right (1) here is left (3) in
        // the next cell.
        walls[at(n.x(), n.y())][size_t((side + 2) % 4)] = 1;
        current = n;
        order[at(n.x(), n.y())] = ++visited;
    }
    QString text;
    // Translates the state into the character that WallText uses: closed becomes "1", open "0" and
    // border "2".
    const auto put = [&](int x, int y, int side) { text += QChar(u"102"[walls[at(x, y)][size_t(side)]]); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            put(x, y, 0);
        for (int x = 0; x < w; ++x)
            put(x, y, 3);
        // Right and bottom sides are written only at the edge of the grid. Elsewhere they are the
        // left or top side of the next cell and would appear twice.
        put(w - 1, y, 1);
    }
    for (int x = 0; x < w; ++x)
        put(x, h - 1, 2);
    return text;
}

} // namespace

TEST(FrameMaze, SteppingBackByIndexCarvesTheMazeOfThePlainSearch)
{
    for (const quint32 seed : {3u, 11u, 2024u}) {
        // A single column leaves no choice of direction beyond up and down and wraps sideways onto
        // itself. The 30 x 30 grid brings many long ways back.
        for (const auto& [w, h] : {std::pair{12, 9}, std::pair{1, 7}, std::pair{30, 30}}) {
            TMazeOptions options;
            options.Width = w;
            options.Height = h;
            // The start is given because the plain search needs to begin in the same cell.
            options.StartX = 1;
            options.StartY = 1;
            TRandom random(seed);
            TMaze maze(options, random);
            maze.Generate();
            EXPECT_EQ(maze.WallText(), PlainCarving(w, h, 1, 1, seed)) << seed << " " << w << "x" << h;
        }
    }
}

TEST(FrameMaze, ExitsOnTheBorderAndStartEdges)
{
    struct Case {
        int startX, startY;
        int startEdge;
    };
    // Edges are numbered 1 top, 2 right, 3 bottom and 4 left, with 0 for a start inside the grid.
    // Cell 1,1 touches both top and left and gets 1, so the top goes first.
    const Case cases[] = {{1, 1, 1}, {5, 3, 2}, {3, 5, 3}, {1, 3, 4}, {3, 3, 0}};
    for (const Case& c : cases) {
        TMazeOptions options;
        options.Width = 5;
        options.Height = 5;
        options.StartX = c.startX;
        options.StartY = c.startY;
        options.Edge = true;
        TRandom random(99);
        TMaze maze(options, random);
        maze.Generate();
        EXPECT_EQ(maze.StartEdge, c.startEdge) << c.startX << "," << c.startY;
        const int x = maze.EndX, y = maze.EndY;
        EXPECT_TRUE(x == 1 || y == 1 || x == 5 || y == 5) << x << "," << y;
        // The order of these questions settles the corners: 5,1 counts as top, 5,5 as right and
        // 1,5 as bottom. Only the left side remains for the last value, since the line above made
        // sure that the end lies on the border.
        EXPECT_EQ(maze.EndEdge, y == 1 ? 1 : x == 5 ? 2 : y == 5 ? 3 : 4);
    }
}

TEST(FrameMaze, RefusedInputsEndWithTheirMessage)
{
    struct Case {
        const char* value;
        const char* message;
    };
    // The last parameter lists the cells to keep. The keep frames cover two cells of the top row,
    // so the start 2,2 is outside them. The far frames are opposite corners, which no shared side
    // connects, so one of the two cannot be reached. The one frame leaves a single cell and
    // nothing to carve. Start cells count from 1, so 4 is already outside a grid of 3.
    const Case cases[] = {
        {"FRAMEMAZE(edge*, 3, 3, 4, 1)", "FRAMEMAZE start cell 4,1 lies outside the grid of 3 x 3 cells"},
        {"FRAMEMAZE(edge*, 3, 3, 1, -1)", "FRAMEMAZE start cell 1,-1 lies outside the grid of 3 x 3 cells"},
        {"FRAMEMAZE(edge*, 3, 3, 2, 2, , keep*)", "FRAMEMAZE start cell 2,2 is excluded by the mask"},
        {"FRAMEMAZE(edge*, 3, 3, 1, 1, , far*)", "FRAMEMAZE mask leaves 1 cells that the start cannot reach"},
        {"FRAMEMAZE(edge*, 3, 3, 0, 0, , one*)", "FRAMEMAZE needs 2 cells or more to carve, the grid has 1"},
        {"FRAMEMAZE(edge*, 0, 3)",
         "Invalid syntax, FRAMEMAZE(frames, width, height{, start x, start y, flags SME, frames}): "
         "FRAMEMAZE(edge*, 0, 3)"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        MakeBox(host, 3, 3);
        host.Eval(QStringLiteral("FRAMEPER(box*, 0.1)"), QStringLiteral("[edge]"));
        host.Deck.Define("keep1", "0", "0", "1", "1");
        host.Deck.Define("keep2", "1", "0", "1", "1");
        host.Deck.Define("far1", "0", "0", "1", "1");
        host.Deck.Define("far2", "2", "2", "1", "1");
        host.Deck.Define("one1", "1", "1", "1", "1");
        host.Defined.clear();
        host.Eval(QString::fromLatin1(c.value), QStringLiteral("[maze]"));
        // Exactly one message also shows that the grid and its edges were made without complaint,
        // as nothing has cleared Messages since.
        ASSERT_EQ(host.Messages.size(), 1) << c.value;
        // A syntax message quotes the hint before the value, so only its end, the call itself, is
        // compared.
        if (QByteArray(c.message).startsWith("Invalid syntax"))
            EXPECT_TRUE(host.Messages.first().endsWith(QStringLiteral("FRAMEMAZE(edge*, 0, 3)"))) << c.value;
        else
            EXPECT_EQ(host.Messages.first(), QString::fromLatin1(c.message)) << c.value;
        EXPECT_TRUE(host.Defined.isEmpty()) << c.value;
    }
}

TEST(FrameMaze, FramesOfAMazeFromAGridsEdges)
{
    RecordingHost host;
    MakeBox(host, 4, 3);
    host.Eval(QStringLiteral("FRAMEPER(box*, 0.1)"), QStringLiteral("[edge]"));
    host.Defined.clear();
    host.Eval(QStringLiteral("FRAMEMAZE(edge*, 4, 3, 1, 1, SME)"), QStringLiteral("[maze]"));
    EXPECT_TRUE(host.Messages.isEmpty()) << host.Messages.join(u'\n').toStdString();
    const QStringList names = DefinedNames(host);
    EXPECT_EQ(names.first(), QStringLiteral("<mazeSTART>"));
    // The start frame fills the cell inside its walls: an edge of 0.1 reaches 0.05 into the cell
    // on each side, which leaves 0.9.
    EXPECT_EQ(DefinedAs(host).first(), QStringLiteral("<mazeSTART>=0.05,0.05,0.9,0.9"));
    // The start cell 1,1 has its way in at the top, and the frame is that cell's top edge just as
    // FRAMEPER made it.
    EXPECT_EQ(DefinedAs(host)[1], QStringLiteral("<mazeSTARTEDGE>=-0.05,-0.05,1.1,0.1"));
    EXPECT_EQ(names.count(QStringLiteral("<mazeSTARTEDGE>")), 1);
    EXPECT_EQ(names.count(QStringLiteral("<mazeEND>")), 1);
    EXPECT_EQ(names.count(QStringLiteral("<mazeENDEDGE>")), 1);
    // One map frame for each of the 4 x 3 cells. In the wall count below, 9 is the 3 inner
    // vertical sides in each of 3 rows, 8 the 4 inner horizontal sides between them, 11 one less
    // than the 12 cells, and 14 the border, 2 x 4 + 2 x 3.
    EXPECT_EQ(names.count(QStringLiteral("<mazeMAP>")), 12);
    // 3 x 4 + 4 x 2 inner sides less 11 opened, plus 14 border sides; the
    // start's top edge is a wall too.
    EXPECT_EQ(names.count(QStringLiteral("<maze>")), 9 + 8 - 11 + 14);
    // The solution holds at least its two ends. Its length depends on the carving, so only this
    // lower bound is fixed, along with its place right after the end's edge.
    EXPECT_GE(names.count(QStringLiteral("<mazeSOLUTION>")), 2);
    EXPECT_EQ(names.indexOf(QStringLiteral("<mazeSOLUTION>")), names.indexOf(QStringLiteral("<mazeENDEDGE>")) + 1);
}

// ---- Mosaics ----

TEST(FrameMosaic, PacksAFoldersPicturesOntoSheetsInTheDecksUnit)
{
    QTemporaryDir dir;
    // Three pictures of 600 x 600 pixels at 300 dpi, one of 600 x 300 and a
    // file that is no picture by its name.
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        QImage picture(600, QLatin1String(name) == QLatin1String("d.png") ? 300 : 600, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Resolution is stored in dots per metre: 300 dpi / 0.0254 is about 11811. It turns 600
        // pixels into 2 inches, on which the expected sizes rest.
        picture.setDotsPerMeterX(11811);
        picture.setDotsPerMeterY(11811);
        ASSERT_TRUE(picture.save(dir.filePath(QString::fromLatin1(name))));
    }
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    struct Case {
        double unitsInInch;
        const char* value; // the area is 4 x 2 inches: 1200 x 600 pixels
        const char* defined;
        const char* pages;
    };
    // Two squares of 600 pixels fill a sheet, so four pictures need two. The frame numbers run on
    // across sheets: sheet 2 starts with MOS3. H puts the single picture at the right end, and "\"
    // works like "/" in the path. At 50 per cent all four fit side by side, 1 inch wide each. A
    // sheet past the last and a folder that does not exist define nothing and give no message, but
    // the page count is still set.
    const Case cases[] = {
        {2.54, "FRAMEMOSAIC(pics/, 1, 0, 10.16, 5.08)", "<MOS1>=1,0,5.08,5.08 <MOS2>=6.08,0,5.08,5.08", "2"},
        {25.4, "FRAMEMOSAIC(pics/, 10, 0, 101.6, 50.8)", "<MOS1>=10,0,50.8,50.8 <MOS2>=60.8,0,50.8,50.8", "2"},
        {1, "FRAMEMOSAIC(pics/*.png, 0, 0, 4, 2, 2)", "<MOS3>=0,0,2,2 <MOS4>=2,0,2,1", "2"},
        {2.54, "FRAMEMOSAIC(pics\\a*, 0, 0, 10.16, 5.08, 1, H)", "<MOS1>=5.08,0,5.08,5.08", "1"},
        {2.54, "FRAMEMOSAIC(pics/, 0, 0, 10.16, 5.08, 1, , 50)",
         "<MOS1>=0,0,2.54,2.54 <MOS2>=2.54,0,2.54,2.54 <MOS3>=5.08,0,2.54,2.54 <MOS4>=7.62,0,2.54,1.27", "1"},
        {2.54, "FRAMEMOSAIC(pics/, 0, 0, 10.16, 5.08, 3)", "", "2"},
        {2.54, "FRAMEMOSAIC(none/, 0, 0, 10.16, 5.08)", "", "0"},
    };
    QDir(dir.path()).mkdir(QStringLiteral("pics"));
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        ASSERT_TRUE(QFile::rename(dir.filePath(QString::fromLatin1(name)),
                                  dir.filePath(QStringLiteral("pics/") + QString::fromLatin1(name))));
    for (const Case& c : cases) {
        RecordingHost host;
        host.WorkFolder = dir.path() + u'/';
        // The same 2 inches must come out as 5.08, 50.8 or 2 depending on the deck's unit, which
        // is why the unit varies along with the area.
        host.UnitsInInch = c.unitsInInch;
        const QString result = host.Eval(QString::fromLatin1(c.value), QStringLiteral("[mos]"));
        EXPECT_EQ(DefinedAs(host).join(u' '), QString::fromLatin1(c.defined)) << c.value;
        EXPECT_EQ(host.Labels, QStringList(QStringLiteral("[MOSPAGES]=") + QString::fromLatin1(c.pages))) << c.value;
        EXPECT_TRUE(host.Messages.isEmpty()) << c.value;
        // The call becomes the area as written.
        EXPECT_TRUE(result.startsWith(u'"')) << c.value;
    }
    // The listing is kept while the folder stays the same, and made anew
    // when a picture joins it.
    QImage extra(600, 600, QImage::Format_RGB32);
    extra.fill(Qt::white);
    extra.setDotsPerMeterX(11811);
    extra.setDotsPerMeterY(11811);
    ASSERT_TRUE(extra.save(dir.filePath(QStringLiteral("pics/e.png"))));
    RecordingHost again;
    again.WorkFolder = dir.path() + u'/';
    again.Eval(QStringLiteral("FRAMEMOSAIC(pics/, 0, 0, 10.16, 5.08, 3)"), QStringLiteral("[mos]"));
    EXPECT_EQ(again.Labels, QStringList(QStringLiteral("[MOSPAGES]=3")));
    // Five pictures make three sheets. The one on the last is 2 inches by 1, the low picture
    // d.png, although e.png comes later by name: the four squares are placed before it.
    EXPECT_EQ(DefinedAs(again).join(u' '), QStringLiteral("<MOS5>=0,0,5.08,2.54"));
}
