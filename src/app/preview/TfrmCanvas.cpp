/*
 * Shows the image handed over by SetCanvas in the shared zoom view, and lets the mouse copy it,
 * stretch it or toggle the real-time flag. SetCanvas stores image, factor and DPI, and
 * RefreshCanvas passes the first two on to the view; showEvent does so again, so a canvas set
 * while the window was hidden appears when it opens. The stretch setting is read in the
 * constructor and written back in the destructor with the window's placement.
 */
#include "app/preview/TfrmCanvas.h"

#include "app/FormPlacementIO.h"
#include "platform/IniAccess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

TfrmCanvas::TfrmCanvas(QWidget* parent) : TZoomView(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("frmCanvas"));
    resize(781, 514);
    // m_dpi is read at the click, so the PNG gets the DPI of the latest SetCanvas.
    connect(&SaveButton(), &QPushButton::clicked, this, [this] { SavePictureAs(m_dpi); });
    SetStretch(IniReadBool(QStringLiteral("main"), QStringLiteral("canvas_stretch"), false));
    LoadFormPlacement(*this, QStringLiteral("form_can"), 781, 514, false);
    UpdateCaption();
}

TfrmCanvas::~TfrmCanvas()
{
    // A window that was not shown leaves the stored settings as they were.
    if (!m_place.EverShown())
        return;
    IniWriteBool(QStringLiteral("main"), QStringLiteral("canvas_stretch"), Stretch());
    SaveFormPlacement(*this, QStringLiteral("form_can"));
}

void TfrmCanvas::SetCanvas(const QImage& canvas, double oversample, int dpi)
{
    m_canvas = canvas;
    // The view divides the picture's size by this factor, so zero or less becomes 1.
    m_oversample = oversample > 0 ? oversample : 1;
    m_dpi = dpi;
    RefreshCanvas();
}

void TfrmCanvas::RefreshCanvas()
{
    SetPicture(m_canvas, m_oversample);
}

void TfrmCanvas::RecreateCanvasBitmap()
{
    m_canvas = QImage();
    RefreshCanvas();
}

void TfrmCanvas::SetRealTime(bool on)
{
    m_realTime = on;
    UpdateCaption();
}

void TfrmCanvas::UpdateCaption()
{
    QString caption = QStringLiteral("Canvas %1 x %2").arg(Picture().width()).arg(Picture().height());
    if (m_realTime)
        caption += QStringLiteral(" (real-time)");
    setWindowTitle(caption);
}

QImage TfrmCanvas::ShownArea() const
{
    // With a 400 x 300 image control and a 1600 x 1200 picture this is the picture's top-left 400
    // x 300 pixels; a control larger than the picture leaves white at the right and below.
    QImage area(Image().size(), QImage::Format_RGB888);
    area.fill(Qt::white);
    QPainter painter(&area);
    painter.drawImage(0, 0, Picture());
    return area;
}

void TfrmCanvas::ImageMouseRelease(QMouseEvent* event)
{
    // The right button goes on to the window (mouseReleaseEvent), whether
    // it was released over the picture or the empty part of the view.
    if (event->button() != Qt::LeftButton)
        return;
    // Stretch goes off before the copy, since ShownArea takes its size from the image control.
    if (Stretch())
        SetStretch(false);
    QGuiApplication::clipboard()->setImage(ShownArea());
}

void TfrmCanvas::ImageDoubleClick(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetStretch(!Stretch());
}

void TfrmCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        SetRealTime(!m_realTime);
    TZoomView::mouseReleaseEvent(event);
}

void TfrmCanvas::closeEvent(QCloseEvent* event)
{
    TZoomView::closeEvent(event);
    if (OnClosed)
        OnClosed();
}

void TfrmCanvas::showEvent(QShowEvent* event)
{
    TZoomView::showEvent(event);
    m_place.Shown(*this);
    RefreshCanvas();
}

void TfrmCanvas::hideEvent(QHideEvent* event)
{
    m_place.Hidden(*this);
    TZoomView::hideEvent(event);
}
