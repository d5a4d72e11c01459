#include "output/CardImageFiles.h"

#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "platform/LabColors.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "platform/PngFile.h"
#include "platform/GifFile.h"
#include "platform/TiffFile.h"
#include "platform/PathSafety.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <tiffio.h>

#include <cstdio>

namespace {

// Interim TIFF writer (libtiff): one page, RGB or CMYK without a colour
// profile, strips of about 64 KiB, the resolution in dots per inch.
bool WriteTiff(const QImage& image, QIODevice& device, const QString& fileName, bool cmyk, int dpi)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TIFF* tiff = OpenTiffOnDevice(device, fileName);
    if (!tiff)
        return false;
    const int width = rgb.width();
    const int height = rgb.height();
    const int samples = cmyk ? 4 : 3;
    const int rowsPerStrip = qMax(1, 65536 / qMax(1, width * 3));
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(cmyk ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB));
    if (cmyk) {
        TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
        TIFFSetField(tiff, TIFFTAG_NUMBEROFINKS, uint16_t(4));
    }
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpi));
    std::vector<uint8_t> row(size_t(width) * size_t(samples));
    bool written = true;
    for (int y = 0; y < height && written; ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = qRed(pixels[x]);
            const int g = qGreen(pixels[x]);
            const int b = qBlue(pixels[x]);
            uint8_t* out = row.data() + size_t(x) * size_t(samples);
            if (cmyk) {
                const int k = qMin(255 - r, qMin(255 - g, 255 - b));
                out[0] = uint8_t(255 - r - k);
                out[1] = uint8_t(255 - g - k);
                out[2] = uint8_t(255 - b - k);
                out[3] = uint8_t(k);
            } else {
                out[0] = uint8_t(r);
                out[1] = uint8_t(g);
                out[2] = uint8_t(b);
            }
        }
        written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) >= 0;
    }
    // The last strip reaches the file here: its failure counts too.
    written = TIFFFlush(tiff) == 1 && written;
    TIFFClose(tiff);
    return written;
}

bool WriteWithQt(const QImage& image, QIODevice& device, const char* format, int dpi)
{
    QImage stamped = image;
    const int dotsPerMetre = DotsPerMeter(dpi);
    stamped.setDotsPerMeterX(dotsPerMetre);
    stamped.setDotsPerMeterY(dotsPerMetre);
    QImageWriter writer(&device, format);
    return writer.write(stamped);
}

// The digits of a hexadecimal text, or fallback when it is none.
int HexValue(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : fallback;
}

} // namespace

QString ImageTypeExtension(TImageType type)
{
    switch (type) {
    case TImageType::Bmp: return QStringLiteral(".bmp");
    case TImageType::Jpg: return QStringLiteral(".jpg");
    case TImageType::Png: return QStringLiteral(".png");
    case TImageType::Gif: return QStringLiteral(".gif");
    case TImageType::TiffRgb:
    case TImageType::TiffCmyk: return QStringLiteral(".tiff");
    }
    return QStringLiteral(".bmp");
}

bool WriteCardImage(const QImage& image, const QString& fileName, TImageType type, int dpi, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    // Written beside the target under a name of its own, then renamed over
    // it: a reader (a parent waiting for card files) never sees half a
    // file, and a failure leaves an older file as it was.
    const auto withQt = [&](const char* format) {
        return WriteFileReplacing(
            fileName, [&](QIODevice& device, QString*) { return WriteWithQt(image, device, format, dpi); }, error,
            TWriteSync::NoSync);
    };
    const auto tiff = [&](bool cmyk) {
        return WriteFileReplacing(
            fileName, [&](QIODevice& device, QString*) { return WriteTiff(image, device, fileName, cmyk, dpi); },
            error, TWriteSync::NoSync);
    };
    switch (type) {
    case TImageType::Bmp: return withQt("bmp");
    case TImageType::Jpg: return withQt("jpeg");
    case TImageType::Png: return withQt("png");
    case TImageType::Gif: return WriteGif(image, fileName, std::nullopt, error);
    case TImageType::TiffRgb: return tiff(false);
    case TImageType::TiffCmyk: return tiff(true);
    }
    return false;
}

std::vector<TPngTransparencyEntry> ParsePngTransparency(TDeck& deck, const QString& description)
{
    std::vector<TPngTransparencyEntry> entries;
    qsizetype at = 0;
    while (at < description.size() && description[at] == QLatin1Char('#')) {
        qsizetype next = description.indexOf(QLatin1Char('#'), at + 1);
        if (next < 0)
            next = description.size();
        const QString entry = description.mid(at + 1, next - at - 1);
        at = next;
        TPngTransparencyEntry parsed;
        switch (entry.size()) {
        case 6:
            parsed.Color = deck.Run.ParseColor(QLatin1Char('#') + entry);
            break;
        case 8:
        case 11:
        case 12:
            parsed.Color = deck.Run.ParseColor(QLatin1Char('#') + entry.mid(2, 6));
            parsed.Alpha = HexValue(entry.left(2), 0);
            if (entry.size() >= 11) {
                int tolerance = 0;
                parsed.Tolerance = TryStrToInt(entry.mid(8, 3), tolerance) ? tolerance : 0;
                parsed.Gradual = entry.size() == 12 && entry[11] == QLatin1Char('G');
            }
            break;
        default:
            continue;
        }
        entries.push_back(parsed);
    }
    return entries;
}

