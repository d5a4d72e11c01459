/*
 * Cuts a deck into card ranges, writes one argument list per range and starts the program on such
 * a list as a detached process. ImageProcessArguments starts nothing; its caller hands each list
 * to StartImageProcess.
 */
#include "run/ImageProcesses.h"

#include "engine/ChildRuns.h"
#include "platform/FileHelpers.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberText.h"

#include <QProcess>

std::vector<QStringList> ImageProcessArguments(const TImageProcesses& request)
{
    // The order must match the numbers of TImageProcesses::Format, which index this table; a
    // number outside it falls back to BMP.
    static const char* const switches[] = {"/CREATEBMP", "/CREATEJPG", "/CREATEPNG",  "/CREATEGIF",
                                           "/CREATETIF", "/CREATETIFCMYK", "/CREATEPDF", "/CREATEPDFA"};
    const QString flag = request.Format >= 0 && request.Format < 8 ? QLatin1String(switches[request.Format])
                                                                   : QStringLiteral("/CREATEBMP");
    std::vector<QStringList> runs;
    // A thread count of 0 becomes 1 and one of 40 becomes 16. The loop follows the ranges
    // returned, not the count asked for.
    const QStringList ranges = SplitRangeEvenly(request.CardCount, qBound(1, request.Threads, 16));
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        QStringList arguments{flag};
        if (!request.DpiText.trimmed().isEmpty())
            arguments << QStringLiteral("/DPI=") + request.DpiText.trimmed();
        if (request.Oversample != 1.0)
            arguments << QStringLiteral("/OVERSAMPLE=") + FloatToStr(request.Oversample);
        arguments << QStringLiteral("/ID=") + QString::number(i + 1) << QStringLiteral("/RANGE=") + ranges[i]
                  << QStringLiteral("/OUTPUT=") + WithTrailingSlash(request.Path) << request.Script
                  << QStringLiteral("/HIDE");
        runs.push_back(arguments);
    }
    return runs;
}

bool StartImageProcess(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setProgram(ProgramExecutable());
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached process outlives this QProcess object. True says only that it started, not that
    // any image was written.
    return process.startDetached();
}
