/*
 * Turns a card's surface into a picture file of the type its name asks for. Each save has two
 * halves: planning settles the name, folder, geometry and pixels, and writing encodes the planned
 * picture. SaveCardImage runs both at once, while TPictureWriteQueue gives the writing to a job
 * queue and can hold the planning back until the surface is about to change or is finished. Files
 * handed to a queue are counted in a table shared by the whole process, which lets
 * WaitForPictureWrite block until a given file is out.
 */
#include "platform/CardImageSave.h"

#include "platform/BmpFile.h"
#include "platform/CardPixels.h"
#include "platform/LabColors.h"
#include "platform/FileHelpers.h"
#include "platform/GifFile.h"
#include "platform/Palette.h"
#include "platform/TiffFile.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <climits>

namespace {

// Text that is no hexadecimal number gives opaque black. The alpha byte is set in both cases, so
// "FF8000" becomes 0xFFFF8000.
QRgb ColourOfHex(const QString& six)
{
    bool ok = false;
    const uint value = six.toUInt(&ok, 16);
    return ok ? QRgb(0xFF000000u | value) : QRgb(0xFF000000u);
}

// Empty text is not hexadecimal, and a character outside Latin-1 turns into 0 and fails the test.
bool IsHex(const QString& text)
{
    for (const QChar c : text) {
        if (!std::isxdigit(c.toLatin1()))
            return false;
    }
    return !text.isEmpty();
}

// The size of a picture of a depth code, converted from 32-bit pixels.
QImage ToDepth(const QImage& picture, int depthCode)
{
    switch (depthCode) {
    case 0:
        return ToPalette(picture, 4, false);
    case 1:
        return ToPalette(picture, 8, false);
    case 2:
        return picture.convertToFormat(QImage::Format_RGB16);
    default:
        // A picture that is RGB32 already comes back sharing its pixels, not as a copy.
        return picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    }
}

// These bits differ from those of SaveDepthBits: code 0 gives 2 here and 4 there. 0 stands for no
// palette, and codes outside 0 to 3 are clamped, so -1 counts as 0.
int PngPaletteBits(int depthCode)
{
    static const int bits[4] = {2, 4, 8, 0};
    return bits[qBound(0, depthCode, 3)];
}

// A one-page PDF of the picture's size; an older file is replaced only by
// a complete new one.
bool WritePdf(const QImage& picture, const QString& fileName, double dpi, QString* error)
{
    return WriteFileReplacing(
        fileName,
        [&](QIODevice& device, QString* reason) {
            QPdfWriter writer(&device);
            writer.setResolution(RoundHalfEvenInt(dpi));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            // The page is measured in inches and the writer draws in dots of the same resolution,
            // so the picture fills the page: 750 pixels at 300 DPI make 2.5 inches. The caller
            // passes a dpi of at least 1, which keeps the division valid.
            writer.setPageSize(QPageSize(QSizeF(picture.width() / dpi, picture.height() / dpi), QPageSize::Inch));
            QPainter painter;
            if (!painter.begin(&writer)) {
                *reason = QStringLiteral("The PDF writer failed");
                return false;
            }
            painter.drawImage(QRect(0, 0, picture.width(), picture.height()), picture);
            // Ending the painter finishes the page, so its result decides whether the older file
            // may be replaced.
            return painter.end();
        },
        error, TWriteSync::NoSync);
}

} // namespace

// Letters count in any order and in either case, and unknown ones are ignored. Where letters
// exclude each other the first one tested wins: R before T before L, W before E, B before N. So
// "lre" turns by 90 degrees and sets the width maximum.
TSaveFlags ParseSaveFlags(const QString& text)
{
    const QString flags = text.toUpper();
    TSaveFlags result;
    result.AlternativeJpeg = flags.contains(QLatin1Char('A'));
    result.Shrink = flags.contains(QLatin1Char('S'));
    result.ShrinkKeep = flags.contains(QLatin1Char('K'));
    result.DeleteAtEnd = flags.contains(QLatin1Char('F'));
    result.Cmyk = flags.contains(QLatin1Char('C'));
    if (flags.contains(QLatin1Char('R')))
        result.Rotation = 90;
    else if (flags.contains(QLatin1Char('T')))
        result.Rotation = 180;
    else if (flags.contains(QLatin1Char('L')))
        result.Rotation = 270;
    result.WidthMinimum = flags.contains(QLatin1Char('W'));
    result.WidthMaximum = !result.WidthMinimum && flags.contains(QLatin1Char('E'));
    result.HeightMinimum = flags.contains(QLatin1Char('B'));
    result.HeightMaximum = !result.HeightMinimum && flags.contains(QLatin1Char('N'));
    result.Proportions = flags.contains(QLatin1Char('P'));
    return result;
}

