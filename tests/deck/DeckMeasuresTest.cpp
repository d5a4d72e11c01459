/*
 * Checks the way from measure text to pixels and back, for cards and for the canvas. ParseX and
 * ParseY resolve expressions and percentages into the script unit; XToPixels and YToPixels then
 * apply origin, zoom and oversampling and round. The Expr and CardExpr methods join both steps and
 * draw on the remembered last rectangle when a parameter is empty. The expected numbers rest on a
 * fresh deck's card of 6 by 9 cm, which is 709 by 1063 pixels.
 */
#include "DeckTestSupport.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckMeasures, DefaultCardPixelsTieToEven)
{
    TDeck deck;
    // Half of 709 is 354.5, and a tie goes to the even neighbour; rounding half up would give 355.
    EXPECT_EQ(deck.Run.XToPixels(false, 3), 354); // 354.5
    EXPECT_EQ(deck.Script().SizeYToPixels(false, 9), 1063);
    EXPECT_DOUBLE_EQ(deck.Run.XToFloatPixels(false, 3), 354.5);
    EXPECT_EQ(deck.Run.XToPixels(false, 0), 0);
    EXPECT_EQ(deck.Script().SizeXToPixels(false, 6), 709);
}

// One measure of a deck set up by a few directives.
struct MeasureCase {
    const char* name;
    void (*setUp)(TDeck&);
    const char* text;
    double parsed; // ParseX, script unit
    int pixels;    // XToPixels of it
};

void Defaults(TDeck&) {}
void Millimetres(TDeck& d) { d.EditScript(TestKey()).Unit = 1; }
void Inches(TDeck& d) { d.EditScript(TestKey()).Unit = 2; }
// Setting ZoomX alone leaves the stored sizes as they were. The card size must be zoomed first and
// the pixel sizes computed from it afterwards.
void Zoom200(TDeck& d)
{
    d.EditScript(TestKey()).ZoomX = 200;
    d.EditScript(TestKey()).ZoomCardSize();
    d.EditScript(TestKey()).ComputePixelSizes();
}
void OriginHalf(TDeck& d) { d.Run.OriginPercentX = 50; }
// The offset is added on the way to pixels, not while parsing: the text "2" still parses to 2 but
// lands at 3 cm, pixel 354.
void OriginOffset(TDeck& d) { d.Run.OriginX = 1; }
void OriginSize(TDeck& d) { d.Run.OriginWidth = 4; }
// The factor applies before rounding: 354.5 * 2 = 709, whereas doubling the rounded 354 would give
// 708.
void Oversampled(TDeck& d) { d.EditScript(TestKey()).Oversample = 2; }
void CounterA(TDeck& d) { d.Run.Counters.IntCounters[0].Value = 50; }
void Card5(TDeck& d) { d.Run.Counters.CardNumber = 5; }

// A percentage refers to the card width in the script unit, so 50% is 3 in cm and 30 in mm. An
// origin percentage scales a plain value whole, but beside a percent term it scales that term
// alone: 1 + 3 * 0.5 = 2.5. Counters and the card number are put in before the percent sign is
// read, so card 5 turns the sign followed by 0% into 50%.
const MeasureCase kMeasures[] = {
    {"plain cm", Defaults, "3", 3, 354},
    {"expression", Defaults, "1+2", 3, 354},
    {"mm", Millimetres, "30", 30, 354},
    {"percent", Defaults, "50%", 3, 354},
    {"percent in mm", Millimetres, "50%", 30, 354},
    {"percent in inches", Inches, "50%", 3 / 2.54, 354},
    {"percent of the zoomed card", Zoom200, "50%", 3, 708},
    {"origin percentage scales a plain value", OriginHalf, "2", 1, 118},
    {"origin percentage scales only the percent term", OriginHalf, "1+50%", 2.5, 295},
    {"origin offset", OriginOffset, "2", 2, 354},
    {"origin reference size", OriginSize, "50%", 2, 236},
    {"oversampling", Oversampled, "3", 3, 709},
    {"braced percent operand", Defaults, "1+{2*5}%", 1.6, 189},
    {"counter as percent", CounterA, "A%", 3, 354},
    {"card number as percent", Card5, "\u00A70%", 3, 354},
    {"percent term first", Defaults, "50%-1", 2, 236},
    {"two percent terms", Defaults, "50%+50%", 6, 709},
    {"lower case", Defaults, " 50% ", 3, 354},
};

void CheckMeasureTable()
{
    for (const MeasureCase& c : kMeasures) {
        // Each row needs its own deck, because the set-up functions change state that would carry
        // over into the next row.
        TDeck deck;
        c.setUp(deck);
        const double parsed = deck.Run.ParseX(QString::fromUtf8(c.text));
        EXPECT_NEAR(parsed, c.parsed, 1e-9) << c.name;
        EXPECT_EQ(deck.Run.XToPixels(false, parsed), c.pixels) << c.name;
    }
}

