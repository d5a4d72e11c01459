#include "platform/ZipHelpers.h"

#include "platform/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

// Every file as an entry under its name without folder.
bool writeArchive(const QStringList& fileNames, const QString& archive)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool ok = true;
    for (const QString& fileName : fileNames) {
        QFile in(fileName);
        if (!in.open(QIODevice::ReadOnly)) {
            ok = false;
            break;
        }
        QuaZipFile out(&zip);
        const QuaZipNewInfo info(QFileInfo(fileName).fileName(), fileName);
        if (!out.open(QIODevice::WriteOnly, info)) {
            ok = false;
            break;
        }
        ok = CopyStream(in, out);
        out.close();
        ok = ok && out.getZipError() == ZIP_OK;
        if (!ok)
            break;
    }
    zip.close();
    return ok && zip.getZipError() == ZIP_OK;
}

} // namespace

bool ZipSingleFile(const QString& fileName, const QString& archive)
{
    return ZipFiles({fileName}, archive);
}

bool ZipFiles(const QStringList& fileNames, const QString& archive)
{
    if (fileNames.isEmpty())
        return false;
    for (const QString& fileName : fileNames) {
        if (!QFileInfo(fileName).isFile())
            return false;
    }
    const QString partial = archive + QStringLiteral(".part");
    if (!writeArchive(fileNames, partial)) {
        QFile::remove(partial);
        return false;
    }
    QFile::remove(archive);
    if (!QFile::rename(partial, archive)) {
        QFile::remove(partial);
        return false;
    }
    return true;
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
    QSaveFile out(QFileInfo(fileName).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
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
            copied = !block.isEmpty() && out.write(block) == block.size();
        }
    }
    in.close();
    if (!copied || in.getZipError() != UNZ_OK) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
