// PATTERN repeats a picture in the cells of a grid laid out in an area of
// the card; MOSAIC packs the pictures of a folder onto sheets the size of an
// area and draws those of one sheet through IMAGE.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "images/ImageCompositor.h"
#include "images/ImageDirective.h"
#include "images/PictureCache.h"
#include "images/PictureLookup.h"
#include "images/RotatedRects.h"
#include "images/icons/GridCells.h"
#include "images/icons/TurnedPictures.h"
#include "platform/PathSafety.h"
#include "shell/TDMBase.h"
#include "platform/ImagePacking.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <deque>
#include <mutex>

namespace {

// The most copies one PATTERN line draws.
constexpr int kMaxPatternCopies = 100000;

// Returns false only when the call is out of range; every other way out goes through finish(), so
// a PATTERN that reports an error still counts as handled. The picture is looked up, decoded and
// turned once, ahead of the loop, and each copy then changes nothing but the destination
// rectangle.
bool CmdPattern(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const bool canvas = context.IsCanvas();
    const auto given = [&](TSlot n) { return context.Given(call, n); };

    const int x = run.ExprToPixelX(given(Slot::X) ? context.Value(call, Slot::X) : QStringLiteral("0"), canvas);
    const int y = run.ExprToPixelY(given(Slot::Y) ? context.Value(call, Slot::Y) : QStringLiteral("0"), canvas);
    const int w = run.ExprToPixelWidth(given(Slot::Width) ? context.Value(call, Slot::Width) : QStringLiteral("100%"), canvas);
    const int h = run.ExprToPixelHeight(given(Slot::Height) ? context.Value(call, Slot::Height) : QStringLiteral("100%"), canvas);
    const TRect area{x, y, x + w, y + h};
    // Shared by the error returns and the normal end, so the draw rectangle becomes the whole
    // pattern area even when no copy was drawn.
    const auto finish = [&] {
        run.SetDrawRect(area);
        return true;
    };

    const QString name = CleanPictureName(context, call, context.Value(call, Slot::ImageFile));
    // The name is checked before the search, so a refused one never reaches FindPictureFile.
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        return finish();
    }
    const QString file = FindPictureFile(name, run.Folder(), context.Script().ZipFolder);
    if (file.isEmpty()) {
        context.Report(call, QStringLiteral("Image corrupted <") + name + QLatin1Char('>'));
        return finish();
    }
    TPictureCache& cache = TPictureCache::Shared();
    const TPictureHandle picture = cache.Picture(file, run.JpegColorSpace);
    if (const QString warning = RealTypeWarning(*picture, file); !warning.isEmpty())
        context.Report(call, warning);
    if (!picture->Loaded()) {
        context.Report(call, QStringLiteral("Image corrupted <") + file + QLatin1Char('>'));
        return finish();
    }
    // Recorded only after loading has succeeded; a missing or undecodable file has already left by
    // one of the returns above.
    run.AddUsedFile(file, QStringLiteral("PATTERN"), context.SourceLine(call));

    const double angle = given(Slot::Angle) ? context.Evaluate(context.Param(call, Slot::Angle)) : 0;
    const QString flags =
        run.ApplyDefaultFlags(context.Has(call, Slot::Flags) ? context.SequenceValue(call, Slot::Flags).toUpper() : QString(),
                              QStringLiteral("PATTERN"));
    const auto has = [&](char letter) { return flags.contains(QLatin1Char(letter)); };
    // The N flag asks for alpha with any picture, while the FlagNPng setting does so only for
    // those decoded as PNG. Either way withAlpha stays false unless the picture uses alpha or has
    // a palette.
    const bool pngAlpha =
        has('N') || (context.Settings().Main.FlagNPng && picture->DecodedAs == QLatin1String(".png"));
    const bool withAlpha = (picture->AlphaUsed || picture->Palettized) && pngAlpha;
    QImage source = DrawnPicture(context, cache, picture, withAlpha, angle, has('A'));
    if (source.isNull()) {
        context.Report(call, QStringLiteral("Image too large <") + file + QLatin1Char('>'));
        return finish();
    }
    // Measured on source, the image as it will be drawn, and not on the decoded picture, whose
    // size can differ once an angle is applied.
    const TRect sourceRect{0, 0, source.width(), source.height()};

