/*
 * Turns the flag letters of a picture line into two rectangles: the part of the picture to take
 * and the place it goes. The letters are read once into booleans and a count, which the fitting
 * then tests. FitImage rewrites its TImageFit in place, each step starting from what the step
 * before left, so the order of the steps decides the result. Nothing is kept between calls.
 */
#include "images/ImageFitting.h"

#include "images/RotatedRects.h"
#include "toolkit/NumberText.h"

TImageFlags TImageFlags::Of(const QString& flags)
{
    TImageFlags f;
    const auto has = [&flags](char letter) { return flags.contains(QLatin1Char(letter)); };
    f.Transparent = has('T');
    f.Smooth = int(flags.count(QLatin1Char('A')));
    f.Proportional = has('P');
    f.NaturalSize = has('D');
    f.Grey = has('G');
    f.Texture = has('X');
    f.MirrorH = has('H');
    f.MirrorV = has('V');
    f.PngAlpha = has('N');
    f.Grow = has('R');
    f.CropFill = has('C');
    f.Up = has('U');
    f.East = has('E');
    f.South = has('S');
    f.West = has('W');
    f.Exif = has('I');
    f.AltJpeg = has('J');
    f.CropPart = has('O');
    return f;
}

void PlacementCentre(const TImageFlags& flags, int n, int m, int w, int h, double& locX, double& locY)
{
    // Example: n = 20 in w = 100 takes 20 %, so E puts the centre at 90 and W at 10. With opposite
    // flags the later test wins, S over U and W over E.
    locX = 50;
    locY = 50;
    // Real divisions: an empty rectangle gives an infinite share, which
    // rounds to 0 where it is used.
    if (flags.Up)
        locY = m * 100.0 / h / 2;
    if (flags.East)
        locX = 100 - n * 100.0 / w / 2;
    if (flags.South)
        locY = 100 - m * 100.0 / h / 2;
    if (flags.West)
        locX = n * 100.0 / w / 2;
}

TRect GrowForTurn(const TRect& rect, int dw, int dh, double angle)
{
    const TRect turned = RotatedRectBounds(TRect{0, 0, dw, dh}, angle);
    // The growth on one side is measured in picture pixels, then scaled to the rectangle. If a 100
    // x 50 picture has turned bounds of 50 x 100, a 200 x 100 rectangle gets gx = -50 and gy = 50,
    // so it can shrink too. A zero size skips the division.
    const int gx = dw != 0 ? RoundHalfEvenInt((turned.Width() - dw) / 2.0 * rect.Width() / dw) : 0;
    const int gy = dh != 0 ? RoundHalfEvenInt((turned.Height() - dh) / 2.0 * rect.Height() / dh) : 0;
    return TRect{rect.Left - gx, rect.Top - gy, rect.Right + gx, rect.Bottom + gy};
}

namespace {

// The fitted rectangle moved back by its centring gap towards the side the
// flags name: U to the old top, else S as far down; E as far right, else W
// to the old left.
TRect Align(const TRect& old, const TRect& fitted, const TImageFlags& flags)
{
    const int gx = fitted.Left - old.Left;
    const int gy = fitted.Top - old.Top;
    int dx = 0;
    int dy = 0;
    // Fitted to 25..75 in an old 0..100, U gives 0..50 and S gives 50..100. Here U wins over S and
    // E over W, the reverse of PlacementCentre.
    if (flags.Up)
        dy = -gy;
    else if (flags.South)
        dy = gy;
    if (flags.East)
        dx = gx;
    else if (flags.West)
        dx = -gx;
    return ShiftRect(fitted, dx, dy);
}

} // namespace

void FitImage(TImageFit& fit, const TImageFlags& flags, int dw, int dh, double angle, int fileDpi, int deckDpi,
              int targetDpi, const TImageCrop& crop)
{
    if (flags.Proportional && !flags.CropPart)
        fit.Dest = Align(fit.Dest, FitRotatedRect(fit.Dest, TRect{0, 0, dw, dh}, angle), flags);
    // Uses the destination as P has just left it, so this must follow the step above.
    if (flags.CropFill && !flags.CropPart)
        fit.Src = Align(fit.Src, FitRotatedRect(fit.Src, fit.Dest, 0), flags);
    if (flags.NaturalSize)
        fit.Dest = FitRotatedRectAtDpi(fit.Dest, TRect{0, 0, dw, dh}, fileDpi > 0 ? fileDpi : deckDpi, flags.West,
                                       flags.South, flags.East, flags.Up, targetDpi, angle);
    if (flags.CropPart) {
        // Both sizes are read before Src is replaced. X = 25 and Width = 50 of a 200 pixel wide
        // source give 50..150.
        const double sw = fit.Src.Width();
        const double sh = fit.Src.Height();
        fit.Src = TRect{RoundHalfEvenInt(sw * crop.X / 100), RoundHalfEvenInt(sh * crop.Y / 100),
                        RoundHalfEvenInt((crop.X + crop.Width) * sw / 100),
                        RoundHalfEvenInt((crop.Y + crop.Height) * sh / 100)};
        // P was held back above for this: the destination has to take the shape of the cropped
        // part, not of the whole picture.
        if (flags.Proportional)
            fit.Dest = FitRotatedRect(fit.Dest, fit.Src, 0);
        if (flags.CropFill)
            fit.Src = FitRotatedRect(fit.Src, fit.Dest, 0);
    }
}
