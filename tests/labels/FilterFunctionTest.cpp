// FILTER: the flag signs, the key rules, the trailing parts and the filters,
// as tables of calls; the signs read from scripts in UTF-8 and in
// Windows-1252; the bound on permutations.
#include "labels/FilterFunction.h"
#include "labels/FunctionTestSupport.h"

#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "toolkit/Sequence.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char16_t kAlpha[] = u"000|001|010|011|100|101|110|111";

QString WithAlpha(const char16_t* before, const char16_t* after)
{
    return QString::fromUtf16(before) + QString::fromUtf16(kAlpha) + QString::fromUtf16(after);
}

TEST(FilterFunction, KeysAndFilters)
{
    ForBothLocales([](bool comma) {
        FunctionBench bench;
        EXPECT_EQ(bench.Eval(WithAlpha(u"FILTER(", u", 0*)")), QStringLiteral("000|001|010|011")) << comma;
        EXPECT_EQ(bench.Eval(WithAlpha(u"FILTER(>", u", 011)")), QStringLiteral("011|101|110")) << comma;
        EXPECT_EQ(bench.Eval(WithAlpha(u"FILTER(\u00A7>", u", 011)")), QStringLiteral("011|011|011")) << comma;
        EXPECT_TRUE(bench.Messages().isEmpty());
    });

    ExpectEvaluations({
        // The key rules on the element 0123.
        {u"FILTER(\u00A7+0123)", u"6"},
        {u"FILTER(\u00A7++0123)", u"24"},
        {u"FILTER(\u00A7>0123)", u"0123"},
        {u"FILTER(\u00A7<0123)", u"3210"},
        {u"FILTER(\u00A7<<0123)", u"2301"},
        // Sorting ignores case; a chain of rules appends their results.
        {u"FILTER(\u00A7>bCa)", u"abC"},
        {u"FILTER(\u00A7>+312)", u"1236"},
        // Replacement pairs: "¢" stands for no character.
        {u"FILTER(\u00A7abc|def|ghi%a1d2g3)", u"1bc|2ef|3hi"},
        {u"FILTER(\u00A7\u00E7abc|def|ghi%%abx\u00A2de\u00A2\u00A2)", u"xc|f|ghi"},
        // Rejected elements leave an empty element; the acceptance inverted.
        {u"FILTER(_abc|def|ghi, a*)", u"abc||"},
        {u"FILTER(\u00ACabc|def|ghi, a*)", u"def|ghi"},
        // Flags are removed wherever they stand, in the elements too.
        {u"FILTER(a_b|c, *)", u"ab|c"},
        // Keys padded to the longest, unless "ç".
        {u"FILTER(\u00A7+12|999|5)", u"03|27|05"},
        {u"FILTER(\u00A7\u00E7+12|999|5)", u"3|27|5"},
        // Filters: wildcards in any case with sets ("(...)" stands for
        // "[...]"), negative filters, FOR= families.
        {u"FILTER(apple|avocado|banana, a*, \u00AC*o*)", u"apple"},
        {u"FILTER(&a|b|c|d, (13))", u"a|c"},
        {u"FILTER(Cat|cot|cut, c(!o)t)", u"Cat|cut"},
        {u"FILTER(x1|x2|x3|x4|y1, 1-3FOR=x-)", u"x1|x2|x3"},
        {u"FILTER(ab|a-b, 3-1FOR=a-b)", u"ab"},
        {u"FILTER(ab|cd, xFOR=c*)", u"cd"},
        {u"FILTER(\"a b|c d\", \"a*\")", u"\"a b\""},
        // Keep and drop sets.
        {u"FILTER(\u00A7>cab|bca@ab)", u"ab|ab"},
        {u"FILTER(a1b2|c3#0123456789)", u"ab|c"},
        // Masks: of every rule, of one rule, without rules.
        {u"FILTER(\u00A7>3142|2413, MASK=1100)", u"13|24"},
        {u"FILTER(\u00A7>3142, 2MASK=1100)", u"1234"},
        {u"FILTER(\u00A7abcd|efgh, MASK=101)", u"acd|egh"},
    });
}