    TGridCellArea grid;
    grid.Left = x;
    grid.Top = y;
    grid.Width = w;
    grid.Height = h;
    grid.HAlign = given(Slot::HAlign) ? context.Param(call, Slot::HAlign).trimmed().toUpper() : QStringLiteral("CENTER");
    grid.VAlign = given(Slot::VAlign) ? context.Param(call, Slot::VAlign).trimmed().toUpper() : QStringLiteral("CENTER");
    grid.Reverse = has('R');
    grid.Horizontal = !has('V');

    TImageDraw draw;
    InitDrawParams(draw.Draw);
    // Braces are expanded before the text is upper-cased, so whatever stands inside them is
    // evaluated in the case it was written in.
    if (given(Slot::Alpha)) {
        QString alpha = context.Param(call, Slot::Alpha);
        if (alpha.contains(QLatin1Char('{')))
            alpha = run.ExpandBraces(alpha, false);
        run.ParseAlphaSpec(alpha.toUpper(), draw.Draw);
    }
    draw.Transparent = has('T');
    draw.SrcRect = sourceRect;
    TPictureOptions options = PictureOptionsOf(context);
    options.UsePlace = false;
    options.TileScale = 1;

    const QString objWidth = given(Slot::ObjWidth) ? context.Value(call, Slot::ObjWidth) : QStringLiteral("1");
    const QString objHeight = given(Slot::ObjHeight) ? context.Value(call, Slot::ObjHeight) : QStringLiteral("1");
    // Each size is worked out twice: whole pixels for the old rounding mode, fractions for the
    // other. The whole-pixel pair also picks the error text in the loop, so it is needed in both
    // modes.
    const int ow = run.ExprToPixelWidth(objWidth, canvas);
    const int oh = run.ExprToPixelHeight(objHeight, canvas);
    const double owF = run.ExprToFloatPixelsX(objWidth, canvas);
    const double ohF = run.ExprToFloatPixelsY(objHeight, canvas);
    const int repetition = RoundHalfEvenInt(context.Evaluate(context.Value(call, Slot::Repetition)));
    // Tested before the loop, so a count over the limit draws nothing at all instead of the first
    // copies. A count of zero or less passes here, and the loop simply does not run.
    if (repetition > kMaxPatternCopies) {
        context.Report(call, QStringLiteral("Too many pattern copies: %1").arg(repetition));
        return finish();
    }
    const bool roundingOld = context.Settings().Main.IconRoundingOld;
    const int deckDpi = context.Script().Dpi;
    const int targetDpi = RoundHalfEvenInt(deckDpi * context.Script().Oversample);
    for (int k = 1; k <= repetition; ++k) {
        TRect cell;
        // Copies are numbered from 1, and the total is passed along with k, so a cell's place can
        // depend on how many copies there are.
        const bool found = roundingOld ? GridCellRect(k, repetition, grid, ow, oh, 100, 100, cell)
                                       : GridCellRectF(k, repetition, grid, owF, ohF, 100, 100, cell);
        // A copy without a cell is reported and skipped, and the loop goes on to the next; a
        // drawing error further down ends the loop instead.
        if (!found) {
            context.Report(call, ow != 0 && oh != 0 ? QStringLiteral("Pattern size too big for pattern area")
                                                    : QStringLiteral("Pattern size equal to zero"));
            continue;
        }
        // D resizes the cell by resolution, using the deck's when the picture states none. The
        // target includes oversampling: a 300 dpi deck with an oversample of 2 gives 600.
        if (has('D'))
            cell = FitRotatedRectAtDpi(cell, sourceRect, picture->Dpi > 0 ? picture->Dpi : deckDpi, false, false,
                                       false, false, targetDpi, angle);
        // An all-zero rectangle means there is nothing to draw. The test stands between the two
        // fits, so the P fit below is never handed such a cell.
        if (cell == TRect())
            continue;
        // The angle is 0 here because sourceRect already has the size of the turned picture.
        if (has('P'))
            cell = FitRotatedRect(cell, sourceRect, 0);
        draw.DestRect = cell;
        // The flag before the surface is true only when there is neither an angle nor the A flag.
        const QString error = DrawDecodedPicture(cache, *picture, withAlpha, angle == 0 && !has('A'),
                                                 context.Surface(), options, source, draw);
        if (!error.isEmpty()) {
            context.Report(call, error);
            break;
        }
    }
    return finish();
}


