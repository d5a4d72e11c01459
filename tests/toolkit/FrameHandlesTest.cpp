// The handles of a selection frame: where each lies at a size and a zoom,
// which one the mouse finds, and the rectangle a handle drags.
#include "toolkit/TFrameHandles.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using H = TFrameHandles;

const QRectF kFrame(100, 50, 80, 40);

TEST(FrameHandles, EachHandleSitsOnItsCornerOrSideAndKeepsItsScreenSize)
{
    const struct {
        int Edges;
        QPointF Point;
    } cases[] = {
        {H::Left | H::Top, {100, 50}},     {H::Top, {140, 50}},    {H::Right | H::Top, {180, 50}},
        {H::Right, {180, 70}},             {H::Right | H::Bottom, {180, 90}},
        {H::Bottom, {140, 90}},            {H::Left | H::Bottom, {100, 90}},
        {H::Left, {100, 70}},              {H::None, {140, 70}},
    };
    // Size 3 is 7 screen pixels: 7 scene units at 1:1, 3.5 at twice the
    // size, 14 at half of it.
    for (const double scale : {1.0, 2.0, 0.5}) {
        const TFrameHandles handles(kFrame, 3, scale);
        const double extent = 7 / scale;
        EXPECT_DOUBLE_EQ(handles.Extent(), extent);
        for (const auto& c : cases) {
            EXPECT_EQ(handles.Point(c.Edges), c.Point) << c.Edges;
            EXPECT_EQ(handles.Rect(c.Edges),
                      QRectF(c.Point.x() - extent / 2, c.Point.y() - extent / 2, extent, extent))
                << c.Edges << " at " << scale;
            if (c.Edges != H::None)
                EXPECT_EQ(handles.At(c.Point), c.Edges) << c.Edges << " at " << scale;
        }
    }
    // The eight handles clockwise, each once.
    int seen = 0;
    for (int edges : TFrameHandles::kHandles)
        seen |= 1 << edges;
    EXPECT_EQ(seen, (1 << 3) | (1 << 2) | (1 << 6) | (1 << 4) | (1 << 12) | (1 << 8) | (1 << 9) | (1 << 1));
}

TEST(FrameHandles, SizesAndScalesOutsideTheirRangeAreBounded)
{
    const struct {
        int Size;
        double Scale;
        double Extent;
    } cases[] = {
        {0, 1, 1},   {32, 1, 65}, {-4, 1, 1}, {40, 1, 65}, {3, 0, 7},
        {3, -2, 7},  {3, std::numeric_limits<double>::quiet_NaN(), 7},
        {3, std::numeric_limits<double>::infinity(), 7},
    };
    for (const auto& c : cases) {
        const TFrameHandles handles(kFrame, c.Size, c.Scale);
        EXPECT_DOUBLE_EQ(handles.Extent(), c.Extent) << c.Size << " " << c.Scale;
        EXPECT_EQ(handles.Size(), TFrameHandles::ClampedSize(c.Size));
    }
    EXPECT_EQ(TFrameHandles::ClampedSize(-1), 0);
    EXPECT_EQ(TFrameHandles::ClampedSize(33), 32);
    // A frame given upside down is the same frame.
    EXPECT_EQ(TFrameHandles(QRectF(180, 90, -80, -40), 3).Frame(), kFrame);
}

