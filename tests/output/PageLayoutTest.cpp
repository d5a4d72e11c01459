// The layout of the page settings: columns and rows, margins, centring,
// the saved right margin, landscape sheets, header bands and the guide
// positions, on plain settings (lengths in centimetres, results in
// thousandths of a millimetre).
#include "output/PageLayout.h"

#include "deck/TDeck.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The 3 x 3 sheet: A4 portrait, margins not given, 6.3 x 8.8 cm cards.
TDeckSettings A4Poker()
{
    TDeckSettings s;
    s.PageWidth = 21;
    s.PageHeight = 29.7;
    s.PagePortrait = true;
    s.CardWidth = 6.3;
    s.CardHeight = 8.8;
    return s;
}

struct TLayoutCase {
    const char* Name;
    std::function<void(TDeckSettings&, TLayoutExtras&)> Change;
    std::function<void(const TPageLayout&)> Check;
};

const TLayoutCase kCases[] = {
    {"A4_three_by_three", [](TDeckSettings&, TLayoutExtras&) {},
     [](const TPageLayout& l) {
         EXPECT_EQ(l.Columns, 3);
         EXPECT_EQ(l.Rows, 3);
         EXPECT_EQ(l.PaperWidth, 210000);
         EXPECT_EQ(l.PaperHeight, 297000);
         EXPECT_EQ(l.MarginLeft, 10000);
         EXPECT_EQ(l.MarginTop, 10000);
         EXPECT_EQ(l.ColumnPositions, (std::vector<double>{10000, 73000, 136000}));
         EXPECT_TRUE(l.GuideXs.empty()) << "BORDER NONE and no GAP line make no guide";
         EXPECT_TRUE(l.GuideYs.empty());
     }},
    {"centred_across_has_equal_margins",
     [](TDeckSettings& s, TLayoutExtras&) { s.PageCenterH = true; },
     [](const TPageLayout& l) {
         EXPECT_EQ(l.Columns, 3);
         // 21 - 3 x 6.3 = 2.1 cm shared by both sides.
         EXPECT_DOUBLE_EQ(l.MarginLeft, 10500);
         EXPECT_DOUBLE_EQ(l.MarginRight, 10500);
         EXPECT_DOUBLE_EQ(l.ColumnPositions.front(), 10500);
     }},
    {"centred_down_with_script_margins_widened",
     [](TDeckSettings& s, TLayoutExtras&) {
         s.PageCenterV = true;
         s.MarginTop = 2;
         s.MarginBottom = 0.5;
     },
     [](const TPageLayout& l) {
         // Centred from no margins the cards would come within 1.65 cm of
         // the top; both margins become the larger script margin, 2 cm,
         // which leaves 2 rows, centred between them.
         EXPECT_EQ(l.Rows, 2);
         EXPECT_DOUBLE_EQ(l.MarginTop, 60500);
         EXPECT_DOUBLE_EQ(l.MarginBottom, 60500);
     }},
    {"gap_wider_than_right_margin_saves_it",
     [](TDeckSettings& s, TLayoutExtras&) {
         s.GapX = 1;
         s.MarginRight = 0.5;
     },
     [](const TPageLayout& l) {
         EXPECT_TRUE(l.RightMarginSaved);
         EXPECT_EQ(l.SavedMargin, 5000);
         EXPECT_EQ(l.MarginRight, 0);
         EXPECT_EQ(l.HGap, 10000);
     }},
    {"landscape_sheet_is_as_wide_as_the_page_height",
     [](TDeckSettings& s, TLayoutExtras&) { s.PagePortrait = false; },
     [](const TPageLayout& l) {
         EXPECT_EQ(l.PaperWidth, 297000);
         EXPECT_EQ(l.PaperHeight, 210000);
         EXPECT_EQ(l.Columns, 4);
         EXPECT_EQ(l.Rows, 2);
     }},
    {"header_band_takes_the_top_margin",
     [](TDeckSettings& s, TLayoutExtras& x) {
         s.MarginTop = 2;
         x.HeaderShown = true;
     },
     [](const TPageLayout& l) {
         EXPECT_EQ(l.HeaderHeight, 20000);
         EXPECT_EQ(l.MarginTop, 0);
         EXPECT_EQ(l.FirstRowTop(), 20000);
         EXPECT_EQ(l.FooterHeight, 0);
     }},
    {"page_narrower_than_a_card_has_no_column",
     [](TDeckSettings& s, TLayoutExtras&) { s.PageWidth = 5; },
     [](const TPageLayout& l) {
         EXPECT_EQ(l.Columns, 0);
         EXPECT_FALSE(l.HasRoom());
     }},
    {"card_of_no_size_divides_nothing_by_zero",
     [](TDeckSettings& s, TLayoutExtras&) {
         s.CardWidth = 0;
         s.MarginLeft = 0;
     },
     [](const TPageLayout& l) { EXPECT_EQ(l.Columns, 0); }},
    {"vertical_gap_shifts_last_row_with_old_rule",
     [](TDeckSettings& s, TLayoutExtras&) { s.GapY = 0.5; },
     [](const TPageLayout& l) {
         EXPECT_TRUE(l.LastRowShift);
         EXPECT_EQ(l.RowPitch, 93000);
         EXPECT_EQ(l.LastRowOffset, 5000);
         EXPECT_EQ(l.RowsBeforeLastRow, l.Columns * (l.Rows - 1));
         EXPECT_EQ(l.CardsPerPage, l.Columns * l.Rows);
     }},
    {"new_rule_counts_the_edges",
     [](TDeckSettings& s, TLayoutExtras& x) {
         x.AreaCardOld = false;
         s.PageEdgeActive = true;
         s.PageEdgeColor = QStringLiteral("#FF0000");
         s.PageEdgeLeft = 1;
     },
     [](const TPageLayout& l) {
         // 21 - 1 (edge) - 2 (margins) leaves room for 2 cards only.
         EXPECT_EQ(l.Columns, 2);
         EXPECT_TRUE(l.EdgesOn);
         EXPECT_EQ(l.EdgeLeft, 10000);
     }},
};

