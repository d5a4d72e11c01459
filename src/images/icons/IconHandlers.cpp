// The icon directives: ICON defines a key for a picture file on the card,
// ICONCASE chooses whether keys are case sensitive, ICONS draws the icons of
// a key string in the cells of a grid, in frames or in a random layout of
// edge-matching tiles, and records each icon's rectangle for COOICON.
#include "deck/THintView.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/BitmapHelpers.h"
#include "images/DeckPictureOptions.h"
#include "images/ImageCompositor.h"
#include "images/ImageDirective.h"
#include "images/ImageFitting.h"
#include "images/ImageGeometry.h"
#include "images/PictureCache.h"
#include "images/PictureLookup.h"
#include "images/RotatedRects.h"
#include "images/icons/GridCells.h"
#include "images/icons/IconDefinitions.h"
#include "images/icons/RandomIconLayout.h"
#include "images/icons/TurnedPictures.h"
#include "labels/IconRects.h"
#include "platform/PathSafety.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/RectDataList.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

// Numbers of hint panels: CmdIcon asks for the first, CmdIcons for the second, and each is shown
// if HintWanted agrees.
constexpr int kHintIconRange = 7;
constexpr int kHintKeyLength = 5;
// The most pieces one ICONS line draws: a key string is cut into pieces
// of the key length, each a cell.
constexpr int kMaxIconPieces = 100000;

// Checks the range, builds the key, resolves the picture file, collects the texts and stores
// everything with DefineIcon. Nothing is drawn or loaded here. False means the card is out of
// range; a refused file name is reported and still returns true.
bool CmdIcon(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // A hint and no more: the icon is defined all the same.
    if (context.Settings().Main.ResetHtmlx && context.Param(call, Slot::Range).trimmed() == QLatin1String("1")) {
        THintView& hints = context.Host().Window<THintView>();
        if (hints.HintWanted(kHintIconRange))
            hints.ShowHintPanel(kHintIconRange);
    }
    QString key = context.Param(call, Slot::Key).trimmed();
    // Upper case comes before the braces are expanded, so what an expression yields keeps its
    // case, as in ReadIconsLine.
    if (!run.IconCaseSensitive)
        key = key.toUpper();
    if (key.contains(QLatin1Char('{')))
        key = run.ExpandBraces(key, false);

    QString name = CleanPictureName(context, call, context.Value(call, Slot::ImageFile));
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        return true;
    }
    const QString found = FindPictureFile(name, run.Folder(), context.Script().ZipFolder);
    // A file that is not found keeps its name and still defines the key. CmdIcons then tests
    // whether it exists and, if not, leaves the cell empty.
    const QString file = found.isEmpty() ? name : found;

    TIconData data;
    // A blank parameter leaves the default of TIconData in place, 100 for factors and 0 for
    // offsets and angle. The text is stored unevaluated, for CmdIcons to evaluate per icon.
    const auto text = [&](TSlot slot, QString& field) {
        const QString value = context.Value(call, slot);
        if (!value.trimmed().isEmpty())
            field = value.trimmed();
    };
    text(Slot::WidthFactor, data.WidthFactor);
    text(Slot::HeightFactor, data.HeightFactor);
    text(Slot::OffsetX, data.OffsetX);
    text(Slot::OffsetY, data.OffsetY);
    text(Slot::Angle, data.Angle);
    InitDrawParams(data.Alpha);
    const QString alpha = context.Param(call, Slot::Alpha);
    if (!alpha.trimmed().isEmpty()) {
        run.ParseAlphaSpec(context.Value(call, Slot::Alpha).toUpper(), data.Alpha);
        // Makes CmdIcons use this alpha instead of the one on the ICONS line.
        data.HasAlpha = true;
    }
    // Unlike the factors, these two have their braces expanded now, once, at the time of
    // definition.
    data.Boundary = run.ExpandBraces(context.Param(call, Slot::Boundary), false);
    data.Number = run.ExpandBraces(context.Param(call, Slot::Number), false);
    // With a blank file name no key is defined, and an earlier definition of the same key stays.
    if (!file.trimmed().isEmpty()) {
        DefineIcon(run, key, file, data);
        run.AddUsedFile(file, QStringLiteral("ICON"), context.SourceLine(call));
    }
    return true;
}

