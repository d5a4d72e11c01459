// HTMLTEXT: a text with HTML markup, font tags, keys and pictures made into
// a document by the deck's builder and drawn into its rectangle by one of
// the engines (I, A, E, K), turned and composited like a picture, rendered
// again with other font sizes or widths until it fits when asked; its
// rectangle is recorded for TEXTLIMIT and the card's element list.
#include "deck/HtmlFontTable.h"
#include "deck/THintView.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "platform/OutsideProgram.h"
#include "platform/TempFiles.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "text/CssFunctions.h"
#include "text/TextFills.h"
#include "text/TextLineReader.h"
#include "text/html/HtmlDocument.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlEngineCall.h"
#include "text/html/HtmlFitting.h"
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

constexpr int kHintRichTextEngine = 2;
constexpr int kHintBrowserTransparent = 3;
constexpr int kHintOversample = 4;
constexpr int kHintNoChromium = 9;

// The hints of the engine's choice (the GUI's panel; headless wants none).
void ShowHtmlTextHints(TCardContext& context, int engine, bool transparent, int oversample)
{
    THintView& hints = context.Host().Window<THintView>();
    const auto show = [&](int n) {
        if (hints.HintWanted(n))
            hints.ShowHintPanel(n);
    };
    if (engine == 0)
        show(kHintRichTextEngine);
    if (engine == 2 && transparent)
        show(kHintBrowserTransparent);
    if (oversample != 0)
        show(kHintOversample);
    if (engine == 3 && ChromePath().isEmpty())
        show(kHintNoChromium);
}

// The document as laid out for measuring: the centred and bottom-aligned
// wrappers of HTMLMARGINS in their plain form.
QString MeasuringCopy(const THtmlFontTable& fonts, const QString& body)
{
    // Codes 1 and 2 stand for the centred and the bottom-aligned wrapper. The test reads the
    // unchanged body while the swaps add up in the copy, so the first swap cannot hide the second
    // wrapper.
    QString measured = body;
    for (int code = 1; code < 3; ++code) {
        const QString name = QString::number(code);
        if (fonts.HasAlignedWrapper(body, name))
            measured = fonts.SwapAlignedWrappers(measured, name);
    }
    return measured;
}

// A percentage: a slot that is absent, not a number, zero or negative gives 100, so the divisions
// by it in bodyOf do not meet zero. "120" gives 120, "120%" fails to parse and gives 100.
double FactorOf(TCardContext& context, const TDirectiveCall& call, TSlot slot)
{
    if (!context.Has(call, slot))
        return 100;
    bool ok = false;
    const double value = context.SequenceValue(call, slot).trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 100;
}

