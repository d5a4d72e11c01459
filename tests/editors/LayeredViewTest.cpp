// The layered work view on its own: layers stacked by their index, hidden
// or deaf to the mouse, and the selection frame dragged and resized through
// the owner's callback, its handles of the size set at every zoom.
#include "editors/TLayeredView.h"

#include "editors/TSelectionFrame.h"

#include <QApplication>
#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Filled(QColor colour)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

void Drag(TLayeredView& view, QPointF from, QPointF to)
{
    const QPoint a = view.mapFromScene(from);
    const QPoint b = view.mapFromScene(to);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, b, view.viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
}

TEST(LayeredView, LayersStackByTheirIndexAndTheMouseFindsTheTopOne)
{
    TLayeredView view;
    view.resize(500, 500);
    view.SetCardSize(QSizeF(300, 200));
    view.SetLayer(1, Filled(Qt::red), QRectF(0, 0, 100, 100), 2);
    view.SetLayer(2, Filled(Qt::blue), QRectF(50, 50, 100, 100), 1);
    view.SetLayer(3, Filled(Qt::green), QRectF(60, 60, 10, 10), 5, 1, false);
    EXPECT_EQ(view.LayerAt(QPointF(75, 75)), 1) << "the higher index is on top";
    EXPECT_EQ(view.LayerAt(QPointF(65, 65)), 1) << "a layer deaf to the mouse is passed over";
    EXPECT_EQ(view.LayerAt(QPointF(140, 140)), 2);
    EXPECT_EQ(view.LayerAt(QPointF(250, 150)), -1);
    view.SetLayerVisible(1, false);
    EXPECT_EQ(view.LayerAt(QPointF(75, 75)), 2);
    // What the view shows: the card white, the layers scaled to their place.
    const QImage picture = view.Picture();
    EXPECT_EQ(picture.size(), QSize(300, 200));
    EXPECT_EQ(picture.pixel(75, 75) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.pixel(65, 65) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(250, 150) & 0xFFFFFF, 0xFFFFFFu);
    view.SetLayerPlace(2, QRectF(200, 100, 50, 50));
    EXPECT_EQ(view.LayerPlace(2), QRectF(200, 100, 50, 50));
    view.RemoveLayer(2);
    EXPECT_FALSE(view.HasLayer(2));
}