// Any other word leaves the state as it was and is not reported. The state decides whether CmdIcon
// and ReadIconsLine turn keys into upper case.
bool CmdIconCase(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString state = context.Param(call, Slot::CaseSensitive).trimmed().toUpper();
    if (state == QLatin1String("ON"))
        context.Run().SetIconCaseSensitive(true);
    else if (state == QLatin1String("OFF"))
        context.Run().SetIconCaseSensitive(false);
    return true;
}

// The flags of an ICONS line.
struct TIconsFlags {
    bool Transparent = false; // T
    bool Smooth = false;      // A
    bool Reverse = false;     // R
    bool PngAlpha = false;    // N
    bool Proportional = false; // P
    bool CropFill = false;    // C
    bool NaturalSize = false; // D
    bool Vertical = false;    // V
    bool SpreadWidth = false; // W
    bool SpreadHeight = false; // H
    bool SingleLine = false;  // L
    bool VariableKeys = false; // X
    bool Grow = false;        // G
    bool Random = false;      // O
    bool UntilAllUsed = false; // Q
    bool HexFlat = false;     // E
    bool HexPointed = false;  // U

    // A letter counts wherever it stands in the text, and repeats make no difference. The test is
    // for capitals, so the caller converts the text first.
    static TIconsFlags Of(const QString& text)
    {
        TIconsFlags f;
        const auto has = [&](char c) { return text.contains(QLatin1Char(c)); };
        f.Transparent = has('T');
        f.Smooth = has('A');
        f.Reverse = has('R');
        f.PngAlpha = has('N');
        f.Proportional = has('P');
        f.CropFill = has('C');
        f.NaturalSize = has('D');
        f.Vertical = has('V');
        f.SpreadWidth = has('W');
        f.SpreadHeight = has('H');
        f.SingleLine = has('L');
        f.VariableKeys = has('X');
        f.Grow = has('G');
        f.Random = has('O');
        f.UntilAllUsed = has('Q');
        f.HexFlat = has('E');
        f.HexPointed = has('U');
        return f;
    }
};

// What an ICONS line gives for the card.
struct TIconsLine {
    QString Keys;
    TRect Area;
    // The same two parameters are kept as whole pixels here and as fractions below, because the
    // cell variants in TCellPlacer differ in which they take.
    int ObjWidth = 0;
    int ObjHeight = 0;
    double ObjWidthF = 0;
    double ObjHeightF = 0;
    double Angle = 0;
    TIconsFlags Flags;
    QString HAlign = QStringLiteral("CENTER");
    QString VAlign = QStringLiteral("CENTER");
    TDrawParams Alpha;
    int KeyLength = 1;
    double WidthFactor = 100;
    double HeightFactor = 100;
    QString Frames;
    // Degrees added for each "+" that stands before an icon.
    double TurnAngle = 90;
    QString Boundary;
    // Columns of a random layout; 0 lets CmdIcons derive them from the area.
    int LayoutWidth = 0;

    // Decides between the integer and the real-factor variant: 110 is whole, 99.5 is not.
    bool FractionalFactors() const
    {
        return WidthFactor != std::round(WidthFactor) || HeightFactor != std::round(HeightFactor);
    }
};

