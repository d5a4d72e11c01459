#include "output/PdfExport.h"

#include "output/OutputMessages.h"
#include "output/PdfCardPictures.h"
#include "output/PagePainter.h"
#include "output/PdfCancelView.h"
#include "output/PdfFinishing.h"
#include "output/TPageReport.h"
#include "shell/THost.h"
#include "toolkit/ReplacingFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QUrl>

#include <optional>

namespace {

// Resolution of the drawing; the PDF itself is resolution-free.
constexpr int kPdfDpi = 1200;
// Pictures of a scaled PDF keep this many pixels per inch of their size.
constexpr double kScaledPicturePpi = 96;

enum class TDrawn { Done, Failed, Cancelled };

// The pages drawn into the draft file, each told to the cancel dialog. With
// pictures, the cards are drawn as their stand-ins.
TDrawn DrawPdf(const TPageReport& report, QIODevice& draft, const TPdfOptions& options, TPdfCardPictures* pictures,
               TPdfCancelView& cancel)
{
    QPdfWriter writer(&draft);
    writer.setPdfVersion(options.PdfA ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    writer.setTitle(options.Title);
    writer.setCreator(QStringLiteral("Quillor"));
    writer.setPageLayout(PaperPageLayout(report.Layout()));
    writer.setResolution(kPdfDpi);
    QPainter painter;
    if (!painter.begin(&writer))
        return TDrawn::Failed;
    painter.setRenderHint(QPainter::LosslessImageRendering, !options.Jpeg);
    TPaintOptions paint;
    paint.MostPicturePixelsPerInch = options.ScaleImages ? kScaledPicturePpi : 0;
    if (pictures)
        paint.CardStandIn = [pictures](int card, const QRectF& rect) { return pictures->StandIn(card, rect); };
    const double scale = ScaleForDpi(writer.resolution());
    for (int i = 0; i < report.PageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        PaintPage(painter, report, i, scale, paint);
        if (!cancel.Progress(i + 1)) {
            painter.end();
            return TDrawn::Cancelled;
        }
    }
    return painter.end() ? TDrawn::Done : TDrawn::Failed;
}

} // namespace

bool ExportPdf(const TPageReport& report, const QString& fileName, const TPdfOptions& options, QString* error)
{
    THost& host = report.Host();
    const auto fail = [&](const QString& message) {
        host.ShowMessage(message);
        if (error)
            *error = message;
        return false;
    };
    if (!report.FitProblem().isEmpty())
        return fail(UnableToFitMessage(fileName, report.FitProblem()));
    // The draft lies beside the target, so a folder that cannot take the
    // file is found before anything is drawn; the target is replaced only
    // by the finished file, never removed first. The draft goes when done.
    TReplacingFile draft(fileName, TWriteSync::NoSync);
    if (!draft.Open())
        return fail(UnableToCreateMessage(fileName, draft.Reason()));
    // Lossless card pictures are written by the finishing, each once; JPEG
    // ones by the paint system's writer.
    std::optional<TPdfCardPictures> pictures;
    if (!options.Jpeg) {
        pictures.emplace(report, options.ScaleImages ? kScaledPicturePpi : 0, options.PdfA);
        pictures->PrepareKeys();
    }
    TPdfCancelView& cancel = host.Window<TPdfCancelView>();
    cancel.Begin(fileName, report.PageCount());
    const auto ended = qScopeGuard([&cancel] { cancel.End(); });
    const TDrawn drawn = DrawPdf(report, draft.Device(), options, pictures ? &*pictures : nullptr, cancel);
    if (drawn == TDrawn::Cancelled) {
        // The user stopped it: no message, the file stays as it was.
        if (error)
            *error = QStringLiteral("Cancelled: <") + fileName + QStringLiteral("> was not written");
        return false;
    }
    if (drawn == TDrawn::Failed || !draft.Flush())
        return fail(UnableToCreateMessage(fileName, draft.Reason().isEmpty() ? QStringLiteral("The PDF writer failed")
                                                                              : draft.Reason()));
    TPdfInfo info;
    info.Title = options.Title;
    info.Author = options.Author;
    info.Level = options.Level >= 0 && options.Level <= 3 ? options.Level : 2;
    info.PdfA = options.PdfA;
    info.Pictures = pictures ? &*pictures : nullptr;
    QString reason;
    if (!FinishPdf(draft.TemporaryName(), fileName, info, reason))
        return fail(UnableToCreateMessage(fileName, reason.isEmpty() ? QStringLiteral("The PDF writer failed") : reason));
    draft.Cancel();
    // Batch runs and tests draw off screen and open no viewer.
    if (options.OpenAfter && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    return true;
}
