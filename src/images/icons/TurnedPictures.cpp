/*
 * Hands out a picture's pixels as they are when nothing has to change, and otherwise turns or
 * smooths them once under a cache key, so that later calls with the same settings reuse the
 * result.
 */
#include "images/icons/TurnedPictures.h"

#include "engine/TCardContext.h"
#include "images/BitmapHelpers.h"
#include "images/ImageDirective.h"
#include "images/KeyTransparency.h"
#include "shell/TDMBase.h"

QImage DrawnPicture(TCardContext& c, TPictureCache& cache, const TPictureHandle& picture, bool withAlpha, double angle,
                  bool smooth)
{
    // Smoothing applies to opaque pixels alone, so an unturned picture with alpha takes this short
    // way even when smooth is set.
    if (angle == 0 && !(smooth && !withAlpha))
        return withAlpha ? picture->Pixels : picture->Opaque();
    TCardRun& run = c.Run();
    const bool fast = c.Settings().Main.FastRotate;
    const TColor keyColor = withAlpha ? 0 : KeyColorOfBitmap(picture->Opaque(), run.ChromaKeyMode, run.ChromaKeyColors);
    // Whatever alters the pixels is part of the key; 17 significant digits keep any two different
    // angles apart.
    const QString key = QStringLiteral("turned|%1|%2|%3|%4|%5|%6")
                            .arg(picture->Serial)
                            .arg(int(withAlpha))
                            .arg(angle, 0, 'g', 17)
                            .arg(int(fast))
                            .arg(int(smooth))
                            .arg(keyColor);
    const TPictureHandle made = cache.Derived(key, [&] {
        TDecodedPicture turned;
        const QImage& base = withAlpha ? picture->Pixels : picture->Opaque();
        turned.Pixels = angle == 0 ? base : TurnedPicture(base, withAlpha, angle, run, fast);
        if (!turned.Pixels.isNull() && smooth && !withAlpha) {
            turned.Pixels = turned.Pixels.convertToFormat(QImage::Format_RGB32);
            SmoothBitmap(turned.Pixels);
        }
        // A null image is stored as a failure.
        if (turned.Pixels.isNull())
            turned.Failure = TPictureFailure::TooLarge;
        return turned;
    });
    return made->Pixels;
}

