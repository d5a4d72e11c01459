/*
 * Downloads files by running curl, and keeps a folder of fetched pictures in which an address is
 * downloaded once and then reused. A download goes to a temporary file that is renamed over the
 * target after the exit, status and size checks. The picture folder has a record that ties file
 * names to addresses; fetching a picture reads it, picks a name no other address holds, downloads
 * if needed and writes the record back, all under one lock. Two smaller helpers build the export
 * address of an on-line sheet and test whether a picture decodes.
 */
#include "platform/Downloads.h"

#include "platform/FileHelpers.h"
#include "platform/OutsideProgram.h"
#include "platform/PictureFiles.h"
#include "platform/TempFiles.h"
#include "toolkit/ErrorOut.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLockFile>
#include <QMap>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

constexpr int kConnectSeconds = 30;
constexpr int kTransferSeconds = 300;

} // namespace

// Accepts https for any host, and plain http only for this machine: localhost, ::1 or an address
// starting with 127. Strict parsing refuses a malformed address instead of repairing it.
bool IsSecureDownloadAddress(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost") || host == QLatin1String("::1"))
        return true;
    // 127.0.0.0/8, written out in four parts.
    const QStringList parts = host.split(QLatin1Char('.'));
    // Exactly four parts are required, so a name that merely begins like a loopback address, such
    // as 127.0.0.1.example.com with its six parts, is refused.
    if (parts.size() != 4 || parts[0] != QLatin1String("127"))
        return false;
    return std::all_of(parts.begin(), parts.end(), [](const QString& part) {
        bool ok = false;
        const int value = part.toInt(&ok);
        return ok && !part.isEmpty() && part.size() <= 3 && part.front().isDigit() && value >= 0 && value <= 255;
    });
}

// Zero or less for maxSeconds means the default of 300 seconds, and for maxBytes no size limit. On
// failure an existing target file stays as it was.
bool DownloadFile(const QString& url, const QString& file, QString* error, qint64 maxBytes, int maxSeconds,
                  bool httpsRedirects)
{
    const int transferSeconds = maxSeconds > 0 ? maxSeconds : kTransferSeconds;
    if (!IsHttpUrl(url))
        return FailWith(error, QStringLiteral("Only http and https addresses are downloaded: ") + url);
    const QString program = FindOnPath(QString::fromLatin1(kDownloadProgram));
    if (program.isEmpty())
        return FailWith(error, QStringLiteral("The program curl was not found (Debian package curl)"));

    // The download lands in a file of its own beside the target, which
    // replaces the target only once the transfer succeeded.
    const QFileInfo target(file);
    // Made in the target's own folder, so the later rename stays within one file system and needs
    // no copying.
    QTemporaryFile part(QDir(target.absolutePath()).filePath(QStringLiteral(".quillor-download-XXXXXX")));
    if (!part.open())
        return FailWith(error, QStringLiteral("Unable to write into the folder of <") + file + QLatin1Char('>'));
    // Closing keeps the file and its name; curl opens it by that name.
    part.close();

    TProgramRun run;
    run.Program = program;
    // The leading = in the protocol lists allows those protocols and no others, for the first
    // address and for redirects separately. The body goes to the file, so standard output carries
    // only the status code, and the silent and show-error pair leaves just curl's error message on
    // standard error.
    run.Arguments = {QStringLiteral("--silent"),
                     QStringLiteral("--show-error"),
                     QStringLiteral("--location"),
                     QStringLiteral("--max-redirs"), QStringLiteral("10"),
                     QStringLiteral("--proto"), QStringLiteral("=http,https"),
                     QStringLiteral("--proto-redir"),
                     httpsRedirects ? QStringLiteral("=https") : QStringLiteral("=http,https"),
                     QStringLiteral("--connect-timeout"), QString::number(kConnectSeconds),
                     QStringLiteral("--max-time"), QString::number(transferSeconds),
                     QStringLiteral("--output"), part.fileName(),
                     QStringLiteral("--write-out"), QStringLiteral("%{http_code}"),
                     QStringLiteral("--url"), url};
    // curl stops early when the server announces the size; the size of
    // what arrived is checked below in any case.
    if (maxBytes > 0)
        run.Arguments << QStringLiteral("--max-filesize") << QString::number(maxBytes);
    // Longer than curl's own limit, so that curl normally ends first and can say why: with the
    // defaults, curl stops after 300 seconds and the process limit is 340,000 ms.
    run.TimeLimitMs = (transferSeconds + kConnectSeconds + 10) * 1000;
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    if (!result.Succeeded()) {
        const QString reason = QString::fromLocal8Bit(result.Errors).trimmed();
        return FailWith(error, reason.isEmpty() ? result.Message : result.Message + QStringLiteral(": ") + reason);
    }
    const QString status = QString::fromLatin1(result.Output).trimmed();
    // Needed besides the exit code, because curl also exits with success when the server answers
    // with an error page such as a 404.
    if (!status.startsWith(QLatin1Char('2')) || status.size() != 3)
        return FailWith(error, QStringLiteral("The server answered with the status ") + status);
    if (maxBytes > 0 && QFileInfo(part.fileName()).size() > maxBytes)
        return FailWith(error, QStringLiteral("The file is larger than %1 bytes: ").arg(maxBytes) + url);

    // A temporary file is private to its owner; a downloaded one is not.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    std::error_code failure;
    // This rename replaces an existing target, which QFile::rename would refuse to do.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(part.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()),
                            failure);
    if (failure)
        return FailWith(error, QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
    // Up to here each early return let the destructor delete the partial download; now the file
    // has moved to the target's name.
    part.setAutoRemove(false);
    return true;
}