int SaveDepthBits(int depthCode)
{
    static const int bits[4] = {4, 8, 16, 24};
    // A code outside 0 to 3 is clamped, so the -1 that SaveDepthCode returns for an unknown depth
    // comes back as 4 bits.
    return bits[qBound(0, depthCode, 3)];
}

int SaveDepthCode(int bits)
{
    switch (bits) {
    case 4:
        return 0;
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    default:
        return -1;
    }
}

// Gives the surface's depth in the codes of the request, so that the geometry can tell whether a
// conversion is due. An indexed picture of up to 16 colours counts as code 0 although Qt keeps it
// at 8 bits a pixel.
int DepthCodeOf(const QImage& picture)
{
    if (picture.format() == QImage::Format_Indexed8)
        return picture.colorCount() <= 16 ? 0 : 1;
    if (picture.depth() == 16)
        return 2;
    return 3;
}

// Finds the largest size with the source's proportions inside the target. One side stays as it is
// and the other loses what is to spare: 750 x 1050 into 600 x 600 keeps the height and gives 429 x
// 600. A source or target without height, or a source without width, gives 0 x 0.
QSize FitSize(const QSize& source, const QSize& target)
{
    const double bw = source.width();
    const double bh = source.height();
    const double tw = target.width();
    const double th = target.height();
    if (bh <= 0 || th <= 0 || bw <= 0)
        return QSize(0, 0);
    int width = target.width();
    int height = target.height();
    // The spare side loses whole pixels on both sides, as the fitting of
    // rectangles does it.
    const auto shorten = [](double spare) {
        // The two parts add up to the spare rounded down: 171.43 loses 85 and 86 pixels, 171 in
        // all. The tiny addition keeps a spare that floating point left just under a whole number
        // from counting one pixel less.
        const double e = spare * 0.5 + 1e-9;
        const int first = int(e);
        return first + int(2 * e - first);
    };
    if (tw / th > bw / bh)
        width -= shorten(tw - bw * th / bh);
    else
        height -= shorten(th - bh * tw / bw);
    return QSize(width, height);
}

// Works out the sizes of a save without touching pixels. The order matters: sizes in pixels
// replace the target first, K replaces that by the area's size, then the limits compare the target
// with the area, and the proportions correct what the limits left.
TSaveGeometry ComputeSaveGeometry(const TSaveSizing& sizing)
{
    TSaveGeometry geometry;
    geometry.Area = sizing.Area;
    const TSaveFlags& flags = sizing.Flags;
    double targetWidth = sizing.TargetWidth;
    double targetHeight = sizing.TargetHeight;
    bool resize = sizing.Oversample != 1;
    // Taken before the target is replaced, because a single size given in pixels needs the old
    // proportions for the other side. A target of 750 x 1050 with a width of 500 gets the height
    // 700. Without a target height the ratio is 0, and the missing side becomes 0 too.
    const double ratio = targetHeight != 0 ? targetWidth / targetHeight : 0;
    if (sizing.WidthPixels || sizing.HeightPixels) {
        resize = true;
        const double width = sizing.WidthPixels ? double(RoundHalfEven(*sizing.WidthPixels))
                                                : double(RoundHalfEven(*sizing.HeightPixels * ratio));
        const double height = sizing.HeightPixels ? double(RoundHalfEven(*sizing.HeightPixels))
                                                  : (ratio != 0 ? double(RoundHalfEven(width / ratio)) : 0);
        targetWidth = width;
        targetHeight = height;
    }
    // A turned picture cannot be the surface itself; marking it as resized forces a new picture
    // and lets smooth scaling apply.
    if (flags.Rotation != 0)
        resize = true;

    const int areaWidth = geometry.Area.width();
    const int areaHeight = geometry.Area.height();
    // The area may have been cut down to its content by now, so K saves the content at its own
    // size whatever size was asked for.
    if (flags.ShrinkKeep) {
        targetWidth = areaWidth;
        targetHeight = areaHeight;
    }
    // W and B make the target at least the area's size, E and N at most;
    // what is left to do marks the picture to be enlarged or reduced.
    bool enlarge = false;
    bool reduce = false;
    // A target on the wrong side of the area's size is set to it and marks nothing; one already on
    // the right side, or equal, stays and sets the mark. With W and an area 750 wide, 500 becomes
    // 750, while 900 stays and sets enlarge. The marks are shared, so one side is enough to set
    // them.
    const auto limit = [&](double& target, int area, bool minimum, bool maximum) {
        if (minimum) {
            if (target < area)
                target = area;
            else
                enlarge = true;
        } else if (maximum) {
            if (area < target)
                target = area;
            else
                reduce = true;
        }
    };
    limit(targetWidth, areaWidth, flags.WidthMinimum, flags.WidthMaximum);
    limit(targetHeight, areaHeight, flags.HeightMinimum, flags.HeightMaximum);
    if (flags.Proportions && areaWidth > 0 && areaHeight > 0) {
        // Reducing goes first when one side is marked to be enlarged and the other to be reduced.
        // With neither mark set, P changes nothing.
        if (reduce) {
            const QSize fitted = FitSize(QSize(areaWidth, areaHeight),
                                         QSize(RoundHalfEvenInt(targetWidth), RoundHalfEvenInt(targetHeight)));
            targetWidth = fitted.width();
            targetHeight = fitted.height();
        } else if (enlarge) {
            const double r = double(areaWidth) / areaHeight;
            // The larger target side is kept and the other follows from the area; equal sides keep
            // the width. An area of 750 x 1050 with a target of 900 x 1200 becomes 857 x 1200.
            if (targetWidth < targetHeight)
                targetWidth = double(RoundHalfEven(targetHeight * r));
            else
                targetHeight = double(RoundHalfEven(targetWidth / r));
        }
    }

    geometry.TargetWidth = RoundHalfEvenInt(targetWidth);
    geometry.TargetHeight = RoundHalfEvenInt(targetHeight);
    geometry.Resize = resize;
    geometry.Rotation = flags.Rotation;
    const bool wholeArea = geometry.Area == QRect(QPoint(0, 0), sizing.Surface);
    // When none of this holds, the surface can be written as it is and SavePicture returns it
    // without making a picture. A trimmed area counts as a change even if the target has the
    // surface's size.
    geometry.NewPicture = resize || QSize(geometry.TargetWidth, geometry.TargetHeight) != sizing.Surface
        || sizing.DepthCode != sizing.SurfaceDepthCode || flags.ShrinkKeep || !wholeArea;
    if (!geometry.NewPicture) {
        geometry.DrawnSize = sizing.Surface;
    } else if (resize) {
        // The target is still in oversampled pixels: 1500 x 2100 at an oversample of 2 is drawn as
        // 750 x 1050. A factor of zero or less counts as 1, which keeps the division valid.
        const double oversample = sizing.Oversample > 0 ? sizing.Oversample : 1;
        geometry.DrawnSize = QSize(RoundHalfEvenInt(geometry.TargetWidth / oversample),
                                   RoundHalfEvenInt(geometry.TargetHeight / oversample));
    } else {
        geometry.DrawnSize = QSize(geometry.TargetWidth, geometry.TargetHeight);
    }
    // DrawnSize is the size before turning; a quarter turn swaps its sides, so 750 x 1050 ends as
    // 1050 x 750.
    geometry.FinalSize = geometry.Rotation == 90 || geometry.Rotation == 270 ? geometry.DrawnSize.transposed()
                                                                              : geometry.DrawnSize;
    return geometry;
}

