// The range functions: their results as tables, the counters AUTORANGE and
// RANGESUB keep in the deck, LABELRANGE's positions while a script is
// checked and while its cards are built, and the ranges no function can
// handle.
#include "labels/FunctionTestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

TEST(RangeFunctions, LabelRangeComparesAsTheValueReads)
{
    ExpectEvaluations({
        {u"LABELRANGE(0|1|1|0|0|1)", u"\"2,3,6\""},
        {u"LABELRANGE(1|2|3|4|5|6|7|8|9|10, >=5)", u"\"5,6,7,8,9,10\""},
        {u"LABELRANGE(0|1|1|0|0|1, 1, 10)", u"\"12,13,16\""},
        {u"LABELRANGE(0|1|1|0|0|1, 1, x)", u"\"2,3,6\""},
        // No element matches the empty mask.
        {u"LABELRANGE(a|b|c, <>)", u"\"1,2,3\""},
        {u"LABELRANGE(x|y, z)", u"-1"},
        // Texts: wildcards in any case, containment, orderings by code.
        {u"LABELRANGE(apple|Banana|avocado, A*)", u"\"1,3\""},
        {u"LABELRANGE(b|B|c, ==b)", u"\"1,2\""},
        {u"LABELRANGE(cat|cot|cut, c[!o]t)", u"\"1,3\""},
        {u"LABELRANGE(apple|banana|Mango, @AN)", u"\"2,3\""},
        {u"LABELRANGE(apple|banana|Mango, #an)", u"1"},
        {u"LABELRANGE(a|B|c, >B)", u"\"1,3\""},
        // Numbers by value; an element that is no number falls back to text.
        {u"LABELRANGE(9|10|x, >5)", u"\"1,2,3\""},
        {u"LABELRANGE(1.5|2.25|x|3, <=2.25)", u"\"1,2\""},
        {u"LABELRANGE(007|7|8, 7)", u"\"1,2\""},
        {u"LABELRANGE(1|2|3, <>2)", u"\"1,3\""},
        {u"LABELRANGE(a/b|c, a/*)", u"1"},
    });
}

TEST(RangeFunctions, LabelRangeTestsEveryCardOfTheDeckWhileBuilding)
{
    ForBothLocales([](bool comma) {
        FunctionBench bench;
        // While the script is checked: one position per element.
        EXPECT_EQ(bench.Eval(QStringLiteral("LABELRANGE(1|0, 1)")), QStringLiteral("1"));
        // A deck of 6 cards being built.
        bench.Deck.EditScript(TestKey()).SavedRangeLimit = 6;
        EXPECT_EQ(bench.Eval(QStringLiteral("LABELRANGE(1|0, 1)")), QStringLiteral("\"1,3,5\"")) << comma;
        EXPECT_EQ(bench.Eval(QStringLiteral("LABELRANGE(a|b|c, b, 100)")), QStringLiteral("\"102,105\""));
        EXPECT_EQ(bench.Eval(QStringLiteral("LABELRANGE(0.5|1.25, 1.25, 7)")), QStringLiteral("\"9,11,13\"")) << comma;
        EXPECT_EQ(bench.Deck.Run.GetLabelRangeTrace(),
                  QStringLiteral("0.5|1.25, 1.25, 7 ==> 9,11,13\r\n1|0, 1 ==> 1\r\n1|0, 1 ==> 1,3,5\r\n"
                                 "a|b|c, b, 100 ==> 102,105\r\n"));
    });
}

