// HTMLFILE: the HTML text of a file, built with the deck's font tags (one
// size unit smaller: font delta 1) and drawn into its rectangle by engine I,
// A or E, turned and composited like HTMLTEXT; its rectangle is recorded for
// TEXTLIMIT and the card's element list.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "shell/TDMBase.h"
#include "text/CssFunctions.h"
#include "text/TextFills.h"
#include "text/TextLineReader.h"
#include "text/html/HtmlBounds.h"
#include "text/html/HtmlEngineCall.h"
#include "text/html/HtmlLineValues.h"
#include "text/html/HtmlText.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// The largest HTML file read: beyond it the line reports the file.
constexpr qint64 kMaxHtmlFileBytes = 64 * 1024 * 1024;

// The file's text: with a UTF-8 byte order mark its characters become
// entities and every line break a "<br>" before it; otherwise UTF-8, or
// Windows-1252 when the bytes are no UTF-8, line breaks kept.
QString ReadHtmlFileText(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeText(bytes);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Each pass takes one line without its line break. A break at the very end adds no empty line:
    // "a\r\nb\r\n" gives two lines and so one "<br>", while a blank line in the middle stays as an
    // empty item and keeps its break.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        start = end + 1;
    }
    return Utf8ToEntities(lines).join(QStringLiteral("<br>\r\n"));
}

