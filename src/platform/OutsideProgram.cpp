#include "platform/OutsideProgram.h"

#include "toolkit/NumberText.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString quotedName(const QString& program)
{
    return QLatin1Char('<') + program + QLatin1Char('>');
}

} // namespace

TProgramResult RunProgram(const TProgramRun& run)
{
    TProgramResult result;
    if (run.Program.isEmpty()) {
        result.Message = QStringLiteral("Unable to start a program without a name");
        return result;
    }
    QProcess process;
    process.setProgram(run.Program);
    process.setArguments(run.Arguments);
    if (!run.WorkingFolder.isEmpty())
        process.setWorkingDirectory(run.WorkingFolder);
    if (!run.CaptureOutput) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (!run.OutputFile.isEmpty())
        process.setStandardOutputFile(run.OutputFile, QIODevice::Truncate);
    if (!run.ErrorFile.isEmpty())
        process.setStandardErrorFile(run.ErrorFile, QIODevice::Truncate);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) {
        result.Message = QStringLiteral("Unable to start ") + quotedName(run.Program) + QStringLiteral(": ")
            + process.errorString();
        return result;
    }
    const int limit = run.TimeLimitMs > 0 ? run.TimeLimitMs : -1;
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished(-1);
        result.End = TProgramResult::TEnd::TimedOut;
        result.Message = quotedName(run.Program) + QStringLiteral(" did not end within ")
            + FloatToStr(run.TimeLimitMs / 1000.0) + QStringLiteral(" s and was stopped");
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.End = TProgramResult::TEnd::Crashed;
        result.Message = quotedName(run.Program) + QStringLiteral(" ended abnormally");
    } else {
        result.End = TProgramResult::TEnd::Finished;
        result.ExitCode = process.exitCode();
        if (result.ExitCode != 0)
            result.Message = quotedName(run.Program) + QStringLiteral(" ended with exit code ")
                + QString::number(result.ExitCode);
    }
    if (run.CaptureOutput) {
        result.Output = process.readAllStandardOutput();
        result.Errors = process.readAllStandardError();
    }
    return result;
}

int StartAndWait(const QString& program, const QStringList& arguments, int timeLimitMs)
{
    TProgramRun run;
    run.Program = program;
    run.Arguments = arguments;
    run.TimeLimitMs = timeLimitMs;
    const TProgramResult result = RunProgram(run);
    return result.End == TProgramResult::TEnd::Finished ? result.ExitCode : -1;
}

QString FindOnPath(const QString& programName)
{
    if (programName.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(programName);
}

QString FindTool(const QString& program, const QString& package, QString* error)
{
    const QFileInfo given(program);
    if (program.contains(QLatin1Char('/')) && given.isFile() && given.isExecutable())
        return given.absoluteFilePath();
    const QString found = program.contains(QLatin1Char('/')) ? QString() : FindOnPath(program);
    if (found.isEmpty() && error) {
        *error = QStringLiteral("The program ") + quotedName(program) + QStringLiteral(" was not found (Debian package ")
            + package + QLatin1Char(')');
    }
    return found;
}

QString ChromePath()
{
    for (const char* name : {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome"}) {
        const QString found = FindOnPath(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}
