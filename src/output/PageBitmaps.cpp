#include "output/PageBitmaps.h"

#include "deck/TDeck.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/BmpFile.h"
#include "output/OutputMessages.h"
#include "output/PageJpeg.h"
#include "output/PagePainter.h"
#include "output/PageTransparency.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "platform/PngFile.h"
#include "shell/THost.h"
#include "toolkit/NumberText.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <functional>

namespace {

enum class TPageFileType { Bmp, Jpeg, Png };

// The picture of one page written to its file; false, with the message in
// error, when it could not be.
using TPageWriter = std::function<bool(const QImage& page, const QString& file, QString* error)>;

// Renders the pages one after another and hands each to write; false when
// the cards do not fit or a file fails: the message is given in error, or
// shown when the caller does not ask for it.
bool WritePages(const TPageReport& report, const QString& fileName, const QString& ext, int dpi,
                const TPageWriter& write, QString* error = nullptr)
{
    QString message;
    if (!report.FitProblem().isEmpty()) {
        message = UnableToFitMessage(fileName, report.FitProblem());
    } else {
        for (int i = 0; i < report.PageCount() && message.isEmpty(); ++i) {
            const QString file = PageFileName(fileName, i + 1, ext);
            QString reason;
            if (!write(RenderPageBitmap(report, i, dpi), file, &reason))
                message = reason.isEmpty() ? UnableToCreateMessage(file) : reason;
        }
    }
    if (message.isEmpty())
        return true;
    if (error)
        *error = message;
    else
        report.Host().ShowMessage(message);
    return false;
}

// A page as BMP, its resolution (set by RenderPageBitmap) stamped.
bool SaveBmp(const QImage& page, const QString& file, QString* error)
{
    return WriteBmp(page, file, page.dotsPerMeterX() / kInchesPerMetre, error);
}

} // namespace

QImage RenderPageBitmap(const TPageReport& report, int index, int dpi)
{
    const TPageLayout& layout = report.Layout();
    const double scale = ScaleForDpi(dpi);
    const int width = qMax(1, RoundHalfEvenInt(layout.PaperWidth * scale));
    const int height = qMax(1, RoundHalfEvenInt(layout.PaperHeight * scale));
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int perMetre = DotsPerMeter(dpi);
    page.setDotsPerMeterX(perMetre);
    page.setDotsPerMeterY(perMetre);
    QPainter painter(&page);
    PaintPage(painter, report, index, scale);
    painter.end();
    return page;
}

QString PageFileName(const QString& fileName, int page, const QString& ext)
{
    return StripExt(fileName) + QLatin1Char('_') + QString::number(page) + ext;
}

bool ExportBmp(const TPageReport& report, const QString& fileName, int dpi, bool showMessage)
{
    if (!WritePages(report, fileName, QStringLiteral(".bmp"), dpi, SaveBmp))
        return false;
    if (showMessage)
        report.Host().ShowMessage(QStringLiteral("Export to BMP complete, filename(s): ") + StripExt(fileName)
                                  + QStringLiteral("_(n).bmp"));
    return true;
}

void SaveCardImages(TDeck& deck, TLog& log)
{
    for (const TSavePagesEntry& entry : deck.Script().SavePages) {
        QString name = NormalizeSeparators(entry.File.trimmed());
        if (name.isEmpty())
            continue;
        if (QFileInfo(name).isRelative())
            name = QDir(deck.Run.Folder()).filePath(name);
        const QString refusal = OutputRefusal(deck.Run, entry.File, name);
        if (!refusal.isEmpty()) {
            OutputFailed(deck.Run, entry.File, refusal, nullptr);
            continue;
        }
        const QString folder = QFileInfo(name).absolutePath();
        QStringList created;
        QString reason;
        if (!MakeFolderPath(folder, created, &reason)) {
            OutputFailed(deck.Run, entry.File, UnableToCreate(folder, reason), nullptr);
            continue;
        }
        QString error;
        const QString ext = LowerFileExt(name);
        const TPageReport report(deck);
        if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) {
            TPageJpegOptions jpeg;
            jpeg.Cmyk = entry.Cmyk.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
            jpeg.Quality = deck.Run.CmykCompression;
            jpeg.Dpi = deck.Script().Dpi;
            const QString profile = entry.IccProfile.trimmed();
            if (!profile.isEmpty()) {
                QFile icc(ResolveScriptPath(deck.Run.Folder(), profile));
                if (icc.open(QIODevice::ReadOnly))
                    jpeg.IccProfile = icc.readAll();
            }
            WritePages(
                report, name, ext, deck.Script().Dpi,
                [&jpeg](const QImage& page, const QString& file, QString* reason) {
                    return WritePageJpeg(page, file, jpeg, reason);
                },
                &error);
        } else if (ext == QLatin1String(".png")) {
            TPageTransparency transparency(deck, entry.TransparentColor,
                                           entry.Mask, log);
            WritePages(
                report, name, ext, deck.Script().Dpi,
                [&transparency](const QImage& page, const QString& file, QString* reason) {
                    const QImage picture = transparency.Apply(page);
                    return WriteFileReplacing(
                        file, [&picture](QIODevice& device, QString*) { return picture.save(&device, "PNG"); },
                        reason, TWriteSync::NoSync);
                },
                &error);
        } else {
            // Every other kind of name is written as BMP files.
            WritePages(report, name, QStringLiteral(".bmp"), deck.Script().Dpi, SaveBmp, &error);
        }
        // Said on the line that asked for the pages; the build counts it.
        if (!error.isEmpty())
            OutputFailed(deck.Run, entry.File, error, nullptr);
    }
}
