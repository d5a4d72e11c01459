/*
 * Checks helpers that turn numbers into text, count digits, normalise angles, read colours and
 * clean up strings. The tests are mostly tables of an input and its exact result, with rows at the
 * edges: zero, negative, non-finite, empty and malformed input. They share no changing state and
 * can run in any order. The table of number texts is run twice, once as usual and once under a
 * comma-decimal locale, and must give the same texts both times. Only the time stamp test depends
 * on the clock.
 */
#include "toolkit/Formatting.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

// Non-finite values need cases of their own, because converting one to int is undefined in C++, so
// the helpers have to deal with it first.
const double kInf = std::numeric_limits<double>::infinity();

struct NumberTextCase {
    const char* what;
    // A function and not a finished text: the helper runs when the test calls it, and so under the
    // locale in force at that moment. Lambdas without captures convert to this pointer type.
    QString (*make)();
    const char* text;
};

// Every number text of this file, so that the comma-locale run covers them all.
const NumberTextCase kNumberTexts[] = {
    {"FloatToDotStr(-2.5)", [] { return FloatToDotStr(-2.5); }, "-2.5"},
    {"FloatToDotStr(1/3)", [] { return FloatToDotStr(1.0 / 3.0); }, "0.333333333333333"},
    {"FloatToDotStr(1e15)", [] { return FloatToDotStr(1e15); }, "1E15"},
    {"CssNumber(12.75)", [] { return CssNumber(12.75); }, "12.75"},
    {"CoordToText(1e-10)", [] { return CoordToText(1e-10); }, "0"},
    {"CoordToText(-1e-10)", [] { return CoordToText(-1e-10); }, "0"},
    {"CoordToText(1e-9)", [] { return CoordToText(1e-9); }, "1E-9"},
    {"CoordToText(0.25)", [] { return CoordToText(0.25); }, "0.25"},
    {"PercentText(200,+,r,50)", [] { return PercentText(200, true, true, 50); }, "25%"},
    {"PercentText(3,-,-,1)", [] { return PercentText(3, false, false, 1); }, "33.3333333333333"},
    {"PercentText(8,+,-,1)", [] { return PercentText(8, true, false, 1); }, "12.5%"},
    {"PercentText(8,-,r,1) ties to even", [] { return PercentText(8, false, true, 1); }, "12"},
    {"PercentText(400,-,r,10) ties to even", [] { return PercentText(400, false, true, 10); }, "2"},
    {"PercentText(0,...)", [] { return PercentText(0, true, false, 5); }, "0%"},
    {"PercentText2(200,+,-,3,5)", [] { return PercentText2(200, true, false, 3, 5); }, "7.5%"},
    {"PercentText2(0,...)", [] { return PercentText2(0, false, true, 3, 5); }, "0"},
    {"ScaleNumberText(2.5,3)", [] { return ScaleNumberText("2.5", 3); }, "7.5"},
    {"ScaleNumberText(-4,0.25)", [] { return ScaleNumberText(" -4 ", 0.25); }, "-1"},
    {"ScaleNumberText(1e3,2)", [] { return ScaleNumberText("1e3", 2); }, "2000"},
    {"ScaleNumberText(abc)", [] { return ScaleNumberText("abc", 2); }, "abc"},
    {"ScaleNumberText(2,5)", [] { return ScaleNumberText("2,5", 2); }, "2,5"},
    {"ScaleNumberText(1,000)", [] { return ScaleNumberText("1,000", 2); }, "1,000"},
    {"ScaleNumberText()", [] { return ScaleNumberText("", 2); }, ""},
    {"RectToText", [] { return RectToText(TRect{1, -2, 30, 40}); }, "(1)(-2)(30)(40)"},
};

// A percentage is 100 divided by the first argument, times the others: 100/200*50 = 25, and
// 100/200*3*5 = 7.5. A first argument of 0 gives 0 and no division. Rounding takes ties to the
// even number, so 12.5 becomes 12 and 2.5 becomes 2. Text that is not a number with a decimal
// point, such as "2,5", comes back unscaled.
TEST(Formatting, NumberTexts)
{
    for (const auto& c : kNumberTexts)
        EXPECT_EQ(c.make(), QString::fromLatin1(c.text)) << c.what;
}

