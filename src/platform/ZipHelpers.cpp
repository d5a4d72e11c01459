#include "platform/ZipHelpers.h"

#include "platform/FileHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

// An archive of the entries, each filled by its writer, in order.
bool WriteArchive(QIODevice& device, const std::vector<std::pair<QString, TZipEntryWriter>>& entries,
                  QString* reason)
{
    QuaZip zip(&device);
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdCreate)) {
        *reason = QStringLiteral("The zip writer failed");
        return false;
    }
    bool ok = true;
    for (const auto& [name, write] : entries) {
        QuaZipFile out(&zip);
        ok = out.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) && write(out, reason);
        out.close();
        ok = ok && out.getZipError() == ZIP_OK;
        if (!ok)
            break;
    }
    zip.close();
    return ok && zip.getZipError() == ZIP_OK;
}

} // namespace

bool ZipSingleFile(const QString& fileName, const QString& archive, QString* error)
{
    return ZipFiles({fileName}, archive, error);
}

bool ZipFiles(const QStringList& fileNames, const QString& archive, QString* error)
{
    std::vector<std::pair<QString, TZipEntryWriter>> entries;
    for (const QString& fileName : fileNames) {
        if (!QFileInfo(fileName).isFile()) {
            if (error)
                *error = UnableToCreate(archive, QStringLiteral("No file <") + fileName + QLatin1Char('>'));
            return false;
        }
        // Each file as an entry under its name without folder.
        entries.emplace_back(QFileInfo(fileName).fileName(), [fileName](QIODevice& out, QString* reason) {
            QFile in(fileName);
            if (!in.open(QIODevice::ReadOnly)) {
                *reason = QStringLiteral("Unable to read <") + fileName + QStringLiteral(">: ") + in.errorString();
                return false;
            }
            return CopyStream(in, out);
        });
    }
    if (entries.empty()) {
        if (error)
            *error = UnableToCreate(archive, QStringLiteral("No file to put in it"));
        return false;
    }
    return WriteFileReplacing(
        archive, [&](QIODevice& device, QString* reason) { return WriteArchive(device, entries, reason); }, error);
}

bool ZipWrittenEntry(const QString& archive, const QString& entryName, const TZipEntryWriter& write, QString* error)
{
    return WriteFileReplacing(
        archive, [&](QIODevice& device, QString* reason) { return WriteArchive(device, {{entryName, write}}, reason); },
        error);
}

bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error)
{
    if (!QFileInfo(archive).isFile())
        return false;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    const QString entry = QFileInfo(fileName).fileName();
    if (!zip.setCurrentFile(entry, QuaZip::csInsensitive))
        return false;
    const QString tooLarge = QStringLiteral("The entry <") + entry + QStringLiteral("> unpacks to more than ")
        + QString::number(maxBytes) + QStringLiteral(" bytes");
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && qint64(info.uncompressedSize) > maxBytes) {
        if (error)
            *error = tooLarge;
        return false;
    }
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // An intermediate file: it need not reach the disk before it is read.
    TReplacingFile out(QFileInfo(fileName).absoluteFilePath(), TWriteSync::NoSync);
    if (!out.Open()) {
        if (error)
            *error = out.Error();
        return false;
    }
    // The header's size may lie: the bytes are counted as they come.
    constexpr qint64 chunk = 1 << 20;
    qint64 total = 0;
    bool copied = true;
    while (copied && !in.atEnd()) {
        const QByteArray block = in.read(std::min(chunk, maxBytes - total + 1));
        total += block.size();
        if (total > maxBytes) {
            if (error)
                *error = tooLarge;
            copied = false;
        } else {
            copied = !block.isEmpty() && out.Device().write(block) == block.size();
        }
    }
    in.close();
    if (!copied || in.getZipError() != UNZ_OK) {
        out.Cancel();
        return false;
    }
    if (out.Commit())
        return true;
    if (error)
        *error = out.Error();
    return false;
}
