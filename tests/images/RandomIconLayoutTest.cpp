// Random layouts of edge-matching tiles: every placed tile's edges match its
// neighbours and the border on square and hexagonal grids, a seed repeats
// its layout, turned tiles are written with "+" pieces, and a layout that
// cannot be completed stops after its bound of tries.
#include "images/icons/RandomIconLayout.h"
#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
    int Tile = -1; // -1: empty or blank
    int Rotation = 0;
};

// The key string read back into a grid of one-character keys.
std::vector<Placed> ReadKeys(const QString& keys, const std::vector<TLayoutTile>& tiles)
{
    std::vector<Placed> cells;
    int turns = 0;
    for (QChar c : keys) {
        if (c == u'+') {
            ++turns;
            continue;
        }
        Placed cell;
        for (size_t t = 0; t < tiles.size(); ++t)
            if (tiles[t].Key == QString(c))
                cell.Tile = int(t);
        cell.Rotation = turns;
        turns = 0;
        cells.push_back(cell);
    }
    return cells;
}

QChar EdgeOf(const std::vector<TLayoutTile>& tiles, const Placed& cell, int edge)
{
    return RotateBoundary(tiles[size_t(cell.Tile)].Boundary, cell.Rotation)[edge - 1];
}

// Each pair of neighbouring placed tiles, and each placed tile on the
// outside, checked. Square grids: edges top, right, bottom, left.
// Flat-top hexagons (odd columns half a cell lower): top, upper right,
// lower right, bottom, lower left, upper left.
::testing::AssertionResult AllEdgesMatch(const QString& keys, const std::vector<TLayoutTile>& tiles, int columns,
                                        bool square, QChar border)
{
    const std::vector<Placed> cells = ReadKeys(keys, tiles);
    const int rows = int((cells.size() + size_t(columns) - 1) / size_t(columns));
    const auto at = [&](int r, int c) -> const Placed* {
        if (r < 0 || c < 0 || c >= columns || r >= rows || size_t(r * columns + c) >= cells.size())
            return nullptr;
        const Placed* p = &cells[size_t(r * columns + c)];
        return p->Tile >= 0 ? p : nullptr;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Placed* here = at(r, c);
            if (!here)
                continue;
            struct Side {
                int dr, dc, edge;
            };
            std::vector<Side> sides;
            if (square)
                sides = {{-1, 0, 1}, {0, 1, 2}, {1, 0, 3}, {0, -1, 4}};
            else if (c % 2 == 0)
                sides = {{-1, 0, 1}, {-1, 1, 2}, {0, 1, 3}, {1, 0, 4}, {0, -1, 5}, {-1, -1, 6}};
            else
                sides = {{-1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {1, 0, 4}, {1, -1, 5}, {0, -1, 6}};
            const int count = square ? 4 : 6;
            for (const Side& s : sides) {
                const int nr = r + s.dr;
                const int nc = c + s.dc;
                const bool outside = nr < 0 || nc < 0 || nc >= columns || nr >= rows;
                const QChar mine = EdgeOf(tiles, *here, s.edge);
                if (outside) {
                    // Only the four straight sides carry the border on hexagons here.
                    if (!border.isNull() && (square || s.edge == 1 || s.edge == 4) && mine != border)
                        return ::testing::AssertionFailure() << "border at " << r << "," << c << " edge " << s.edge;
                    continue;
                }
                const Placed* other = at(nr, nc);
                const int facing = (s.edge - 1 + count / 2) % count + 1;
                if (other && EdgeOf(tiles, *other, facing) != mine)
                    return ::testing::AssertionFailure() << "edge " << s.edge << " at " << r << "," << c;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<TLayoutTile> SquareTiles()
{
    return {{"A", "AABB", 4}, {"B", "ABAB", 4}, {"C", "AAAA", 4},
            {"D", "BBBB", 4}, {"E", "ABBB", 4}, {"F", "AAAB", 4}};
}

TEST(RandomIconLayout, PlacedTilesMatchOnSeveralSeeds)
{
    const std::vector<TLayoutTile> tiles = SquareTiles();
    TIconLayoutRequest request;
    request.LayoutWidth = 6;
    for (quint32 seed : {1u, 2u, 3u, 42u, 1234u}) {
        TRandom random(seed);
        const TIconLayout layout = LayoutIcons(tiles, request, random);
        EXPECT_TRUE(AllEdgesMatch(layout.Keys, tiles, 6, true, QChar())) << seed;
        EXPECT_EQ(layout.Tries, 1);
    }
}

TEST(RandomIconLayout, BorderIsRespected)
{
    const std::vector<TLayoutTile> tiles = SquareTiles();
    TIconLayoutRequest request;
    request.LayoutWidth = 4;
    request.Border = QStringLiteral("A");
    for (quint32 seed : {5u, 6u, 7u}) {
        TRandom random(seed);
        const TIconLayout layout = LayoutIcons(tiles, request, random);
        EXPECT_TRUE(AllEdgesMatch(layout.Keys, tiles, 4, true, u'A')) << seed;
    }
}

TEST(RandomIconLayout, HexagonalTilesMatchTheirNeighbours)
{
    const std::vector<TLayoutTile> tiles = {{"A", "AAAAAA", 5}, {"B", "AABBBB", 5}, {"C", "ABABAB", 5},
                                            {"D", "BBBBBB", 5}};
    TIconLayoutRequest request;
    request.LayoutWidth = 5;
    request.Square = false;
    request.FlatTop = true;
    for (quint32 seed : {1u, 9u, 77u}) {
        TRandom random(seed);
        const TIconLayout layout = LayoutIcons(tiles, request, random);
        EXPECT_TRUE(AllEdgesMatch(layout.Keys, tiles, 5, false, QChar())) << seed;
    }
    // Pointed tops: every tile of one kind fits anywhere, so the layout is full.
    request.FlatTop = false;
    TRandom random(3);
    const TIconLayout layout = LayoutIcons({{"H", "AAAAAA", 12}}, request, random);
    EXPECT_EQ(layout.Keys, QString(12, u'H'));
}

TEST(RandomIconLayout, ASeedRepeatsItsLayout)
{
    TIconLayoutRequest request;
    request.LayoutWidth = 6;
    TRandom first(99);
    TRandom second(99);
    EXPECT_EQ(LayoutIcons(SquareTiles(), request, first).Keys, LayoutIcons(SquareTiles(), request, second).Keys);
}

TEST(RandomIconLayout, TilesWithoutBoundaryFillTheGridUnturned)
{
    TIconLayoutRequest request;
    request.LayoutWidth = 3;
    TRandom random(1);
    const TIconLayout layout = LayoutIcons({{"A", "", 4}, {"B", "", 3}}, request, random);
    EXPECT_EQ(layout.Keys.size(), 7); // three rows, the last holding one tile
    EXPECT_EQ(layout.Keys.count(u'A'), 4);
    EXPECT_FALSE(layout.Keys.contains(u'+'));
    // A number of 0 keeps a tile out.
    const TIconLayout none = LayoutIcons({{"A", "", 0}, {"B", "", 2}}, request, random);
    EXPECT_EQ(none.Keys, QStringLiteral("BB"));
}

TEST(RandomIconLayout, TurnedTileIsPrecededByItsTurns)
{
    // Only two turns of ABCD (CDAB) meet a border C, D, A, B.
    TIconLayoutRequest request;
    request.LayoutWidth = 1;
    request.KeyLength = 2;
    request.Border = QStringLiteral("C|D|A|B");
    TRandom random(1);
    EXPECT_EQ(LayoutIcons({{"XY", "ABCD", 1}}, request, random).Keys, QStringLiteral("++++XY"));
}

TEST(RandomIconLayout, RotationsAndBorderEdges)
{
    EXPECT_EQ(RotateBoundary(QStringLiteral("ABCD"), 1), QStringLiteral("DABC"));
    EXPECT_EQ(RotateBoundary(QStringLiteral("ABCD"), 2), QStringLiteral("CDAB"));
    EXPECT_EQ(RotateBoundary(QStringLiteral("ABCD"), 4), QStringLiteral("ABCD"));
    EXPECT_EQ(RotateBoundary(QStringLiteral("ABCD|BCDA"), 3), QStringLiteral("BCDA"));
    EXPECT_EQ(BorderEdge(QStringLiteral("AB C"), 5, 4), QStringLiteral("BBBB"));
    EXPECT_EQ(BorderEdge(QStringLiteral("AB C"), 2, 4), QString());
    EXPECT_EQ(BorderEdge(QString(), 0, 6), QString());
    EXPECT_TRUE(TileFits(QStringLiteral("ABCD"), {QStringLiteral("xxAx"), QString(), QString(), QStringLiteral("xDxx")}));
    EXPECT_FALSE(TileFits(QStringLiteral("ABCD"), {QStringLiteral("xxBx"), QString(), QString(), QString()}));
    EXPECT_TRUE(TileFits(QString(), {QStringLiteral("ZZZZ"), QString(), QString(), QString()}));
}

TEST(RandomIconLayout, ImpossibleLayoutWithQStopsAfterItsBound)
{
    // A tile with A on every edge never meets a border of B.
    TIconLayoutRequest request;
    request.LayoutWidth = 2;
    request.Border = QStringLiteral("B");
    request.RepeatUntilAllUsed = true;
    request.MaxTries = 50;
    TRandom random(1);
    const TIconLayout layout = LayoutIcons({{"A", "AAAA", 4}}, request, random);
    EXPECT_TRUE(layout.GaveUp);
    EXPECT_EQ(layout.Tries, 50);
    EXPECT_EQ(layout.Keys, QStringLiteral("    "));
    // Without Q the layout keeps its holes after one try.
    request.RepeatUntilAllUsed = false;
    const TIconLayout once = LayoutIcons({{"A", "AAAA", 4}}, request, random);
    EXPECT_FALSE(once.GaveUp);
    EXPECT_EQ(once.Tries, 1);
}

} // namespace
