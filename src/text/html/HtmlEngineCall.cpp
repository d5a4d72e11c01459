/*
 * Takes a built HTML document to one of four engines and brings their different outcomes into one
 * THtmlEngineResult. A handler picks the engine from its flags, may have the card under the text
 * written as a picture and the document wrapped in a body showing it, then calls RunHtmlEngine and
 * passes the result to ReportHtmlFailure. Engines 0 and 1 get the document in memory, the others
 * through a file in a private folder. That folder is made on demand under a mutex and dropped by
 * EndHtmlDocumentFolder. The counters and the painting switch are atomics shared by the whole
 * process.
 */
#include "text/html/HtmlEngineCall.h"

#include "deck/TCardRun.h"
#include "engine/TCardContext.h"
#include "images/BitmapHelpers.h"
#include "platform/BmpFile.h"
#include "platform/ChromiumBrowser.h"
#include "platform/TempFiles.h"
#include "text/CssFunctions.h"
#include "text/html/HtmlBounds.h"
#include "toolkit/TextFile.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/Formatting.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace {

std::atomic<int> gHtmlRenderings{0};
std::atomic<int> gHtmlFileNumber{0};
std::atomic<bool> gPaintCoveredRenderings{false};

// One folder, only its user may read, made when a document is first
// written; removed when a build ends and no kept document is in it, and at
// the program's exit with what it holds.
struct THtmlPrivateFolder {
    // Guards Folder while it is checked, made or dropped; it is not held while documents are
    // written into the folder.
    QMutex Mutex;
    std::unique_ptr<QTemporaryDir> Folder;
};

THtmlPrivateFolder& HtmlPrivateFolder()
{
    // Built on first use, which C++ makes thread-safe, and destroyed at exit, when QTemporaryDir
    // removes a folder it still holds.
    static THtmlPrivateFolder folder;
    return folder;
}

QString HtmlPrivateFolderPath()
{
    THtmlPrivateFolder& held = HtmlPrivateFolder();
    QMutexLocker lock(&held.Mutex);
    // Also true when the folder has vanished from disk, or when an earlier attempt failed and left
    // an empty path, so the next document tries again.
    if (!held.Folder || !QFileInfo::exists(held.Folder->path()))
        held.Folder = std::make_unique<QTemporaryDir>(TempFolder() + QStringLiteral("quillor-html-XXXXXX"));
    return held.Folder->isValid() ? held.Folder->path() : QString();
}

// A card is one picture of its document: a refresh, which would put another
// page in its place while the browser is still to take the picture, is left
// out.
QString WithoutRefresh(const QString& html)
{
    // A plain search first: a document without the word comes back unchanged and the expression is
    // not run.
    if (!html.contains(QLatin1String("refresh"), Qt::CaseInsensitive))
        return html;
    // Quotes and blanks are optional, so http-equiv=refresh and HTTP-EQUIV = "Refresh" both match;
    // excluding the closing bracket keeps a match inside one tag.
    static const QRegularExpression refresh(QStringLiteral("<meta\\b[^>]*http-equiv\\s*=\\s*[\"']?\\s*refresh[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(html).remove(refresh);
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
    const QString folder = HtmlPrivateFolderPath();
    if (folder.isEmpty())
        return QString();
    // The atomic increment gives concurrent threads different numbers without the folder's mutex.
    const QString path = folder + QStringLiteral("/temp_") + QString::number(++gHtmlFileNumber)
        + QStringLiteral(".html");
    if (!WriteTextFile(path, html))
        return QString();
    if (!keep)
        run.AddGeneratedFile(path);
    return path;
}

void EndHtmlDocumentFolder()
{
    THtmlPrivateFolder& held = HtmlPrivateFolder();
    QMutexLocker lock(&held.Mutex);
    // rmdir removes only an empty directory, so a document still in it makes the call fail and the
    // folder stays in use.
    if (!held.Folder || !held.Folder->isValid() || !QDir().rmdir(held.Folder->path()))
        return;
    // The directory is already gone, so the destructor must not try to delete that path again.
    held.Folder->setAutoRemove(false);
    held.Folder.reset();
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
    // Counted before the engine runs, so a refused or failed rendering counts too.
    if (render.Paint)
        ++gHtmlRenderings;
    THtmlEngineResult result;
    // Clears what an engine may already have reported, so a failed result never carries a size.
    const auto failed = [&result](const QString& why) {
        result.Error = why;
        result.Failed = true;
        result.Size = {};
        result.Measured = false;
        return result;
    };
    if (engine == 0 || engine == 1) {
        if (const QString why = HtmlDocumentRefusal(render.Html); !why.isEmpty())
            return failed(why);
    }
    // Apart from Error, because an Error without late comes back as a message on a result that has
    // not failed.
    bool late = false;
    if (engine == 0) {
        RenderHtmlRichText(surface, render, options, &result.Error, &late);
        return late ? failed(HtmlLayoutLateMessage()) : result;
    }
    if (engine == 1) {
        result.Size = RenderHtmlDocument(surface, render, options, &result.Error, &late);
        result.Measured = true;
        return late ? failed(HtmlLayoutLateMessage()) : result;
    }
    const QString html = WithoutRefresh(render.Html);
    // Only the file gets the changed document; render.Html stays as it was.
    call.File = WriteEngineHtml(run, engine == 3 ? ChromiumNoScriptPolicy() + html : html, keep);
    if (call.File.isEmpty())
        return failed(QStringLiteral("The HTML document could not be written to a temporary file"));
    if (engine == 2) {
        bool browserFailed = false;
        result.Size = RenderHtmlInBrowser(surface, render, call, options, &result.Error, &browserFailed);
        if (browserFailed)
            return failed(result.Error);
        // An error without browserFailed leaves the result unfailed but unmeasured, so its size
        // must not be relied on.
        result.Measured = result.Error.isEmpty();
        return result;
    }
    // No size is reported on this path, so with Paint off the engine is not called at all.
    if (render.Paint && !RenderHtmlExternal(surface, render, call, options, &result.Error))
        return failed(result.Error);
    return result;
}

bool ReportHtmlFailure(TCardContext& context, const TDirectiveCall& call, const THtmlEngineResult& result)
{
    if (!result.Failed)
        return false;
    context.Report(call, result.Error);
    context.Run().FailedOutputs.append(result.Error);
    return true;
}

QString HtmlBackgroundPicture(TCardRun& run, const QImage& surface, const TRect& box, double angle, bool mirrorH,
                              bool mirrorV, bool fast, const TPictureOptions& options)
{
    // Only the left top corner has to lie on the surface, because its pixel is read next.
    if (surface.isNull() || !surface.rect().contains(box.Left, box.Top))
        return QString();
    const TColor background = FromQColor(surface.pixelColor(box.Left, box.Top));
    // The picture is turned by the rest of the full circle, 270 for a text at 90, so its turn and
    // the document's add up to 360.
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
    // A backslash starts an escape inside a CSS url, so Windows separators become slashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("<body style=\"background-image: url(") + path + QStringLiteral("); background-size: ")
           + FloatToDotStr(w) + QStringLiteral("px ") + FloatToDotStr(h)
           + QStringLiteral("px; background-repeat: no-repeat; ") + bodyStyle + QStringLiteral("\">") + document
           + QStringLiteral("</body>");
}