// The rules that count repeats, runs and distances, and those that compare
// with the elements kept so far.
TEST(FilterFunction, CountingAndComparingRules)
{
    ExpectEvaluations({
        // Each kept element shares at most one place with every one before.
        {u"FILTER(=012|013|024|124|345|135, 0, 1)", u"012|024|345|135"},
        {u"FILTER(^ab|ba|cd|ac, 0)", u"ab|cd"},
        {u"FILTER(~ab|bc|cd|aa, 0, 1)", u"ab|bc|cd"},
        {u"FILTER($aab|aaa|abc|bbb, 3)", u"aaa|bbb"},
        {u"FILTER($$aabb|abab, 2)", u"abab"},
        {u"FILTER(\u00A31235|1234|2468, 4)", u"1234"},
        {u"FILTER(\u00A3135|123|579\u00B013579, 3)", u"135|579"},
        {u"FILTER(\u00A7\u00A3|x)", u"0|1"},
        {u"FILTER(?aab|abc|aaa, 2)", u"aab"},
        {u"FILTER(abab|abba|bxxb!b, 2)", u"abab"},
        // A blank rule leaves the key as it is, and later rules add to it.
        {u"FILTER(\u00A7 >ba)", u"baab"},
        // Permutations and combinations of the chunks.
        {u"FILTER(\u00A7.abc)", u"abc|acb|bac|bca|cab|cba"},
        {u"FILTER(.abc)", u"abc"},
        {u"FILTER(\u00A7\u00B9\u00B9.abcd)", u"ab|ac|ad|ba|bc|bd|ca|cb|cd|da|db|dc"},
        {u"FILTER(\u00A7\u00AA\u00B9\u00B9:abcd)", u"abacadbcbdcd"},
        {u"FILTER(\u00A7\u00B9\u00B9..abcd)", u"abcd|cdab"},
        // The largest cluster of matrix characters.
        {u"FILTER(\u00A7X/3/3/XX.X..XXX|X.X.X.X.X)", u"6|1"},
        {u"FILTER(\u00A7X./3/3/XX.X..XXX|X.X.X.X.X)", u"3|1"},
        {u"FILTER(\u00A7>X/3/3/XX.X..XXX)", u"...XXXXXX6"},
        {u"FILTER(X/x/3/ab)", u"x/3/ab"},
        // Rows do not wrap into each other.
        {u"FILTER(\u00A7a/2/2/abba|aaab)", u"1|3"},
    });
}

TEST(FilterFunction, PermutationsPastTheBoundEndWithAMessage)
{
    ExpectRefusals({
        {u"FILTER(.abcdefghijkl)", u".abcdefghijkl", u"Too many FILTER permutations (479001600 of 12 chunks"},
        {u"FILTER(\u00B9\u00B9\u00B9\u00B9:ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz)", nullptr,
         u"Too many FILTER combinations (270725 of 52 chunks"},
        {u"FILTER(a, 1-200000FOR=-)", u"a1-200000FOR=-", u"Too many FILTER patterns (more than 100000)"},
    });
}

