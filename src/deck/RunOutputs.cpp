/*
 * Settles where a run's outputs go, which recorded names are refused and how failures are kept.
 * OutputRefusal answers with a message, or an empty text to go ahead. Both failure functions end
 * in OutputFailedOnLine, which adds to the run's FailedOutputs.
 */
#include "deck/RunOutputs.h"

#include "deck/TCardRun.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Color.h"
#include "toolkit/TextFile.h"

#include <QDir>

QString OutputRefusal(const TCardRun& run, const QString& recordedName, const QString& file, const QString& baseFolder)
{
    // The system would cut the name at a control character.
    const QString refused = RefusedFileNameMessage(file);
    if (!refused.isEmpty())
        return refused;
    const std::optional<TDataPart> part = run.Script().LinkedNames.PartOf(recordedName);
    // A name with no recorded linked part passes without the folder check.
    if (!part || ResolveOutputPath(file, baseFolder.isEmpty() ? run.Folder() : baseFolder, part).Refusal.isEmpty())
        return QString();
    return QStringLiteral("File name outside the output folder <") + recordedName + QLatin1Char('>');
}

void OutputFailed(TCardRun& run, const QString& recordedName, const QString& message, TLog* log)
{
    OutputFailedOnLine(run, run.Script().LinkedNames.LineOf(recordedName), message, log);
}

void OutputFailedOnLine(TCardRun& run, const QString& line, const QString& message, TLog* log)
{
    if (log)
        log->AddWithPrefix(message, line);
    else
        run.Host().ShowMessage(line.isEmpty() ? message : line + QStringLiteral(": ") + message);
    // Kept without the line number, whether the log or the host showed it.
    run.FailedOutputs.append(message);
}

TColourParser RunColourParser(TCardRun& run)
{
    // The parser holds run by reference, so run must outlive it; a call can step colour registers.
    return [&run](const QString& text) {
        const TColor colour = run.ParseColor(text);
        return qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
    };
}

QString SaveOutputFolder(const TCardRun& run)
{
    const TDeckScript& script = run.Script();
    if (script.OutputFolder.trimmed().isEmpty())
        return run.Folder();
    // With no deck folder to join, a relative folder stays relative and is only cleaned: a/../b
    // becomes b.
    const QString folder = NormalizeSeparators(script.OutputFolder.trimmed());
    return QDir::isAbsolutePath(folder) || run.Folder().isEmpty() ? QDir::cleanPath(folder)
                                                                   : FullPath(folder, run.Folder());
}