TEST(DeckMeasures, MeasuresToPixels)
{
    CheckMeasureTable();
}

TEST(DeckMeasures, MeasuresUnderACommaLocale)
{
    // The same table with the same expected numbers: the locale in force must not affect parsing
    // or calculation.
    CommaLocaleScope locale;
    CheckMeasureTable();
}

TEST(DeckMeasures, VerticalMeasuresUseTheHeights)
{
    TDeck deck;
    EXPECT_EQ(deck.Run.ParseY(QStringLiteral("50%")), 4.5);
    // 4.5 of 9 cm is 531.5 pixels, and here the even neighbour lies above.
    EXPECT_EQ(deck.Run.YToPixels(false, 4.5), 532); // 531.5
    deck.Run.OriginY = 1;
    EXPECT_EQ(deck.Run.YToPixels(false, 3.5), 532);
    // A size takes no origin, so the offset of 1 set above adds nothing.
    EXPECT_EQ(deck.Script().SizeYToPixels(false, 3.5), 413); // 413.4
    deck.Run.OriginPercentY = 50;
    EXPECT_EQ(deck.Run.ParseY(QStringLiteral("2")), 1);
}

TEST(DeckMeasures, CanvasTargetsMeasureTheCanvas)
{
    TDeck deck;
    deck.EditScript(TestKey()).CanvasWidth = 12;
    deck.EditScript(TestKey()).ComputePixelSizes();
    // The zoom is set after the pixel sizes are computed, so the card still measures 6 cm. Half of
    // it is 3, and dividing by the zoom of 2 gives the 1.5 expected below.
    deck.EditScript(TestKey()).ZoomX = 200;
    EXPECT_EQ(deck.Run.ParseX(QStringLiteral("50%")), 1.5); // of the card, unzoomed
    deck.Run.TargetBitmap = 1;
    EXPECT_EQ(deck.Run.ParseX(QStringLiteral("50%")), 6); // of the canvas, no zoom
    deck.Run.TargetBitmap = 3;
    EXPECT_EQ(deck.Run.ParseX(QStringLiteral("50%")), 6);
    deck.EditScript(TestKey()).ZoomX = 100;
    EXPECT_EQ(deck.Run.XToPixels(true, 6), 708); // 6 of 12 cm, 708.5 pixels of 1417
}

TEST(DeckMeasures, PixelsBackToTheScriptUnit)
{
    TDeck deck;
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToX(709), 6);
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToY(1063), 9);
    deck.EditScript(TestKey()).Unit = 1;
    // The result follows the unit, so 6 cm reads as 60 mm. Zoom and oversampling are divided out
    // again: at 200 percent or at factor 2, 709 pixels are only 3 cm.
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToX(709), 60);
    deck.EditScript(TestKey()).Unit = 0;
    deck.EditScript(TestKey()).ZoomX = 200;
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToX(709), 3);
    deck.EditScript(TestKey()).ZoomX = 100;
    deck.EditScript(TestKey()).Oversample = 2;
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToX(709), 3);
    deck.Run.OriginX = 5; // the reverse ignores the origin
    EXPECT_DOUBLE_EQ(deck.Script().PixelsToX(709), 3);
}

TEST(DeckMeasures, EmptyParametersTakeTheLastElement)
{
    TDeck deck;
    EXPECT_EQ(deck.Run.ExprToPixelX(QStringLiteral("3"), false), 354);
    // An empty parameter returns the value kept from the call before.
    EXPECT_EQ(deck.Run.ExprToPixelX(QString(), false), 354);
    EXPECT_EQ(deck.Run.ExprToPixelY(QStringLiteral("1"), false), 118);
    EXPECT_EQ(deck.Run.ExprToPixelY(QString(), false), 118);
    // With the last argument true, an empty width means 0 and the result is not remembered: the
    // 118 computed two lines on leaves LastWidth at 709, the full card a fresh deck starts with.
    EXPECT_EQ(deck.Run.ExprToPixelWidth(QString(), false, true), 0);
    EXPECT_EQ(deck.Run.ExprToPixelWidth(QString(), false), 709);
    EXPECT_EQ(deck.Run.ExprToPixelWidth(QStringLiteral("1"), false, true), 118);
    EXPECT_EQ(deck.Run.LastWidth, 709);
    EXPECT_EQ(deck.Run.ExprToPixelWidth(QStringLiteral("1"), false), 118);
    EXPECT_EQ(deck.Run.LastWidth, 118);
    EXPECT_EQ(deck.Run.ExprToPixelHeight(QStringLiteral("2"), false), 236);
    EXPECT_EQ(deck.Run.ExprToPixelHeight(QString(), false), 236);
    EXPECT_DOUBLE_EQ(deck.Run.ExprToFloatPixelsX(QStringLiteral("3"), false), 354.5);
}

