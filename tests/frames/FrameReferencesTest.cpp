/*
 * Checks how frame references such as <box> inside script lines become coordinates, by comparing
 * the resulting texts exactly, blanks and brackets included. A line goes through
 * ResolveFrameReferences, which writes one frame's coordinates straight into the line; when
 * several frames match, it leaves a marker there and puts rows into a TFrameExpansion, from which
 * LineCopies later makes the drawn lines. The frame list and the table are both shared state:
 * consumed references shrink the list and markers advance a counter. Table-driven cases therefore
 * start from a new deck, while tests about that state make their calls in a fixed order on one
 * deck. The later tests cover the neighbouring functions for definition lines, transformed
 * coordinates and maze walls.
 */
#include "FrameTestSupport.h"
#include "frames/FrameReferences.h"
#include "toolkit/Catalogue.h"

#include <gtest/gtest.h>

namespace {

// Gives each frame recognisable coordinates: the box is 1,1,6,9 and hexN is N,2,1,1, so a result
// of 3,2,1,1 can only have come from hex3. With hexes = 0 the loop adds nothing and the box stands
// alone.
FrameDeck BoxAndHexes(int hexes = 19)
{
    FrameDeck deck;
    deck.Define(QStringLiteral("box"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("6"),
                QStringLiteral("9"));
    for (int i = 1; i <= hexes; ++i)
        deck.Define(QStringLiteral("hex%1").arg(i), QString::number(i), QStringLiteral("2"), QStringLiteral("1"),
                    QStringLiteral("1"));
    return deck;
}

// Deck and table are taken by non-const reference because resolving may use up frames and add
// rows. Two calls with the same pair are therefore not independent: the second sees what the first
// left behind.
TFrameLineResult Resolve(FrameDeck& deck, TFrameExpansion& table, const QString& line)
{
    return ResolveFrameReferences(line, deck.Frames, table, deck.Context());
}

TEST(FrameReferences, LinesWithSingleFrames)
{
    struct Case {
        const char16_t* line;
        const char16_t* expected;
    };
    // Anchored results stay unevaluated expressions built from the frame's own texts. For the box
    // (x 1, y 1, width 6, height 9) ET runs from 1,1 to (1+6),1 and PCC is (1+6/2),(1+9/2), the
    // point 4,5.5. The brackets keep each sum whole when the text is put into a longer expression.
    const Case cases[] = {
        {u"RECTANGLE=1,<box>,#FF0000", u"RECTANGLE=1,1,1,6,9,#FF0000"},
        {u"RECTANGLE=1,<BOX,TL,2,1>,#FF0000", u"RECTANGLE=1,1,1,(2),(1),#FF0000"},
        {u"TEXT=1,\"x\",<box%>", u"TEXT=1,\"x\",1%,1%,6%,9%"},
        {u"LINE=1,<box,ET>,<box,EB>", u"LINE=1,1,1,(1+6),1,1,(1+9),(1+6),(1+9)"},
        // Not frames: HTML tags, text, "<>" and anything inside quotes.
        {u"HTMLTEXT=1,<b>bold</b>,<box>", u"HTMLTEXT=1,<b>bold</b>,1,1,6,9"},
        {u"TEXT=1,\"<box>\",<abc>", u"TEXT=1,\"<box>\",<abc>"},
        {u"IF=<a> <> <b>", u"IF=<a> <> <b>"},
        {u"TEXT=1,\"a > b\",<box,PCC>", u"TEXT=1,\"a > b\",(1+6/2),(1+9/2)"},
        // A zero count asks for nothing: a place outside the card.
        {u"ICON=1,A,<0~abc>", u"ICON=1,A,-999,-999,0.0000001,0.0000001"},
        {u"ICON=1,A,<0!box>", u"ICON=1,A,-999,-999,0.0000001,0.0000001"},
        {u"ICON=1,A,<0x>", u"ICON=1,A,<0x>"},
        // A reference with blanks splits into more items: the count fails
        // unless the code takes that many.
        {u"X=<box, PTL, PBR>", u"X=1,1,(1+6),(1+9)"},
    };
    for (const Case& c : cases) {
        FrameDeck deck = BoxAndHexes(0);
        TFrameExpansion table;
        const TFrameLineResult r = Resolve(deck, table, QString::fromUtf16(c.line));
        EXPECT_EQ(r.Line, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(r.Error, QString()) << QString::fromUtf16(c.line).toStdString();
        // A single frame is written directly into the line, so there is nothing to repeat and no
        // row may appear.
        EXPECT_TRUE(table.IsEmpty());
    }
}

TEST(FrameReferences, WrongAnchorsStopTheLine)
{
    struct Case {
        const char* reference;
        // Each syntax text belongs to a group of anchors, so the number of values allowed depends
        // on the code: TL takes a width and a height, HL a width alone, and HTL or ED nothing
        // further.
        const char* syntax; // nullptr: the unknown code message
    };
    const Case cases[] = {
        {"box,XX", nullptr},
        {"box,TL,2", "<name, type, width, height>"},
        {"box,TL,2,1,0", "<name, type, width, height>"},
        {"box,TL,1 + 1,2", "<name, type, width, height>"},
        {"box,HL", "<name, type, width>"},
        {"box,TW,1,2", "<name, type, height>"},
        {"box,PTL,PTR,PBL,PBR,PCC", "<name, type (, type)>"},
        {"box,HTL,1", "<name, type>"},
        {"box,ED,1", "<name, type>"},
    };
    for (const Case& c : cases) {
        FrameDeck deck = BoxAndHexes(0);
        TFrameExpansion table;
        // The faulty reference stands between two good ones, so the test can tell how far the
        // resolving went. The closing x<>y shows that the text behind the fault is kept as it was.
        const QString line = QStringLiteral("RECTANGLE=1,<box>,<") + QLatin1String(c.reference)
                             + QStringLiteral(">,<box>,x<>y");
        const TFrameLineResult r = Resolve(deck, table, line);
        const QString expected =
            c.syntax ? QStringLiteral("Invalid frame reference, syntax: ") + QLatin1String(c.syntax)
                     : QStringLiteral("Invalid frame type: XX, valid frame are: ") + AnchorCodeList();
        EXPECT_EQ(r.Error, expected) << c.reference;
        // References before the faulty one are resolved, the rest kept.
        EXPECT_EQ(r.Line, QStringLiteral("RECTANGLE=1,1,1,6,9,<") + QLatin1String(c.reference)
                              + QStringLiteral(">,<box>,x<>y"))
            << c.reference;
    }
    // The trailing comma in the compared text makes sure that TR is a complete code and not the
    // start of a longer one.
    EXPECT_TRUE(AnchorCodeList().startsWith(QLatin1String("TL,TC,TR,")));
}

TEST(FrameReferences, SeveralFramesLeaveAMarkerAndRows)
{
    FrameDeck deck = BoxAndHexes();
    TFrameExpansion table;
    // All 19 hexes match. HEX1 goes into the line itself as the marker and the other 18 become
    // rows, which is why the counts below are 18 and not 19.
    const TFrameLineResult r = Resolve(deck, table, QStringLiteral("CIRCLE=1,<hex*>,#000000"));
    ASSERT_EQ(r.Error, QString());
    // The first frame's coordinates, with two blanks on each side of its commas.
    const QString marker = QStringLiteral("1  ,  2  ,  1  ,  1");
    EXPECT_EQ(r.Line, QStringLiteral("CIRCLE=1,") + marker + QStringLiteral(",#000000"));
    ASSERT_EQ(table.Count(), 18);
    // Row i belongs to hex i + 2, as HEX1 has no row: row 0 is HEX2 at 2,2,1,1 and row 17 is HEX19
    // at 19,2,1,1.
    for (int i = 0; i < 18; ++i) {
        const TFrameExpansionRow& row = table.Rows()[i];
        EXPECT_EQ(row.Marker, marker);
        EXPECT_EQ(row.Coords, QStringLiteral("%1,2,1,1").arg(i + 2));
        EXPECT_EQ(row.FrameName, QStringLiteral("HEX%1").arg(i + 2));
        // The expression stays empty because this choice does not depend on the card; rows that
        // carry one are tested further down.
        EXPECT_EQ(row.Expression, QString());
        // Every row repeats the first frame's coordinates and name, joined by U+00A6, so the frame
        // that stands in the line can be told from any of its rows.
        EXPECT_EQ(row.FirstItem, QStringLiteral(u"1,2,1,1\u00A6HEX1"));
    }
    // The counter holds the number of blanks for the next marker. It was 2 for this one and has
    // moved on to 3.
    EXPECT_EQ(table.MarkerCounter(), 3);

    // The build draws the line once as it is and once per row.
    const QStringList copies = table.LineCopies(r.Line, marker, QChar(0x00B5), {});
    ASSERT_EQ(copies.size(), 18);
    EXPECT_EQ(copies[0], QStringLiteral("CIRCLE=1,2,2,1,1,#000000"));
    EXPECT_EQ(copies[17], QStringLiteral("CIRCLE=1,19,2,1,1,#000000"));
    EXPECT_EQ(table.MarkerIn(r.Line), marker);
    // The line has the same numbers as the marker but lacks the blanks. Only the blanks tell a
    // marker from coordinates that a user typed, so nothing may be found.
    EXPECT_EQ(table.MarkerIn(QStringLiteral("CIRCLE=1,1,2,1,1")), QString());

    // The next marker is wider, so the two never meet.
    const TFrameLineResult second = Resolve(deck, table, QStringLiteral("X=<hex1?>"));
    EXPECT_EQ(second.Line, QStringLiteral("X=10   ,   2   ,   1   ,   1"));
    EXPECT_EQ(table.Count(), 18 + 9);
    EXPECT_EQ(table.Markers().size(), 2);
}

TEST(FrameReferences, CardDependentExpressionsChooseAtBuildTime)
{
    FrameDeck deck = BoxAndHexes(3);
    TFrameExpansion table;
    // U+00A7 is the card number and U+00B5 the frame name. While the line is resolved no card is
    // known, so the braces count as a wildcard and all three hexes are candidates.
    const TFrameLineResult r = Resolve(deck, table, QStringLiteral(u"TEXT=1,\u00B5,<hex{\u00A7}>"));
    ASSERT_EQ(r.Error, QString());
    // The line keeps the first frame's place with sizes " 000 ".
    const QString marker = QStringLiteral("1  ,  2  ,  \" 000 \"  ,  \" 000 \"");
    EXPECT_EQ(r.Line, QStringLiteral(u"TEXT=1,\u00B5,") + marker);
    // Unlike a plain wildcard, the first frame gets a row too. The line in itself stands for no
    // frame here; each card has to pick its frames from the rows.
    ASSERT_EQ(table.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.Rows()[i].Expression, QStringLiteral(u"HEX{\u00A7}"));
        EXPECT_EQ(table.Rows()[i].FrameName, QStringLiteral("HEX%1").arg(i + 1));
    }
    // Card 2 draws the line for HEX2 only, with the frame name in place.
    const auto card2 = [](const QString& e) { return QString(e).replace(QStringLiteral(u"{\u00A7}"), QStringLiteral("2")); };
    EXPECT_EQ(table.LineCopies(r.Line, marker, QChar(0x00B5), card2),
              QStringList({QStringLiteral("TEXT=1,HEX2,2,2,1,1")}));
    // A wildcard in the expanded expression draws every frame it matches.
    const auto any = [](const QString& e) { return QString(e).replace(QStringLiteral(u"{\u00A7}"), QStringLiteral("*")); };
    EXPECT_EQ(table.LineCopies(r.Line, marker, QChar(0x00B5), any).size(), 3);
    // An expression that expands to a name without a row gives no copies, so such a card does not
    // draw the line at all.
    const auto none = [](const QString&) { return QStringLiteral("HEX9"); };
    EXPECT_TRUE(table.LineCopies(r.Line, marker, QChar(0x00B5), none).isEmpty());
}

TEST(FrameReferences, ConsumedReferencesInLines)
{
    FrameDeck deck = BoxAndHexes(3);
    TFrameExpansion table;
    // References are resolved from left to right and each takes its frame off the deck, so the
    // same text gives HEX1 first and HEX2 second.
    EXPECT_EQ(Resolve(deck, table, QStringLiteral("A=<!hex*>,<!hex*>")).Line, QStringLiteral("A=1,2,1,1,2,2,1,1"));
    // Depends on the call above: HEX3 is the last one left. Once it is taken the second reference
    // matches nothing, stays in the line as written and is no error.
    EXPECT_EQ(Resolve(deck, table, QStringLiteral("A=<!hex*>,<!hex*>")).Line, QStringLiteral("A=3,2,1,1,<!hex*>"));
}

TEST(FrameReferences, ResolveFrameRefResults)
{
    FrameDeck deck = BoxAndHexes(2);
    TFrameExpansion table;
    const TFrameContext context = deck.Context();
    // An unknown frame gives an empty text, which a caller can tell from coordinates.
    EXPECT_EQ(ResolveFrameRef(deck.Frames, QStringLiteral("none"), QString(), table, context), QString());
    EXPECT_EQ(ResolveFrameRef(deck.Frames, QStringLiteral("box,PCC"), QString(), table, context),
              QStringLiteral("(1+6/2),(1+9/2)"));
    // The same rows are not added twice for one marker.
    table.AddRow({QStringLiteral("m"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("A"), QString()});
    table.AddRow({QStringLiteral("m"), QStringLiteral("1,1,1,1"), QStringLiteral("E"), QStringLiteral("A"), QString()});
    table.AddRow({QStringLiteral("m"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("B"), QString()});
    // Three calls leave two rows, so a difference in one value is not always enough to make a new
    // row under the same marker.
    EXPECT_EQ(table.Count(), 2);
    table.Clear();
    EXPECT_TRUE(table.IsEmpty());
    // A cleared table has its counter at 2, the width of the first marker.
    EXPECT_EQ(table.MarkerCounter(), 2);
    EXPECT_EQ(table.MakeFrameMarker(QStringLiteral("a,b")), QStringLiteral("a  ,  b"));
    // The same text gives a wider marker the second time, as each call moves the counter on. Equal
    // coordinates thus still get distinct markers.
    EXPECT_EQ(table.MakeFrameMarker(QStringLiteral("a,b")), QStringLiteral("a   ,   b"));
}

TEST(FrameReferences, CoordinatesOnRequest)
{
    struct Case {
        // Position of the wanted frame among the matches, counted from 1. With wrap it starts
        // again after the last one: of three hexes, 5 gives (5 - 1) % 3 + 1 = 2 and 7 gives 1.
        // Zero is out of range and wraps to nothing.
        int n;
        const char* reference;
        bool wrap;
        // A miss still gives as many values as the anchor would have: two for a point, four for an
        // edge or a whole frame, six for HTL. The line that receives them keeps its number of
        // items.
        const char* expected;
    };
    const Case cases[] = {
        {1, "box", false, "1,1,6,9"},
        {1, "nobox", false, "-10,-10,-10,-10"},
        {1, "nobox,PTL", false, "-10,-10"},
        {1, "nobox, hp6", false, "-10,-10"},
        {1, "nobox,HTL", false, "-10,-10,-10,-10,-10,-10"},
        {1, "nobox,ET", false, "-10,-10,-10,-10"},
        {1, "nobox,TL,1,1", false, "-10,-10,-10,-10"},
        {2, "hex*", false, "2,2,1,1"},
        {5, "hex*", false, "-10,-10,-10,-10"},
        {0, "hex*", false, "-10,-10,-10,-10"},
        {0, "hex*", true, "-10,-10,-10,-10"},
        {5, "hex*", true, "2,2,1,1"},
        {6, "hex*", true, "3,2,1,1"},
        {7, "hex*", true, "1,2,1,1"},
        {5, "nobox,PCC", true, "-10,-10"},
    };
    for (const Case& c : cases) {
        FrameDeck deck = BoxAndHexes(3);
        EXPECT_EQ(GetFrameCoords(deck.Frames, c.n, QLatin1String(c.reference), c.wrap, deck.Context()),
                  QLatin1String(c.expected))
            << c.n << " " << c.reference << " " << c.wrap;
    }
}

TEST(FrameReferences, DefinitionLines)
{
    struct Case {
        const char* line;
        bool isDefinition;
        bool allowDuplicate;
        // The name text keeps its angle brackets, since ParseFrameDefinition needs them. The slash
        // that forbids duplicates and any leading blanks are gone, but a blank before the equals
        // sign stays.
        const char* nameText;
    };
    const Case cases[] = {
        {"<box> = 1, 1, 4, 4", true, true, "<box> "},
        {"</box> = 3, 3, 1, 1", true, false, "<box>"},
        {"  </box>=3,3,1,1", true, false, "<box>"},
        {"<box%> = 1,1,4,4", false, true, ""},
        {"[label]=<box>", false, true, ""},
        {"RECTANGLE=1,<box>", false, true, ""},
        {"<box> 1,1,1,1", false, true, ""},
    };
    for (const Case& c : cases) {
        const TFrameDefinitionLine d = SplitFrameDefinitionLine(QLatin1String(c.line));
        EXPECT_EQ(d.IsDefinition, c.isDefinition) << c.line;
        // For other lines the remaining fields are left unchecked.
        if (!d.IsDefinition)
            continue;
        EXPECT_EQ(d.AllowDuplicate, c.allowDuplicate) << c.line;
        EXPECT_EQ(d.NameText, QLatin1String(c.nameText)) << c.line;
    }

    // The comma inside the quotes must not split the tag, or the definition would have six values
    // and be invalid. Blanks around the numbers are dropped.
    const TFrameDefinitionLine line = SplitFrameDefinitionLine(QStringLiteral("<box> = 1, 2 , 3,4, \"tag, one\""));
    const TFrameDefinition d = ParseFrameDefinition(line.NameText, line.Coords);
    ASSERT_TRUE(d.Valid);
    EXPECT_EQ(d.Name, QStringLiteral("box"));
    EXPECT_EQ(QStringList({d.X, d.Y, d.W, d.H}), QStringList({QStringLiteral("1"), QStringLiteral("2"),
                                                              QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(d.HasTag);
    EXPECT_EQ(d.Tag, QStringLiteral("tag, one"));

    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral("<box>"), QStringLiteral("1,2,3,4")).HasTag);
    // Four values make a frame and a fifth is its tag; three or six are refused.
    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral("<box>"), QStringLiteral("1,2,3,4,5,6")).Valid);
    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral("<box>"), QStringLiteral("1,2,3")).Valid);
    // Both brackets must be there, in the right order.
    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral("box>"), QStringLiteral("1,2,3,4")).Valid);
    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral("<box"), QStringLiteral("1,2,3,4")).Valid);
    EXPECT_FALSE(ParseFrameDefinition(QStringLiteral(">box<"), QStringLiteral("1,2,3,4")).Valid);
}

