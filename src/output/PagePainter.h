// Paints one page of a report onto any paint device: a PDF writer, a
// printer or a page bitmap. The painter's origin is the sheet's top-left
// corner; scale is device pixels per report unit.
#pragma once

#include <QImage>
#include <QPageLayout>

#include <functional>

class QPainter;
class TPageReport;
struct TPageLayout;

struct TPaintOptions {
    // Card pictures larger than this many pixels per inch of their printed
    // size are reduced to it first; 0 keeps them as they are.
    double MostPicturePixelsPerInch = 0;
    // When given, what is drawn for a card (its number, its rectangle in
    // report units) in place of its picture: a device that writes the
    // pictures itself draws its stand-ins. A null picture draws nothing.
    std::function<QImage(int card, const QRectF& rect)> CardStandIn;
};

// The size a card picture of that size is drawn at with at most mostPerInch
// pixels per inch of its rectangle (report units); 0: its own size.
QSize ReducedPictureSize(const QSize& picture, const QRectF& rect, double mostPerInch);

void PaintPage(QPainter& painter, const TPageReport& report, int index, double scale,
               const TPaintOptions& options = {});

// Device pixels per report unit at a resolution in dots per inch.
double ScaleForDpi(double dpi);

// The paper of the layout for a PDF writer or a printer: its size (turned
// to landscape when wider than high), no margins.
QPageLayout PaperPageLayout(const TPageLayout& layout);
