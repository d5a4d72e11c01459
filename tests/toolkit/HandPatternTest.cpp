/*
 * Checks how a hand of items is matched against patterns, first by the sizes of its groups and
 * then by runs whose gaps follow a list. The two helpers build the input: counts() ties an integer
 * object to each text, texts() adds bare texts. Several of the functions tested change the list
 * they are given, so those tests keep a list of their own and look at it after the call.
 */
#include "toolkit/HandPattern.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TStringListD counts(std::initializer_list<std::pair<const char*, int>> items)
{
    TStringListD list;
    for (const auto& [text, count] : items)
        list.AddObject(QString::fromLatin1(text), TObjInt(count));
    return list;
}

TStringListD texts(std::initializer_list<const char*> items)
{
    TStringListD list;
    for (const char* text : items)
        list.Add(QString::fromLatin1(text));
    return list;
}

TEST(HandPattern, SortByCountDescIsStable)
{
    // Equal counts keep their order of entry: b comes before d (both 3) and a before c (both 1).
    TStringListD list = counts({{"a", 1}, {"b", 3}, {"c", 1}, {"d", 3}, {"e", 2}});
    SortByCountDesc(list);
    EXPECT_EQ(list.ToStringList(), (QStringList{"b", "d", "e", "a", "c"}));
    EXPECT_EQ(list.ObjectAs<TObjInt>(2)->Value, 2); // counts travel with their texts
}

TEST(HandPattern, GroupCounts)
{
    struct Case {
        TStringListD required, hand;
        bool met;
    };
    // The texts of the two lists need not agree, only the sizes count. Needs of 2 and 1 fit groups
    // of 3 and 1, while a need of 2 finds no group in 1, 1, 1.
    Case cases[] = {
        {counts({{"x", 1}, {"y", 2}}), counts({{"5", 1}, {"7", 3}}), true},
        {counts({{"x", 2}, {"y", 1}}), counts({{"5", 1}, {"6", 1}, {"7", 1}}), false},
        {counts({}), counts({}), true},
        {counts({{"x", 1}, {"y", 1}}), counts({{"5", 4}}), false}, // too few groups
    };
    for (Case& c : cases)
        EXPECT_EQ(MeetsGroupCounts(c.required, c.hand), c.met);
}

TEST(HandPattern, RunPatterns)
{
    // Four gaps of 1 ask for five values in a row: 5 3 4 7 6 sorts to 3 4 5 6 7 and fits, but with
    // 8 for 7 the last gap is 2.
    const TStringListD straight = texts({"1", "1", "1", "1"});
    struct Case {
        TStringListD hand;
        TStringListD rules;
        bool met;
    };
    // A rule "1>14" lets a 1 stand as 14, so 13 12 11 10 1 becomes 10 to 14. Without it the gap
    // from 1 to 10 is 9.
    const Case cases[] = {
        {texts({"5", "3", "4", "7", "6"}), {}, true},
        {texts({"5", "3", "4", "8", "6"}), {}, false},
        {texts({"13", "12", "11", "10", "1"}), {}, false},
        {texts({"13", "12", "11", "10", "1"}), texts({"2>3", "1>14"}), true},
        {texts({"13", "12", "11", "10", "1"}), texts({"1-14"}), false}, // no ">": skipped
        {texts({"5", "3", "x", "7", "6"}), texts({"9>4"}), false},     // non-integer hand
        {texts({"9", "10", "11"}), {}, false},                          // shorter than the pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetsRunPattern(straight, c.hand, c.rules), c.met)
            << c.hand.GetCommaText().toStdString();
}

TEST(HandPattern, RunGapsMatchSortsNumericallyAndLeavesTheHandPadded)
{
    // Sorted as plain texts, "10" would come before "8"; the zeros in front make the order of the
    // texts that of the numbers.
    TStringListD hand = texts({"10", "9", "8"});
    EXPECT_TRUE(RunGapsMatch(texts({"1", "1"}), hand));
    EXPECT_EQ(hand.ToStringList(), (QStringList{"08", "09", "10"}));
    // Gaps beyond the pattern are not looked at.
    TStringListD loose = texts({"1", "2", "9"});
    EXPECT_TRUE(RunGapsMatch(texts({"1"}), loose));
    TStringListD any = texts({"1", "x"});
    EXPECT_FALSE(RunGapsMatch(texts({"1"}), any));
}

TEST(HandPattern, IntegerHelpers)
{
    EXPECT_TRUE(AllIntegers(TStringListD()));
    EXPECT_FALSE(AllIntegers(texts({"1", "2.5"})));
    EXPECT_EQ(MinMaxInt(texts({"4", "x", "-2", "9"})), std::make_pair(-2, 9));
    // With no integer to read, the minimum is above the maximum, so the pair is no range.
    EXPECT_EQ(MinMaxInt(TStringListD()), std::make_pair(INT_MAX, 0));
    TStringListD list = texts({"7", "a", "123"});
    PadIntegers(list, 3);
    EXPECT_EQ(list.ToStringList(), (QStringList{"007", "a", "123"}));
}

TEST(HandPattern, SplitTailItems)
{
    // The items are taken from the end, so the last one, r2, comes first in the list.
    TStringListD tail;
    EXPECT_EQ(SplitTailItems(QStringLiteral("p!r1!r2"), QStringLiteral("!"), tail), QStringLiteral("p"));
    EXPECT_EQ(tail.ToStringList(), (QStringList{"r2", "r1"}));
    TStringListD none;
    EXPECT_EQ(SplitTailItems(QStringLiteral("plain"), QStringLiteral("!"), none), QStringLiteral("plain"));
    EXPECT_EQ(none.Count(), 0);
}

} // namespace