// Finds the smallest rectangle around everything that stands out from the background, which is
// taken to be the colour of the area's top left pixel. A colour stands out when its Lab distance
// is greater than level; a distance equal to level is still background. A null rectangle means
// that nothing stands out or that the area misses the picture.
QRect FindContentRect(const QImage& picture, const QRect& area, int level)
{
    const QRect bounded = area & picture.rect();
    if (bounded.isEmpty())
        return QRect();
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb corner = pixels.pixel(bounded.topLeft());
    const TLab cornerLab = CachedRgbToLab(qRed(corner), qGreen(corner), qBlue(corner));
    // The distance of each colour once: cards have few colours.
    QHash<QRgb, bool> differs;
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is set to one value;
            // otherwise the same colour could fail the comparison or be stored twice.
            const QRgb colour = row[x] | 0xFF000000u;
            if (colour == (corner | 0xFF000000u))
                continue;
            auto found = differs.constFind(colour);
            if (found == differs.constEnd()) {
                const TLab lab = CachedRgbToLab(qRed(colour), qGreen(colour), qBlue(colour));
                found = differs.insert(colour, ColorTripleDistance(lab, cornerLab) > level);
            }
            if (!*found)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    // Both corners belong to the rectangle: left 10 and right 19 make a width of 10.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The first character is dropped without a look at it, so the text must begin with its "#".
QRgb PlainHexColour(const QString& hashAndSix)
{
    return ColourOfHex(hashAndSix.mid(1));
}

// Splits the text at each "#" and reads every part by its length: 2 for an alpha over the whole
// picture, 6 for a colour, 8 for alpha and colour, 11 or 12 with a likeness and a "G". The save
// line drops parts it cannot read, while the other form puts 0 for a bad alpha or likeness. Text
// that does not start with "#" gives no items.
QList<TTransparencyItem> ParseTransparencyItems(const QString& text, const TColourParser& parser,
                                                TTransparencyForm form)
{
    const bool saveLine = form == TTransparencyForm::SaveLine;
    QList<TTransparencyItem> items;
    qsizetype at = 0;
    const QString written = saveLine ? text.trimmed() : text;
    while (at < written.size() && written[at] == QLatin1Char('#')) {
        qsizetype end = written.indexOf(QLatin1Char('#'), at + 1);
        if (end < 0)
            end = written.size();
        const QString body = written.mid(at + 1, end - at - 1);
        // Moved on before the part is judged, because the continues below return to the loop's
        // start and would otherwise meet the same part forever.
        at = end;
        TTransparencyItem item;
        switch (body.size()) {
        case 2:
            if (!saveLine || !IsHex(body))
                continue;
            item.Global = true;
            item.Alpha = body.toInt(nullptr, 16);
            break;
        case 6:
            item.Colour = parser(QLatin1Char('#') + body);
            break;
        case 8:
        case 11:
        case 12: {
            // In "80FF0000100G" the alpha is 128, the colour FF0000, the likeness 100, and the G
            // asks for a graded edge.
            const bool hexAlpha = IsHex(body.left(2));
            if (!hexAlpha && saveLine)
                continue;
            item.Alpha = hexAlpha ? body.left(2).toInt(nullptr, 16) : 0;
            item.Colour = parser(QLatin1Char('#') + body.mid(2, 6));
            // Eight characters end with the colour, so there is no likeness to read.
            if (body.size() < 11)
                break;
            int likeness = 0;
            const bool number = TryStrToInt(body.mid(8, 3), likeness);
            if (saveLine) {
                if (!number || (body.size() == 12 && body[11].toUpper() != QLatin1Char('G')))
                    continue;
                // Here a likeness of 0 still counts as given and is compared by Lab distance; in
                // the other form 0 means that the colour must match exactly.
                item.Likeness = likeness;
                item.HasLikeness = true;
                item.Graded = body.size() == 12;
            } else {
                item.Likeness = number ? likeness : 0;
                item.HasLikeness = item.Likeness > 0;
                item.Graded = body.size() == 12 && body[11] == QLatin1Char('G');
            }
            break;
        }
        default:
            continue;
        }
        items.append(item);
    }
    return items;
}

// Sets the alpha of each pixel from the items, in place. The items are tried in order against the
// pixel's own colour and a later match overrides an earlier one, so a global alpha put last wins
// over the colours before it. A pixel that no item matches keeps its alpha.
void ApplyTransparency(QImage& picture, const QList<TTransparencyItem>& items)
{
    // Straight alpha is needed: with premultiplied pixels a new alpha byte would also change the
    // colour it stands for.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QList<TLab> labs;
    // Global items get an entry too, unused, so that labs and items share their indexes.
    for (const TTransparencyItem& item : items)
        labs.append(CachedRgbToLab(qRed(item.Colour), qGreen(item.Colour), qBlue(item.Colour)));
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = row[x];
            int alpha = qAlpha(pixel);
            for (qsizetype i = 0; i < items.size(); ++i) {
                const TTransparencyItem& item = items[i];
                if (item.Global) {
                    alpha = item.Alpha;
                } else if (item.HasLikeness) {
                    const int distance =
                        ColorTripleDistance(CachedRgbToLab(qRed(pixel), qGreen(pixel), qBlue(pixel)), labs[i]);
                    if (distance <= item.Likeness) {
                        // A graded item runs from its own alpha at distance 0 up to 255 at the
                        // likeness: alpha 128, likeness 20 and distance 10 give 64 + 128 = 192.
                        // The test for a likeness above 0 avoids a division by zero on an exact
                        // match.
                        alpha = item.Graded && item.Likeness > 0
                            ? RoundHalfEvenInt(double(distance) * (255 - item.Alpha) / item.Likeness) + item.Alpha
                            : item.Alpha;
                    }
                } else if ((pixel & 0x00FFFFFFu) == (item.Colour & 0x00FFFFFFu)) {
                    alpha = item.Alpha;
                }
            }
            row[x] = (pixel & 0x00FFFFFFu) | (QRgb(qBound(0, alpha, 255)) << 24);
        }
    }
}

