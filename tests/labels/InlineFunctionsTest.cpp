/*
 * Runs inline function calls written inside script text through an evaluation bench and compares
 * the text left behind, the messages and the success flag. The behaviour tests feed tables of
 * input and expected output through one bench per test, so labels, card number and messages carry
 * over from one row to the next. A second table, in the same order as the function catalogue,
 * holds the expected syntax, argument counts and failure results, and every function is called
 * against it with 0 to 13 arguments. The last test evaluates one line on separate deck copies from
 * four threads sharing one engine and compares the results with a single-threaded run.
 */
#include "labels/FunctionServices.h"
#include "labels/FunctionTestSupport.h"

#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/TestSupport.h"
#include "toolkit/CatalogueTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// GoogleTest builds a new fixture object for each test, so no label, card number or message
// reaches another test. Within one test everything accumulates on the same bench.
class InlineFunctions : public ::testing::Test {
protected:
    // Messages() grows over successive Eval calls, which is why some tests compare the list after
    // two calls and others look at last() only.
    FunctionBench bench;

    // Evaluates the rows in order on the shared bench and compares only the text. Messages and Ok
    // are left to the caller, which checks them after the table because a single message from any
    // row shows up there.
    void ExpectTable(std::initializer_list<EvalCase> cases)
    {
        for (const EvalCase& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the input
            // text is streamed out because the row has no other label.
            EXPECT_EQ(bench.Eval(text), QString::fromUtf16(c.result)) << text.toStdString();
        }
    }
};

// How calls are found, nested and replaced.
TEST_F(InlineFunctions, CallsAreEvaluatedInnermostFirst)
{
    // In the first row the inner call gives bc, then CONCAT1(a, bc) gives abc. A parenthesis
    // inside quotes closes nothing, names match in any case, and a name is found even behind other
    // letters, so MYCONCAT1(a,b) becomes MYab. An unclosed call stays as written while a closed
    // one inside it is still replaced. A result holding a comma is put back in quotes, so it
    // remains one parameter of the surrounding line.
    ExpectTable({
        {u"CONCAT1(a, CONCAT1(b, c))", u"abc"},
        {u"x = (CONCAT1(a,b))", u"x = (ab)"},
        {u"CONCAT1(\"a)\", b)", u"a)b"},
        {u"TEXT = 1, \"REPEAT(ab, 2)\"", u"TEXT = 1, \"abab\""},
        {u"concat1(a,b)", u"ab"},
        {u"MYCONCAT1(a,b)", u"MYab"},
        {u"CONCAT1(a, b", u"CONCAT1(a, b"},
        {u"CONCAT1(a, b CONCAT1(c,d)", u"CONCAT1(a, b cd"},
        {u"CONCAT1(\"a,b\")", u"\"a,b\""},
        {u"no call (at all)", u"no call (at all)"},
        {u"", u""},
        {u"CONCAT1(a)CONCAT1(b)", u"ab"},
    });
    // The unclosed calls in the table count as plain text, not as errors, so even they leave no
    // message.
    EXPECT_TRUE(bench.Messages().isEmpty());
    EXPECT_TRUE(bench.Ok);
}

TEST_F(InlineFunctions, CallsWithoutArgumentsThatHaveAResult)
{
    // Blanks between the parentheses count as no argument at all, so LENGTH(  ) gives 0 just as
    // LENGTH() does.
    ExpectTable({{u"RANGELABEL()", u""}, {u"LENGTH()", u"0"}, {u"RANGECOUNT()", u"0"}, {u"FILTER()", u""},
                 {u"RANGEMUL()", u""}, {u"LENGTH(  )", u"0"}});
    EXPECT_TRUE(bench.Messages().isEmpty());
    EXPECT_TRUE(bench.Ok);
}

TEST_F(InlineFunctions, AWrongCountWritesTheSyntaxAndRunsTheArgumentsTogether)
{
    // With no arguments there is nothing to run together, so the call leaves an empty text and
    // both commas around it survive.
    EXPECT_EQ(bench.Eval(QStringLiteral("TEXT=1,CONCAT1(),2")), QStringLiteral("TEXT=1,,2"));
    EXPECT_FALSE(bench.Ok);
    // INDEX takes two or three arguments. Given four, it leaves a, b c, 1 and 2 joined without
    // separators, and this failure text gets no quotes despite its blank.
    EXPECT_EQ(bench.Eval(QStringLiteral("x INDEX(a, \"b c\", 1, 2) y")), QStringLiteral("x ab c12 y"));
    // Both calls have reported by now, in order. The tail of each message is the argument text as
    // written, quotes included, and is empty for CONCAT1().
    EXPECT_EQ(bench.Messages(),
              QStringList({QString::fromUtf16(u"7: Incorrect function  syntax <CONCAT1(param1, param2, \u2026paramN)> : "),
                           QStringLiteral("7: Incorrect function  syntax <INDEX(substring, string{, number})> : "
                                          "a, \"b c\", 1, 2")}));
    EXPECT_FALSE(bench.Ok);
}

