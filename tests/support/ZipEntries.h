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
