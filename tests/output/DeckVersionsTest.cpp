// The deck's version list and the frames text of the drawn objects.
#include "output/DeckVersions.h"

#include "deck/TDeck.h"
#include "support/ScriptKey.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A repeated file name gives back its first index and leaves the length of the list alone.
TEST(DeckVersions, FilesAreListedOnceWithTheirTime)
{
    TDeck deck;
    EXPECT_EQ(AddVersion(deck, QStringLiteral("a_1.qlr")), 0);
    EXPECT_EQ(AddVersion(deck, QStringLiteral("a_2.qlr")), 1);
    EXPECT_EQ(AddVersion(deck, QStringLiteral("a_1.qlr")), 0) << "a listed file is found, not added";
    EXPECT_EQ(deck.Script().Versions.size(), 2u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(VersionStampAt(deck, 1)).hasMatch());
    EXPECT_EQ(VersionListText(deck), VersionStampAt(deck, 0) + '\n' + VersionStampAt(deck, 1));
    EXPECT_EQ(VersionFileAt(deck, 1), QStringLiteral("a_2.qlr"));
    // Two versions make 0 and 1 the valid indexes; one past the end or below zero gives an empty
    // string.
    EXPECT_TRUE(VersionFileAt(deck, 2).isEmpty());
    EXPECT_TRUE(VersionStampAt(deck, -1).isEmpty());
}

TEST(DeckVersions, ObjectFramesInPercentOfTheCard)
{
    TDeck deck;
    deck.EditScript(TestKey()).CardWidthPx = 750;
    deck.EditScript(TestKey()).CardHeightPx = 1050;
    // Each rectangle holds left, top, right and bottom edges, not a size: the second is (150 - 75)
    // / 750 = 10% wide and (315 - 105) / 1050 = 20% high.
    deck.Run.ElementRects = {{0, 0, 375, 1050}, {75, 105, 150, 315}};
    EXPECT_EQ(ObjectFramesText(deck), QStringLiteral("<obj1>=0%,0%,50%,100%\n<obj2>=10%,10%,10%,20%"));
}
