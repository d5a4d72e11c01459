/*
 * Checks the conversion of floating-point numbers to text and the rounding of them to integers.
 * One table of values serves two tests, under the usual locale and under one with a decimal comma,
 * because the text must be the same in both.
 */
#include "toolkit/NumberText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

struct FloatCase {
    double value;
    const char* text;
};

// The texts carry at most 15 significant digits, which turns 0.1 + 0.2 into "0.3" and
// 999999999999999.5 into "1E15". Exponents begin at 1E15 for large values; for small ones
// 0.0000123 is still written out and 5E-6 is not.
const FloatCase kFloatCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.333333333333333"},
    {100.0 / 3.0, "33.3333333333333"},
    {123456789012345.0, "123456789012345"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E15"},
    {1.5e20, "1.5E20"},
    {0.00001, "0.00001"},
    {0.0000123, "0.0000123"},
    {5e-6, "5E-6"},
    {-1.25e-7, "-1.25E-7"},
    {2.54, "2.54"},
    {0.1 + 0.2, "0.3"},
    {-123.0, "-123"},
    {-999999999999999.0, "-999999999999999"},
    {999999999999999.5, "1E15"},
    {4503599627370497.0, "4.5035996273705E15"},
    {1e100, "1E100"},
    {std::numeric_limits<double>::infinity(), "INF"},
    {-std::numeric_limits<double>::infinity(), "-INF"},
};

TEST(FloatToStr, StandardForm)
{
    for (const FloatCase& c : kFloatCases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(FloatToStr(std::nan("")), QStringLiteral("NAN"));
}

TEST(FloatToStr, IgnoresCommaDecimalLocale)
{
    // The scope object has to live through the whole loop, so it is a named variable.
    CommaLocaleScope comma;
    for (const FloatCase& c : kFloatCases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(RoundHalfEven, TiesGoToEven)
{
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2; values off the half, such
    // as 2.5001, go to the nearest integer.
    const struct {
        double value;
        qint64 rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(RoundHalfEven, NonFiniteAndHugeValuesAreSafe)
{
    // NaN and infinity give 0, whereas finite values out of range stop at the nearest limit of the
    // result type.
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(RoundHalfEven(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(RoundHalfEvenInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfEvenInt(-1e12), std::numeric_limits<int>::min());
}

} // namespace
