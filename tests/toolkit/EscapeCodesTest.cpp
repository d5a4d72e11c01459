#include "toolkit/EscapeCodes.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// The first flag escapes the fixed set of comma, quote and semicolon (44, 34, 59); the second
// escapes the characters passed as extras. Neighbouring codes share no backslash, so a quote and a
// semicolon become \34\\59\.
TEST(EscapeCodes, EscapeSetAndExtrasWhenAsked)
{
    EXPECT_EQ(EscapeCodes("a,\"b\";c", "", true, false), "a\\44\\\\34\\b\\34\\\\59\\c");
    EXPECT_EQ(EscapeCodes("a,\"b\";c", "", false, false), "a,\"b\";c");
    EXPECT_EQ(EscapeCodes("a|b,c", "|", false, true), "a\\124\\b,c");
    EXPECT_EQ(EscapeCodes("a|b,c", "|", true, false), "a|b\\44\\c");
    EXPECT_EQ(EscapeCodes("a|b[c]", "|[]", true, true), "a\\124\\b\\91\\c\\93\\");
    EXPECT_EQ(EscapeCodes(QStringLiteral("\u00A7"), QStringLiteral("\u00A7"), false, true), "\\167\\");
}

TEST(EscapeCodes, UnescapeSetCodesUndoesOnlyItsCharacters)
{
    const QString text = "a,\"b\";c|d";
    EXPECT_EQ(UnescapeSetCodes(EscapeCodes(text, "|", true, true), "|", true, true), text);
    EXPECT_EQ(UnescapeSetCodes("\\65\\\\44\\", "", true, false), "\\65\\,");
    EXPECT_EQ(UnescapeSetCodes("\\44\\\\124\\", "|", false, true), "\\44\\|");
    EXPECT_EQ(UnescapeSetCodes("\\44\\", "", false, false), "\\44\\");
}

// Only the low byte of a number is used: 300 - 256 = 44 gives a comma, and -1 gives 255. Text
// between backslashes that is no number, or one too large to read, stays unchanged, but an empty
// or blank pair becomes a single backslash.
TEST(EscapeCodes, UnescapeCodesDecodesEveryNumber)
{
    const struct {
        QString text, result;
    } cases[] = {
        {"\\65\\\\66\\", "AB"},
        {"\\x\\", "\\x\\"},
        {"\\300\\", ","}, // the low byte of 300
        {"a\\b\\c\\65\\", "a\\b\\cA"},
        {"\\13\\\\10\\", "\r\n"},
        {"x\\ \\y", "x\\y"},
        {"x\\\\y", "x\\y"},
        {"\\ 65 \\", "A"},
        {"\\34\\quoted\\34\\", "\"quoted\""},
        {"\\233\\", QStringLiteral("\u00E9")},
        {"\\-1\\", QStringLiteral("\u00FF")},
        {"\\$41\\", "A"}, // integers read as everywhere in scripts
        {"\\92\\65\\", "\\65\\"}, // a decoded backslash opens no code
        {"\\65", "\\65"},
        {"\\", "\\"},
        {"", ""},
        {"no codes", "no codes"},
        {"\\99999999999\\", "\\99999999999\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeCodes(c.text), c.result) << Str(c.text);
}

TEST(EscapeCodes, CellToParamMakesOneSafeParameter)
{
    const QString cell = "line1\r\nline2";
    const QString param = CellToParam(cell, "\\13\\", "", false, false);
    EXPECT_EQ(param, "line1\\13\\line2");
    EXPECT_FALSE(param.contains('\n'));
    EXPECT_FALSE(param.contains('\r'));
    EXPECT_EQ(CellToParam("a&lt;b&gt;", "", "", true, false), "a<b&gt\\59\\"); // its ";" is escaped
    EXPECT_EQ(CellToParam("a&lt;b&gt;", "", "", true, true), "a<b>");
    EXPECT_EQ(CellToParam("say \"hi\", ok; [x]", " ", "[]", false, false),
              "say \\34\\hi\\34\\\\44\\ ok\\59\\ \\91\\x\\93\\");
}

// Blanks turn into underscores, while quotes, commas, semicolons and brackets are dropped.
TEST(EscapeCodes, CleanLabelName)
{
    EXPECT_EQ(CleanLabelName("Unit cost [x], 2024"), "Unit_cost_x_2024");
    EXPECT_EQ(CleanLabelName("\"a\";{b}"), "ab");
    EXPECT_EQ(CleanLabelName(""), "");
}

// The position counts from 1 and must be that of the "(" after the name; any other position gives
// 0. The name is matched backwards from there, so CONCAT1( gives 8 and not the 7 of CONCAT.
TEST(EscapeCodes, FunctionNameEndingAtMatchesAnyCase)
{
    const struct {
        QString text;
        int position, function;
    } cases[] = {
        {"x=calc(1)", 7, 3},
        {"CALC(", 5, 3},
        {"XCONCAT(a)", 8, 7}, // no separation needed before a name
        {"CONCAT1(a)", 8, 8},
        {"AUTOLABEL(", 10, 1},
        {"trimstring(", 11, 65},
        {"FRAMEBOX(", 9, 0}, // frame generators are not dispatched here
        {"CALC(", 4, 0},
        {"CALC(", 0, 0},
        {"CALC(", 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FunctionNameEndingAt(c.text, c.position), c.function) << Str(c.text);
}

// Positions count from 1. In CONCAT(A,CALC(1+2)) the inner call at 14 to 18 is reported, so an
// argument is found before the call around it. Plain parentheses inside a call are paired and a
// quoted ")" is skipped. An unclosed call still reports its opening and function, but close is 0.
TEST(EscapeCodes, FindFunctionCallFindsTheInnermostCall)
{
    const struct {
        QString text;
        int open, close, function;
    } cases[] = {
        {"no function here (1+2)", 0, 0, 0},
        {"", 0, 0, 0},
        {"CONCAT(A,CALC(1+2))", 14, 18, 3},
        {"CALC((1+2)*3)", 5, 13, 3},
        {"x=calc(1)", 7, 9, 3},
        {"CALC(\"a)b\")", 5, 11, 3},
        {"\"x)\" CALC(2)", 10, 12, 3},      // quotes before the first call are not followed
        {"\"(\" CALC(2)", 9, 11, 3},
        {"CALC(1", 5, 0, 3},               // unclosed: no complete call
        {"CONCAT(CALC(1),CALC(2))", 12, 14, 3}, // the first innermost call
    };
    for (const auto& c : cases) {
        const FunctionCall call = FindFunctionCall(c.text);
        EXPECT_EQ(call.open, c.open) << Str(c.text);
        EXPECT_EQ(call.close, c.close) << Str(c.text);
        EXPECT_EQ(call.function, c.function) << Str(c.text);
        EXPECT_EQ(call.IsComplete(), c.close > 0) << Str(c.text);
    }
}

} // namespace