// Replaces the picture's alpha by that of a PNG mask, stretched to the picture's size. False
// leaves the picture as it was: the mask cannot be read, is no PNG, or has no alpha channel. A
// palette PNG is refused even if it has transparent entries.
bool ApplyMask(QImage& picture, const QString& maskFile)
{
    // The colour type byte of the PNG header: 4 grey and alpha, 6 colour
    // and alpha.
    QFile file(maskFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The colour type is byte 25, after the 8 bytes of signature, 8 of chunk length and name, 8 of
    // width and height and 1 of bit depth.
    const QByteArray head = file.read(26);
    file.close();
    if (head.size() < 26 || !head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) || (head[25] != 4 && head[25] != 6))
        return false;
    const QImage mask = QImage(maskFile).convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull() || picture.isNull())
        return false;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        // Takes the nearest mask row above: row 525 of 1050 reads row 50 of a mask 100 high. The
        // 64-bit product cannot overflow for large pictures.
        const int my = int(qint64(y) * mask.height() / height);
        const auto* maskRow = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int mx = int(qint64(x) * mask.width() / width);
            row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(qAlpha(maskRow[mx])) << 24);
        }
    }
    return true;
}

// Replaces "&#x" with exactly four hexadecimal digits and ";" by that UTF-16 unit, so "&#x0041;"
// becomes "A". Other forms, such as "&#x41;", stay as they are written.
QString DecodeHexEntities(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 3) == QLatin1String("&#x") && i + 7 < text.size() && text[i + 7] == QLatin1Char(';')
            && IsHex(text.mid(i + 3, 4))) {
            result += QChar(char16_t(text.mid(i + 3, 4).toUInt(nullptr, 16)));
            // Seven here and one from the loop skip the eight characters of the entity.
            i += 7;
            continue;
        }
        result += text[i];
    }
    return result;
}