TEST(FrameReferences, TransformedFrames)
{
    FrameDeck deck;
    TFrameMeasures measures;
    // The callbacks hold the deck by reference, so it has to outlive the measures.
    measures.Evaluate = [&](const QString& text) { return deck.Value(text); };
    // A card 10 units wide and 20 high.
    measures.ParseX = [&](const QString& text) { return deck.Value(QString(text).remove(QLatin1Char('%'))) / 10; };
    measures.ParseY = [&](const QString& text) { return deck.Value(QString(text).remove(QLatin1Char('%'))) / 5; };
    struct Case {
        const char* flag;
        const char* dx;
        const char* dy;
        // What h and v mean depends on the flag. S adds them to the size, and C does so around the
        // centre: width 4 + 2 = 6 puts x at 3 - 3 = 0. F takes them as the new size. H, V and M
        // mirror the centre: V at 10 moves it from 5 to 15, so y is 15 - 3 = 12. R turns around
        // them, and N and Q leave them out of the result.
        const char* h;
        const char* v;
        // Degrees, used by R. Only the centre turns and the size stays: 90 degrees around 0,0 take
        // (3, 5) to (-5, 3), so the corner is -5 - 2 = -7 and 3 - 3 = 0.
        double angle;
        const char* expected;
    };
    // Frame 1,2,4,6: centre (3, 5).
    const Case cases[] = {
        {"", "0", "0", "0", "0", 0, "1,2,4,6"},
        {"S", "1", "-1", "2", "-1", 0, "2,1,6,5"},
        {"s", "10%", "10%", "0", "0", 0, "2,4,4,6"},
        {"C", "0", "0", "2", "0", 0, "0,2,6,6"},
        {"F", "0", "0", "2", "2", 0, "2,4,2,2"},
        {"H", "0", "0", "0", "0", 0, "-5,2,4,6"},
        {"V", "0", "0", "0", "10", 0, "1,12,4,6"},
        {"M", "0", "0", "0", "0", 0, "-5,-8,4,6"},
        {"R", "0", "0", "3", "5", 90, "1,2,4,6"},
        {"R", "0", "0", "0", "0", 90, "-7,0,4,6"},
        {"R", "0", "0", "0", "0", 30, "-1.90192379,2.83012702,4,6"},
        {"N", "1", "1", "5", "5", 0, "2,3,4,6"},
        {"Q", "1", "1", "5", "5", 0, "2,3,0,0"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(TransformFrameCoords(QStringLiteral("1, 2, 4, 6"), QLatin1String(c.dx), QLatin1String(c.dy),
                                       QLatin1String(c.flag), QLatin1String(c.h), QLatin1String(c.v), c.angle,
                                       measures, &error),
                  QLatin1String(c.expected))
            << c.flag << " " << c.angle;
        EXPECT_EQ(error, QString());
    }
    QString error;
    // Three values are no frame, so the result is empty and the error names the definition syntax.
    EXPECT_EQ(TransformFrameCoords(QStringLiteral("1,2,4"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                                   QStringLiteral("0"), QStringLiteral("0"), 0, measures, &error),
              QString());
    EXPECT_EQ(error, kFrameDefinitionSyntax);
}

TEST(FrameReferences, MazeCellsAndWalls)
{
    // A 2 x 2 maze of unit cells from (0, 0), walls 0.1 thick: top walls of
    // row 1, then per row three upright walls and two bottom walls.
    QStringList walls;
    const auto wall = [&](double x, double y, double w, double h) {
        walls.append(QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h));
    };
    wall(0, 0, 1, 0.1);
    wall(1, 0, 1, 0.1);
    // The maze functions find a wall by its place in the list, so this order matters. Indexes 0
    // and 1 are the top walls, 2 to 4 the uprights and 5 and 6 the bottoms of row 1; row 2 follows
    // with 7 to 11. That makes 2 + 2 * (3 + 2) = 12.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c <= 2; ++c)
            wall(c, r, 0.1, 1);
        wall(0, r + 1, 1, 0.1);
        wall(1, r + 1, 1, 0.1);
    }
    ASSERT_EQ(walls.size(), 12);
    // A cell is the free space between its walls: it starts behind the left and top ones at 0.1
    // and ends where the right and bottom ones begin at 1, which leaves 0.9. The arguments after
    // the walls are the maze's columns, then column and row from 1.
    EXPECT_EQ(MazeCellCoords(walls, 2, 1, 1), QStringLiteral("0.1,0.1,0.9,0.9"));
    EXPECT_EQ(MazeCellCoords(walls, 2, 2, 2), QStringLiteral("1.1,1.1,0.9,0.9"));
    EXPECT_EQ(MazeCellCoords(walls, 2, 3, 1), QString()); // no third column
    EXPECT_EQ(MazeCellCoords(walls, 2, 1, 3), QString());
    // The last argument picks the side clockwise: 1 top, 2 right, 3 bottom, 4 left. Any shared
    // wall belongs to two cells, and a side of 5 gives an empty text.
    EXPECT_EQ(MazeWallCoords(walls, 2, 2, 1, 1), QStringLiteral("1,0,1,0.1"));
    EXPECT_EQ(MazeWallCoords(walls, 2, 2, 1, 2), QStringLiteral("2,0,0.1,1"));
    EXPECT_EQ(MazeWallCoords(walls, 2, 2, 2, 3), QStringLiteral("1,2,1,0.1"));
    EXPECT_EQ(MazeWallCoords(walls, 2, 1, 2, 4), QStringLiteral("0,1,0.1,1"));
    EXPECT_EQ(MazeWallCoords(walls, 2, 1, 1, 5), QString());
}

} // namespace
