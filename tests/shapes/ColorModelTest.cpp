// The colour registers' hue-saturation-brightness model (deck) and the one
// the picture effects use (images) must agree, or a colour shifted by
// COLORS would differ from the same shift of a picture.
#include "deck/ColorHsb.h"
#include "images/ColorMath.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorModel, RegistersAndPicturesAgree)
{
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 13) {
                const TColor colour = MakeColor(r, g, b);
                const THsbColor ours = ColorToHsb(colour);
                const THsb theirs = RGBToHSB(colour);
                EXPECT_NEAR(ours.Hue, theirs.Hue, 1e-9);
                EXPECT_NEAR(ours.Saturation, theirs.Saturation, 1e-9);
                EXPECT_NEAR(ours.Brightness, theirs.Brightness, 1e-9);
                EXPECT_EQ(HsbToColor(ours), RGBTripleToColor(HSBToRGB(theirs)));
            }
        }
    }
}

} // namespace
