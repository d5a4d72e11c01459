// The report's page decorations: labels sorted into their alignment's list,
// an unknown alignment adding nothing, and the page picture's flags.
#include "deck/TDeckReport.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckReport, LabelsGoToTheListOfTheirAlignment)
{
    TDeckReport report;
    report.AddHeaderLabel(QStringLiteral("LEFT"), {QStringLiteral("1"), QStringLiteral("a"), {}, 10, 0, 0});
    report.AddHeaderLabel(QStringLiteral("RIGHT"), {QString(), QStringLiteral("b"), {}, 10, 0, 0});
    // Alignment names are matched in exact upper case, so "left" is unknown and its label is
    // dropped. That is why the left list below holds one label and not two.
    report.AddHeaderLabel(QStringLiteral("left"), {QString(), QStringLiteral("c"), {}, 10, 0, 0});
    report.AddFooterLabel(QStringLiteral("CENTER"), {QString(), QStringLiteral("d"), {}, 12, 1, 255});
    // An assertion that stops the test, since the next line reads element 0 and an empty list
    // would make that access invalid.
    ASSERT_EQ(report.HeaderLabels(TLabelAlign::Left).size(), 1u);
    EXPECT_EQ(report.HeaderLabels(TLabelAlign::Left)[0].Text, "a");
    EXPECT_EQ(report.HeaderLabels(TLabelAlign::Right).size(), 1u);
    EXPECT_TRUE(report.HeaderLabels(TLabelAlign::Center).empty());
    ASSERT_EQ(report.FooterLabels(TLabelAlign::Center).size(), 1u);
    EXPECT_EQ(report.FooterLabels(TLabelAlign::Center)[0].FontSize, 12);

    // Header and footer labels are separate stores: clearing the header must leave the centred
    // footer label in place.
    report.ClearHeaderLabels();
    EXPECT_TRUE(report.HeaderLabels(TLabelAlign::Left).empty());
    EXPECT_EQ(report.FooterLabels(TLabelAlign::Center).size(), 1u);
}

TEST(DeckReport, ClearingTheDecorationsRemovesThePagePicture)
{
    TDeckReport report;
    report.SetPageImage(QStringLiteral("back.png"));
    report.SetPageImageProportional(true);
    report.SetPageImageSkipEven(true);
    report.SetPageImageSkipOdd(true);
    // A label with no text still takes a place in its list, so the empty list after the clearing
    // proves a removal.
    report.AddFooterLabel(QStringLiteral("LEFT"), {});
    report.ClearDecorations();
    EXPECT_TRUE(report.PageImage().isEmpty());
    // The three flags were set to true above, so each must go back to false along with the
    // picture's name. A flag left behind would apply to the next picture set on the same report.
    EXPECT_FALSE(report.PageImageProportional() || report.PageImageSkipEven() || report.PageImageSkipOdd());
    EXPECT_TRUE(report.FooterLabels(TLabelAlign::Left).empty());
}

} // namespace
