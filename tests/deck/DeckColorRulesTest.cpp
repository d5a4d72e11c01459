// The colour registers' rules and the colour services of COLORS, LOG and
// the sequence functions: stepping, wrapping and bouncing, the changes of
// saturation, brightness and hue, the choice by a component and the mix.
#include "DeckTestSupport.h"

#include "deck/ColorHsb.h"
#include "toolkit/ColorTimeGeometry.h"

#include <gtest/gtest.h>

namespace {

QString Hex(TColor colour)
{
    return ColorToHex(colour);
}

TEST(DeckColorRules, RegisterZStepsOncePerUseAfterGivingItsValue)
{
    // The step is decimal while the register is hexadecimal: adding 16 to red turns 10 into 20.
    // The parse gives the value held before the step, so the new one is seen only by the next use.
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#100000"));
    deck.Run.SetColorRegisterRule(QLatin1Char('Z'), QStringLiteral("+R16"));
    EXPECT_EQ(Hex(deck.Run.ParseColor(QStringLiteral("#ZZZZZZ"))), QStringLiteral("#100000"));
    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#200000"));
    EXPECT_EQ(deck.Run.ColorRuleZ, QStringLiteral("+R16"));
    // Several Z letters in one text still step once.
    EXPECT_EQ(Hex(deck.Run.ParseColor(QStringLiteral("#ZZ00ZZ"))), QStringLiteral("#200000"));
    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#300000"));
    // The parsed text, not the register's, is the last colour.
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#200000"));
}

TEST(DeckColorRules, RulesTable)
{
    struct Case {
        const char* start;
        const char* rule;
        std::vector<const char*> steps; // the register after each use
    };
    // Wrapping moves by the span, not the span plus one: blue 16 less 32 is -16, and adding 255
    // gives 239, or EF. With a maximum of 32, red 48 falls back to 16. A bounce mirrors the
    // excess: 200 plus 100 is 300, 45 too many, so 210, or D2, and the next steps subtract until
    // the lower limit turns them again.
    const Case cases[] = {
        {"#100000", "+R16&<32", {"#200000", "#100000", "#200000"}},
        {"#C80000", "+R100$", {"#D20000", "#6E0000", "#0A0000", "#5A0000"}},
        {"#F00000", "+R16", {"#FF0000", "#FF0000"}},
        {"#000010", "-B32", {"#000000", "#000000"}},
        {"#000010", "-B32&", {"#0000EF", "#0000CF"}},
        // Two steps of one rule, and a minimum.
        {"#101010", "+R1+G2-B3>10", {"#11120D", "#12140A", "#13160A"}},
        // An unknown component does nothing; a lower-case one neither.
        {"#101010", "+Q5+r5", {"#101010"}},
        // Without a number the step is 0.
        {"#101010", "+R", {"#101010"}},
    };
    for (const Case& c : cases) {
        // Registers and bounce directions live in the run, so each row needs a deck of its own.
        TTestDeck deck;
        deck.Run.SetColorRegister(QLatin1Char('Y'), QString::fromLatin1(c.start));
        deck.Run.SetColorRegisterRule(QLatin1Char('Y'), QString::fromLatin1(c.rule));
        for (const char* step : c.steps) {
            // The colour returned is of no interest here; the parse is made for its side effect,
            // one step of register Y.
            deck.Run.ParseColor(QStringLiteral("#YYYYYY"));
            EXPECT_EQ(deck.Run.ColorRegisterY, QString::fromLatin1(step)) << c.rule;
        }
    }
}

TEST(DeckColorRules, BounceFlipsTheDirectionOfThatRegisterAndComponent)
{
    TTestDeck deck;
    // The last argument is the register, counted from 1, while ColorDirections counts from 0 and
    // has the component second, red being 0. A true entry means that the steps run backwards. The
    // direction is kept between calls, so 210 goes down to 110.
    const TColor bounced = deck.Run.ApplyColorRule(MakeColor(200, 0, 0), QStringLiteral("+R100$"), 1);
    EXPECT_EQ(ColorRed(bounced), 210);
    EXPECT_TRUE(deck.Run.ColorDirections[0][0]);
    EXPECT_FALSE(deck.Run.ColorDirections[1][0]);
    // The next step subtracts.
    EXPECT_EQ(ColorRed(deck.Run.ApplyColorRule(bounced, QStringLiteral("+R100$"), 1)), 110);
    // Another register steps forwards still.
    EXPECT_EQ(ColorRed(deck.Run.ApplyColorRule(MakeColor(10, 0, 0), QStringLiteral("+R100$"), 2)), 110);
    deck.Run.ResetColorDirections();
    EXPECT_FALSE(deck.Run.ColorDirections[0][0]);
}

TEST(DeckColorRules, StepValueTable)
{
    struct Case {
        int value, minimum, maximum;
        bool wrap, bounce;
        int expected;
        bool flipped;
    };
    // One span is taken off or added when wrapping, so 256 becomes 1 and -1 becomes 254. A bounce
    // mirrors at the limit, giving 254 and 1, and only a bounce flips the direction.
    const Case cases[] = {
        {256, 0, 255, true, false, 1, false},   {-1, 0, 255, true, false, 254, false},
        {256, 0, 255, false, true, 254, true},  {-1, 0, 255, false, true, 1, true},
        {300, 0, 255, false, false, 255, false}, {-5, 0, 255, false, false, 0, false},
        // Far beyond the limits wrapping ends at once.
        {2000000000, 0, 255, true, false, 2000000000 % 255 == 0 ? 255 : 2000000000 % 255, false},
        // A span that is not positive would never settle: the minimum.
        {50, 40, 40, true, false, 40, false},   {50, 60, 40, false, true, 60, false},
        // A bounce off a lower limit that keeps returning below it ends clamped.
        {5, 10, 100, false, true, 10, false},
    };
    for (const Case& c : cases) {
        TTestDeck deck;
        EXPECT_EQ(deck.Run.StepColorValue(c.value, c.minimum, c.maximum, c.wrap, c.bounce, 1, 1), c.expected)
            << c.value << " " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(deck.Run.ColorDirections[0][0], c.flipped) << c.value;
    }
    TTestDeck deck;
    // The version for fractions follows the same rules: 370 on a turn of 360 wraps to 10, and 105
    // bounces off 100 to 95.
    EXPECT_DOUBLE_EQ(deck.Run.StepColorValueF(370, 0, 360, true, false, 4, 1), 10);
    EXPECT_DOUBLE_EQ(deck.Run.StepColorValueF(105, 0, 100, false, true, 5, 1), 95);
}

TEST(DeckColorRules, HueSaturationAndBrightnessRules)
{
    TTestDeck deck;
    // Hue wraps by default: red turned by 240 and then 240 again is green.
    const TColor blue = deck.Run.ApplyColorRule(MakeColor(255, 0, 0), QStringLiteral("+H240"), 1);
    EXPECT_EQ(Hex(blue), QStringLiteral("#0000FF"));
    EXPECT_EQ(Hex(deck.Run.ApplyColorRule(blue, QStringLiteral("+H240"), 1)), QStringLiteral("#00FF00"));
    // Brightness clamps at 100 without "&" or "$".
    EXPECT_EQ(Hex(deck.Run.ApplyColorRule(MakeColor(128, 0, 0), QStringLiteral("+L80"), 1)), QStringLiteral("#FF0000"));
    // Saturation down to 0 gives grey of the same brightness.
    EXPECT_EQ(Hex(deck.Run.ApplyColorRule(MakeColor(255, 0, 0), QStringLiteral("-S100"), 1)), QStringLiteral("#FFFFFF"));
}

TEST(DeckColorRules, ShiftScaleAndSet)
{
    TTestDeck deck;
    // The three numbers are saturation, brightness and hue, in that order. Here brightness falls
    // from 100 to 50 and the hue turns by 120 to green, so the green part is 127.5, rounded to
    // 128, or 80 in hexadecimal.
    EXPECT_EQ(deck.Run.ShiftColorHSB(QStringLiteral("#FF0000"), 0, -50, 120), QStringLiteral("#008000"));
    EXPECT_EQ(deck.Run.ShiftColorHSB(QStringLiteral("#808080"), 0, 200, 0), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(deck.Run.ScaleColorHSB(QStringLiteral("#FF0000"), -50, -50, 0), QStringLiteral("#804040"));
    // A -1 leaves that part as it is, so only brightness and hue are set here. The next line
    // passes -1 three times and must get its colour back unchanged.
    EXPECT_EQ(deck.Run.SetColorHSB(QStringLiteral("#FF0000"), -1, 50, 240), QStringLiteral("#000080"));
    EXPECT_EQ(deck.Run.SetColorHSB(QStringLiteral("#FF0000"), -1, -1, -1), QStringLiteral("#FF0000"));
    // Hue set beyond a turn is brought back.
    EXPECT_EQ(deck.Run.SetColorHSB(QStringLiteral("#FF0000"), -1, -1, 480), QStringLiteral("#00FF00"));
}

TEST(DeckColorRules, ColorsValueTransformsTable)
{
    struct Case {
        const char* value;
        const char* result;
    };
    // Plus and minus shift the colour, signs may be doubled or single, and an equals sign sets a
    // part. An empty part, as the first in ==50=240, keeps the saturation. The > and < pair
    // chooses between two colours by a component of the first.
    const Case cases[] = {
        {"#FF0000", "#FF0000"},
        {"#FF0000++0++0++120", "#00FF00"},
        {"#FF0000++0--50++0", "#800000"},
        {"#FF0000+0-50+0", "#800000"},
        {"#FF0000=0", "#FFFFFF"},
        {"#FF0000==50=240", "#000080"},
        {"#808080>#FFFFFF<#000000", "#FFFFFF"},
        {"#808080>#FFFFFF<#000000$R60", "#000000"},
        // The choice first, then the change the chosen colour carries.
        {"#808080>#FF0000++0--50++0<#000000", "#800000"},
    };
    for (const Case& c : cases) {
        TTestDeck deck;
        EXPECT_EQ(deck.Run.TransformColorValue(QString::fromLatin1(c.value)), QString::fromLatin1(c.result)) << c.value;
    }
}

TEST(DeckColorRules, ChooseByComponentTable)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // The first choice wins when the component is at or above the threshold; without a $ part that
    // is brightness against 50. Shares are rounded before they are compared: the saturation of
    // #FF7F7F is 50.2, so 50 passes and 51 does not. The component letter may be lower case here,
    // unlike in a register rule. The chosen text comes back as it stands, even if it is no colour.
    const Case cases[] = {
        {"#808080>#FFFFFF<#000000", "#FFFFFF"},
        {"#808080>#FFFFFF<#000000$R60", "#000000"},
        {"#808080>#FFFFFF<#000000$r50", "#FFFFFF"},
        {"#00FF00>high<low$G100", "high"},
        {"#0000FF>high<low$B99", "high"},
        // The hue as a share of the full turn: blue (240) is 67 %.
        {"#0000FF>high<low$H67", "high"},
        {"#0000FF>high<low$H68", "low"},
        {"#FF7F7F>high<low$S50", "high"},
        {"#FF7F7F>high<low$S51", "low"},
        // A missing part gives black.
        {"#808080>#FFFFFF", "#000000"},
        {">#FFFFFF<#000000", "#000000"},
        // A threshold that is no number is 50.
        {"#808080>up<down$Lxx", "up"},
    };
    for (const Case& c : cases) {
        TTestDeck deck;
        EXPECT_EQ(deck.Run.ChooseColorByComponent(QString::fromLatin1(c.text)), QString::fromLatin1(c.result)) << c.text;
    }
}

TEST(DeckColorRules, MixAndResolve)
{
    TTestDeck deck;
    // Each component is averaged, and in both lines a half goes to the even neighbour: 127.5
    // becomes 128, or 80, while 0.5 becomes 0.
    EXPECT_EQ(deck.Run.MixColors(QStringLiteral("#000000"), QStringLiteral("#FFFFFF")), QStringLiteral("#808080"));
    EXPECT_EQ(deck.Run.MixColors(QStringLiteral("#000000"), QStringLiteral("#010101")), QStringLiteral("#000000"));
    deck.Run.SetColorRegister(QLatin1Char('X'), QStringLiteral("#123456"));
    EXPECT_EQ(deck.Run.MixColors(QStringLiteral("#XXXXXX"), QStringLiteral("#123456")), QStringLiteral("#123456"));

    deck.Run.ParseColor(QStringLiteral("#ABCDEF"));
    // Each letter takes the digit at its own position: XX gives 12 from #123456, LL gives CD from
    // #ABCDEF, and II gives the inverse of EF, 255 less 239, which is 10. Only a full six places
    // are resolved, so #XXX stays.
    EXPECT_EQ(deck.Run.ResolveColorLetters(QStringLiteral("#XXLLII")), QStringLiteral("#12CD10"));
    // Resolving is no parse: the last colour stays.
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#ABCDEF"));
    EXPECT_EQ(deck.Run.ResolveColorLetters(QStringLiteral("#XXX")), QStringLiteral("#XXX"));
    EXPECT_EQ(deck.Run.ExpandColorsInText(QStringLiteral("a #XXXXXX and #LLLLLL, #XX")),
              QStringLiteral("a #123456 and #ABCDEF, #XX"));
}

TEST(DeckColorRules, EveryRegisterStepsByItsRule)
{
    TTestDeck deck;
    const char letters[] = {'Z', 'Y', 'X', 'W', 'V'};
    for (const char letter : letters) {
        deck.Run.SetColorRegister(QLatin1Char(letter), QStringLiteral("#000000"));
        deck.Run.SetColorRegisterRule(QLatin1Char(letter), QStringLiteral("+G1"));
    }
    // One text may name several registers, and each one named steps once. Y and Z have the same
    // rule but are not named, so they must stay black.
    deck.Run.ParseColor(QStringLiteral("#VVWWXX"));
    EXPECT_EQ(deck.Run.ColorRegisterV, QStringLiteral("#000100"));
    EXPECT_EQ(deck.Run.ColorRegisterW, QStringLiteral("#000100"));
    EXPECT_EQ(deck.Run.ColorRegisterX, QStringLiteral("#000100"));
    EXPECT_EQ(deck.Run.ColorRegisterY, QStringLiteral("#000000"));
    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#000000"));
}

TEST(DeckColorRules, ARegisterNamingItselfStepsOnce)
{
    TTestDeck deck;
    // The value refers to the register being read, which could go round without end. Only the form
    // is checked afterwards: a # and six places, with the rule still in force.
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#ZZ1010"));
    deck.Run.SetColorRegisterRule(QLatin1Char('Z'), QStringLiteral("+B1"));
    deck.Run.ParseColor(QStringLiteral("#ZZZZZZ"));
    EXPECT_EQ(deck.Run.ColorRuleZ, QStringLiteral("+B1"));
    EXPECT_TRUE(deck.Run.ColorRegisterZ.startsWith(QLatin1Char('#')));
    EXPECT_EQ(deck.Run.ColorRegisterZ.size(), 7);
}

TEST(DeckColorRules, HsbRoundTrip)
{
    // The way back must be exact, also for black, white and grey, which have no hue of their own.
    for (const TColor colour : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x123456u, 0x808080u, 0x7F3FBFu}) {
        const THsbColor hsb = ColorToHsb(colour);
        EXPECT_EQ(HsbToColor(hsb), colour) << Hex(colour).toStdString();
    }
    const THsbColor blue = ColorToHsb(MakeColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(blue.Hue, 240);
    EXPECT_DOUBLE_EQ(blue.Saturation, 100);
    EXPECT_DOUBLE_EQ(blue.Brightness, 100);
}

TEST(DeckColorRules, HsbChangesAreRead)
{
    const THsbChange shift = ParseHsbShift(QStringLiteral("#FF0000+10-5.5"));
    EXPECT_EQ(shift.Colour, QStringLiteral("#FF0000"));
    // A part not given is 0 in a shift, which changes nothing. In a set it is -1, which
    // SetColorHSB takes as leave alone; an empty part and one that is no number count the same.
    // Register letters in the colour are not resolved yet.
    EXPECT_EQ(shift.Values, (std::array<double, 3>{10, -5.5, 0}));
    const THsbChange set = ParseHsbSet(QStringLiteral("#ZZZZZZ=10==x"));
    EXPECT_EQ(set.Colour, QStringLiteral("#ZZZZZZ"));
    EXPECT_EQ(set.Values, (std::array<double, 3>{10, -1, -1}));
}

} // namespace

namespace {

TEST(DeckColorRules, TheTraceOfTheRegistersChangesNothing)
{
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#100000"));
    deck.Run.SetColorRegisterRule(QLatin1Char('Z'), QStringLiteral("+R16"));
    deck.Run.ParseColor(QStringLiteral("#ABCDEF"));
    // Showing the registers must not count as a use: a normal parse of Z would step it to #200000
    // and replace the last colour.
    deck.Run.TraceColors(1);
    EXPECT_TRUE(deck.Run.GetColorsTrace().startsWith(QStringLiteral("1) #ZZZZZZ = #100000")));
    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#100000"));
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#ABCDEF"));
    // An incomplete colour text gives 0, which is black.
    EXPECT_EQ(deck.Run.PeekColor(QStringLiteral("#ZZ")), 0u);
}

} // namespace
