// SAVE: an area of the card being built (or of the canvas) written to a
// picture file. The line is read here for the card; sizing, depth,
// transparency and the writers are the picture-saving core's.
#include "deck/TCardRun.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/CardImageSave.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/PngFile.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Color.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The line's parameters: the saved card's area, then the picture's size in
// pixels.
constexpr TSlot kName = Slot::ImageFile;
constexpr TSlot kX = Slot::X;
constexpr TSlot kY = Slot::Y;
constexpr TSlot kWidth = Slot::Width;
constexpr TSlot kHeight = Slot::Height;
constexpr TSlot kTransparency = Slot::TransparentColor;
constexpr TSlot kZip = Slot::ZipFile;
constexpr TSlot kMask = Slot::MaskFile;
constexpr TSlot kWidthPixels = Slot::Width.Nth(2);
constexpr TSlot kHeightPixels = Slot::Height.Nth(2);
constexpr TSlot kBitplanes = Slot::Bitplanes;
constexpr TSlot kFlags = Slot::Flags;
constexpr TSlot kLevel = Slot::Level;

QString Plain(const QString& text)
{
    return UnquoteAny(text.trimmed()).trimmed();
}

// A pixel count written as an expression; nothing when the parameter is empty.
std::optional<double> PixelCount(TCardContext& context, const QString& text)
{
    const QString value = Plain(text);
    if (value.isEmpty())
        return std::nullopt;
    return double(RoundHalfEven(EvalExpr(value, context.Script().SpecialCardNumber,
                                         context.Script().SpecialFrameNumber, context.Run().Counters,
                                         context.Run().Random)));
}

// The archive a zip name stands for, beside the saved files: refused when
// the name is unusable or its linked data would leave where the line put it.
TOutputPath ZipArchivePath(const QString& zipName, const QString& folder, const std::optional<TDataPart>& part)
{
    const QString name = SafeOutputPath(SafeFileName(zipName, true));
    if (name.isEmpty())
        return {QString(), QStringLiteral("Invalid zip file <") + zipName + QLatin1Char('>')};
    const QString refused = RefusedFileNameMessage(name);
    if (!refused.isEmpty())
        return {QString(), refused};
    return ResolveOutputPath(name, folder, part);
}

