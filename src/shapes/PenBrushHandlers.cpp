// EDGE, BRUSH and GRADIENTS: how the outlines, insides and fill
// descriptions of the following shapes of the card are painted. They
// draw nothing.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "shapes/ShapePaint.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QFileInfo>

namespace {

// EDGE = range, type, pattern, tip, join.
bool CmdEdge(TCardContext& context, const TDirectiveCall& call)
{
    // Outside the range the handler stops before it touches the run, so the earlier pen stays in
    // force.
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const QString type = context.SequenceValue(call, Slot::Type).toUpper();
    static constexpr std::pair<const char*, quint8> kStyles[] = {
        {"SOLID", kPenSolid},           {"DASH", kPenDash},     {"DOT", kPenDot}, {"DASHDOT", kPenDashDot},
        {"DASHDOTDOT", kPenDashDotDot}, {"INSIDE", kPenInsideFrame}};
    // The words differ, so one at most matches. A type found neither here nor below leaves style,
    // pattern and PenNull as they were, and the tip and join are still read.
    for (const auto& [word, style] : kStyles) {
        if (type == QLatin1String(word)) {
            run.PenStyle = style;
            run.PenPattern.clear();
            run.PenNull = false;
        }
    }
    // NULL and CUSTOM store the same style; PenNull is what tells them apart, so each branch has
    // to set it.
    if (type == QLatin1String("NULL")) {
        run.PenStyle = kPenCustom;
        run.PenPattern.clear();
        run.PenNull = true;
    } else if (type == QLatin1String("CUSTOM")) {
        run.PenStyle = kPenCustom;
        run.PenPattern = context.SequenceValue(call, Slot::Pattern).toUpper();
        run.PenNull = false;
    }
    // The range counts as a parameter, which makes the tip the fourth and the join the fifth. An
    // unknown word keeps the earlier setting.
    if (context.ParamCount(call) > 3) {
        // The position in the list is the stored number (ROUND 0, SQUARE 1, FLAT 2), so the order
        // of the words matters; the same holds for the joins below.
        const int cap = IndexOfWord(context.SequenceValue(call, Slot::Tip), {"ROUND", "SQUARE", "FLAT"});
        if (cap >= 0)
            run.PenEndCap = quint8(cap);
    }
    if (context.ParamCount(call) > 4) {
        const int join = IndexOfWord(context.SequenceValue(call, Slot::Join), {"ROUND", "BEVEL", "MITER"});
        if (join >= 0)
            run.PenJoin = quint8(join);
    }
    return true;
}

// The brush picture of BRUSH CUSTOM: the file as given when it is absolute,
// then its name in the folder of an unpacked project, then in the script's
// folder. Missing or unreadable files are reported and leave no picture.
void LoadBrushImage(TCardContext& context, const TDirectiveCall& call, const QString& file, int width, int height)
{
    TCardRun& run = context.Run();
    const QString name = QFileInfo(file).fileName();
    // Candidates in order of preference; an empty string marks a place that does not apply and is
    // skipped.
    const QString places[] = {
        QFileInfo(file).isAbsolute() ? file : QString(),
        context.Script().ZipFolder.isEmpty() || name.isEmpty() ? QString()
                                                               : ResolveScriptPath(context.Script().ZipFolder, name),
        ResolveScriptPath(context.Run().Folder(), file)};
    // The first place that holds a file decides. If its picture can't be read, the search ends
    // with a report and the later places are not tried.
    for (int i = 0; i < 3; ++i) {
        if (places[i].isEmpty() || !QFileInfo(places[i]).isFile())
            continue;
        // The proportional and transparent settings are read from the run here, so the caller has
        // to set them before this call.
        run.BrushImage = MakeBrushImage(places[i], width, kWhite, run.BrushProportional, run.BrushTransparent, height,
                                        run);
        if (run.BrushImage.isNull()) {
            context.Report(call, QStringLiteral("Image corrupted <") + (i == 0 ? places[i] : name)
                                     + QLatin1Char('>'));
            return;
        }
        // Only a picture that was loaded is recorded as a used file.
        context.Run().AddUsedFile(places[i], QStringLiteral("BRUSH"), context.SourceLine(call));
        return;
    }
    // Reached when no place holds the file. An empty name is not reported; the brush then simply
    // has no picture.
    if (!file.isEmpty())
        context.Report(call, QStringLiteral("Missing image file <") + file + QLatin1Char('>'));
}

// BRUSH = range, type, image file, width, height, flags.
bool CmdBrush(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const QString type = context.SequenceValue(call, Slot::Type).toUpper();
    static constexpr std::pair<const char*, quint8> kStyles[] = {{"SOLID", 0},    {"DIAGLEFT", 5},   {"DIAGRIGHT", 4},
                                                                 {"SQUARE", 6},   {"CROSS", 7},      {"HORIZONTAL", 2},
                                                                 {"VERTICAL", 3}};
    // A plain style also drops the picture of an earlier CUSTOM brush. An unknown type changes
    // neither the mode nor the picture.
    for (const auto& [word, style] : kStyles) {
        if (type == QLatin1String(word)) {
            run.BrushMode = style;
            run.BrushImage = QImage();
        }
    }
    // The remaining arguments matter to CUSTOM alone; for other types the relative, transparent
    // and proportional settings keep their values.
    if (type != QLatin1String("CUSTOM"))
        return true;
    run.BrushMode = 0;
    QString file = context.SequenceValue(call, Slot::ImageFile);
    // Braces are expanded before the quotes are removed, so quotes that come out of the expansion
    // are stripped too. Blanks are trimmed both outside and inside the quotes.
    if (file.contains(QLatin1Char('{')))
        file = context.Run().ExpandBraces(file, false);
    file = Unquote(file.trimmed()).trimmed();
    const int width = context.Run().ExprToPixelWidth(context.SequenceValue(call, Slot::Width), context.IsCanvas());
    // The height is the fifth parameter, counting the range; without it 0 is passed on.
    const int height = context.ParamCount(call) < 5 ? 0
                                                    : context.Run().ExprToPixelHeight(context.SequenceValue(call, Slot::Height),
                                                                                context.IsCanvas());
    // Cleared first because LoadBrushImage can return without assigning a picture, and the
    // previous one would otherwise remain. The three settings are likewise reset, so flags of an
    // earlier BRUSH do not carry over.
    run.BrushImage = QImage();
    run.BrushRelative = false;
    run.BrushTransparent = false;
    run.BrushProportional = false;
    if (context.ParamCount(call) > 5) {
        const QString flags = run.ApplyDefaultFlags(context.SequenceValue(call, Slot::Flags).toUpper(), QStringLiteral("BRUSH"));
        // A wins over R: flags holding both letters give a brush that is not relative.
        run.BrushRelative = !flags.contains(QLatin1Char('A')) && flags.contains(QLatin1Char('R'));
        run.BrushTransparent = flags.contains(QLatin1Char('T'));
        run.BrushProportional = flags.contains(QLatin1Char('P'));
    }
    LoadBrushImage(context, call, NormalizeSeparators(file), width, height);
    return true;
}

// The bands of a GRADIENTS colours item: parts of a colour text, "@" and a
// whole-number angle (a part starting with "@" keeps the colour before);
// a text without "@" is one band at angle 0.
void AddBands(TCardRun& run, const QString& text, QPoint point, double compression, double rotation)
{
    // Without this case a plain colour would add nothing, since the loop below makes a band only
    // at an "@".
    if (!text.contains(QLatin1Char('@'))) {
        run.AddGradientBand(text, point, 0, compression, rotation);
        return;
    }
    // Kept across rounds: "#FF0000@0@180#00FF00@90" gives the first colour at 0 and at 180, then
    // the second at 90.
    QString colour;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('@')); at >= 0; at = text.indexOf(QLatin1Char('@'), from)) {
        if (at > from)
            colour = text.mid(from, at - from);
        // The angle text ends at the next "@" or "#", so a colour that follows an angle has to
        // begin with "#".
        qsizetype end = at + 1;
        while (end < text.size() && text[end] != QLatin1Char('@') && text[end] != QLatin1Char('#'))
            ++end;
        int angle = 0;
        // A part whose angle is not a whole number adds no band, but its colour stays available to
        // a following "@".
        if (TryStrToInt(text.mid(at + 1, end - at - 1), angle))
            run.AddGradientBand(colour, point, angle, compression, rotation);
        from = end;
    }
}

