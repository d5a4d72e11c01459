// The deck's canvas window ("Canvas view"): the canvas (card 0) of the last
// build fitted to the window or at zoom 1 to 8, dragged with the mouse,
// copied to the clipboard by a click, saved as PNG, and optionally
// refreshed after every script line of a build ("real-time", toggled by
// the right button).
#pragma once

#include "app/preview/TZoomView.h"

#include "app/preview/RememberedPlace.h"

#include <functional>

class TfrmCanvas : public TZoomView {
    Q_OBJECT
public:
    explicit TfrmCanvas(QWidget* parent = nullptr);
    ~TfrmCanvas() override;

    // The canvas as drawn (oversampled) and the deck's factor and DPI.
    void SetCanvas(const QImage& canvas, double oversample, int dpi);
    // Shows the canvas again at the current zoom.
    void RefreshCanvas();
    // Drops the shown canvas (the store was emptied).
    void RecreateCanvasBitmap();
    bool RealTime() const { return m_realTime; }
    void SetRealTime(bool on);
    // The top-left part of the picture the image control shows, unscaled,
    // as the click puts it on the clipboard.
    QImage ShownArea() const;

    // Closed by the user: the deck's canvas switch goes off.
    std::function<void()> OnClosed;

protected:
    void UpdateCaption() override;
    void ImageMouseRelease(QMouseEvent* event) override;
    void ImageDoubleClick(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QImage m_canvas;
    double m_oversample = 1;
    int m_dpi = 300;
    bool m_realTime = false;
    TRememberedPlace m_place;
};
