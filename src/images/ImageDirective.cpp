/*
 * Draws the picture a directive line names onto the card, from reading the parameters to handing
 * the pixels to the compositor. The line's values are collected first, then the file is found and
 * taken from the shared picture cache, laid out on a canvas of its own if the line places it,
 * turned, smoothed or greyed, fitted to the rectangle and drawn. Placed, stretched and
 * level-weighted pictures go back into that cache under text keys, so a key has to name everything
 * that shapes its pixels. Failures are reported against the line and leave the card without the
 * picture.
 */
#include "images/ImageDirective.h"

#include "deck/THintView.h"
#include "engine/TCardContext.h"
#include "images/ArgbPixels.h"
#include "images/BitmapHelpers.h"
#include "images/BitmapRotation.h"
#include "images/ColorStatistics.h"
#include "images/DeckPictureOptions.h"
#include "images/ImageCompositor.h"
#include "images/ImageFitting.h"
#include "images/KeyTransparency.h"
#include "images/PictureDecoders.h"
#include "images/PictureLookup.h"
#include "images/PlacedPictures.h"
#include "images/RotatedRects.h"
#include "platform/BitmapLimits.h"
#include "platform/Downloads.h"
#include "platform/PathSafety.h"
#include "platform/PictureFiles.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

namespace {

// The hint shown when a line asks for the key colour and the PNG alpha at once.
constexpr int kHintTransparentAndAlpha = 18;
// The resolution a placed picture has when its file gives none.
constexpr int kPlacedDefaultDpi = 300;

// What a line gives for the card, read in the order the parameters come.
struct TImageLine {
    QString Name;
    TRect Rect;          // the parameter rectangle
    int Width = 0;       // its size, read as a size (the placement's canvas)
    int Height = 0;
    QString FlagText;
    TImageFlags Flags;
    // Filled from the texture and skew parameters when the CropPart flag is set; those parameters
    // then have no other meaning.
    TImageCrop Crop;
    int TextureWidth = 0;
    int TextureHeight = 0;
    double SkewX = 0;
    double SkewY = 0;
    // Set when the image size was given. CmdImage then works out a centred location if the line
    // gives none itself.
    bool ImgSizeRead = false;
    int ImgWidth = 0;
    int ImgHeight = 0;
    // -1 stands for "not given"; the picture is placed as soon as one of the two locations differs
    // from it.
    double LocX = -1;
    double LocY = -1;
    double CopyX = -1;
    double CopyY = -1;
};

// The fallback also covers text that is present but is no number, so a malformed location reads as
// -1, the same as a missing one.
double RealOr(const QString& text, double fallback)
{
    double value = 0;
    return TryDotStrToFloat(text, value) ? value : fallback;
}

// Flags are read before the numbers because CropPart decides whether the texture and skew
// parameters are crop values or sizes. Optional pairs are tested by their second member, so a pair
// with just its first value is ignored.
TImageLine ReadLine(TCardContext& c, const TDirectiveCall& call)
{
    const bool canvas = c.IsCanvas();
    TImageLine line;
    line.Name = CleanPictureName(c, call, c.Value(call, Slot::ImageFile));
    if (c.Has(call, Slot::Flags)) {
        line.FlagText = c.Run().ApplyDefaultFlags(c.Value(call, Slot::Flags).toUpper(), QStringLiteral("IMAGE"));
        line.Flags = TImageFlags::Of(line.FlagText);
    }
    const double x = c.Run().ParseX(c.Value(call, Slot::X));
    const double y = c.Run().ParseY(c.Value(call, Slot::Y));
    const double w = c.Run().ParseX(c.Value(call, Slot::Width));
    const double h = c.Run().ParseY(c.Value(call, Slot::Height));
    // The right and bottom edges are converted from x + w and y + h, not from a converted width,
    // so a neighbour starting at the same coordinate gets the same pixel edge whatever the
    // rounding.
    line.Rect = TRect{c.Run().XToPixels(canvas, x), c.Run().YToPixels(canvas, y), c.Run().XToPixels(canvas, x + w),
                      c.Run().YToPixels(canvas, y + h)};
    // A rectangle that rounds to nothing is widened to one pixel, since the compositor draws
    // nothing on an empty destination. Only equal edges are caught; a negative width stays
    // negative.
    if (line.Rect.Right == line.Rect.Left)
        line.Rect.Right = line.Rect.Left + 1;
    if (line.Rect.Bottom == line.Rect.Top)
        line.Rect.Bottom = line.Rect.Top + 1;
    // Converted separately from the edges, so these can differ from the width and height of Rect,
    // and the one-pixel minimum above does not reach them.
    line.Width = c.Script().SizeXToPixels(canvas, w);
    line.Height = c.Script().SizeYToPixels(canvas, h);
    const bool crop = line.Flags.CropPart;
    if (c.Has(call, Slot::TextureHeight)) {
        if (crop) {
            // A crop without readable numbers starts at 0 and, further down, extends over 100 in
            // each direction.
            line.Crop.X = RealOr(c.Value(call, Slot::TextureWidth), 0);
            line.Crop.Y = RealOr(c.Value(call, Slot::TextureHeight), 0);
        } else {
            line.TextureWidth = c.Run().ExprToPixelX(c.Value(call, Slot::TextureWidth), canvas);
            line.TextureHeight = c.Run().ExprToPixelY(c.Value(call, Slot::TextureHeight), canvas);
        }
    }
    if (c.Has(call, Slot::SkewY)) {
        if (crop) {
            line.Crop.Width = RealOr(c.Value(call, Slot::SkewX), 100);
            line.Crop.Height = RealOr(c.Value(call, Slot::SkewY), 100);
        } else {
            line.SkewX = c.Run().ParseX(c.Value(call, Slot::SkewX));
            line.SkewY = c.Run().ParseY(c.Value(call, Slot::SkewY));
        }
    }
    if (c.Has(call, Slot::ImgHeight)) {
        line.ImgSizeRead = true;
        line.ImgWidth = c.Script().SizeXToPixels(canvas, c.Run().ParseX(c.Value(call, Slot::ImgWidth)));
        line.ImgHeight = c.Script().SizeYToPixels(canvas, c.Run().ParseY(c.Value(call, Slot::ImgHeight)));
    }
    if (c.Has(call, Slot::LocY)) {
        line.LocX = RealOr(c.Value(call, Slot::LocX), -1);
        line.LocY = RealOr(c.Value(call, Slot::LocY), -1);
    }
    if (c.Has(call, Slot::CopyY)) {
        line.CopyX = RealOr(c.Value(call, Slot::CopyX), -1);
        line.CopyY = RealOr(c.Value(call, Slot::CopyY), -1);
    }
    return line;
}

// The result can depend on the current card and frame, the run's counters and its random source,
// so the same text may give another value on another card.
double Evaluate(TCardContext& c, const QString& text)
{
    return EvalExpr(text, c.Script().SpecialCardNumber, c.Script().SpecialFrameNumber, c.Run().Counters,
                    c.Run().Random);
}

// The picture laid out in the line's rectangle, as a picture of its own
// that behaves like a PNG file (a BMP source: like a BMP file).
TDecodedPicture Placed(const TDecodedPicture& source, const TPlacement& placement)
{
    TDecodedPicture placed;
    const bool png = source.DecodedAs == QLatin1String(".png");
    const bool bmp = source.DecodedAs == QLatin1String(".bmp");
    // Only a PNG source brings its alphas into the layout; other sources are laid out from their
    // opaque pixels.
    placed.Pixels = PlacePicture(png ? source.Pixels : source.Opaque(), placement);
    if (placed.Pixels.isNull()) {
        placed.Failure = TPictureFailure::Unreadable;
        return placed;
    }
    placed.Flat = WithoutAlpha(placed.Pixels);
    placed.Extension = bmp ? QStringLiteral(".bmp") : QStringLiteral(".png");
    // CmdImage tests this type when the PNG alpha setting is on, so a placed JPEG is then drawn
    // with the alphas of its layout, while a placed BMP stays opaque.
    placed.DecodedAs = placed.Extension;
    placed.AlphaUsed = !bmp;
    placed.Dpi = source.Dpi > 0 ? source.Dpi : kPlacedDefaultDpi;
    return placed;
}

// The key lists every value CmdImage puts into the placement. A new value that affects the layout
// must be added here, or the cache would return the picture of a different placement.
QString PlacementKey(const QString& file, int colorSpace, const TPlacement& p)
{
    QString key = TPictureCache::FileKey(file, colorSpace);
    // Seventeen significant digits tell any two different finite doubles apart, so locations
    // differing in the last bit do not share an entry.
    for (double value : {double(p.Width), double(p.Height), double(p.ImgWidth), double(p.ImgHeight), p.LocX, p.CopyX,
                         p.LocY, p.CopyY, double(p.Filter), double(p.Crop), p.CropLeft, p.CropTop, p.CropRight,
                         p.CropBottom})
        key += QLatin1Char('|') + QString::number(value, 'g', 17);
    return key;
}

} // namespace