TEST_F(InlineFunctions, AFailingCallLeavesTheRestOfTheLineEvaluated)
{
    // TRIMSTRING insists on two arguments, so the first call fails and leaves ab; the second call
    // on the line is evaluated all the same.
    EXPECT_EQ(bench.Eval(QStringLiteral("TRIMSTRING(ab) CONCAT1(c, d)")), QStringLiteral("ab cd"));
    EXPECT_EQ(bench.Messages().size(), 1);
}

TEST_F(InlineFunctions, AFailingFunctionLeavesItsFailureResult)
{
    // Three arguments are the right count, so this failure comes from the function itself: 3 is
    // not a direction. The result still follows the run-together rule.
    EXPECT_EQ(bench.Eval(QStringLiteral("MEASURE(1, 2, 3)")), QStringLiteral("123"));
    EXPECT_EQ(bench.Messages(), QStringList({QStringLiteral(
                                    "7: Invalid MEASURE parameter <3>, only UP/RIGHT/DOWN/LEFT are accepted")}));
    EXPECT_FALSE(bench.Ok);
    // The count is still checked first.
    EXPECT_EQ(bench.Eval(QStringLiteral("COOICON()")), QStringLiteral(",,,"));
    // The MEASURE message is still first in the list, so only the last one belongs to COOICON.
    EXPECT_TRUE(bench.Messages().last().contains(QStringLiteral("Incorrect function  syntax <COOICON(")));
}

TEST_F(InlineFunctions, ResultsThatWouldGrowWithoutBoundAreRefused)
{
    // Innermost first, the lengths would be 6,000, then 12,000,000, then 24,000,000,000
    // characters. The limit has to act before such a text is built, not after.
    const QString result = bench.Eval(QStringLiteral("REPEAT(REPEAT(REPEAT(xyz, 2000), 2000), 2000)"));
    EXPECT_LT(result.size(), kMaxFunctionText);
    EXPECT_FALSE(bench.Ok);
    // ASSERT stops the test here, because last() must not be called on an empty list.
    ASSERT_FALSE(bench.Messages().isEmpty());
    EXPECT_TRUE(bench.Messages().last().startsWith(QStringLiteral("7: Function result too long: REPEAT(")));
}

TEST_F(InlineFunctions, ArgumentsAreExpandedAsTheTableSays)
{
    // A label holding a sequence lets {COL?2} pick its second element, green, which follows the 3
    // from {1+2} in the first row.
    bench.Label(QStringLiteral("[COL]"), QStringLiteral("red|green"));
    ExpectTable({
        {u"CONCAT1({1+2}, {COL?2})", u"3green"},
        // Each 0 keeps escape codes, each 1 decodes them.
        {u"CONCAT1(a\\66\\c)", u"a\\66\\c"},
        {u"HTMLTOANSI(a\\66\\c&amp;)", u"aBc&"},
        // What needs the card waits for the build.
        {u"CONCAT1({\u00A7+1})", u"{\u00A7+1}"},
        // REPEAT expands its elements as it uses them.
        {u"REPEAT(x{1+1}, {1+1})", u"x2x2"},
    });
    // The same expression that stayed untouched above is now evaluated, since a card number is
    // set: 4 + 1 gives 5.
    bench.Deck.Run.Counters.CardNumber = 4;
    EXPECT_EQ(bench.Eval(QString::fromUtf16(u"CONCAT1({\u00A7+1})")), QStringLiteral("5"));
}

