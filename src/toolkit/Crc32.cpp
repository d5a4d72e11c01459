/*
 * Computes CRC-32 one byte at a time from a 256-entry table built at compile time. The entry
 * points share update, which only carries a register along; each starts it at all ones and decides
 * for itself whether to invert the result.
 */
#include "toolkit/Crc32.h"

#include <QFile>

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

quint32 update(quint32 reg, const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        reg = kTable[(reg ^ quint8(data[i])) & 0xFFu] ^ (reg >> 8);
    return reg;
}

} // namespace

quint32 Crc32(const QByteArray& bytes)
{
    return ~update(0xFFFFFFFFu, bytes.constData(), bytes.size());
}

quint32 FileCrc32(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    constexpr qint64 kBlock = 65521;
    QByteArray block(kBlock, Qt::Uninitialized);
    quint32 reg = 0xFFFFFFFFu;
    // The register runs on across blocks, so the block size does not affect the result. An empty
    // file gives 0 as well, the inverse of the untouched register.
    for (;;) {
        const qint64 got = file.read(block.data(), kBlock);
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        reg = update(reg, block.constData(), got);
    }
    return ~reg;
}

quint32 StrCrc32(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const quint32 reg = update(0xFFFFFFFFu, bytes.constData(), bytes.size());
    return reg == 0 ? 1u : reg;
}
