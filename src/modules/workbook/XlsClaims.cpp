#include "modules/workbook/XlsClaims.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr int kHeaderBytes = 512;
constexpr int kMiniSectorBytes = 64;
// Entries of the header's own sector allocation list.
constexpr int kHeaderFatSectors = 109;

quint16 U16(const QByteArray& bytes, qint64 at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 U32(const QByteArray& bytes, qint64 at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

// A compound file (the container of a BIFF5 or BIFF8 workbook), read as far
// as one stream: its sectors, their allocation table and the directory.
class TCompoundFile {
public:
    explicit TCompoundFile(QFile& file) : m_file(file) {}

    // The stream whose name is one of names (any case); false when the file
    // is no readable compound file or has no such stream.
    bool ReadStream(const QStringList& names, QByteArray& stream)
    {
        const QByteArray header = m_file.read(kHeaderBytes);
        const quint16 shift = U16(header, 0x1E);
        if (header.size() != kHeaderBytes || (shift != 9 && shift != 12) || U16(header, 0x20) != 6)
            return false;
        m_sectorBytes = 1 << shift;
        m_sectors = quint32(qMax<qint64>(0, m_file.size() / m_sectorBytes - 1));
        if (!ReadFat(header))
            return false;
        std::vector<quint32> chain;
        QByteArray directory;
        if (!Chain(m_fat, U32(header, 0x30), m_sectors, chain) || !ReadSectors(chain, directory))
            return false;
        qint64 root = -1;
        qint64 found = -1;
        for (qint64 at = 0; at + 128 <= directory.size(); at += 128) {
            const int type = uchar(directory[at + 0x42]);
            const int nameBytes = qBound(0, int(U16(directory, at + 0x40)) - 2, 62);
            const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at),
                                                    nameBytes / 2);
            if (type == 5 && root < 0)
                root = at;
            else if (type == 2 && found < 0 && names.contains(name, Qt::CaseInsensitive))
                found = at;
        }
        if (found < 0)
            return false;
        // Version 3 files keep only the low half of a stream's size.
        const qint64 size = qint64(U32(directory, found + 0x78));
        if (size > m_file.size())
            return false;
        const quint32 start = U32(directory, found + 0x74);
        if (size >= qint64(U32(header, 0x38)))
            return Chain(m_fat, start, m_sectors, chain) && ReadSectors(chain, stream) && Cut(stream, size);
        // A small stream lives in the mini stream, the root's own stream,
        // in pieces of 64 bytes chained by the mini allocation table.
        QByteArray miniTable;
        QByteArray mini;
        if (root < 0 || !Chain(m_fat, U32(header, 0x3C), m_sectors, chain) || !ReadSectors(chain, miniTable)
            || !Chain(m_fat, U32(directory, root + 0x74), m_sectors, chain) || !ReadSectors(chain, mini))
            return false;
        std::vector<quint32> miniFat(size_t(miniTable.size() / 4));
        for (size_t i = 0; i < miniFat.size(); ++i)
            miniFat[i] = U32(miniTable, qint64(i) * 4);
        if (!Chain(miniFat, start, quint32(mini.size() / kMiniSectorBytes), chain))
            return false;
        stream.clear();
        for (const quint32 piece : chain)
            stream += mini.mid(qint64(piece) * kMiniSectorBytes, kMiniSectorBytes);
        return Cut(stream, size);
    }

private:
    // The sector allocation table: its sectors listed in the header and in
    // the chain of further list sectors.
    bool ReadFat(const QByteArray& header)
    {
        const quint32 fatSectors = qMin(U32(header, 0x2C), m_sectors);
        std::vector<quint32> list;
        for (int i = 0; i < kHeaderFatSectors && list.size() < fatSectors; ++i)
            list.push_back(U32(header, 0x4C + 4 * i));
        quint32 next = U32(header, 0x44);
        for (quint32 steps = 0; list.size() < fatSectors && next < m_sectors && steps < m_sectors; ++steps) {
            const QByteArray sector = Sector(next);
            if (sector.isEmpty())
                return false;
            const int entries = m_sectorBytes / 4 - 1;
            for (int i = 0; i < entries && list.size() < fatSectors; ++i)
                list.push_back(U32(sector, 4 * i));
            next = U32(sector, 4 * entries);
        }
        if (list.size() < fatSectors)
            return false;
        for (const quint32 n : list) {
            const QByteArray sector = Sector(n);
            if (sector.isEmpty())
                return false;
            for (int i = 0; i < m_sectorBytes / 4; ++i)
                m_fat.push_back(U32(sector, 4 * i));
        }
        return true;
    }

    QByteArray Sector(quint32 n)
    {
        if (n >= m_sectors || !m_file.seek((qint64(n) + 1) * m_sectorBytes))
            return QByteArray();
        const QByteArray bytes = m_file.read(m_sectorBytes);
        return bytes.size() == m_sectorBytes ? bytes : QByteArray();
    }

    // The chain of sectors from start to its end mark; false for a chain
    // that leaves the table or runs in a loop (longer than count).
    static bool Chain(const std::vector<quint32>& table, quint32 start, quint32 count, std::vector<quint32>& chain)
    {
        chain.clear();
        for (quint32 n = start; n != kEndOfChain; n = table[n]) {
            if (n >= table.size() || n >= count || chain.size() >= count)
                return false;
            chain.push_back(n);
        }
        return true;
    }

    bool ReadSectors(const std::vector<quint32>& chain, QByteArray& bytes)
    {
        bytes.clear();
        for (const quint32 n : chain) {
            const QByteArray sector = Sector(n);
            if (sector.isEmpty())
                return false;
            bytes += sector;
        }
        return true;
    }

    static bool Cut(QByteArray& stream, qint64 size)
    {
        if (stream.size() < size)
            return false;
        stream.truncate(size);
        return true;
    }

    QFile& m_file;
    int m_sectorBytes = 512;
    quint32 m_sectors = 0;
    std::vector<quint32> m_fat;
};

