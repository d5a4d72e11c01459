// RTFFILE and RTFTEXT: an RTF file, or an RTF text written in the script,
// read into a document and drawn into a rectangle of the card by the
// rich-text renderer, on a background colour the key-colour list can clear
// (T), mirrored (H, V) and turned; the rectangle is recorded as the line's
// element. The text of RTFTEXT is read from memory: no temporary file is
// written, so build threads and users' files never meet.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "platform/PathSafety.h"
#include "shell/TDMBase.h"
#include "text/TextFills.h"
#include "text/TextLineReader.h"
#include "text/rich/RichTextRenderer.h"
#include "text/rich/RtfReader.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <array>
#include <cmath>

namespace {

// The file of an RTFFILE line as the script names it; empty (and the line
// told why) when it is missing or its name is refused.
QString RtfFileOfLine(TCardContext& context, const TDirectiveCall& call)
{
    QString name = context.SequenceValue(call, Slot::RtfFile);
    if (name.contains(QLatin1Char('{')))
        name = context.Run().ExpandBraces(name, false);
    name = SafePath(name);
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        return {};
    }
    if (!name.isEmpty() && QFileInfo(name).isFile())
        return name;
    const QString inFolder = name.isEmpty() ? QString() : ResolveScriptPath(context.Run().Folder(), name);
    if (!inFolder.isEmpty() && QFileInfo(inFolder).isFile())
        return inFolder;
    context.Report(call, QStringLiteral("Missing RTF text file <") + name + QLatin1Char('>'));
    return {};
}

// The RTF text of an RTFTEXT line for the card: its EXPRESSION braces
// worked out, the comma's escape code decoded (and only that one: the other
// backslashes are the RTF's).
QString RtfTextOfLine(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    QString text = Unquote(context.SequenceValue(call, Slot::Text));
    const TDeckScript& script = context.Script();
    if (!script.RtfExprOpen.isEmpty() && !script.RtfExprClose.isEmpty() && text.contains(script.RtfExprOpen)
        && text.contains(script.RtfExprClose))
        text = run.ExpandTextBraces(text, context.Card(), std::max(0, call.Variant) + 2, false);
    text.replace(QLatin1String("\\44\\"), QLatin1String(","));
    return text;
}