// The sheets of a folder's pictures, kept while the folder's listing and
// the files' modification times stay the same, so that a MOSAIC line reads
// its pictures once, not on every card.
struct TPackedFolder {
    // The folder's state when the pictures were collected; an entry is used only while a fresh
    // signature equals this one.
    QString Signature;
    QList<TImageData> Placed;
};

// One line per file with its path, modification time in milliseconds and size, so adding,
// removing, renaming or saving a file changes the result. The mask plays no part: a change to a
// file that the mask leaves out also causes a new packing.
QString FolderSignature(const QString& folder, bool subfolders)
{
    QString signature;
    QDirIterator it(folder, QDir::Files | QDir::Hidden,
                    subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList entries;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append(info.filePath() + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch())
                       + QLatin1Char('|') + QString::number(info.size()));
    }
    // QDirIterator promises no order, so without sorting an unchanged folder could give a
    // different signature and be packed again.
    entries.sort();
    return entries.join(QLatin1Char('\n'));
}

// Answers from the table when key and signature both match, and otherwise collects and packs anew.
// The key holds all that shapes the sheets, so one folder used at two area sizes has two entries.
// Mirroring is not part of it, as the caller does that on the returned list.
QList<TImageData> PackedFolder(const QString& folder, const QString& mask, bool subfolders, int dpi, int width,
                               int height)
{
    static std::mutex lock;
    static QHash<QString, TPackedFolder> packed;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6").arg(folder, mask).arg(int(subfolders)).arg(dpi).arg(width).arg(height);
    // Taken before the pictures are read. If a file is saved during the reading, the stored
    // signature is the older one, and the next call sees a difference and packs again.
    const QString signature = FolderSignature(folder, subfolders);
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto found = packed.constFind(key);
        if (found != packed.constEnd() && found->Signature == signature)
            return found->Placed;
    }
    // Reading and packing run without the lock, so other threads can still look up their folders.
    // Two threads that miss the same key both do the work, and the later insert stands.
    QList<TImageData> pictures;
    CollectFolderImages(folder, mask, pictures, dpi, subfolders);
    TPackedFolder made;
    made.Signature = signature;
    PackImagesOnSheets(pictures, made.Placed, width, height, true);
    const std::lock_guard<std::mutex> guard(lock);
    // A few folders are kept; an old one makes room.
    if (packed.size() >= 16)
        packed.clear();
    // Replaces an outdated entry under the same key. If the table had reached 16 entries it was
    // emptied just before, and this is then its only one.
    packed.insert(key, made);
    return made.Placed;
}

