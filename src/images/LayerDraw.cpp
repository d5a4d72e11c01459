/*
 * Scales layer rectangles about their centre and draws a layer through the image compositor,
 * turning a copy of it first when there is an angle.
 */
#include "images/LayerDraw.h"

#include "images/ArgbPixels.h"
#include "images/BitmapRotation.h"
#include "images/ImageCompositor.h"
#include "images/KeyTransparency.h"
#include "toolkit/NumberText.h"

namespace {

// (length - Round(percent * (stored * length / 100) / 100)) div 2.
int Inset(int length, double percent, double stored)
{
    // A length of 101 at 50 percent of 100 gives 50.5, rounded to 50, so the inset is 51 div 2 =
    // 25. Percents above 100 make the inset negative and the rectangle grows.
    return int((qint64(length) - RoundHalfEven(percent * (stored * length / 100) / 100)) / 2);
}

} // namespace

TRect ScaleLayerWidth(const TRect& rect, double percent, double stored)
{
    const int d = Inset(rect.Width(), percent, stored);
    return TRect{rect.Left + d, rect.Top, rect.Right - d, rect.Bottom};
}

TRect ScaleLayerHeight(const TRect& rect, double percent, double stored)
{
    const int d = Inset(rect.Height(), percent, stored);
    return TRect{rect.Left, rect.Top + d, rect.Right, rect.Bottom - d};
}

QString DrawLayerPicture(QImage& target, const QImage& source, const TRect& sourceRect, const TRect& destRect,
                         double angle, const TDrawParams& draw, const TPictureOptions& options)
{
    // An empty source gives the same empty string as a success, so callers report nothing.
    if (source.isNull())
        return QString();
    QImage picture = source;
    if (angle != 0) {
        // The turn works on its own copy; the key colour is read from that copy before it is
        // turned.
        picture = WithoutAlpha(source).copy();
        const TPictureStyle& style = options.Style();
        RotateGdiPlus(picture, KeyColorOfBitmap(picture, style.ChromaKeyMode, style.ChromaKeyColors), false, angle);
    }
    TImageDraw request;
    request.SrcRect = sourceRect;
    request.DestRect = destRect;
    request.Transparent = true;
    request.Draw = draw;
    return DrawImage(target, picture, request, options);
}
