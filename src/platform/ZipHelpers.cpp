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

namespace {

QString TooLarge(const QString& entry, qint64 maxBytes)
{
    return QStringLiteral("The entry <") + entry + QStringLiteral("> unpacks to more than ") + QString::number(maxBytes)
        + QStringLiteral(" bytes");
}

// An entry as it unpacks, counted: reading past the bound fails.
class TZipEntryDevice : public QIODevice {
public:
    TZipEntryDevice(const QString& archive, qint64 maxBytes, QString* error)
        : m_zip(archive), m_file(&m_zip), m_maxBytes(maxBytes), m_error(error)
    {
    }
    bool Open(const QString& entry)
    {
        m_entry = entry;
        if (!m_zip.open(QuaZip::mdUnzip) || !m_zip.setCurrentFile(entry, QuaZip::csInsensitive))
            return false;
        QuaZipFileInfo64 info;
        if (m_zip.getCurrentFileInfo(&info) && qint64(info.uncompressedSize) > m_maxBytes) {
            if (m_error)
                *m_error = TooLarge(entry, m_maxBytes);
            return false;
        }
        return m_file.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return QIODevice::atEnd() && m_file.atEnd(); }
    void close() override
    {
        m_file.close();
        QIODevice::close();
    }
    bool Failed() const { return m_failed || m_file.getZipError() != UNZ_OK; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 got = m_file.read(data, std::min(size, m_maxBytes - m_read + 1));
        if (got < 0) {
            m_failed = true;
            return -1;
        }
        m_read += got;
        if (m_read > m_maxBytes) {
            if (m_error)
                *m_error = TooLarge(m_entry, m_maxBytes);
            m_failed = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QuaZip m_zip;
    QuaZipFile m_file;
    QString m_entry;
    qint64 m_maxBytes;
    qint64 m_read = 0;
    bool m_failed = false;
    QString* m_error;
};

} // namespace

std::unique_ptr<QIODevice> OpenZipEntry(const QString& archive, const QString& name, qint64 maxBytes, QString* error)
{
    if (!QFileInfo(archive).isFile())
        return nullptr;
    auto device = std::make_unique<TZipEntryDevice>(archive, maxBytes, error);
    if (!device->Open(QFileInfo(name).fileName()))
        return nullptr;
    return device;
}

bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error)
{
    std::unique_ptr<QIODevice> in = OpenZipEntry(archive, fileName, maxBytes, error);
    if (!in)
        return false;
    QSaveFile out(QFileInfo(fileName).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    bool copied = CopyStream(*in, out);
    in->close(); // checks the entry's checksum
    copied = copied && !static_cast<TZipEntryDevice&>(*in).Failed();
    if (!copied) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool ZipEntryNames(const QString& archive, QStringList& names)
{
    names.clear();
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    names = zip.getFileNameList();
    return zip.getZipError() == UNZ_OK;
}

bool ZipEntriesWithin(const QString& archive, qint64 maxEntryBytes, qint64 maxTotalBytes, QString* error)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return true;
    auto refuse = [&](const QString& entry, qint64 bound) {
        if (error)
            *error = QStringLiteral("the entry <") + entry + QStringLiteral("> unpacks to more than ")
                + QString::number(bound) + QStringLiteral(" bytes");
        return false;
    };
    qint64 claimed = 0;
    for (const QuaZipFileInfo64& info : zip.getFileInfoList64()) {
        claimed += qint64(info.uncompressedSize);
        if (qint64(info.uncompressedSize) > maxEntryBytes)
            return refuse(info.name, maxEntryBytes);
        if (claimed > maxTotalBytes)
            return refuse(info.name, maxTotalBytes);
    }
    qint64 total = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        qint64 size = 0;
        for (qint64 got = 0; (got = in.read(buffer.data(), buffer.size())) > 0;) {
            size += got;
            total += got;
            if (size > maxEntryBytes)
                return refuse(zip.getCurrentFileName(), maxEntryBytes);
            if (total > maxTotalBytes)
                return refuse(zip.getCurrentFileName(), maxTotalBytes);
        }
    }
    return true;
}