// Turns the parameters into values for the current card. Missing or blank optional parameters keep
// the defaults of TIconsLine, so CmdIcons need not ask again which ones were given.
TIconsLine ReadIconsLine(TCardContext& c, const TDirectiveCall& call)
{
    TCardRun& run = c.Run();
    const bool canvas = c.IsCanvas();
    TIconsLine line;
    // Upper-cased as written (unless ICONCASE), then picked, expanded and
    // picked again: what an expression gives keeps its case.
    line.Keys = c.SequenceValue(call, Slot::Keys);
    if (!run.IconCaseSensitive)
        line.Keys = line.Keys.toUpper();
    if (HasBraces(line.Keys))
        line.Keys = c.Pick(call, run.ExpandBraces(line.Keys, false));
    const int x = run.ExprToPixelX(c.Value(call, Slot::X), canvas);
    const int y = run.ExprToPixelY(c.Value(call, Slot::Y), canvas);
    const int w = run.ExprToPixelWidth(c.Value(call, Slot::Width), canvas);
    const int h = run.ExprToPixelHeight(c.Value(call, Slot::Height), canvas);
    // Right and bottom are the pixel position plus the pixel size, so the area's width is exactly
    // the converted width, wherever it lies.
    line.Area = TRect{x, y, x + w, y + h};
    const QString ow = c.Value(call, Slot::ObjWidth);
    const QString oh = c.Value(call, Slot::ObjHeight);
    line.ObjWidth = run.ExprToPixelWidth(ow, canvas);
    line.ObjHeight = run.ExprToPixelHeight(oh, canvas);
    line.ObjWidthF = run.ExprToFloatPixelsX(ow, canvas);
    line.ObjHeightF = run.ExprToFloatPixelsY(oh, canvas);
    if (c.Has(call, Slot::Angle) && !c.Param(call, Slot::Angle).trimmed().isEmpty())
        line.Angle = c.Evaluate(c.Param(call, Slot::Angle));
    // The default flags are applied in both branches, so they also count on a line that has no
    // flags parameter.
    if (c.Has(call, Slot::Flags))
        line.Flags = TIconsFlags::Of(run.ApplyDefaultFlags(c.SequenceValue(call, Slot::Flags).toUpper(), QStringLiteral("ICONS")));
    else
        line.Flags = TIconsFlags::Of(run.ApplyDefaultFlags(QString(), QStringLiteral("ICONS")));
    if (c.Has(call, Slot::HAlign) && !c.Param(call, Slot::HAlign).trimmed().isEmpty())
        line.HAlign = c.Param(call, Slot::HAlign).trimmed().toUpper();
    if (c.Has(call, Slot::VAlign) && !c.Param(call, Slot::VAlign).trimmed().isEmpty())
        line.VAlign = c.Param(call, Slot::VAlign).trimmed().toUpper();
    InitDrawParams(line.Alpha);
    if (c.Has(call, Slot::Alpha) && !c.Param(call, Slot::Alpha).trimmed().isEmpty())
        run.ParseAlphaSpec(c.Value(call, Slot::Alpha).toUpper(), line.Alpha);
    // An expression may give a fraction, which is rounded; CmdIcons rejects a result below 1.
    if (c.Has(call, Slot::KeyLength) && !c.Param(call, Slot::KeyLength).trimmed().isEmpty())
        line.KeyLength = RoundHalfEvenInt(c.Evaluate(c.Param(call, Slot::KeyLength)));
    if (c.Has(call, Slot::WidthFactor) && !c.Value(call, Slot::WidthFactor).trimmed().isEmpty())
        line.WidthFactor = c.Evaluate(c.Value(call, Slot::WidthFactor));
    if (c.Has(call, Slot::HeightFactor) && !c.Value(call, Slot::HeightFactor).trimmed().isEmpty())
        line.HeightFactor = c.Evaluate(c.Value(call, Slot::HeightFactor));
    if (c.Has(call, Slot::Frames))
        line.Frames = c.Value(call, Slot::Frames).trimmed();
    // The second angle parameter, the turn per "+", as opposed to the angle of the whole line read
    // above.
    if (c.Has(call, Slot::Angle.Nth(2)) && !c.Param(call, Slot::Angle.Nth(2)).trimmed().isEmpty())
        line.TurnAngle = c.Evaluate(c.Param(call, Slot::Angle.Nth(2)));
    if (c.Has(call, Slot::Boundary))
        line.Boundary = run.ExpandBraces(c.Param(call, Slot::Boundary), false);
    if (c.Has(call, Slot::LayoutWidth) && !c.Param(call, Slot::LayoutWidth).trimmed().isEmpty())
        line.LayoutWidth = RoundHalfEvenInt(c.Evaluate(c.Param(call, Slot::LayoutWidth)));
    return line;
}

