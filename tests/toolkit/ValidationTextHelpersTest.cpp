// Helpers every validation pass calls on every line, checked against the
// plain forms they stand for: the results must not depend on which road
// (a copy-free one for ASCII text, the general one) gave them.
#include "toolkit/DirectiveLine.h"
#include "toolkit/LabelList.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueChecks.h"

#include <gtest/gtest.h>

namespace {

// "<" and ">" stand for the segment marks #1 and #2.
QString HelperCaseText(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.replace(u'<', kSegmentStart).replace(u'>', kSegmentEnd);
    return s;
}

// UnquoteSeqItems as the list split and join make it.
QString HelperSplitUnquoteJoin(const QString& text)
{
    TStringListD list;
    list.SetDelimiter(u'|');
    list.SetSkipBlanks(false);
    list.SetDelimitedText(text);
    for (int i = 0; i < list.Count(); ++i)
        list.Put(i, Unquote(list[i]));
    return list.GetDelimitedText();
}

TEST(ValidationTextHelpers, UnquoteSeqItemsMatchesTheSplit)
{
    const char* const cases[] = {
        "a|b|c", "", "|", "a||b", "a|", "|a", " a | b ", "\"a\"|b", "\"a|b\"", "a|\tb|c\t", "<a|b>", "a|<b>|c",
        "x,y|1;2", "\u00E9|\u00FC", "\"\"", "a\"b|c",
    };
    for (const char* raw : cases) {
        const QString text = HelperCaseText(raw);
        EXPECT_EQ(UnquoteSeqItems(text), HelperSplitUnquoteJoin(text)) << raw;
    }
}

TEST(ValidationTextHelpers, FrameFunctionsAreKnownInAnyCase)
{
    struct Case {
        const char* text;
        bool frame;
    };
    const Case cases[] = {
        {"FrameBox(1)", true},      {"framehex(", true},       {"FRAMEBEZIER(a", true},
        {"frameclock(\u00E9)", true}, {"FRAMEBEZIER", false},    {"FRAMEBO", false},
        {"", false},                 {"\u00E9FRAMEBOX(", false}, {"FRAMEB\u00D6X(", false},
        {"framelist (", false},      {"FRAMECOUNT(", true},     {"xFRAMEBAR(", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFrameFunction(QString::fromUtf8(c.text)), c.frame) << c.text;
}

TEST(ValidationTextHelpers, UpperAsciiLeavesOtherLettersAlone)
{
    EXPECT_EQ(UpperAscii(QStringLiteral("aBc1-z")), QStringLiteral("ABC1-Z"));
    EXPECT_EQ(UpperAscii(QStringLiteral("ABC 1")), QStringLiteral("ABC 1"));
    EXPECT_EQ(UpperAscii(QString::fromUtf8("\u00E9a")), QString::fromUtf8("\u00E9A"));
    EXPECT_EQ(UpperAscii(QString()), QString());
}

TEST(ValidationTextHelpers, ExpressionChecksTakeTheExtraCharactersInAnyCase)
{
    // The extra characters count upper-cased, as the text's letters do.
    EXPECT_TRUE(IsExprParam(QStringLiteral("2*q"), QStringLiteral("q")));
    EXPECT_TRUE(IsExprParam(QStringLiteral("2*Q"), QStringLiteral("q")));
    EXPECT_FALSE(IsExprParam(QStringLiteral("2*Q|3"), QStringLiteral("q")));
    EXPECT_TRUE(IsExprSeqParam(QStringLiteral("2*Q|3"), QStringLiteral("q")));
    EXPECT_TRUE(IsExprPercentSeqParam(QStringLiteral("50%|a"), QString()));
    EXPECT_FALSE(IsExprPercentParam(QStringLiteral("50%|a"), QString()));
    EXPECT_TRUE(IsExprOrBraced(QStringLiteral("xy"), QStringLiteral("YX")));
    EXPECT_TRUE(IsExprOrBraced(QStringLiteral("k{"), QString()));
    EXPECT_FALSE(IsExprOrBraced(QString(), QStringLiteral("ab")));
}

TEST(ValidationTextHelpers, UnquoteGivesTheTextWhenNothingIsRemoved)
{
    EXPECT_EQ(Unquote(QStringLiteral("\"ab\"")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("\"ab")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("\"")), QStringLiteral("\""));
    const QString plain = QStringLiteral("plain text");
    EXPECT_EQ(Unquote(plain).constData(), plain.constData());
}

TEST(ValidationTextHelpers, SemicolonsOutsideQuotes)
{
    EXPECT_TRUE(HasUnquotedSemicolon(QStringLiteral("a;b")));
    EXPECT_FALSE(HasUnquotedSemicolon(QStringLiteral("\"a;b\"")));
    EXPECT_TRUE(HasUnquotedSemicolon(QStringLiteral(";a")));
    EXPECT_FALSE(HasUnquotedSemicolon(QStringLiteral("a\"b;")));
    EXPECT_EQ(PosOutsideQuotes(QStringLiteral(";;"), QStringLiteral("a;b;;c")), 4);
    EXPECT_EQ(PosOutsideQuotes(QStringLiteral(";;"), QStringLiteral("a\";;\"b;")), 0);
}

TEST(ValidationTextHelpers, AddNewLabelsAreFoundLikeSetOnes)
{
    TLabelList labels;
    EXPECT_EQ(labels.AddNew(QStringLiteral("[Alpha]"), QStringLiteral("1")), 0);
    EXPECT_EQ(labels.Set(QStringLiteral("[beta]"), QStringLiteral("2")), 1);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[ALPHA]")), 0);
    EXPECT_EQ(labels.Set(QStringLiteral("[alpha]"), QStringLiteral("3")), 0);
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[Alpha]")), QStringLiteral("3"));
    // Names beyond ASCII are found folded as well.
    labels.AddNew(QString::fromUtf8("[\u00C9T\u00C9]"), QStringLiteral("4"));
    EXPECT_EQ(labels.ValueOf(QString::fromUtf8("[\u00E9t\u00E9]")), QStringLiteral("4"));
    EXPECT_EQ(labels.Count(), 3);
}

} // namespace
