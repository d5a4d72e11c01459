#include "output/PageBitmaps.h"

#include "deck/TDeck.h"
#include "output/OutputMessages.h"
#include "output/PageJpeg.h"
#include "output/PagePainter.h"
#include "output/PageTransparency.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "shell/THost.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <functional>

namespace {

constexpr double kInchesPerMetre = 39.370079;

enum class TPageFileType { Bmp, Jpeg, Png };

// The picture of one page written to its file; false when it could not be.
using TPageWriter = std::function<bool(const QImage& page, const QString& file)>;

// Renders the pages one after another and hands each to write; false when
// the cards do not fit or a file fails (the message is shown).
bool WritePages(const TPageReport& report, const QString& fileName, const QString& ext, int dpi,
                const TPageWriter& write)
{
    if (!report.FitProblem().isEmpty()) {
        report.Host().ShowMessage(UnableToFitMessage(fileName, report.FitProblem()));
        return false;
    }
    for (int i = 0; i < report.PageCount(); ++i) {
        const QString file = PageFileName(fileName, i + 1, ext);
        if (!write(RenderPageBitmap(report, i, dpi), file)) {
            report.Host().ShowMessage(UnableToCreateMessage(file));
            return false;
        }
    }
    return true;
}

bool SaveBmp(const QImage& page, const QString& file)
{
    return page.save(file, "BMP");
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
    const int perMetre = RoundHalfEvenInt(dpi * kInchesPerMetre);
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
        const QString folder = QFileInfo(name).absolutePath();
        if (!QDir().mkpath(folder)) {
            deck.Host().ShowMessage(QStringLiteral("Unable to create <") + folder + QLatin1Char('>'));
            continue;
        }
        const QString ext = LowerFileExt(name);
        const TPageReport report(deck);
        if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) {
            TJpegOptions jpeg;
            jpeg.Cmyk = entry.Cmyk.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
            jpeg.Quality = deck.Run.CmykCompression;
            jpeg.Dpi = deck.Script().Dpi;
            const QString profile = entry.IccProfile.trimmed();
            if (!profile.isEmpty()) {
                QFile icc(ResolveScriptPath(deck.Run.Folder(), profile));
                if (icc.open(QIODevice::ReadOnly))
                    jpeg.IccProfile = icc.readAll();
            }
            WritePages(report, name, ext, deck.Script().Dpi, [&jpeg](const QImage& page, const QString& file) {
                return WritePageJpeg(page, file, jpeg);
            });
        } else if (ext == QLatin1String(".png")) {
            TPageTransparency transparency(deck, entry.TransparentColor,
                                           entry.Mask, log);
            WritePages(report, name, ext, deck.Script().Dpi, [&transparency](const QImage& page, const QString& file) {
                return transparency.Apply(page).save(file, "PNG");
            });
        } else {
            // Every other kind of name is written as BMP files.
            WritePages(report, name, QStringLiteral(".bmp"), deck.Script().Dpi, SaveBmp);
        }
    }
}