// Gives the type for the name's extension. The name itself changes when the extension is unknown:
// "card.webp" becomes "card.bmp", so the name and the content of the file agree.
TSaveType SaveTypeOfName(QString& fileName)
{
    static const struct {
        const char* Extension;
        TSaveType Type;
    } types[] = {{".bmp", TSaveType::Bmp},  {".jpg", TSaveType::Jpeg}, {".jpeg", TSaveType::Jpeg},
                 {".png", TSaveType::Png},  {".gif", TSaveType::Gif},  {".tif", TSaveType::Tiff},
                 {".tiff", TSaveType::Tiff}, {".pdf", TSaveType::Pdf}};
    const QString extension = LowerFileExt(fileName);
    for (const auto& entry : types) {
        if (extension == QLatin1String(entry.Extension))
            return entry.Type;
    }
    fileName = fileName.left(fileName.size() - extension.size()) + QStringLiteral(".bmp");
    return TSaveType::Bmp;
}

// Makes the pixels to be saved: crops to the area, scales, turns, then reduces the depth. The
// result may share its memory with the surface, and a null picture means that there is nothing to
// draw. The geometry is handed out in both cases, since the caller looks at its target size.
QImage SavePicture(const QImage& surface, const TSaveRequest& request, TSaveGeometry* geometryOut)
{
    TSaveSizing sizing;
    // Copies the part of the request that both types inherit; the fields set after it come from
    // the surface.
    static_cast<TSaveSize&>(sizing) = request;
    sizing.Surface = surface.size();
    sizing.SurfaceDepthCode = DepthCodeOf(surface);
    if (request.WholeSurface) {
        sizing.Area = surface.rect();
        sizing.TargetWidth = surface.width();
        sizing.TargetHeight = surface.height();
    }
    if (request.Flags.Shrink || request.Flags.ShrinkKeep) {
        const QRect content = FindContentRect(surface, sizing.Area, request.ShrinkLevel);
        // A surface of one plain colour has no content, and then the whole area is kept instead of
        // an empty one.
        if (content.width() > 0 && content.height() > 0)
            sizing.Area = content;
    }
    const TSaveGeometry geometry = ComputeSaveGeometry(sizing);
    if (geometryOut)
        *geometryOut = geometry;
    if (!geometry.NewPicture)
        return surface;
    if (geometry.DrawnSize.isEmpty())
        return QImage();
    // A conversion already makes a picture of its own: the whole surface in
    // another format is not copied a second time. An opaque card no painter
    // draws on any more is its own RGB32 picture, not copied at all.
    const bool converted = surface.format() != QImage::Format_RGB32;
    QImage area;
    if (converted && geometry.Area == surface.rect()) {
        area = SharedOpaqueRgb32(surface);
        if (area.isNull())
            area = surface.convertToFormat(QImage::Format_RGB32);
    } else {
        area = surface.convertToFormat(QImage::Format_RGB32).copy(geometry.Area);
    }
    const Qt::TransformationMode mode =
        geometry.Resize && request.SmoothScaling ? Qt::SmoothTransformation : Qt::FastTransformation;
    QImage drawn = area.size() == geometry.DrawnSize
        ? area
        : area.scaled(geometry.DrawnSize, Qt::IgnoreAspectRatio, mode);
    // Turning comes after scaling because DrawnSize is measured before the turn.
    if (geometry.Rotation != 0)
        drawn = drawn.transformed(QTransform().rotate(geometry.Rotation));
    return ToDepth(drawn.convertToFormat(QImage::Format_RGB32), request.DepthCode);
}

