// Helpers every validation pass calls on every line: what they give must not
// depend on which road (a copy-free one for ASCII text or text that nothing
// changes, the general one) gave it.
#include "toolkit/DirectiveLine.h"
#include "toolkit/LabelList.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

#include <gtest/gtest.h>

namespace {

// The number of bars is kept in each row: "a||b" and "|" come back as they were, empty items
// included. Blanks round an item stay, a tab at its start goes but one at its end stays, and the
// two segment marks vanish. A text of just two quotes keeps them, while an item with a quote
// inside gets quotes put round it: a"b|c gives "a"b"|c.
TEST(ValidationTextHelpers, UnquoteSeqItems)
{
    struct Case {
        const char* text;
        const char* items;
    };
    // "\x01" and "\x02" are the segment marks.
    const Case cases[] = {
        {"a|b|c", "a|b|c"},
        {"", ""},
        {"|", "|"},
        {"a||b", "a||b"},
        {"a|", "a|"},
        {"|a", "|a"},
        {" a | b ", " a | b "},
        {"x,y|1;2", "x,y|1;2"},
        {"\u00E9|\u00FC", "\u00E9|\u00FC"},
        {"\"a\"|b", "a|b"},
        {"\"a|b\"", "a|b"},
        {"a|\tb|c\t", "a|b|c\t"},
        {"\x01" "a|b" "\x02", "a|b"},
        {"a|" "\x01" "b" "\x02" "|c", "a|b|c"},
        {"\"\"", "\"\""},
        {"a\"b|c", "\"a\"b\"|c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnquoteSeqItems(QString::fromUtf8(c.text)), QString::fromUtf8(c.items)) << c.text;
}

// The name must open the text and the parenthesis must follow it at once. So "framehex(" passes
// without an argument, while "framelist (" fails for its blank and "xFRAMEBAR(" for the letter in
// front. A letter beyond ASCII does no harm in the argument but spoils the name.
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

TEST(ValidationTextHelpers, StartsWithUpperAscii)
{
    EXPECT_TRUE(StartsWithUpperAscii(u"include=x", QLatin1String("INCLUDE")));
    EXPECT_TRUE(StartsWithUpperAscii(u"InClUdE", QLatin1String("INCLUDE")));
    EXPECT_TRUE(StartsWithUpperAscii(u"abc", QLatin1String("")));
    // A text shorter than the prefix is a plain mismatch, even where all of it agrees.
    EXPECT_FALSE(StartsWithUpperAscii(u"inclu", QLatin1String("INCLUDE")));
    EXPECT_FALSE(StartsWithUpperAscii(u" include", QLatin1String("INCLUDE")));
    // [ and { differ in the one bit that also tells A from a, as do ] and }. A comparison that
    // masked this bit for every character would match here.
    EXPECT_FALSE(StartsWithUpperAscii(u"[x]", QLatin1String("{X}")));
}

TEST(ValidationTextHelpers, UpperAsciiLeavesOtherLettersAlone)
{
    EXPECT_EQ(UpperAscii(QStringLiteral("aBc1-z")), QStringLiteral("ABC1-Z"));
    EXPECT_EQ(UpperAscii(QStringLiteral("ABC 1")), QStringLiteral("ABC 1"));
    EXPECT_EQ(UpperAscii(QString::fromUtf8("\u00E9a")), QString::fromUtf8("\u00E9A"));
    // QString compares null and empty as equal, so this asks for an empty result, not for a null
    // one.
    EXPECT_EQ(UpperAscii(QString()), QString());
}

TEST(ValidationTextHelpers, ExpressionChecksTakeTheExtraCharactersInAnyCase)
{
    // The extra characters count upper-cased, as the text's letters do.
    EXPECT_TRUE(IsExprParam(QStringLiteral("2*q"), QStringLiteral("q")));
    EXPECT_TRUE(IsExprParam(QStringLiteral("2*Q"), QStringLiteral("q")));
    // The bar is what parts the single checks from their Seq forms: the same text fails here and
    // passes on the next line.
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
    // An opening quote goes even when no closing one follows, but a text that is a single quote
    // stays.
    EXPECT_EQ(Unquote(QStringLiteral("\"ab\"")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("\"ab")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(Unquote(QStringLiteral("\"")), QStringLiteral("\""));
    const QString plain = QStringLiteral("plain text");
    // Copies of a QString share one buffer, so equal pointers show that the text was handed back
    // without being rebuilt.
    EXPECT_EQ(Unquote(plain).constData(), plain.constData());
}

TEST(ValidationTextHelpers, SemicolonsOutsideQuotes)
{
    EXPECT_TRUE(HasUnquotedSemicolon(QStringLiteral("a;b")));
    EXPECT_FALSE(HasUnquotedSemicolon(QStringLiteral("\"a;b\"")));
    EXPECT_TRUE(HasUnquotedSemicolon(QStringLiteral(";a")));
    // A quote that is not closed hides the rest of the text.
    EXPECT_FALSE(HasUnquotedSemicolon(QStringLiteral("a\"b;")));
    // Positions count from 1 and 0 means not found: the lone semicolon at 2 is passed over and the
    // pair starts at 4.
    EXPECT_EQ(PosOutsideQuotes(QStringLiteral(";;"), QStringLiteral("a;b;;c")), 4);
    EXPECT_EQ(PosOutsideQuotes(QStringLiteral(";;"), QStringLiteral("a\";;\"b;")), 0);
}

TEST(ValidationTextHelpers, AddNewLabelsAreFoundLikeSetOnes)
{
    TLabelList labels;
    EXPECT_EQ(labels.AddNew(QStringLiteral("[Alpha]"), QStringLiteral("1")), 0);
    EXPECT_EQ(labels.Set(QStringLiteral("[beta]"), QStringLiteral("2")), 1);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[ALPHA]")), 0);
    // Set on a name already there replaces its value and returns its old index, so the count below
    // is 3 after four storing calls.
    EXPECT_EQ(labels.Set(QStringLiteral("[alpha]"), QStringLiteral("3")), 0);
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[Alpha]")), QStringLiteral("3"));
    // Names beyond ASCII are found folded as well.
    labels.AddNew(QString::fromUtf8("[\u00C9T\u00C9]"), QStringLiteral("4"));
    EXPECT_EQ(labels.ValueOf(QString::fromUtf8("[\u00E9t\u00E9]")), QStringLiteral("4"));
    EXPECT_EQ(labels.Count(), 3);
}

} // namespace