TEST(Formatting, NumberTextsIgnoreCommaDecimalLocale)
{
    // Must be in place before the first make() call, since the texts are produced inside the loop.
    CommaLocaleScope comma;
    for (const auto& c : kNumberTexts)
        EXPECT_EQ(c.make(), QString::fromLatin1(c.text)) << c.what;
    // The digit counts are repeated here because a count taken from a number's text could miss the
    // decimals if it looked for a point and found a comma.
    EXPECT_EQ(DecimalCount(2.125), 3);
    EXPECT_EQ(DecimalsOf(2.125), 3);
    EXPECT_EQ(IntDigits(-12345.678), 5);
}

TEST(Formatting, SortKeysPadToEightCharacters)
{
    EXPECT_EQ(IntToSortKey(42), "00000042");
    EXPECT_EQ(IntToSortKey(0), "00000000");
    EXPECT_EQ(IntToSortKey(12345678), "12345678");
    // Longer input is not cut. The order by text holds only up to eight characters: "123456789"
    // sorts before "99999999".
    EXPECT_EQ(IntToSortKey(123456789), "123456789");
    EXPECT_EQ(PadSortKey("ab"), "000000ab");
    EXPECT_EQ(PadSortKey(""), "00000000");
    EXPECT_EQ(PadSortKey("abcdefghij"), "abcdefghij");
    // The point of the keys: text order is number order.
    EXPECT_LT(IntToSortKey(9), IntToSortKey(10));
}

TEST(Formatting, DigitAndDecimalCounts)
{
    const struct {
        double x;
        // The two decimal counts differ in what they look at. decimalsOf takes the fraction alone,
        // to 15 decimals, so noise from a large whole part shows up in it. decimalCount takes the
        // characters after the point in the general text, so "1.5E-7" counts "5E-7" as 4, while
        // the fraction 0.00000015 has 8 decimals.
        int intDigits, decimalsOf, decimalCount;
    } cases[] = {
        {0, 1, 0, 0},
        {0.5, 1, 1, 1},
        {-0.5, 1, 1, 1},
        {7, 1, 0, 0},
        {-123.25, 3, 2, 2},
        {1000, 4, 0, 0},
        {999.999, 3, 15, 3}, // the fraction of 999.999 is 0.999000000000024
        {1.1, 1, 1, 1}, // binary noise beyond 15 decimals is not counted
        {0.1 + 0.2, 1, 1, 1},
        {1.0 / 3.0, 1, 15, 15},
        {123456789.123, 9, 15, 3}, // its fraction is 0.122999995946884
        {2.125, 1, 3, 3},
        {1e-7, 1, 7, 0}, // the general text "1E-7" has no decimal point
        {1.5e-7, 1, 8, 4}, // "1.5E-7": the characters after the point
        {1e-16, 1, 0, 0}, // below the 15th decimal
        {0.9999999999999999, 1, 0, 0}, // both forms round up to 1
        {1e20, 21, 0, 0},
        {kInf, 1, 0, 0},
        {std::nan(""), 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntDigits(c.x), c.intDigits) << c.x;
        EXPECT_EQ(DecimalsOf(c.x), c.decimalsOf) << c.x;
        EXPECT_EQ(DecimalCount(c.x), c.decimalCount) << c.x;
    }
    // Far beyond the range of the integer types, so the digits cannot be counted by converting to
    // one.
    EXPECT_EQ(IntDigits(1e300), 301);
}