bool SaveHandler(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const TDeckScript& script = context.Script();
    TCardRun& run = context.Run();
    const bool canvas = context.IsCanvas();

    TSaveRequest request;
    // Character codes in the name are decoded, as in every text a line gives.
    request.FileName = context.Run().ExpandBraces(context.SequenceValue(call, kName), true);
    request.Oversample = qMax(1, RoundHalfEvenInt(script.Oversample));
    if (context.Has(call, kHeight)) {
        request.WholeSurface = false;
        const QString width = context.Value(call, kWidth);
        const QString height = context.Value(call, kHeight);
        const double x = context.Run().ParseX(context.Value(call, kX));
        const double y = context.Run().ParseY(context.Value(call, kY));
        request.TargetWidth = context.Run().ExprToPixelWidth(width, canvas);
        request.TargetHeight = context.Run().ExprToPixelHeight(height, canvas);
        const int left = context.Run().XToPixels(canvas, x);
        const int top = context.Run().YToPixels(canvas, y);
        const int right = context.Run().XToPixels(canvas, x + context.Run().ParseX(width));
        const int bottom = context.Run().YToPixels(canvas, y + context.Run().ParseY(height));
        request.Area = QRect(left, top, qMax(0, right - left), qMax(0, bottom - top));
    }
    request.WidthPixels = PixelCount(context, context.Param(call, kWidthPixels));
    request.HeightPixels = PixelCount(context, context.Param(call, kHeightPixels));

    request.DepthCode = canvas ? 3 : run.Depth;
    int bits = 0;
    if (TryStrToInt(Plain(context.Param(call, kBitplanes)), bits) && SaveDepthCode(bits) >= 0)
        request.DepthCode = SaveDepthCode(bits);

    const QString flags =
        run.ApplyDefaultFlags(Plain(context.SequenceValue(call, kFlags)).toUpper(), QStringLiteral("SAVE"));
    request.Flags = ParseSaveFlags(flags);
    if (request.Flags.Shrink || request.Flags.ShrinkKeep) {
        int level = 0;
        request.ShrinkLevel = TryStrToInt(Plain(context.Value(call, kLevel)), level) ? level : 0;
    }

    const QString transparency = Plain(context.Param(call, kTransparency));
    if (!transparency.isEmpty()) {
        request.Transparency = ParseTransparencyItems(transparency, RunColourParser(run));
    }
    const QString mask = SafePath(Plain(context.Value(call, kMask)));
    if (!mask.isEmpty()) {
        const QString maskFile = ResolveScriptPath(run.Folder(), mask);
        if (LowerFileExt(maskFile) == QLatin1String(".png") && QFileInfo(maskFile).isFile())
            request.MaskFile = maskFile;
    }

    request.Dpi = script.Dpi;
    request.OutputFolder = SaveOutputFolder(run);
    // What came from linked data cannot leave where the line's own text put it.
    request.DataPart = LinkedDataPart(context, call, kName);
    request.PngCompression = run.PngCompEnabled;
    request.PngLevel = run.PngCompLevel;
    request.PngFilter = PngFilterOfCode(run.PngFilter);
    request.CardCmyk = run.Cmyk;
    request.JpegColorSpace = TJpegColorSpace(qMin<int>(run.JpegColorSpace, int(TJpegColorSpace::Ycck)));
    request.JpegQuality = run.CmykCompression;
    if (!run.CmykProfile.isEmpty())
        request.CmykProfile = ResolveScriptPath(run.Folder(), run.CmykProfile);
    // One archive for every card: a sequence from a label is its text,
    // without its marks; codes are decoded as in the file's name.
    const QString zipName = context.Run().ExpandBraces(StripSegmentMarks(Plain(context.Param(call, kZip))), true);
    request.ZipName = zipName;

    // What the file's writing leaves to the deck: the log lines, a failure,
    // the archive and the deletion at the end. It runs once the file is
    // written, on the build's thread, in the order of the saves.
    const QString prefix = context.Prefix(call);
    TLog& log = context.Log();
    const bool singleCard = run.SingleCardBuild;
    std::optional<TDataPart> zipPart;
    if (!zipName.isEmpty())
        zipPart = LinkedDataPart(context, call, kZip);
    const QString outputFolder = request.OutputFolder;
    auto settle = [&run, &log, prefix, singleCard, zipName, zipPart, outputFolder](const TSaveResult& result) {
        for (const QString& message : result.Messages) {
            // The resolution warning is left out of single-card builds.
            if (message.startsWith(QLatin1String("Error writing to bitmap file")) && singleCard)
                continue;
            log.AddWithPrefix(message, prefix);
        }
        if (!result.Error.isEmpty()) {
            log.AddWithPrefix(result.Error, prefix);
            run.FailedOutputs.append(result.Error);
        }
        if (!result.Written)
            return;
        if (!zipName.isEmpty()) {
            const TOutputPath archive = ZipArchivePath(zipName, outputFolder, zipPart);
            if (!archive.Refusal.isEmpty()) {
                log.AddWithPrefix(archive.Refusal, prefix);
                run.FailedOutputs.append(archive.Refusal);
            } else {
                run.AddSaveZip(result.File, archive.Path, prefix);
            }
        }
        if (result.DeleteAtEnd)
            run.AddGeneratedFile(result.File);
    };
    // The engine lets the held surface go before anything draws on it.
    if (TPictureWriteQueue* queue = context.PictureWrites())
        queue->SaveHolding(context.Surface(), request, std::move(settle));
    else
        settle(SaveCardImage(context.Surface(), request));
    return true;
}

} // namespace

std::optional<TDataPart> LinkedDataPart(const TCardContext& context, const TDirectiveCall& call, TSlot slot)
{
    const TLinkedNames& names = context.Script().LinkedNames;
    return names.IsEmpty() || call.Forced ? std::nullopt : names.Part(context.Prefix(call), context.Position(call, slot));
}

void RegisterSaveHandlers(THandlerTable& table)
{
    table.Set(Cmd::SAVE, SaveHandler,
              {kName, kX, kY, kWidth, kHeight, kTransparency, kZip, kMask, kWidthPixels, kHeightPixels, kBitplanes,
               kFlags, kLevel});
}
