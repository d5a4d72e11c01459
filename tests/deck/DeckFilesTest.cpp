/*
 * Checks the text form of precomputed sizes, which takes three lines for an entry (key, first
 * number, second number), and the list of store files. Writing and reading both use a decimal
 * point under a comma locale.
 */
#include "deck/DeckFiles.h"
#include "support/TestSupport.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckFiles, PrecomputedSizesTextUsesPointsWhateverTheLocale)
{
    CommaLocaleScope comma;
    TStringListD sizes;
    sizes.AddObject(QStringLiteral("key one"), TObjFloatDuo(12.5, 0.125));
    sizes.AddObject(QStringLiteral("key two"), TObjFloatDuo(3, -1e20));
    // A line break in the key would shift the groups of three, so this entry is left out of the
    // text.
    sizes.AddObject(QStringLiteral("broken\nkey"), TObjFloatDuo(1, 1));
    EXPECT_EQ(PrecomputedSizesText(sizes),
              QStringLiteral("key one\r\n12.5\r\n0.125\r\nkey two\r\n3\r\n-1E20\r\n"));
}

TEST(DeckFiles, ReadPrecomputedSizesInGroupsOfThree)
{
    CommaLocaleScope comma;
    const QStringList lines = {QStringLiteral("a"),   QStringLiteral("1.5"), QStringLiteral("2"),
                               QStringLiteral("a"),   QStringLiteral("x"),   QStringLiteral("3,5"),
                               QStringLiteral("tail")};
    TStringListD sizes;
    sizes.AddObject(QStringLiteral("old"), TObjFloatDuo(9, 9));
    // Reading replaces the old entry. "x" and "3,5" are no numbers and give 0, the repeated key is
    // kept, and the incomplete last group is dropped.
    ReadPrecomputedSizes(lines, sizes);
    ASSERT_EQ(sizes.Count(), 2);
    EXPECT_EQ(sizes[0], QStringLiteral("a"));
    EXPECT_EQ(sizes[1], QStringLiteral("a"));
    EXPECT_EQ(sizes.ObjectAs<TObjFloatDuo>(0)->First, 1.5);
    EXPECT_EQ(sizes.ObjectAs<TObjFloatDuo>(0)->Second, 2);
    EXPECT_EQ(sizes.ObjectAs<TObjFloatDuo>(1)->First, 0);
    EXPECT_EQ(sizes.ObjectAs<TObjFloatDuo>(1)->Second, 0);
}

TEST(DeckFiles, StoreSaves)
{
    TDeckFiles files;
    files.AddStoreSave(QStringLiteral("a.qls"));
    files.AddStoreSave(QStringLiteral("b.qls"));
    EXPECT_EQ(files.StoreSaveCount(), 2);
    EXPECT_EQ(files.GetStoreSave(1), QStringLiteral("b.qls"));
    // An index past the end gives an empty text.
    EXPECT_TRUE(files.GetStoreSave(2).isEmpty());
    files.ClearStoreSaves();
    EXPECT_EQ(files.StoreSaveCount(), 0);
}

} // namespace
