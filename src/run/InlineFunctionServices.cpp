/*
 * Supplies the inline functions with callbacks that draw icons, render another script and load
 * pictures. RunScriptCopy starts a child process and blocks its caller until the child ends or the
 * time limit stops it. The chain of running scripts is handed to the child in its environment, so
 * loops are caught across processes. InstallInlineFunctionServices registers the callbacks.
 */
#include "run/InlineFunctionServices.h"

#include "engine/ChildRuns.h"
#include "frames/functions/FrameMeasureFunctions.h"
#include "images/ColorStatistics.h"
#include "images/PictureLookup.h"
#include "images/PngBridge.h"
#include "platform/CardPixels.h"
#include "text/GameIconRenderer.h"

#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>

#include <mutex>

QString RunScriptCopy(const TScriptRun& run)
{
    return RunScriptCopy(run, ProgramExecutable(), ImageCreateTimeLimitMs);
}

QString RunScriptCopy(const TScriptRun& run, const QString& program, int timeLimitMs)
{
    QStringList chain = QuillorChain();
    if (!run.CallerScript.isEmpty())
        chain << ComparablePath(run.CallerScript);
    const QString script = ComparablePath(run.Script);
    // Both sides are in ComparablePath form, so one file written in two ways still matches.
    // Testing for a loop before the length gives a script that renders itself the more exact
    // message. When A renders B the chain holds 1 name, below the limit of 2; B then starts with A
    // and B in its chain and can render nothing.
    if (chain.contains(script))
        return QStringLiteral("the script <") + run.Script + QStringLiteral("> already runs in this chain of scripts");
    if (chain.size() >= ImageCreateChainLimit)
        return QStringLiteral("more than ") + QString::number(ImageCreateChainLimit)
               + QStringLiteral(" scripts in a chain <") + run.Script + QLatin1Char('>');
    if (program.isEmpty())
        return QStringLiteral("the program cannot start itself here <") + run.Script + QLatin1Char('>');
    chain << script;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SetQuillorChain(environment, chain);
    // The run works on the copy; its cards go where its switches say.
    SetChildOrders(environment, TChildOrders{run.Lines, QString()});
    QProcess process;
    process.setProgram(program);
    process.setArguments(run.Arguments);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return QStringLiteral("unable to start <") + program + QLatin1Char('>');
    // After the kill a second wait lets the child really end before the QProcess object is
    // destroyed. The default limit of 600000 ms is reported as 600 seconds.
    if (!process.waitForFinished(timeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("<") + run.Script + QStringLiteral("> stopped after ")
               + QString::number(timeLimitMs / 1000.0) + QStringLiteral(" seconds");
    }
    // A crashed process has no valid exit code, so -1 is reported for it.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<") + run.Script + QStringLiteral("> ended with status ")
               + QString::number(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
    return QString();
}

void InstallInlineFunctionServices()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TFunctionServices services;
        services.RenderIcon = RenderIconPng;
        // RunScriptCopy is overloaded; the lambda picks the form with the default program and time
        // limit.
        services.RunScript = [](const TScriptRun& run) { return RunScriptCopy(run); };
        InstallFunctionServices(services);

        // FRAMEIMAGE reads its picture without transparency: PNG files
        // through the PNG bridge, others through the platform's readers.
        TFramePictureServices pictures;
        pictures.Find = FindPictureFile;
        pictures.Load = [](const QString& file, QImage& picture) {
            QImage read;
            if (file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
                bool alphaUsed = false, palettized = false;
                if (!PngFileToBitmap32(read, file, alphaUsed, palettized))
                    return false;
            } else {
                QImageReader reader(file);
                if (!reader.read(&read))
                    return false;
            }
            // The caller's picture is assigned only after a successful read, so a failed read
            // leaves it as it was.
            picture = OpaqueRgb32(read);
            return !picture.isNull();
        };
        pictures.Share = ColorShareInRect;
        InstallFramePictureServices(pictures);
    });
}