TEST(RangeFunctions, CardListsAndCompactRanges)
{
    ExpectEvaluations({
        {u"RANGEREP(\"-1,10,-1\", \"1-10\")", u"\"1,10,3\""},
        {u"RANGEREP(\"-1,-1,-1\", 7, 8)", u"\"7,7,7\""},
        {u"RANGEREV(1-4)", u"\"4,3,2,1\""},
        {u"RANGEREV(\"3,1-2\")", u"\"2,1,3\""},
        {u"RANGEINT(5-1, 2-4)", u"\"4,3,2\""},
        {u"RANGEINT(\"1,2,2,3\", 2-3, \"2,9\")", u"\"2,2\""},
        {u"RANGEINT(1-3, 7-9)", u"-1"},
        {u"RANGEADD(5-7, 1-3, 6)", u"\"1-3,5-7\""},
        {u"RANGEADD(1-6$AB>BA, 9)", u"\"1-6,9\""},
        {u"RANGEADD(\"\")", u"-1"},
        {u"RANGEREM(1-10, 3-5, 9)", u"\"1-2,6-8,10\""},
        // One removal takes one occurrence.
        {u"RANGEREM(\"1,1,2\", 1)", u"1-2"},
        {u"RANGEREM(\"1,1,2\", \"1,1\")", u"2"},
        {u"RANGELABEL(1|2|3|10)", u"\"1,2,3,10\""},
        {u"RANGELABEL(\"1-3,10\")", u"1|2|3|10"},
        {u"RANGELABEL(3-1)", u"3|2|1"},
        {u"RANGECOUNT(\"1-5,-1,8\")", u"6"},
        {u"RANGECOUNT(\"-1\")", u"0"},
        {u"RANGECOUNT({2+3}-9)", u"5"},
        {u"RANGEMERGE(1-5, 6-10)", u"\"1,6,2,7,3,8,4,9,5,10\""},
        {u"RANGEMERGE(1-3, 7)", u"\"1,7,2,7,3,7\""},
        {u"RANGEMUL(1-3, 2, 5, x, 8, 1)", u"\"1-3,1-3,8\""},
        {u"RANGESUB(\"1-10\", 3, 4)", u"3-6"},
        {u"RANGESUB(\"1-10\", 8)", u"8-10"},
        {u"RANGESUB(\"1-3,9,2\", 2, 3)", u"\"2-3,9\""},
        {u"RANGESUB(1-10, 11, 2)", u""},
        {u"RANGETRANS(\"1-3,5\", 10)", u"\"11-13,15\""},
        {u"RANGETRANS(\"-1,2\", 3)", u"\"-1,5\""},
        {u"RANGETRANS(3-1, x)", u"1-3"},
        {u"LABELSUB(a|b|c, \"2,4,-1,x\")", u"b|a"},
        {u"LABELSUB(a|b|c, 3-1)", u"c|b|a"},
    });
}

TEST(RangeFunctions, RangeInsPutsARangeAfterEveryNthCard)
{
    ExpectEvaluations({
        {u"RANGEINS(\"1-10\", 3, \"11-12\")", u"\"1,2,3,11,12,4,5,6,11,12,7,8,9,11,12,10\""},
        {u"RANGEINS(\"1-10\", 3, \"11-12\", 1)", u"\"1,2,3,11,12,4,5,6,7,8,9,10\""},
        // Each turn of the offset brings the last card to the front.
        {u"RANGEINS(\"1-6\", 3, 9, 1, 2)", u"\"5,6,1,2,3,9,4\""},
        {u"RANGEINS(\"1-6\", 3, 9, 1, 8)", u"\"6,1,2,3,9,4,5\""},
        {u"RANGEINS(\"1-4\", 2, 9, x)", u"\"1,2,9,3,4,9\""},
        // A position that is no integer gives nothing, silently.
        {u"RANGEINS(\"1-10\", x, \"11\")", u""},
    });
}

