/*
 * Runs the value checks over a table whose rows pair a function with a text and the expected
 * verdict. Checks that take a second argument are reached through small adapters that fill it in,
 * so one loop can call every row through the same pointer type. Flags, character sets and bracket
 * balance need varying arguments or give more than a yes or no, so they have tests of their own
 * after the table.
 */
#include "toolkit/ValueChecks.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// The deck's special characters: card number, frame number, frame name, new line.
const QString kSpecialChars = S("§°µ¶");

using Check = bool (*)(const QString&);

// One row of the table. The function to run and the name to print are separate, so a new row must
// keep the two in step by hand; a wrong name would not fail but would mislead whoever reads a
// failure.
struct CheckCase {
    const char* name;
    // A plain pointer carries no bound arguments, hence the adapters below for checks that take
    // more than the text.
    Check check;
    const char* text;
    bool accepted;
};

// The adapters pass the special characters, which is why "§*2+µ" counts as an expression here.
// They read kSpecialChars when a test calls them, not when the table is set up.
bool exprParam(const QString& t) { return IsExprParam(t, kSpecialChars); }
bool exprSeqParam(const QString& t) { return IsExprSeqParam(t, kSpecialChars); }
bool exprPercent(const QString& t) { return IsExprPercentParam(t, kSpecialChars); }
bool exprPercentSeq(const QString& t) { return IsExprPercentSeqParam(t, kSpecialChars); }
// A braced text such as "{1+2}" passes here, while the next check looks at the bare characters and
// turns "{1}" down. That one in turn takes "50%", which IsExprParam refuses.
bool exprText(const QString& t) { return IsExpressionText(t, kSpecialChars); }
bool exprChars(const QString& t) { return IsExprChars(t, kSpecialChars); }
bool exprSeqChars(const QString& t) { return IsExprSeqChars(t, kSpecialChars); }
// Either side of the @ may be left out, and so may the @ itself: "@20", "10!$%&@" and "10" pass.
// An empty text does not, nor does "10@Q", as Q is no expression character.
bool atPair(const QString& t) { return IsAtExpressionPair(t, kSpecialChars); }
// With false a name is one letter in either case, and K is already beyond the range. With true the
// two-letter names AA and AB pass as well, but K still fails.
bool counter(const QString& t) { return IsCounterName(t, false); }
bool counterOrReal(const QString& t) { return IsCounterName(t, true); }