// The signs and rules come from a script file, written in UTF-8 or in
// Windows-1252, through the label pass: the flag signs outside ASCII, and
// every ASCII rule and trailing part beside them.
TEST(FilterFunction, SignsAndRulesReadFromUtf8AndWindows1252Scripts)
{
    struct Line {
        const char16_t* label;
        const char16_t* call;
        const char16_t* value;
    };
    const Line lines[] = {
        {u"[A]", u"FILTER(\u00A7\u00E7[T]%%abx\u00A2de\u00A2\u00A2)", u"xc|f|ghi"},
        {u"[B]", u"FILTER(_\u00AC[T], a*)", u"|def|ghi"},
        {u"[C]", u"FILTER(\u00AA\u00B9\u00B9\u00A7:abc)", u"abacbc"},
        {u"[D]", u"FILTER(\u00A3135|123|579\u00B013579, 3)", u"135|579"},
        {u"[E]", u"FILTER([T], \u00ACd*)", u"abc|ghi"},
        // The ASCII rules: sorting, adding, comparing with the kept elements,
        // repeats, runs, distances, permutations, matrices.
        {u"[F1]", u"FILTER(\u00A7>bCa)", u"abC"},
        {u"[F1B]", u"FILTER(\u00A7<0123)", u"3210"},
        {u"[F1C]", u"FILTER(\u00A7<<0123)", u"2301"},
        {u"[F2]", u"FILTER(\u00A7+12|999|5)", u"03|27|05"},
        {u"[F3]", u"FILTER(\u00A7++0123)", u"24"},
        {u"[F4]", u"FILTER(=012|013|024|124|345|135, 0, 1)", u"012|024|345|135"},
        {u"[F5]", u"FILTER(^ab|ba|cd|ac, 0)", u"ab|cd"},
        {u"[F6]", u"FILTER(~ab|bc|cd|aa, 0, 1)", u"ab|bc|cd"},
        {u"[F7]", u"FILTER($aab|aaa|abc|bbb, 3)", u"aaa|bbb"},
        {u"[F8]", u"FILTER(?aab|abc|aaa, 2)", u"aab"},
        {u"[F9]", u"FILTER(&a|b|c|d, (13))", u"a|c"},
        {u"[F10]", u"FILTER(\u00A7.abc)", u"abc|acb|bac|bca|cab|cba"},
        {u"[F11]", u"FILTER(\u00A7X/3/3/XX.X..XXX|X.X.X.X.X)", u"6|1"},
        // The trailing parts: keep, drop, count, replace.
        {u"[F12]", u"FILTER(\u00A7>cab|bca@ab)", u"ab|ab"},
        {u"[F13]", u"FILTER(a1b2|c3#0123456789)", u"ab|c"},
        {u"[F14]", u"FILTER(abab|abba|bxxb!b, 2)", u"abab"},
        {u"[F15]", u"FILTER(\u00A7abc|def|ghi%a1d2g3)", u"1bc|2ef|3hi"},
        // Masks and families of filters.
        {u"[F16]", u"FILTER(\u00A7>3142|2413, MASK=1100)", u"13|24"},
        {u"[F17]", u"FILTER(x1|x2|x3|x4|y1, 1-3FOR=x-)", u"x1|x2|x3"},
        {u"[F18]", u"FILTER(Cat|cot|cut, c(!o)t)", u"Cat|cut"},
    };
    QString script = QStringLiteral("CARDS=1\n[T]=abc|def|ghi\n");
    for (const Line& line : lines)
        script += QString::fromUtf16(line.label) + u'=' + QString::fromUtf16(line.call) + u'\n';
    QTemporaryDir folder;
    // Windows-1252 writes these signs as their single code bytes, as
    // Latin-1 does.
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8.qlr", script.toUtf8()},
        {"windows1252.qlr", script.toLatin1()},
    };
    ASSERT_NE(files[0].second, files[1].second);
    for (const auto& file : files) {
        const char* name = file.first;
        const QString path = folder.filePath(QLatin1String(name));
        ASSERT_TRUE(WriteTestFile(path, file.second));
        ForBothLocales([&](bool comma) {
            TDMBase settings;
            THeadlessHost host(nullptr);
            TScriptSession session(host, settings);
            ASSERT_TRUE(session.LoadScript(path));
            EXPECT_TRUE(session.Validate()) << session.Log().History().join(QLatin1Char('\n')).toStdString();
            for (const Line& line : lines)
                EXPECT_EQ(session.Deck().Run.GetLabelValue(QString::fromUtf16(line.label)),
                          QString::fromUtf16(line.value))
                    << name << " " << QString::fromUtf16(line.label).toStdString() << (comma ? " (comma locale)" : "");
        });
    }
}

} // namespace