bool CmdRtf(TCardContext& context, const TDirectiveCall& call, bool fromFile)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const TDeckScript& script = context.Script();
    const bool canvas = context.IsCanvas();
    run.DrawnFlag = true;

    const QString source = fromFile ? RtfFileOfLine(context, call) : RtfTextOfLine(context, call);
    // The card's values of x, y, width and height in card units.
    const auto geometry = [&](bool expand) {
        QString values[4];
        const TSlot sides[] = {Slot::X, Slot::Y, Slot::Width, Slot::Height};
        for (int i = 0; i < 4; ++i) {
            QString value = context.SequenceValue(call, sides[i]);
            if (expand && value.contains(QLatin1Char('{')))
                value = run.ExpandBraces(value, false);
            values[i] = value;
        }
        const double x = run.ParseX(values[0]);
        const double y = run.ParseY(values[1]);
        const double w = run.ParseX(values[2]);
        const double h = run.ParseY(values[3]);
        return std::array<double, 4>{x, y, w, h};
    };
    if (source.isEmpty()) {
        const auto [x, y, w, h] = geometry(false);
        run.SetDrawRect(TRect{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                              run.YToPixels(canvas, y + h)});
        return true;
    }

    QString flags = context.Has(call, Slot::Flags) ? context.SequenceValue(call, Slot::Flags).toUpper() : QString();
    flags = run.ApplyDefaultFlags(flags, fromFile ? QStringLiteral("RTFFILE") : QStringLiteral("RTFTEXT")).toUpper();
    TDrawParams draw;
    InitDrawParams(draw);
    if (context.Has(call, Slot::Alpha) && !context.Param(call, Slot::Alpha).isEmpty()) {
        QString alpha = context.Param(call, Slot::Alpha);
        if (alpha.contains(QLatin1Char('{')))
            alpha = run.ExpandBraces(alpha, false);
        run.ParseAlphaSpec(alpha, draw);
    }

    const auto [x, y, w, h] = geometry(true);
    const TRect box{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                    run.YToPixels(canvas, y + h)};

    // The background, kept as the text background of the card's later
    // lines; a fill is painted over a key colour afterwards.
    QString colour = context.Has(call, Slot::Color) ? context.SequenceValue(call, Slot::Color) : QString();
    if (colour.isEmpty())
        colour = QStringLiteral("#FFFFFF");
    run.FontBackColor = colour;
    const bool fill = colour.count(QLatin1Char('#')) > 1;
    const TColor back = run.ParseColor(fill ? GradientMarkColor(1) : colour);
    TPictureOptions options = PictureOptionsOf(context);
    KeyOutTextBackground(run, back, options);

    double angle = context.Has(call, Slot::Angle) && !context.Param(call, Slot::Angle).isEmpty() ? EvaluateFor(context, context.Param(call, Slot::Angle)) : 0;
    if (!std::isfinite(angle))
        angle = 0;

    // The RTF, read: a file's bytes, or the script's text as bytes.
    QByteArray bytes;
    const TRtfLimits limits;
    if (fromFile) {
        QFile file(source);
        if (file.size() > limits.MaxBytes || !file.open(QIODevice::ReadOnly)) {
            context.Report(call, file.size() > limits.MaxBytes
                                     ? QStringLiteral("RTF file larger than the bound of ")
                                           + QString::number(limits.MaxBytes / (1024 * 1024)) + QStringLiteral(" MB <")
                                           + source + QLatin1Char('>')
                                     : QStringLiteral("Unable to read the RTF file <") + source + QLatin1Char('>'));
            run.SetDrawRect(box);
            return true;
        }
        bytes = file.readAll();
    } else {
        bytes = RtfBytesOfText(source);
    }
    QTextDocument document;
    TRtfError error;
    if (!ReadRtf(bytes, document, &error, limits)) {
        context.Report(call, error.Message() + (fromFile ? QStringLiteral(" in <") + source + QLatin1Char('>')
                                                         : QString()));
        run.SetDrawRect(box);
        return true;
    }

    TRichRender render;
    render.DestRect = box;
    render.Width = script.SizeXToPixels(canvas, w);
    render.Height = script.SizeYToPixels(canvas, h);
    render.BackColor = back;
    render.Angle = angle;
    render.Dpi = script.Dpi;
    render.Draw = draw;
    render.Transparent = flags.contains(QLatin1Char('T'));
    render.FlipH = flags.contains(QLatin1Char('H'));
    render.FlipV = flags.contains(QLatin1Char('V'));
    render.FastRotate = context.Settings().Main.FastRotate;
    const QString drawn = RenderRichText(context.Surface(), document, render, options);
    if (!drawn.isEmpty())
        context.Report(call, drawn);
    if (fill)
        PaintFillStyle(context, context.Surface(), box, colour, back);
    run.SetDrawRect(box);
    return true;
}

bool CmdRtfFile(TCardContext& context, const TDirectiveCall& call)
{
    return CmdRtf(context, call, true);
}

bool CmdRtfText(TCardContext& context, const TDirectiveCall& call)
{
    return CmdRtf(context, call, false);
}

} // namespace

void RegisterRtfHandlers(THandlerTable& table)
{
    table.Set(Cmd::RTFFILE, CmdRtfFile,
              {Slot::RtfFile, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Angle, Slot::Flags,
               Slot::Alpha});
    table.Set(Cmd::RTFTEXT, CmdRtfText,
              {Slot::Text, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Angle, Slot::Flags,
               Slot::Alpha});
}
