#include "output/PageBitmaps.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "platform/BmpFile.h"
#include "platform/CardImageSave.h"
#include "output/OutputMessages.h"
#include "output/PagePainter.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "platform/PngFile.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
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
    TCardRun& run = deck.Run;
    for (const TSavePagesEntry& entry : deck.Script().SavePages) {
        QString name = NormalizeSeparators(entry.File.trimmed());
        if (name.isEmpty())
            continue;
        if (QFileInfo(name).isRelative())
            name = QDir(run.Folder()).filePath(name);
        const QString refusal = OutputRefusal(run, entry.File, name);
        if (!refusal.isEmpty()) {
            OutputFailed(run, entry.File, refusal, nullptr);
            continue;
        }
        const QString folder = QFileInfo(name).absolutePath();
        QStringList created;
        QString reason;
        if (!MakeFolderPath(folder, created, &reason)) {
            OutputFailed(run, entry.File, UnableToCreate(folder, reason), nullptr);
            continue;
        }
        // Each page is written as SAVE writes a whole card, at the deck's
        // resolution: JPEG in CMYK when asked, with the entry's colour
        // profile; PNG with the entry's transparent colours and mask; every
        // other kind of name as BMP.
        QString ext = LowerFileExt(name);
        TSaveType type = TSaveType::Bmp;
        TSaveRequest request;
        request.Dpi = deck.Script().Dpi;
        if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) {
            type = TSaveType::Jpeg;
            request.CardCmyk = entry.Cmyk.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
            request.JpegQuality = run.CmykCompression;
            if (!entry.IccProfile.trimmed().isEmpty())
                request.CmykProfile = ResolveScriptPath(run.Folder(), entry.IccProfile.trimmed());
        } else if (ext == QLatin1String(".png")) {
            type = TSaveType::Png;
            request.Transparency = ParseTransparencyItems(entry.TransparentColor, RunColourParser(run));
            const QString mask = entry.Mask.trimmed();
            const QString maskFile = mask.isEmpty() ? QString() : ResolveScriptPath(run.Folder(), mask);
            if (LowerFileExt(maskFile) == QLatin1String(".png") && QFileInfo(maskFile).isFile())
                request.MaskFile = maskFile;
        } else {
            ext = QStringLiteral(".bmp");
        }
        QString error;
        QStringList messages;
        const TPageReport report(deck);
        WritePages(
            report, name, ext, deck.Script().Dpi,
            [&](const QImage& page, const QString& file, QString* why) {
                return WritePictureFile(page, file, type, request, messages, why);
            },
            &error);
        // Said once for the entry, whatever its number of pages.
        messages.removeDuplicates();
        for (const QString& message : messages)
            log.Add(message);
        // Said on the line that asked for the pages; the build counts it.
        if (!error.isEmpty())
            OutputFailed(run, entry.File, error, nullptr);
    }
}