TEST_F(InlineFunctions, TextFunctions)
{
    // Sequences are worked element by element: CONCAT(a|b, 2, c, 1) gives aac and bbc. CONCAT
    // reads pairs, so in CONCAT(x, y, z, 2) the y is a repeat count that is no number and x
    // vanishes. With flag S, REPLACE uses the first from/to pair on the first element and the
    // second pair on the second. TOKENIZE without a default wraps past the end, so token 4 of
    // three is Alpha, while with a default token 5 gives none. Results with blanks come back
    // quoted unless REPLACE has flag Q.
    ExpectTable({
        {u"CONCAT(#000000, 3, #FFFFFF, 2)", u"#000000#000000#000000#FFFFFF#FFFFFF"},
        {u"CONCAT(a|b, 2, c, 1)", u"aac|bbc"},
        {u"CONCAT(x)", u"x"},
        {u"CONCAT(x, y, z, 2)", u"zz"},
        {u"CONCAT(x, -1)", u""},
        {u"CONCAT1(a, \"b\", c)", u"abc"},
        {u"REPEAT(\"ab\", 3)", u"ababab"},
        {u"REPEAT(a|b, 2|3)", u"aa|bbb"},
        {u"REPEAT(a|b|c, 2)", u"aa|bb|cc"},
        {u"REPEAT(a|b, x|2)", u"|bb"},
        {u"REPLACE(\"Alpha\", \"a\", \"o\")", u"Alpho"},
        {u"REPLACE(\"Alpha\", \"a\", \"o\", I)", u"olpho"},
        {u"REPLACE(ab|ab, a|b, x|y, S)", u"xb|ay"},
        {u"REPLACE(abc, b, \"x y\")", u"\"ax yc\""},
        {u"REPLACE(abc, b, \"x y\", Q)", u"ax yc"},
        {u"REPLACE(abc, \"\", x)", u"abc"},
        {u"REPLACE(aAa, a|A, b|c, C|I)", u"bcb"},
        {u"INDEX(a, banana)", u"2"},
        {u"INDEX(a, banana, 2)", u"4"},
        {u"INDEX(a, banana, 4)", u"0"},
        {u"INDEX(a|n, banana)", u"2|3"},
        {u"INDEX(a, banana, -1)", u"6"},
        {u"INDEX(a, banana, x)", u"2"},
        {u"TOKENIZE(\"Alpha-Beta-Gamma\", 2, -)", u"Beta"},
        {u"TOKENIZE(\"Alpha-Beta-Gamma\", , -)", u"Alpha|Beta|Gamma"},
        {u"TOKENIZE(\"Alpha-Beta-Gamma\", 3|2|1, -)", u"Gamma|Beta|Alpha"},
        {u"TOKENIZE(\"Alpha-Beta-Gamma\", 5, -, none)", u"none"},
        {u"TOKENIZE(\"Alpha-Beta-Gamma\", 0|4, -)", u"|Alpha"},
        {u"TOKENIZE(a|b|c, 2)", u"b"},
        {u"TOKENIZE(\"a-b\", {1+1}, -)", u"b"},
        {u"TOKENIZESEQ(\"A-B-C|D-E-F\", 2, -)", u"B|E"},
        {u"TOKENIZESEQ(\"A-B-C|D-E-F\", 3|1, -)", u"C|D"},
        {u"TOKENIZESEQ(\"A-B|D\", 2, -, none)", u"B|none"},
        {u"TOKENIZESEQ(\"A-B|D\", 0, -, none)", u"none|none"},
        {u"STRINGSUB(abcdef, 3)", u"cdef"},
        {u"STRINGSUB(abcdef|xyz, 2, 2)", u"bc|yz"},
        {u"STRINGSUB(abcdef, 1+1, 6-4)", u"bc"},
        {u"STRINGSUB(abc, -5, 2)", u"ab"},
        {u"STRINGSUB(abc, 9)", u""},
        {u"TRIMSTRING(\" a| b \", L)", u"\"a|b \""},
        {u"TRIMSTRING(\" a| b \", LR)", u"a|b"},
        {u"TRIMSTRING(\\32\\a|\\32\\b\\32\\, lr)", u"a|b"},
        {u"TRIMSTRING(\" a \", X)", u"\" a \""},
        {u"LENGTH(ab|cde)", u"2|3"},
        {u"LENGTH(\" ab \")", u"2"},
        {u"LENGTH({1+10})", u"2"},
        {u"CASESTRING(hello world, F)", u"\"Hello World\""},
        {u"CASESTRING(ABC, L)", u"abc"},
        {u"CASESTRING(abc)", u"ABC"},
        {u"CASESTRING(abc, lu)", u"ABC"},
        {u"STRINGLABEL(abcde, 2)", u"ab|cd|e"},
        {u"STRINGLABEL(abc)", u"a|b|c"},
        {u"STRINGLABEL(abc, 0)", u"a|b|c"},
        {u"HTMLTOANSI(&lt;b&gt;&#65;&nbsp;&quot;)", u"\"<b>A \""},
    });
    // Odd values in the table, such as the TRIMSTRING flag X or the INDEX number x, are tolerated
    // silently; a message would mean that one of them had become an error.
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(InlineFunctions, NumberAndColourFunctions)
{
    // The scope lasts to the end of the test. Results must still use a dot, because a decimal
    // comma would split one value into two parameters.
    CommaLocaleScope comma;
    // Angles are in degrees, and CALC(R, 2) is empty because no sine reaches 2. With one list, M
    // and N take the extreme of the list and x counts as 0; with two, they compare element by
    // element, so 3|9 against 5|1 gives 5|9 for M. ROUND takes halves to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4. COLRGB clamps, so 300, -4, 127.5 become FF, 00, 80. GRADIENTSEQ
    // lists its pieces from the end of the gradient backwards, and element 0 returns all of them.
    ExpectTable({
        {u"CALC(S, 30)", u"0.5"},
        {u"CALC(C, 60)", u"0.5"},
        {u"CALC(T, 90)", u"0"},
        {u"CALC(T, 45)", u"1"},
        {u"CALC(R, 1)", u"90"},
        {u"CALC(O, 0)", u"90"},
        {u"CALC(G, 1)", u"45"},
        {u"CALC(V, 180)", u"3.1415926536"},
        {u"CALC(W, 3.1415926536)", u"180.0000000006"},
        {u"CALC(A, -2.5|3|x)", u"2.5|3"},
        {u"CALC(SC, 0)", u"01"},
        {u"CALC(CS, 0)", u"01"},
        {u"CALC(S, {10+20})", u"0.5"},
        {u"CALC(R, 2)", u""},
        {u"CALC(M, 3|x|7)", u"7"},
        {u"CALC(N, 3|x|7)", u"0"},
        {u"CALC(M, 3|9, 5|1)", u"5|9"},
        {u"CALC(N, 3|9|x, 5)", u"3|5"},
        {u"CALC(Y, 1, 1)", u"45"},
        {u"CALC(Y, 1, -1)", u"135"},
        {u"CALC(I, AB)", u"65|66"},
        {u"CALC(H, 65|x|66)", u"A|B"},
        {u"CALC(1, #FF8000|#00)", u"255|"},
        {u"CALC(2, #FF8000)", u"128"},
        {u"CALC(3, #FF8011)", u"17"},
        {u"CALC(4, #00FF00)", u"120"},
        {u"CALC(5, #808080)", u"0"},
        {u"CALC(6, #FF0000)", u"100"},
        {u"CALC(J, a|b|c)", u"b|c|a"},
        {u"CALC(K, a|b|c)", u"c|a|b"},
        {u"CALC(K, a|b|c, 2)", u"b|c|a"},
        {u"CALC(J, a|b|c, -1)", u"c|a|b"},
        {u"CALC(J, a|b|c, x)", u"b|c|a"},
        {u"CALC(E, c:\\dir\\file.txt|name)", u"c:\\dir\\|"},
        {u"CALC(F, c:\\dir\\file.txt|/a/b.png)", u"file.txt|b.png"},
        {u"CALC(D, pic.png|doc, .jpg)", u"pic.jpg|doc.jpg"},
        {u"CALC(U, banana|aaaa, a|aa)", u"3|2"},
        {u"CALC(X, #000000, #FFFFFF)", u"#808080"},
        {u"CALC(B, abc)", u"CADBBE3D"},
        {u"CALC(P)", u"3.14159265358979"},
        {u"CALC(Q)", u""},
        {u"CALC(S)", u""},
        {u"ROUND(2.5)", u"2"},
        {u"ROUND(3.5)", u"4"},
        {u"ROUND(1.234, 2, UP)", u"1.24"},
        {u"ROUND(-1.5, 0, DOWN)", u"-2"},
        {u"ROUND(2.5|3.5|-2.5)", u"2|4|-2"},
        {u"ROUND(0.125, 2)", u"0.12"},
        {u"ROUND(1234, -2)", u"1200"},
        {u"ROUND({2*3.4})", u"7"},
        {u"COLRGB(255, 128|0, 0)", u"#FF8000|#FF0000"},
        {u"COLRGB(300, -4, 127.5)", u"#FF0080"},
        {u"COLRGB(10*10, 0, x)", u""},
        {u"COLHSB(0, 100, 100)", u"#FF0000"},
        {u"COLHSB(120|240, 100, 50)", u"#008000|#000080"},
        {u"COLHSB(0, 0, 100)", u"#FFFFFF"},
        {u"GRADIENTSEQ(#000000#FFFFFF, 2)", u"#808080#FFFFFF|#000000#808080"},
        {u"GRADIENTSEQ(#000000#FFFFFF, 2, 2)", u"#000000#808080"},
        {u"GRADIENTSEQ(#000000#FFFFFF, 2, 1)", u"#808080#FFFFFF"},
        {u"GRADIENTSEQ(#000000#FFFFFF, 2, 3)", u""},
        {u"GRADIENTSEQ(#000000#FFFFFF#000000, 4, 0)",
         u"#808080#000000|#FFFFFF#808080|#808080#FFFFFF|#000000#808080"},
        {u"GRADIENTSEQ(#000000#FFFFFFx, 2, 1)", u"#808080#FFFFFFx"},
        {u"GRADIENTSEQ(#000000, 2)", u""},
        {u"GRADIENTSEQ(#000000#FFFFFF, 1)", u""},
    });
    // Values outside a function's domain give an empty text without a message, and so does
    // CALC(Q), an unknown flag with no value.
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(InlineFunctions, RejectedValuesHaveTheirOwnMessages)
{
    // Once a value follows, the unknown flag is reported, and the failure leaves Q and 1 run
    // together.
    EXPECT_EQ(bench.Eval(QStringLiteral("CALC(Q, 1)")), QStringLiteral("Q1"));
    // The count is right here, but a number that is not numeric is answered with the same syntax
    // message as a wrong count.
    EXPECT_EQ(bench.Eval(QStringLiteral("GRADIENTSEQ(#000000#FFFFFF, x)")), QStringLiteral("#000000#FFFFFFx"));
    EXPECT_EQ(bench.Messages(),
              QStringList({QStringLiteral("7: Invalid CALC flags <Q>, only "
                                          "S/C/T/R/O/G/Y/V/W/P/M/N/A/I/H/E/F/D/X/1/2/3/4/5/6/J/K/L/U/B are accepted"),
                           QStringLiteral("7: Incorrect function  syntax <GRADIENTSEQ(gradient, number{, element})> "
                                          ": #000000#FFFFFF, x")}));
    EXPECT_FALSE(bench.Ok);
}

TEST_F(InlineFunctions, CalcConditionPerCard)
{
    bench.Label(QStringLiteral("[A]"), QStringLiteral("1|5|3"));
    // A card number other than zero makes it visible if the evaluation moves the counter and does
    // not put it back.
    bench.Deck.Run.Counters.CardNumber = 9;
    // The condition is tested once per element: 1 > 2 is false, 5 > 2 and 3 > 2 are true.
    EXPECT_EQ(bench.Eval(QStringLiteral("CALC(L, 1|5|3 > 2)")), QStringLiteral("_FALSE_|_TRUE_|_TRUE_"));
    // Later text on the line may use the card number, so the per-element evaluation must leave it
    // at 9.
    EXPECT_EQ(bench.Deck.Run.Counters.CardNumber, 9);
    // Without a sequence to walk through, the condition gives an empty text, even though 4 > 2
    // holds.
    EXPECT_EQ(bench.Eval(QStringLiteral("CALC(L, 4 > 2)")), QString());
}

// Every row of the table against the function's documented syntax, the
// argument counts it accepts and what a failing call leaves.
struct RowCase {
    // Upper case, as in the function table; the walk over the counts also uses it to build the
    // call.
    const char16_t* name;
    const char16_t* syntax; // empty: never checked
    // The counts really accepted, which can differ from what the syntax suggests: TRIMSTRING shows
    // its flags as optional but takes exactly two arguments, and FILEREAD takes a second one its
    // syntax does not name.
    const char* counts;     // "a-b", "a+", "even"
    const char* failure;    // "args", "text" (the argument text), "empty" or ",,,"
};

// The position carries meaning: entry n - 1 describes function number n. A new function must be
// inserted here at the place it has in the catalogue, or every later row is compared with the
// wrong one.
const RowCase kRows[] = {
    {u"AUTOLABEL", u"AUTOLABEL(start, end{, step, separator, padding})", "2-5", "args"},
    {u"AUTORANGE", u"", "0+", "text"},
    {u"CALC", u"CALC(flags SCTROGYVWPMNAIHEFDX123456JKLUB{, value1, value2})", "1-3", "args"},
    {u"CASESTRING", u"CASESTRING(string{, flags ULF})", "1-2", "args"},
    {u"COLHSB", u"COLHSB(hue, saturation, brightness)", "3-3", "args"},
    {u"COLRGB", u"COLRGB(red, green, blue)", "3-3", "args"},
    {u"CONCAT", u"CONCAT(param1, repeat1, param2, repeat2, \u2026paramN, repeatN)", "1+", "args"},
    {u"CONCAT1", u"CONCAT1(param1, param2, \u2026paramN)", "1+", "args"},
    {u"COOFRAME", u"COOFRAME(frame)", "1+", "empty"},
    {u"COOFRAMES", u"COOFRAMES(number, frame)", "2+", "empty"},
    {u"COOICON", u"COOICON(key{, type, width, height, index})", "1-5", ",,,"},
    {u"DIRFILES", u"DIRFILES(path, extension)", "1-2", "args"},
    {u"ENVIRONMENT", u"ENVIRONMENT(variable)", "1-1", "empty"},
    {u"EVAL", u"EVAL(sequence)", "1-1", "args"},
    {u"EXPAND", u"EXPAND(sequence, numseq{, numele})", "2-3", "args"},
    {u"FILEREAD", u"FILEREAD(filename)", "1-2", "args"},
    {u"FILTER", u"", "0+", "args"},
    {u"FONTNAME", u"FONTNAME(number)", "1-1", "args"},
    {u"GAMEICONS", u"GAMEICONS(\"code\"{, color, size, offset, outline color, outline steps})", "1-6", "args"},
    {u"GRADIENTSEQ", u"GRADIENTSEQ(gradient, number{, element})", "2-3", "args"},
    {u"GROUP", u"GROUP(sequence{, function})", "1-2", "args"},
    {u"HTMLTOANSI", u"HTMLTOANSI(string)", "1-1", "args"},
    {u"IMAGECREATE", u"IMAGECREATE(\"script\", \"param1\", \"param2\", \"param3\", \"param4\", \"param5\")", "1-6",
     "args"},
    {u"INDEX", u"INDEX(substring, string{, number})", "2-3", "args"},
    {u"INFO", u"INFO(flags SFPCNRWHDUYMAOIEXLGBZT)", "1-1", "args"},
    {u"INFOFIELDS", u"INFOFIELDS(filename1{, filename2, ...filenameN})", "1+", "args"},
    {u"INFOFILE", u"INFOFILE(flag, filename)", "2-2", "args"},
    {u"INFOSHEETS", u"INFOSHEETS(filename)", "1-1", "args"},
    {u"JOIN", u"", "0+", "args"},
    {u"JOINIF", u"JOINIF(sequence, value1, condition, value2, sequence true{, sequence false, flags MSN})", "5-7",
     "args"},
    {u"LABELRANGE", u"LABELRANGE(sequence{, value, offset})", "1-3", "args"},
    {u"LABELSTRING", u"LABELSTRING(sequence{, number})", "1-2", "args"},
    {u"LABELSUB", u"LABELSUB(sequence , \"range\")", "2-2", "args"},
    {u"LENGTH", u"LENGTH(sequence)", "0-1", "args"},
    {u"LOOKUP", u"LOOKUP(value, list)", "2-2", "args"},
    {u"MAPICONS", u"MAPICONS(icons, flags{, width, height})", "2-4", ",,,"},
    {u"MEASURE", u"MEASURE(pos x, pos y, direction)", "3-3", "args"},
    {u"PDFMERGE", u"PDFMERGE(pdf_result, pdf_source{, pdf_range, pdf_rotation})", "2-4", "args"},
    {u"PDFMODULE",
     u"PDFMODULE(pdf_result, pdf_source, page, pos x, pos y, width, height{, text, alignment, multiline, "
     u"transparent, type})",
     "7-12", "args"},
    {u"PDFPAGES", u"PDFPAGES(pdf_file)", "1-1", "args"},
    {u"PRODUCT", u"", "0+", "args"},
    {u"RANGEADD", u"RANGEADD(\"range1\", \"range2\", \u2026\"rangeN\")", "1+", "args"},
    {u"RANGECOUNT", u"RANGECOUNT(\"range\")", "0-1", "args"},
    {u"RANGEINS", u"RANGEINS(\"range\", position, \"range\"{, times, offset})", "3-5", "args"},
    {u"RANGEINT", u"RANGEINT(\"range1\", \"range2\", \u2026rangeN)", "2+", "args"},
    {u"RANGELABEL", u"RANGELABEL(sequence)", "0-1", "args"},
    {u"RANGEMERGE", u"RANGEMERGE(\"range1\", \"range2\", \u2026\"rangeN\")", "2+", "args"},
    {u"RANGEMUL", u"RANGEMUL(\"range1\", num1, \"range2\", num2, \u2026\"rangeN\", numN)", "even", "args"},
    {u"RANGEREM", u"RANGEREM(\"range1\", \"range2\", \u2026rangeN)", "1+", "args"},
    {u"RANGEREP", u"RANGEREP(\"range1\", \"range2\", \u2026\"rangeN\")", "1+", "args"},
    {u"RANGEREV", u"RANGEREV(\"range\")", "1-1", "args"},
    {u"RANGESUB", u"RANGESUB(\"range\", start{, number})", "2-3", "args"},
    {u"RANGETRANS", u"RANGETRANS(\"range\", offset)", "2-2", "args"},
    {u"REPEAT", u"REPEAT(\"string\", number)", "2-2", "args"},
    {u"REPLACE", u"REPLACE(\"string\", \"from\", \"to\"{, flags CIMSQ})", "3-4", "args"},
    {u"ROUND", u"ROUND(value{, precision, keyword})", "1-3", "args"},
    {u"SAVELABEL", u"SAVELABEL(\"filename\", label1{, label2, \u2026labelN})", "2+", "empty"},
    {u"SCHEMA", u"SCHEMA(sequence, number, header, footer, body)", "5+", "empty"},
    {u"STRINGLABEL", u"STRINGLABEL(\"string\"{, length})", "1-2", "args"},
    {u"STRINGSUB", u"STRINGSUB(\"string\", start{, length})", "2-3", "args"},
    {u"TAGFRAME", u"TAGFRAME(frame{, tag})", "1-2", "empty"},
    {u"TOKENIZE", u"TOKENIZE(\"string\", number{, separator, default})", "2-4", "args"},
    {u"TOKENIZESEQ", u"TOKENIZESEQ(\"string\", number, separator{, default})", "3-4", "args"},
    {u"TRANSLATE", u"TRANSLATE(sequence, sequence key, sequence value)", "3-3", "args"},
    {u"TRIMSTRING", u"TRIMSTRING(string{, flags RL})", "2-2", "args"},
};

// Tells whether k arguments fit a counts text: "2+" accepts 2 and more, "7-12" accepts 7 to 12
// with both ends included, and "even" accepts 0 as well. The text must have one of these three
// forms, since the last step reads two bounds around a dash.
bool Accepts(const char* counts, int k)
{
    const QString text = QString::fromLatin1(counts);
    // Tested first because "even" has no dash, and splitting it would leave no second bound to
    // read.
    if (text == QLatin1String("even"))
        return k % 2 == 0;
    if (text.endsWith(QLatin1Char('+')))
        return k >= text.chopped(1).toInt();
    const QStringList bounds = text.split(QLatin1Char('-'));
    return k >= bounds[0].toInt() && k <= bounds[1].toInt();
}

// Ties together three views of the same numbering: the function table, the catalogue's prefixes
// and the expected rows.
TEST(FunctionTable, EveryRowInTheOrderOfTheCatalogue)
{
    // A missing or surplus row stops the build, so the loops below can index kRows by function
    // number without a range check.
    static_assert(std::size(kRows) == kInlineFunctionCount);
    // Function numbers start at 1, while both arrays start at 0, hence the n - 1 below.
    for (int n = 1; n <= kInlineFunctionCount; ++n) {
        const TFunctionRow& row = FunctionRowOf(n);
        // The catalogue stores each name with its opening parenthesis, so CALC appears there as
        // CALC( and the two spellings must agree.
        EXPECT_EQ(row.Name.toString() + QLatin1Char('('), FunctionPrefixes[n - 1].toString());
        EXPECT_EQ(row.Name.toString(), QString::fromUtf16(kRows[n - 1].name));
        // Looking up the lower-case name shows that the search ignores case and that no earlier
        // row captures the name, as CONCAT might for CONCAT1.
        EXPECT_EQ(FunctionNumberOf(row.Name.toString().toLower()), n);
        // A found call goes to its handler.
        EXPECT_NE(row.Handler, nullptr) << n;
    }
    // 0 and 66 lie just outside the 65 rows and must give a row without a handler. The 66 is a
    // literal, so it has to move when a function is added.
    EXPECT_EQ(FunctionRowOf(0).Handler, nullptr);
    EXPECT_EQ(FunctionRowOf(66).Handler, nullptr);
}

// Each call ends in one of three ways: a fixed result for no arguments, a count error with its
// exact message and failure text, or an accepted count, where only the absence of the count
// message is checked.
TEST(FunctionTable, WalkOverEveryRowAndCount)
{
    // No icon is drawn and no script rendered here.
    const TFunctionServicesScope noServices{TFunctionServices{}};
    for (int n = 1; n <= kInlineFunctionCount; ++n) {
        const RowCase& expected = kRows[n - 1];
        const TFunctionRow& row = FunctionRowOf(n);
        const QString name = QString::fromUtf16(expected.name);
        const QString syntax = QString::fromUtf16(expected.syntax);
        // 13 is one more than the highest fixed limit, the 12 of PDFMODULE, so every upper bound
        // is also exceeded at least once.
        for (int k = 0; k <= 13; ++k) {
            // A new bench for each call keeps the message list down to what this one call
            // reported.
            FunctionBench bench;
            QStringList args;
            for (int i = 0; i < k; ++i)
                args << QStringLiteral("1");
            // The separator includes a blank because the message repeats the argument text as
            // written: three arguments give 1, 1, 1.
            const QString argText = args.join(QStringLiteral(", "));
            const QString result = bench.Eval(name + QLatin1Char('(') + argText + QLatin1Char(')'));
            const std::string where = name.toStdString() + " with " + std::to_string(k);
            const QLatin1String kind(expected.failure);
            // With every argument a 1, the run-together form is simply k ones: 111 for three
            // arguments and empty for none.
            const QString failure = kind == QLatin1String("args")    ? QString(k, QLatin1Char('1'))
                                    : kind == QLatin1String("text")  ? argText
                                    : kind == QLatin1String("empty") ? QString()
                                                                     : QStringLiteral(",,,");
            // This comes before the count check because such a row answers an empty call itself,
            // whatever its counts say.
            if (k == 0 && row.HasNoArgsResult) {
                EXPECT_TRUE(bench.Messages().isEmpty()) << where;
                EXPECT_EQ(result, row.NoArgsResult.toString()) << where;
            } else if (!syntax.isEmpty() && !Accepts(expected.counts, k)) {
                // Comparing the whole list also proves that the call reported once and that its
                // handler added nothing.
                EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: Incorrect function  syntax <") + syntax
                                                        + QStringLiteral("> : ") + argText))
                    << where;
                EXPECT_EQ(result, failure) << where;
                EXPECT_FALSE(bench.Ok) << where;
            } else {
                // COOICON reports a type that is no anchor code ("1") with its
                // syntax, as a message only.
                const bool typeChecked = name == QLatin1String("COOICON") && k >= 2;
                // An accepted count may still fail for other reasons, since 1 is not a sensible
                // value for every parameter. Other messages are therefore allowed and the result
                // is not compared.
                for (const QString& message : bench.Messages()) {
                    if (!typeChecked)
                        EXPECT_FALSE(message.contains(QStringLiteral("Incorrect function  syntax"))) << where;
                }
            }
        }
    }
}

} // namespace

