// Cards across one axis of a sheet: margins not given count as 1 cm,
// centred cards ignore the margins, the gap takes the far margin's place,
// and a sheet always holds at least one card.
#include "deck/PageGrid.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TAxisCase {
    const char* Name;
    TPageAxis Axis;
    int Cards;
};

class PageAxis : public ::testing::TestWithParam<TAxisCase> {};

TEST_P(PageAxis, CardsAlongTheAxis)
{
    EXPECT_EQ(CardsAlong(GetParam().Axis), GetParam().Cards);
}

// Fields: near margin, far margin, centred, gap, card, sheet.
const TAxisCase kAxisCases[] = {
    {"A4Across", {-1, -1, false, 0, 6.3, 21}, 3},     // 6.3 n <= 19
    {"A4Down", {-1, -1, false, 0, 8.8, 29.7}, 3},     // 8.8 n <= 27.7
    {"Landscape", {-1, -1, false, 0, 6.3, 29.7}, 4},
    {"NoMargins", {0, 0, false, 0, 7, 21}, 3},
    {"ExactFitWithMargins", {1, 1, false, 0, 9.5, 21}, 2},
    {"Centred", {-1, -1, true, 0, 7, 21}, 3},
    {"NotCentred", {-1, -1, false, 0, 7, 21}, 2},
    // The gap eats the right margin: 0.5 + 6.3 n + 0.5 (n - 1) <= 21.
    {"GapInFarMargin", {0.5, 0.5, false, 0.5, 6.3, 21}, 3},
    {"GapWiderThanMargin", {1, 0.2, false, 1, 4, 21}, 4},
    {"CardWiderThanSheet", {-1, -1, false, 0, 30, 21}, 1},
    {"NoRoomForCards", {15, 10, false, 0, 5, 21}, 1},
    {"CardOfNoSize", {-1, -1, false, 0, 0, 21}, 1},
    {"NegativeSheet", {-1, -1, false, 0, 6, -5}, 1},
    {"TinyCards", {0, 0, false, 0, 1e-12, 21}, std::numeric_limits<int>::max()},
    {"TinyCardsWithMargins", {1, 1, false, 0, 1e-12, 21}, std::numeric_limits<int>::max() - 1},
};

INSTANTIATE_TEST_SUITE_P(Sheets, PageAxis, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<TAxisCase>& info) { return std::string(info.param.Name); });

TEST(PageGrid, CardsPerPageDoNotOverflow)
{
    const TPageGrid grid = MakePageGrid({0, 0, false, 0, 1e-12, 21}, {0, 0, false, 0, 1e-12, 29.7});
    EXPECT_EQ(grid.CardsPerPage(), qint64(std::numeric_limits<int>::max()) * std::numeric_limits<int>::max());
    EXPECT_EQ(MakePageGrid({-1, -1, false, 0, 6, 21}, {-1, -1, false, 0, 9, 29.7}).CardsPerPage(), 9);
}

} // namespace