// Reads the line, prepares the text and its markup, then renders in a loop until the fitting is
// content, and last records the rectangle the text took. False is returned only for a card outside
// the line's range; a failed rendering is reported and still returns true.
bool CmdHtmlText(TCardContext& context, const TDirectiveCall& call)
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

    // The text, prepared.
    // A label's sequence is picked from the line's prepared values: a long
    // one is not split again for every card.
    QString text = context.Param(call, Slot::Text);
    // A label between the two guillemets is expanded first and the sequence is picked from what it
    // holds.
    if (text.startsWith(QChar(0x00AB)) && text.endsWith(QChar(0x00BB)))
        text = seq(run.ExpandBraces(text, false));
    else
        text = context.SequenceValue(call, Slot::Text);
    // The quotes come off after the pick, so a quoted element of a sequence loses its own.
    text = PrepareHtmlText(run, Unquote(text), context.Card(), 1);

    // The rectangle.
    const auto measure = [&](TSlot n, bool horizontal) {
        // Braces are expanded before the pick, so an expression may itself yield a sequence.
        const QString value = seq(ExpandIfBrace(context, context.Param(call, n)));
        return horizontal ? run.ParseX(value) : run.ParseY(value);
    };
    const double x = measure(Slot::X, true);
    const double y = measure(Slot::Y, false);
    double w = measure(Slot::Width, true);
    double h = measure(Slot::Height, false);
    QString flags = context.Has(call, Slot::Flags) ? seq(context.Param(call, Slot::Flags).toUpper()) : QString();
    // Put in capitals again after the defaults are merged, because has() compares capital letters
    // only.
    flags = run.ApplyDefaultFlags(flags, QStringLiteral("HTMLTEXT")).toUpper();
    const auto has = [&](char letter) { return flags.contains(QLatin1Char(letter)); };
    bool mirrorH = has('H');
    bool mirrorV = has('V');
    // A negative size mirrors and does not move the origin: x 2 with width -5 becomes a mirrored
    // box from 2 to 7. The flag is set, not toggled, so H together with a negative width still
    // mirrors.
    if (w < 0) {
        mirrorH = true;
        w = -w;
    }
    if (h < 0) {
        mirrorV = true;
        h = -h;
    }
    // The edges come from the sums x + w and y + h, the pixel sizes below from w and h alone, so
    // the two need not agree to the pixel.
    const TRect box{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                    run.YToPixels(canvas, y + h)};
    const int pixelWidth = script.SizeXToPixels(canvas, w);
    const int pixelHeight = script.SizeYToPixels(canvas, h);

    // Each way out from here on has to call this, or the draw rectangle and the text limit
    // variables would keep the values of an earlier line. With storeText false the last text's
    // rectangle stays.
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
    QString colour = context.Has(call, Slot::Color) ? seq(ExpandIfBrace(context, context.Param(call, Slot::Color))) : QString();
    if (colour.isEmpty())
        colour = QStringLiteral("#FFFFFF");
    run.FontBackColor = colour;
    // A fill is drawn in a key colour, repainted with the fill afterwards.
    QString fillSpec;
    // More than one "#" marks a fill, as in "#FF0000#0000FF". FontBackColor has already taken the
    // full value; from here on colour is the plain key colour.
    if (colour.count(QLatin1Char('#')) > 1) {
        fillSpec = colour;
        colour = GradientMarkColor(2);
    }
    double angle = context.Has(call, Slot::Angle) && !context.Param(call, Slot::Angle).isEmpty()
                       ? EvaluateFor(context, ExpandIfBrace(context, context.Param(call, Slot::Angle)))
                       : 0;
    // Must come before the loop: minus infinity plus 360 stays below zero and would never end it.
    if (!std::isfinite(angle))
        angle = 0;
    // Negative angles alone are brought up, -90 to 270; one above 360 passes as it is.
    while (angle < 0)
        angle += 360;
    TDrawParams draw;
    InitDrawParams(draw);
    const bool alphaGiven = context.Has(call, Slot::Alpha) && !context.Param(call, Slot::Alpha).isEmpty();
    if (alphaGiven)
        run.ParseAlphaSpec(ExpandIfBrace(context, context.Param(call, Slot::Alpha)), draw);

    const int engine = HtmlEngineOfFlags(flags, QStringLiteral("AEIK"), context.Settings().Main.HtmlEngine);
    int oversample = 0;
    // The highest digit wins: flags with both 2 and 8 give 8.
    if (has('2'))
        oversample = 2;
    if (has('4'))
        oversample = 4;
    if (has('8'))
        oversample = 8;
    ShowHtmlTextHints(context, engine, has('T'), oversample);

    // The markup.
    const bool sideways = IsSidewaysAngle(angle);
    // The order matters: both rewrites work on the text before the keys are applied and before the
    // font tags go around it.
    if (has('R'))
        text = VerticalText(text, true);
    if (has('P'))
        text = SquareWrapText(text, box.Width() > box.Height(), true);
    if (run.HtmlKeys.Count() > 0)
        text = ApplyHtmlKeys(run, text, context.Card());
    const QString font1 = context.Has(call, Slot::HtmlFont) ? CheckedFontTag(context, call, seq(ExpandIfBrace(context, context.Param(call, Slot::HtmlFont))).trimmed())
                                      : QString();
    QString font2;
    // With U the parameter is a list of fonts, one for each paragraph in turn, so it is neither
    // picked as a sequence nor checked as a single tag.
    if (context.Has(call, Slot::HtmlFont.Nth(2)))
        font2 = has('U') ? context.Param(call, Slot::HtmlFont.Nth(2)) : seq(context.Param(call, Slot::HtmlFont.Nth(2))).trimmed();
    if (!has('U'))
        CheckedFontTag(context, call, font2);
    // The setting leaves out a secondary font equal to the main one, whatever the case of the
    // letters, so the text is not wrapped twice in the same font.
    if (context.Settings().Main.HtmlNo2Font && font2.compare(font1, Qt::CaseInsensitive) == 0)
        font2.clear();
    QString separator = context.Has(call, Slot::Separator) ? seq(ExpandIfBrace(context, context.Param(call, Slot::Separator))) : QString();
    if (separator.isEmpty())
        separator = QStringLiteral("<br>");
    text = WrapHtmlFontTags(text, font1, font2, separator, has('U'));

    const THtmlFontTable& fonts = run.HtmlFonts;
    bool fitting = has('F') || has('J') || has('S') || has('G');
    const int fontIndex = fonts.IndexOf(font1);
    // Decides whether the separate measuring runs. L asks for it outright; fitting or margins do
    // so only when font1 is a defined tag.
    const bool measureLayout = has('L') || (fontIndex >= 0 && (fitting || fonts.HasMargins(font1)));
    const double widthFactor = FactorOf(context, call, Slot::WidthFactor);
    const double heightFactor = FactorOf(context, call, Slot::HeightFactor);

    // B: the card under the rectangle, taken before anything is drawn on it.
    TPictureOptions options = PictureOptionsOf(context);
    QString backgroundPicture;
    if (has('B')) {
        backgroundPicture = HtmlBackgroundPicture(run, context.Surface(), box, angle, mirrorH, mirrorV,
                                                  context.Settings().Main.FastRotate, options);
        if (!backgroundPicture.isEmpty() && !has('Y'))
            run.AddGeneratedFile(backgroundPicture);
    }

    // The background is keyed out through the deck's key-colour list.
    const TColor back = run.ParseColor(colour);
    KeyOutTextBackground(run, back, options);

    THtmlDocumentRequest request;
    request.MainTag = font1;
    // Sideways text is built for a width of 1, as the fitting's start width below is, and its
    // lines run along the height of the box.
    request.LayoutWidth = sideways ? 1 : box.Width();
    request.InsideTags = has('O');
    request.MarginsInPercent = context.Settings().Main.HtmlImgmarOld;
    request.ScaleImages = has('M');
    request.Engine = engine;

    THtmlRender render;
    render.DestRect = box;
    render.BackColor = back;
    render.Angle = angle;
    render.WidthFactor = widthFactor;
    render.HeightFactor = heightFactor;
    render.Width = pixelWidth;
    render.Height = pixelHeight;
    render.Draw = draw;
    render.Transparent = has('T');
    render.FlipH = mirrorH;
    render.FlipV = mirrorV;
    render.FastRotate = context.Settings().Main.FastRotate;
    render.Oversample = oversample;
    TBrowserEngineCall browser;
    // Each W adds 100: "WWW" gives 300.
    browser.WaitMs = 100 * int(flags.count(QLatin1Char('W')));
    browser.ClearAfter = has('C');
    browser.NewInstance = has('N') || context.Settings().Main.FlagNHtml;

    // The body around a built document.
    const QString bodyStyle = engine == 1   ? QStringLiteral("height:100vh; ")
                              : engine == 3 ? QStringLiteral("overflow: hidden; ")
                                            : QString();
    const auto bodyOf = [&](const QString& document) {
        if (has('B')) {
            // Without a background picture the document goes out bare, with no body element, for
            // each engine.
            if (backgroundPicture.isEmpty())
                return document;
            // The factors are undone here: 400 pixels at a width factor of 200 give 200. Sideways,
            // width and height change places first.
            const double bw = (sideways ? pixelHeight : pixelWidth) * 100 / widthFactor;
            const double bh = (sideways ? pixelWidth : pixelHeight) * 100 / heightFactor;
            return HtmlBackgroundBody(document, backgroundPicture, engine, bw, bh,
                                      script.HtmlBackgroundFactor, bodyStyle);
        }
        return engine == 0 ? document : HtmlBody(document, engine, colour);
    };

    // Fitting: the start from the S store or the fit cache.
    const bool storeAdjust = context.Settings().Main.StoreAdjust;
    const double step = run.HtmlFontStep;
    THtmlFitSetup setup;
    setup.Engine = engine;
    setup.Reduce = has('F') || has('S');
    setup.EnlargeAfter = has('F') && has('J');
    // G evens the lines only when neither F nor J is there to change the font size.
    setup.EvenLines = has('G') && !has('F') && !has('J');
    setup.NoWrap = fonts.IsNoWrap(font1);
    setup.Step = step;
    setup.Multi = run.HtmlFontAdjustMulti;
    if (has('S')) {
        // S starts from the size stored for this line, with the multiplier at 1. A start other
        // than 0 also keeps the fit cache out of play.
        setup.StartDelta = run.GetHtmlFitSize(call.LineIndex);
        setup.Multi = 1;
    }
    // The key is the box's edges and the text with its font tags, for example "(10)(20)(310)(120)"
    // and then the text. The same text in an equal box elsewhere on the card has an entry of its
    // own.
    const QString cacheKey = QStringLiteral("(%1)(%2)(%3)(%4)").arg(box.Left).arg(box.Top).arg(box.Right).arg(box.Bottom)
                             + text;
    // Settled before a hit changes StartDelta, so a run that began from the cache still stores its
    // result at the end.
    const bool useCache = fitting && storeAdjust && setup.StartDelta == 0;
    if (useCache) {
        const int found = FindPrecomputedSize(run.PrecomputedSizes, cacheKey);
        if (found >= 0) {
            setup.StartDelta = PrecomputedSizeValue(run.PrecomputedSizes, found, 1);
            setup.Multi = RoundHalfEvenInt(PrecomputedSizeValue(run.PrecomputedSizes, found, 2));
        }
    }
    setup.StartWidth = sideways ? 1 : pixelWidth;
    setup.WidthMinimum = run.HtmlFontWidthMin;
    // Half a percent of tolerance: 1000 pixels accept up to 1005. Text that does not wrap gets
    // none.
    const double slack = setup.NoWrap ? 1 : 1.005;
    setup.AvailableWidth = (sideways ? pixelHeight : pixelWidth) * slack;
    setup.AvailableHeight = (sideways ? pixelWidth : pixelHeight) * slack;
    THtmlFitLoop loop(setup);

    const auto report = [&](const QString& message) {
        if (!message.isEmpty())
            context.Report(call, message);
    };
    // A fitting's renderings each stay on the card until the next one is
    // drawn over them. Where the next one covers them whole (or they are
    // drawn at level 0 and leave no trace the last one does not leave) only
    // the last is painted: the others are laid out and measured, which is
    // all the fitting reads of them.
    TDrawParams hidden;
    InitDrawParamsZero(hidden);
    THtmlRender hiddenRender = render;
    hiddenRender.Draw = hidden;
    // Every condition must hold. Even lines are out because each of their renderings may have
    // another width, so a later one need not cover an earlier one. With alpha given, the test is
    // made on the level 0 drawing that the loop then uses.
    const bool paintLastOnly = engine == 1 && measureLayout && !setup.EvenLines && !FittingPaintsCoveredRenderings()
        && (alphaGiven ? HtmlPaintingLeavesNoTrace(hiddenRender, options)
                       : HtmlPaintingReplacesRectangle(render, options));
    QString body;
    THtmlSize size;
    bool measured = false;
    // A refused document, a layout past its time or a browser that failed:
    // said once, and the loop ends.
    bool failed = false;
    // A build cancelled while the text is fitted ends the loop.
    const bool building = run.Building;
    // Each round builds the document at the current font delta, measures or paints it, and lets
    // the loop decide on another. The body and size left by the last round are what the code after
    // the loop works with.
    for (int rendering = 1;; ++rendering) {
        request.FontDelta = loop.FontDelta();
        int layoutWidth = pixelWidth;
        // Even lines vary the width instead of the font, so the document is built for the loop's
        // width and the drawing below is narrowed to match.
        if (setup.EvenLines && !sideways) {
            layoutWidth = loop.LayoutWidth();
            request.LayoutWidth = layoutWidth;
        }
        THtmlDocumentInfo info;
        body = bodyOf(BuildHtmlDocument(run, text, request, &info));
        // D: engine I's blocks for every span.
        if (engine == 0 && has('D'))
            body.replace(QStringLiteral("span"), QStringLiteral("div"), Qt::CaseInsensitive);
        // A size change would have no effect without a font tag. Fitting ends here, before the
        // draw level is chosen, so this one rendering is painted with the line's real alpha.
        if (fitting && has('F') && info.NoTagActed) {
            report(QStringLiteral("To adjust font size, you must use a font tag defined by a HTMLFONT line"));
            fitting = false;
        }
        if (has('Y'))
            SaveHtmlTemp(body, run.Folder(), QString(), false, false, context.Card());

        THtmlRender drawn = render;
        drawn.Html = body;
        // While fitting with alpha the trials are drawn at level 0, since translucent ones would
        // add up on the card; the visible painting follows after the loop.
        drawn.Draw = fitting && alphaGiven ? hidden : draw;
        if (setup.EvenLines && !sideways) {
            drawn.Width = layoutWidth;
            drawn.DestRect.Right = box.Left + layoutWidth;
        }
        // On failure only the flag changes: size and measured keep what they held, and the callers
        // test failed at once.
        const auto paint = [&] {
            THtmlEngineResult result = RunHtmlEngine(run, context.Surface(), engine, drawn, browser, has('Y'), options);
            if (ReportHtmlFailure(context, call, result)) {
                failed = true;
                return;
            }
            report(result.Error);
            size = result.Size;
            measured = result.Measured;
        };
        // Measured once more in a rectangle one pixel high (wide when
        // sideways), the centred and bottom wrappers out of their places.
        const auto measureCopy = [&] {
            // Nothing is painted here. Engine 1 measures itself, while 2 and 3 both measure with
            // 2; engine 0 does not get here.
            THtmlRender measure = drawn;
            measure.Html = MeasuringCopy(fonts, body);
            measure.Paint = false;
            measure.Width = sideways ? 1 : drawn.Width;
            measure.Height = sideways ? pixelHeight : 1;
            const THtmlEngineResult measuredCopy = RunHtmlEngine(run, context.Surface(), engine == 1 ? 1 : 2, measure,
                                                                 browser, has('Y'), options);
            if (ReportHtmlFailure(context, call, measuredCopy)) {
                failed = true;
                return false;
            }
            // A size of 0 x 0 counts as no answer, and the one the painting gave stays in force.
            if (measuredCopy.Measured && (measuredCopy.Size.Width != 0 || measuredCopy.Size.Height != 0)) {
                size = measuredCopy.Size;
                measured = true;
                return true;
            }
            return false;
        };
        // A rendering a later one may cover is measured first and painted
        // only when it turns out to be the last; the messages keep their
        // order.
        const bool measuredFirst = fitting && paintLastOnly && measureCopy();
        if (failed)
            break;
        if (!measuredFirst) {
            paint();
            if (!failed && measureLayout && engine != 0)
                measureCopy();
            if (failed || !fitting)
                break;
        }
        QString message;
        // CSS pixels become card pixels: 96 measured are 300 on the card, the scale of the
        // available sizes.
        const bool again = loop.Decide(size.Width * kHtmlScreenFactor, size.Height * kHtmlScreenFactor,
                                       info.BelowZero, message);
        // The last round is known before it is painted, either because the loop is content or
        // because the limit of renderings is reached.
        const bool last = !again || rendering >= THtmlFitLoop::MaxRenderings;
        if (measuredFirst && last) {
            // Painting overwrites size with its own figure, so the measured one, taken with the
            // wrappers in plain form, is put back for the text's rectangle.
            const THtmlSize measuredSize = size;
            paint();
            size = measuredSize;
            measured = true;
            if (failed)
                break;
        } else if (measuredFirst) {
            CountCoveredHtmlRendering();
        }
        report(message);
        if (!again)
            break;
        context.Host().ProcessEvents();
        // Handling events may clear Building, so the test has to follow ProcessEvents.
        if (building && !run.Building)
            break;
        // Tested after the decision: a text that fits exactly at the last allowed rendering leaves
        // above, without this message.
        if (rendering >= THtmlFitLoop::MaxRenderings) {
            report(QStringLiteral("Fitting the text stopped after %1 renderings: its size no longer changes")
                       .arg(THtmlFitLoop::MaxRenderings));
            break;
        }
    }
    // The whole box stands in for the text's rectangle, and neither the cache nor the S store
    // takes a size from a failed fit.
    if (failed) {
        recordRects(box, true);
        return true;
    }
    if (fitting) {
        if (useCache)
            StorePrecomputedSize(run.PrecomputedSizes, cacheKey, loop.CachedDelta(), loop.Multi());
        // The trials were drawn at level 0, so the final body is now painted once with the real
        // alpha.
        if (alphaGiven) {
            THtmlRender last = render;
            last.Html = body;
            const THtmlEngineResult result = RunHtmlEngine(run, context.Surface(), engine, last, browser, has('Y'),
                                                           options);
            if (!ReportHtmlFailure(context, call, result))
                report(result.Error);
        }
        // Stored one step under the final delta: with a step of 1 and a delta of -3, -4 is kept
        // for this line.
        if (has('S'))
            run.StoreHtmlFitSize(call.LineIndex, loop.FontDelta() - step);
    }

    // Has to follow all the painting, because it looks for the key colour the text's background
    // was painted in.
    if (!fillSpec.isEmpty())
        PaintFillStyle(context, context.Surface(), box, fillSpec, back);

    // The text's rectangle from the measured size, in card pixels.
    int top = 0;
    int bottom = 0;
    int align = 0;
    if (measureLayout) {
        // The loop runs on after a match, so the highest code found decides: 2 wins over 1.
        for (int code = 0; code < 3; ++code)
            if (fonts.HasAlignedWrapper(body, QString::number(code)))
                align = code;
        top = fonts.AlignedTopMargin(body);
        bottom = fonts.AlignedBottomMargin(body);
    }
    // With no size from the engine, the whole box is recorded.
    if (!measured) {
        recordRects(box, true);
        return true;
    }
    const double mw = size.Width * kHtmlScreenFactor;
    const double mh = size.Height * kHtmlScreenFactor;
    TRect textRect;
    const int W = box.Width();
    const int H = box.Height();
    // Centred: a box 300 wide with text 100 wide gives left + 100 to left + 200, and the margins
    // widen the height. Code 2 hangs the text on the right and bottom edges, anything else on the
    // left and top.
    if (align == 1)
        textRect = TRect{box.Left + RoundHalfEvenInt((W - mw) / 2), box.Top + RoundHalfEvenInt((H - mh) / 2) - top,
                         box.Left + RoundHalfEvenInt((W + mw) / 2), box.Top + RoundHalfEvenInt((H + mh) / 2) + bottom};
    else if (align == 2)
        textRect = TRect{box.Right - RoundHalfEvenInt(mw), box.Bottom - RoundHalfEvenInt(mh) - top - bottom, box.Right,
                         box.Bottom};
    else
        textRect = TRect{box.Left, box.Top, box.Left + RoundHalfEvenInt(mw),
                         box.Top + RoundHalfEvenInt(mh) + top + bottom};
    // Replaces whichever rectangle was chosen above: the measured sides change places and start at
    // the box's corner, with no alignment or margins.
    if (sideways)
        textRect = TRect{box.Left, box.Top, box.Left + RoundHalfEvenInt(mh), box.Top + RoundHalfEvenInt(mw)};
    // A centred text wider than its box can pass the card's left edge. It is moved, not cut: a box
    // at 10, 100 wide, with text of 140 gives -10 to 130, recorded as 0 to 140.
    if (box.Left >= 0 && textRect.Left < 0)
        textRect = TRect{0, textRect.Top, textRect.Right - textRect.Left, textRect.Bottom};
    recordRects(textRect, true);
    return true;
}

} // namespace

void RegisterHtmlTextHandlers(THandlerTable& table)
{
    // The second HtmlFont slot carries the secondary font, or with flag U the list of them.
    table.Set(Cmd::HTMLTEXT, CmdHtmlText,
              {Slot::Text, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Angle, Slot::Flags,
               Slot::Alpha, Slot::HtmlFont, Slot::HtmlFont.Nth(2), Slot::Separator, Slot::WidthFactor,
               Slot::HeightFactor});
}