TEST(Formatting, TimeStamp17IsTheLocalTimeInDigits)
{
    // A millisecond of slack on either side keeps the comparison from depending on how the clock
    // readings are cut to whole milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const QString stamp = TimeStamp17();
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    // Four digits for the year, two each for month, day, hour, minute and second, and three for
    // milliseconds. A wrong length ends the test here, as parsing would tell nothing more.
    ASSERT_EQ(stamp.size(), 17);
    for (QChar c : stamp)
        EXPECT_TRUE(c.isDigit()) << Str(stamp);
    // The stamp carries no time zone, so it is read back as local time, the same basis as the two
    // readings around it.
    const QDateTime read = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmsszzz"));
    ASSERT_TRUE(read.isValid()) << Str(stamp);
    EXPECT_LE(before, read);
    EXPECT_GE(after, read);
}

TEST(Formatting, RoundUp)
{
    // Rounds towards positive infinity, so -1.5 becomes -1 and not -2. A finite value too large
    // for int stops at the largest int, whereas infinity and NaN give 0.
    const struct {
        double x;
        int result;
    } cases[] = {{1.0, 1}, {1.0001, 2}, {-1.5, -1}, {0, 0}, {-0.2, 0}, {2.5, 3}, {1e12, std::numeric_limits<int>::max()},
                 {std::nan(""), 0}, {kInf, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundUp(c.x), c.result) << c.x;
}

TEST(Formatting, GcdGuardsZeroAndSigns)
{
    // The smallest int has no positive counterpart in int. With 0 its magnitude 2147483648 is cut
    // to the largest int, but with 6 the result is 2. The cut may therefore apply to the result
    // only: cutting the input to 2147483647 first would give 1.
    const struct {
        int a, b, result;
    } cases[] = {
        {12, 18, 6}, {18, 12, 6}, {7, 13, 1}, {5, 5, 5}, {1, 100, 1},
        {0, 4, 4}, {4, 0, 4}, {0, 0, 0}, // no division by zero
        {-12, 18, 6}, {12, -18, 6},
        {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), 6, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gcd(c.a, c.b), c.result) << c.a << "," << c.b;
}

TEST(Formatting, ClampPercent)
{
    EXPECT_EQ(ClampPercent(-5), 0);
    EXPECT_EQ(ClampPercent(42.5), 42.5);
    EXPECT_EQ(ClampPercent(100.5), 100);
    // Comparisons with NaN are false, so plain range checks would let it through; the expected
    // result is the lower end.
    EXPECT_EQ(ClampPercent(std::nan("")), 0);
    EXPECT_EQ(ClampPercent(kInf), 100);
}

TEST(Formatting, NormalizeAngleByWholeTurns)
{
    // The result lies between 0 and 360 with both ends possible. Positive whole turns end at 360,
    // zero and negative whole turns at 0. Others keep the remainder: 725-720 = 5 and -30+360 =
    // 330.
    const struct {
        double x, result;
    } cases[] = {
        {-30, 330}, {360, 360}, {720, 360}, {0, 0}, {-360, 0}, {-720, 0}, {361, 1}, {725, 5},
        {kInf, 0}, {-kInf, 0}, {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        const double r = NormalizeAngle(c.x);
        EXPECT_DOUBLE_EQ(r, c.result) << c.x;
        // Negative zero compares equal to 0 above, so its sign has to be checked separately.
        EXPECT_FALSE(std::signbit(r)) << c.x;
    }
    // At 1e300 adding or subtracting 360 changes nothing, so a loop over single turns would never
    // end. Doubles this large no longer hold a meaningful angle, hence just the range is checked.
    for (double huge : {1e300, -1e300, 1e17 + 7, -1e17 - 7}) {
        const double r = NormalizeAngle(huge);
        EXPECT_GE(r, 0) << huge;
        EXPECT_LE(r, 360) << huge;
    }
}

TEST(Formatting, SlopeAngle)
{
    // With true the result is the arctangent of the second argument over the first, in degrees.
    EXPECT_DOUBLE_EQ(SlopeAngle(1, 1, true), 45);
    EXPECT_DOUBLE_EQ(SlopeAngle(1, -1, true), -45);
    EXPECT_DOUBLE_EQ(SlopeAngle(1, 1, false), 315);
    // With false the angle is taken from 360 and not normalised afterwards: the slope of -1 is -45
    // degrees, and 360+45 = 405.
    EXPECT_DOUBLE_EQ(SlopeAngle(-1, 1, false), 405);
    // A vertical line has no finite quotient, so the sign of the second argument decides between
    // 90 and -90.
    EXPECT_DOUBLE_EQ(SlopeAngle(0, 5, true), 90);
    EXPECT_DOUBLE_EQ(SlopeAngle(0, -5, true), -90);
    EXPECT_DOUBLE_EQ(SlopeAngle(0, 5, false), 270);
    EXPECT_DOUBLE_EQ(SlopeAngle(0, -5, false), 450);
    EXPECT_DOUBLE_EQ(SlopeAngle(0, 0, true), 90); // no NaN from 0 / 0
}

TEST(Formatting, PatternLevel)
{
    // n picks a character and wraps around the pattern: in "0A", 3 picks A, and in "0123", -1
    // picks the last character. A digit stands for ten times its value, and A to K run from 100 to
    // 200 in tens. Other characters, or an empty pattern, give -1.
    const struct {
        const char* pattern;
        int n, level;
    } cases[] = {
        {"0A", 3, 100}, {"0A", 2, 0}, {"59K", 1, 90}, {"59K", 2, 200}, {"59K", 5, 200},
        {"L", 0, -1}, {"a", 0, -1}, {"", 4, -1}, {"0123", -1, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternLevel(c.pattern, c.n), c.level) << c.pattern << " " << c.n;
}

TEST(Formatting, ChannelMaxAndHtmlEngine)
{
    EXPECT_EQ(ChannelMax(u"R"), 255);
    EXPECT_EQ(ChannelMax(u"B"), 255);
    EXPECT_EQ(ChannelMax(u"H"), 360);
    EXPECT_EQ(ChannelMax(u"L"), 100);
    EXPECT_EQ(ChannelMax(u"X"), 0);
    EXPECT_EQ(ChannelMax(u""), 0);

    // Runs past both ends of the valid numbers 1 to 3. Anything else falls back to 0 and must stay
    // 0 on the way back.
    for (int n = -1; n <= 8; ++n) {
        const int expected = (n >= 1 && n <= 3) ? n : 0;
        EXPECT_EQ(int(HtmlEngineFromInt(n)), expected) << n;
        EXPECT_EQ(HtmlEngineToInt(HtmlEngineFromInt(n)), expected) << n;
    }
    // An enum can hold a number that none of its names has, so the way back to int needs the same
    // fallback.
    EXPECT_EQ(HtmlEngineToInt(HtmlEngine(7)), 0);
}

TEST(Formatting, InvertHexDigit)
{
    // Paired with the string below by position. The characters after F are not capital hex digits,
    // the small a included, and each gives 0.
    const QString from = "0123456789ABCDEFaZ#";
    const QString to = "FEDCBA98765432100000";
    for (qsizetype i = 0; i < from.size(); ++i)
        EXPECT_EQ(InvertHexDigit(from[i]), to[i]) << Str(QString(from[i]));
}

TEST(Formatting, Colours)
{
    // Each channel becomes 255 minus itself, so 128 turns into 127, and inverting twice restores
    // the colour.
    EXPECT_EQ(InvertColor(MakeColor(0, 128, 255)), MakeColor(255, 127, 0));
    EXPECT_EQ(InvertColor(InvertColor(MakeColor(12, 34, 56))), MakeColor(12, 34, 56));

    // Three whole entries of seven characters and a cut-off one, which is not counted. Index 4
    // therefore wraps to 1, and -1 picks the last whole entry.
    const QString list = "#FF0000#00FF00#0000FF#12";
    EXPECT_EQ(PickListColor(list, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(PickListColor(list, 2), MakeColor(0, 0, 255));
    EXPECT_EQ(PickListColor(list, 4), MakeColor(0, 255, 0)); // cycles over the three whole pieces
    EXPECT_EQ(PickListColor(list, -1), MakeColor(0, 0, 255));
    // Without a single whole entry there is nothing to cycle over, and the result is colour 0.
    EXPECT_EQ(PickListColor("#12345", 0), TColor(0));
    EXPECT_EQ(PickListColor("", 3), TColor(0));
}

TEST(Formatting, TrimsAndIndents)
{
    // Guard characters: code 1 at the start protects the blanks after it, and code 2 at the end
    // protects those before it. In the wrong place, or alone with code 1 at the end of the text,
    // they are trimmed like blanks.
    const QChar s1(1), s2(2);
    const struct {
        QString text, trimmed;
    } trimCases[] = {
        {"  ab \t", "ab"},
        {QString(s1) + " a " + s2, QString(s1) + " a " + s2},
        {QString(s1) + " a  ", QString(s1) + " a"},
        {"  a " + QString(s2), "a " + QString(s2)},
        {"   ", ""},
        {"", ""},
        {QString(s1), ""}, // guarded at the start only
        {QString(s2), ""},
        {QStringLiteral("\u00A0a\u00A0"), QStringLiteral("\u00A0a\u00A0")},
    };
    for (const auto& c : trimCases)
        EXPECT_EQ(TrimUnguarded(c.text), c.trimmed) << Str(c.text);

    // Only the leading blanks are converted, and a tab counts as one blank. Blanks inside or at
    // the end stay.
    EXPECT_EQ(NbspIndent("  \tab c"), "&nbsp;&nbsp;&nbsp;ab c");
    EXPECT_EQ(NbspIndent("ab "), "ab ");
    EXPECT_EQ(NbspIndent(""), "");
    // Removes spaces but keeps the tab.
    EXPECT_EQ(UpperNoBlanks(" a b\tc "), "AB\tC");
    EXPECT_EQ(UpperNoBlanks(QStringLiteral("\u00e9 x")), QStringLiteral("\u00c9X"));
}

TEST(Formatting, ShiftCharsWrapsEachByte)
{
    EXPECT_EQ(ShiftChars("AB", 32), "ab");
    EXPECT_EQ(ShiftChars("ab", -32), "AB");
    // 250+10 = 260 wraps to 4 and does not run on into the next byte.
    EXPECT_EQ(ShiftChars(QString(QChar(250)), 10), QString(QChar(4)));
    EXPECT_EQ(ShiftChars("x", 256), "x");
    const QString greek = QStringLiteral("\u03A9\u03FF");
    // Characters above 255 must come back intact from a shift and its reverse. The check after it
    // makes sure that they were not simply passed through.
    EXPECT_EQ(ShiftChars(ShiftChars(greek, 32), -32), greek);
    EXPECT_NE(ShiftChars(greek, 32), greek);
}

TEST(Formatting, EscapesAndMarks)
{
    // A listed character becomes its decimal code between backslashes, 124 for the bar. In the
    // next check the backslash comes first in the list and turns into \92\, then the 1 is
    // replaced. The other order would escape the backslashes that the 1 has just brought in.
    EXPECT_EQ(EscapeChars("a|b[c]", "|["), "a\\124\\b\\91\\c]");
    // Each character works on the result of the previous ones.
    EXPECT_EQ(EscapeChars("a1\\", "\\1"), "a\\49\\\\92\\");
    EXPECT_EQ(EscapeChars("abc", ""), "abc");

    const QString quoted = "say \"hi\" to \"x\"";
    EXPECT_EQ(EscapeQuotes(quoted), "say \\\"hi\\\" to \\\"x\\\"");
    EXPECT_EQ(UnescapeQuotes(EscapeQuotes(quoted)), quoted);
    // A backslash that does not stand before a quote is ordinary text and stays.
    EXPECT_EQ(UnescapeQuotes("a\\b"), "a\\b");

    EXPECT_EQ(ReplaceLineBreakMarks("a#line#break#b\\13\\c<BR>d<br>", "|"), "a|b|c|d|");
    EXPECT_EQ(ReplaceLineBreakMarks("plain", "|"), "plain");
}

TEST(Formatting, StripHtmlTagsNeedsBothAngles)
{
    EXPECT_EQ(StripHtmlTags("<B>bold</b> and <i>it</I><SUP>2</sup>"), "bold and it2");
    EXPECT_EQ(StripHtmlTags("a <b not closed"), "a <b not closed");
    EXPECT_EQ(StripHtmlTags("x > y"), "x > y");
    // Only certain tags are removed: the b goes, while font stays with its closing tag.
    EXPECT_EQ(StripHtmlTags("<font>a</font><b>"), "<font>a</font>");
}

TEST(Formatting, SuffixTagsAndPaths)
{
    EXPECT_EQ(StripSuffix("card.png", ".png"), "card");
    // The suffix must match in case as well, otherwise the name is returned whole.
    EXPECT_EQ(StripSuffix("card.PNG", ".png"), "card.PNG");
    EXPECT_EQ(StripSuffix("card", ""), "card");
    EXPECT_EQ(StripSuffix(".png", ".png"), "");

    // A tag with attributes still matches, so the ">" of the first argument need not follow the
    // name directly. Case matters, as the last check shows.
    EXPECT_TRUE(ContainsTagStart("<img>", "a <img src=x>", ">"));
    EXPECT_FALSE(ContainsTagStart("<img>", "a <image>", "x"));
    EXPECT_TRUE(ContainsTagStart("<b>", "x<b>y", ""));
    EXPECT_FALSE(ContainsTagStart("<B>", "x<b>y", ">"));

    // Blanks at the ends go, backslashes become slashes, and the characters * ? " < > are dropped.
    EXPECT_EQ(SafePath("  images\\cards/ace*?\"<>.png \t"), "images/cards/ace.png");
    // The colon has to survive, or a path with a drive letter would break.
    EXPECT_EQ(SafePath("C:\\deck\\a.png"), "C:/deck/a.png");
    EXPECT_EQ(SafePath(""), "");
}

TEST(Formatting, HtmlEntitiesToText)
{
    // Numeric entities are decimal only, so "&#x41;" stays, and names must be in lower case.
    // 128512 needs two QChars, as it lies beyond 16 bits. 55296 is a surrogate and 99999999 lies
    // above the last Unicode code point, so both stay as text. "&amp;lt;" must give "&lt;", which
    // a second pass would turn into "<".
    const struct {
        QString text, result;
    } cases[] = {
        {"&#65;", "A"},
        {"a&amp;b&lt;c&gt;d&nbsp;e&quot;f", "a&b<c>d e\"f"},
        {"&copy; 2024", "&copy; 2024"},
        {"fish & chips", "fish & chips"},
        {"&x&amp;", "&x&"}, // the ";" belongs to the later entity, "&x" stays
        {"&#65", "A"}, // no ";": the entity runs to the end
        {"a&b", "a&b"},
        {"&#;", "&#;"},
        {"&#x41;", "&#x41;"},
        {"&#233;", QStringLiteral("\u00e9")},
        {"&#8364;", QStringLiteral("\u20ac")}, // the real character, not its low byte
        {"&#128512;", QStringLiteral("\U0001F600")},
        {"&#55296;", "&#55296;"}, // a lone surrogate is no character
        {"&#99999999;", "&#99999999;"},
        {"&AMP;", "&AMP;"},
        {"&amp;lt;", "&lt;"}, // decoded once
        {"", ""},
        {"&", "&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEntitiesToText(c.text), c.result) << Str(c.text);
}

TEST(Formatting, ClearStrings12)
{
    std::array<QString, 12> strings;
    // Each string is filled first, because the check for emptiness would otherwise pass without
    // any clearing.
    for (int i = 0; i < 12; ++i)
        strings[size_t(i)] = QString::number(i);
    ClearStrings12(strings);
    for (const QString& s : strings)
        EXPECT_TRUE(s.isEmpty());
}

} // namespace