// With alpha the rotation makes its own picture. Without it the result is an opaque box around the
// turned picture, and a null image means that the box was too large or could not be allocated.
QImage TurnedPicture(const QImage& picture, bool withAlpha, double angle, const TCardRun& run, bool fast)
{
    QImage turned;
    if (withAlpha) {
        RotateBitmap32Copy(picture, turned, angle);
        return turned;
    }
    const TRect box = RotatedRectBounds(TRect{0, 0, picture.width(), picture.height()}, angle);
    if (BitmapTooLarge(box.Width(), box.Height()))
        return QImage();
    // At least one pixel each way, because a QImage without width or height is null and the caller
    // would report it as too large.
    turned = QImage(qMax(box.Width(), 1), qMax(box.Height(), 1), QImage::Format_RGB32);
    if (turned.isNull())
        return turned;
    // The key colour is taken from the unturned picture and laid down before the rotation, so box
    // pixels the rotation does not write carry the colour that keying can later remove.
    const TColor key = KeyColorOfBitmap(picture, run.ChromaKeyMode, run.ChromaKeyColors);
    turned.fill(MakePixel(255, ColorRed(key), ColorGreen(key), ColorBlue(key)));
    RotateBitmap(picture, turned, false, fast, angle);
    return turned;
}

// A picture drawn as it was decoded, stretched to a size that lies on the
// card: stretched once and kept, since the lines of a deck draw the same
// picture at the same size on card after card; the draw then lays the
// stretched picture as it is (the same pixels).
void StretchOnce(TPictureCache& cache, const TDecodedPicture& picture, bool withAlpha, const QImage& card,
                 const TPictureOptions& options, QImage& source, TImageDraw& draw)
{
    // Both names refer into draw, so from changes when SrcRect is replaced at the end; the key and
    // the stretch have to be finished by then.
    const TRect& from = draw.SrcRect;
    const TRect& to = draw.DestRect;
    // Equal sizes need no stretch, and a target reaching past the card is left to the compositor,
    // which computes the visible window only.
    if ((from.Width() == to.Width() && from.Height() == to.Height()) || to.Left < 0 || to.Top < 0
        || to.Right > card.width() || to.Bottom > card.height() || !StretchesPlainly(source, draw, options))
        return;
    // Asked for at every draw (an ICONS line draws a hundred), so written
    // in one pass rather than by a chain of arg() calls.
    QString key;
    key.reserve(64);
    // The target's size is in the key but not its position, so the same stretch serves any place
    // on the card. Serial 7 with alpha, area 0,0,200,100 laid at 50 x 25 with filter 2 gives
    // "stretch|7|1|0,0,200,100|50x25|2".
    key += QLatin1String("stretch|") + QString::number(picture.Serial) + QLatin1Char('|')
        + QString::number(int(withAlpha)) + QLatin1Char('|') + QString::number(from.Left) + QLatin1Char(',')
        + QString::number(from.Top) + QLatin1Char(',') + QString::number(from.Right) + QLatin1Char(',')
        + QString::number(from.Bottom) + QLatin1Char('|') + QString::number(to.Width()) + QLatin1Char('x')
        + QString::number(to.Height()) + QLatin1Char('|') + QString::number(options.Style().ImageResampler);
    const QImage& pixels = source;
    // The function passed here captures locals by reference, so it must run before Derived
    // returns, and source may be replaced only afterwards.
    const TPictureHandle stretched = cache.Derived(key, [&] {
        TDecodedPicture made;
        made.Pixels = StretchedArea(pixels, from, to.Width(), to.Height(), options.Style().ImageResampler, withAlpha);
        if (made.Pixels.isNull())
            made.Failure = TPictureFailure::Unreadable;
        return made;
    });
    // A failed stretch is no error here: source and draw are still untouched, and the compositor
    // stretches during the draw instead.
    if (!stretched->Loaded())
        return;
    source = stretched->Pixels;
    // Source and target now have equal sizes, so the compositor copies rows instead of resampling
    // a second time.
    draw.SrcRect = TRect{0, 0, to.Width(), to.Height()};
}