namespace {

constexpr char kRecordFile[] = ".quillor-downloads";
// The host of the on-line sheets; a setting of the implementation.
constexpr char kSheetExportAddress[] = "https://docs.google.com/feeds/download/spreadsheets/Export?key=";

// The record of a folder's downloads: one "name<TAB>address" line each.
QMap<QString, QString> ReadRecord(const QString& folder)
{
    // Stays empty when the folder has no readable record, which is the normal state before its
    // first download.
    QMap<QString, QString> record;
    QFile file(folder + QLatin1String(kRecordFile));
    if (!file.open(QIODevice::ReadOnly))
        return record;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips the empty piece after the last line break and lines without a name; if a name
        // occurs twice, the later line wins.
        if (tab > 0)
            record.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)).trimmed());
    }
    return record;
}

bool WriteRecord(const QString& folder, const QMap<QString, QString>& record)
{
    // The whole record is written anew, so the caller must hold the folder's lock from reading to
    // writing, or lines added in between would be lost.
    QByteArray text;
    for (auto entry = record.cbegin(); entry != record.cend(); ++entry)
        text += entry.key().toUtf8() + '\t' + entry.value().toUtf8() + '\n';
    return WriteBytesReplacing(folder + QLatin1String(kRecordFile), text);
}

// The name, or the name with the extensions a download may have been
// given, that exists in the folder; empty when none does.
QString ExistingDownload(const QString& folder, const QString& name)
{
    // The exact name wins over one with an added extension. The folder must end with a slash, as
    // the parts are simply joined.
    if (QFileInfo(folder + name).isFile())
        return name;
    for (const char* extension : {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".tif", ".tiff", ".webp"}) {
        if (QFileInfo(folder + name + QLatin1String(extension)).isFile())
            return name + QLatin1String(extension);
    }
    return QString();
}

QString WithHash(const QString& name, const QString& address)
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    // The hash goes before the extension: cat.png becomes cat_, eight hex digits and .png. A name
    // whose only dot comes first counts as having no extension and gets the hash at its end.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) + QLatin1Char('_') + hash + name.mid(dot) : name + QLatin1Char('_') + hash;
}

} // namespace

