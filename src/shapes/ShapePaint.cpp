/*
 * Builds the brush that fills shape insides, and the picture such a brush may carry.
 * MakeBrushImage reads a file, turns its key colour into the background where asked, and stretches
 * the result to the wanted size. ShapeBrush prefers a picture over hatch and colour. A null image
 * means failure, and ShapeBrush then falls back to the style number.
 */
#include "shapes/ShapePaint.h"

#include "platform/BitmapLimits.h"
#include "toolkit/NumberText.h"

#include <QImageReader>
#include <QPainter>

QBrush ShapeBrush(TColor colour, const TDeckBrush& brush)
{
    if (!brush.BrushImage.isNull())
        return QBrush(brush.BrushImage);
    // The hatch styles by their number: 2 horizontal, 3 vertical, 4 "\",
    // 5 "/", 6 squares, 7 squares turned by 45 degrees.
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,
                                                 Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
    // Number 1 fills nothing; numbers past the table paint solid, as 0 does.
    const Qt::BrushStyle style = brush.BrushMode < std::size(kStyles) ? kStyles[brush.BrushMode] : Qt::SolidPattern;
    return QBrush(ToQColor(colour), style);
}

namespace {

// The picture's key colour by the CHROMAKEY mode.
QRgb PictureKey(const QImage& picture, const TDeckDrawingState& state)
{
    const int w = picture.width();
    const int h = picture.height();
    switch (state.ChromaKeyMode) {
    case kKeyColorList:
        // An empty colour list falls back to the top left pixel, as the default does.
        if (!state.ChromaKeyColors.empty())
            return ToQColor(state.ChromaKeyColors.front()).rgb();
        return picture.pixel(0, 0);
    case kKeyTopRight: return picture.pixel(w - 1, 0);
    case kKeyBottomLeft: return picture.pixel(0, h - 1);
    case kKeyBottomRight: return picture.pixel(w - 1, h - 1);
    case kKeyCenter: return picture.pixel(w / 2, h / 2);
    default: return picture.pixel(0, 0);
    }
}

} // namespace

QImage MakeBrushImage(const QString& file, int width, TColor background, bool proportional, bool transparent,
                      int height, const TDeckDrawingState& state)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QImage();
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // A 200 x 100 picture at width 50 gets height 25. A very flat one can round to 0, which the
    // next test refuses.
    if (proportional || height == 0)
        height = RoundHalfEvenInt(double(width) * picture.height() / picture.width());
    if (width <= 0 || height <= 0 || BitmapTooLarge(width, height))
        return QImage();
    // Keying comes before the stretch, so it compares the picture's own pixels, and the key is
    // read before any pixel changes.
    if (transparent) {
        const QRgb key = PictureKey(picture, state) | 0xFF000000u;
        const QRgb fill = ToQColor(background).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if ((row[x] | 0xFF000000u) == key)
                    row[x] = fill;
            }
        }
    }
    QImage result(width, height, QImage::Format_RGB32);
    result.fill(ToQColor(background));
    QPainter painter(&result);
    painter.drawImage(QRect(0, 0, width, height), picture);
    return result;
}