namespace {

// The key of a picture's prepared copy: the picture, its area, the size it
// is laid at and the level; written in one pass like the stretch's.
QString SolidPictureKey(const TDecodedPicture& picture, const TRect& from, const TRect& to, int filter, int level)
{
    // The level belongs in the key because it is already multiplied into the prepared alphas. The
    // prefix keeps these entries apart from the plain stretches in the same cache.
    QString key;
    key.reserve(64);
    key += QLatin1String("solid|") + QString::number(picture.Serial) + QLatin1Char('|') + QString::number(from.Left)
        + QLatin1Char(',') + QString::number(from.Top) + QLatin1Char(',') + QString::number(from.Right)
        + QLatin1Char(',') + QString::number(from.Bottom) + QLatin1Char('|') + QString::number(to.Width())
        + QLatin1Char('x') + QString::number(to.Height()) + QLatin1Char('|') + QString::number(filter)
        + QLatin1Char('|') + QString::number(level);
    return key;
}

} // namespace

// Tries the prepared copy first, then the kept stretch, then the plain draw. asDecoded must be
// true only if source holds the picture's own pixels: the keys name the picture by its serial, so
// turned or greyed pixels would be stored as the untouched picture and drawn by later lines.
QString DrawDecodedPicture(TPictureCache& cache, const TDecodedPicture& picture, bool withAlpha, bool asDecoded,
                           QImage& card, const TPictureOptions& options, QImage source, TImageDraw draw)
{
    const TRect from = draw.SrcRect;
    const TRect to = draw.DestRect;
    // The prepared copy is laid whole, hence the demand for non-empty areas and a target entirely
    // on the card.
    if (asDecoded && withAlpha && from.Width() > 0 && from.Height() > 0 && to.Width() > 0 && to.Height() > 0
        && to.Left >= 0 && to.Top >= 0 && to.Right <= card.width() && to.Bottom <= card.height()
        && DrawsThroughSolidPicture(source, draw, options)) {
        // Clamped before it enters the key, so levels 255 and 300 share one prepared copy.
        const int level = std::clamp(draw.Draw.StartAlpha, 0, 255);
        const QImage& pixels = source;
        const TPictureHandle prepared =
            cache.Derived(SolidPictureKey(picture, from, to, options.Style().ImageResampler, level), [&] {
                TDecodedPicture made;
                const bool whole = from == TRect{0, 0, pixels.width(), pixels.height()};
                // Three cases: another size is stretched, the whole picture at its own size is
                // used directly, and a part at its own size is cut out.
                const QImage laid = from.Width() != to.Width() || from.Height() != to.Height()
                    ? StretchedArea(pixels, from, to.Width(), to.Height(), options.Style().ImageResampler, true)
                    : (whole ? pixels : pixels.copy(from.Left, from.Top, from.Width(), from.Height()));
                made.Solid = PrepareSolidPicture(laid, level);
                made.Pixels = made.Solid.Pixels;
                if (made.Solid.IsNull())
                    made.Failure = TPictureFailure::Unreadable;
                return made;
            });
        // If the preparation failed, control falls through to the ordinary draw, whose error text
        // then reaches the caller.
        if (prepared->Loaded()) {
            DrawSolidPicture(card, prepared->Solid, QPoint(to.Left, to.Top));
            return QString();
        }
    }
    if (asDecoded)
        StretchOnce(cache, picture, withAlpha, card, options, source, draw);
    return withAlpha ? DrawImage32(card, source, draw, options) : DrawImage(card, source, draw, options);
}

