/*
 * Checks a list of named values that keeps the order of entry and finds names in any case. Set and
 * IndexOf speak of the same positions, and these must hold while values are replaced and the list
 * grows to thousands of names.
 */
#include "toolkit/LabelList.h"

#include <gtest/gtest.h>

namespace {

TEST(TLabelList, NamesAreFoundInAnyCaseAndKeepTheirOrder)
{
    TLabelList labels;
    // Set returns the position of the label, for a new name the end of the list.
    EXPECT_EQ(labels.Set(QStringLiteral("[B]"), QStringLiteral("1")), 0);
    EXPECT_EQ(labels.Set(QStringLiteral("[a]"), QStringLiteral("2")), 1);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[b]")), 0);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[A]")), 1);
    // The brackets are part of the name.
    EXPECT_EQ(labels.IndexOf(QStringLiteral("A")), -1);
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[missing]")), QString());
    EXPECT_EQ(labels.Find(QStringLiteral("[missing]")), nullptr);
    // The name keeps the form it was first stored in.
    EXPECT_EQ(labels.Names(), QStringList({QStringLiteral("[B]"), QStringLiteral("[a]")}));
}

TEST(TLabelList, SetReplacesAndAppendGrowsASequence)
{
    TLabelList labels;
    labels.Set(QStringLiteral("[X]"), QStringLiteral("1"));
    EXPECT_EQ(labels.Set(QStringLiteral("[x]"), QStringLiteral("2")), 0);
    EXPECT_EQ(labels.Count(), 1);
    EXPECT_EQ(labels.Value(0), QStringLiteral("2"));
    // Append joins to an existing value with "|", and on an unknown name it adds the label with no
    // separator.
    labels.Append(QStringLiteral("[X]"), QStringLiteral("3"));
    labels.Append(QStringLiteral("[Y]"), QStringLiteral("y"));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[X]")), QStringLiteral("2|3"));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[Y]")), QStringLiteral("y"));
    labels.Clear();
    EXPECT_TRUE(labels.IsEmpty());
    EXPECT_FALSE(labels.Contains(QStringLiteral("[X]")));
    // A label with an empty value still exists. ValueOf gives an empty text for it and for a
    // missing name alike, so only IndexOf, Find or Contains can tell them apart.
    labels.Set(QStringLiteral("[X]"), QString());
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[X]")), 0);
}

TEST(TLabelList, ManyLabelsStayReachable)
{
    TLabelList labels;
    for (int i = 0; i < 5000; ++i)
        labels.Set(QStringLiteral("[L%1]").arg(i), QString::number(i));
    // The lower-case l makes each lookup depend on case folding in a large list too.
    for (int i = 0; i < 5000; i += 97)
        EXPECT_EQ(labels.ValueOf(QStringLiteral("[l%1]").arg(i)), QString::number(i));
}

TEST(TLabelList, NamesBeyondAsciiAreFoundByTheirFoldedForm)
{
    TLabelList labels;
    labels.Set(QStringLiteral("[\u00C4RGER]"), QStringLiteral("1"));
    // The Kelvin sign folds to an ASCII "k".
    labels.Set(QStringLiteral("[\u212A]"), QStringLiteral("2"));
    labels.Reserve(1000);
    for (int i = 0; i < 300; ++i)
        labels.AddNew(QStringLiteral("[N%1]").arg(i), QString::number(i));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[\u00E4rger]")), QStringLiteral("1"));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[k]")), QStringLiteral("2"));
    // A longer name that merely begins like a stored one is not a match.
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[\u00C4RGERN]")), -1);
    // Two labels came before the 300 added in the loop, so N299 lies at 2 + 299 = 301.
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[n299]")), 301);
    // A name found missing and added keeps its place after the index grew.
    EXPECT_EQ(labels.Set(QStringLiteral("[K]"), QStringLiteral("3")), 1);
    EXPECT_EQ(labels.Value(1), QStringLiteral("3"));
    // [K] replaced the value stored under the Kelvin sign, so the count stays at 2 + 300.
    EXPECT_EQ(labels.Count(), 302);
}

} // namespace
