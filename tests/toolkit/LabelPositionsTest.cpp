#include "toolkit/LabelPositions.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelPositions, ChangedPositionsCompareValueByValue)
{
    const struct {
        const char* a;
        const char* b;
        const char* range;
    } cases[] = {
        {"[n]=a|b|c\n[v]=1|2|3", "[n]=a|x|c\n[v]=1|2|9", "2-3"},
        {"[n]=a|b|c", "[n]=a|b|c", ""},
        // A's values are taken cyclically against a longer B.
        {"[n]=a|b", "[n]=a|b|a|c", "4"},
        // Lines without "=" and names only in one text are passed over.
        {"note\n[n]=a", "note\n[m]=z\n[n]=b", "1"},
        // A label without values in A is one empty value.
        {"[n]=", "[n]=|x", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangedPositions(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.range))
            << c.a << " / " << c.b;
}

TEST(LabelPositions, KeepPositionsCutsEveryLabelLine)
{
    EXPECT_EQ(KeepPositions(QStringLiteral("[n]=a|b|c|d\nnote\n[v]=1|2"), QStringLiteral("2-3")),
              QStringLiteral("[n]=b|c\nnote\n[v]=2"));
    EXPECT_EQ(KeepPositions(QStringLiteral("[n]=a|b\n[v]=1"), QString()), QStringLiteral("[n]=\n[v]="));
}

} // namespace
