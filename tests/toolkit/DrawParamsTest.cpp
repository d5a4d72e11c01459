/*
 * Checks the starting values of drawing parameters, placement corners and object layers. The
 * layer's constructor must leave its Draw member with the same defaults that InitDrawParams sets,
 * and its picture must behave as a value when the layer is copied.
 */
#include "toolkit/DrawParams.h"
#include "toolkit/TObjLayer.h"

#include <gtest/gtest.h>

namespace {

// Each field starts with a value other than its default, so a field that InitDrawParams leaves
// alone can be told from one that it sets. Rotation, Factor, Twist and Scatter must come through
// unchanged.
TEST(DrawParams, InitSetsTheAlphaFieldsAndKeepsTheGradientCopies)
{
    TDrawParams params;
    params.StartAlpha = 12;
    params.EndAlpha = -255;
    params.Distance = 360;
    params.CenterX = 0.1;
    params.CenterY = 0.9;
    params.FlagExclamation = params.FlagDollar = params.FlagPercent = true;
    params.Percent = 50;
    params.Rotation = 45;
    params.Factor = 2;
    params.Twist = 3;
    params.Scatter = 4;

    InitDrawParams(params);

    EXPECT_EQ(params.StartAlpha, 255);
    EXPECT_EQ(params.EndAlpha, 0);
    EXPECT_EQ(params.Distance, 9999);
    EXPECT_EQ(params.CenterX, 0.5);
    EXPECT_EQ(params.CenterY, 0.5);
    EXPECT_FALSE(params.FlagExclamation || params.FlagDollar || params.FlagPercent);
    EXPECT_EQ(params.Percent, 100);
    EXPECT_EQ(params.Rotation, 45);
    EXPECT_EQ(params.Factor, 2);
    EXPECT_EQ(params.Twist, 3);
    EXPECT_EQ(params.Scatter, 4);
}

TEST(DrawParams, OnlyAMovedCornerMakesATransform)
{
    TPlaceParams place;
    EXPECT_FALSE(place.MovesCorners());
    place.TransformFlag = true;
    place.LightAngle = 90;
    place.LightLevel = 50;
    // Neither the flag nor the light settings count as a transform; only the corner coordinates
    // decide.
    EXPECT_FALSE(place.MovesCorners());
    // Pointers to members walk through the eight coordinates, and a new object each time makes
    // sure that just one of them differs.
    for (double TPlaceParams::*corner : {&TPlaceParams::X1, &TPlaceParams::Y1, &TPlaceParams::X2, &TPlaceParams::Y2,
                                         &TPlaceParams::X3, &TPlaceParams::Y3, &TPlaceParams::X4, &TPlaceParams::Y4}) {
        TPlaceParams moved;
        moved.*corner += 1;
        EXPECT_TRUE(moved.MovesCorners());
    }
}

TEST(ObjLayer, CreateMakesThePictureAndDefaults)
{
    const TObjLayer layer(30, 20);
    EXPECT_EQ(layer.Bitmap.size(), QSize(30, 20));
    EXPECT_FALSE(layer.Bitmap.hasAlphaChannel());
    EXPECT_EQ(layer.OffsetX, 0);
    EXPECT_EQ(layer.OffsetY, 0);
    EXPECT_EQ(layer.Angle, 0);
    EXPECT_EQ(layer.WidthFactor, 100.0);
    EXPECT_EQ(layer.HeightFactor, 100.0);
    EXPECT_EQ(layer.Draw.StartAlpha, 255);
    EXPECT_EQ(layer.Draw.Distance, 9999);

    // A picture without width is a null image, so code using a layer must allow for one.
    EXPECT_TRUE(TObjLayer(0, 5).Bitmap.isNull());
}

TEST(ObjLayer, ACopyHasItsOwnPicture)
{
    TObjLayer layer(4, 4);
    TObjLayer copy = layer;
    // Writing to the copy must leave the original's pixel white.
    copy.Bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_EQ(layer.Bitmap.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
