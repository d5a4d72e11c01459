// FONT, FONTRANGE, FONTALIAS and TEXTLIMIT as the build runs them: the
// deck's text state and canvas font they leave for the lines after them.
#include "TextTestSupport.h"

namespace {

// Adds nothing of its own: the deck and the Run helper come from TextDeck, and GoogleTest makes a
// new fixture object for each test.
class FontState : public TextDeck {};

TEST_F(FontState, FontSetsTheCanvasFontAndTheSwitchesOfItsLetters)
{
    // B, I, U and S go to the canvas font, while T, C, F and V set switches in the deck's run
    // state. The two groups are kept apart, which is why the next line can drop one and keep the
    // other.
    EXPECT_TRUE(Run(Cmd::FONT, QStringLiteral("Arial,12,BIUSTCFV")));
    EXPECT_EQ(deck.Run.CanvasFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(deck.Run.CanvasFont.Size, 12); // 12.5: ties to even
    EXPECT_TRUE(deck.Run.CanvasFont.Bold && deck.Run.CanvasFont.Italic && deck.Run.CanvasFont.Underline
                && deck.Run.CanvasFont.StrikeOut);
    EXPECT_TRUE(deck.Run.FontTransparent && deck.Run.FontCircular && deck.Run.FontFitSize && deck.Run.FontVertical);
    EXPECT_FALSE(deck.Run.FontHollow || deck.Run.FontBezier || deck.Run.FontPlate || deck.Run.FontAutoShrink);

    // Name and size alone keep the switches and drop the style.
    EXPECT_TRUE(Run(Cmd::FONT, QStringLiteral("Arial,10")));
    EXPECT_FALSE(deck.Run.CanvasFont.Bold || deck.Run.CanvasFont.Italic || deck.Run.CanvasFont.Underline
                 || deck.Run.CanvasFont.StrikeOut);
    EXPECT_TRUE(deck.Run.FontTransparent && deck.Run.FontCircular && deck.Run.FontFitSize);

    // Letters switch every other switch off.
    EXPECT_TRUE(Run(Cmd::FONT, QStringLiteral("Arial,10,X")));
    EXPECT_TRUE(deck.Run.FontAutoShrink);
    EXPECT_FALSE(deck.Run.FontTransparent || deck.Run.FontCircular || deck.Run.FontFitSize);
}

TEST_F(FontState, FontLetters)
{
    // H, Q and E share one arc number: 2, 3 and 1. In the pairs written here E replaces H or Q,
    // and Q replaces H. In the same way O after T leaves the text hollow and no longer
    // transparent, in small letters too.
    const struct {
        const char* Letters;
        int Arc;
        bool Transparent;
        bool Hollow;
    } cases[] = {
        {"", 0, false, false},   {"H", 2, false, false},  {"Q", 3, false, false},
        {"E", 1, false, false},  {"HE", 1, false, false}, {"QE", 1, false, false},
        {"HQ", 3, false, false}, {"T", 0, true, false},   {"TO", 0, false, true},
        {"to", 0, false, true},  {"W", 0, false, false},
    };
    for (const auto& c : cases) {
        // The state is not reset between rows, so each row also shows that its letters replace
        // those of the row before: W has to clear the hollow switch that "to" has set.
        Run(Cmd::FONT, QStringLiteral("Arial,10,") + QString::fromLatin1(c.Letters));
        EXPECT_EQ(deck.Run.FontCircleArc, c.Arc) << c.Letters;
        EXPECT_EQ(deck.Run.FontTransparent, c.Transparent) << c.Letters;
        EXPECT_EQ(deck.Run.FontHollow, c.Hollow) << c.Letters;
    }
}

TEST_F(FontState, FontColoursOutlinesStepsSpacingAndAngle)
{
    // The fields after the letters are text colour, back colour, two outline widths, two steps,
    // character spacing and angle. Outline and spacing are converted, 0.1 to 4 and 0.5 to 20,
    // whereas the angle is stored as given. A step of 1 comes out as 2, and 5 stays 5. An empty
    // spacing field keeps the default spacing and still lets the angle follow. Expressions in
    // braces are worked out inside a field: {1+1}{1+1}0000 becomes 220000.
    const struct {
        const char* Params;
        const char* Colour;
        const char* Back;
        int OutlineX, OutlineY, StepX, StepY;
        bool DefaultSpacing;
        double CharSpace;
        double Angle;
    } cases[] = {
        {"Arial,10", "#000000", "#FFFFFF", 0, 0, 3, 3, true, 0, 0},
        {"Arial,10,,#FF0000,#00FF00", "#FF0000", "#00FF00", 0, 0, 3, 3, true, 0, 0},
        {"Arial,10,,,", "#000000", "#FFFFFF", 0, 0, 3, 3, true, 0, 0},
        {"Arial,10,,#{1+1}{1+1}0000", "#220000", "#FFFFFF", 0, 0, 3, 3, true, 0, 0},
        {"Arial,10,,#000000,#FFFFFF,0.1,0.1", "#000000", "#FFFFFF", 4, 4, 3, 3, true, 0, 0},
        {"Arial,10,,#000000,#FFFFFF,0.1,0.1,1,5", "#000000", "#FFFFFF", 4, 4, 2, 5, true, 0, 0},
        {"Arial,10,,#000000,#FFFFFF,0,0,3,3,0.5", "#000000", "#FFFFFF", 0, 0, 3, 3, false, 20, 0},
        {"Arial,10,,#000000,#FFFFFF,0,0,3,3,,{10+5}", "#000000", "#FFFFFF", 0, 0, 3, 3, true, 0, 15},
    };
    for (const auto& c : cases) {
        // Back to the defaults before each row. Without this a short row such as "Arial,10" could
        // show colours or steps left by the row before it.
        deck.Run.ResetCardState();
        Run(Cmd::FONT, QString::fromLatin1(c.Params));
        EXPECT_EQ(deck.Run.FontColor, QString::fromLatin1(c.Colour)) << c.Params;
        EXPECT_EQ(deck.Run.FontBackColor, QString::fromLatin1(c.Back)) << c.Params;
        EXPECT_EQ(deck.Run.FontOutlineX, c.OutlineX) << c.Params;
        EXPECT_EQ(deck.Run.FontOutlineY, c.OutlineY) << c.Params;
        EXPECT_EQ(deck.Run.FontStepX, c.StepX) << c.Params;
        EXPECT_EQ(deck.Run.FontStepY, c.StepY) << c.Params;
        EXPECT_EQ(deck.Run.FontDefaultSpacing, c.DefaultSpacing) << c.Params;
        EXPECT_EQ(deck.Run.FontCharSpace, c.CharSpace) << c.Params;
        EXPECT_EQ(deck.Run.FontAngle, c.Angle) << c.Params;
    }
}

TEST_F(FontState, FontColourSequenceFollowsTheCardNumberAndFontRangeItsRange)
{
    // With the base range off, a sequence is counted from the card number itself: cards 1 and 3
    // take the first colour, 2 and 4 the second.
    deck.Run.BaseRangeMode = kBaseRangeOff;
    for (int card = 1; card <= 4; ++card) {
        Run(Cmd::FONT, QStringLiteral("Arial,10,,#FF0000|#00FF00"), card);
        EXPECT_EQ(deck.Run.FontColor, card % 2 ? QStringLiteral("#FF0000") : QStringLiteral("#00FF00")) << card;
    }
    // Card 2 is the first of the range 2-4.
    for (int card = 2; card <= 4; ++card) {
        // Here the place in the sequence is the card's place in the range: card 3 is second and
        // gets green, card 4 is third and starts again with red. FONT would give these cards the
        // opposite colours.
        Run(Cmd::FONTRANGE, QStringLiteral("2-4,Arial,10,,#FF0000|#00FF00"), card);
        EXPECT_EQ(deck.Run.FontColor, card % 2 ? QStringLiteral("#00FF00") : QStringLiteral("#FF0000")) << card;
    }
}

TEST_F(FontState, FontRangeActsOnlyInsideItsRange)
{
    deck.Run.BaseRangeMode = kBaseRangeOff;
    Run(Cmd::FONT, QStringLiteral("Arial,10,B,#0000FF"));
    // Outside the range the command returns false and must leave name, style and colour as the
    // FONT line set them. A half-applied line would show in one of the three checks below.
    EXPECT_FALSE(Run(Cmd::FONTRANGE, QStringLiteral("2-3,Times New Roman,20,I,#FF0000"), 1));
    EXPECT_EQ(deck.Run.CanvasFont.Name, QStringLiteral("Arial"));
    EXPECT_TRUE(deck.Run.CanvasFont.Bold);
    EXPECT_EQ(deck.Run.FontColor, QStringLiteral("#0000FF"));
    // The font name can be a sequence too; card 2 is the first of the range and takes the first
    // name.
    EXPECT_TRUE(Run(Cmd::FONTRANGE, QStringLiteral("2-3,Times New Roman|Arial,20,I,#FF0000"), 2));
    EXPECT_EQ(deck.Run.CanvasFont.Name, QStringLiteral("Times New Roman"));
    // The first test turns 12 into 12.5 before rounding; at the same ratio 20 becomes 20.83, which
    // rounds to 21.
    EXPECT_EQ(deck.Run.CanvasFont.Size, 21);
    EXPECT_TRUE(deck.Run.CanvasFont.Italic);
    EXPECT_FALSE(deck.Run.CanvasFont.Bold);
    EXPECT_EQ(deck.Run.FontColor, QStringLiteral("#FF0000"));
}

TEST_F(FontState, FontAlias)
{
    // The return value tells whether the card is in the range, not whether the word was
    // understood: "maybe" counts as applied and leaves smoothing on.
    const struct {
        const char* Params;
        int Card;
        bool Applied;
        bool Smoothing;
    } cases[] = {
        {"1,OFF", 1, true, false}, {"1,on", 1, true, true}, {"1,OFF", 2, false, true}, {"1,maybe", 1, true, true},
    };
    for (const auto& c : cases) {
        // Set before each row, because the OFF of the first row would otherwise still hold in the
        // rows after it.
        deck.Run.FontSmoothing = true;
        EXPECT_EQ(Run(Cmd::FONTALIAS, QString::fromLatin1(c.Params), c.Card), c.Applied) << c.Params;
        EXPECT_EQ(deck.Run.FontSmoothing, c.Smoothing) << c.Params;
    }
}

TEST_F(FontState, SmoothingOffLastsTheCardAndThePixelsShowIt)
{
    // FONTALIAS names card 1 alone while the text goes on both cards, so card 2 shows whether the
    // setting ended with card 1.
    const QString script = QString::fromLatin1(kDeck)
        + QStringLiteral("FONTALIAS=1,OFF\nFONT=Arial,20,,#000000\nTEXT=1-2,\"Smooth\",0,0,6,3\n");
    Build(script);
    // Counts the pixels between dark and light. Black letters without smoothing leave none, and
    // smoothed edges leave many. The red channel is enough, since grey has three equal channels.
    const auto greys = [this](int card) {
        const QImage image = deck.CardStore.Card(card);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int v = qRed(image.pixel(x, y));
                count += v > 40 && v < 215;
            }
        return count;
    };
    EXPECT_EQ(greys(1), 0);
    // A lower bound and not an exact number, because the count of edge pixels depends on the font
    // and its rasteriser.
    EXPECT_GT(greys(2), 20);
}

// The letters B and T of one line live for different times: bold is part of the canvas font and is
// carried on, while transparency belongs to the card's state and is reset.
TEST_F(FontState, CanvasFontRunsOnFromCardToCardButTheSwitchesDoNot)
{
    Build(QString::fromLatin1(kDeck) + QStringLiteral("FONT=1,Times New Roman,30,BT\n"
                                                      "FONTRANGE=1,Times New Roman,30,BT\n"));
    EXPECT_EQ(deck.Run.CanvasFont.Name, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(deck.Run.CanvasFont.Bold);
    // Built after card 1: its switches are gone, its font is still there.
    EXPECT_FALSE(deck.Run.FontTransparent);
}

TEST_F(FontState, TextLimitSwitchesAndLabels)
{
    Run(Cmd::FONT, QStringLiteral("Arial,10"));
    // After the range come the switch for TEXT, the switch for HTML text and the labels for left,
    // right, top and bottom. The labels are stored even though both switches are off, but a TEXT
    // line then creates none of them.
    Run(Cmd::TEXTLIMIT, QStringLiteral("1,OFF,OFF,L,R,T,B"));
    EXPECT_EQ(deck.Run.TextLimitLabelLeft, QStringLiteral("L"));
    EXPECT_EQ(deck.Run.TextLimitLabelBottom, QStringLiteral("B"));
    EXPECT_FALSE(deck.Run.IsLabel(QStringLiteral("[L]")));
    Run(Cmd::TEXT, QStringLiteral("1,\"A\",0,0,6,3"));
    EXPECT_FALSE(deck.Run.IsLabel(QStringLiteral("[L]")));

    // The fields left out keep their values: the labels used below are still those of the first
    // TEXTLIMIT line.
    Run(Cmd::TEXTLIMIT, QStringLiteral("1,ON"));
    EXPECT_TRUE(deck.Run.TextLimitText);
    Run(Cmd::TEXT, QStringLiteral("1,\"A\",0,0,6,3"));
    Run(Cmd::TEXT, QStringLiteral("1,\"A\",1,1,2,1"));
    // Each TEXT line adds one value to every label, so two lines give two values with one bar
    // between them.
    for (const char* label : {"[L]", "[R]", "[T]", "[B]"})
        EXPECT_EQ(deck.Run.GetLabelValue(QString::fromLatin1(label)).count(QLatin1Char('|')), 1) << label;

    // Card 1 is outside the range 2, so the OFF is not taken over.
    EXPECT_FALSE(Run(Cmd::TEXTLIMIT, QStringLiteral("2,OFF"), 1));
    EXPECT_TRUE(deck.Run.TextLimitText);
    Run(Cmd::TEXTLIMIT, QStringLiteral("1,ON,ON"));
    EXPECT_TRUE(deck.Run.TextLimitHtml);
    // The two switches are read separately. "no" is neither ON nor OFF and leaves the HTML switch
    // as it was.
    Run(Cmd::TEXTLIMIT, QStringLiteral("1,OFF,no"));
    EXPECT_FALSE(deck.Run.TextLimitText);
    EXPECT_TRUE(deck.Run.TextLimitHtml);
}

} // namespace