namespace {

// What SAVE writes, made on the build's thread: the file, its type and the
// picture; nothing to write when Picture is null (Result says why, or the
// size was zero).
struct TSavePlan {
    TSaveResult Result;
    TSaveType Type = TSaveType::Bmp;
    QImage Picture;
};

// Does everything short of encoding: cleans the name, resolves the path, makes the pixels and
// creates the folder. Each early return leaves Picture null, which tells the writing half to do
// nothing.
TSavePlan PlanCardImage(const QImage& surface, const TSaveRequest& request)
{
    TSavePlan plan;
    TSaveResult& result = plan.Result;
    // Entities are decoded before the name is cleaned and checked, so the characters they stand
    // for go through the same steps as typed ones.
    QString name = DecodeHexEntities(request.FileName.trimmed());
    name = SafeOutputPath(SafeFileName(name, true));
    plan.Type = SaveTypeOfName(name);
    if (name.isEmpty() || QFileInfo(name).fileName().isEmpty()) {
        result.Error = QStringLiteral("No file name");
        return plan;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20) {
            result.Error = QStringLiteral("A control character in the file name <") + name + QLatin1Char('>');
            return plan;
        }
    }
    const TOutputPath output = ResolveOutputPath(name, request.OutputFolder, request.DataPart);
    if (!output.Refusal.isEmpty()) {
        result.Error = output.Refusal;
        return plan;
    }
    const QString file = output.Path;
    result.File = file;

    TSaveGeometry geometry;
    QImage picture = SavePicture(surface, request, &geometry);
    // Left without an error, since a size of zero is not a failure. It is tested before the folder
    // is made, so such a save leaves no empty folder behind.
    if (geometry.TargetWidth == 0 || geometry.TargetHeight == 0 || picture.isNull())
        return plan;
    QStringList created;
    QString reason;
    if (!MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason)) {
        result.Error = QStringLiteral("Unable to create folder <") + QFileInfo(file).absolutePath()
            + QStringLiteral(">: ") + reason;
        return plan;
    }
    plan.Picture = picture;
    return plan;
}

// Writes the planned picture; fills the result.
void WritePlannedPicture(TSavePlan& plan, const TSaveRequest& request)
{
    TSaveResult& result = plan.Result;
    // The result keeps what the planning put there, including its error.
    if (plan.Picture.isNull())
        return;
    QString error;
    if (!WritePictureFile(plan.Picture, result.File, plan.Type, request, result.Messages, &error)) {
        result.Error = error.isEmpty() ? UnableToCreate(result.File, QString()) : error;
        return;
    }
    result.Written = true;
    // Set after success, so a save that failed names no file to be packed or deleted.
    result.ZipName = request.ZipName.trimmed();
    result.DeleteAtEnd = request.Flags.DeleteAtEnd;
}

// The files some queue still writes, by absolute path (a file saved twice
// counts twice).
struct TPendingPictureFiles {
    std::mutex Lock;
    std::condition_variable Written;
    QHash<QString, int> Files;
    // Changed under the lock but readable without it, which lets WaitForPictureWrite return
    // quickly when nothing is being written.
    std::atomic<int> Count{0};

    static TPendingPictureFiles& Instance()
    {
        // Never destroyed: queue threads may still end while the program ends.
        static auto* pending = new TPendingPictureFiles;
        return *pending;
    }
    void Add(const QString& file)
    {
        std::lock_guard<std::mutex> guard(Lock);
        ++Files[file];
        ++Count;
    }
    void Remove(const QString& file)
    {
        {
            std::lock_guard<std::mutex> guard(Lock);
            const auto found = Files.find(file);
            // A file queued twice goes from 2 to 1 at its first write and stays listed until the
            // second is done.
            if (found != Files.end() && --found.value() == 0)
                Files.erase(found);
            --Count;
        }
        // Wakes all waiters, because each may wait for a different file, and does so after the
        // lock is released so that they can take it at once.
        Written.notify_all();
    }
};

} // namespace

TSaveResult SaveCardImage(const QImage& surface, const TSaveRequest& request)
{
    TSavePlan plan = PlanCardImage(surface, request);
    WritePlannedPicture(plan, request);
    return plan.Result;
}

struct TPictureWriteQueue::THeld {
    // Hands the held picture to the queue, copied first when asked.
    std::function<void(bool copy)> Go;
};

TPictureWriteQueue::TPictureWriteQueue(int bound) : m_jobs(std::make_unique<TJobQueue>(bound)) {}

// A build on its own gets the default bound. Among several, 8 builds on 8 processors get
// kProcessorsBusyBound and 4 on 8 get kBesideOthersBound.
int TPictureWriteQueue::BoundFor(bool oneOfMany, int buildsAtOnce, int processors)
{
    if (!oneOfMany)
        return kDefaultBound;
    return buildsAtOnce >= processors ? kProcessorsBusyBound : kBesideOthersBound;
}

TPictureWriteQueue::~TPictureWriteQueue()
{
    // Held pictures are queued first and then waited for, so that no save is lost and no job
    // outlives the queue.
    Release(true);
    m_jobs->Wait();
}