TEST(FrameHandles, AHandleTakesTheMouseAsFarAsItReachesAndNoFarther)
{
    // Size n reaches n pixels each way from its point (and half a pixel
    // more: the pixel under the point).
    const struct {
        int Size;
        double Scale;
        QPointF Point;
        int Expected;
    } cases[] = {
        {12, 1, {180 + 12, 70}, H::Right},
        {12, 1, {180 + 12.5, 70}, H::Right},
        {12, 1, {180 + 13, 70}, H::None},
        {12, 1, {180 - 11, 90 + 11}, H::Right | H::Bottom},
        {12, 2, {180 + 6, 70}, H::Right},
        {12, 2, {180 + 7, 70}, H::None},
        {3, 0.5, {100 - 7, 50 - 7}, H::Left | H::Top},
        {3, 0.5, {100 - 8, 50}, H::None},
        {0, 1, {140, 90}, H::Bottom},
        {0, 1, {140, 90.6}, H::None},
        {32, 1, {140, 90 + 32}, H::Bottom},
        {32, 1, {140, 90 + 33}, H::None},
        // Inside the frame, away from the handles: a move, not a handle.
        {3, 1, {120, 60}, H::None},
        {3, 1, {500, 500}, H::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrameHandles(kFrame, c.Size, c.Scale).At(c.Point), c.Expected)
            << c.Size << " at " << c.Scale << ": " << c.Point.x() << "," << c.Point.y();
    // Hidden handles take nothing, not even on their own points.
    const TFrameHandles hidden(kFrame, 3, 1, true);
    for (int edges : TFrameHandles::kHandles)
        EXPECT_EQ(hidden.At(hidden.Point(edges)), H::None) << edges;
}

TEST(FrameHandles, OnAFrameSmallerThanItsHandlesTheMouseGetsTheHandleItAimsAt)
{
    // 4 x 4 with handles of 7: every handle covers the whole frame.
    const TFrameHandles handles(QRectF(10, 10, 4, 4), 3);
    const struct {
        QPointF Point;
        int Expected;
    } cases[] = {
        {{9, 9}, H::Left | H::Top},   {{15, 15}, H::Right | H::Bottom}, {{15, 12}, H::Right},
        {{12, 9}, H::Top},            {{9.5, 14.5}, H::Left | H::Bottom},
        // The centre lies as near the four sides' middles: the first, Top.
        {{12, 12}, H::Top},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handles.At(c.Point), c.Expected) << c.Point.x() << "," << c.Point.y();
}

TEST(FrameHandles, ADraggedHandleMovesItsSidesAndStopsShortOfTheOthers)
{
    const struct {
        int Edges;
        QPointF Delta;
        double Minimum;
        QRectF Expected;
    } cases[] = {
        {H::None, {7, -3}, 1, {107, 47, 80, 40}},
        {H::Left, {10, 99}, 1, {110, 50, 70, 40}},
        {H::Right, {-5, 99}, 1, {100, 50, 75, 40}},
        {H::Top, {99, 5}, 1, {100, 55, 80, 35}},
        {H::Bottom, {99, 20}, 1, {100, 50, 80, 60}},
        {H::Left | H::Top, {-10, -10}, 1, {90, 40, 90, 50}},
        {H::Right | H::Bottom, {10, 10}, 1, {100, 50, 90, 50}},
        {H::Right | H::Top, {10, 10}, 1, {100, 60, 90, 30}},
        {H::Left | H::Bottom, {10, 10}, 1, {110, 50, 70, 50}},
        // Past the side across: the minimum is left.
        {H::Left, {500, 0}, 1, {179, 50, 1, 40}},
        {H::Right, {-500, 0}, 1, {100, 50, 1, 40}},
        {H::Top | H::Left, {500, 500}, 1, {179, 89, 1, 1}},
        {H::Bottom | H::Right, {-500, -500}, 2, {100, 50, 2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrameHandles::Dragged(kFrame, c.Edges, c.Delta, c.Minimum), c.Expected)
            << c.Edges << " by " << c.Delta.x() << "," << c.Delta.y();
}

TEST(FrameHandles, PixelHandlesCoverThePixelOfTheirPointAndNMoreEachWay)
{
    // A 100 x 60 widget whose 5-pixel handles lie inside it: the frame runs
    // half a handle in from its edges.
    const TFrameHandles handles(QRectF(2.5, 2.5, 95, 55), 2);
    const struct {
        int Edges;
        QRect Expected;
    } cases[] = {
        {H::Left | H::Top, {0, 0, 5, 5}},        {H::Top, {48, 0, 5, 5}},
        {H::Right | H::Top, {95, 0, 5, 5}},      {H::Left, {0, 28, 5, 5}},
        {H::Right, {95, 28, 5, 5}},              {H::Left | H::Bottom, {0, 55, 5, 5}},
        {H::Bottom, {48, 55, 5, 5}},             {H::Right | H::Bottom, {95, 55, 5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handles.PixelRect(c.Edges), c.Expected) << c.Edges;
    // An odd width puts the middle on the pixel of its centre.
    EXPECT_EQ(TFrameHandles(QRectF(2.5, 2.5, 96, 55), 2).PixelRect(H::Top), QRect(48, 0, 5, 5));
    EXPECT_EQ(TFrameHandles(QRectF(2.5, 2.5, 97, 55), 2).PixelRect(H::Top), QRect(49, 0, 5, 5));
    EXPECT_EQ(TFrameHandles(QRectF(0, 0, 10, 10), 0).PixelRect(H::Right | H::Bottom), QRect(10, 10, 1, 1));
}

TEST(FrameHandles, TheBoundsHoldEveryHandle)
{
    for (const double scale : {0.2, 1.0, 10.0}) {
        const TFrameHandles handles(kFrame, 5, scale);
        const QRectF bounds = handles.Bounds().adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        for (int edges : TFrameHandles::kHandles)
            EXPECT_TRUE(bounds.contains(handles.Rect(edges))) << edges << " at " << scale;
        EXPECT_TRUE(bounds.contains(handles.Rect(H::None)));
        EXPECT_DOUBLE_EQ(handles.Bounds().width(), kFrame.width() + handles.Extent());
    }
}

} // namespace