namespace {

// Build threads evaluate the lines of their own deck copies with one
// engine: the results are those of one thread alone.
TEST(InlineFunctionsInThreads, DeckCopiesEvaluateAtOnce)
{
    // Settings, host and log are handed to the engine, so they are declared before it and
    // destroyed after it.
    TDMBase settings;
    THeadlessHost host(nullptr);
    TLog log;
    TEngine engine(log, host, settings);
    TDeck source;
    source.Run.SetLabelValue(QStringLiteral("[COL]"), QStringLiteral("red|green|blue"));
    // The line mixes a label lookup, a nested call, a replacement and a decimal result, each
    // depending on the card number, so state shared between threads would show up as another
    // card's value.
    const QString line = QString::fromUtf16(
        u"TEXT=1,CONCAT1({COL?\u00A7}, CALC(S, {\u00A7*30})),REPLACE(abc, b, {\u00A7}),ROUND({\u00A7/3}, 2)");
    // The card number is written into the deck passed in, so every thread needs a deck of its own;
    // the engine and the line are shared.
    const auto evaluate = [&](TDeck& deck, int card) {
        deck.Run.Counters.CardNumber = card;
        return engine.EvalFunctions(deck, line);
    };
    QStringList expected;
    for (int card = 1; card <= 3; ++card) {
        auto deck = CloneDeck(source);
        // The labels are assigned explicitly so that {COL?§} finds its colours in the copy.
        deck->Run.Labels = source.Run.Labels;
        expected << evaluate(*deck, card);
    }
    // Card 1 by hand: the first colour is red, the sine of 30 is 0.5, b becomes 1, and 1/3 rounds
    // to 0.33. This anchors the baseline, which would otherwise only be compared with itself.
    EXPECT_EQ(expected[0], QStringLiteral("TEXT=1,red0.5,a1c,0.33"));

    // All four slots exist before any thread starts, so the vector never reallocates, and each
    // thread appends only to its own slot.
    std::vector<QStringList> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while threads are running. The rest
        // is captured by reference, which holds because the threads are joined before those locals
        // go away.
        threads.emplace_back([&, t] {
            auto deck = CloneDeck(source);
            deck->Run.Labels = source.Run.Labels;
            // 200 rounds of three cards make 600 evaluations per thread, enough to keep the
            // threads overlapping.
            for (int round = 0; round < 200; ++round)
                for (int card = 1; card <= 3; ++card) {
                    const QString result = evaluate(*deck, card);
                    // Only the first round is kept, so each slot ends with three texts, the same
                    // length as the expected list.
                    if (round == 0)
                        results[size_t(t)] << result;
                }
        });
    }
    // The results and the log may be read only after every thread has finished.
    for (std::thread& thread : threads)
        thread.join();
    for (const QStringList& r : results)
        EXPECT_EQ(r, expected);
    // The log belongs to the shared engine, so this covers the baseline run as well as all the
    // threads.
    EXPECT_TRUE(log.History().isEmpty());
}

} // namespace
