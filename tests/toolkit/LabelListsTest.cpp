#include "toolkit/LabelLists.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TStringListD List(const QStringList& items)
{
    return TStringListD(items);
}

TEST(LabelLists, ColumnValuesSkipsTheHeaderAndHonoursTheLimit)
{
    const TStringListD rows = List({"name,cost", "Ace,1", "\"King, old\",13", "Queen", "Jack two,11"});
    EXPECT_EQ(ColumnValues(rows, 0, -1, u','), "Ace|King, old|Queen|Jack");
    // A row without the column adds nothing; a blank ends an unquoted item.
    EXPECT_EQ(ColumnValues(rows, 1, -1, u','), "1|13|two");
    EXPECT_EQ(ColumnValues(rows, 0, 3, u','), "Ace|King, old");
    EXPECT_EQ(ColumnValues(rows, 0, 1, u','), "");
    EXPECT_EQ(ColumnValues(rows, 5, -1, u','), "");
    EXPECT_EQ(ColumnValues(rows, -1, -1, u','), "");
    EXPECT_EQ(ColumnValues(List({"h"}), 0, -1, u','), "");
    // Row 1 lacking the column leaves the next value with its "|".
    EXPECT_EQ(ColumnValues(List({"h", "a", "b,c"}), 1, -1, u','), "|c");
    // Empty tab cells keep their places.
    EXPECT_EQ(ColumnValues(List({"a\tb\tc", "1\t\t3", "4\t5\t6"}), 2, -1, u'\t'), "3|6");
}

TEST(LabelLists, DropTrailingRuns)
{
    TStringListD list = List({"a", ";;", "", ";"});
    EXPECT_EQ(DropTrailingRuns(list, u';'), 1);
    EXPECT_EQ(list.ToStringList(), QStringList{"a"});

    TStringListD all = List({";", ""});
    EXPECT_EQ(DropTrailingRuns(all, u';'), 0);
    EXPECT_TRUE(all.IsEmpty());

    TStringListD kept = List({"", "x;"});
    EXPECT_EQ(DropTrailingRuns(kept, u';'), 2);

    TStringListD empty;
    EXPECT_EQ(DropTrailingRuns(empty, u';'), 0);
}

TEST(LabelLists, ReflowTabRowsRegroupsByTheHeaderWidth)
{
    const struct {
        QStringList rows;
        int columns;
        QStringList result;
    } cases[] = {
        // Rows broken in the wrong places come back three cells wide.
        {{"a\tb\tc", "1\t2", "3\t4\t5", "6"}, 0, {"a\tb\tc", "1\t2\t3", "4\t5\t6"}},
        // Trailing tabs go; padding fills every row to the column count.
        {{"a\tb\tc", "1\t\t", "4\t5\t6"}, 3, {"a\tb\tc", "1\t\t", "4\t5\t6"}},
        // An item that ended in empty cells does not shift the rows after it.
        {{"a\tb\tc", "1\t2\t\t", "4\t5\t6"}, 3, {"a\tb\tc", "1\t2\t", "4\t5\t6"}},
        // A last incomplete row stays.
        {{"a\tb", "1\t2\t3"}, 0, {"a\tb", "1\t2", "3"}},
        {{"a\tb"}, 0, {"a\tb"}},
        {{}, 0, {}},
        // No header cells: the cells stay together in one row.
        {{"", "1\t2", "3"}, 0, {"", "1\t2\t3"}},
        {{"a\tb", "x"}, -4, {"a\tb", "x"}},
    };
    for (const auto& c : cases) {
        TStringListD list = List(c.rows);
        ReflowTabRows(list, c.columns);
        EXPECT_EQ(list.ToStringList(), c.result) << Str(c.rows.join(" / "));
    }
    TStringListD huge = List({"a\tb", "x"});
    ReflowTabRows(huge, 2000000000); // padding is bounded
    EXPECT_GE(huge.Count(), 2);
}

TEST(LabelLists, TrailingBlanksToCodes)
{
    EXPECT_EQ(TrailingBlanksToCodes("ab  "), "ab\\32\\\\32\\");
    EXPECT_EQ(TrailingBlanksToCodes("  "), "\\32\\\\32\\");
    EXPECT_EQ(TrailingBlanksToCodes(" a b"), " a b");
    EXPECT_EQ(TrailingBlanksToCodes(""), "");
}

