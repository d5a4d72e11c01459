// HTMLTEXT: a text with HTML markup, font tags, keys and pictures made into
// a document by the deck's builder and drawn into its rectangle by the
// in-process engine, turned and composited like a picture; its rectangle is
// recorded for TEXTLIMIT and the card's element list.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "platform/TempFiles.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "text/CssFunctions.h"
#include "text/TextLineReader.h"
#include "text/html/HtmlDocument.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlImages.h"
#include "text/html/HtmlKeys.h"
#include "text/html/HtmlLineValues.h"
#include "text/html/HtmlScreen.h"
#include "text/html/HtmlText.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <cmath>

namespace {

// Tells the log once per build.
void NoticeOnce(TCardContext& context, const TDirectiveCall& call, const QString& message)
{
    TCardRun& run = context.Run();
    if (run.HtmlNotices.contains(message))
        return;
    run.HtmlNotices << message;
    context.Report(call, message);
}

double FactorOf(TCardContext& context, const TDirectiveCall& call, int n)
{
    if (context.ParamCount(call) < n)
        return 100;
    bool ok = false;
    const double value = context.SequenceValue(call, n).trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 100;
}

bool CmdHtmlText(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    const TDeckScript& script = context.Script();
    const bool canvas = context.IsCanvas();
    const int count = context.ParamCount(call);
    const auto seq = [&](const QString& text) {
        return PickSeqValue(context.ResolvedRange(call), text, context.Card(), run.UsesBaseRange(call.LineIndex));
    };
    run.DrawnFlag = true;

    // The text, prepared.
    QString text = context.Param(call, 2);
    if (text.startsWith(QChar(0x00AB)) && text.endsWith(QChar(0x00BB)))
        text = run.ExpandBraces(text, false);
    text = PrepareHtmlText(run, Unquote(seq(text)), context.Card(), 1);

    // The rectangle.
    const auto measure = [&](int n, bool horizontal) {
        const QString value = seq(ExpandIfBrace(context, context.Param(call, n)));
        return horizontal ? run.ParseX(value) : run.ParseY(value);
    };
    const double x = measure(3, true);
    const double y = measure(4, false);
    double w = measure(5, true);
    double h = measure(6, false);
    QString flags = count >= 9 ? seq(context.Param(call, 9).toUpper()) : QString();
    flags = run.ApplyDefaultFlags(flags, QStringLiteral("HTMLTEXT")).toUpper();
    const auto has = [&](char letter) { return flags.contains(QLatin1Char(letter)); };
    bool mirrorH = has('H');
    bool mirrorV = has('V');
    if (w < 0) {
        mirrorH = true;
        w = -w;
    }
    if (h < 0) {
        mirrorV = true;
        h = -h;
    }
    const TRect box{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                    run.YToPixels(canvas, y + h)};
    const int pixelWidth = script.SizeXToPixels(canvas, w);
    const int pixelHeight = script.SizeYToPixels(canvas, h);

    const auto recordRects = [&](const TRect& textRect, bool storeText) {
        if (storeText)
            run.TextRect = textRect;
        run.SetDrawRect(box);
        if (run.TextLimitHtml) {
            run.UpdateTextLimitVars();
            run.UpdateTextLimitLabels();
        }
    };
    if (text.isEmpty()) {
        recordRects(TRect(), false);
        return true;
    }

    // Background colour, angle, alpha.
    QString colour = count >= 7 ? seq(ExpandIfBrace(context, context.Param(call, 7))) : QString();
    if (colour.isEmpty())
        colour = QStringLiteral("#FFFFFF");
    run.FontBackColor = colour;
    if (colour.count(QLatin1Char('#')) > 1) {
        NoticeOnce(context, call, QStringLiteral("HTMLTEXT background fills are not drawn yet: white is used"));
        colour = QStringLiteral("#FFFFFF");
    }
    double angle = count >= 8 && !context.Param(call, 8).isEmpty()
                       ? EvaluateFor(context, ExpandIfBrace(context, context.Param(call, 8)))
                       : 0;
    if (!std::isfinite(angle))
        angle = 0;
    while (angle < 0)
        angle += 360;
    TDrawParams draw;
    InitDrawParams(draw);
    if (count >= 10 && !context.Param(call, 10).isEmpty())
        run.ParseAlphaSpec(ExpandIfBrace(context, context.Param(call, 10)), draw);

    // The engine: the last of A, E, I, K in that order, else the setting.
    int engine = context.Settings().Main.HtmlEngine;
    static const char engines[] = {'A', 'E', 'I', 'K'};
    static const int numbers[] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i)
        if (has(engines[i]))
            engine = numbers[i];
    if (engine != 1)
        NoticeOnce(context, call, QStringLiteral("HTMLTEXT: only the internal engine (A) is available; ")
                                      + QStringLiteral("the text is drawn with it"));
    if (has('F') || has('J') || has('S') || has('G'))
        NoticeOnce(context, call, QStringLiteral("HTMLTEXT: fitting the font size (flags F, J, S, G) is not "
                                                 "available yet; the text is drawn at its size"));
    if (has('B'))
        NoticeOnce(context, call, QStringLiteral("HTMLTEXT: the background picture (flag B) is not available yet"));
    int oversample = 0;
    if (has('2'))
        oversample = 2;
    if (has('4'))
        oversample = 4;
    if (has('8'))
        oversample = 8;

