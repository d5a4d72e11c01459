// The sequence functions as tables of calls and results, their own
// messages, and the bounds of the results that multiply.
#include "labels/FunctionTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SequenceFunctions, GenerateRepeatAndGroup)
{
    ExpectEvaluations({
        {u"AUTOLABEL(1, 10, 2)", u"1|3|5|7|9"},
        {u"AUTOLABEL(10, 1, -3)", u"10|7|4|1"},
        {u"AUTOLABEL(1, 3, 1, \";\", 3)", u"\"001;002;003\""},
        {u"AUTOLABEL(5, 1)", u""},
        {u"AUTOLABEL(1, 3, 0)", u"1|2|3"},
        {u"AUTOLABEL(x, 2)", u"1|2"},
        {u"AUTOLABEL(-1, 1, 1, -)", u"-1-0-1"},
        {u"EXPAND(a|b|c, 2, 3)", u"a|a|a|b|b|b|c|c|c|a|a|a|b|b|b|c|c|c"},
        {u"EXPAND(a|b|c, 1, 1|2|3)", u"a|b|b|c|c|c"},
        {u"EXPAND(a|b, 1, 0|2)", u"b|b"},
        {u"EXPAND(a|b, 3)", u"a|b|a|b|a|b"},
        {u"EXPAND(a|b, x)", u"a|b"},
        {u"EXPAND(a|b, 1, x|-2)", u""},
        {u"GROUP(a|b|a|e|c|c|c|a|b|f|d|e)", u"a|b|c|d|e|f"},
        {u"GROUP(a|b|a|e|c|c|c|a|b|f|d|e, COUNT)", u"3|2|3|1|2|1"},
        {u"GROUP(10|9|10)", u"9|10"},
        {u"GROUP(10|9|10, count)", u"1|2"},
        // Elements that differ in case only are one group, spelt as first met.
        {u"GROUP(B|a|b)", u"a|B"},
        {u"LABELSTRING(A|B|C|D|E|F)", u"ABCDEF"},
        {u"LABELSTRING(A|B|C|D|E|F, 2)", u"AB|CD|EF"},
        {u"LABELSTRING(A|B|C|D|E|F, 4)", u"ABCD|EF"},
        {u"LOOKUP(alpha|gamma|delta, alpha|beta|gamma|delta)", u"1|3|4"},
        {u"LOOKUP(x|ALPHA, alpha|alpha)", u"0|1"},
    });
}

TEST(SequenceFunctions, CombineElementByElement)
{
    ExpectEvaluations({
        {u"JOIN(A|B, 1|2|3|4)", u"A1|B2|A3|B4"},
        {u"JOIN(x)", u"x"},
        {u"JOIN(a|b, -, 1|2|3)", u"a-1|b-2|a-3"},
        {u"JOIN(a|b, , c)", u"ac|bc"},
        {u"PRODUCT(A|B, 1|2|3|4)", u"A1|A2|A3|A4|B1|B2|B3|B4"},
        {u"PRODUCT(a|b, 1|2, x|y)", u"a1x|a1y|a2x|a2y|b1x|b1y|b2x|b2y"},
        {u"PRODUCT(a)", u"a"},
        {u"PRODUCT(a|b, )", u"a|b"},
        {u"TRANSLATE(x|y|x|w, x|y|z, a|b|c)", u"a|b|a|"},
        {u"TRANSLATE(X|z, x|y|z, 1|2)", u"1|1"},
        {u"JOINIF(A|B|C, 1|2|3, <=, 2, D|E|F, X)", u"AD|BE|CX"},
        {u"JOINIF(A|B|C, 1|2|3, <=, 2, D|E|F, , N)", u"AD|BE"},
        {u"JOINIF(A|B, 5|x, >, 3, T, F)", u"AT|BF"},
        {u"JOINIF(A|B, 2.5|x, <, 3.5, T, F)", u"AT|BF"},
        {u"JOINIF(A|B|C, apple|pear|fig, @, P, T, F)", u"AT|BT|CF"},
        {u"JOINIF(A|B, apple|pear, =|<>, A*, T, F)", u"AT|BT"},
        // With M each element collects what every value2 element gives; with
        // N only the elements that collected something stay.
        {u"JOINIF(P, a|b, =, a|b|c, 1|2|3, , M)", u"P1|P2|P1"},
        {u"JOINIF(X|Y, a|z, =, a|b, 1|2, , MN)", u"X1"},
        {u"JOINIF(X|Y, a|z, =, a|b, 1|2, -, M)", u"X1-|Y--"},
    });
}

