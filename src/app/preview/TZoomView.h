// The view the card preview window and the canvas window share: a top
// panel with "Save as...", the stretch button and the zoom bar (1 to 8), a
// scroll box holding the picture that the left button drags around, and
// the picture saved as PNG with the deck's resolution.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;

class TZoomView : public QWidget {
    Q_OBJECT
public:
    explicit TZoomView(QWidget* parent = nullptr);

    // The picture and its shown size at zoom 1 (the picture's own size
    // divided by the oversampling factor).
    void SetPicture(const QImage& picture, double oversample);
    const QImage& Picture() const { return m_picture; }
    // The picture's size at zoom 1.
    QSize BaseSize() const;

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    int Zoom() const;
    void SetZoom(int zoom);
    // Places and sizes the image as stretch and zoom say.
    void ApplyZoom();
    // The image control (its size is the shown picture's).
    QLabel& Image() const { return *m_image; }
    QScrollArea& ScrollBox() const { return *m_scroll; }
    QPushButton& SaveButton() const { return *m_save; }
    QPushButton& StretchButton() const { return *m_stretchButton; }
    QSlider& ZoomBar() const { return *m_zoom; }

    // The picture as PNG at dpi through the project's PNG writer; false with
    // error when it could not be written.
    bool SavePicture(const QString& fileName, int dpi, QString* error = nullptr) const;
    // "Save as...": the save dialog proposing the next free "ClipboardN.png"
    // on the desktop (home without one); nothing is written when cancelled.
    void SavePictureAs(int dpi);

protected:
    // The window's caption after every change of picture, zoom or stretch.
    virtual void UpdateCaption() {}
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Mouse events of the image after the view's own dragging.
    virtual void ImageMouseMove(QMouseEvent*) {}
    virtual void ImageMouseRelease(QMouseEvent*) {}
    virtual void ImageDoubleClick(QMouseEvent*) {}

private:
    void LayoutTopPanel();

    QImage m_picture;
    double m_oversample = 1;
    bool m_stretch = false;
    bool m_dragging = false;
    QPoint m_dragScroll;
    QPoint m_dragCursor;
    QWidget* m_top = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_stretchButton = nullptr;
    QSlider* m_zoom = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_image = nullptr;
};
