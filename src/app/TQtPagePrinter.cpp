/*
 * Prints and previews a report by one path: both calls make a high-resolution printer, give it the
 * report's page layout in SetUp and leave the drawing to PaintPages. The layout comes first
 * because it has to be in place before a painter begins on the printer.
 */
#include "app/TQtPagePrinter.h"

#include "output/PagePainter.h"
#include "output/TPageReport.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void SetUp(QPrinter& printer, const TPageReport& report)
{
    printer.setDocName(QStringLiteral("Deck"));
    printer.setFullPage(true);
    printer.setPageLayout(PaperPageLayout(report.Layout()));
}

} // namespace

void TQtPagePrinter::PaintPages(QPrinter& printer, const TPageReport& report)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const double scale = ScaleForDpi(printer.resolution());
    for (int i = 0; i < report.PageCount(); ++i) {
        // A painter that has begun already stands on the first sheet, so three pages need two
        // calls.
        if (i > 0)
            printer.newPage();
        PaintPage(painter, report, i, scale);
    }
    painter.end();
}

void TQtPagePrinter::Print(const TPageReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer, report);
    PaintPages(printer, report);
}

void TQtPagePrinter::Preview(const TPageReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer, report);
    if (m_wait)
        m_wait(true);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // Qt asks again when the page settings change in the preview, so this can run several times.
    // The report is held by reference and must live until exec returns.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this, &report](QPrinter* target) {
        PaintPages(*target, report);
        // The pages are laid out: the preview shows them from here on.
        if (m_wait)
            m_wait(false);
    });
    preview.exec();
    if (m_wait)
        m_wait(false);
}
