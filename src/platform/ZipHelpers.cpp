#include "platform/ZipHelpers.h"

#include "platform/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

bool writeArchive(const QString& fileName, const QString& archive)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool ok = false;
    {
        QuaZipFile out(&zip);
        const QuaZipNewInfo info(QFileInfo(fileName).fileName(), fileName);
        if (out.open(QIODevice::WriteOnly, info)) {
            ok = CopyStream(in, out);
            out.close();
            ok = ok && out.getZipError() == ZIP_OK;
        }
    }
    zip.close();
    return ok && zip.getZipError() == ZIP_OK;
}

} // namespace

bool ZipSingleFile(const QString& fileName, const QString& archive)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    const QString partial = archive + QStringLiteral(".part");
    if (!writeArchive(fileName, partial)) {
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

bool UnzipSingleFile(const QString& fileName, const QString& archive)
{
    if (!QFileInfo(archive).isFile())
        return false;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    const QString entry = QFileInfo(fileName).fileName();
    if (!zip.setCurrentFile(entry, QuaZip::csInsensitive))
        return false;
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(QFileInfo(fileName).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const bool copied = CopyStream(in, out);
    in.close();
    if (!copied || in.getZipError() != UNZ_OK) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
