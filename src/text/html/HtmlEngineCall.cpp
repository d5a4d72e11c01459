#include "text/html/HtmlEngineCall.h"

#include "deck/TCardRun.h"
#include "images/BitmapHelpers.h"
#include "platform/BmpFile.h"
#include "platform/ChromiumBrowser.h"
#include "toolkit/TextFile.h"
#include "platform/TempFiles.h"
#include "text/CssFunctions.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/Formatting.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>

namespace {

std::atomic<int> gHtmlRenderings{0};
std::atomic<int> gHtmlFileNumber{0};
std::atomic<bool> gPaintCoveredRenderings{false};

// One folder for the program's run, only its user may read; removed at exit.
const QTemporaryDir& HtmlPrivateFolder()
{
    static const QTemporaryDir folder(TempFolder() + QStringLiteral("quillor-html-XXXXXX"));
    return folder;
}

} // namespace

int HtmlEngineOfFlags(const QString& flags, const QString& letters, int fallback)
{
    int engine = fallback;
    for (QChar letter : letters) {
        if (!flags.contains(letter))
            continue;
        switch (letter.toLatin1()) {
        case 'I': engine = 0; break;
        case 'A': engine = 1; break;
        case 'E': engine = 2; break;
        case 'K': engine = 3; break;
        default: break;
        }
    }
    return engine;
}

QString WriteEngineHtml(TCardRun& run, const QString& html, bool keep)
{
    const QTemporaryDir& folder = HtmlPrivateFolder();
    if (!folder.isValid())
        return QString();
    const QString path = folder.filePath(QStringLiteral("temp_") + QString::number(++gHtmlFileNumber)
                                         + QStringLiteral(".html"));
    if (!WriteTextFile(path, html))
        return QString();
    if (!keep)
        run.AddGeneratedFile(path);
    return path;
}

int HtmlRenderingCount()
{
    return gHtmlRenderings.load();
}

void CountCoveredHtmlRendering()
{
    ++gHtmlRenderings;
}

void SetFittingPaintsCoveredRenderings(bool paint)
{
    gPaintCoveredRenderings = paint;
}

bool FittingPaintsCoveredRenderings()
{
    return gPaintCoveredRenderings;
}

THtmlEngineResult RunHtmlEngine(TCardRun& run, QImage& surface, int engine, const THtmlRender& render,
                                TBrowserEngineCall call, bool keep, const TPictureOptions& options)
{
    if (render.Paint)
        ++gHtmlRenderings;
    THtmlEngineResult result;
    if (engine == 0) {
        RenderHtmlRichText(surface, render, options, &result.Error);
        return result;
    }
    if (engine == 1) {
        result.Size = RenderHtmlDocument(surface, render, options, &result.Error);
        result.Measured = true;
        return result;
    }
    call.File = WriteEngineHtml(run, engine == 3 ? ChromiumNoScriptPolicy() + render.Html : render.Html, keep);
    if (call.File.isEmpty()) {
        result.Error = QStringLiteral("The HTML document could not be written to a temporary file");
        return result;
    }
    if (engine == 2) {
        result.Size = RenderHtmlInBrowser(surface, render, call, options, &result.Error);
        result.Measured = result.Error.isEmpty();
        return result;
    }
    if (render.Paint)
        RenderHtmlExternal(surface, render, call, options, &result.Error);
    return result;
}

QString HtmlBackgroundPicture(TCardRun& run, const QImage& surface, const TRect& box, double angle, bool mirrorH,
                              bool mirrorV, bool fast, const TPictureOptions& options)
{
    if (surface.isNull() || !surface.rect().contains(box.Left, box.Top))
        return QString();
    const TColor background = FromQColor(surface.pixelColor(box.Left, box.Top));
    const QString path = ImageToTempBmp(surface, box, options, 360 - angle, kHtmlScreenFactor / 4, background, mirrorH,
                                        mirrorV, fast, QString());
    if (path.isEmpty())
        return QString();
    WriteBmpDpi(path, run.Script().Dpi);
    return path;
}

QString HtmlBackgroundBody(const QString& document, const QString& picture, int engine, double width,
                           double height, double backgroundFactor, const QString& bodyStyle)
{
    const double f = EngineSizeFactor(engine);
    double w = f * width * backgroundFactor / kHtmlScreenFactor;
    double h = f * height * backgroundFactor / kHtmlScreenFactor;
    if (engine == 1) {
        w += 1;
        h += 1;
    }
    QString path = picture;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("<body style=\"background-image: url(") + path + QStringLiteral("); background-size: ")
           + FloatToDotStr(w) + QStringLiteral("px ") + FloatToDotStr(h)
           + QStringLiteral("px; background-repeat: no-repeat; ") + bodyStyle + QStringLiteral("\">") + document
           + QStringLiteral("</body>");
}
