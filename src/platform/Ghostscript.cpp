/*
 * Runs Ghostscript to turn an RGB PDF into a CMYK copy, a PDF into numbered images, or one page
 * into a BMP. Each run first finds the program through GhostscriptProgram and stops with its
 * problem text when there is none. The CMYK run builds its command from a template the caller may
 * replace, while the image runs put their arguments together directly. All three go through
 * RunProgram with the same time limit, and RunFailure words their failures.
 */
#include "platform/Ghostscript.h"

#include "platform/CommandTemplate.h"
#include "platform/FileHelpers.h"
#include "platform/OutsideProgram.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/ErrorOut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Used when the caller's template is blank. The names between "#" signs must match the placeholder
// list in PdfToCmyk, and the braces mark the part that ResolveProfileGroup keeps or drops.
const char* const kGhostscriptCmykTemplate =
    "\"#GSCRIPT#\" -dSAFER -dBATCH -dNOPAUSE -dNOCACHE -sDEVICE=pdfwrite -dPDFSETTINGS=/printer "
    "-dEncodeColorImages=false -dEncodeGrayImages=false -dEncodeMonoImages=false "
    "-sColorConversionStrategy=CMYK -dProcessColorModel=/DeviceCMYK "
    "{-I#ICC_PATH# -sProofProfile=\"#ICC_PROFILE#\"} -sOutputFile=\"#PDF_CMYK#\" \"#PDF_RGB#\" "
    "> \"#STDOUT#\" 2> \"#STDERR#\"";

namespace {

// 1,800,000 ms, half an hour for each run.
constexpr int kGhostscriptTimeLimitMs = 30 * 60 * 1000;

// The "{...}" group: its braces go when a profile is given, the whole group
// when none is (the first "{" to the first "}", once).
QString ResolveProfileGroup(QString text, bool withProfile)
{
    // With a profile every brace of the template goes, not just the first pair. Without one, "a
    // {-I#ICC_PATH#} b" becomes "a  b"; a "{" with no "}" after it leaves the text as it is.
    if (withProfile) {
        text.remove(QLatin1Char('{'));
        text.remove(QLatin1Char('}'));
        return text;
    }
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return text;
}

QString RunFailure(const TProgramResult& result, const QString& errorFile)
{
    QString message = QStringLiteral("Ghostscript failed: ") + result.Message;
    QString reason = QString::fromLocal8Bit(result.Errors).trimmed();
    // The captured error text comes first; the file is read only when that is blank, and at most
    // 2000 bytes of it, so that a long log does not flood the message.
    if (reason.isEmpty() && !errorFile.isEmpty()) {
        QFile errors(errorFile);
        if (errors.open(QIODevice::ReadOnly))
            reason = QString::fromLocal8Bit(errors.read(2000)).trimmed();
    }
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    return message;
}

} // namespace

QString GhostscriptProgram(const QString& setting, QString* problem)
{
    // An empty setting means the default program name. Callers take an empty result as failure and
    // pass on the problem text.
    return FindTool(setting.isEmpty() ? QString::fromLatin1(kGhostscriptProgram) : setting,
                    QStringLiteral("ghostscript"), problem);
}

QString CmykPdfPath(const QString& rgbPdf)
{
    // Only the last extension is dropped: "/out/report.v2.pdf" gives "/out/report.v2_CMYK.pdf".
    const QFileInfo info(rgbPdf);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_CMYK.pdf");
}

bool PdfToCmyk(const QString& commandTemplate, const QString& ghostscript, const QString& iccProfile,
               const QString& rgbPdf, QString* error)
{
    QString problem;
    const QString program = GhostscriptProgram(ghostscript, &problem);
    if (program.isEmpty())
        return FailWith(error, problem);
    const QFileInfo pdf(rgbPdf);
    const QString folder = WithTrailingSlash(pdf.absolutePath());
    // Stays empty without a profile, because that emptiness decides below whether the template's
    // group is kept.
    const QString profile = iccProfile.isEmpty() ? QString() : QFileInfo(iccProfile).absoluteFilePath();
    const QString cmyk = CmykPdfPath(pdf.absoluteFilePath());
    // Ghostscript writes beside the copy under a name of its own; the copy
    // is replaced only when the run succeeded.
    TReplacingFile copy(cmyk);
    if (!copy.Open())
        return FailWith(error, copy.Error());
    const TPlaceholders placeholders = {
        {QStringLiteral("#GSCRIPT#"), program},
        {QStringLiteral("#ICC_PATH#"), profile.isEmpty() ? QString() : WithTrailingSlash(QFileInfo(profile).path())},
        {QStringLiteral("#ICC_PROFILE#"), profile},
        {QStringLiteral("#PDF_CMYK#"), copy.TemporaryName()},
        {QStringLiteral("#PDF_RGB#"), pdf.absoluteFilePath()},
        {QStringLiteral("#STDOUT#"), folder + QStringLiteral("gscript_log.txt")},
        {QStringLiteral("#STDERR#"), folder + QStringLiteral("gscript_err.txt")},
    };
    // The group is resolved before the placeholders are filled in, so braces in a file or folder
    // name are not mistaken for the template's own.
    const QString text = ResolveProfileGroup(
        commandTemplate.trimmed().isEmpty() ? QString::fromLatin1(kGhostscriptCmykTemplate) : commandTemplate,
        !profile.isEmpty());
    TProgramCommand line;
    if (!BuildCommandLine(text, placeholders, line, &problem))
        return FailWith(error, problem);

    TProgramRun run;
    run.Program = line.Program;
    run.Arguments = line.Arguments;
    run.OutputFile = line.OutputFile;
    run.ErrorFile = line.ErrorFile;
    // Without an error file in the command, RunFailure has only the captured text to give as a
    // reason.
    run.CaptureOutput = line.ErrorFile.isEmpty();
    run.TimeLimitMs = kGhostscriptTimeLimitMs;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded())
        return FailWith(error, RunFailure(result, line.ErrorFile));
    // A run can report success and still leave nothing. The size is 0 for a missing file as well
    // as an empty one, and returning before Commit keeps the earlier copy.
    if (QFileInfo(copy.TemporaryName()).size() <= 0)
        return FailWith(error, QStringLiteral("Ghostscript wrote no file <") + cmyk + QLatin1Char('>'));
    if (!copy.Commit())
        return FailWith(error, copy.Error());
    return true;
}

