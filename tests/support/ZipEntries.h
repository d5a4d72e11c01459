// The entries of zip archives, for tests that write archives of their own
// or change a part of one (test programs that link the platform layer).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

// The entries as (name, bytes), in order.
using TZipEntries = QList<QPair<QString, QByteArray>>;

// The entries of the archive; none when it cannot be read.
inline TZipEntries ReadZipEntries(const QString& archive)
{
    TZipEntries entries;
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        entry.open(QIODevice::ReadOnly);
        entries.append({zip.getCurrentFileName(), entry.readAll()});
    }
    return entries;
}

// A new archive of the entries; false when it cannot be written.
inline bool WriteZipEntries(const QString& archive, const TZipEntries& entries)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, bytes] : entries) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || entry.write(bytes) != bytes.size())
            return false;
        entry.close();
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// One entry of an archive being written, made of head, blocks copies of
// block and tail (a large entry without its bytes in memory); false when
// it cannot be written.
inline bool WriteZipEntryOfBlocks(QuaZip& zip, const QString& name, const QByteArray& head, const QByteArray& block,
                                  qint64 blocks, const QByteArray& tail)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, 1))
        return false;
    bool ok = entry.write(head) == head.size();
    for (qint64 i = 0; ok && i < blocks; ++i)
        ok = entry.write(block) == block.size();
    ok = ok && entry.write(tail) == tail.size();
    entry.close();
    return ok && entry.getZipError() == ZIP_OK;
}

// The archive with the unpacked size of its entry name, in the entry's
// local header and in the central directory, replaced by claimed: a
// directory that lies.
inline QByteArray WithClaimedSize(QByteArray archive, const QString& name, quint32 claimed)
{
    const QByteArray wanted = name.toUtf8();
    auto patch = [&](const char* signature, int sizeAt, int nameLengthAt, int nameAt) {
        for (qsizetype at = archive.indexOf(signature); at >= 0; at = archive.indexOf(signature, at + 4)) {
            const int length = uchar(archive[at + nameLengthAt]) | (uchar(archive[at + nameLengthAt + 1]) << 8);
            if (archive.mid(at + nameAt, length) != wanted)
                continue;
            for (int i = 0; i < 4; ++i)
                archive[at + sizeAt + i] = char((claimed >> (8 * i)) & 0xFF);
        }
    };
    patch("PK\x03\x04", 22, 26, 30);
    patch("PK\x01\x02", 24, 28, 46);
    return archive;
}