TEST(LabelLists, SplitAtWidth)
{
    const struct {
        QString text, separator, codeSet;
        bool atSeparator;
        int width;
        QString result;
    } cases[] = {
        {"abcdefghij", " ", "", false, 4, "abcd|efgh|ij"},
        {"abcdefghij", " ", "", true, 4, "abcd|efgh|ij"},
        {"the cat sat on", " ", "", true, 8, "the cat|sat on"},
        {"the cat sat on", " ", "", false, 8, "the cat|sat on"},
        {"the cat sat on", " ", "", false, 7, "the cat| sat on"},
        {"the cat sat on", " ", "", false, 6, "the ca|t sat|on"},
        // A separator exactly at the width ends the line and is dropped.
        {"abc def", " ", "", false, 4, "abc|def"},
        {"ab cd ef", " ", "", true, 5, "ab|cd ef"},
        {"ab cd ef", " ", "", true, 6, "ab cd|ef"},
        {"abc", ",", "", true, 3, "abc"},
        // Codes are decoded for the cut and written again.
        {"a\\44\\b\\44\\c", "\\44\\", "", true, 3, "a|b\\44\\c"},
        {"x|y|z", "|", "|", true, 3, "x|y\\124\\z"},
        {"", " ", "", true, 4, ""},
        // Guards: an empty separator separates nothing, a width below 1 is 1.
        {"abcd", "", "", true, 1, "a|b|c|d"},
        {"abcde", "", "", false, 2, "ab|cd|e"},
        {"abc", " ", "", true, 0, "a|b|c"},
        {"   ", " ", "", true, 1, "||"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAtWidth(c.text, c.separator, c.codeSet, c.atSeparator, c.width), c.result)
            << Str(c.text) << " w=" << c.width;
}

TEST(LabelLists, WideToHtmlEntities)
{
    EXPECT_EQ(WideToHtmlEntities("plain <b>"), "plain <b>");
    EXPECT_EQ(WideToHtmlEntities(QStringLiteral("caf\u00e9 \u20ac")), "caf&#xE9; &#x20AC;");
    EXPECT_EQ(WideToHtmlEntities(QString(QChar(0x80))), "&#x80;");
    EXPECT_EQ(WideToHtmlEntities(QStringLiteral("\U0001F600!")), "&#x1F600;!");
    const QString high(QChar(0xD83D));
    EXPECT_EQ(WideToHtmlEntities("a" + high), "a");
    EXPECT_EQ(WideToHtmlEntities(high + "b"), "&#xD83D;b"); // the next character is kept
    EXPECT_EQ(WideToHtmlEntities(QString(QChar(0xDE00)) + "c"), "&#xDE00;c");
}

TEST(LabelLists, SplitLettersDigits)
{
    const struct {
        QString text, letters, digits;
    } cases[] = {
        {"ab12", "AB", "12"}, {"AB12x3", "AB", "12"}, {"12", "", "12"}, {"abc", "ABC", ""},
        {"", "", ""},         {" a1", "", ""},        {"Zz99", "ZZ", "99"},
    };
    for (const auto& c : cases) {
        const auto [letters, digits] = SplitLettersDigits(c.text);
        EXPECT_EQ(letters, c.letters) << Str(c.text);
        EXPECT_EQ(digits, c.digits) << Str(c.text);
    }
}

TEST(LabelLists, SetFixedField)
{
    EXPECT_EQ(SetFixedField("aaabbbccc", "XYZ", u' ', 3, 2), "aaaXYZccc");
    EXPECT_EQ(SetFixedField("aaa", "XYZ", u'.', 3, 3), "aaa...XYZ");
    EXPECT_EQ(SetFixedField("", "X", u'-', 2, 1), "X");
    EXPECT_EQ(SetFixedField("aabb", "XYZ", u' ', 2, 1), "XYZbb");
    EXPECT_EQ(SetFixedField("aabb", "X", u' ', 2, 0), "aabb");
    EXPECT_EQ(SetFixedField("aabb", "X", u' ', -2, 1), "aabb");
    EXPECT_EQ(SetFixedField("ab", "X", u' ', 2000000000, 2000000000), "ab"); // no overflow
}

// Labels from names and values paired by position; a name without a value
// has the empty value.
TLabelList Labels(const QStringList& names, const QStringList& values)
{
    TLabelList labels;
    for (int i = 0; i < names.size(); ++i)
        labels.Set(names[i], values.value(i));
    return labels;
}

TEST(LabelLists, ReplaceByTableAppliesKeysInOrder)
{
    const TLabelList labels = Labels({"[A]", "[B]", ""}, {"[b]", "two", "zzz"});
    EXPECT_EQ(ReplaceByTable("x[a]y[A]", labels), "xtwoytwo");
    EXPECT_EQ(ReplaceByTable("[b] and [c]", labels), "two and [c]");
    EXPECT_EQ(ReplaceByTable("[a]", Labels({"[A]", "[B]", ""}, {"1"})), "1");
    EXPECT_EQ(ReplaceByTable("[b]", Labels({"[B]"}, {})), "");
}

TEST(LabelLists, FilterLabelValues)
{
    const struct {
        QString labels, range, result;
    } cases[] = {
        {"[X]=a|b|c|d", "2-3", "[X]=b|c\n"},
        {"[X]=a|b|c|d\ncomment\n[Y]=1|2", "3-1", "[X]=a|b|c\ncomment\n[Y]=1|2\n"},
        {"[X]=a|b|c|d", "4,1,1", "[X]=a|d\n"},
        {"[X]=a|b", "-1", "[X]=\n"},
        {"[X]=a|b", "5-9", "[X]=\n"},
        {"[X]=\"a\"|b", "1", "[X]=\"a\"\n"}, // quotes stay as they were
        {"[X]=a|b", "", "[X]=a|b"},
        {"[X]=a|b", "x-", "[X]=a|b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterLabelValues(c.labels, c.range), c.result) << Str(c.labels) << " " << Str(c.range);
}

TEST(LabelLists, ChangedCardRange)
{
    const struct {
        QString oldLabels, newLabels, result;
    } cases[] = {
        {"[A]=1|2|3\n[B]=x", "[A]=1|2|3\n[B]=x", ""},
        {"[A]=1|2|3", "[A]=1|9|3|1|5", "2,5"},
        {"[A]=1|2|3", "[A]=0|0|0|0|0|0", "1-6"},
        // Old values cycle against the longer new list.
        {"[A]=a|b", "[A]=a|b|a|b|x", "5"},
        // A label without old values: every new value counts.
        {"[A]=", "[A]=a|b", "1-2"},
        {"[A]=a", "[A]=", ""},
        {"[Z]=a", "[A]=b", ""},
        {"[A]=a|b\n[B]=q|r|s", "[B]=q|x|s\n[A]=c|b", "1-2"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangedCardRange(c.oldLabels, c.newLabels), c.result) << Str(c.newLabels);
}

} // namespace