QString GhostscriptDevice(const QString& pattern)
{
    static const struct {
        const char* Extension;
        const char* Device;
    } devices[] = {{".png", "png16m"}, {".bmp", "bmp16m"}, {".jpeg", "jpeg"}, {".tiff", "tiff24nc"}};
    const QString extension = LowerFileExt(pattern);
    // The extension is compared with its dot and in lower case; one not in the table is drawn as
    // PNG.
    for (const auto& entry : devices) {
        if (extension == QLatin1String(entry.Extension))
            return QString::fromLatin1(entry.Device);
    }
    return QStringLiteral("png16m");
}

bool PdfToImages(const QString& ghostscript, const QString& pdf, const QString& pattern, int dpi,
                 QChar numberCharacter, QString* error)
{
    QString problem;
    const QString program = GhostscriptProgram(ghostscript, &problem);
    if (program.isEmpty())
        return FailWith(error, problem);
    // A "%" of the name is Ghostscript's own field mark: it is doubled
    // before the number character becomes the page field.
    QString output = pattern;
    output.replace(QLatin1Char('%'), QLatin1String("%%"));
    // With "#" as the number character, "50%_#.png" becomes "50%%_#.png" and then "50%%_%d.png".
    // In the opposite order the new "%d" would be doubled too and the pages would lose their
    // numbers.
    output.replace(numberCharacter, QLatin1String("%d"));
    TProgramRun run;
    run.Program = program;
    run.Arguments = {QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                     QStringLiteral("-r") + QString::number(dpi),
                     QStringLiteral("-sDEVICE=") + GhostscriptDevice(pattern),
                     QStringLiteral("-sOutputFile=") + output,
                     // -f: the next word is a file, even when it begins with "-".
                     QStringLiteral("-f"), pdf};
    run.CaptureOutput = true;
    run.TimeLimitMs = kGhostscriptTimeLimitMs;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded())
        return FailWith(error, RunFailure(result, QString()));
    return true;
}

bool PdfPageToBmp(const QString& ghostscript, const QString& pdf, int page, int dpi, const QString& bmpFile,
                  QString* error)
{
    QString problem;
    const QString program = GhostscriptProgram(ghostscript, &problem);
    if (program.isEmpty())
        return FailWith(error, problem);
    QString output = bmpFile;
    // The name gets no page field here, so its "%" signs need only the doubling.
    output.replace(QLatin1Char('%'), QLatin1String("%%"));
    // A BMP left from an earlier run would pass the isFile check below even if this run wrote
    // none.
    QFile::remove(bmpFile);
    TProgramRun run;
    run.Program = program;
    // First and last page are the same number, so a single page is drawn into the one output file.
    run.Arguments = {QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                     QStringLiteral("-dFirstPage=") + QString::number(page),
                     QStringLiteral("-dLastPage=") + QString::number(page), QStringLiteral("-r") + QString::number(dpi),
                     QStringLiteral("-sDEVICE=bmp16m"), QStringLiteral("-sOutputFile=") + output,
                     QStringLiteral("-f"), QFileInfo(pdf).absoluteFilePath()};
    run.CaptureOutput = true;
    run.TimeLimitMs = kGhostscriptTimeLimitMs;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded())
        return FailWith(error, RunFailure(result, QString()));
    if (!QFileInfo(bmpFile).isFile())
        return FailWith(error, QStringLiteral("Ghostscript wrote no file <") + bmpFile + QLatin1Char('>'));
    return true;
}
