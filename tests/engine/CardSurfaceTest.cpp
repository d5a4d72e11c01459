/*
 * Checks that a card surface draws again in the same pixel memory at an unchanged size, but moves
 * to other memory while a copy of its picture is held.
 */
#include "engine/TCardContext.h"

#include <gtest/gtest.h>

namespace {

TEST(CardSurface, DrawsAgainInItsOwnMemoryAndElsewhereWhileItsPictureIsHeld)
{
    TCardSurface surface;
    surface.Begin(120, 80);
    const uchar* first = surface.Image().constBits();
    surface.End();
    surface.Begin(120, 80);
    EXPECT_EQ(surface.Image().constBits(), first);
    surface.End();
    // QImage copies share their pixels, so this copy keeps the first buffer in use.
    QImage held = surface.Image();
    surface.Begin(120, 80);
    EXPECT_NE(surface.Image().constBits(), first);
    surface.Image().fill(Qt::green);
    EXPECT_TRUE(surface.Painter().isActive());
    surface.End();
    EXPECT_NE(held.pixel(0, 0), qRgb(0, 255, 0));
}

} // namespace
