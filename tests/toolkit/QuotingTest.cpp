/*
 * Exercises the text helpers that recognise, add and strip quotes and brackets, and those that
 * search or count while skipping quoted text. The two enclosure tests run tables of function
 * pointers, so a new case is one more row; the others state single expectations. Positions passed
 * in and returned are 1-based, and a search that finds nothing returns 0.
 */
#include "toolkit/Quoting.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(Quoting, EnclosureTests)
{
    using Test = bool (*)(const QString&);
    // The name column repeats the function because a pointer prints nothing readable on failure.
    // An Is test wants the pair around the whole text, so a lone quote and a{1} are both false.
    // HasBrackets wants both characters in either order, so a]b[ passes, while HasSquareBracket is
    // satisfied by one.
    const struct {
        const char* name;
        Test test;
        const char* text;
        bool result;
    } cases[] = {
        {"IsQuoted", IsQuoted, "\"", false},
        {"IsQuoted", IsQuoted, "\"\"", true},
        {"IsQuoted", IsQuoted, "\"a", false},
        {"IsAngled", IsAngled, "<b>", true},
        {"IsAngled", IsAngled, "<b", false},
        {"IsBracketed", IsBracketed, "[x]", true},
        {"IsBracketed", IsBracketed, "[", false},
        {"IsBraced", IsBraced, "{1+2}", true},
        {"IsBraced", IsBraced, "a{1}", false},
        {"IsParenthesized", IsParenthesized, "()", true},
        {"StartsWithAngle", StartsWithAngle, "<", true},
        {"StartsWithAngle", StartsWithAngle, "", false},
        {"HasBrackets", HasBrackets, "a]b[", true},
        {"HasBrackets", HasBrackets, "a[b", false},
        {"HasBraces", HasBraces, "x{y}", true},
        {"HasBraces", HasBraces, "x{y", false},
        {"HasSquareBracket", HasSquareBracket, "a]", true},
        {"HasBraceChar", HasBraceChar, "}", true},
        {"HasBraceChar", HasBraceChar, "()", false},
        {"HasAngleChar", HasAngleChar, "a>b", true},
        {"NeedsQuotes", NeedsQuotes, "a b", true},
        {"NeedsQuotes", NeedsQuotes, "a;b", true},
        {"NeedsQuotes", NeedsQuotes, "a,b", true},
        {"NeedsQuotes", NeedsQuotes, "ab", false},
        {"HasUnquotedSemicolon", HasUnquotedSemicolon, "\"a;b\",c", false},
        {"HasUnquotedSemicolon", HasUnquotedSemicolon, "\"a\";b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test(S(c.text)), c.result) << c.name << "(" << c.text << ")";
}

TEST(Quoting, AddingAndRemovingEnclosures)
{
    using Op = QString (*)(const QString&);
    // Adding fills in only the missing side: [x and x] both become [x]. A lone quote is the
    // exception, counting as content and growing to three quotes. Unquote drops either side on its
    // own, but Unangle and Unparenthesize want both ends and return <x and 3) unchanged.
    // QuoteLinkValue quotes for a comma, a full [x] or a blank at either end, not for an inner
    // blank.
    const struct {
        const char* name;
        Op op;
        const char* text;
        const char* result;
    } cases[] = {
        {"AddQuotes", AddQuotes, "", "\"\""},
        {"AddQuotes", AddQuotes, "\"", "\"\"\""},
        {"AddQuotes", AddQuotes, "ab", "\"ab\""},
        {"AddQuotes", AddQuotes, "\"ab", "\"ab\""},
        {"AddBrackets", AddBrackets, "", "[]"},
        {"AddBrackets", AddBrackets, "[x", "[x]"},
        {"AddBrackets", AddBrackets, "x]", "[x]"},
        {"AddAngles", AddAngles, "b", "<b>"},
        {"EnsureBracketed", EnsureBracketed, "[x]", "[x]"},
        {"EnsureBracketed", EnsureBracketed, "x", "[x]"},
        {"QuoteIfNeeded", QuoteIfNeeded, "a b", "\"a b\""},
        {"QuoteIfNeeded", QuoteIfNeeded, "ab", "ab"},
        {"QuoteLinkValue", QuoteLinkValue, "a,b", "\"a,b\""},
        {"QuoteLinkValue", QuoteLinkValue, "[x]", "\"[x]\""},
        {"QuoteLinkValue", QuoteLinkValue, " x", "\" x\""},
        {"QuoteLinkValue", QuoteLinkValue, "x ", "\"x \""},
        {"QuoteLinkValue", QuoteLinkValue, "a b", "a b"},
        {"QuoteLinkValue", QuoteLinkValue, "[x", "[x"},
        {"QuoteHtmlAttr", QuoteHtmlAttr, "it's", "&quot;it's&quot;"},
        {"QuoteHtmlAttr", QuoteHtmlAttr, "red", "'red'"},
        {"Unquote", Unquote, "\"", "\""},
        {"Unquote", Unquote, "\"\"", ""},
        {"Unquote", Unquote, "\"ab", "ab"},
        {"Unquote", Unquote, "ab\"", "ab"},
        {"Unquote", Unquote, "\"a\"b\"", "a\"b"},
        {"UnquoteAny", UnquoteAny, "'ab\"", "ab"},
        {"UnquoteAny", UnquoteAny, "'", "'"},
        {"Unbracket", Unbracket, "[x", "x"},
        {"Unbracket", Unbracket, "[x]", "x"},
        {"Unbrace", Unbrace, "{1+2}", "1+2"},
        {"Unangle", Unangle, "<x", "<x"},
        {"Unangle", Unangle, "<x>", "x"},
        {"Unangle", Unangle, "<>", ""},
        {"Unparenthesize", Unparenthesize, "(3)", "3"},
        {"Unparenthesize", Unparenthesize, "3)", "3)"},
        {"GuillemetsToBrackets", GuillemetsToBrackets, "«a»", "[a]"},
        {"BracketsToGuillemets", BracketsToGuillemets, "x[a]y", "x«a»y"},
        {"UpperInBrackets", UpperInBrackets, "ab[cd]ef[g", "ab[CD]ef[G"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.op(S(c.text)), S(c.result)) << c.name << "(" << c.text << ")";
}

TEST(Quoting, StripQuotedReplace)
{
    // The quoted part disappears with its quotes and each comma outside it becomes a semicolon, so
    // two end up side by side.
    EXPECT_EQ(StripQuotedReplace(S("a,\"b,c\",d"), u',', S(";")), S("a;;d"));
    // An unclosed quote hides everything up to the end of the text.
    EXPECT_EQ(StripQuotedReplace(S("x|\"open"), u'|', S("")), S("x"));
}

TEST(Quoting, PositionsOutsideQuotes)
{
    EXPECT_EQ(PosOutsideQuotes(S(";"), S("a\";\"b")), 0);
    // The semicolon at 3 is quoted, so the one at 6 is found.
    EXPECT_EQ(PosOutsideQuotes(S(";"), S("a\";\"b;")), 6);
    EXPECT_EQ(PosOutsideQuotes(S("ab"), S("\"ab\"xab")), 6);
    EXPECT_EQ(PosOutsideQuotes(S(""), S("abc")), 0);

    // With ' as the quote character, the comma at 5 is skipped and the search from 3 reaches 8.
    EXPECT_EQ(PosOutsideQuoteFrom(u',', S("a,'b,c',d"), u'\'', 3), 8);
    EXPECT_EQ(PosOutsideQuoteFrom(u',', S("a,b"), u'"', 1), 2);
    EXPECT_EQ(PosOutsideQuoteFrom(u',', S("a,b"), u'"', 3), 0);
    // A start below 1 searches from the beginning.
    EXPECT_EQ(PosOutsideQuoteFrom(u',', S("a,b"), u'"', -5), 2);

    EXPECT_EQ(MatchingParenPos(S("f(a(b)c)d")), 8);
    // The parentheses at 2 and 8 are quoted; the one opened at 5 closes at 10.
    EXPECT_EQ(MatchingParenPos(S("\"(\"x(y\")\")")), 10);
    EXPECT_EQ(MatchingParenPos(S(")(a")), 0);
    EXPECT_EQ(MatchingParenPos(S("abc")), 0);
}

TEST(Quoting, IsInsidePair)
{
    EXPECT_TRUE(IsInsidePair(S("{x(A)y}"), 4, 4, u'{', u'}'));
    EXPECT_FALSE(IsInsidePair(S("{x}(A){y}"), 5, 5, u'{', u'}'));
    // Both inner pairs are closed again, so only the outer braces hold position 6.
    EXPECT_TRUE(IsInsidePair(S("{a{b}A{c}d}"), 6, 6, u'{', u'}'));
    EXPECT_FALSE(IsInsidePair(S("[A"), 2, 2, u'[', u']'));
    EXPECT_FALSE(IsInsidePair(S("x"), 1, 1, u'{', u'}'));
    EXPECT_TRUE(IsInsidePair(S("[AB]"), 2, 3, u'[', u']'));
    EXPECT_FALSE(IsInsidePair(S("[AB]"), 0, 100, u'[', u']'));
}

TEST(Quoting, Counts)
{
    EXPECT_EQ(CountCharOutsideQuotes(S("a,\"b,c\",d"), u','), 2);
    // The quotes themselves are not counted as lying outside quotes.
    EXPECT_EQ(CountCharOutsideQuotes(S("\"a\""), u'"'), 0);
    EXPECT_EQ(CountTopLevelChar(S("a,(b,c),\"d,e\",[f,g]"), u','), 3);
    EXPECT_EQ(CountTopLevelChar(S("{a,b},<c,d>,e"), u','), 2);
    EXPECT_EQ(CountTopLevelChar(S("\"(\",a"), u','), 1); // a bracket inside quotes opens nothing
}

} // namespace