// With a key length of 2, "<<" is special but "<A" is an ordinary key. The whole piece must repeat
// one of the four characters, and an empty piece is not special.
bool IsSpecialPiece(const QString& piece)
{
    if (piece.isEmpty())
        return false;
    for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('_'), QLatin1Char('+')})
        if (piece.count(c) == piece.size())
            return true;
    return false;
}

// X: the key string cut at the defined keys into pieces of the longest
// key's length, each key padded on the right.
QString VariableKeyPieces(const TCardRun& run, const QString& keys, int length)
{
    // With the keys A and BCD and length 3, "ABCD<" is cut into A plus two pads, BCD, and "<<<".
    // Every piece has the same length, so CmdIcons can cut the result at fixed steps.
    QString result;
    QString piece;
    QString rest = keys;
    while (!rest.isEmpty()) {
        piece += rest[0];
        rest.remove(0, 1);
        // Tested before the lookup, so one of these four characters at the start of a piece acts
        // as a control and not as part of a key.
        if (piece.size() == 1 && QStringLiteral("<>_+").contains(piece[0])) {
            result += QString(length, piece[0]);
            piece.clear();
        } else if (!IconFile(run, piece, 0).isEmpty()) {
            result += PadRight(piece, length, kIconKeyPad);
            piece.clear();
        } else if (piece.size() >= length) {
            // No key starts here, so the first character is dropped and the search goes on from
            // the second. Each such round uses up one character, which ends the loop. An
            // unfinished piece at the end of the string is left out.
            rest.prepend(piece.mid(1));
            piece.clear();
        }
    }
    return result;
}

// One tile per defined key, in the order of definition, with its edge types and number of copies.
std::vector<TLayoutTile> LayoutTiles(const TCardRun& run)
{
    std::vector<TLayoutTile> tiles;
    for (int i = 0; i < run.IconKeys.Count(); ++i)
        tiles.push_back({run.IconKeys[i], IconBoundary(run, run.IconKeys[i]), IconNumberAt(run, i)});
    return tiles;
}

// The cell variants by the setting icon_rounding_old and the factors.
struct TCellPlacer {
    // A reference, so the line has to outlive the placer, and later changes to it show in the
    // cells.
    const TIconsLine& Line;
    TGridCellArea Grid;
    bool RoundingOld = true;

    // Picks by number type: real sizes when the old rounding is off, otherwise real factors if one
    // is fractional, otherwise whole numbers throughout.
    bool Cell(int slot, int count, TRect& cell) const
    {
        if (!RoundingOld)
            return GridCellRectF(slot, count, Grid, Line.ObjWidthF, Line.ObjHeightF, Line.WidthFactor,
                                 Line.HeightFactor, cell);
        if (Line.FractionalFactors())
            return GridCellRectRealFactors(slot, count, Grid, Line.ObjWidth, Line.ObjHeight, Line.WidthFactor,
                                           Line.HeightFactor, cell);
        return GridCellRect(slot, count, Grid, Line.ObjWidth, Line.ObjHeight, RoundHalfEvenInt(Line.WidthFactor),
                            RoundHalfEvenInt(Line.HeightFactor), cell);
    }

    // Follows the same choice as Cell, so that skipping to the next line and placing use matching
    // sizes and factors. Height comes before width in these calls.
    int LineRest(int item) const
    {
        const bool horizontal = !Line.Flags.Vertical;
        if (!RoundingOld)
            return GridLineRestF(item, Grid.Width, Grid.Height, horizontal, Line.HeightFactor, Line.WidthFactor,
                                 Line.ObjHeightF, Line.ObjWidthF);
        if (Line.FractionalFactors())
            return GridLineRestRealFactors(item, Grid.Width, Grid.Height, horizontal, Line.HeightFactor,
                                           Line.WidthFactor, Line.ObjHeight, Line.ObjWidth);
        return GridLineRest(item, Grid.Width, Grid.Height, horizontal, RoundHalfEvenInt(Line.HeightFactor),
                            RoundHalfEvenInt(Line.WidthFactor), Line.ObjHeight, Line.ObjWidth);
    }
};