TEST(SequenceFunctions, EvalAndSchemaFillTheirElements)
{
    ExpectEvaluations(
        {
            {u"EVAL(a|b)", u"a|b"},
            {u"EVAL({1+1}|x)", u"2|x"},
            {u"EVAL(a\\44\\b)", u"\"a,b\""},
            // Braces that give braces are expanded round after round.
            {u"EVAL({A?1})", u"6"},
            {u"SCHEMA(one_two|three_four_five_six, 2, <table>, </table>, <tr><td>((1))</td><td>((2))</td></tr>)",
             u"<table><tr><td>one</td><td>two</td></tr></table>|"
             u"<table><tr><td>three</td><td>four</td></tr><tr><td>five</td><td>six</td></tr></table>"},
            // The header takes the first values, the footer those after the bodies.
            {u"SCHEMA(T_a_b_c, 1, <h>((1))</h>, <f>((1))</f>, <i>((1))</i>)", u"<h>T</h><i>a</i><f>b</f>"},
            // Other marks; without a number each body takes as many values as
            // it has placeholders, the bodies in turn.
            {u"SCHEMA(1-2-3-4-5, 0|-|[|], <, >, ([1][2]), #[1])", u"<(12)#3(45)>"},
            {u"SCHEMA(a_b, 1, , , [((1))((x))((9))])", u"[a][b]"},
            // A body that takes no value is used once, instead of for ever.
            {u"SCHEMA(a_b, 0, h, f, x)", u"hxf"},
        },
        [](FunctionBench& bench) {
            bench.Label(QStringLiteral("[A]"), QStringLiteral("{B?1}|x"));
            bench.Label(QStringLiteral("[B]"), QStringLiteral("{2*3}|y"));
        });
}

TEST(SequenceFunctions, RejectedValuesHaveTheirMessages)
{
    ExpectRefusals({
        {u"GROUP(a|b, SUM)", u"a|bSUM", u"Invalid parameter <SUM>, only COUNT (or none) are accepted"},
        {u"LABELSTRING(a|b, x)", u"a|bx", u"Incorrect function  syntax <LABELSTRING(sequence{, number})> : a|b, x"},
        {u"SCHEMA(a, b, c, d)", u"", u"Incorrect function  syntax <SCHEMA(sequence, number, header, footer, body)> "},
        // An argument whose braces cannot be expanded says so.
        {u"EVAL({abX1000000000}|a)", nullptr, u"Brace expansion does not end <{abX1000000000}|a>"},
    });
}

// Results that multiply stop at a bound with a message on the line.
TEST(SequenceFunctions, MultiplyingResultsStopAtTheBound)
{
    ExpectRefusals({
        {u"PRODUCT(AUTOLABEL(1, 1000), AUTOLABEL(1, 1000), AUTOLABEL(1, 10))", nullptr, u"Too many elements for PRODUCT"},
        {u"EXPAND(a|b, 600000)", u"a|b600000", u"Too many elements for EXPAND"},
        {u"EXPAND(a, 1, 2000000)", nullptr, u"Too many elements for EXPAND"},
        {u"AUTOLABEL(1, 2000000)", u"12000000", u"Too many elements for AUTOLABEL"},
    });
}

// EVAL expands its elements again while a "{" is left, 1,001 rounds at
// most. A label whose value brings itself back escaped (its "\171\" and
// "\187\" become « and » only in the next round) adds one "1" a round and
// keeps a "{": the rounds end after the last one. A round that grows past
// the bound of a text ends with the message.
TEST(SequenceFunctions, EvalStopsAfterItsRoundsAndAtTheBound)
{
    const QString again = QStringLiteral("{1}\\171\\again\\187\\");
    ForBothLocales([&](bool comma) {
        FunctionBench bench;
        bench.Label(QStringLiteral("[again]"), again);
        EXPECT_EQ(bench.Eval(QStringLiteral("EVAL(\u00ABagain\u00BB|{2+3})")), QString(1001, u'1') + again + QStringLiteral("|5"))
            << comma;
        EXPECT_TRUE(bench.Messages().isEmpty());
        EXPECT_TRUE(bench.Ok);
    });
    ExpectRefusals({
        // The escaped braces come back in the first round; in the second,
        // 2,000 elements of 3,000 characters each: 6 million characters.
        {u"EVAL(EXPAND(\\123\\aX3000\\125\\, 2000))", nullptr, u"Function result too long: EVAL("},
    });
}

} // namespace