// GRADIENTS = range, compression, rotation, flags, x, y, colours, factor,
// twist, scatter, gradient map.
bool CmdGradients(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // Compression is evaluated on each call, while most later arguments change the run only when
    // they are present.
    const double compression = context.Evaluate(context.Value(call, Slot::Compression));
    run.GradientCompression = compression;
    // The bands added by this call take this local value, so without the argument they get 0 while
    // the run keeps its earlier rotation.
    double rotation = 0;
    if (context.Has(call, Slot::Rotation)) {
        rotation = context.Evaluate(context.Value(call, Slot::Rotation));
        run.GradientRotation = rotation;
    }
    // Unlike the other settings, the type does not persist: a call without flags puts it back to
    // 0.
    quint8 type = 0;
    if (context.Has(call, Slot::Flags)) {
        const QString flags = run.ApplyDefaultFlags(context.SequenceValue(call, Slot::Flags).toUpper(),
                                                    QStringLiteral("GRADIENTS"));
        static constexpr char kTypes[] = {'N', 'F', 'M', 'A', 'P'};
        // The stored type is the index in kTypes. There is no break, so the letter latest in the
        // table wins, wherever it stands in the flags: "PN" gives 4.
        for (quint8 i = 0; i < 5; ++i) {
            if (flags.contains(QLatin1Char(kTypes[i])))
                type = i;
        }
        // Clearing comes before the colours are read, so one call can empty the list and start a
        // new one.
        if (flags.contains(QLatin1Char('D')))
            run.ClearGradientBands();
    }
    run.GradientType = type;
    QPoint point;
    // The presence of Y decides for both coordinates. Without it the run keeps its centre, and new
    // bands get the point 0,0.
    if (context.Has(call, Slot::Y)) {
        const bool canvas = context.IsCanvas();
        point = QPoint(context.Run().ExprToPixelX(context.Value(call, Slot::X), canvas),
                       context.Run().ExprToPixelY(context.Value(call, Slot::Y), canvas));
        run.GradientCenter = point;
        const int width = canvas ? context.Script().OversampledCanvasWidth() : context.Script().OversampledCardWidth();
        const int height = canvas ? context.Script().OversampledCanvasHeight() : context.Script().OversampledCardHeight();
        // The centre is also kept as a fraction of the canvas or card: x 200 on a width of 800
        // gives 0.25. A size that is not positive gives the middle, 0.5, and avoids a division by
        // zero.
        run.GradientCenterX = width > 0 ? double(point.x()) / width : 0.5;
        run.GradientCenterY = height > 0 ? double(point.y()) / height : 0.5;
    }
    // Bands are added after rotation, flags and centre have been read, because each band is given
    // those values.
    if (context.Has(call, Slot::Color)) {
        const QString colours = context.Value(call, Slot::Color);
        if (!colours.isEmpty())
            AddBands(run, colours, point, compression, rotation);
    }
    if (context.Has(call, Slot::Factor))
        run.GradientFactor = context.Evaluate(context.Value(call, Slot::Factor));
    if (context.Has(call, Slot::Twist))
        run.GradientTwist = context.Evaluate(context.Value(call, Slot::Twist));
    if (context.Has(call, Slot::Scatter))
        run.GradientScatter = context.Evaluate(context.Value(call, Slot::Scatter));
    if (context.Has(call, Slot::GradientMap))
        run.GradientMap = context.Value(call, Slot::GradientMap);
    return true;
}

} // namespace

void RegisterPenBrushHandlers(THandlerTable& table)
{
    // The slots follow the argument order without the range. Tip is third here but fourth for
    // ParamCount, which is why CmdEdge tests for more than 3.
    table.Set(Cmd::EDGE, CmdEdge, {Slot::Type, Slot::Pattern, Slot::Tip, Slot::Join});
    table.Set(Cmd::BRUSH, CmdBrush, {Slot::Type, Slot::ImageFile, Slot::Width, Slot::Height, Slot::Flags});
    table.Set(Cmd::GRADIENTS, CmdGradients,
              {Slot::Compression, Slot::Rotation, Slot::Flags, Slot::X, Slot::Y, Slot::Color, Slot::Factor, Slot::Twist,
               Slot::Scatter, Slot::GradientMap});
}
