// The anchor-code test of COOICON, the rectangle list ICONS gathers for a
// union, and the word index of directive keywords.
#include "toolkit/AnchorCode.h"
#include "toolkit/RectDataList.h"
#include "toolkit/TextOps.h"

#include <gtest/gtest.h>

namespace {

TEST(AnchorCode, CodesWithAnyLettersOAdded)
{
    // The letter O is ignored wherever it stands: "OTLO" is read as "TL", and "O" as the empty
    // code, which is accepted.
    for (const char* yes : {"", "O", "OOO", "TL", "TOL", "OTLO", "PBC", "HF6", "HP1", "EG", "TBR", "BHL", "CW"})
        EXPECT_TRUE(AnchorCode(QString::fromLatin1(yes))) << yes;
    // Lower case and a leading blank are refused, so callers have to trim and upper-case first.
    for (const char* no : {"tl", "XX", "HF7", "PTLX", "T", "HP0", "ETT", " TL"})
        EXPECT_FALSE(AnchorCode(QString::fromLatin1(no))) << no;
}

TEST(RectDataList, UnionCoversEveryItemAndEmptiesTheList)
{
    TStringListD list;
    TRect rect{10, 10, 20, 20};
    UnionRectList(list, rect);
    EXPECT_EQ(rect, (TRect{10, 10, 20, 20}));

    // The union takes the smallest left and top and the largest right and bottom, the starting
    // rectangle included: left min(10, 5, 12) = 5, right max(20, 15, 40) = 40.
    AddRectData(list, TRect{5, 12, 15, 30});
    AddRectData(list, TRect{12, 2, 40, 18});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list[0].isEmpty());
    UnionRectList(list, rect);
    EXPECT_EQ(rect, (TRect{5, 2, 40, 30}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(IndexOfWord, TrimmedAndUpperCased)
{
    EXPECT_EQ(IndexOfWord(QStringLiteral(" flat "), {"ROUND", "SQUARE", "FLAT"}), 2);
    EXPECT_EQ(IndexOfWord(QStringLiteral("Round"), {"ROUND", "SQUARE", "FLAT"}), 0);
    EXPECT_EQ(IndexOfWord(QStringLiteral("ROUNDED"), {"ROUND", "SQUARE", "FLAT"}), -1);
    EXPECT_EQ(IndexOfWord(QString(), {"ROUND"}), -1);
}

} // namespace
