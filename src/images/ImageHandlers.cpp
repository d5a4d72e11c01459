// The picture directives: IMAGE draws a picture file; IMAGEFILTER sets the
// resampling filter, blend mode and mask of the pictures drawn after it on
// the card; IMAGESIZE reads a picture file's size into IW and IH;
// IMAGELIMIT finds the bounds of what differs from a colour in an area of
// the card and keeps them in PL, PR, PT and PB.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/ColorStatistics.h"
#include "toolkit/TextOps.h"
#include "images/ImageDirective.h"
#include "images/PictureDecoding.h"
#include "images/PictureLookup.h"
#include "platform/PathSafety.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

namespace {

// A file name from a line: braces expanded, made safe; false (reported) for
// a name no file can have.
bool ScriptFileName(TCardContext& context, const TDirectiveCall& call, QString& name)
{
    // Braces are expanded first, so that SafePath and the refusal test see the final text. The
    // name is changed in place, and the callers go on with the cleaned one.
    if (name.contains(QLatin1Char('{')))
        name = context.Run().ExpandBraces(name, false);
    name = SafePath(name);
    const QString refusal = RefusedFileNameMessage(name);
    if (refusal.isEmpty())
        return true;
    context.Report(call, refusal);
    return false;
}

// Draws nothing and only changes settings of the run. A word that is not in its list, or a
// parameter that is not usable, leaves the earlier setting standing.
bool CmdImageFilter(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    const int filter =
        IndexOfWord(context.Param(call, Slot::StretchFilter), {"NEAREST", "DRAFT", "LINEAR", "COSINE", "SPLINE", "LANCZOS", "MITCHELL"});
    // The place in the word list is the stored number, LINEAR being 2, so the order of the words
    // must agree with the code that reads the setting. The same holds for the blend modes below,
    // where SOLID is 0.
    if (filter >= 0)
        run.ImageResampler = quint8(filter);
    if (context.Has(call, Slot::DrawMode)) {
        const int blend = IndexOfWord(context.Param(call, Slot::DrawMode),
                                    {"SOLID", "ADD", "SUB", "MOD", "DIV", "DARKEN", "LIGHTEN", "SCREEN", "DODGE", "BURN",
                                     "DIFFERENCE", "EXCLUSION", "AVERAGE", "SCALE", "BLENDADD", "BLENDMOD"});
        if (blend >= 0)
            run.ImageBlendMode = quint8(blend);
    }
    if (context.Has(call, Slot::MaskFile)) {
        QString name = context.Param(call, Slot::MaskFile);
        // A mask parameter that is present but blank removes the mask, while an absent one keeps
        // it.
        if (name.trimmed().isEmpty()) {
            run.ImageFilterMask.clear();
            return true;
        }
        if (!ScriptFileName(context, call, name))
            return true;
        const QString path = ResolveScriptPath(context.Run().Folder(), name);
        // Only an existing file whose name ends in .png, in either case, replaces the mask.
        // Otherwise the earlier mask stays and nothing is reported.
        if (QFileInfo(path).isFile() && path.toLower().endsWith(QLatin1String(".png")))
            run.ImageFilterMask = path;
    }
    return true;
}

// Returns false only for a card outside the line's range. Each failure after that returns true and
// leaves both size counters as an earlier line set them.
bool CmdImageSize(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    QString name = context.SequenceValue(call, Slot::ImageFile);
    if (!ScriptFileName(context, call, name))
        return true;
    const QString file = FindPictureFile(name, context.Run().Folder(), context.Script().ZipFolder);
    // Nothing is reported when the name has no file part, for instance when it is empty.
    if (file.isEmpty()) {
        // Named as the line names it, its folder too.
        if (!BareFileName(name).isEmpty())
            context.Report(call, QStringLiteral("Missing image file <") + name + QLatin1Char('>'));
        return true;
    }
    const QSize size = PictureFileSize(file);
    if (!size.isValid()) {
        context.Report(call, QStringLiteral("Image corrupted <") + file + QLatin1Char('>'));
        return true;
    }
    // The file is recorded as used only once its size could be read, so missing and unreadable
    // files do not get this far.
    context.Run().AddUsedFile(file, QStringLiteral("IMAGESIZE"), context.SourceLine(call));
    context.Run().Counters.ImageWidth = size.width();
    context.Run().Counters.ImageHeight = size.height();
    return true;
}

// Takes the area in script units, converts it to pixels for the search on the card's surface, and
// converts the found bounds back to units for the counters.
bool CmdImageLimit(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // Set before the colour is looked at, so a line without a colour sets it too, although it then
    // leaves the limit counters unchanged.
    run.DrawnFlag = true;
    const QString colour = context.Value(call, Slot::Color);
    if (colour.isEmpty())
        return true;
    int threshold = 0;
    // Text that is no whole number, empty text included, counts as a threshold of 0.
    if (!TryStrToInt(context.Value(call, Slot::Threshold).trimmed(), threshold))
        threshold = 0;
    const bool canvas = context.IsCanvas();
    const double x = context.Run().ParseX(context.Value(call, Slot::X));
    const double y = context.Run().ParseY(context.Value(call, Slot::Y));
    const double w = context.Run().ParseX(context.Value(call, Slot::Width));
    const double h = context.Run().ParseY(context.Value(call, Slot::Height));
    // The far edge is converted as a position, not as a converted width added to a converted
    // start. With x = 1 and w = 2 the edge is the pixel of 3, the same one an area starting at 3
    // begins with.
    int right = context.Run().XToPixels(canvas, w + x);
    int bottom = context.Run().YToPixels(canvas, h + y);
    // With the correction on, the area reaches one pixel further right and down before it is
    // searched.
    if (run.Correction) {
        ++right;
        ++bottom;
    }
    const TRect box = ContentBoundsLab(context.Surface(), context.Run().XToPixels(canvas, x), context.Run().YToPixels(canvas, y),
                                       right, bottom, threshold, context.Run().ParseColor(colour));
    // Kept in thousandths of the script unit.
    run.Counters.LimitLeft = RoundHalfEvenInt(context.Script().PixelsToX(box.Left) * 1000);
    // The factor keeps three decimals in a whole number: an edge at 2.5 units is stored as 2500.
    run.Counters.LimitRight = RoundHalfEvenInt(context.Script().PixelsToX(box.Right) * 1000);
    run.Counters.LimitTop = RoundHalfEvenInt(context.Script().PixelsToY(box.Top) * 1000);
    run.Counters.LimitBottom = RoundHalfEvenInt(context.Script().PixelsToY(box.Bottom) * 1000);
    return true;
}

} // namespace

// Ties each directive to its handler and to the slots its parameters fill. The handlers above ask
// only for slots in their own list, so a new parameter has to be added both here and in the
// handler.
void RegisterImageHandlers(THandlerTable& table)
{
    table.Set(Cmd::IMAGE, CmdImage,
              {Slot::ImageFile, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Angle, Slot::Flags, Slot::Alpha,
               Slot::TextureWidth, Slot::TextureHeight, Slot::SkewX, Slot::SkewY, Slot::ImgWidth, Slot::ImgHeight,
               Slot::LocX, Slot::LocY, Slot::CopyX, Slot::CopyY});
    table.Set(Cmd::IMAGEFILTER, CmdImageFilter, {Slot::StretchFilter, Slot::DrawMode, Slot::MaskFile});
    table.Set(Cmd::IMAGESIZE, CmdImageSize, {Slot::ImageFile});
    table.Set(Cmd::IMAGELIMIT, CmdImageLimit,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Threshold});
}
