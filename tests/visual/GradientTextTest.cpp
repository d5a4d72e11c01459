// The gradient builder's expressions: written from the builder's values and
// read back into them.
#include "toolkit/ColorTimeGeometry.h"
#include "support/TextHelpers.h"
#include "visual/GradientText.h"

#include <gtest/gtest.h>

namespace {

const TColor kRed = MakeColor(255, 0, 0);
const TColor kGreen = MakeColor(0, 255, 0);
const TColor kBlue = MakeColor(0, 0, 255);
const TColor kYellow = MakeColor(255, 255, 0);

// The text runs backwards: the end colour, the middles from last to first, the start colour, then
// the angle after @.
TEST(GradientText, WritesEndMiddlesFromTheLastAndStart)
{
    TGradientSpec spec;
    spec.Middles = {kGreen};
    spec.Angle = 90;
    EXPECT_EQ(GradientText(spec), QStringLiteral("#0000FF#00FF00#FF0000@90"));
    spec.Middles = {kGreen, kYellow};
    EXPECT_EQ(GradientText(spec), QStringLiteral("#0000FF#FFFF00#00FF00#FF0000@90"));
    // Reading must turn the middles round again, or a list of two would come back swapped.
    EXPECT_EQ(ReadGradientText(GradientText(spec)), spec);
}

TEST(GradientText, RandomMarksOnlyWhereTheyDiffer)
{
    TGradientSpec spec;
    spec.Random = true;
    // A random direction is written by leaving out the @ part.
    EXPECT_EQ(GradientText(spec), QStringLiteral("#0000FF#FF0000"));
    spec.NoContinuation = true; // without stripes it writes nothing
    EXPECT_EQ(GradientText(spec), QStringLiteral("#0000FF#FF0000"));
    spec.Stripes = 3;
    spec.Percent = 50;
    spec.Smooth = 4;
    spec.Noise = 10;
    const QString text = GradientText(spec);
    // Three ç stand for three stripes and ! for NoContinuation; then come percent, smooth and
    // noise, each behind its own sign.
    EXPECT_EQ(text, QStringLiteral("#0000FF#FF0000\u00E7\u00E7\u00E7!%50$4&10"));
    EXPECT_EQ(ReadGradientText(text), spec);
}

TEST(GradientText, TwoColoursWithoutMarksAreRandom)
{
    const TGradientSpec spec = ReadGradientText(QStringLiteral("#0000FF#FF0000"));
    EXPECT_TRUE(spec.Random);
    EXPECT_EQ(spec.Stripes, 0);
    EXPECT_EQ(spec.End, kBlue);
    EXPECT_EQ(spec.Start, kRed);
    EXPECT_TRUE(spec.Middles.empty());
}

TEST(GradientText, UnreadableValuesKeepWhatWasThere)
{
    TGradientSpec before;
    before.Angle = 45;
    const TGradientSpec spec = ReadGradientText(QStringLiteral("#000000#FFFFFF@x"), before);
    // The x is no number, so the angle comes from the values passed in, but the @ is enough to
    // make the direction not random.
    EXPECT_EQ(spec.Angle, 45);
    EXPECT_FALSE(spec.Random);
    // No colours at all: red to blue.
    const TGradientSpec empty = ReadGradientText(QStringLiteral("@30"));
    EXPECT_EQ(empty.Start, kRed);
    EXPECT_EQ(empty.End, kBlue);
    EXPECT_EQ(empty.Angle, 30);
    // A short start colour reads as black, a lone colour leaves the end blue.
    EXPECT_EQ(ReadGradientText(QStringLiteral("#12@0")).Start, MakeColor(0, 0, 0));
    EXPECT_EQ(ReadGradientText(QStringLiteral("#00FF00@0")).End, kBlue);
}

TEST(GradientText, ReverseSwapsEndsAndMiddles)
{
    TGradientSpec spec;
    spec.Middles = {kGreen, kYellow};
    // The middles are kept from start to end, so swapping the end colours alone would leave them
    // in the wrong order.
    ReverseGradient(spec);
    EXPECT_EQ(spec.Start, kBlue);
    EXPECT_EQ(spec.End, kRed);
    EXPECT_EQ(spec.Middles, (std::vector<TColor>{kYellow, kGreen}));
}

} // namespace