// The cell of frame n of the reference (wrapping round); false when the
// reference gives no frame.
bool FrameCell(TCardContext& c, const QString& frames, int n, TRect& cell)
{
    TCardRun& run = c.Run();
    const QString coords = run.GetFrameCoords(n, frames, true);
    const QStringList items = coords.split(QLatin1Char(','));
    // The coordinates "-10,-10" mean that there is no such frame, and a frame needs exactly four
    // values. In both cases cell stays unchanged.
    if (coords.contains(QLatin1String("-10,-10")) || items.size() != 4)
        return false;
    const bool canvas = c.IsCanvas();
    const double x = run.ParseX(items[0]);
    const double y = run.ParseY(items[1]);
    const double w = run.ParseX(items[2]);
    const double h = run.ParseY(items[3]);
    // Both corners are converted, not the size, so two frames that share an edge in card units
    // also share it in pixels.
    cell = TRect{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                 run.YToPixels(canvas, y + h)};
    return true;
}

bool CmdIcons(TCardContext& context, const TDirectiveCall& call)
{
    // Works in stages: read the line, optionally make a random key string, cut the string into
    // pieces, give each piece a slot, then place and draw piece by piece. The slots need a pass of
    // their own because alignment depends on how many cells each line holds in the end.
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    TIconsLine line = ReadIconsLine(context, call);
    const TIconsFlags& flags = line.Flags;
    // Every exit after the line has been read goes through here, so the draw rectangle is set even
    // when an error stops the drawing.
    const auto finish = [&] {
        run.SetDrawRect(line.Area);
        return true;
    };
    // A key length of 0 would be a divisor further down.
    if (line.KeyLength < 1 || line.LayoutWidth < 0) {
        context.Report(call, QStringLiteral("Invalid ICONS key length or layout width <") + context.Param(call, Slot::KeyLength)
                                 + QStringLiteral(",") + context.Param(call, Slot::LayoutWidth) + QLatin1Char('>'));
        return finish();
    }
    // Each defined key is longer than the pieces this line would be cut into, so a hint is
    // offered; the line is still processed.
    if (line.KeyLength == 1 && MinIconKeyLength(run) > 1) {
        THintView& hints = context.Host().Window<THintView>();
        if (hints.HintWanted(kHintKeyLength))
            hints.ShowHintPanel(kHintKeyLength);
    }

    // A random layout of the defined icons.
    const bool hex = flags.HexFlat || flags.HexPointed;
    if (line.LayoutWidth == 0 && line.ObjWidth != 0) {
        const double areaWidth = line.Area.Width();
        // An area 1000 wide with icons of 100 gives 10 square columns, or 2000 / 173.2 - 0.33 =
        // 11.2 and so 11 hexagonal ones. Results that are not finite, not positive or a million
        // and more become 0, which turns the random layout off.
        const double width = std::trunc(hex ? 2 * areaWidth / (line.ObjWidth * std::sqrt(3.0)) - 1.0 / 3
                                            : areaWidth / line.ObjWidth);
        line.LayoutWidth = std::isfinite(width) && width > 0 && width < 1e6 ? int(width) : 0;
    }
    // A key string on the line takes precedence over the random layout.
    if (flags.Random && line.Keys.trimmed().isEmpty() && line.LayoutWidth > 0) {
        TIconLayoutRequest request;
        request.LayoutWidth = line.LayoutWidth;
        request.KeyLength = line.KeyLength;
        request.Border = line.Boundary;
        request.RepeatUntilAllUsed = flags.UntilAllUsed;
        request.Square = !hex;
        request.FlatTop = !flags.HexPointed;
        const TIconLayout layout = LayoutIcons(LayoutTiles(run), request, run.Random);
        // An incomplete layout is reported, but the keys it did find are drawn.
        if (layout.GaveUp)
            context.Report(call, QStringLiteral("ICONS random layout incomplete after %1 tries").arg(layout.Tries));
        // From here on the generated string is treated like a written one, including the cutting
        // of variable-length keys below.
        line.Keys = layout.Keys;
        context.Report(call, QStringLiteral("ICONS random key: ") + line.Keys);
    }

    int padLength = 0;
    if (flags.VariableKeys) {
        // At least 1 even when no icon is defined, since the length is a divisor below.
        line.KeyLength = std::max(1, MaxIconKeyLength(run));
        line.Keys = VariableKeyPieces(run, line.Keys, line.KeyLength);
        // A value above 0 tells IconFile to compare padded keys and tells the drawing loop to
        // strip the padding.
        padLength = line.KeyLength;
    }
    // Leftover characters at the end that do not fill a key are ignored: "ABCDE" with length 2
    // gives two pieces.
    const int count = int(line.Keys.size() / line.KeyLength);
    if (count > kMaxIconPieces) {
        context.Report(call, QStringLiteral("Too many icons in one ICONS line: %1").arg(count));
        return finish();
    }
    // Frames bring their own sizes, so the icon size is not checked when they are given.
    const bool withFrames = !line.Frames.isEmpty();
    if (!withFrames && (line.ObjWidthF < 1 || line.ObjHeightF < 1))
        context.Report(call, QStringLiteral("The icon width/height must be greater than zero"));

    QStringList pieces;
    pieces.reserve(count);
    for (int i = 0; i < count; ++i)
        pieces.append(line.Keys.mid(qsizetype(i) * line.KeyLength, line.KeyLength));

    // Holds a reference to line, whose key string and key length are final by now.
    TCellPlacer placer{line, TGridCellArea(), context.Settings().Main.IconRoundingOld};
    TGridCellArea& grid = placer.Grid;
    grid.Left = line.Area.Left;
    grid.Top = line.Area.Top;
    grid.Width = line.Area.Width();
    grid.Height = line.Area.Height();
    grid.SingleLine = flags.SingleLine;
    grid.DistributeHeight = flags.SpreadHeight;
    grid.DistributeWidth = flags.SpreadWidth;
    grid.Horizontal = !flags.Vertical;
    grid.Reverse = flags.Reverse;
    grid.VAlign = line.VAlign;
    grid.HAlign = line.HAlign;

    // The slot of each piece; "<" steps back, ">" to the next line.
    std::vector<int> pieceSlots(size_t(count), 0);
    int s = 0;
    for (int i = 0; i < count; ++i) {
        const QString& piece = pieces[i];
        const QChar first = piece.isEmpty() ? QChar() : piece[0];
        if (IsSpecialPiece(piece) && first == u'<') {
            // Stepping back past the start makes the next slot 0 or less; such a piece gets no
            // cell.
            --s;
        } else if (IsSpecialPiece(piece) && first == u'>') {
            s += placer.LineRest(s + 1);
        } else if (!(IsSpecialPiece(piece) && first == u'+')) {
            // The underscore comes this way too: it takes a cell of its own, which the next icon
            // is to cover.
            pieceSlots[size_t(i)] = ++s;
        }
    }
    // A span that refers to the vector, so pieceSlots must keep its size and stay alive while
    // cells are computed. It is set after the pass above, when the numbers are complete.
    grid.Slots = pieceSlots;

    TPictureCache& cache = TPictureCache::Shared();
    const TPictureOptions options = PictureOptionsOf(context);
    // With frames the line's factors scale the picture, while in a grid they have already gone
    // into the spacing.
    const bool scaleFrames = withFrames && (line.FractionalFactors() || line.WidthFactor != 100 || line.HeightFactor != 100);
    const int deckDpi = context.Script().Dpi;
    const int targetDpi = RoundHalfEvenInt(deckDpi * context.Script().Oversample);
    TStringListD merges;
    // p counts every "+" so far and is taken off the frame number; q counts those still waiting
    // for an icon. In "A+B" the B is piece 3, uses frame 3 - 1 = 2 and is turned once.
    int p = 0;
    int q = 0;
    bool pngAlpha = flags.PngAlpha;
    // A line names the same few files again and again: each is looked for
    // on disk and in the picture cache once per line.
    struct TIconFileSeen {
        bool Exists = false;
        TPictureHandle Picture;
    };
    QHash<QString, TIconFileSeen> seenFiles;
    for (int i = 1; i <= count; ++i) {
        const QString& piece = pieces[i - 1];
        const bool special = IsSpecialPiece(piece);
        // Tested ahead of the skip below, so the turn is counted although the piece draws nothing.
        if (special && piece[0] == u'+') {
            ++p;
            ++q;
        }
        const bool merged = special && piece[0] == u'_';
        // "<", ">" and "+" take no cell (nor a frame), so a pending merge
        // waits for the next icon.
        if (special && !merged)
            continue;
        // Variable-length keys read their icon's values by the key itself.
        QString key = piece;
        while (padLength > 0 && key.endsWith(kIconKeyPad))
            key.chop(1);
        // IconFile takes the padded piece, while the lookups after it take the stripped key. An
        // underscore has no file and so follows the path without a picture.
        const QString file = special ? QString() : IconFile(run, piece, padLength).trimmed();
        // Plain variables rather than structured bindings: the lambda below
        // captures them, which clang before 16 refuses for bindings.
        const std::pair<double, double> factors = IconFactors(context, key);
        const std::pair<double, double> offsets = IconOffsets(context, key);
        const double wfi = factors.first, hfi = factors.second;
        const double oxi = offsets.first, oyi = offsets.second;
        const TIconData* data = IconData(run, key);
        // The icon's own alpha wins over that of the line.
        const TDrawParams& alpha = data && data->HasAlpha ? data->Alpha : line.Alpha;
        // The angles add up: 10 for the line, 5 for the icon and two "+" at 90 degrees make 195.
        const double angle = line.Angle + IconAngle(context, key) + q * line.TurnAngle;

        TRect cell;
        // s is now the total number of slots, which the grid needs as its count. A slot of 0 or
        // less is not looked up.
        const bool placed = withFrames ? FrameCell(context, line.Frames, i - p, cell)
                                       : pieceSlots[size_t(i - 1)] > 0 && placer.Cell(pieceSlots[size_t(i - 1)], s, cell);
        // Scalings, offsets and merging of a placed cell.
        const auto arrange = [&](TRect& r) {
            if (wfi != 100 || hfi != 100)
                r = ScaleRectAroundCenter(r, wfi, hfi);
            if (scaleFrames)
                r = ScaleRectAroundCenter(r, line.WidthFactor, line.HeightFactor);
            if (oxi != 0) {
                const int dx = RoundHalfEvenInt(oxi * r.Width() / 100);
                r.Left += dx;
                r.Right += dx;
            }
            if (oyi != 0) {
                const int dy = RoundHalfEvenInt(oyi * r.Height() / 100);
                r.Top += dy;
                r.Bottom += dy;
            }
            // Cells of underscores are collected until an ordinary piece with a cell joins them to
            // its own.
            if (merged)
                AddRectData(merges, r);
            else if (!merges.IsEmpty())
                UnionRectList(merges, r);
        };

        // Points into the hash and holds for this round alone, because a later insert may move the
        // entries.
        TIconFileSeen* seen = nullptr;
        if (!file.isEmpty()) {
            auto found = seenFiles.find(file);
            if (found == seenFiles.end())
                found = seenFiles.insert(file, TIconFileSeen{QFileInfo::exists(file), nullptr});
            seen = &found.value();
        }
        // An underscore, an unknown key or a missing file. Its cell is still recorded and still
        // takes part in merging. The pending turns are kept for the next piece.
        if (!seen || !seen->Exists) {
            if (placed && cell != TRect()) {
                AddIconRect(run, key, cell);
                arrange(cell);
            }
            continue;
        }

        // Loaded when first needed, so files that do not exist never reach the cache.
        if (!seen->Picture)
            seen->Picture = cache.Picture(file, run.JpegColorSpace);
        const TPictureHandle picture = seen->Picture;
        if (const QString warning = RealTypeWarning(*picture, file); !warning.isEmpty())
            context.Report(call, warning);
        if (!picture->Loaded()) {
            context.Report(call, PictureFailureMessage(*picture, file));
            // The failed icon uses up its turns, so they do not pass to the next one.
            q = 0;
            continue;
        }
        if (context.Settings().Main.FlagNPng && picture->DecodedAs == QLatin1String(".png"))
            pngAlpha = true;
        const bool withAlpha = (picture->AlphaUsed || picture->Palettized) && pngAlpha;
        QImage source = DrawnPicture(context, cache, picture, withAlpha, angle, flags.Smooth);
        // Measured on the picture after DrawnPicture, whereas dw and dh below are the size of the
        // decoded picture before any turn.
        TRect sourceRect{0, 0, source.width(), source.height()};
        const int dw = picture->Pixels.width();
        const int dh = picture->Pixels.height();
        if (placed && flags.NaturalSize)
            cell = FitRotatedRectAtDpi(cell, TRect{0, 0, dw, dh}, picture->Dpi > 0 ? picture->Dpi : deckDpi, false,
                                       false, false, false, targetDpi, angle);
        if (!placed) {
            // A size of 0 and an icon that does not fit both end without a cell; the sizes tell
            // the two messages apart.
            context.Report(call, line.ObjWidth != 0 && line.ObjHeight != 0
                                     ? QStringLiteral("Icon size too big for icon area")
                                     : QStringLiteral("Icon size equal to zero"));
            q = 0;
            continue;
        }
        if (cell != TRect()) {
            const bool sized = source.width() > 0 && source.height() > 0;
            if (flags.Proportional && sized) {
                // The full cell is recorded under the shifted key before the cell shrinks to the
                // picture's proportions, so both rectangles can be looked up.
                AddIconRect(run, ShiftChars(key, 32), cell);
                cell = FitRotatedRect(cell, sourceRect, 0);
            }
            if (flags.CropFill && sized) {
                AddIconRect(run, ShiftChars(key, 32), cell);
                // The other way round from the fit above: the cell stays whole and the source is
                // cut to the proportions of the cell.
                sourceRect = FitRotatedRect(sourceRect, cell, 0);
            }
            // Recorded before growing, scaling, offsets and merging, so the stored rectangle is
            // the icon's place in the grid or frame and not the final drawing area.
            AddIconRect(run, key, cell);
            // Uses the size before turning, since the growth makes up for the room the turn takes.
            if (flags.Grow && angle != 0)
                cell = GrowForTurn(cell, dw, dh, angle);
            arrange(cell);

            TImageDraw draw;
            draw.SrcRect = sourceRect;
            draw.DestRect = cell;
            draw.Transparent = flags.Transparent;
            draw.Draw = alpha;
            // A copy, because the two changes below are for icons and options is shared by every
            // round of the loop.
            TPictureOptions iconOptions = options;
            iconOptions.UsePlace = false;
            iconOptions.TileScale = 1;
            // Only a picture drawn as decoded is stretched once and kept.
            const bool asDecoded =
                angle == 0 && !flags.Smooth && sourceRect == TRect{0, 0, source.width(), source.height()};
            const QString error = DrawDecodedPicture(cache, *picture, withAlpha, asDecoded, context.Surface(),
                                                     iconOptions, source, draw);
            if (!error.isEmpty())
                context.Report(call, error);
        }
        // The turns were spent on this icon; the next one starts from the line's own angle.
        q = 0;
    }
    return finish();
}

} // namespace

void RegisterIconHandlers(THandlerTable& table)
{
    // The slot lists hold what the handlers above read. A parameter that CmdIcon or ReadIconsLine
    // is to read as well needs its slot here.
    table.Set(Cmd::ICON, CmdIcon,
              {Slot::Range, Slot::Key, Slot::ImageFile, Slot::WidthFactor, Slot::HeightFactor, Slot::OffsetX,
               Slot::OffsetY, Slot::Alpha, Slot::Angle, Slot::Boundary, Slot::Number});
    table.Set(Cmd::ICONCASE, CmdIconCase, {Slot::CaseSensitive});
    // The angle slot appears twice: the plain one turns the whole line, and Nth(2) is the turn per
    // "+".
    table.Set(Cmd::ICONS, CmdIcons,
              {Slot::Keys, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::ObjWidth, Slot::ObjHeight, Slot::Angle,
               Slot::Flags, Slot::HAlign, Slot::VAlign, Slot::Alpha, Slot::KeyLength, Slot::WidthFactor,
               Slot::HeightFactor, Slot::Frames, Slot::Angle.Nth(2), Slot::Boundary, Slot::LayoutWidth});
}