TEST(LayeredView, TheSelectionFrameMovesAndResizesThroughItsOwnersCallback)
{
    TLayeredView view;
    view.resize(500, 500);
    view.SetCardSize(QSizeF(400, 400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowSelection(QRectF(100, 100, 50, 50));
    TSelectionFrame& frame = view.SelectionFrame();
    // The owner snaps every proposed place to tens.
    std::vector<TDragState> states;
    frame.SetResizing([&](const QRectF&, QRectF& proposed, TDragState state, Qt::KeyboardModifiers) {
        states.push_back(state);
        proposed = QRectF(std::round(proposed.left() / 10) * 10, std::round(proposed.top() / 10) * 10,
                          std::round(proposed.width() / 10) * 10, std::round(proposed.height() / 10) * 10);
    });
    QSignalSpy changed(&frame, &TSelectionFrame::Changed);
    Drag(view, QPointF(120, 120), QPointF(143, 118));
    EXPECT_EQ(frame.Rect(), QRectF(120, 100, 50, 50));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toRectF(), QRectF(100, 100, 50, 50));
    EXPECT_EQ(states, std::vector<TDragState>{TDragState::Move});
    // The bottom-right handle.
    Drag(view, QPointF(170, 150), QPointF(196, 171));
    EXPECT_EQ(frame.Rect(), QRectF(120, 100, 80, 70));
    EXPECT_EQ(states.back(), TDragState::BottomRight);
    // A press off the frame is the view's: no drag, the background.
    QSignalSpy background(&view, &TLayeredView::BackgroundPressed);
    Drag(view, QPointF(300, 300), QPointF(320, 320));
    EXPECT_EQ(background.count(), 1);
    EXPECT_EQ(frame.Rect(), QRectF(120, 100, 80, 70));
    view.HideSelection();
    EXPECT_FALSE(view.SelectionShown());
}

// A handle of size n reaches n screen pixels each way from its point,
// whatever the zoom; a press beyond it is no longer the handle's.
TEST(LayeredView, TheFramesHandlesKeepTheirSizeOnTheScreenAtEveryZoom)
{
    TLayeredView view;
    view.resize(900, 900);
    view.SetCardSize(QSizeF(400, 400));
    view.SetZoom(2);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TSelectionFrame& frame = view.SelectionFrame();
    frame.SetHandleSize(3);
    view.ShowSelection(QRectF(100, 100, 50, 50));
    std::vector<TDragState> states;
    frame.SetResizing([&](const QRectF&, QRectF&, TDragState state, Qt::KeyboardModifiers) { states.push_back(state); });
    // 3 screen pixels right of the right side's middle: 1.5 work pixels.
    Drag(view, QPointF(151.5, 125), QPointF(161.5, 125));
    EXPECT_EQ(frame.Rect(), QRectF(100, 100, 60, 50));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], TDragState::Right);
    // 5 screen pixels off the side: past the handle, on the card.
    QSignalSpy background(&view, &TLayeredView::BackgroundPressed);
    Drag(view, QPointF(162.5, 125), QPointF(172.5, 125));
    EXPECT_EQ(background.count(), 1);
    EXPECT_EQ(frame.Rect(), QRectF(100, 100, 60, 50));
    EXPECT_EQ(frame.HandleAt(QPointF(162.5, 125), view.Zoom()), TFrameHandles::None);
    EXPECT_EQ(frame.HandleAt(QPointF(161.5, 125), view.Zoom()), TFrameHandles::Right);
    // The sizes the settings allow.
    frame.SetHandleSize(40);
    EXPECT_EQ(frame.HandleSize(), 32);
    frame.SetHandleSize(-2);
    EXPECT_EQ(frame.HandleSize(), 0);
}

// The frame as drawn: white handles of 2n + 1 pixels on the corners and
// sides, or only the centre mark when the handles are hidden.
TEST(LayeredView, TheFrameDrawsItsHandlesOrOnlyItsCentreMark)
{
    TLayeredView view;
    view.SetCardSize(QSizeF(300, 300));
    view.SetLayer(1, Filled(Qt::red), QRectF(0, 0, 300, 300), 1, 1, false);
    view.ShowSelection(QRectF(100, 100, 100, 60));
    TSelectionFrame& frame = view.SelectionFrame();
    const auto drawn = [&] {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.scene()->render(&painter, QRectF(0, 0, 300, 300), QRectF(0, 0, 300, 300));
        return image;
    };
    const QColor red(Qt::red);
    const QColor white(Qt::white);
    const struct {
        int Size;
        bool Hidden;
        QPoint Pixel;
        QColor Colour;
    } cases[] = {
        {5, false, {103, 97}, white},  // inside the top-left handle
        {5, false, {92, 92}, red},     // past it
        {5, false, {153, 97}, white},  // the top side's
        {5, false, {203, 127}, white}, // the right side's
        {5, false, {197, 163}, white}, // the bottom-right one
        {5, false, {153, 130}, red},   // no centre mark
        {0, false, {103, 97}, red},
        {5, true, {103, 97}, red},
        {5, true, {153, 130}, white},  // the centre mark
    };
    for (const auto& c : cases) {
        frame.SetHandleSize(c.Size);
        frame.SetHandlesHidden(c.Hidden);
        EXPECT_EQ(drawn().pixelColor(c.Pixel), c.Colour)
            << "size " << c.Size << (c.Hidden ? " hidden" : "") << " at " << c.Pixel.x() << "," << c.Pixel.y();
    }
    // The view's picture of the card leaves the frame out.
    EXPECT_EQ(view.Picture().pixelColor(103, 97), red);
}

} // namespace
