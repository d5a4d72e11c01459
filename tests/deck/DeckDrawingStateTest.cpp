/*
 * Fixes the starting values of a deck's drawing state and which of them its two resets bring back.
 * The reset between cards restores styles and the Beziers path but keeps the colour registers,
 * while the reset for a validation clears the registers and leaves the path flag alone. The reset
 * tests change fields, call the reset and compare with the defaults. The remaining tests cover the
 * plain pen check, the reading of key levels, gradient bands and the lookup of registers by
 * letter.
 */
#include "deck/DeckDrawingState.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

namespace {

// The literals pin the defaults themselves. Comparing a reset state with a fresh object, as is
// done further down for the font colours, would not notice a default that had changed in both.
TEST(DeckDrawingState, DefaultsOfANewDeck)
{
    const TDeckDrawingState state;
    EXPECT_TRUE(state.FontDefaultSpacing);
    EXPECT_EQ(state.FontColor, QStringLiteral("#000000"));
    EXPECT_EQ(state.FontBackColor, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(state.FontStepX, 3);
    // This is the largest 32-bit signed integer, so no int can exceed it.
    EXPECT_EQ(state.HtmlMinFontSize, 2147483647);
    EXPECT_TRUE(state.BeziersFirst);
    EXPECT_EQ(state.ChromaKeyMode, kKeyTopLeft);
    // Colours and levels start with one entry each, white with level 0.
    EXPECT_EQ(state.ChromaKeyColors, std::vector<TColor>{kWhite});
    EXPECT_EQ(state.ChromaKeyLevels, std::vector<int>{0});
    EXPECT_EQ(state.TextKeyColors, std::vector<TColor>{kWhite});
    EXPECT_EQ(state.ImageResampler, 2);
    EXPECT_EQ(state.LayerAlpha.StartAlpha, 255);
    EXPECT_EQ(state.LayerWidth, 100);
    EXPECT_EQ(state.LayerMode, kLayerOverCard);
    EXPECT_EQ(state.CmykCompression, 80);
    EXPECT_EQ(state.PngCompLevel, 7);
    EXPECT_EQ(state.PngFilter, 1);
    EXPECT_EQ(state.GradientCompression, 1);
    EXPECT_EQ(state.GradientCenterX, 0.5);
    EXPECT_TRUE(state.StoreEnabled);
    EXPECT_EQ(state.ColorRegisterV, QStringLiteral("#000000"));
    EXPECT_EQ(state.LastColor, QStringLiteral("#000000"));
}

// The style of one card never reaches the next one; the colour registers do.
TEST(DeckDrawingState, EveryCardStartsFromTheDefaultsButTheRegisters)
{
    TDeckDrawingState state;
    // The values set here differ from the defaults. A field left at its default would pass the
    // checks below even if the reset forgot it.
    state.FontTransparent = true;
    state.FontVertical = true;
    state.FontColor = QStringLiteral("#FF0000");
    state.ColorTint = QStringLiteral("#00FF00");
    state.BeziersFirst = false;
    state.BeziersPosX = 7;
    state.SetTextBezier(1, 2, 3, 4, 5, 6, 7, 8);
    state.GradientMap = QStringLiteral("AB");
    state.GradientRotation = 30;
    state.AddGradientBand(QStringLiteral("k"), QPoint(1, 1), 1, 2, 3);
    state.ChromaKeyMode = kKeyNull;
    state.ImageBlendMode = 5;
    state.Cmyk = true;
    state.PngCompEnabled = true;
    state.LimitActive = true;
    state.TextLimitHtml = true;
    state.StoreEnabled = false;
    state.LayerMode = kLayerOverCanvas;
    state.PenStyle = kPenDash;
    state.BrushImage = QImage(2, 2, QImage::Format_RGB32);
    state.BrushRelative = true;
    // The register, its rule and the last colour are set to be kept: a colour stored while drawing
    // one card can be used on the next.
    state.ColorRegisterZ = QStringLiteral("#123456");
    state.ColorRuleZ = QStringLiteral("+R16");
    state.LastColor = QStringLiteral("#654321");

    state.ResetCardStyles();

    // An untouched object supplies the expected font colours, so these two checks follow the
    // defaults.
    const TDeckDrawingState fresh;
    EXPECT_FALSE(state.FontTransparent);
    EXPECT_FALSE(state.FontVertical);
    EXPECT_EQ(state.FontColor, fresh.FontColor);
    EXPECT_TRUE(state.ColorTint.isEmpty());
    EXPECT_TRUE(state.BeziersFirst);
    EXPECT_EQ(state.BeziersPosX, 0);
    // All coordinates are back at zero, as in a value-initialised set of points.
    EXPECT_EQ(state.TextBezier, TBezierPoints{});
    EXPECT_TRUE(state.GradientMap.isEmpty());
    EXPECT_EQ(state.GradientRotation, 0);
    EXPECT_TRUE(state.GradientBands.IsEmpty());
    EXPECT_EQ(state.ChromaKeyMode, kKeyTopLeft);
    EXPECT_EQ(state.ImageBlendMode, 0);
    EXPECT_FALSE(state.Cmyk);
    EXPECT_FALSE(state.PngCompEnabled);
    EXPECT_FALSE(state.LimitActive);
    EXPECT_FALSE(state.TextLimitHtml);
    EXPECT_TRUE(state.StoreEnabled);
    EXPECT_EQ(state.LayerMode, kLayerOverCard);
    EXPECT_EQ(state.PenStyle, kPenSolid);
    EXPECT_TRUE(state.BrushImage.isNull());
    EXPECT_FALSE(state.BrushRelative);

    // A reset that simply assigned a new object to the state would fail here, because it would
    // turn the registers black again.
    EXPECT_EQ(state.ColorRegisterZ, QStringLiteral("#123456"));
    EXPECT_EQ(state.ColorRuleZ, QStringLiteral("+R16"));
    EXPECT_EQ(state.LastColor, QStringLiteral("#654321"));
}

TEST(DeckDrawingState, AValidationResetsTheRegistersButNotTheBeziersPath)
{
    TDeckDrawingState state;
    state.ColorRegisterY = QStringLiteral("#ABCDEF");
    state.ColorRuleY = QStringLiteral("+G1");
    state.LastColor = QStringLiteral("#111111");
    // Set to the opposite of its default, so the check below can tell a kept value from a restored
    // one.
    state.BeziersFirst = false;
    state.LayerName = QStringLiteral("TOP");
    state.LayerOffsetX = 5;
    state.LayerAlpha.StartAlpha = 10;
    state.FontHollow = true;
    state.StoreEnabled = false;

    // Registers and last colour go back to black and the rule becomes empty, together with the
    // font, layer and store settings.
    state.ResetValidationStyles();

    EXPECT_EQ(state.ColorRegisterY, QStringLiteral("#000000"));
    EXPECT_TRUE(state.ColorRuleY.isEmpty());
    EXPECT_EQ(state.LastColor, QStringLiteral("#000000"));
    // Still false, whereas ResetCardStyles sets this flag back to true.
    EXPECT_FALSE(state.BeziersFirst);
    EXPECT_TRUE(state.LayerName.isEmpty());
    EXPECT_EQ(state.LayerOffsetX, 0);
    EXPECT_EQ(state.LayerAlpha.StartAlpha, 255);
    EXPECT_FALSE(state.FontHollow);
    EXPECT_TRUE(state.StoreEnabled);
}

TEST(DeckDrawingState, PlainPenTable)
{
    // A plain pen is solid with round cap and round join. The second and third rows show that a
    // null pen or a pattern does not change the answer, and the last three each change one of the
    // deciding fields.
    struct Case {
        quint8 style, cap, join;
        bool nullPen;
        const char* pattern;
        bool plain;
    };
    const Case cases[] = {
        {kPenSolid, kCapRound, kJoinRound, false, "", true},
        {kPenSolid, kCapRound, kJoinRound, true, "", true},
        {kPenSolid, kCapRound, kJoinRound, false, "4,2", true},
        {kPenDash, kCapRound, kJoinRound, false, "", false},
        {kPenSolid, kCapFlat, kJoinRound, false, "", false},
        {kPenSolid, kCapRound, kJoinMiter, false, "", false},
    };
    for (const Case& c : cases) {
        TDeckDrawingState state;
        state.PenStyle = c.style;
        state.PenEndCap = c.cap;
        state.PenJoin = c.join;
        state.PenNull = c.nullPen;
        state.PenPattern = QString::fromLatin1(c.pattern);
        EXPECT_EQ(state.IsPlainPen(), c.plain) << int(c.style) << int(c.cap) << int(c.join);
        // IsPlainPen does not look at the null flag or the pattern, so the reset of those two has
        // to be checked separately.
        state.ResetPen();
        EXPECT_TRUE(state.IsPlainPen());
        EXPECT_FALSE(state.PenNull);
        EXPECT_TRUE(state.PenPattern.isEmpty());
    }
}

TEST(DeckDrawingState, ChromaKeyLevelsReadEachItem)
{
    TDeckDrawingState state;
    // Items are split at the bars: 10 is read, x is no number and gives 0, the blank before 3 is
    // ignored, and the closing bar adds an empty item that gives 0 as well.
    state.SetChromaKeyLevels(QStringLiteral("10|x| 3|"));
    EXPECT_EQ(state.ChromaKeyLevels, (std::vector<int>{10, 0, 3, 0}));
    // A new text replaces the list. Added to the old levels it would give five entries.
    state.SetChromaKeyLevels(QStringLiteral("7"));
    EXPECT_EQ(state.ChromaKeyLevels, std::vector<int>{7});
}

TEST(DeckDrawingState, GradientBandsKeepRepeatedKeys)
{
    TDeckDrawingState state;
    // The same key is used twice on purpose. A list that replaced or dropped repeated keys would
    // hold one band only.
    state.AddGradientBand(QStringLiteral("A"), QPoint(3, 4), 1.5, 2, 3);
    state.AddGradientBand(QStringLiteral("A"), QPoint(5, 6), 4, 5, 6);
    ASSERT_EQ(state.GradientBands.Count(), 2);
    // Index 1 is the second band, so bands keep the order in which they were added. The check for
    // null stops the test before the pointer is used.
    const TObjBand* band = state.GradientBands.ObjectAs<TObjBand>(1);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Point, QPoint(5, 6));
    EXPECT_EQ(band->Angle, 4);
    EXPECT_EQ(band->Rotation, 6);
    state.ClearGradientBands();
    EXPECT_TRUE(state.GradientBands.IsEmpty());
}

TEST(DeckDrawingState, RegistersByLetter)
{
    TDeckColorRegisters registers;
    // The five capitals V to Z each have a register and a rule. Other letters give a null pointer,
    // also the small z, so a caller has to test the result first.
    for (const char letter : {'Z', 'Y', 'X', 'W', 'V'}) {
        ASSERT_NE(registers.Register(QLatin1Char(letter)), nullptr);
        ASSERT_NE(registers.Rule(QLatin1Char(letter)), nullptr);
    }
    *registers.Register(QLatin1Char('W')) = QStringLiteral("#010203");
    // The pointer leads to the field itself, so writing through it changes the register.
    EXPECT_EQ(registers.ColorRegisterW, QStringLiteral("#010203"));
    EXPECT_EQ(registers.Register(QLatin1Char('z')), nullptr);
    EXPECT_EQ(registers.Register(QLatin1Char('L')), nullptr);
}

} // namespace