QImage ApplyPngTransparency(const QImage& picture, const std::vector<TPngTransparencyEntry>& entries)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (entries.empty())
        return image;
    std::vector<TLab> labs;
    for (const TPngTransparencyEntry& entry : entries)
        labs.push_back(CachedRgbToLab(quint8(ColorRed(entry.Color)), quint8(ColorGreen(entry.Color)),
                                      quint8(ColorBlue(entry.Color))));
    for (int y = 0; y < image.height(); ++y) {
        QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = pixels[x];
            int alpha = qAlpha(pixel);
            for (size_t i = 0; i < entries.size(); ++i) {
                const TPngTransparencyEntry& entry = entries[i];
                if (entry.Tolerance <= 0) {
                    if (qRed(pixel) == ColorRed(entry.Color) && qGreen(pixel) == ColorGreen(entry.Color)
                        && qBlue(pixel) == ColorBlue(entry.Color))
                        alpha = entry.Alpha;
                    continue;
                }
                const TLab lab = CachedRgbToLab(quint8(qRed(pixel)), quint8(qGreen(pixel)), quint8(qBlue(pixel)));
                const int distance = ColorTripleDistance(lab, labs[i]);
                if (distance > entry.Tolerance)
                    continue;
                alpha = entry.Gradual
                    ? qBound(0, RoundHalfEvenInt(double(distance) * (255 - entry.Alpha) / entry.Tolerance) + entry.Alpha, 255)
                    : entry.Alpha;
            }
            pixels[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return image;
}

TCardImageResult SaveCardImageFiles(TDeck& deck, TLog& log, const TCardImageOptions& options)
{
    log.AddSeparator();
    log.Add(QStringLiteral("Saving images..."));
    const int cards = deck.Script().CardCount;
    int start = 1;
    int end = cards;
    if (!TryStrToInt(options.StartText.trimmed(), start))
        start = 1;
    if (!TryStrToInt(options.EndText.trimmed(), end))
        end = cards;
    deck.SetRangeStart(qBound(1, start, qMax(cards, 1)));
    deck.SetRangeEnd(qBound(1, end, qMax(cards, 1)));

    QString labelValue;
    bool labelFound = false;
    // A label that may hold linked data names files in the output folder
    // only; one the script wrote with literal values names them where it says.
    std::optional<TDataPart> labelPart;
    if (!options.NameLabel.trimmed().isEmpty()) {
        const QString label = AddBrackets(options.NameLabel.trimmed().toUpper());
        labelFound = deck.Run.IsLabel(label);
        if (labelFound)
            labelValue = deck.Run.GetLabelValue(label);
        if (!deck.Script().LinkedNames.IsLiteralLabel(label))
            labelPart = TDataPart{};
    }
    const QString scriptBase = QFileInfo(deck.Script().FileName).completeBaseName();
    QString folder;
    QString base;
    if (!options.OutputFolder.isEmpty() || QFileInfo(options.Target).isDir()) {
        folder = options.OutputFolder.isEmpty() ? options.Target : options.OutputFolder;
        base = labelFound ? QString() : scriptBase;
    } else {
        const QFileInfo target(options.Target);
        folder = target.path();
        base = labelFound ? QString() : target.completeBaseName();
    }
    folder = WithTrailingSlash(FullPath(folder));
    QStringList created;
    TCardImageResult result;
    QString reason;
    if (!MakeFolderPath(folder, created, &reason)) {
        const QString error = UnableToCreate(folder, reason);
        log.Add(error);
        result.Failed << folder;
        result.Errors << error;
        return result;
    }

    const std::vector<TPngTransparencyEntry> transparency = options.Type == TImageType::Png
        ? ParsePngTransparency(deck, options.PngTransparency)
        : std::vector<TPngTransparencyEntry>();
    const QString extension = ImageTypeExtension(options.Type);
    int counter = 0;
    for (const int num : TPageReport::StoredCards(deck)) {
        if (deck.Window.GuiAttached)
            deck.Host().ProcessEvents();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        const QImage card = deck.CardStore.Card(num);
        if (card.isNull())
            continue;
        counter = options.NumberByCount ? counter + 1 : num;
        const QString number = options.PadNumbers ? PaddedCardNumber(counter, cards) : QString::number(counter);
        QString file;
        if (labelFound) {
            const QString name = NormalizeSeparators(PickSeqValue(QString(), labelValue, counter, true)) + extension;
            const TOutputPath output = ResolveOutputPath(name, folder, labelPart);
            file = output.Path;
            QString error = RefusedFileNameMessage(name);
            if (error.isEmpty())
                error = output.Refusal;
            if (!error.isEmpty()) {
                log.Add(error);
                result.Failed << name;
                result.Errors << error;
                continue;
            }
        } else {
            file = folder + base + options.Separator + number + extension;
        }
        const QImage picture = options.Type == TImageType::Png ? ApplyPngTransparency(card, transparency) : card;
        // A label's name may hold folders.
        if (labelFound && !MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason)) {
            const QString error = UnableToCreate(QFileInfo(file).absolutePath(), reason);
            log.Add(error);
            result.Failed << file;
            result.Errors << error;
            continue;
        }
        QString error;
        if (WriteCardImage(picture, file, options.Type, deck.Script().Dpi, &error)) {
            result.Written << file;
        } else {
            log.Add(error);
            result.Failed << file;
            result.Errors << error;
        }
    }
    log.Add(QStringLiteral("Saving done"));
    return result;
}