TEST(DeckMeasures, CardValuesOfSequences)
{
    TDeck deck;
    // The card's place in the range selects the value: card 2 is second in 1-3 and takes 2 cm, or
    // 236 pixels. With an empty range, as further down, the card number itself selects it.
    EXPECT_EQ(deck.Run.CardExprToPixelX(QStringLiteral("1-3"), QStringLiteral("1|2|3"), 2, false), 236);
    EXPECT_EQ(deck.Run.LastX, 236);
    EXPECT_EQ(deck.Run.CardExprToPixelX(QString(), QString(), 2, false), 236);
    EXPECT_EQ(deck.Run.CardExprToPixelWidth(QStringLiteral("1-3"), QStringLiteral("1|2|3"), 3, false), 354);
    EXPECT_EQ(deck.Run.LastWidth, 354);
    EXPECT_EQ(deck.Run.CardExprToPixelY(QString(), QStringLiteral("1|2"), 2, true), 236);
    EXPECT_EQ(deck.Run.CardExprToPixelHeight(QString(), QStringLiteral("1|2"), 1, true), 118);
    EXPECT_EQ(deck.Run.LastHeight, 118);

    // Card 2 takes the second x value, 1. The result holds edges rather than sizes: right is 118 +
    // 236 and bottom is 118 + 354.
    const TRect rect = deck.Run.RectToPixels(QString(), QStringLiteral("0|1"), QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), 2, true);
    EXPECT_EQ(rect, (TRect{118, 118, 354, 472}));
    const auto [w, h] = deck.Run.SizeToCm(QString(), QStringLiteral("10"), QStringLiteral("20|30"), 2, true);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 30);
    // SizeToCm answers in cm whatever the unit, so 10 mm becomes 1.
    deck.EditScript(TestKey()).Unit = 1;
    EXPECT_EQ(deck.Run.SizeToCm(QString(), QStringLiteral("10"), QStringLiteral("20"), 1, true).first, 1);
}

TEST(DeckMeasures, CardZeroIsTheCanvas)
{
    TDeck deck;
    deck.EditScript(TestKey()).CanvasWidth = 12;
    deck.EditScript(TestKey()).ComputePixelSizes();
    // Card number 0 measures against the canvas of 12 cm and 1417 pixels: 6 cm is 708.5, rounded
    // to the even 708. Card 1 measures against its own 709 pixels.
    EXPECT_EQ(deck.Run.CardExprToPixelX(QString(), QStringLiteral("6"), 0, true), 708); // half the canvas
    EXPECT_EQ(deck.Run.CardExprToPixelX(QString(), QStringLiteral("6"), 1, true), 709); // the whole card
}

TEST(DeckMeasures, FontSizes)
{
    TDeck deck;
    // 12 * 300 / 96 = 37.5, the reverse of ScaleToScreenPpi, which takes 300 to 96.
    EXPECT_DOUBLE_EQ(deck.Run.ParseFontSize(QStringLiteral("12")), 37.5);
    // A percentage refers to the card height in pixels, a tenth of 1063. The origin percentage is
    // divided out, so at 50 the size doubles to 212.6.
    EXPECT_DOUBLE_EQ(deck.Run.ParseFontSize(QStringLiteral(" 10% ")), 106.3);
    deck.Run.OriginPercentX = 50;
    EXPECT_DOUBLE_EQ(deck.Run.ParseFontSize(QStringLiteral("10%")), 212.6);
    deck.Run.OriginPercentX = 100;
    deck.EditScript(TestKey()).ZoomX = 200;
    deck.EditScript(TestKey()).Oversample = 2;
    // Zoom and oversampling both multiply: 37.5 * 2 * 2. ScaleToScreenPpi is affected by neither.
    EXPECT_DOUBLE_EQ(deck.Run.ParseFontSize(QStringLiteral("12")), 150);
    EXPECT_DOUBLE_EQ(deck.Script().ScaleToScreenPpi(300), 96);
    // A resolution of zero yields 0 instead of a division by zero.
    deck.EditScript(TestKey()).Dpi = 0;
    EXPECT_EQ(deck.Script().ScaleToScreenPpi(300), 0);
}

