#include "toolkit/LabelList.h"

#include <gtest/gtest.h>

namespace {

TEST(TLabelList, NamesAreFoundInAnyCaseAndKeepTheirOrder)
{
    TLabelList labels;
    EXPECT_EQ(labels.Set(QStringLiteral("[B]"), QStringLiteral("1")), 0);
    EXPECT_EQ(labels.Set(QStringLiteral("[a]"), QStringLiteral("2")), 1);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[b]")), 0);
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[A]")), 1);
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
    labels.Append(QStringLiteral("[X]"), QStringLiteral("3"));
    labels.Append(QStringLiteral("[Y]"), QStringLiteral("y"));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[X]")), QStringLiteral("2|3"));
    EXPECT_EQ(labels.ValueOf(QStringLiteral("[Y]")), QStringLiteral("y"));
    labels.Clear();
    EXPECT_TRUE(labels.IsEmpty());
    EXPECT_FALSE(labels.Contains(QStringLiteral("[X]")));
    labels.Set(QStringLiteral("[X]"), QString());
    EXPECT_EQ(labels.IndexOf(QStringLiteral("[X]")), 0);
}

TEST(TLabelList, ManyLabelsStayReachable)
{
    TLabelList labels;
    for (int i = 0; i < 5000; ++i)
        labels.Set(QStringLiteral("[L%1]").arg(i), QString::number(i));
    for (int i = 0; i < 5000; i += 97)
        EXPECT_EQ(labels.ValueOf(QStringLiteral("[l%1]").arg(i)), QString::number(i));
}

} // namespace