// Works in stages: flags, file checks, rectangle, document, engine, recording. It returns false
// only when InRange refuses the card; after that every way out records the rectangle, whether or
// not something was drawn, and returns true.
bool CmdHtmlFile(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const TDeckScript& script = context.Script();
    const bool canvas = context.IsCanvas();
    const auto seq = [&](const QString& text) {
        return PickSeqValue(context.ResolvedRange(call), text, context.Card(), run.UsesBaseRange(call.LineIndex));
    };
    run.DrawnFlag = true;

    QString flags = context.Has(call, Slot::Flags) ? seq(context.Param(call, Slot::Flags).toUpper()) : QString();
    // Put into capitals again after the defaults are merged, because has() and HtmlEngineOfFlags
    // compare capital letters only.
    flags = run.ApplyDefaultFlags(flags, QStringLiteral("HTMLFILE")).toUpper();
    const auto has = [&](char letter) { return flags.contains(QLatin1Char(letter)); };

    // With expand the parameter goes through braces and the sequence for this card; without it the
    // text is parsed as it stands, which is what the early error exits use.
    const auto measure = [&](TSlot n, bool horizontal, bool expand) {
        QString value = context.Param(call, n);
        if (expand)
            value = seq(ExpandIfBrace(context, value));
        return horizontal ? run.ParseX(value) : run.ParseY(value);
    };
    // The far edges are converted from x + w and y + h, not from the sizes, so a rectangle from 2
    // with width 3 ends on the same pixel at which one starting at 5 begins. The sign of a
    // negative size is lost here and is read separately as a mirroring.
    const auto rectangle = [&](bool expand) {
        const double x = measure(Slot::X, true, expand);
        const double y = measure(Slot::Y, false, expand);
        const double w = std::abs(measure(Slot::Width, true, expand));
        const double h = std::abs(measure(Slot::Height, false, expand));
        return TRect{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                     run.YToPixels(canvas, y + h)};
    };
    // With storeText false, TextRect keeps its former value; the draw rectangle and the TEXTLIMIT
    // values follow in either case.
    const auto recordRects = [&](const TRect& box, bool storeText) {
        if (storeText)
            run.TextRect = box;
        run.SetDrawRect(box);
        if (run.TextLimitHtml) {
            run.UpdateTextLimitVars();
            run.UpdateTextLimitLabels();
        }
    };

    // The file: as named, else in the deck's folder.
    QString name = seq(context.Param(call, Slot::HtmlFile));
    if (name.contains(QLatin1Char('{')))
        name = run.ExpandBraces(name, false);
    name = SafePath(name);
    QString path = name;
    // The name as given wins over a file of the same name in the deck's folder. isFile also turns
    // down directories.
    if (!QFileInfo(path).isFile())
        path = run.Folder() + name;
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        context.Report(call, QStringLiteral("Missing HTML text file <") + name + QLatin1Char('>'));
        recordRects(rectangle(false), false);
        return true;
    }
    int engine = HtmlEngineOfFlags(flags, QStringLiteral("AEI"), context.Settings().Main.HtmlEngine);
    // Engines A and I lay out in the program: their files are smaller.
    const qint64 largest = engine == 0 || engine == 1 ? kMaxLaidOutHtmlFileBytes : kMaxHtmlFileBytes;
    // Tested before the file is opened, so an oversized one is never read into memory. It also
    // joins FailedOutputs, which a missing file does not.
    if (QFileInfo(path).size() > largest) {
        const QString message = QStringLiteral("The HTML text file <") + name + QStringLiteral("> is larger than ")
                                + QString::number(largest / (1024 * 1024)) + QStringLiteral(" MB");
        context.Report(call, message);
        run.FailedOutputs.append(message);
        recordRects(rectangle(false), false);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context.Report(call, QStringLiteral("Missing HTML text file <") + name + QLatin1Char('>'));
        recordRects(rectangle(false), false);
        return true;
    }
    QString text = ReadHtmlFileText(file.readAll());
    if (has('R'))
        text = VerticalText(text, true);

    // From here on the measures are the expanded ones for this card.
    TRect box = rectangle(true);
    // A width of -50 gives a rectangle 50 wide with mirrored text. Flag and sign do not cancel
    // each other: H together with a negative width still mirrors once.
    const bool mirrorH = has('H') || measure(Slot::Width, true, true) < 0;
    const bool mirrorV = has('V') || measure(Slot::Height, false, true) < 0;
    const int pixelWidth = box.Width();
    const int pixelHeight = box.Height();

    if (engine == 3) {
        // HtmlNotices holds a key per notice, so the message comes once in a run however many
        // lines or cards meet this engine.
        if (!run.HtmlNotices.contains(QStringLiteral("HTMLFILE:3"))) {
            run.HtmlNotices << QStringLiteral("HTMLFILE:3");
            context.Report(call, QStringLiteral("HTMLFILE has no external-browser engine (html_engine 3): "
                                                "give the flag A, E or I to draw the file"));
        }
        recordRects(box, true);
        return true;
    }

    QString colour = context.Has(call, Slot::Color) ? seq(context.Param(call, Slot::Color)) : QString();
    if (colour.isEmpty())
        colour = QStringLiteral("#FFFFFF");
    // Stored before a gradient is swapped for its marker colour, so FontBackColor keeps the full
    // text of the parameter.
    run.FontBackColor = colour;
    QString fillSpec;
    // More than one "#" means a gradient, as in "#FF0000#0000FF". The text is then drawn on a
    // marker colour, and PaintFillStyle gets the gradient and that colour after the rendering.
    if (colour.count(QLatin1Char('#')) > 1) {
        fillSpec = colour;
        colour = GradientMarkColor(2);
    }
    double angle = context.Has(call, Slot::Angle) && !context.Param(call, Slot::Angle).isEmpty() ? EvaluateFor(context, context.Param(call, Slot::Angle)) : 0;
    // Must come before the loop: minus infinity plus 360 is still minus infinity, and the loop
    // would not end.
    if (!std::isfinite(angle))
        angle = 0;
    // -90 becomes 270; angles of 360 and more are left as they are.
    while (angle < 0)
        angle += 360;
    const bool sideways = IsSidewaysAngle(angle);
    TDrawParams draw;
    InitDrawParams(draw);
    if (context.Has(call, Slot::Alpha) && !context.Param(call, Slot::Alpha).isEmpty())
        run.ParseAlphaSpec(ExpandIfBrace(context, context.Param(call, Slot::Alpha)), draw);
    int oversample = 0;
    // The last factor present wins, so "28" gives 8; without any of them oversample stays 0.
    for (char factor : {'2', '4', '8'})
        if (has(factor))
            oversample = factor - '0';

    TPictureOptions options = PictureOptionsOf(context);
    QString background;
    // Taken before the engine draws, since the picture is read from the same surface the text goes
    // onto.
    if (has('B')) {
        background = HtmlBackgroundPicture(run, context.Surface(), box, angle, mirrorH, mirrorV,
                                           context.Settings().Main.FastRotate, options);
        // Y keeps this picture just as it keeps the document file that refers to it.
        if (!background.isEmpty() && !has('Y'))
            run.AddGeneratedFile(background);
    }
    // I draws on the colour; A and E on white, keyed out.
    const TColor back = engine == 0 || !fillSpec.isEmpty() ? run.ParseColor(colour) : TColor(0xFFFFFF);
    KeyOutTextBackground(run, back, options);

    THtmlDocumentRequest request;
    request.LayoutWidth = sideways ? 1 : box.Width();
    request.FontDelta = 1; // existing files are tuned to it
    request.InsideTags = has('O');
    request.MarginsInPercent = context.Settings().Main.HtmlImgmarOld;
    request.Engine = engine;
    QString document = BuildHtmlDocument(run, text, request);
    // With B but no picture the document goes on without a body; without B, engine 0 gets none
    // either.
    if (has('B')) {
        if (!background.isEmpty())
            document = HtmlBackgroundBody(document, background, engine, sideways ? pixelHeight : pixelWidth,
                                          sideways ? pixelWidth : pixelHeight, script.HtmlBackgroundFactor,
                                          QString());
    } else if (engine != 0) {
        document = HtmlBody(document, engine, colour);
    }

    THtmlRender render;
    render.Html = document;
    render.DestRect = box;
    render.BackColor = back;
    render.Angle = angle;
    render.Width = pixelWidth;
    render.Height = pixelHeight;
    render.Draw = draw;
    render.Transparent = has('T');
    render.FlipH = mirrorH;
    render.FlipV = mirrorV;
    render.FastRotate = context.Settings().Main.FastRotate;
    render.Oversample = oversample;
    TBrowserEngineCall browser;
    // Each W adds 100 ms, so "WWW" waits 300.
    browser.WaitMs = 100 * int(flags.count(QLatin1Char('W')));
    browser.ClearAfter = has('C');
    browser.NewInstance = has('N') || context.Settings().Main.FlagNHtml;
    const THtmlEngineResult result
        = RunHtmlEngine(run, context.Surface(), engine, render, browser, has('Y'), options);
    if (ReportHtmlFailure(context, call, result)) {
        recordRects(box, true);
        return true;
    }
    // The engine did its work but had something to say: this is reported on the line, not counted
    // as a failed output, and the drawing goes on.
    if (!result.Error.isEmpty())
        context.Report(call, result.Error);
    if (!fillSpec.isEmpty())
        PaintFillStyle(context, context.Surface(), box, fillSpec, back);
    // An empty document records a rectangle without extent at its left top corner.
    if (document.isEmpty())
        box = TRect{box.Left, box.Top, box.Left, box.Top};
    recordRects(box, true);
    return true;
}

} // namespace

void RegisterHtmlFileHandlers(THandlerTable& table)
{
    table.Set(Cmd::HTMLFILE, CmdHtmlFile,
              {Slot::HtmlFile, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Angle, Slot::Flags,
               Slot::Alpha});
}