// Draws nothing itself: it turns each picture placed on the wanted sheet into an IMAGE call and
// runs those in order. As with PATTERN, false means out of range and nothing else.
bool CmdMosaic(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const bool canvas = context.IsCanvas();
    const auto given = [&](TSlot n) { return context.Given(call, n); };
    const int x = run.XToPixels(canvas, run.ParseX(given(Slot::X) ? context.Value(call, Slot::X) : QStringLiteral("0")));
    const int y = run.YToPixels(canvas, run.ParseY(given(Slot::Y) ? context.Value(call, Slot::Y) : QStringLiteral("0")));
    const int w = context.Script().SizeXToPixels(canvas, run.ParseX(given(Slot::Width) ? context.Value(call, Slot::Width) : QStringLiteral("100%")));
    const int h = context.Script().SizeYToPixels(canvas, run.ParseY(given(Slot::Height) ? context.Value(call, Slot::Height) : QStringLiteral("100%")));
    const auto finish = [&] {
        run.SetDrawRect(TRect{x, y, x + w, y + h});
        return true;
    };
    // Expands only a parameter that is in braces from end to end. Text such as 1{P} stays as
    // written, fails to read as a number and gives way to the default.
    const auto wholeBraced = [&](TSlot n) {
        const QString text = context.Param(call, n).trimmed();
        return text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')) ? run.ExpandBraces(text, false)
                                                                                     : text;
    };
    int page = 1;
    // The default is set again after a failed read, so page does not depend on what TryStrToInt
    // leaves in it.
    if (given(Slot::Page) && !TryStrToInt(wholeBraced(Slot::Page).trimmed(), page))
        page = 1;
    int zoom = 100;
    if (given(Slot::Zoom) && !TryStrToInt(wholeBraced(Slot::Zoom).trimmed(), zoom))
        zoom = 100;
    const QString flags = run.ApplyDefaultFlags(context.Has(call, Slot::Flags) ? context.SequenceValue(call, Slot::Flags).toUpper() : QString(),
                                                QStringLiteral("MOSAIC"));

    QString path = context.Param(call, Slot::Folder).trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(QDir(run.Folder()).absoluteFilePath(path));
    const QString folder = path.endsWith(QLatin1Char('/')) ? info.absoluteFilePath() : info.absolutePath();
    QString mask = path.endsWith(QLatin1Char('/')) ? QString() : info.fileName();
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");
    // Without a positive area and zoom and an existing folder there is nothing to pack; the line
    // still counts as handled.
    if (w <= 0 || h <= 0 || zoom <= 0 || !QFileInfo(folder).isDir())
        return finish();

    // Zoom acts through the resolution given to the packer: 300 dpi, no oversampling and a zoom of
    // 50 give 150.
    const int dpi = RoundHalfEvenInt(context.Script().Dpi * context.Script().Oversample * zoom / 100.0);
    QList<TImageData> placed = PackedFolder(folder, mask, flags.contains(u'S'), dpi, w, h);
    // Changes this call's list only; the table in PackedFolder keeps the unmirrored one for other
    // lines.
    MirrorPackedImages(placed, w, h, flags.contains(u'H'), flags.contains(u'V'));

    // All calls are built before the first is run, because building reads call through the context
    // and CmdImage makes the context read another call. A deque also leaves its elements in place
    // as it grows.
    std::deque<TDirectiveCall> lines;
    for (const TImageData& picture : placed) {
        // A page past the last sheet matches no picture, so only the draw rectangle is set.
        if (picture.Page != page)
            continue;
        TDirectiveCall image;
        image.Id = Cmd::IMAGE;
        image.Name = QStringLiteral("IMAGE");
        // Packed positions count from the area's corner, so x and y are added before converting: a
        // left of 30 in an area at 100 becomes pixel 130. Pixels go back to deck units because the
        // values are passed on as parameter text.
        image.Params = context.Param(call, Slot::Range) + QLatin1Char(',') + QuoteIfNeeded(picture.FileName) + QLatin1Char(',')
            + FloatToStr(context.Script().PixelsToX(x + picture.Left)) + QLatin1Char(',')
            + FloatToStr(context.Script().PixelsToY(y + picture.Top)) + QLatin1Char(',')
            + FloatToStr(context.Script().PixelsToX(picture.Width)) + QLatin1Char(',')
            + FloatToStr(context.Script().PixelsToY(picture.Height)) + QStringLiteral(",0,PN");
        image.LineIndex = call.LineIndex;
        image.Forced = call.Forced;
        lines.push_back(image);
    }
    for (const TDirectiveCall& image : lines)
        CmdImage(context, image);
    // The context keeps the split of the last call it read: the line's own again.
    context.ParamCount(call);
    context.ResolvedRange(call);
    // Runs after the IMAGE calls, so the rectangle set last is the whole mosaic area and not that
    // of a single picture.
    return finish();
}

} // namespace

// The handlers are local to this file and reach the directive table only through here. Each list
// names the slots its handler asks for, so a slot newly read by a handler has to be entered here
// too.
void RegisterPatternHandlers(THandlerTable& table)
{
    table.Set(Cmd::PATTERN, CmdPattern,
              {Slot::ImageFile, Slot::Repetition, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::ObjWidth,
               Slot::ObjHeight, Slot::Angle, Slot::Flags, Slot::HAlign, Slot::VAlign, Slot::Alpha});
    table.Set(Cmd::MOSAIC, CmdMosaic,
              {Slot::Range, Slot::Folder, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Page, Slot::Flags,
               Slot::Zoom});
}