    // The markup.
    const bool sideways = IsSidewaysAngle(angle);
    if (has('R'))
        text = VerticalText(text, true);
    if (has('P'))
        text = SquareWrapText(text, box.Width() > box.Height(), true);
    if (run.HtmlKeys.Count() > 0)
        text = ApplyHtmlKeys(run, text, context.Card());
    const QString font1 = count >= 11 ? CheckedFontTag(context, call, seq(ExpandIfBrace(context, context.Param(call, 11))).trimmed())
                                      : QString();
    QString font2;
    if (count >= 12)
        font2 = has('U') ? context.Param(call, 12) : seq(context.Param(call, 12)).trimmed();
    if (!has('U'))
        CheckedFontTag(context, call, font2);
    if (context.Settings().Main.HtmlNo2Font && font2.compare(font1, Qt::CaseInsensitive) == 0)
        font2.clear();
    QString separator = count >= 13 ? seq(ExpandIfBrace(context, context.Param(call, 13))) : QString();
    if (separator.isEmpty())
        separator = QStringLiteral("<br>");
    text = WrapHtmlFontTags(text, font1, font2, separator, has('U'));

    THtmlDocumentRequest request;
    request.MainTag = font1;
    request.LayoutWidth = sideways ? 1 : box.Width();
    request.InsideTags = has('O');
    request.MarginsInPercent = context.Settings().Main.HtmlImgmarOld;
    const QString document = BuildHtmlDocument(run, text, request);
    const QString body = HtmlBodyForEngineA(document, colour);

    // Y keeps a copy of the document in the deck's folder.
    if (has('Y'))
        SaveHtmlTemp(body, run.Folder(), QString(), false, false, context.Card());

    // The background is keyed out through the deck's key-colour list.
    const TColor back = run.ParseColor(colour);
    if (run.TextKeyColors.empty())
        run.TextKeyColors.push_back(back);
    run.TextKeyColors.front() = back;
    if (run.TextKeyLevels.empty())
        run.TextKeyLevels.push_back(0);

    THtmlRender render;
    render.Html = body;
    render.DestRect = box;
    render.BackColor = back;
    render.Angle = angle;
    render.WidthFactor = FactorOf(context, call, 14);
    render.HeightFactor = FactorOf(context, call, 15);
    render.Width = pixelWidth;
    render.Height = pixelHeight;
    render.Draw = draw;
    render.Transparent = has('T');
    render.FlipH = mirrorH;
    render.FlipV = mirrorV;
    render.FastRotate = context.Settings().Main.FastRotate;
    render.Oversample = oversample;
    TPictureOptions options = PictureOptionsOf(context);
    options.KeyColors = run.TextKeyColors;
    options.KeyTolerances = run.TextKeyLevels;
    QString error;
    THtmlSize size = RenderHtmlDocument(context.Surface(), render, options, &error);
    if (!error.isEmpty())
        context.Report(call, error);

    // The text's rectangle from the measured size, in card pixels.
    const THtmlFontTable& fonts = run.HtmlFonts;
    int top = 0;
    int bottom = 0;
    int align = 0;
    if (has('L')) {
        // Measured once more in a rectangle one pixel high (wide when
        // sideways), the centred and bottom wrappers taken out of their
        // absolute places.
        QString measured = body;
        for (int code = 0; code < 3; ++code) {
            const QString name = QString::number(code);
            if (!fonts.HasAlignedWrapper(body, name))
                continue;
            align = code;
            if (code > 0)
                measured = fonts.SwapAlignedWrappers(measured, name);
        }
        top = fonts.AlignedTopMargin(body);
        bottom = fonts.AlignedBottomMargin(body);
        THtmlRender measure = render;
        measure.Html = measured;
        measure.Paint = false;
        measure.Width = sideways ? 1 : pixelWidth;
        measure.Height = sideways ? pixelHeight : 1;
        size = RenderHtmlDocument(context.Surface(), measure, options);
    }
    const double mw = size.Width * kHtmlScreenFactor;
    const double mh = size.Height * kHtmlScreenFactor;
    TRect textRect;
    const int W = box.Width();
    const int H = box.Height();
    if (align == 1)
        textRect = TRect{box.Left + RoundHalfEvenInt((W - mw) / 2), box.Top + RoundHalfEvenInt((H - mh) / 2) - top,
                         box.Left + RoundHalfEvenInt((W + mw) / 2), box.Top + RoundHalfEvenInt((H + mh) / 2) + bottom};
    else if (align == 2)
        textRect = TRect{box.Right - RoundHalfEvenInt(mw), box.Bottom - RoundHalfEvenInt(mh) - top - bottom, box.Right,
                         box.Bottom};
    else
        textRect = TRect{box.Left, box.Top, box.Left + RoundHalfEvenInt(mw),
                         box.Top + RoundHalfEvenInt(mh) + top + bottom};
    if (sideways)
        textRect = TRect{box.Left, box.Top, box.Left + RoundHalfEvenInt(mh), box.Top + RoundHalfEvenInt(mw)};
    if (box.Left >= 0 && textRect.Left < 0)
        textRect = TRect{0, textRect.Top, textRect.Right - textRect.Left, textRect.Bottom};
    recordRects(textRect, true);
    return true;
}

} // namespace

void RegisterHtmlTextHandlers(THandlerTable& table)
{
    table.Set(Cmd::HTMLTEXT, CmdHtmlText);
}