class PageLayoutCases : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(PageLayoutCases, Layout)
{
    TDeckSettings settings = A4Poker();
    TLayoutExtras extras;
    GetParam().Change(settings, extras);
    GetParam().Check(SetupLayout(settings, extras));
}

INSTANTIATE_TEST_SUITE_P(Settings, PageLayoutCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TLayoutCase>& info) { return info.param.Name; });

// The guide positions of a 3 x 3 sheet with BORDER marks and a GAP line.
TEST(PageLayout, GuidePositionsOfCardEdgesAndGapMiddles)
{
    TDeckSettings s = A4Poker();
    s.BorderGuideType = kGuideMark;
    s.GapX = 0.4;
    s.GapY = 0;
    s.GapLineV = true;
    s.GapGuideType = kGuideSolid;
    TLayoutExtras extras;
    extras.BorderMarkCm = 0.5;
    const TPageLayout l = SetupLayout(s, extras);
    ASSERT_EQ(l.Columns, 2) << "a 0.4 cm gap leaves room for two columns";
    std::vector<std::pair<qint64, QChar>> xs;
    for (const TGuidePosition& g : l.GuideXs)
        xs.emplace_back(g.Position, g.Kind);
    // L at the first card, R at its right edge, C in the gap, L at the
    // second card, R at its right edge.
    const std::vector<std::pair<qint64, QChar>> expected{
        {10000, QLatin1Char('L')}, {73000, QLatin1Char('R')}, {75000, QLatin1Char('C')},
        {77000, QLatin1Char('L')}, {140000, QLatin1Char('R')}};
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(l.GuideXs[0].Guide.Size, 5000);
    EXPECT_EQ(l.GuideXs[2].Guide.Kind, 1);
    std::vector<qint64> ys;
    for (const TGuidePosition& g : l.GuideYs)
        ys.push_back(g.Position);
    EXPECT_EQ(ys, (std::vector<qint64>{10000, 98000, 186000, 274000}));
}

// The deck's own column and row count agrees with the layout on the usual sheets.
TEST(PageLayout, AgreesWithTheDecksPageGrid)
{
    for (const double width : {21.0, 29.7, 15.0}) {
        TDeckSettings s = A4Poker();
        s.PageWidth = width;
        const TPageLayout l = SetupLayout(s, TLayoutExtras());
        TDeck deck;
        static_cast<TDeckSettings&>(deck.EditScript(TestKey())) = s;
        EXPECT_EQ(l.Columns, deck.Script().PageColumns()) << width;
        EXPECT_EQ(l.Rows, deck.Script().PageRows()) << width;
    }
}

TEST(PageLayout, MirroredEvenPagesMoveByTheMarginDifference)
{
    TDeckSettings s = A4Poker();
    s.MarginLeft = 2;
    s.MarginRight = 1;
    s.GapX = 0.5;
    s.PageMirrorMargins = true;
    const TPageLayout l = SetupLayout(s, TLayoutExtras());
    EXPECT_EQ(l.ShiftX(1), 0);
    // The right margin less the gap, minus the left margin, plus the gap.
    EXPECT_EQ(l.ShiftX(2), (10000 - 5000) - 20000 + 5000);
}

} // namespace
