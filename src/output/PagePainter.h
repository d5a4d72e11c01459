// Paints one page of a report onto any paint device: a PDF writer, a
// printer or a page bitmap. The painter's origin is the sheet's top-left
// corner; scale is device pixels per report unit.
#pragma once

#include <QPageLayout>

class QPainter;
class TPageReport;
struct TPageLayout;

struct TPaintOptions {
    // Card pictures larger than this many pixels per inch of their printed
    // size are reduced to it first; 0 keeps them as they are.
    double MostPicturePixelsPerInch = 0;
};

void PaintPage(QPainter& painter, const TPageReport& report, int index, double scale,
               const TPaintOptions& options = {});

// Device pixels per report unit at a resolution in dots per inch.
double ScaleForDpi(double dpi);

// The paper of the layout for a PDF writer or a printer: its size (turned
// to landscape when wider than high), no margins.
QPageLayout PaperPageLayout(const TPageLayout& layout);
