// Small files whose headers claim far more than they hold, for the tests
// and benchmarks that check such files are refused cheaply.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <iterator>

// A little-endian TIFF header of one 8-bit grey page of width x height
// pixels in one strip that the file does not hold (130 bytes).
inline QByteArray TiffClaiming(quint32 width, quint32 height)
{
    const quint32 entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1},
                                  {262, 3, 1},     {273, 4, 8},      {278, 4, height}, {279, 4, 100}};
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    QByteArray count(2, '\0');
    qToLittleEndian<quint16>(quint16(std::size(entries)), count.data());
    tiff += count;
    for (const auto& e : entries) {
        QByteArray entry(12, '\0');
        qToLittleEndian<quint16>(quint16(e[0]), entry.data());
        qToLittleEndian<quint16>(quint16(e[1]), entry.data() + 2);
        qToLittleEndian<quint32>(1, entry.data() + 4);
        if (e[1] == 3)
            qToLittleEndian<quint16>(quint16(e[2]), entry.data() + 8);
        else
            qToLittleEndian<quint32>(e[2], entry.data() + 8);
        tiff += entry;
    }
    return tiff + QByteArray(4, '\0') + QByteArray(20, '\0');
}
