// The orders of FRAMELIST's items, the walk of FRAMEPATH and the tags of
// frames, on small grids whose frames are numbered in reading order.
#include "FrameTestSupport.h"

#include "frames/FrameOrderings.h"
#include "frames/FramePath.h"
#include "frames/FrameTags.h"

#include <gtest/gtest.h>

namespace {

// The coordinate texts of a columns x rows grid of unit cells, row by row.
QStringList GridCoords(int columns, int rows)
{
    QStringList coords;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            coords.append(QStringLiteral("%1,%2,1,1").arg(c).arg(r));
    return coords;
}

// The reading-order numbers (from 1) of the ordered texts.
QString Numbers(const QStringList& ordered, const QStringList& grid)
{
    QStringList numbers;
    for (const QString& text : ordered)
        numbers.append(QString::number(grid.indexOf(text) + 1));
    return numbers.join(QLatin1Char(' '));
}

TEST(FrameOrderings, ThreeByThreeGridByPrefixes)
{
    struct Case {
        const char16_t* prefixes;
        const char* order;
    };
    const Case cases[] = {
        {u"$", "1 2 3 6 5 4 7 8 9"},
        {u"\u00A3", "3 2 1 6 5 4 9 8 7"},
        {u"%", "1 4 7 2 5 8 3 6 9"},
        {u"%$", "1 4 7 8 5 2 3 6 9"},
        {u"%\u00A3", "7 4 1 8 5 2 9 6 3"},
        {u"#", "1 2 3 6 9 8 7 4 5"},
        {u"%#", "1 4 7 8 9 6 3 2 5"},
        // With "£", the rows of what "#" or "$" gave are taken right to left.
        {u"#\u00A3", "3 2 1 6 9 8 5 7 4"},
        {u"$\u00A3", "3 2 1 6 5 4 9 8 7"},
        // "#" wins over "$", and with "%" over "$" and "£".
        {u"#$", "1 2 3 6 9 8 7 4 5"},
        {u"%#$\u00A3", "1 4 7 8 9 6 3 2 5"},
        // Without an ordering prefix the list keeps its order.
        {u"", "1 2 3 4 5 6 7 8 9"},
        {u"-+", "1 2 3 4 5 6 7 8 9"},
    };
    const QStringList grid = GridCoords(3, 3);
    for (const Case& c : cases) {
        QStringList frames = grid;
        OrderByPrefixes(frames, QString::fromUtf16(c.prefixes));
        EXPECT_EQ(Numbers(frames, grid), QString::fromLatin1(c.order)) << QString::fromUtf16(c.prefixes).toStdString();
    }
}

TEST(FrameOrderings, TiesKeepTheEarlierFrameAndUnreadableTextsCountAsTheOrigin)
{
    // Two frames at one place: the earlier one first, whatever the ordering.
    const QStringList same{QStringLiteral("1,1,2,2"), QStringLiteral("1,1,5,5"), QStringLiteral("0,0,1,1")};
    QStringList columns = same;
    OrderColumns(columns);
    EXPECT_EQ(columns, QStringList({QStringLiteral("0,0,1,1"), QStringLiteral("1,1,2,2"), QStringLiteral("1,1,5,5")}));
    QStringList spiral = same;
    OrderSpiralClockwise(spiral);
    EXPECT_EQ(spiral, columns);
    // A text without four numbers stands at 0,0.
    QStringList odd{QStringLiteral("2,0,1,1"), QStringLiteral("(1+1),3,1,1"), QStringLiteral("1,0,1,1")};
    OrderColumns(odd);
    EXPECT_EQ(odd.first(), QStringLiteral("(1+1),3,1,1"));
    // The widths and heights play no part: a row of frames of different sizes.
    QStringList row{QStringLiteral("0,0,5,1"), QStringLiteral("5,0,1,9"), QStringLiteral("6,0,2,2")};
    OrderRowsReversed(row);
    EXPECT_EQ(row, QStringList({QStringLiteral("6,0,2,2"), QStringLiteral("5,0,1,9"), QStringLiteral("0,0,5,1")}));
    QStringList empty;
    OrderSpiralCounterClockwise(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// A grid of unit cells named G1 .. G(columns x rows) in reading order, all of
// the group GRID.
void DefineGrid(FrameDeck& deck, int columns, int rows)
{
    const QStringList coords = GridCoords(columns, rows);
    for (int i = 0; i < coords.size(); ++i) {
        const QStringList c = coords[i].split(QLatin1Char(','));
        deck.Define(QStringLiteral("G%1").arg(i + 1), c[0], c[1], c[2], c[3], QStringLiteral("GRID"));
    }
}

QString PathNumbers(const QStringList& path)
{
    return Numbers(path, GridCoords(3, 3));
}

TEST(FramePath, WalksThroughNeighboursByFlags)
{
    struct Case {
        const char* start;
        const char* end;
        const char* flags;
        const char* exclusions;
        const char* path;
        const char* left; // the frames left afterwards
    };
    const char* all = "G1 G2 G3 G4 G5 G6 G7 G8 G9";
    const Case cases[] = {
        // Right and down cost the same from G1: right comes first.
        {"g1", "g9", "", "", "1 2 3 6 9", all},
        {"G1", "G3", "", "", "1 2 3", all},
        {"G7", "G3", "", "", "7 4 1 2 3", all},
        {"G1", "G9", "F", "", "2 3 6 9", all},
        {"G1", "G9", "L", "", "1 2 3 6", all},
        {"G1", "G9", "FL", "", "2 3 6", all},
        // Straight distances: from G2 down is nearer to G9 than right.
        {"G1", "G9", "T", "", "1 2 5 6 9", all},
        // S deletes the start frame unless the exclusions hold it.
        {"G1", "G3", "S", "", "1 2 3", "G2 G3 G4 G5 G6 G7 G8 G9"},
        {"G1", "G3", "S", "G1", "1 2 3", all},
        {"G1", "G3", "SE", "G*", "1 2 3", all},
        {"G1", "G3", "E", "", "1 2 3", "G1 G2 G4 G5 G6 G7 G8 G9"},
        // D deletes the frames walked through, except the excluded ones.
        {"G1", "G9", "D", "G3", "1 2 3 6 9", "G1 G3 G4 G5 G7 G8 G9"},
        // Unknown frames: no path and nothing deleted.
        {"G1", "X", "S", "", "", all},
        {"X", "G1", "E", "", "", all},
    };
    for (const Case& c : cases) {
        FrameDeck deck;
        DefineGrid(deck, 3, 3);
        const QStringList path =
            FindFramePath(deck.Frames, QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                          QString::fromLatin1(c.exclusions), FramePathOptions(QString::fromLatin1(c.flags)), deck.Context());
        const QString label = QStringLiteral("%1 %2 %3").arg(c.start, c.end, c.flags);
        EXPECT_EQ(PathNumbers(path), QString::fromLatin1(c.path)) << label.toStdString();
        EXPECT_EQ(deck.Names().join(QLatin1Char(' ')), QString::fromLatin1(c.left)) << label.toStdString();
    }
}

TEST(FramePath, RepeatedWalksWithDFindOtherPathsAndAStuckWalkIsEmpty)
{
    FrameDeck deck;
    DefineGrid(deck, 3, 3);
    const TFramePathOptions d = FramePathOptions(QStringLiteral("d"));
    EXPECT_EQ(PathNumbers(FindFramePath(deck.Frames, QStringLiteral("G1"), QStringLiteral("G9"), QString(), d,
                                        deck.Context())),
              QStringLiteral("1 2 3 6 9"));
    EXPECT_EQ(PathNumbers(FindFramePath(deck.Frames, QStringLiteral("G1"), QStringLiteral("G9"), QString(), d,
                                        deck.Context())),
              QStringLiteral("1 4 5 8 9"));
    // G1 is cut off now: G2 and G4 are gone.
    EXPECT_TRUE(FindFramePath(deck.Frames, QStringLiteral("G1"), QStringLiteral("G9"), QString(), d, deck.Context())
                    .isEmpty());
    // Frames of another group are no neighbours.
    FrameDeck mixed;
    mixed.Define(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("ONE"));
    mixed.Define(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("TWO"));
    EXPECT_TRUE(FindFramePath(mixed.Frames, QStringLiteral("A"), QStringLiteral("B"), QString(), TFramePathOptions(),
                              mixed.Context())
                    .isEmpty());
}

TEST(FrameTags, TagsGoRoundTheSelectedFrames)
{
    FrameDeck deck;
    DefineGrid(deck, 2, 2);
    deck.Define(QStringLiteral("other"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("1"),
                QStringLiteral("1"));
    TFrameTags tags;
    TagFrames(deck.Frames, tags, QStringLiteral("g*"), QStringLiteral("red|blue"), deck.Context());
    EXPECT_EQ(FrameTagsText(deck.Frames, tags, QStringLiteral("G*"), deck.Context()), QStringLiteral("red|blue|red|blue"));
    EXPECT_EQ(tags.Get(QStringLiteral("g3")), QStringLiteral("red"));
    // A frame without a tag gives an empty item; a new tag replaces the old.
    tags.Set(QStringLiteral("G2"), QStringLiteral("#FF0000"));
    EXPECT_EQ(FrameTagsText(deck.Frames, tags, QStringLiteral("*"), deck.Context()),
              QStringLiteral("red|#FF0000|red|blue|"));
    // One tag for all; quotes around the whole sequence go.
    TagFrames(deck.Frames, tags, QStringLiteral("G?"), QStringLiteral("\"a b|c\""), deck.Context());
    EXPECT_EQ(FrameTagsText(deck.Frames, tags, QStringLiteral("G*"), deck.Context()), QStringLiteral("a b|c|a b|c"));
    TagFrames(deck.Frames, tags, QStringLiteral("other"), QString(), deck.Context());
    EXPECT_EQ(tags.Get(QStringLiteral("OTHER")), QString());
    EXPECT_EQ(FrameTagsText(deck.Frames, tags, QStringLiteral("none*"), deck.Context()), QString());
}

} // namespace
