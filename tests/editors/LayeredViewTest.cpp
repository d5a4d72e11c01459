// The layered work view on its own: layers stacked by their index, hidden
// or deaf to the mouse, and the selection frame dragged and resized through
// the owner's callback.
#include "editors/TLayeredView.h"

#include <QApplication>
#include <QMouseEvent>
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

} // namespace