// The order matters: escapes are resolved before quotes and tags are looked for, and SafePath
// comes last so that it also works on the name FetchImageUrl returned.
QString CleanPictureName(TCardContext& context, const TDirectiveCall& call, const QString& value)
{
    QString name = value;
    if (name.contains(QLatin1Char('\\')))
        name = UnescapeCodes(name);
    // Trimmed on both sides of the unquoting, since blanks can stand outside the quotes as well as
    // inside them.
    name = StripHtmlTags(Unquote(name.trimmed()).trimmed());
    name = FetchImageUrl(name, context.Run().Folder(),
                         [&](const QString& message) { context.Report(call, message); });
    return SafePath(name);
}

QString RealTypeWarning(const TDecodedPicture& picture, const QString& file)
{
    // An unknown real type gives no warning. A mismatch is a remark only, and the caller goes on
    // to draw the picture.
    if (picture.RealType.isEmpty() || ImageExtMatches(picture.Extension, picture.RealType))
        return QString();
    return QStringLiteral("Warning: image <") + file + QStringLiteral("> is actually in ") + picture.RealType
        + QStringLiteral(" format");
}

// An empty text means there was no failure. Unreadable leaves the switch and takes the "corrupted"
// message at the end.
QString PictureFailureMessage(const TDecodedPicture& picture, const QString& file)
{
    switch (picture.Failure) {
    case TPictureFailure::None: return QString();
    case TPictureFailure::NotLoaded: return QStringLiteral("Image not loaded <") + file + QLatin1Char('>');
    case TPictureFailure::TooLarge:
        return QStringLiteral("Image too large <") + file + QStringLiteral("> ")
            + QString::number(picture.RefusedSize.width()) + QStringLiteral(" x ")
            + QString::number(picture.RefusedSize.height())
            + QStringLiteral(" pixels, more than the program can hold");
    case TPictureFailure::Unreadable: break;
    }
    return QStringLiteral("Image corrupted <") + file + QLatin1Char('>');
}

