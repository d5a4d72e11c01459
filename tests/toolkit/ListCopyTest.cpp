/*
 * Exercises copying one string list into another together with the value objects attached to its
 * items, and three helpers: a numeric comparison of two items, a sort that moves checked entries
 * to the top, and a search for the last occurrence of a text. The copy tests fill a source, copy
 * it over a target that already has content or settings, then read and change both lists, so a
 * shared object or a lost setting shows up.
 */
#include "toolkit/ListCopy.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyStringList, KeepsEveryValueOfEveryItem)
{
    // Three kinds of item go in: numbers with an integer object, one text with a many-field
    // object, and one text with no object at all.
    TStringListD source;
    for (int i = 1; i <= 3; ++i)
        source.AddObject(QString::number(i), TObjInt(i * 10));
    source.AddObject(QStringLiteral("key"), TObjStrBool(QStringLiteral("r"), {}, {}, {}, {}, QStringLiteral("1,2"),
                                                        true, false, false, true, 4));
    source.Add(QStringLiteral("plain"));

    // The old item must be gone after the copy: 3 numbers, "key" and "plain" make the 5 expected
    // below, not 6.
    TStringListD target;
    target.Add(QStringLiteral("old"));
    CopyStringList(source, &target);
    ASSERT_EQ(target.Count(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(target.ObjectAs<TObjInt>(i)->Value, (i + 1) * 10);
    const TObjStrBool* key = target.ObjectAs<TObjStrBool>(3);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Str6, QStringLiteral("1,2"));
    EXPECT_TRUE(key->Flag4);
    EXPECT_EQ(key->Count, 4);
    // An item without an object must stay without one rather than receive a default.
    EXPECT_FALSE(target.Object(4).has_value());

    // The copy is independent of its source, both ways.
    target.ObjectAs<TObjInt>(0)->Inc();
    // Each side changes a different item, so sharing would show in either direction.
    source.ObjectAs<TObjInt>(1)->SetValue(0);
    EXPECT_EQ(source.ObjectAs<TObjInt>(0)->Value, 10);
    EXPECT_EQ(target.ObjectAs<TObjInt>(1)->Value, 20);
}

TEST(CopyStringList, TakesTheOrderSettingsButKeepsItsOwnDelimiter)
{
    TStringListD source;
    source.SetCaseSensitive(true);
    // Accepting duplicates has to be set before the items go in, as "a" is added twice and the
    // last check counts 4.
    source.SetDuplicates(TStringListD::Duplicates::Accept);
    source.SetSorted(true);
    for (const char* t : {"b", "a", "B", "a"})
        source.Add(QString::fromLatin1(t));

    TStringListD target;
    target.SetDelimiter(QLatin1Char('|'));
    CopyStringList(source, &target);
    EXPECT_TRUE(target.Sorted());
    EXPECT_TRUE(target.CaseSensitive());
    EXPECT_EQ(target.DuplicatesMode(), TStringListD::Duplicates::Accept);
    EXPECT_EQ(target.ToStringList(), source.ToStringList());
    EXPECT_EQ(target.Delimiter(), QLatin1Char('|'));

    CopyStringList(source, nullptr); // no target: nothing happens
    CopyStringList(target, &target); // onto itself: unchanged
    EXPECT_EQ(target.Count(), 4);
}

TEST(ListCopy, NumericItemCompare)
{
    // The comparison takes indexes, not texts. Item 0 against item 1 is 10 against 9 and gives 1,
    // where comparing characters would put "10" first.
    TStringListD list(QStringList{"10", "9", "x", "0", "-3"});
    EXPECT_EQ(NumericItemCompare(list, 0, 1), 1);
    EXPECT_EQ(NumericItemCompare(list, 1, 0), -1);
    EXPECT_EQ(NumericItemCompare(list, 2, 3), 0); // not a number counts as 0
    EXPECT_EQ(NumericItemCompare(list, 4, 2), -1);
    EXPECT_EQ(NumericItemCompare(list, 0, 0), 0);
}

TEST(ListCopy, SortCheckList)
{
    std::vector<TCheckItem> items{{"b", false}, {"a", true}, {"c", true}};
    // The second argument is the index of the selected entry and the result is its index after
    // sorting: "b" is unchecked, so it moves from 0 to 2.
    const int selected = SortCheckList(items, 0); // "b" was selected
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text, QStringLiteral("a"));
    EXPECT_TRUE(items[0].Checked);
    EXPECT_EQ(items[1].Text, QStringLiteral("c"));
    EXPECT_TRUE(items[1].Checked);
    EXPECT_EQ(items[2].Text, QStringLiteral("b"));
    EXPECT_FALSE(items[2].Checked);
    EXPECT_EQ(selected, 2);

    std::vector<TCheckItem> mixed{{"b", false}, {"B", false}, {"a", false}};
    EXPECT_EQ(SortCheckList(mixed, -1), -1);
    EXPECT_EQ(mixed[0].Text, QStringLiteral("B")); // character codes: upper case first
}

TEST(ListCopy, FindFromEnd)
{
    // Positions count from 1, with "ab" at 2 and 4. The last argument is the highest position
    // where a match may begin, so 3 excludes the one at 4 and finds 2; 0 means not found.
    const QString text = QStringLiteral("xabab");
    EXPECT_EQ(FindFromEnd(QStringLiteral("ab"), text, 4), 4);
    EXPECT_EQ(FindFromEnd(QStringLiteral("ab"), text, 3), 2);
    EXPECT_EQ(FindFromEnd(QStringLiteral("ab"), text, 1), 0);
    EXPECT_EQ(FindFromEnd(QStringLiteral("ab"), text, 99), 4); // start moved back
    EXPECT_EQ(FindFromEnd(QStringLiteral("zz"), text, 4), 0);
    EXPECT_EQ(FindFromEnd(QString(), text, 4), 0);
    EXPECT_EQ(FindFromEnd(QStringLiteral("abcdef"), text, 1), 0);
}

} // namespace
