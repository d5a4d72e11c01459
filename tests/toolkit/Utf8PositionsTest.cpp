#include "toolkit/Utf8Positions.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// Each case: a text, a character index and the byte offset it stands for
// (and back, where the byte offset is a character boundary).
TEST(Utf8Positions, IndexAndOffsetTable)
{
    const struct {
        const char* text;
        int index;
        int offset;
    } cases[] = {
        {"TEXT=1", 0, 0},
        {"TEXT=1", 6, 6},
        // Greek: two bytes a letter.
        {"αβγ=1", 1, 2},
        {"αβγ=1", 3, 6},
        {"αβγ=1", 5, 8},
        // Chinese: three bytes a character.
        {"[名]=字", 2, 4},
        {"[名]=字", 5, 9},
        // An emoji is two UTF-16 units and four bytes.
        {"a😀b", 1, 1},
        {"a😀b", 3, 5},
        {"a😀b", 4, 6},
        {"😀😀", 2, 4},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const QString text = S(c.text);
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.index));
        EXPECT_EQ(Utf8OffsetOfIndex(text, c.index), c.offset);
        EXPECT_EQ(IndexOfUtf8Offset(text, c.offset), c.index);
    }
}

TEST(Utf8Positions, InsideACharacterMeansItsStart)
{
    const QString text = S("a😀b");
    // Between the two halves of the surrogate pair.
    EXPECT_EQ(Utf8OffsetOfIndex(text, 2), 1);
    // Inside the emoji's four bytes.
    for (int offset = 2; offset <= 4; ++offset)
        EXPECT_EQ(IndexOfUtf8Offset(text, offset), 1) << offset;
    // Inside a Greek letter's two bytes.
    EXPECT_EQ(IndexOfUtf8Offset(S("αβ"), 3), 1);
}

TEST(Utf8Positions, ClampsAndAgreesWithQt)
{
    const QString mixed = S("αβγ 名字 😀 x");
    EXPECT_EQ(Utf8Length(mixed), mixed.toUtf8().size());
    EXPECT_EQ(Utf8OffsetOfIndex(mixed, 1000), mixed.toUtf8().size());
    EXPECT_EQ(IndexOfUtf8Offset(mixed, 1000), mixed.size());
    EXPECT_EQ(Utf8OffsetOfIndex(mixed, -3), 0);
    // A lone surrogate reaches the control as Qt writes it.
    for (const QString& lone : {QString(QChar(0xD800)) + QLatin1Char('x'), QLatin1Char('x') + QString(QChar(0xDC00))}) {
        EXPECT_EQ(Utf8Length(lone), lone.toUtf8().size());
        EXPECT_EQ(Utf8OffsetOfIndex(lone, 1), lone.left(1).toUtf8().size());
    }
}

} // namespace