namespace {

// Hands the plan to the queue's thread; the file counts as being written
// until it is.
void QueuePlan(TJobQueue& jobs, std::shared_ptr<TSavePlan> plan, const TSaveRequest& request,
               std::function<void(const TSaveResult&)> done)
{
    QString pending;
    // A plan without a picture is still queued, so that done hears of its error, but no file is
    // listed for it.
    if (!plan->Picture.isNull()) {
        pending = QFileInfo(plan->Result.File).absoluteFilePath();
        // Listed before the job starts; done inside the job, a wait right after this call could
        // miss the file.
        TPendingPictureFiles::Instance().Add(pending);
    }
    jobs.Start(
        [plan, request, pending] {
            // Catching here lets the steps below still run, so a write that ran out of memory does
            // not leave its file listed and its waiters blocked.
            try {
                WritePlannedPicture(*plan, request);
            } catch (const std::bad_alloc&) {
                plan->Result.Written = false;
                plan->Result.Error = UnableToCreate(plan->Result.File, QStringLiteral("Out of memory"));
            }
            // The picture's memory goes back before the next file is taken.
            plan->Picture = QImage();
            if (!pending.isEmpty())
                TPendingPictureFiles::Instance().Remove(pending);
        },
        [plan, done = std::move(done)] {
            if (done)
                done(plan->Result);
        });
}

} // namespace

void TPictureWriteQueue::Save(const QImage& surface, const TSaveRequest& request,
                              std::function<void(const TSaveResult&)> done)
{
    // The surface may be drawn on at once: the file gets the pixels of now.
    SaveHolding(surface, request, std::move(done));
    // Pictures held earlier go as well and ahead of this one, since the list keeps the order of
    // the calls.
    Release(true);
}

// Just the address of the surface is kept, so the surface must stay alive until the hold ends.
// SurfaceChanges has to come before further drawing on it, or the file would show the later
// pixels.
void TPictureWriteQueue::SaveHolding(const QImage& surface, const TSaveRequest& request,
                                     std::function<void(const TSaveResult&)> done)
{
    // The picture is made when the hold ends: with the painter still open,
    // a copy of the surface; with the card done, from the surface's own
    // pixels where they serve as they are.
    m_held.push_back({[this, source = &surface, request, done = std::move(done)](bool copy) mutable {
        auto plan = std::make_shared<TSavePlan>();
        // Equal pixel addresses mean that the plan shares the surface's memory and needs a copy; a
        // picture that was scaled or converted has its own and is left alone.
        try {
            *plan = PlanCardImage(*source, request);
            // A queue that writes at once is done with the pixels before
            // anything draws on them again.
            if (copy && m_jobs->Bound() > 0 && !plan->Picture.isNull()
                && plan->Picture.constBits() == source->constBits())
                plan->Picture = plan->Picture.copy();
        } catch (const std::bad_alloc&) {
            // Without a picture the job writes nothing and done receives the error.
            plan->Picture = QImage();
            plan->Result.Error = UnableToCreate(plan->Result.File, QStringLiteral("Out of memory"));
        }
        QueuePlan(*m_jobs, std::move(plan), request, std::move(done));
    }});
}

void TPictureWriteQueue::SurfaceChanges()
{
    Release(true);
}

void TPictureWriteQueue::SurfaceDone()
{
    // The planned picture may go on sharing the surface's pixels while the queue writes it, so
    // this is for a surface whose painter has finished.
    Release(false);
}

void TPictureWriteQueue::Release(bool copy)
{
    if (m_held.empty())
        return;
    // The list is emptied before any entry runs, so a call back into this object neither hands out
    // an entry twice nor changes the list being walked.
    std::vector<THeld> held;
    held.swap(m_held);
    for (THeld& entry : held)
        entry.Go(copy);
}

void TPictureWriteQueue::Write(const QImage& picture, const QString& file, TSaveType type,
                               const TSaveRequest& request, std::function<void(const TSaveResult&)> done)
{
    // Held saves were asked for earlier, so they enter the queue before this picture.
    Release(true);
    auto plan = std::make_shared<TSavePlan>();
    plan->Type = type;
    plan->Result.File = file;
    plan->Picture = picture;
    // The null picture makes the job skip the writing, and this error reaches done.
    if (picture.isNull())
        plan->Result.Error = UnableToCreate(file, QStringLiteral("No picture"));
    QueuePlan(*m_jobs, std::move(plan), request, std::move(done));
}

void TPictureWriteQueue::Then(std::function<void()> finish)
{
    Release(true);
    // The job itself does nothing; finish travels through the queue as the completion of a save
    // does.
    m_jobs->Start([] {}, std::move(finish));
}

void TPictureWriteQueue::Collect()
{
    Release(true);
    m_jobs->Collect();
}

void TPictureWriteQueue::Wait()
{
    Release(true);
    m_jobs->Wait();
}

// Pictures still held are not counted, because they have not reached the job queue yet.
int TPictureWriteQueue::Pending() const
{
    return m_jobs->Pending();
}

int TPictureWriteQueue::MostPending() const
{
    return m_jobs->MostPending();
}

