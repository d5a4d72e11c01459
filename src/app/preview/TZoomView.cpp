/*
 * Shows a picture in a scroll area, either fitted to the viewport or at a zoom step from 1 to 8,
 * and saves it as PNG. SetPicture, the stretch button, the slider and, while fitted, a resize lead
 * to ApplyZoom, which alone sets the label's size from the picture, the oversampling and the mode.
 * Mouse events of the label come in through the event filter, which scrolls the view while the
 * left button drags and passes the events on to the ImageMouse and ImageDoubleClick methods.
 */
#include "app/preview/TZoomView.h"

#include "images/RotatedRects.h"
#include "platform/PngFile.h"
#include "run/CardPreviewLookup.h"
#include "toolkit/NumberText.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

TZoomView::TZoomView(QWidget* parent) : QWidget(parent)
{
    m_top = new QWidget(this);
    m_top->setFixedHeight(40);
    m_save = new QPushButton(QStringLiteral("Save as..."), m_top);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_stretchButton = new QPushButton(QStringLiteral("Actual size"), m_top);
    m_stretchButton->setObjectName(QStringLiteral("btnStretch"));
    m_stretchButton->setCheckable(true);
    m_zoom = new QSlider(Qt::Horizontal, m_top);
    m_zoom->setObjectName(QStringLiteral("trbZoom"));
    m_zoom->setRange(1, 8);
    m_zoom->setValue(1);
    m_zoom->setPageStep(1);
    m_zoom->setTickPosition(QSlider::TicksBelow);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbView"));
    m_scroll->setWidgetResizable(false);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("imgView"));
    // Moves must arrive without a pressed button too, as ImageMouseMove is called for each of
    // them.
    m_image->setMouseTracking(true);
    m_image->installEventFilter(this);
    m_scroll->setWidget(m_image);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_top);
    layout->addWidget(m_scroll, 1);

    // The clicked signal comes from the user's clicks and not from setChecked, so SetStretch can
    // set the button without being called again.
    connect(m_stretchButton, &QPushButton::clicked, this, [this](bool down) { SetStretch(down); });
    connect(m_zoom, &QSlider::valueChanged, this, [this] { ApplyZoom(); });
    LayoutTopPanel();
}

void TZoomView::SetPicture(const QImage& picture, double oversample)
{
    m_picture = picture;
    // An oversampling of zero or less counts as 1, which keeps the divisions in BaseSize and
    // ApplyZoom valid.
    m_oversample = oversample > 0 ? oversample : 1;
    m_image->setPixmap(QPixmap::fromImage(picture));
    ApplyZoom();
}

QSize TZoomView::BaseSize() const
{
    return QSize(RoundHalfEvenInt(m_picture.width() / m_oversample), RoundHalfEvenInt(m_picture.height() / m_oversample));
}

void TZoomView::SetStretch(bool stretch)
{
    m_stretch = stretch;
    m_stretchButton->setChecked(stretch);
    // The caption names the mode now in force, not the one a click would bring.
    m_stretchButton->setText(stretch ? QStringLiteral("Zoom to fit") : QStringLiteral("Actual size"));
    ApplyZoom();
}

int TZoomView::Zoom() const
{
    return m_zoom->value();
}

void TZoomView::SetZoom(int zoom)
{
    // The slider holds the zoom, and its valueChanged signal resizes the image. Setting the value
    // it already has therefore does nothing.
    m_zoom->setValue(std::clamp(zoom, m_zoom->minimum(), m_zoom->maximum()));
}

void TZoomView::ApplyZoom()
{
    const QSize base = BaseSize();
    QSize size;
    if (m_stretch) {
        // The bars go before the viewport is measured, so that they take no room from the fitted
        // size.
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QSize client = m_scroll->viewport()->size();
        const TRect fitted = FitRotatedRect(TRect{0, 0, client.width(), client.height()},
                                            TRect{0, 0, m_picture.width(), m_picture.height()}, 0);
        size = QSize(fitted.Width(), fitted.Height());
        m_image->setScaledContents(true);
    } else {
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const int zoom = Zoom();
        // Zoom 1 shows the picture's pixels as they are; the other steps scale.
        size = zoom == 1 ? base
                         : QSize(RoundHalfEvenInt(double(m_picture.width()) * zoom / m_oversample),
                                 RoundHalfEvenInt(double(m_picture.height()) * zoom / m_oversample));
        m_image->setScaledContents(zoom != 1 || m_oversample != 1);
    }
    m_image->resize(size);
    UpdateCaption();
}

bool TZoomView::SavePicture(const QString& fileName, int dpi, QString* error) const
{
    TPngOptions options;
    options.Dpi = dpi;
    // The picture is written with all its pixels, whatever zoom or fit the view shows.
    return WritePng(m_picture, fileName, options, error);
}

void TZoomView::SavePictureAs(int dpi)
{
    const QString proposed = FreeClipboardName(PictureSaveFolder());
    const QString fileName
        = QFileDialog::getSaveFileName(this, QStringLiteral("Save as..."), proposed, QStringLiteral("PNG image (*.png)"));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!SavePicture(fileName, dpi, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

void TZoomView::LayoutTopPanel()
{
    // The three controls take a quarter of the width each and the rest stays free: at width 403
    // each gets 100 and 103 remain.
    const int quarter = m_top->width() / 4;
    const int h = m_top->height();
    m_save->setGeometry(0, 0, quarter, h);
    m_stretchButton->setGeometry(quarter, 0, quarter, h);
    m_zoom->setGeometry(2 * quarter, 0, quarter, h);
}

void TZoomView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTopPanel();
    // Only the fitted size depends on the viewport; a zoomed image keeps its size.
    if (m_stretch)
        ApplyZoom();
}

bool TZoomView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_image)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragScroll = QPoint(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value());
            // Global positions are used because the label itself moves under the mouse while
            // scrolling, which would shift local ones.
            m_dragCursor = mouse->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
            // The picture follows the mouse.
            const QPoint moved = m_dragCursor - mouse->globalPosition().toPoint();
            // Both bars are set from their values at the press, so errors do not add up. With the
            // bar at 120, a mouse moved from x 500 to 470 gives 30 and sets the bar to 150.
            m_scroll->horizontalScrollBar()->setValue(m_dragScroll.x() + moved.x());
            m_scroll->verticalScrollBar()->setValue(m_dragScroll.y() + moved.y());
        }
        ImageMouseMove(mouse);
        break;
    }
    case QEvent::MouseButtonRelease:
        ImageMouseRelease(static_cast<QMouseEvent*>(event));
        // The drag ends after ImageMouseRelease, which still runs with the flag as the press left
        // it.
        m_dragging = false;
        break;
    case QEvent::MouseButtonDblClick: ImageDoubleClick(static_cast<QMouseEvent*>(event)); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