TEST(RangeFunctions, AutoRangeHandsOutConsecutiveBlocks)
{
    struct Step {
        const char16_t* call;
        const char16_t* result;
    };
    const std::vector<std::vector<Step>> runs = {
        {{u"AUTORANGE(10)", u"1-10"}, {u"AUTORANGE(5)", u"11-15"}, {u"AUTORANGE(8)", u"16-23"}},
        {{u"AUTORANGE(10)", u"1-10"}, {u"AUTORANGE(-5)", u"1-5"}, {u"AUTORANGE(8)", u"6-13"}},
        {{u"AUTORANGE({n})", u"{0+1}-{0+n}"}, {u"AUTORANGE({n})", u"{0+n+1}-{0+n+n}"}},
        // The two counters count on their own.
        {{u"AUTORANGE(3)", u"1-3"}, {u"AUTORANGE({n})", u"{0+1}-{0+n}"}, {u"AUTORANGE(2)", u"4-5"}},
        {{u"AUTORANGE(4)", u"1-4"}, {u"AUTORANGE(0)", u"0"}, {u"AUTORANGE( 2 )", u"5-6"}},
        // Without a number: as many cards as the linked rows.
        {{u"AUTORANGE()", u"1-7"}, {u"AUTORANGE()", u"8-14"}},
        {{u"AUTORANGE(abc)", u"abc"}, {u"AUTORANGE(2)", u"1-2"}},
    };
    ForBothLocales([&](bool comma) {
        for (const auto& run : runs) {
            FunctionBench bench;
            bench.Deck.EditScript(TestKey()).LinkedRowCount = 7;
            for (const Step& step : run)
                EXPECT_EQ(bench.Eval(QString::fromUtf16(step.call)), QString::fromUtf16(step.result))
                    << QString::fromUtf16(step.call).toStdString() << (comma ? " (comma locale)" : "");
            EXPECT_TRUE(bench.Messages().isEmpty());
        }
    });
}

TEST(RangeFunctions, RangeSubHandsOutSlicesPerRange)
{
    ForBothLocales([](bool comma) {
        FunctionBench bench;
        const QStringList results{bench.Eval(QStringLiteral("RANGESUB(1-10, 0, 4)")),
                                  bench.Eval(QStringLiteral("RANGESUB(1-10, 0, 4)")),
                                  bench.Eval(QStringLiteral("RANGESUB(1-10, 0, 4)")),
                                  bench.Eval(QStringLiteral("RANGESUB(1-10, 0, 4)"))};
        EXPECT_EQ(results, QStringList({QStringLiteral("1-4"), QStringLiteral("5-8"), QStringLiteral("9-10"), QString()}))
            << comma;
        // Another range text starts its own slices.
        EXPECT_EQ(bench.Eval(QStringLiteral("RANGESUB(\"1-5,20\", 0, 3)")), QStringLiteral("1-3"));
        EXPECT_EQ(bench.Eval(QStringLiteral("RANGESUB(\"1-5,20\", 0, 3)")), QStringLiteral("\"4-5,20\""));
        bench.Deck.Run.ClearRangeSubs();
        EXPECT_EQ(bench.Eval(QStringLiteral("RANGESUB(1-10, 0, 4)")), QStringLiteral("1-4"));
        EXPECT_TRUE(bench.Messages().isEmpty());
    });
}

// What no range function can do ends with a message on the line and the
// failure result, never with a division by zero or a list without end.
TEST(RangeFunctions, RefusedRangesSayWhy)
{
    ExpectRefusals({
        {u"RANGEINS(\"1-10\", 0, \"11\")", u"1-10011", u"Incorrect function  syntax <RANGEINS("},
        {u"RANGEMERGE(1-3, \"\")", u"1-3", u"RANGEMERGE of a range without cards: "},
        {u"RANGEREV(1-2000000)", u"1-2000000", u"Range too large <1-2000000>"},
        {u"RANGEMERGE(1-600000, 1-600000)", u"1-6000001-600000", u"Too many cards for RANGEMERGE"},
        {u"RANGEINS(1-600000, 1, 7-8)", u"1-60000017-8", u"Too many cards for RANGEINS"},
        // A repetition past the bound of a text, however large its count.
        {u"RANGEMUL(1-9, 2000000)", u"1-92000000", u"Function result too long: RANGEMUL(1-9, 2000000)"},
        {u"RANGEMUL(1, 3, 7-8, 2147483647)", u"137-82147483647", u"Function result too long: RANGEMUL("},
    });
}

} // namespace