// Blocks until no queue has the file left to write. A picture still held is not listed, so its
// queue must release it before this can wait for it.
void WaitForPictureWrite(const QString& fileName)
{
    TPendingPictureFiles& pending = TPendingPictureFiles::Instance();
    if (pending.Count.load() == 0)
        return;
    // Made absolute in the same way as when the file was listed, since the table is searched by
    // that text.
    const QString file = QFileInfo(fileName).absoluteFilePath();
    std::unique_lock<std::mutex> guard(pending.Lock);
    pending.Written.wait(guard, [&] { return !pending.Files.contains(file); });
}

// Encodes the picture in the given type. Transparency and masks have an effect for PNG and GIF;
// the other types leave them out. Messages collect remarks about a file that may still be written,
// while false with an error means that it was not.
bool WritePictureFile(const QImage& picture, const QString& file, TSaveType type, const TSaveRequest& request,
                      QStringList& messages, QString* error)
{
    // At least 1, because the PDF page size is divided by it: 0.3 becomes 1, 299.6 becomes 300.
    const int dpi = qMax(1, RoundHalfEvenInt(request.Dpi));
    const bool transparency = !request.Transparency.isEmpty() || !request.MaskFile.isEmpty();

    bool written = false;
    switch (type) {
    case TSaveType::Bmp:
        written = WriteBmp(picture, file, dpi, error);
        break;
    case TSaveType::Png: {
        // A card is written from its own pixels (without a palette, the PNG
        // writer converts premultiplied and RGB32 rows that are not opaque
        // as it goes); a mask or a transparency changes a copy.
        QImage withAlpha;
        if (request.MaskFile.isEmpty() && request.Transparency.isEmpty()) {
            const bool ownRows = picture.format() == QImage::Format_ARGB32_Premultiplied
                || picture.format() == QImage::Format_RGB32;
            withAlpha = ownRows && PngPaletteBits(request.DepthCode) == 0 ? picture : OpaqueAsStraight(picture);
        }
        // Still null when a mask or transparency is asked for, or when no straight picture could
        // be had above; the conversion then gives ARGB32 pixels that can be changed.
        if (withAlpha.isNull()) {
            const bool opaque = request.OpaqueCard && picture.format() == QImage::Format_ARGB32_Premultiplied;
            withAlpha = (opaque ? OpaqueRgb32(picture) : picture).convertToFormat(QImage::Format_ARGB32);
        }
        // An unusable mask adds a message but does not stop the PNG. The mask goes first, so
        // transparency items override its alpha where they match.
        if (!request.MaskFile.isEmpty() && !ApplyMask(withAlpha, request.MaskFile))
            messages.append(QStringLiteral("Mask file does not contain transparency info."));
        if (!request.Transparency.isEmpty())
            ApplyTransparency(withAlpha, request.Transparency);
        TPngOptions options;
        options.PaletteBits = PngPaletteBits(request.DepthCode);
        options.Alpha = true;
        options.OpaqueRows = request.OpaqueCard;
        options.Dpi = dpi;
        if (request.PngCompression) {
            options.Level = request.PngLevel;
            options.Filter = request.PngFilter;
        }
        written = WritePng(withAlpha, file, options, error);
        break;
    }
    case TSaveType::Gif: {
        std::optional<QRgb> transparent;
        // This writer takes a single transparent colour, so the alphas and the mask's content are
        // not used: the first item with a colour gives it, and white stands in when there is a
        // mask or a global alpha alone.
        if (transparency) {
            transparent = qRgb(255, 255, 255);
            for (const TTransparencyItem& item : request.Transparency) {
                if (!item.Global) {
                    transparent = item.Colour;
                    break;
                }
            }
        }
        written = WriteGif(picture, file, transparent, error);
        break;
    }
    case TSaveType::Tiff:
        written = SaveTiff(picture, file, !request.Flags.Cmyk, dpi, error);
        break;
    case TSaveType::Pdf:
        written = WritePdf(picture, file, dpi, error);
        break;
    case TSaveType::Jpeg:
        // This way takes just the resolution; the quality, colour space and profile of the request
        // apply to the other one.
        if (request.Flags.AlternativeJpeg) {
            written = SaveJpegDpi(picture, file, dpi, error);
        } else {
            TJpegOptions options;
            options.ColorSpace = request.CardCmyk ? TJpegColorSpace::Cmyk : request.JpegColorSpace;
            options.Quality = request.JpegQuality;
            // The resolution goes into the file as it is written (JFIF or EXIF).
            options.Dpi = dpi;
            // A profile that is missing or cannot be opened is left out, and the JPEG is written
            // without it.
            if (!request.CmykProfile.isEmpty() && QFileInfo(request.CmykProfile).isFile()) {
                QFile profile(request.CmykProfile);
                if (profile.open(QIODevice::ReadOnly))
                    options.IccProfile = profile.readAll();
            }
            written = WriteJpeg(picture, file, options, error);
        }
        break;
    }
    // A writer may fail without saying why; the caller then still gets a text naming the file.
    if (!written && error && error->isEmpty())
        *error = UnableToCreate(file, QString());
    return written;
}
