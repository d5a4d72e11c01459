#include "platform/Downloads.h"

#include "platform/FileHelpers.h"
#include "platform/OutsideProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>

#include <filesystem>

namespace {

constexpr int kConnectSeconds = 30;
constexpr int kTransferSeconds = 300;

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool DownloadFile(const QString& url, const QString& file, QString* error)
{
    if (!IsHttpUrl(url))
        return Fail(error, QStringLiteral("Only http and https addresses are downloaded: ") + url);
    const QString program = FindOnPath(QString::fromLatin1(kDownloadProgram));
    if (program.isEmpty())
        return Fail(error, QStringLiteral("The program curl was not found (Debian package curl)"));

    // The download lands in a file of its own beside the target, which
    // replaces the target only once the transfer succeeded.
    const QFileInfo target(file);
    QTemporaryFile part(QDir(target.absolutePath()).filePath(QStringLiteral(".quillor-download-XXXXXX")));
    if (!part.open())
        return Fail(error, QStringLiteral("Unable to write into the folder of <") + file + QLatin1Char('>'));
    part.close();

    TProgramRun run;
    run.Program = program;
    run.Arguments = {QStringLiteral("--silent"),
                     QStringLiteral("--show-error"),
                     QStringLiteral("--location"),
                     QStringLiteral("--max-redirs"), QStringLiteral("10"),
                     QStringLiteral("--proto"), QStringLiteral("=http,https"),
                     QStringLiteral("--proto-redir"), QStringLiteral("=http,https"),
                     QStringLiteral("--connect-timeout"), QString::number(kConnectSeconds),
                     QStringLiteral("--max-time"), QString::number(kTransferSeconds),
                     QStringLiteral("--output"), part.fileName(),
                     QStringLiteral("--write-out"), QStringLiteral("%{http_code}"),
                     QStringLiteral("--url"), url};
    run.TimeLimitMs = (kTransferSeconds + kConnectSeconds + 10) * 1000;
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded()) {
        const QString reason = QString::fromLocal8Bit(result.Errors).trimmed();
        return Fail(error, reason.isEmpty() ? result.Message : result.Message + QStringLiteral(": ") + reason);
    }
    const QString status = QString::fromLatin1(result.Output).trimmed();
    if (!status.startsWith(QLatin1Char('2')) || status.size() != 3)
        return Fail(error, QStringLiteral("The server answered with the status ") + status);

    // A temporary file is private to its owner; a downloaded one is not.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(part.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()),
                            failure);
    if (failure)
        return Fail(error, QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
    part.setAutoRemove(false);
    return true;
}

bool IsLoadablePicture(const QString& file)
{
    static const QStringList pictures = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".png"), QStringLiteral(".gif"), QStringLiteral(".tif"),
                                         QStringLiteral(".tiff")};
    if (!pictures.contains(LowerFileExt(file)))
        return true;
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return !reader.read().isNull();
}