// Returns false only when the call is out of range for this card; a line whose picture fails is
// reported and still returns true.
bool CmdImage(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // Set before the file is looked for, so it also holds for a line that ends up drawing nothing.
    run.DrawnFlag = true;
    TImageLine line = ReadLine(context, call);
    TImageFlags& flags = line.Flags;
    // The way out for every failure before the draw: the parameter rectangle is recorded as the
    // drawn one, although no pixels were changed.
    const auto notDrawn = [&] {
        context.Run().SetDrawRect(line.Rect);
        return true;
    };

    const QString refusal = RefusedFileNameMessage(line.Name);
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        return notDrawn();
    }
    const QString file = FindPictureFile(line.Name, context.Run().Folder(), context.Script().ZipFolder);
    // A name without a file part is passed over silently; a named file that was not found is
    // reported.
    if (file.isEmpty()) {
        // Named as the line names it, its folder too.
        if (!BareFileName(line.Name).isEmpty())
            context.Report(call, QStringLiteral("Missing image file <") + line.Name + QLatin1Char('>'));
        return notDrawn();
    }

    TPictureCache& cache = TPictureCache::Shared();
    // The alternate decoder travels as a colour space value, so it also enters the placement key
    // and keeps the two decodings apart.
    const int colorSpace = flags.AltJpeg ? kAlternateJpegDecoder : run.JpegColorSpace;
    TPictureHandle picture = cache.Picture(file, colorSpace);
    if (const QString warning = RealTypeWarning(*picture, file); !warning.isEmpty())
        context.Report(call, warning);
    const QString failure = PictureFailureMessage(*picture, file);
    if (!failure.isEmpty()) {
        context.Report(call, failure);
        return notDrawn();
    }

    // An image size without a location: the location is computed from the flags, after a
    // proportional line has shrunk or grown its size to the picture's shape.
    if (line.ImgSizeRead && !context.Has(call, Slot::LocY)) {
        int n = line.ImgWidth;
        int m = line.ImgHeight;
        if (flags.Proportional) {
            const TRect fitted = FitRotatedRect(TRect{0, 0, n, m},
                                                TRect{0, 0, picture->Pixels.width(), picture->Pixels.height()}, 0);
            n = fitted.Width();
            m = fitted.Height();
            line.ImgWidth = n;
            line.ImgHeight = m;
        }
        PlacementCentre(flags, n, m, line.Width, line.Height, line.LocX, line.LocY);
    }
    const bool placed = line.LocX != -1 || line.LocY != -1;
    if (placed) {
        TPlacement placement;
        placement.Width = line.Width;
        placement.Height = line.Height;
        placement.ImgWidth = line.ImgWidth;
        placement.ImgHeight = line.ImgHeight;
        placement.LocX = line.LocX;
        placement.LocY = line.LocY;
        placement.CopyX = line.CopyX;
        placement.CopyY = line.CopyY;
        placement.Filter = run.ImageResampler;
        placement.Crop = flags.CropPart;
        placement.CropLeft = line.Crop.X;
        placement.CropTop = line.Crop.Y;
        // The placement wants edges where the line gives a size: a start of 10 and a width of 30
        // end at 40.
        placement.CropRight = line.Crop.X + line.Crop.Width;
        placement.CropBottom = line.Crop.Y + line.Crop.Height;
        const TPictureHandle source = picture;
        picture = cache.Derived(PlacementKey(file, colorSpace, placement),
                                [&] { return Placed(*source, placement); });
        // The crop was handed to the placement, so the flag is cleared to keep FitImage from
        // cropping the laid-out picture again.
        flags.CropPart = false;
        if (!picture->Loaded()) {
            context.Report(call, PictureFailureMessage(*picture, file));
            return notDrawn();
        }
    }
    // Noted only once the picture is loaded and, where asked, placed; lines that failed earlier
    // add no used file.
    run.AddUsedFile(file, QStringLiteral("IMAGE"), context.SourceLine(call));

    double angle = context.Has(call, Slot::Angle) ? Evaluate(context, context.Value(call, Slot::Angle).toUpper()) : 0;
    // The file's orientation adds to the line's own angle, and its mirrors are combined by
    // exclusive or, so a mirror asked for twice cancels out. A placed picture skips this, as
    // Placed does not carry the orientation over.
    if (flags.Exif && !placed && picture->HasOrientation) {
        angle += picture->Orientation.Angle;
        flags.MirrorH ^= picture->Orientation.MirrorH;
        flags.MirrorV ^= picture->Orientation.MirrorV;
    }
    if (flags.Transparent && flags.PngAlpha) {
        THintView& hints = context.Host().Window<THintView>();
        if (hints.HintWanted(kHintTransparentAndAlpha))
            hints.ShowHintPanel(kHintTransparentAndAlpha);
    }

    const bool usePngAlpha =
        flags.PngAlpha || (context.Settings().Main.FlagNPng && picture->DecodedAs == QLatin1String(".png"));
    // Alpha has to be both present in the picture and wanted, by the line's flag or by the setting
    // for PNG pictures; otherwise the opaque pixels are drawn.
    const bool withAlpha = (picture->AlphaUsed || picture->Palettized) && usePngAlpha;
    QImage source = withAlpha ? picture->Pixels : picture->Opaque();
    // The size before the turn, kept because the fitting below needs it beside the size of the
    // turned picture.
    const int dw = source.width();
    const int dh = source.height();
    if (angle != 0) {
        source = TurnedPicture(source, withAlpha, angle, run, context.Settings().Main.FastRotate);
        if (source.isNull()) {
            context.Report(call, QStringLiteral("Image too large <") + file + QLatin1Char('>'));
            return notDrawn();
        }
    }
    // Smooth counts the passes. They are skipped for a picture with alpha, which is why asDecoded
    // below ignores Smooth in that case.
    if (!withAlpha) {
        for (int pass = 0; pass < flags.Smooth; ++pass)
            SmoothBitmap(source);
    }
    if (flags.Grey) {
        if (withAlpha)
            GrayscaleBitmap32(source);
        else
            GrayscaleBitmap(source);
    }

    TImageDraw draw;
    // A missing or blank parameter takes the default draw parameters; other text can set a level
    // or a gradient.
    const QString alpha = context.Has(call, Slot::Alpha) ? context.Value(call, Slot::Alpha).toUpper() : QString();
    if (alpha.trimmed().isEmpty())
        InitDrawParams(draw.Draw);
    else
        context.Run().ParseAlphaSpec(alpha, draw.Draw);

    TImageFit fit;
    fit.Dest = line.Rect;
    fit.Src = TRect{0, 0, source.width(), source.height()};
    if (flags.Grow && angle != 0)
        fit.Dest = GrowForTurn(fit.Dest, dw, dh, angle);
    const int deckDpi = context.Script().Dpi;
    // Fitting sees the turned picture in fit.Src and the unturned size in dw and dh. It gets the
    // deck's resolution twice, plain and oversampled: 300 with an oversampling of 2 gives 600.
    FitImage(fit, flags, dw, dh, angle, picture->Dpi, deckDpi,
             RoundHalfEvenInt(deckDpi * context.Script().Oversample), line.Crop);

    draw.SrcRect = fit.Src;
    draw.DestRect = fit.Dest;
    draw.Transparent = flags.Transparent;
    draw.Tile = flags.Texture;
    // If either size is 0, the compositor derives the tile from the source size and the tile
    // scale, and does not tile at all when the source is as wide or as high as the target.
    draw.TileWidth = line.TextureWidth;
    draw.TileHeight = line.TextureHeight;
    // The compositor mirrors the source it is given, so the mirror takes effect after the turn
    // made above.
    draw.FlipH = flags.MirrorH;
    draw.FlipV = flags.MirrorV;
    draw.SkewX = line.SkewX;
    draw.SkewY = line.SkewY;
    const TPictureOptions options = PictureOptionsOf(context);
    // Only steps that have already altered source count here. Mirror, skew and keying are still to
    // come in the compositor, and the cached paths check for them through StretchesPlainly.
    const bool asDecoded = angle == 0 && (withAlpha || flags.Smooth == 0) && !flags.Grey;
    const QString error =
        DrawDecodedPicture(cache, *picture, withAlpha, asDecoded, context.Surface(), options, source, draw);
    if (!error.isEmpty())
        context.Report(call, error);
    // Recorded even after a draw error, with both the fitted rectangle and the one the line asked
    // for, which differ when fitting moved or resized the picture.
    context.Run().SetDrawRects(fit.Dest, line.Rect);
    return true;
}
