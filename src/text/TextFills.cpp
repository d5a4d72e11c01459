/*
 * Replaces the key colour in a picture's area by a fill style, through an installed painter or a
 * plain one-colour fallback, and hands a text's background colour to the picture options as a
 * chroma key.
 */
#include "text/TextFills.h"

#include "deck/TCardRun.h"
#include "images/PictureOptions.h"
#include "toolkit/ColorTimeGeometry.h"

#include <atomic>

namespace {

std::atomic<TFillStylePainter> installed{nullptr};

void FirstColourFill(TCardContext&, QImage& picture, const TRect& area, const QString& fill, TColor key)
{
    // Cut to the picture, so the loops never touch a pixel outside it.
    const QRect inside = QRect(area.Left, area.Top, area.Width(), area.Height()) & picture.rect();
    if (inside.isEmpty())
        return;
    const QRgb keyPixel = qRgb(ColorRed(key), ColorGreen(key), ColorBlue(key));
    // Only the first seven characters are read; the rest of the style is ignored.
    const TColor colour = HexToColor(fill.left(7));
    const QRgb colourPixel = qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) == keyPixel)
                picture.setPixel(x, y, colourPixel);
}

} // namespace

TFillStylePainter InstallFillStylePainter(TFillStylePainter painter)
{
    // The previous painter is returned so that the caller can put it back; installing null brings
    // back the fallback.
    return installed.exchange(painter);
}

void PaintFillStyle(TCardContext& context, QImage& picture, const TRect& area, const QString& fill, TColor key)
{
    // Loaded once, so the pointer tested is the one called even if another is installed meanwhile.
    const TFillStylePainter painter = installed.load();
    (painter ? painter : FirstColourFill)(context, picture, area, fill, key);
}

void KeyOutTextBackground(TCardRun& run, TColor back, TPictureOptions& options)
{
    if (run.TextKeyColors.empty())
        run.TextKeyColors.push_back(back);
    // Only the first key is replaced, so backgrounds of successive texts do not pile up; further
    // keys and existing levels stay.
    run.TextKeyColors.front() = back;
    if (run.TextKeyLevels.empty())
        run.TextKeyLevels.push_back(0);
    options.EditStyle().ChromaKeyColors = run.TextKeyColors;
    options.EditStyle().ChromaKeyLevels = run.TextKeyLevels;
}