// Several verdicts are looser or stricter than the names suggest. Some colour checks look at the
// kind of characters and not at the value: "#HHHHHH" passes as a literal and "#zzzzzz" as an item
// of a sequence. Empty text has no common answer: IsColorText takes it, IsColorLiteral does not.
// IsHAlignSeq also splits at blanks and refuses an empty last item, as in "left|".
// IsHtmlBorderStyles wants capitals, unlike IsOnOff. HasWildcardInAngles stops at the first pair
// of angles, so "<x><y*>" fails.
const CheckCase kCases[] = {
    {"IsPlainNumber", IsPlainNumber, "12.5", true},
    {"IsPlainNumber", IsPlainNumber, "", false},
    {"IsPlainNumber", IsPlainNumber, "-1", false},
    {"IsDigits", IsDigits, "0123", true},
    {"IsDigits", IsDigits, "1.0", false},

    {"IsExprParam", exprParam, "", false},
    {"IsExprParam", exprParam, "{X}", true},
    {"IsExprParam", exprParam, "2*(3+A)", true},
    {"IsExprParam", exprParam, "2*Q", false},
    {"IsExprParam", exprParam, "§*2+µ", true},
    {"IsExprParam", exprParam, "tl+1", true},
    {"IsExprParam", exprParam, "50%", false},
    {"IsExprParam", exprParam, "1|2", false},
    {"IsExprSeqParam", exprSeqParam, "1|2*A", true},
    {"IsExprPercentParam", exprPercent, "50%", true},
    {"IsExprPercentParam", exprPercent, "5|0%", false},
    {"IsExprPercentSeqParam", exprPercentSeq, "5|0%", true},
    {"IsExpressionText", exprText, "HELLO", true},
    {"IsExpressionText", exprText, "2,5", false},
    {"IsExpressionText", exprText, "{1+2}", true},
    {"IsExpressionText", exprText, "", false},
    {"IsExpressionText", exprText, "2\u00A33", true},
    {"IsExprChars", exprChars, "50%", true},
    {"IsExprChars", exprChars, "{1}", false},
    {"IsExprSeqChars", exprSeqChars, "1|2", true},
    {"IsAtExpressionPair", atPair, "10@20", true},
    {"IsAtExpressionPair", atPair, "@20", true},
    {"IsAtExpressionPair", atPair, "10!$%&@", true},
    {"IsAtExpressionPair", atPair, "10@Q", false},
    {"IsAtExpressionPair", atPair, "10", true},
    {"IsAtExpressionPair", atPair, "", false},

    {"IsColorText", IsColorText, "", true},
    {"IsColorText", IsColorText, "#FF00AA", true},
    {"IsColorText", IsColorText, "#ff00aa", true},
    {"IsColorText", IsColorText, "{c}", true},
    {"IsColorText", IsColorText, "#FF00AK", false},
    {"IsColorText", IsColorText, "#FF|#00", false},
    {"IsColorSeqText", IsColorSeqText, "#FF0000|#zzzzzz", true},
    {"IsColorLiteral", IsColorLiteral, "#HHHHHH", true},
    {"IsColorLiteral", IsColorLiteral, "FF0000", false},
    {"IsColorLiteral", IsColorLiteral, "", false},
    {"IsColorSpecText", IsColorSpecText, "#FF0000@50%", true},
    {"IsColorSpecText", IsColorSpecText, "#FF0000ç&", true},
    {"IsColorSpecText", IsColorSpecText, "#FF0000|#00", false},
    {"IsColorSpecSeqText", IsColorSpecSeqText, "#FF0000@5|#00", true},
    {"IsColorRuleText", IsColorRuleText, "#FF0000>=#000000.5", true},
    {"IsColorRuleText", IsColorRuleText, "#FF0000;", false},
    {"IsColorOrEmptyText", IsColorOrEmptyText, "empty", true},
    {"IsColorOrEmptyText", IsColorOrEmptyText, "EmPtY|#FF0000", true},
    {"IsColorOrEmptyText", IsColorOrEmptyText, "none", false},
    {"IsColorRefText", IsColorRefText, "&A1|&B2", true},
    {"IsColorRefText", IsColorRefText, "&a1", false},
    {"IsColorRefText", IsColorRefText, "A1", false},

    {"IsOnOff", IsOnOff, "on", true},
    {"IsOnOff", IsOnOff, "Off", true},
    {"IsOnOff", IsOnOff, "yes", false},
    {"IsHAlign", IsHAlign, "center", true},
    {"IsHAlign", IsHAlign, "justify", false},
    {"IsHAlignJustify", IsHAlignJustify, "justify", true},
    {"IsVAlign", IsVAlign, "Bottom", true},
    {"IsVAlign", IsVAlign, "left", false},
    {"IsTextVAlign", IsTextVAlign, "wwcenter", true},
    {"IsTextVAlign", IsTextVAlign, "wrap", false},
    {"IsHAlignSeq", IsHAlignSeq, "left|center right", true},
    {"IsHAlignSeq", IsHAlignSeq, "left|", false},
    {"IsHAlignSeq", IsHAlignSeq, "", false},
    {"IsHAlignJustifySeq", IsHAlignJustifySeq, "justify|left", true},
    {"IsVAlignSeq", IsVAlignSeq, "top | bottom", true},
    {"IsVAlignSeq", IsVAlignSeq, "top|left", false},
    {"IsTextVAlignSeq", IsTextVAlignSeq, "wordwrap|charwrap", true},
    {"IsHtmlBorderStyles", IsHtmlBorderStyles, "DOTTED|DASHED", true},
    {"IsHtmlBorderStyles", IsHtmlBorderStyles, "dotted", false},
    {"IsHtmlBorderStyles", IsHtmlBorderStyles, "", false},
    {"IsOutputFormat", IsOutputFormat, "GIFA", true},
    {"IsOutputFormat", IsOutputFormat, "png", false},
    {"IsCounterName", counter, "A", true},
    {"IsCounterName", counter, "j", true},
    {"IsCounterName", counter, "AA", false},
    {"IsCounterName", counter, "K", false},
    {"IsCounterName", counter, "", false},
    {"IsCounterName", counterOrReal, "AA", true},
    {"IsCounterName", counterOrReal, "AB", true},
    {"IsCounterName", counterOrReal, "K", false},
    {"IsCounterName", counterOrReal, "ABC", false},
    {"IsValidFontStyles", IsValidFontStyles, "bi|u", true},
    {"IsValidFontStyles", IsValidFontStyles, "B K", false},
    {"HasWildcardInAngles", HasWildcardInAngles, "a<b*c>", true},
    {"HasWildcardInAngles", HasWildcardInAngles, "<x?><y>", true},
    {"HasWildcardInAngles", HasWildcardInAngles, "<x><y*>", false},
    {"HasWildcardInAngles", HasWildcardInAngles, "<x*", false},
};

