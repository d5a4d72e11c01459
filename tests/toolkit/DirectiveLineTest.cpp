/*
 * Checks the functions that take a directive line such as NAME=a,b,c apart, put it together again
 * and relate a caret position to its parameters. They share the idea of an outer comma, one
 * outside quotes and brackets, and the tables below mark where that idea stops. Counting differs
 * between them: character positions start at 1, while item numbers start at 0 or 1 depending on
 * the function. Most tests are tables of inputs and results, with the input printed on failure.
 */
#include "toolkit/DirectiveLine.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectiveLine, SyntaxMessages)
{
    EXPECT_EQ(DirectiveSyntaxMsg("CARDS=number"), "Incorrect directive syntax <CARDS=number> : ");
    EXPECT_EQ(FuncSyntaxMsg("TAGFRAME(frame{, tag})"),
              "Incorrect function  syntax <TAGFRAME(frame{, tag})> : ");
}

// Items keep their blanks and quotes, and a comma always separates two items, so an empty text
// gives one empty item and "a," gives two. A "<" opens a bracket only if it has its own ">". In
// LABELRANGE([T],<2),1,<F>,#000 the first "<" must not pair with the ">" of <F>, or the commas
// between them would be lost as separators.
TEST(DirectiveLine, SplitOuterCommasKeepsNestedAndQuotedCommas)
{
    const struct {
        QString text;
        QStringList items;
    } cases[] = {
        {"TEXT=\"a,b\",1,(2,3),<x,y>", {"TEXT=\"a,b\"", "1", "(2,3)", "<x,y>"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {" a , b", {" a ", " b"}},
        {"f(a,(b,c)),d", {"f(a,(b,c))", "d"}},
        {"<a,(b,c)>,d", {"<a,(b,c)>", "d"}},
        // Brackets inside quotes are text.
        {"\"x(\",y", {"\"x(\"", "y"}},
        {"\"a>\",b", {"\"a>\"", "b"}},
        // A comparison is no bracket: a lone ">" or "<" splits like any text,
        // inside a function's parentheses too.
        {"a>b,c", {"a>b", "c"}},
        {"a<b,c", {"a<b", "c"}},
        {"LABELRANGE([T],>2),1,1,2,2", {"LABELRANGE([T],>2)", "1", "1", "2", "2"}},
        {"LABELRANGE([T],<2),1,<F>,#000", {"LABELRANGE([T],<2)", "1", "<F>", "#000"}},
        {"LABELRANGE([T],<>2),<A,TL,1,1>,2", {"LABELRANGE([T],<>2)", "<A,TL,1,1>", "2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitOuterCommas(c.text).ToStringList(), c.items) << Str(c.text);
}

// The list itself is changed, not just the returned line: a first item without "=" gets one, so
// NEXT becomes NEXT= in both. Only the first item is touched, and an empty list stays empty.
TEST(DirectiveLine, JoinDirectiveLineAddsTheEqualsSign)
{
    TStringListD next(QStringList{"NEXT"});
    EXPECT_EQ(JoinDirectiveLine(next), "NEXT=");
    EXPECT_EQ(next[0], "NEXT=");
    TStringListD text(QStringList{"TEXT=1", "\"a,b\"", ""});
    EXPECT_EQ(JoinDirectiveLine(text), "TEXT=1,\"a,b\",");
    TStringListD two(QStringList{"A", "B"});
    EXPECT_EQ(JoinDirectiveLine(two), "A=,B");
    TStringListD empty;
    EXPECT_EQ(JoinDirectiveLine(empty), "");
    EXPECT_TRUE(empty.IsEmpty());
}

// OuterCommaItem and DelimItemTrim count from 1 and give an empty text for item 0, whereas
// CommaItem counts from 0. CommaItem also removes the quotes and the blanks before an item but
// keeps those after it, so " b " becomes "b ".
TEST(DirectiveLine, SingleItems)
{
    const QString line = "TEXT=1,(2,3),x";
    EXPECT_EQ(OuterCommaItem(line, 0), "");
    EXPECT_EQ(OuterCommaItem(line, 1), "TEXT=1");
    EXPECT_EQ(OuterCommaItem(line, 2), "(2,3)");
    EXPECT_EQ(OuterCommaItem(line, 4), "");

    const QString list = "a, b ,\"c,d\"";
    EXPECT_EQ(CommaItem(list, 0), "a");
    EXPECT_EQ(CommaItem(list, 1), "b ");
    EXPECT_EQ(CommaItem(list, 2), "c,d");
    EXPECT_EQ(CommaItem(list, 3), "");
    EXPECT_EQ(CommaItem(list, -1), "");

    const QChar bar('|');
    EXPECT_EQ(DelimItemTrim("a | b\t|c", bar, 2), "b");
    EXPECT_EQ(DelimItemTrim("a | b |c", bar, 0), "");
    EXPECT_EQ(DelimItemTrim("a | b |c", bar, 4), "");
    EXPECT_EQ(DelimItemTrim("\"x|y\"|z", bar, 1), "\"x"); // "|" lists do not quote
    EXPECT_EQ(DelimItemTrim("\"x;y\" ;z", QChar(';'), 1), "x;y");
    EXPECT_EQ(DelimItemTrim(QStringLiteral("a|\u00A0b\u00A0"), bar, 2), QStringLiteral("\u00A0b\u00A0"));
}

// The text is cut at the first "=", so a later one belongs to the value: "text = a=b" gives "text"
// and "a=b". Without "=" the whole text is the key, and the empty value looks the same as for
// "A=".
TEST(DirectiveLine, KeyAndValueParts)
{
    const struct {
        QString text, key, value;
    } cases[] = {
        {" text = a=b ", "text", "a=b"},
        {"\tNEXT\t", "NEXT", ""},
        {"=x", "", "x"},
        {"A=", "A", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyPart(c.text), c.key) << Str(c.text);
        EXPECT_EQ(ValuePart(c.text), c.value) << Str(c.text);
    }
}

// Index 0 is the name, including the "=" itself. A comma counts only once the caret has passed it:
// at 7 the caret is on the first comma and still in parameter 1, at 8 it is in parameter 2. Square
// and curly brackets nest here too, and a caret beyond the end counts as being at the end.
TEST(DirectiveLine, ParamIndexAtCountsTopLevelCommasBeforeTheCaret)
{
    const QString line = "TEXT=1,\"a,b\",(c,d),[e,f],{g,h},z";
    const struct {
        int caret, index;
    } cases[] = {
        {1, 0}, {3, 0}, {5, 0}, // in the name, on "="
        {6, 1},                 // just after "="
        {7, 1},                 // on the first comma
        {8, 2},
        {int(line.indexOf("(c")) + 1, 3},
        {int(line.indexOf("d)")) + 1, 3}, // inside the parentheses
        {int(line.indexOf(",z")) + 1, 5},
        {int(line.size()) + 1, 6},
        {500, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamIndexAt(line, c.caret), c.index) << c.caret;
    EXPECT_EQ(ParamIndexAt("TEXT=1,\"(\",2", 13), 3); // a quoted bracket does not nest
    EXPECT_EQ(ParamIndexAt("ENDIF", 3), 1);           // no "=": nothing marks the name's end
}

// Both bounds count from 1 and are inclusive. An empty parameter has its end one before its start,
// as in "A=1,,3", where parameter 2 is 5 to 4 and so has length 0. A parameter that does not exist
// gives 0 and 0; test the start for 0 before working out a length.
TEST(DirectiveLine, ParamSpanGivesCharacterBounds)
{
    const QString line = "TEXT=1,\"a,b\",xyz";
    const struct {
        QString line;
        int n, start, end;
    } cases[] = {
        {line, 0, 1, 4},
        {line, 1, 6, 6},
        {line, 2, 8, 12},
        {line, 3, 14, 16},
        {line, 4, 0, 0},
        {line, 5, 0, 0},
        {line, -1, 0, 0},
        {"A=1,,3", 2, 5, 4},  // an empty parameter
        {"A=1,", 2, 5, 4},
        {"A=", 1, 3, 2},
        {"B=f(1,2),[x,y]", 2, 10, 14},
        {"ENDIF", 0, 1, 5},
        {"ENDIF", 1, 0, 0},
    };
    for (const auto& c : cases) {
        const ParamBounds span = ParamSpan(c.line, c.n);
        EXPECT_EQ(span.start, c.start) << Str(c.line) << " " << c.n;
        EXPECT_EQ(span.end, c.end) << Str(c.line) << " " << c.n;
    }
}

// The range first to last counts items from 1, but the result counts from 0 and is -1 when nothing
// is found: items 2 to 3 of "<a>,b,<c>" give 2. The range may reach past either end of the list.
// An item must both open and close its angle bracket, with blanks around it allowed.
TEST(DirectiveLine, FindAngledParamFindsFrameReferences)
{
    const struct {
        QString text;
        int first, last, index;
    } cases[] = {
        {"1,<frame,x>,2,3", 1, 4, 1},
        {"1,2,3", 1, 3, -1},
        {"<a>,b,<c>", 2, 3, 2},
        {"<a>,b,<c>", 1, 99, 0},
        {"1, <a> ,2", 1, 3, 1},
        {"1,<,2", 1, 3, -1},
        {"1,<x", 1, 2, -1},
        {"<a>", 0, 1, 0},
        {"<a>", 2, 1, -1},
        {"", 1, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAngledParam(c.text, c.first, c.last), c.index) << Str(c.text);
}

// A call is a name in any case followed at once by "(", so a blank between them or a missing
// bracket is no call. ContainsCall looks anywhere in the text, while IsFrameFunction wants the
// name at the very start.
TEST(DirectiveLine, CallTests)
{
    EXPECT_TRUE(ContainsCall("[x]=autorange(5)", "AUTORANGE"));
    EXPECT_TRUE(ContainsCall("TEXT=1,RANGEADD(\"1\",\"2\")", "RANGEADD"));
    EXPECT_FALSE(ContainsCall("TEXT=1,RANGEADD (1)", "RANGEADD"));
    EXPECT_FALSE(ContainsCall("TEXT=INFO", "INFO"));
    EXPECT_TRUE(IsFrameFunction("framebox(1,2,3,4,1,1)"));
    EXPECT_TRUE(IsFrameFunction("FRAMECOUNT(a)"));
    EXPECT_FALSE(IsFrameFunction("x=FRAMEBOX(1)"));
    EXPECT_FALSE(IsFrameFunction(" FRAMEBOX(1)"));
    EXPECT_FALSE(IsFrameFunction("FRAMEDISK(a,b)"));
    EXPECT_FALSE(IsFrameFunction("FRAMEBOX"));
}

// Control characters and spaces are stripped from both ends, but the no-break space is kept.
// QString::trimmed would remove it too, so it cannot replace this function.
TEST(DirectiveLine, TrimBlanksKeepsTheNoBreakSpace)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral("\t\x01 a b \x02\r\n")), "a b");
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(TrimBlanks("   "), "");
}

} // namespace
