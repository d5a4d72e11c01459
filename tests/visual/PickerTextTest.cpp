// The label picker's texts and the point and rectangle picker's arithmetic.
#include "visual/CardPick.h"
#include "support/TextHelpers.h"
#include "visual/LabelPickText.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelPickText, SequenceOfSeveralLabelsPadsAndCycles)
{
    // The longest value list sets the number of blocks, here three, and a shorter list starts
    // over, so LONGNAME gets x again in the third. Names lose their brackets and are padded to the
    // longest, which lines up the bars.
    const QString block = LabelSequenceBlock({{"[A]", "1|2|3"}, {"[LONGNAME]", "x|y"}});
    EXPECT_EQ(block, QStringLiteral("SEQUENCE\r\n"
                                    "A       |1\r\nLONGNAME|x\r\n\r\n"
                                    "A       |2\r\nLONGNAME|y\r\n\r\n"
                                    "A       |3\r\nLONGNAME|x\r\n\r\n"
                                    "ENDSEQUENCE\r\n"));
}

TEST(LabelPickText, SequenceOfOneLabel)
{
    // A single label moves into the SEQUENCE= line, and the values stand alone without name or
    // bar.
    EXPECT_EQ(LabelSequenceBlock({{"[A]", "red|blue"}}), QStringLiteral("SEQUENCE=A\r\nred\r\nblue\r\nENDSEQUENCE\r\n"));
    EXPECT_TRUE(LabelSequenceBlock({}).isEmpty());
}

TEST(LabelPickText, MemoAndCaption)
{
    EXPECT_EQ(LabelMemoText(QStringLiteral("a|b|c|d|e"), true), QStringLiteral("a\nb\nc\nd\ne"));
    EXPECT_EQ(LabelCaptionWithCount(QStringLiteral("Insert label"), QStringLiteral("a|b|c|d|e")),
              QStringLiteral("Insert label (5)"));
    // A second count replaces the first.
    EXPECT_EQ(LabelCaptionWithCount(QStringLiteral("Insert label (5)"), QStringLiteral("x|y")),
              QStringLiteral("Insert label (2)"));
    const QString shown = LabelMemoText(QString(10000, QLatin1Char('v')), false);
    // The text is cut at the limit and the five characters of "(...)" are added on top of it.
    EXPECT_EQ(shown.size(), kLabelMemoLimit + 5);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("v(...)")));
    EXPECT_EQ(LabelMemoText(QStringLiteral("a|b"), false), QStringLiteral("a|b"));
}

struct TSwitchCase {
    const char* Text;
    // Given in centimetres whatever the unit of the value is.
    double CardSide; // cm
    const char* Switched;
};

TEST(CardPick, SwitchPercentTable)
{
    // A 6 x 9 cm card in centimetres: x and width against 6, y and height against 9.
    const TSwitchCase cm[] = {
        {"0", 6, "0"}, {"1.5", 9, "16.67%"}, {"50%", 6, "3"}, {"100%", 9, "9"}, {"0%", 6, "0"},
    };
    for (const TSwitchCase& c : cm) {
        const std::optional<TPickValue> value = ReadPickValue(QString::fromUtf8(c.Text));
        // ASSERT is needed because the next line dereferences the optional, which must not be
        // empty.
        ASSERT_TRUE(value) << c.Text;
        EXPECT_EQ(SwitchPercentText(*value, 0, c.CardSide), QString::fromUtf8(c.Switched)) << c.Text;
    }
    // In millimetres and inches the value is in the unit.
    EXPECT_EQ(SwitchPercentText({15, false}, 1, 6), QStringLiteral("25%"));
    EXPECT_EQ(SwitchPercentText({25, true}, 1, 6), QStringLiteral("15"));
    EXPECT_EQ(SwitchPercentText({1, false}, 2, 2.54 * 4), QStringLiteral("25%"));
    // Twice: back to the value, up to two decimals.
    const QString once = SwitchPercentText({1.5, false}, 0, 9);
    // 16.67% of 9 is 1.5003, which two decimals bring back to 1.5.
    EXPECT_EQ(SwitchPercentText(*ReadPickValue(once), 0, 9), QStringLiteral("1.5"));
}

TEST(CardPick, ReadingValues)
{
    EXPECT_FALSE(ReadPickValue(QStringLiteral("[X]")));
    EXPECT_FALSE(ReadPickValue(QString()));
    EXPECT_TRUE(ReadPickValue(QStringLiteral("12%"))->Percent);
    // Ignores its argument, so the 2.5 below shows that the reader takes the expander's answer.
    // Without an expander a braced text gives no value.
    const auto expand = [](const QString&) { return QStringLiteral("2.5"); };
    EXPECT_DOUBLE_EQ(ReadPickValue(QStringLiteral("{1+1.5}"), expand)->Value, 2.5);
    EXPECT_FALSE(ReadPickValue(QStringLiteral("{1+1.5}")));
}

