// BACKGROUND reads the tag of each frame it blends from: its colours, its
// inside mark, its circles and weights reach the painter.
#include "engine/BuildSupport.h"
#include "engine/TCardContext.h"
#include "shapes/FrameAreas.h"
#include "support/PixelColours.h"

namespace {


class BackgroundTags : public BuildRun {
protected:
    // A white card of 200 x 200 pixels and a frame of half its size in its
    // middle, tagged as the definition's fifth item gives.
    void DrawWithTag(const QString& tagItem)
    {
        Build(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n<box> = 0.5, 0.5, 1, 1") + tagItem
              + QStringLiteral("\nBACKGROUND=1,0,0,2,2,box"));
    }
};

TEST_F(BackgroundTags, ATaggedFrameIsDrawnInItsTagsColour)
{
    // Only the blue area of the tag ("!": no area reads the card): the card
    // around the frame is blue.
    DrawWithTag(QStringLiteral(", !#0000FF"));
    EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("BOX")), QStringLiteral("!#0000FF"));
    EXPECT_EQ(Pixel(1, 10, 100), kBlue);
    EXPECT_EQ(Pixel(1, 190, 190), kBlue);
    EXPECT_EQ(Pixel(1, 100, 2), kBlue);

    // Without a tag the frame's edge gives its colour: the white card stays white.
    DrawWithTag(QString());
    EXPECT_EQ(Pixel(1, 10, 100), kWhite);
    EXPECT_EQ(Pixel(1, 100, 100), kWhite);
}

TEST_F(BackgroundTags, TagsSetOnTheDeckAreReadByTheFramesName)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                                        "<cell1> = 0, 0, 1, 2\n<cell2> = 1, 0, 1, 2\n"
                                        "BACKGROUND=1,0,0,2,2,cell*")));
    deck.Run.SetFrameTag(QStringLiteral("cell2"), QStringLiteral("!#0000FF"));
    engine.Build(deck, WholeDeck());
    // The untagged cell reads white from the card, the tagged one paints
    // blue, so the blend turns bluer towards the second cell.
    const QColor left = QColor::fromRgb(Card(1).pixel(20, 100));
    const QColor right = QColor::fromRgb(Card(1).pixel(180, 100));
    EXPECT_GT(left.red(), right.red());
    EXPECT_EQ(right.blue(), 255);
}

TEST_F(BackgroundTags, VoronoiSeedsTakeTheirColourAndStrengthFromTheTag)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                                        "<seed1> = 0, 0, 1, 1, #FF0000%50\n<seed2> = 1, 1, 1, 1")));
    TCardSurface surface;
    surface.Begin(200, 200);
    TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, 1);
    const std::vector<TVoroSeed> seeds = FramesToVoronoiSeeds(context, QStringLiteral("SEED*"));
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0].Colour, TColor(0x0000FF)); // red, in the low byte
    EXPECT_DOUBLE_EQ(seeds[0].Weight, 0.5);
    // Without a tag: a colour at random of strength 1.
    EXPECT_DOUBLE_EQ(seeds[1].Weight, 1.0);
}

// Two tagged squares on a white card of 200 x 200 pixels: a red one at the
// top left (pixels 25..74) and a blue one at the bottom right (125..174),
// each painting only its tag's colour; the card between them blends the two.
class TwoTaggedSquares : public BackgroundTags {
protected:
    QColor DrawAndRead(const QString& redTag, const QString& blueTag, int x, int y)
    {
        Build(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n<cell1> = 0.25, 0.25, 0.5, 0.5, ") + redTag
              + QStringLiteral("\n<cell2> = 1.25, 1.25, 0.5, 0.5, ") + blueTag
              + QStringLiteral("\nBACKGROUND=1,0,0,2,2,cell*"));
        EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("CELL1")), redTag);
        return QColor::fromRgb(Card(1).pixel(x, y));
    }
};

TEST_F(TwoTaggedSquares, ATagsWeightShiftsTheBlend)
{
    // Halfway between the squares (a pixel nearer the blue one's corner)
    // the two colours weigh about alike...
    const QColor even = DrawAndRead(QStringLiteral("!#FF0000"), QStringLiteral("!#0000FF"), 100, 100);
    EXPECT_NEAR(even.red(), even.blue(), 5);
    EXPECT_GT(even.red(), 100);
    // ...until the red one's weight (hundredths) makes it fade faster.
    const QColor heavy = DrawAndRead(QStringLiteral("!#FF0000$50"), QStringLiteral("!#0000FF"), 100, 100);
    EXPECT_LT(heavy.red() + 100, heavy.blue());
    const QColor light = DrawAndRead(QStringLiteral("!#FF0000$0"), QStringLiteral("!#0000FF"), 100, 100);
    EXPECT_GT(light.red(), light.blue());
}

TEST_F(TwoTaggedSquares, ATagsCircleMovesTheEdgeTheBlendStartsFrom)
{
    // Off the red square's corner its circle lies farther than its edge, so
    // less red reaches the pixel; square on, where the circle touches the
    // edge, nothing changes.
    const QColor square = DrawAndRead(QStringLiteral("!#FF0000"), QStringLiteral("!#0000FF"), 90, 90);
    const QColor round = DrawAndRead(QStringLiteral("!#FF0000@"), QStringLiteral("!#0000FF"), 90, 90);
    EXPECT_LT(round.red() + 5, square.red());
    EXPECT_GT(round.blue(), square.blue() + 5);
    const QColor squareSide = DrawAndRead(QStringLiteral("!#FF0000"), QStringLiteral("!#0000FF"), 50, 150);
    const QColor roundSide = DrawAndRead(QStringLiteral("!#FF0000@"), QStringLiteral("!#0000FF"), 50, 150);
    EXPECT_NEAR(roundSide.red(), squareSide.red(), 3);
}

} // namespace