// An address that is not http or https comes back unchanged, a picture that cannot be had gives an
// empty string, and otherwise the result is the path of the local file.
QString FetchImageUrl(const QString& address, const QString& folder, const std::function<void(const QString&)>& log)
{
    QString url = address;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!IsHttpUrl(url))
        return address;
    // The part after the last slash names the file; an address that ends in a slash has none, so
    // the name image stands in.
    QString name = SafeFileName(url.mid(url.lastIndexOf(QLatin1Char('/')) + 1), false);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("image");
    const QString place = WithTrailingSlash(folder.isEmpty() ? TempFolder() : QDir::fromNativeSeparators(folder));
    if (!QDir().mkpath(place)) {
        log(QStringLiteral("Image not found <") + url + QLatin1Char('>'));
        return QString();
    }

    // Builds running side by side (threads, processes) share the folder.
    static std::mutex lock;
    // One mutex for all folders, held through the download as well, so fetches within the program
    // run one at a time and a second request for the same address finds the first one's file.
    const std::lock_guard<std::mutex> guard(lock);
    QLockFile folderLock(place + QLatin1String(kRecordFile) + QStringLiteral(".lock"));
    folderLock.tryLock(60 * 1000);

    QMap<QString, QString> record = ReadRecord(place);
    // A name taken by another address is this address's no longer.
    const auto takenByOther = [&](const QString& candidate) {
        // The record holds the name as finally stored, so an address ending in 42 whose file
        // became 42.png has to be looked up as 42.png.
        const QString existing = ExistingDownload(place, candidate);
        const QString key = existing.isEmpty() ? candidate : existing;
        return record.contains(key) && record.value(key) != url;
    };
    // Two addresses ending in the same file name would otherwise share one picture; the second
    // gets a name with its own hash, which is the same on the next run and so is found again.
    if (takenByOther(name))
        name = WithHash(name, url);
    const QString existing = ExistingDownload(place, name);
    // A file without a line in the record counts as nobody's, so a picture put into the folder by
    // hand is used instead of being downloaded.
    if (!existing.isEmpty() && !takenByOther(name)) {
        log(QStringLiteral("Using downloaded image <") + place + existing + QLatin1Char('>'));
        return place + existing;
    }

    log(QStringLiteral("Downloading image <") + name + QStringLiteral(">..."));
    if (!DownloadFile(url, place + name)) {
        log(QStringLiteral("Image not found <") + url + QLatin1Char('>'));
        return QString();
    }
    QString result = place + name;
    // Only a name without an extension goes through this step, and it may change the path, so the
    // record below takes its name from the result.
    if (QFileInfo(name).suffix().isEmpty())
        result = FixImageExtension(result);
    record.insert(QFileInfo(result).fileName(), url);
    WriteRecord(place, record);
    return result;
}

QString OnlineSheetExportUrl(const QString& sheetKey)
{
    // Percent-encoding keeps the key a single query value: a key of a&b is sent as a%26b.
    return QString::fromLatin1(kSheetExportAddress) + QString::fromLatin1(QUrl::toPercentEncoding(sheetKey.trimmed()));
}

// False only for a file with one of the listed extensions that cannot be decoded, including a
// missing one; other files are passed as true without being opened.
bool IsLoadablePicture(const QString& file)
{
    static const QStringList pictures = {QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".png"), QStringLiteral(".gif"), QStringLiteral(".tif"),
                                         QStringLiteral(".tiff")};
    if (!pictures.contains(LowerFileExt(file)))
        return true;
    QImageReader reader(file);
    // Goes by the file's content, so a PNG picture named .jpg still counts as loadable.
    reader.setDecideFormatFromContent(true);
    // Decodes the picture itself, so a file with a good header but unreadable pixel data is not
    // passed on the header alone.
    return !reader.read().isNull();
}
