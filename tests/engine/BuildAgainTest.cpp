// What a second build of one validation starts from: the run as the first
// build left it (labels SET changed, the generator), not the validation's.
#include "engine/BuildSupport.h"

namespace {

class BuildAgain : public BuildRun {
protected:
    BuildAgain()
    {
        settings.Main.RandomSeed = 4711;
    }
    QString Label() const { return deck.Run.GetLabelValue(QStringLiteral("[TRAIL]")); }
    void BuildOnce() { engine.Build(deck, WholeDeck()); }
};

const QString kGrowingDeck = QStringLiteral(
    "CARDS=1\nCARDSIZE=1,1\nDPI=30\n[TRAIL]=a\nSET=1,TRAIL,{TRAIL?1}b\nRECTANGLE=1,0,0,1,1,#HHHHHH,#HHHHHH\n");

TEST_F(BuildAgain, LabelsSetByABuildAndTheGeneratorCarryOverUntilTheNextValidation)
{
    ASSERT_TRUE(Validate(kGrowingDeck));
    BuildOnce();
    EXPECT_EQ(Label(), QStringLiteral("ab"));
    const unsigned first = Pixel(1, 6, 6);

    BuildOnce();
    EXPECT_EQ(Label(), QStringLiteral("abb")) << "the second build starts from the label the first one set";
    const unsigned second = Pixel(1, 6, 6);
    EXPECT_NE(second, first) << "the generator runs on from the first build";

    // A validation starts both again: the cards repeat.
    ASSERT_TRUE(Validate(kGrowingDeck));
    BuildOnce();
    EXPECT_EQ(Label(), QStringLiteral("ab"));
    EXPECT_EQ(Pixel(1, 6, 6), first);
    BuildOnce();
    EXPECT_EQ(Label(), QStringLiteral("abb"));
    EXPECT_EQ(Pixel(1, 6, 6), second);
}

} // namespace
