/*
 * Builds zip archives and unpacks their entries through QuaZip, with bounds on how much may come
 * out. The functions that make an archive all end in WriteArchive, which runs as a callback of
 * WriteFileReplacing. Single entries are read through the device that OpenZipEntry returns, which
 * counts bytes as they unpack; UnzipSingleFile copies from it and commits its output only after
 * the entry has been closed and checked. ZipEntriesWithin unpacks entries into one reused buffer,
 * just to measure and check them.
 */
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
    // The device belongs to WriteFileReplacing, which still has to finish the file, so closing the
    // archive must not close it.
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
        // Closing writes out the rest of the entry and can fail by itself, so the error is read
        // after it.
        ok = ok && out.getZipError() == ZIP_OK;
        if (!ok)
            break;
    }
    // Closing writes the central directory, without which the archive cannot be read, so an error
    // here fails the whole archive.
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
    std::vector<std::pair<QString, QString>> named;
    named.reserve(size_t(fileNames.size()));
    // Each file as an entry under its name without folder.
    for (const QString& fileName : fileNames)
        named.emplace_back(QFileInfo(fileName).fileName(), fileName);
    return ZipNamedFiles(named, archive, error);
}

bool ZipNamedFiles(const std::vector<std::pair<QString, QString>>& named, const QString& archive, QString* error)
{
    std::vector<std::pair<QString, TZipEntryWriter>> entries;
    for (const auto& [entryName, file] : named) {
        // A named copy for the lambda below to capture: before C++20 a structured binding cannot
        // be captured itself.
        const QString fileName = file;
        // Checked for every file before the archive is begun. A file that disappears afterwards is
        // still caught when the lambda opens it.
        if (!QFileInfo(fileName).isFile()) {
            if (error)
                *error = UnableToCreate(archive, QStringLiteral("No file <") + fileName + QLatin1Char('>'));
            return false;
        }
        entries.emplace_back(entryName, [fileName](QIODevice& out, QString* reason) {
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

namespace {

QString TooLarge(const QString& entry, qint64 maxBytes)
{
    return QStringLiteral("The entry <") + entry + QStringLiteral("> unpacks to more than ") + QString::number(maxBytes)
        + QStringLiteral(" bytes");
}

// An entry as it unpacks, counted: reading past the bound fails.
class TZipEntryDevice : public QIODevice {
public:
    // The error pointer is kept and written to during later reads, so the caller's string must
    // live as long as the device.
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
        // The size the archive states serves only to refuse early, before unpacking; it may be
        // wrong, so readData counts the real bytes as well.
        if (m_zip.getCurrentFileInfo(&info) && qint64(info.uncompressedSize) > m_maxBytes) {
            if (m_error)
                *m_error = TooLarge(entry, m_maxBytes);
            return false;
        }
        // Both are opened: the inner file does the unpacking, and this device needs its own open
        // mode before QIODevice will call readData.
        return m_file.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // QIODevice may have read ahead, so the end is reached only when its buffer is empty and the
    // entry has no more to give.
    bool atEnd() const override { return QIODevice::atEnd() && m_file.atEnd(); }
    void close() override
    {
        m_file.close();
        QIODevice::close();
    }
    // The result of the checksum comes with closing the inner file, so the answer is complete only
    // after close.
    bool Failed() const { return m_failed || m_file.getZipError() != UNZ_OK; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // One byte more than the bound leaves is asked for, which tells an entry of just the
        // allowed size from a longer one. With a bound of 100 and 100 bytes read, 1 byte is still
        // requested: if none comes the entry passes, and if one comes the count is 101 and the
        // read fails.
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
    // Folders in name are dropped, so the entry is looked up by its bare file name, as ZipFiles
    // stores it.
    if (!device->Open(QFileInfo(name).fileName()))
        return nullptr;
    return device;
}

bool UnzipSingleFile(const QString& fileName, const QString& archive, qint64 maxBytes, QString* error)
{
    std::unique_ptr<QIODevice> in = OpenZipEntry(archive, fileName, maxBytes, error);
    if (!in)
        return false;
    // An intermediate file: it need not reach the disk before it is read.
    TReplacingFile out(QFileInfo(fileName).absoluteFilePath(), TWriteSync::NoSync);
    if (!out.Open()) {
        if (error)
            *error = out.Error();
        return false;
    }
    bool copied = CopyStream(*in, out.Device());
    in->close(); // checks the entry's checksum
    // The cast holds because OpenZipEntry makes no other kind of device. A copy that ran to its
    // end may still come from a damaged entry, hence the second test after closing.
    copied = copied && !static_cast<TZipEntryDevice&>(*in).Failed();
    if (!copied) {
        out.Cancel();
        return false;
    }
    if (out.Commit())
        return true;
    if (error)
        *error = out.Error();
    return false;
}

bool ZipEntryNames(const QString& archive, QStringList& names)
{
    // Emptied first, so that an archive that does not open leaves no names from an earlier call.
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
    // The first pass adds up the stated sizes, which costs no unpacking. With bounds of 100 an
    // entry and 150 in all, two entries of 80 are refused at the second, when 160 is claimed.
    qint64 claimed = 0;
    for (const QuaZipFileInfo64& info : zip.getFileInfoList64()) {
        claimed += qint64(info.uncompressedSize);
        if (qint64(info.uncompressedSize) > maxEntryBytes)
            return refuse(info.name, maxEntryBytes);
        if (claimed > maxTotalBytes)
            return refuse(info.name, maxTotalBytes);
    }
    // The second pass counts what really comes out, since the stated sizes need not be true. A
    // bound is tested after each read, so at most one buffer of 65536 bytes is unpacked beyond it.
    qint64 total = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The reader works on the archive's current entry, so it lives for one turn of the loop
        // and is gone before the archive moves to the next.
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        qint64 size = 0;
        qint64 got = 0;
        while ((got = in.read(buffer.data(), buffer.size())) > 0) {
            size += got;
            total += got;
            if (size > maxEntryBytes)
                return refuse(zip.getCurrentFileName(), maxEntryBytes);
            if (total > maxTotalBytes)
                return refuse(zip.getCurrentFileName(), maxTotalBytes);
        }
        // Unpacking stops where the directory says the entry ends: a part
        // whose data goes on, or is spoiled, fails its checksum here, where
        // a loader would read what comes before the damage without a word.
        in.close();
        // The loop ends with got at 0 when the data ran out and below 0 when unpacking broke off;
        // either way the checksum result is looked at too.
        if (got < 0 || in.getZipError() != UNZ_OK) {
            if (error)
                *error = QStringLiteral("the entry <") + zip.getCurrentFileName() + QStringLiteral("> is damaged");
            return false;
        }
    }
    return true;
}