TEST(CardPick, RoundingAndLabels)
{
    EXPECT_EQ(PickValueText(33.3333, 2, true), QStringLiteral("33.33%"));
    EXPECT_EQ(PickValueText(12.0, 0, false), QStringLiteral("12"));
    EXPECT_EQ(PickValueText(2.5, 0, false), QStringLiteral("2")); // ties to even
    // The whole part is filled up to three digits; the second argument sets the decimals, as in
    // 003.14.
    EXPECT_EQ(PickLabelNumber(12, 0), QStringLiteral("012"));
    EXPECT_EQ(PickLabelNumber(3.14159, 2), QStringLiteral("003.14"));
    EXPECT_DOUBLE_EQ(PickStepSize(0), 1);
    EXPECT_DOUBLE_EQ(PickStepSize(3), 0.001);
}

TEST(CardPick, CardShapeAndPixels)
{
    // The longer side becomes 500, 16 less than the size passed in, and the other follows the
    // card's ratio: 500 * 6 / 9 is 333.
    EXPECT_EQ(PickCardShapeSize(516, 6, 9), QSize(333, 500));
    EXPECT_EQ(PickCardShapeSize(516, 9, 6), QSize(500, 333));
    EXPECT_EQ(PickCardShapeSize(516, 100, 100), QSize(500, 500));
    // Half of a 6 cm card is 3 cm, 30 mm or half the shape.
    EXPECT_EQ(PickValueToPixels(300, 3, 0, 6), 150);
    EXPECT_EQ(PickValueToPixels(300, 30, 1, 6), 150);
    EXPECT_DOUBLE_EQ(PickPixelsToValue(300, 150, 0, 6), 3);
    EXPECT_DOUBLE_EQ(PickPixelsToValue(300, 150, 1, 6), 30);
    // A card side of 0 must give 0 instead of a division by zero.
    EXPECT_EQ(PickValueToPixels(0, 3, 0, 0), 0);
}

TEST(CardPick, PresetsCoverTheCard)
{
    EXPECT_EQ(kPickPresets.front().Caption, u"Full card");
    for (const TPickPreset& preset : kPickPresets) {
        // Position and size are fractions of the card, so their sum may not pass 1. The tiny
        // allowance absorbs the rounding of fractions that binary numbers cannot hold exactly.
        EXPECT_LE(preset.X + preset.Width, 1.0 + 1e-12) << preset.Caption.toString().toStdString();
        EXPECT_LE(preset.Y + preset.Height, 1.0 + 1e-12) << preset.Caption.toString().toStdString();
    }
}

} // namespace

namespace {

TEST(LabelPickText, IconLines)
{
    EXPECT_EQ(IconLinesOfValue(QStringLiteral("ab|ba|c"), QStringLiteral("1")),
              QStringLiteral("ICON=,a,a.png\r\nICON=,b,b.png\r\nICON=,c,c.png\r\n"));
    // The values are cut into pieces of two characters. The lines come out sorted, RR before WW,
    // and rr adds none because it differs from RR just in case.
    EXPECT_EQ(IconLinesOfValue(QStringLiteral("WWRR|rr"), QStringLiteral("2")),
              QStringLiteral("ICON=,RR,RR.png\r\nICON=,WW,WW.png\r\n"));
    // A length that is no whole number counts as 1.
    EXPECT_EQ(IconLinesOfValue(QStringLiteral("x"), QStringLiteral("abc")), QStringLiteral("ICON=,x,x.png\r\n"));
}

TEST(LabelPickText, HtmlImageLines)
{
    // The marks stay in the symbol but not in the file name. (g) repeats (G) in another case and
    // is left out, and "(open" has no closing mark. The lines keep the order of the text.
    EXPECT_EQ(HtmlImageLinesOfValue(QStringLiteral("Pay (G) and (s), then (g) again (open"), QStringLiteral("("),
                                    QStringLiteral(")"), QStringLiteral("10%"), QStringLiteral("10%"), QStringLiteral("P")),
              QStringLiteral("HTMLIMAGE=,(G),G.png,10%,10%,P\r\nHTMLIMAGE=,(s),s.png,10%,10%,P\r\n"));
    // An empty opening mark yields no lines at all.
    EXPECT_TRUE(HtmlImageLinesOfValue(QStringLiteral("(a)"), QString(), QStringLiteral(")"), {}, {}, {}).isEmpty());
}

} // namespace
