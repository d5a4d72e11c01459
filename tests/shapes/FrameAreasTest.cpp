// The seeds of Voronoi cells made of frames: colour, strength and gradient
// by the frame's special text, a random colour without one.
#include "shapes/FrameAreas.h"

#include "toolkit/ColorTimeGeometry.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(FrameAreas, VoronoiSeedBySpecialText)
{
    struct Case {
        const char* special;
        TColor colour;
        double weight;
        int gradientCount;
    };
    const Case cases[] = {
        {"#FF0000", 0x0000FF, 1.0, 1},
        {"#FF0000%50", 0x0000FF, 0.5, 1},
        {"#00FF00%250", 0x00FF00, 2.5, 1},
        // A strength that is no whole number is 1.
        {"#00FF00%x", 0x00FF00, 1.0, 1},
        {"#00FF00%", 0x00FF00, 1.0, 1},
        // A longer colour text: a gradient seed coloured by its first colour.
        {"#FF0000#0000FF%200", 0x0000FF, 2.0, 2},
        {"#0000FF#00FF00#FF0000", 0xFF0000, 1.0, 3},
    };
    const TColorParser parse = [](const QString& text) { return HexToColor(text); };
    TRandom random(7);
    for (const Case& c : cases) {
        const TVoroSeed seed = VoronoiSeed(QPointF(12.5, 30), QString::fromLatin1(c.special), parse, random);
        EXPECT_EQ(seed.Colour, c.colour) << c.special;
        EXPECT_DOUBLE_EQ(seed.Weight, c.weight) << c.special;
        EXPECT_EQ(seed.GradientCount, c.gradientCount) << c.special;
        EXPECT_DOUBLE_EQ(seed.X, 12.5);
        EXPECT_DOUBLE_EQ(seed.Y, 30);
    }
    const TVoroSeed last = VoronoiSeed(QPointF(), QStringLiteral("#FF0000#0000FF"), parse, random);
    EXPECT_EQ(last.GradientColours, (std::vector<TColor>{0x0000FF, 0xFF0000}));
}

TEST(FrameAreas, SeedWithoutTextTakesARandomColourOfStrengthOne)
{
    const TColorParser parse = [](const QString& text) { return HexToColor(text); };
    TRandom random(11);
    std::set<TColor> colours;
    for (int i = 0; i < 20; ++i) {
        const TVoroSeed seed = VoronoiSeed(QPointF(), QString(), parse, random);
        EXPECT_DOUBLE_EQ(seed.Weight, 1.0);
        EXPECT_LE(seed.Colour, 0xFFFFFFu);
        colours.insert(seed.Colour);
    }
    EXPECT_GT(colours.size(), 15u);
}

} // namespace
