/*
 * Draws HTML onto a target image in three ways: painted in this process, rendered by a running
 * browser, or taken from a screenshot that a browser command writes to a file. Each way works out
 * a pixel size, multiplies it by the oversampling, gets a picture of about that size and hands it
 * to CompositeHtmlPicture, which puts it on the target. The two browser ways turn the pixels into
 * CSS pixels through one shared device scale.
 */
#include "text/html/HtmlBrowserEngines.h"

#include "platform/ChromiumBrowser.h"
#include "platform/TempFiles.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

double BrowserDeviceScale(double scale, int oversample)
{
    // An oversample of 0 counts as 1. At scale 0.5 and oversample 2 the two cancel out, leaving
    // 300 / kHtmlScreenPpi.
    return 300 * scale * (oversample != 0 ? oversample : 1) / kHtmlScreenPpi;
}

void RenderHtmlRichText(QImage& target, const THtmlRender& render, const TPictureOptions& options, QString* error,
                        bool* late)
{
    int w = render.DestRect.Width();
    int h = render.DestRect.Height();
    if (IsSidewaysAngle(render.Angle))
        std::swap(w, h);
    // The zoom of a 300-dpi card on the screen, in whole percent.
    int zoom = RoundHalfEvenInt(30000 / kHtmlScreenPpi);
    if (render.Oversample != 0) {
        w *= render.Oversample;
        h *= render.Oversample;
        zoom *= render.Oversample;
    }
    // The scale changes only the zoom, not w and h, and the result is rounded to a whole percent
    // again.
    zoom = RoundHalfEvenInt(zoom * render.Scale);
    THtmlTimeLimit limit{QDeadlineTimer(HtmlLayoutTimeLimitMs())};
    const QImage painted = PaintHtmlDocument(render.Html, std::max(1, w), std::max(1, h), zoom / 100.0,
                                             render.BackColor, nullptr, THtmlLayout::TextDocument, &limit);
    if (late)
        *late = limit.Late;
    // A late layout leaves the target and *error untouched, so the caller learns of it only
    // through late.
    if (limit.Late)
        return;
    const QString drawn = CompositeHtmlPicture(target, painted, TRect{0, 0, w, h}, render, options);
    if (error)
        *error = drawn;
}

THtmlSize RenderHtmlInBrowser(QImage& target, const THtmlRender& render, const TBrowserEngineCall& call,
                              const TPictureOptions& options, QString* error, bool* failed)
{
    auto [w, h] = HtmlLayoutSizeOf(render);
    if (render.Oversample != 0) {
        w *= render.Oversample;
        h *= render.Oversample;
    }
    TBrowserPage page;
    page.File = call.File;
    page.DeviceScale = BrowserDeviceScale(render.Scale, render.Oversample);
    // The device scale is divided out again: 600 pixels at a scale of 3 make 200 CSS pixels. The
    // floor of 1 keeps a tiny box from becoming an empty page.
    page.CssWidth = std::max(1, RoundHalfEvenInt(w / page.DeviceScale));
    page.CssHeight = std::max(1, RoundHalfEvenInt(h / page.DeviceScale));
    page.WaitMs = call.WaitMs;
    page.Paint = render.Paint;
    page.NewPage = call.NewInstance;
    page.ClearAfter = call.ClearAfter;
    const TBrowserResult result = ThreadChromium().Render(page);
    if (failed)
        *failed = !result.Ok;
    if (!result.Ok) {
        if (error)
            *error = result.Error;
        return {};
    }
    // Without Paint the page is only measured, and neither the target nor *error is written.
    if (render.Paint) {
        // The screenshot's own size is used, since rounding to CSS pixels can miss w and h: 1000
        // pixels at a scale of 3 become 333 CSS pixels, or 999 pixels.
        const QImage& shot = result.Screenshot;
        const QString drawn
            = CompositeHtmlPicture(target, shot, TRect{0, 0, shot.width(), shot.height()}, render, options);
        if (error)
            *error = drawn;
    }
    return {result.ContentWidth, result.ContentHeight};
}

bool RenderHtmlExternal(QImage& target, const THtmlRender& render, const TBrowserEngineCall& call,
                        const TPictureOptions& options, QString* error)
{
    auto [w, h] = HtmlLayoutSizeOf(render);
    if (render.Oversample != 0) {
        w *= render.Oversample;
        h *= render.Oversample;
    }
    // The folder and the screenshot in it are deleted when this object goes out of scope, so the
    // picture must be loaded before the function returns.
    QTemporaryDir folder(TempFolder() + QStringLiteral("quillor-shot-XXXXXX"));
    QString failure;
    if (!folder.isValid()) {
        failure = QStringLiteral("No private temporary folder for the screenshot");
    } else {
        TChromiumShot shot;
        shot.CommandTemplate = call.CommandTemplate;
        shot.HtmlFile = call.File;
        shot.Screenshot = folder.filePath(QStringLiteral("shot.png"));
        shot.DeviceScale = BrowserDeviceScale(render.Scale, render.Oversample);
        shot.CssWidth = std::max(1, RoundHalfEvenInt(w / shot.DeviceScale));
        shot.CssHeight = std::max(1, RoundHalfEvenInt(h / shot.DeviceScale));
        if (ChromiumScreenshot(shot, failure)) {
            QImage picture(shot.Screenshot);
            if (picture.isNull()) {
                failure = QStringLiteral("The browser's screenshot could not be read");
            } else {
                // A window raised to the browser's least height: its top only.
                picture = picture.convertToFormat(QImage::Format_RGB32);
                if (picture.height() > h)
                    picture = picture.copy(0, 0, picture.width(), h);
                failure = CompositeHtmlPicture(target, picture, TRect{0, 0, picture.width(), picture.height()},
                                               render, options);
                if (error)
                    *error = failure;
                // True means the screenshot was obtained and read; what the compositing reported
                // reaches the caller only through error.
                return true;
            }
        }
    }
    if (error)
        *error = failure;
    return false;
}