TEST(ValueChecks, Table)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row with its
    // check and text.
    for (const CheckCase& c : kCases)
        EXPECT_EQ(c.check(S(c.text)), c.accepted) << c.name << "(" << c.text << ")";
}

// The allowed letters are given in capitals and the text may use either case. Blanks between flags
// are accepted, bars only when the last argument is true.
TEST(ValueChecks, Flags)
{
    const QString hv = S("HV");
    EXPECT_TRUE(IsValidFlags(S("hv"), hv, false));
    EXPECT_TRUE(IsValidFlags(S("H V"), hv, false));
    EXPECT_FALSE(IsValidFlags(S("H|V"), hv, false));
    EXPECT_TRUE(IsValidFlags(S("H|V"), hv, true));
    EXPECT_FALSE(IsValidFlags(S("HX"), hv, true));
    // Braces let a text through although none of its letters is in the set.
    EXPECT_TRUE(IsValidFlags(S("{flag}"), hv, false));
    EXPECT_TRUE(IsValidFlags(S(""), hv, false));
}

TEST(ValueChecks, CharacterSets)
{
    EXPECT_TRUE(AllCharsIn(S("abc"), S("cba")));
    EXPECT_FALSE(AllCharsIn(S("ABC"), S("cba"))); // case as given
    // No character is outside the set here, yet an empty text is refused; IsBracedOrCharsIn below
    // accepts one.
    EXPECT_FALSE(AllCharsIn(S(""), S("a")));
    EXPECT_TRUE(IsHashCharsIn(S("#ab"), S("#AB")));
    EXPECT_TRUE(IsBracedOrCharsIn(S(""), S("A")));
    // A single brace is enough, even a closing one, and x need not be in the set.
    EXPECT_TRUE(IsExprOrBraced(S("x}"), S("A")));
    EXPECT_FALSE(IsExprOrBraced(S(""), S("A")));
    EXPECT_EQ(UpperAscii(S("aµçz")), S("AµçZ"));
}

TEST(ValueChecks, BracketBalance)
{
    const struct {
        const char* text;
        // Each flag says that this kind is balanced, not that it occurs: "(a" has no square
        // brackets, so brackets is true.
        bool parentheses;
        bool brackets;
        bool braces;
    } cases[] = {
        {"f(a)[b]{c}", true, true, true},
        {"\"(\"", true, true, true}, // inside quotes
        {")(", true, true, true},    // the order is not checked
        {"(a", false, true, true},
        {"[a", true, false, true},
        {"\"[\"", true, false, true}, // brackets count inside quotes too
        {"{a}}", true, true, false},
    };
    for (const auto& c : cases) {
        const BracketBalance b = CheckBracketBalance(S(c.text));
        EXPECT_EQ(b.parentheses, c.parentheses) << c.text;
        EXPECT_EQ(b.brackets, c.brackets) << c.text;
        EXPECT_EQ(b.braces, c.braces) << c.text;
        // ok() must be the three results taken together, so the expected value is worked out from
        // the row instead of being a fourth column.
        EXPECT_EQ(b.ok(), c.parentheses && c.brackets && c.braces) << c.text;
    }
}

} // namespace
