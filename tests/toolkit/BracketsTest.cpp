/*
 * Pins the searches that split a condition at its comparison operator and find matching brackets
 * in a text. Positions are 1-based throughout, and 0 means that nothing was found.
 */
#include "toolkit/Brackets.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(FindCompareOperator, RightmostOperatorOutsideQuotesAndBraces)
{
    // The operator furthest to the right wins, so "a=b<c" splits at 4, between "a=b" and "c". Of a
    // two-character operator the position is that of its first character. Quoted and braced parts
    // are passed over.
    const struct {
        const char* text;
        int position;
        int kind;
        const char* op;
    } cases[] = {
        {"a<=b", 2, CompareLessEqual, "<="},
        {"a=>b", 3, CompareGreater, ">"}, // "=" stays with the left operand
        {"a<>b", 2, CompareNotEqual, "<>"},
        {"a>=b", 2, CompareGreaterEqual, ">="},
        {"a==b", 2, CompareEqual, "=="},
        {"a=b", 2, CompareEqual, "="},
        {"a>b", 2, CompareGreater, ">"},
        {"a<b", 2, CompareLess, "<"},
        {"a@b", 2, CompareContains, "@"},
        {"a#b", 2, CompareHash, "#"},
        {"=x", 1, CompareEqual, "="},
        {"a=b<c", 4, CompareLess, "<"},
        {"\"a=b\"", 0, CompareNone, ""},
        {"{a=b}", 0, CompareNone, ""},
        {"a={b<c}", 2, CompareEqual, "="},
        {"a=\"}\"", 0, CompareNone, ""}, // braces count inside quotes too: the "}" hides the "="
        {"abc", 0, CompareNone, ""},
        {"", 0, CompareNone, ""},
    };
    for (const auto& c : cases) {
        const CompareOperator op = FindCompareOperator(S(c.text));
        EXPECT_EQ(op.position, c.position) << c.text;
        EXPECT_EQ(op.kind, c.kind) << c.text;
        EXPECT_EQ(op.text, S(c.op)) << c.text;
    }
}

TEST(HasCompareOperator, AnyOperatorCharacterAnywhere)
{
    // This test looks at characters alone: quotes do not hide an operator here, though
    // FindCompareOperator finds none in the same text.
    EXPECT_TRUE(HasCompareOperator(S("\"a=b\"")));
    EXPECT_TRUE(HasCompareOperator(S("#")));
    EXPECT_FALSE(HasCompareOperator(S("a+b")));
}

TEST(BracketMatching, OpeningBeforeAndClosingAfter)
{
    // 1-based: ( at 1 and 3, ) at 5 and 7 in "(a(b)c)x".
    const QString text = S("(a(b)c)x");
    // Going left from 7, the ")" at 5 opens a nested pair that the "(" at 3 ends, which leaves 1.
    EXPECT_EQ(FindOpeningBefore(text, 7, u'(', u')'), 1); // position 1 itself is never examined
    EXPECT_EQ(FindOpeningBefore(S("x(a(b)c)"), 8, u'(', u')'), 2);
    EXPECT_EQ(FindOpeningBefore(text, 5, u'(', u')'), 3);
    EXPECT_EQ(FindOpeningBefore(text, 1, u'(', u')'), 1);
    EXPECT_EQ(FindOpeningBefore(text, 0, u'(', u')'), 0);
    EXPECT_EQ(FindOpeningBefore(S("x(a(b"), 100, u'(', u')'), 4);

    EXPECT_EQ(FindClosingAfter(text, 1, u')', u'('), 7);
    EXPECT_EQ(FindClosingAfter(text, 3, u')', u'('), 5);
    EXPECT_EQ(FindClosingAfter(S("(ab)"), 1, u')', u'('), 4); // the last character is never examined
    // A start at the end of the text or past it comes back unchanged, while one before the text
    // searches from its beginning.
    EXPECT_EQ(FindClosingAfter(text, 8, u')', u'('), 8);
    EXPECT_EQ(FindClosingAfter(text, 50, u')', u'('), 50);
    EXPECT_EQ(FindClosingAfter(S("ab)cd"), -3, u')', u'('), 3);
}

TEST(BracketMatching, CountsAndFirstOfTwo)
{
    // Opening minus closing brackets: 2 - 1 = 1, and 0 - 2 = -2.
    EXPECT_EQ(BalanceCount(S("((a)"), u'(', u')'), 1);
    EXPECT_EQ(BalanceCount(S("a))"), u'(', u')'), -2);
    EXPECT_EQ(FirstOfTwoChars(u',', u';', S("ab;c,d")), 3);
    EXPECT_EQ(FirstOfTwoChars(u',', u';', S("abc")), 0);
}

} // namespace
