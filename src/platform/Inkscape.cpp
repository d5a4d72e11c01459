/*
 * Converts an SVG drawing to PNG by running Inkscape with an argument list and a time limit.
 * SvgToPng finds the program through InkscapeProgram, runs it, and succeeds only when the run did
 * and the picture exists afterwards.
 */
#include "platform/Inkscape.h"

#include "platform/OutsideProgram.h"
#include "toolkit/ErrorOut.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kInkscapeTimeLimitMs = 5 * 60 * 1000;

} // namespace

QString InkscapeProgram(const QString& setting, QString* problem)
{
    return FindTool(setting.isEmpty() ? QStringLiteral("inkscape") : setting, QStringLiteral("inkscape"), problem);
}

bool SvgToPng(const QString& inkscape, const QString& svg, const QString& png, bool oldCommandLine, QString* error)
{
    QString problem;
    const QString program = InkscapeProgram(inkscape, &problem);
    if (program.isEmpty())
        return FailWith(error, problem);
    // An absolute path starts with a slash, so a file name beginning with a dash is not taken for
    // an option.
    const QString source = QFileInfo(svg).absoluteFilePath();
    // An older picture must go first, or the check after the run could find it and report success.
    QFile::remove(png);
    TProgramRun run;
    run.Program = program;
    if (oldCommandLine) {
        // Older Inkscape command lines need -z to run without a window and name the output with
        // --export-png.
        run.Arguments = {source, QStringLiteral("-z"), QStringLiteral("--export-dpi=300"),
                         QStringLiteral("--export-area-drawing"), QStringLiteral("--export-png=") + png};
    } else {
        run.Arguments = {QStringLiteral("--export-dpi=300"), QStringLiteral("--export-area-drawing"),
                         QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=") + png, source};
    }
    run.CaptureOutput = true;
    run.TimeLimitMs = kInkscapeTimeLimitMs;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded()) {
        QString reason = QString::fromLocal8Bit(result.Errors).trimmed();
        // Keeps a long error output from flooding the message.
        if (reason.size() > 2000)
            reason = reason.left(2000);
        return FailWith(error, QStringLiteral("Inkscape failed: ") + result.Message
                               + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
    if (!QFileInfo(png).isFile())
        return FailWith(error, QStringLiteral("Inkscape wrote no file <") + png + QLatin1Char('>'));
    return true;
}
