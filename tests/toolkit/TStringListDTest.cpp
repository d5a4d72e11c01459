/*
 * Tests a string list that splits and joins delimited text, keeps itself sorted on request, reads
 * its lines as name=value pairs and carries objects along with its items. Splitting and joining
 * are checked both on the list and on the free functions SplitDelimited and JoinDelimited, which
 * must agree. A random round trip covers the lossless join, as the plain one does not double inner
 * quotes.
 */
#include "toolkit/TStringListD.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

const QString kOpen(QChar(1));
const QString kClose(QChar(2));

struct SplitCase {
    QString text;
    QChar delimiter;
    QStringList items;
};

// Blanks before an item are dropped, but those after an unquoted one stay, as in "b ". Quotes work
// with the comma only: with "|" they are plain text, and a quoted "a|b" falls into two items.
TEST(TStringListD, SplitFollowsTheQuotingRules)
{
    const QChar comma(QLatin1Char(',')), bar(QLatin1Char('|'));
    const SplitCase cases[] = {
        {"a, b ,c", comma, {"a", "b ", "c"}},
        {"", comma, {}},
        {"   ", comma, {}},
        {",", comma, {"", ""}},
        {"a,", comma, {"a", ""}},
        {"a, ", comma, {"a", ""}},
        {"\"x,y\",z", comma, {"x,y", "z"}},
        {"\"ab\"\"c\"", comma, {"ab\"c"}},
        {"\"abc", comma, {"abc"}},
        {"\"ab\"cd,e", comma, {"ab", "cd", "e"}},
        {"\"a|b\"|c", bar, {"\"a", "b\"", "c"}},
        {kOpen + kOpen + "a" + kClose + ",b", comma, {"a", "b"}},
        {"\"" + kOpen + "a" + kClose + "\"", comma, {kOpen + "a" + kClose}},
        {"a\tb,c", comma, {"a\tb", "c"}},
        {"\"a\" , b", comma, {"a", "b"}},
        {"x|y||", bar, {"x", "y", "", ""}},
    };
    for (const SplitCase& c : cases) {
        TStringListD list;
        list.SetDelimiter(c.delimiter);
        list.SetDelimitedText(c.text);
        EXPECT_EQ(list.ToStringList(), c.items) << c.text.toStdString();
        EXPECT_EQ(SplitDelimited(c.text, c.delimiter), c.items) << c.text.toStdString();
    }
}

TEST(TStringListD, JoinQuotesOnlyWhenItMust)
{
    // A lone empty item needs quotes, since bare it would read as the empty list; two empty items
    // are already told apart by their comma.
    const struct {
        QStringList items;
        QString text;
    } cases[] = {
        {{"a,b", "c"}, "\"a,b\",c"},
        {{"ab\"c"}, "\"ab\"c\""},
        {{""}, "\"\""},
        {{}, ""},
        {{"", ""}, ","},
        {{"a b", "c"}, "a b,c"},
    };
    for (const auto& c : cases) {
        TStringListD list(c.items);
        EXPECT_EQ(list.GetCommaText(), c.text);
        EXPECT_EQ(JoinDelimited(c.items), c.text);
    }
}

TEST(TStringListD, CommaTextKeepsTheListDelimiter)
{
    TStringListD list;
    list.SetDelimiter(QLatin1Char('|'));
    list.SetCommaText("a|b,c");
    EXPECT_EQ(list.ToStringList(), QStringList({"a|b", "c"}));
    EXPECT_EQ(list.Delimiter(), QLatin1Char('|'));
    EXPECT_EQ(list.GetDelimitedText(), "\"a|b\"|c");
}

TEST(TStringListD, LosslessJoinRoundTripsAnyCommaList)
{
    // The alphabet holds what the splitter treats specially. The fixed seed repeats the same
    // lists, of 0 to 4 items with 0 to 5 characters.
    const QString alphabet = QStringLiteral("ab ,\"\t") + kOpen + kClose;
    QRandomGenerator rng(1234);
    for (int round = 0; round < 2000; ++round) {
        QStringList items;
        const int count = int(rng.bounded(5));
        for (int i = 0; i < count; ++i) {
            QString item;
            const int len = int(rng.bounded(6));
            for (int k = 0; k < len; ++k)
                item += alphabet[int(rng.bounded(alphabet.size()))];
            items << item;
        }
        TStringListD list(items);
        TStringListD back;
        back.SetCommaText(list.GetDelimitedTextLossless());
        ASSERT_EQ(back.ToStringList(), items) << list.GetDelimitedTextLossless().toStdString();
    }
}

TEST(TStringListD, SortedListFindsAndRejectsDuplicates)
{
    TStringListD list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add("beta"), 0);
    EXPECT_EQ(list.Add("Alpha"), 0);
    EXPECT_EQ(list.Add("ALPHA"), 0); // ignored: same text without case
    EXPECT_EQ(list.Count(), 2);
    list.SetDuplicates(TStringListD::Duplicates::Error);
    EXPECT_EQ(list.Add("beta"), -1);
    list.SetDuplicates(TStringListD::Duplicates::Accept);
    // The list is now Alpha, beta, BETA: an accepted duplicate goes behind its equal, and Find
    // below gives the first of them.
    EXPECT_EQ(list.Add("BETA"), 2);
    int index = -1;
    EXPECT_TRUE(list.Find("beta", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("gamma", index));
    // For a missing text, index receives the place where it would be inserted, here the end.
    EXPECT_EQ(index, 3);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("alpha"), -1);
    EXPECT_EQ(list.IndexOf("Alpha"), 0);
}

TEST(TStringListD, NameValueAccess)
{
    TStringListD list;
    list.SetText("width=10\r\nHeight=20\nplain\n");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Value("HEIGHT"), "20");
    EXPECT_EQ(list.Name(2), "");
    EXPECT_EQ(list.IndexOfName("plain"), -1);
    list.SetValue("depth", "5");
    EXPECT_EQ(list[3], "depth=5");
    // An empty value removes the whole line, while a value for an unknown name, as above, appends
    // one.
    list.SetValue("width", "");
    EXPECT_EQ(list.IndexOfName("width"), -1);
    EXPECT_EQ(list.Text(), "Height=20\nplain\ndepth=5\n");
}

TEST(TStringListD, ObjectsTravelWithTheirItems)
{
    struct Pair {
        int first;
        int second;
    };
    TStringListD list;
    list.AddObject("b", Pair{2, 20});
    list.AddObject("a", Pair{1, 10});
    list.Add("c");
    list.Sort();
    ASSERT_NE(list.ObjectAs<Pair>(0), nullptr);
    EXPECT_EQ(list.ObjectAs<Pair>(0)->second, 10);
    EXPECT_EQ(list.ObjectAs<Pair>(2), nullptr);
    TStringListD copy = list;
    // The copy has its own Pair, so the change must not reach the list.
    copy.ObjectAs<Pair>(0)->second = 99;
    EXPECT_EQ(list.ObjectAs<Pair>(0)->second, 10);
}

} // namespace