bool IsCellRecord(quint16 type)
{
    switch (type) {
    case 0x0001: case 0x0002: case 0x0003: case 0x0004: case 0x0005: // BIFF2 cells
    case 0x0006: case 0x0206: case 0x0406:                           // formulas
    case 0x0201: case 0x0203: case 0x0204: case 0x0205: case 0x027E: // blank, number, label, bool, RK
    case 0x00BD: case 0x00BE: case 0x00FD:                           // MULRK, MULBLANK, LABELSST
        return true;
    default:
        return false;
    }
}

// The cells the sheets of a BIFF stream claim: for each sheet its
// dimension record's rows x columns, or without one its cells' farthest
// row and column, as freexl allocates them.
qint64 ClaimedCells(const QByteArray& stream, bool legacy)
{
    qint64 total = 0;
    bool biff8 = false;
    bool hasDimension = false;
    qint64 dimension = 0;
    qint64 rows = 0;
    qint64 columns = 0;
    auto finish = [&] {
        total += hasDimension ? dimension : rows * columns;
        hasDimension = false;
        dimension = rows = columns = 0;
    };
    qint64 at = 0;
    while (at + 4 <= stream.size()) {
        const quint16 type = U16(stream, at);
        const qint64 length = U16(stream, at + 2);
        const qint64 body = at + 4;
        if (body + length > stream.size())
            break;
        if (type == 0x0809 || type == 0x0009 || type == 0x0209 || type == 0x0409) { // BOF
            finish();
            if (type == 0x0809)
                biff8 = U16(stream, body) == 0x0600;
        } else if (type == 0x000A) { // EOF
            finish();
        } else if (type == 0x0200 || (legacy && type == 0x0000)) { // DIMENSION
            hasDimension = true;
            dimension = biff8 && !legacy ? qint64(U32(stream, body + 4)) * U16(stream, body + 10)
                                         : qint64(U16(stream, body + 2)) * U16(stream, body + 6);
        } else if (IsCellRecord(type) && length >= 4) {
            rows = qMax(rows, qint64(U16(stream, body)) + 1);
            const bool multiple = type == 0x00BD || type == 0x00BE;
            const qint64 lastColumn = multiple ? U16(stream, body + length - 2) : U16(stream, body + 2);
            columns = qMax(columns, lastColumn + 1);
        }
        at = body + length;
    }
    finish();
    return total;
}

} // namespace

qint64 XlsClaimedCells(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = in.peek(8);
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        QByteArray stream;
        TCompoundFile compound(in);
        if (!compound.ReadStream({QStringLiteral("Workbook"), QStringLiteral("Book")}, stream))
            return -1;
        return ClaimedCells(stream, false);
    }
    // An old workbook is its BIFF stream, starting with its BOF record.
    const quint16 first = U16(head, 0);
    if (first != 0x0009 && first != 0x0209 && first != 0x0409)
        return 0;
    return ClaimedCells(in.readAll(), true);
}