TEST(DeckMeasures, AdvanceLastRectLaysElementsOutInRows)
{
    TDeck deck;
    // Each step moves right by the last width. The second step would reach 1400, past the card's
    // 709, so X returns to 0 and Y grows by 500.
    deck.Run.LastWidth = 700;
    deck.Run.LastHeight = 500;
    deck.Run.AdvanceLastRect();
    EXPECT_EQ(deck.Run.LastX, 700);
    EXPECT_EQ(deck.Run.LastY, 0);
    deck.Run.AdvanceLastRect();
    EXPECT_EQ(deck.Run.LastX, 0);
    EXPECT_EQ(deck.Run.LastY, 500);
    deck.Run.AdvanceLastRect();
    deck.Run.AdvanceLastRect();
    EXPECT_EQ(deck.Run.LastY, 1000);
    deck.Run.AdvanceLastRect();
    deck.Run.AdvanceLastRect();
    EXPECT_EQ(deck.Run.LastX, 0);
    EXPECT_EQ(deck.Run.LastY, 0); // 1500 is past the card
    deck.Run.LastX = 9;
    deck.Run.LastWidth = 700; // exactly the card's width does not wrap
    deck.Run.AdvanceLastRect();
    EXPECT_EQ(deck.Run.LastX, 709);
    deck.Run.ResetLastRect();
    EXPECT_EQ(deck.Run.LastX, 0);
    EXPECT_EQ(deck.Run.LastWidth, 709);
}

TEST(DeckMeasures, DrawnElementsFillTheLimitLabels)
{
    TDeck deck;
    // Label names may come with or without brackets and in either case; they are stored in
    // brackets and found regardless of case.
    deck.Run.LimitLabelLeft = QStringLiteral("left");
    deck.Run.LimitLabelRight = QStringLiteral("[RIGHT]");
    deck.Run.LimitLabelTop = QStringLiteral("top");
    deck.Run.LimitLabelBottom = QStringLiteral("bottom");
    deck.Run.SetDrawRect(TRect{0, 0, 709, 1063});
    // The first rectangle becomes DrawRect and feeds the labels, the second is kept as an element
    // rectangle. Labels gather one value per call, joined by a bar: left is 0, then 118 / 709 * 6
    // = 0.9986 cm.
    deck.Run.SetDrawRects(TRect{118, 236, 354, 531}, TRect{1, 2, 3, 4});
    EXPECT_TRUE(deck.Run.DrawRectSet);
    EXPECT_EQ(deck.Run.DrawRect, (TRect{118, 236, 354, 531}));
    ASSERT_EQ(deck.Run.ElementRects.size(), 2u);
    EXPECT_EQ(deck.Run.ElementRects[1], (TRect{1, 2, 3, 4}));
    const int left = deck.Run.Labels.IndexOf(QStringLiteral("[LEFT]"));
    ASSERT_GE(left, 0);
    EXPECT_EQ(deck.Run.Labels.Value(left), QStringLiteral("0|0.998589562764457"));
    EXPECT_EQ(deck.Run.Labels.Value(deck.Run.Labels.IndexOf(QStringLiteral("[right]"))),
              QStringLiteral("6|2.99576868829337"));
    EXPECT_EQ(deck.Run.Labels.Value(deck.Run.Labels.IndexOf(QStringLiteral("[bottom]"))),
              QStringLiteral("9|4.49576669802446"));
    deck.Run.ClearElementRects();
    deck.Run.ClearDrawRect();
    EXPECT_TRUE(deck.Run.ElementRects.empty());
    EXPECT_EQ(deck.Run.DrawRect, TRect());
}

TEST(DeckMeasures, WithoutAllFourLimitLabelsNoneIsFilled)
{
    TDeck deck;
    deck.Run.LimitLabelLeft = QStringLiteral("left");
    // Only the left label is named, and even that one stays unset.
    deck.Run.SetDrawRect(TRect{0, 0, 10, 10});
    EXPECT_TRUE(deck.Run.Labels.IsEmpty());
}

TEST(DeckMeasures, LimitVariablesInThousandths)
{
    TDeck deck;
    // The full card of 709 pixels is 6 cm, hence 6000. Values are rounded, not cut off: 118 pixels
    // are 998.59 thousandths and give 999.
    deck.Run.DrawRect = TRect{0, 0, 709, 1063};
    deck.Run.UpdateLimitVars();
    EXPECT_EQ(deck.Run.Counters.LimitLeft, 0);
    EXPECT_EQ(deck.Run.Counters.LimitRight, 6000);
    EXPECT_EQ(deck.Run.Counters.LimitBottom, 9000);
    deck.Run.TextRect = TRect{118, 118, 354, 236};
    deck.Run.UpdateTextLimitVars();
    EXPECT_EQ(deck.Run.Counters.TextLimitLeft, 999);
    EXPECT_EQ(deck.Run.Counters.TextLimitRight, 2996);
    EXPECT_EQ(deck.Run.Counters.TextLimitBottom, 1998);
    // Unlike the limit labels of drawn elements, a text limit label is filled even when it is the
    // only one named.
    deck.Run.TextLimitLabelTop = QStringLiteral("tt");
    deck.Run.UpdateTextLimitLabels();
    EXPECT_EQ(deck.Run.Labels.Value(deck.Run.Labels.IndexOf(QStringLiteral("[TT]"))), QStringLiteral("0.999059266227658"));
}

} // namespace
