/*
 * Checks the reading of whole numbers from text, decimal or with a hexadecimal prefix, and the
 * message for a text that is refused. Leading spaces are accepted, but a trailing space or a
 * leading tab is not.
 */
#include "toolkit/NumberRead.h"

#include <gtest/gtest.h>

namespace {

TEST(TryStrToInt, ReadsDecimalAndHexadecimalIntegers)
{
    // Hexadecimal values may fill all 32 bits, so "$FFFFFFFF" wraps to -1, while the decimal
    // "2147483648" is refused as too large.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-13", -13},
        {"  12", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        int v = 12345;
        EXPECT_TRUE(TryStrToInt(QString::fromLatin1(c.text), v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(TryStrToInt, RefusesTextsThatAreNoIntegers)
{
    const char* cases[] = {"", " ", "-", "+", "$", "0x", "1 ", "1.5", "1e3", "12a", "--1", "2147483648",
                           "-2147483649", "$100000000", "x", "\t5", "1,000", "{1}"};
    for (const char* c : cases) {
        // The preset value shows that a refused text leaves the caller's variable untouched.
        int v = 12345;
        EXPECT_FALSE(TryStrToInt(QString::fromLatin1(c), v)) << c;
        EXPECT_EQ(v, 12345) << c;
    }
}

TEST(TryStrToInt, MessageQuotesTheText)
{
    EXPECT_EQ(InvalidIntegerMessage(u"a"), QStringLiteral("'a' is not a valid integer value"));
}

} // namespace
