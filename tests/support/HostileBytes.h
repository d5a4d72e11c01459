// Small files whose headers claim far more than they hold, for the tests
// and benchmarks that check such files are refused cheaply.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

#include <initializer_list>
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

namespace HostileBytesDetail {

// The words, little-endian, as bytes.
inline QByteArray Words(std::initializer_list<quint16> values)
{
    QByteArray data;
    for (const quint16 v : values) {
        QByteArray word(2, '\0');
        qToLittleEndian<quint16>(v, word.data());
        data += word;
    }
    return data;
}

inline QByteArray Long(quint32 value)
{
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(value, data.data());
    return data;
}

inline QByteArray Record(quint16 type, const QByteArray& data)
{
    return Words({type, quint16(data.size())}) + data;
}

} // namespace HostileBytesDetail

// A BIFF8 workbook in a compound file, as a spreadsheet program of the
// 1997-2003 years writes it: sheets whose dimension records claim rows x
// columns each, the first holding the texts in column 0.
inline QByteArray CompoundWorkbook(int sheets, quint32 rows, quint16 columns, const QList<QByteArray>& texts)
{
    using namespace HostileBytesDetail;
    // The workbook stream: globals (sheet list, shared strings, padding to
    // a regular stream's size), then each sheet.
    QByteArray strings = Long(quint32(texts.size())) + Long(quint32(texts.size()));
    for (const QByteArray& text : texts)
        strings += Words({quint16(text.size())}) + QByteArray(1, '\0') + text;
    auto globals = [&](const QList<quint32>& offsets) {
        QByteArray bytes = Record(0x0809, Words({0x0600, 0x0005, 0, 1997}) + Long(0) + Long(6))
            + Record(0x0042, Words({0x04B0}));
        for (int i = 0; i < sheets; ++i) {
            const QByteArray name = "S" + QByteArray::number(i + 1);
            bytes += Record(0x0085, Long(offsets.value(i)) + QByteArray(2, '\0') + char(name.size()) + '\0' + name);
        }
        return bytes + Record(0x00FC, strings) + Record(0x00EB, QByteArray(4200, '\0')) + Record(0x000A, {});
    };
    QList<quint32> offsets;
    QByteArray sheetBytes;
    const qsizetype globalsSize = globals(QList<quint32>(sheets, 0)).size();
    for (int i = 0; i < sheets; ++i) {
        offsets << quint32(globalsSize + sheetBytes.size());
        sheetBytes += Record(0x0809, Words({0x0600, 0x0010, 0, 1997}) + Long(0) + Long(6))
            + Record(0x0200, Long(0) + Long(rows) + Words({0, columns, 0}));
        for (int r = 0; i == 0 && r < texts.size(); ++r)
            sheetBytes += Record(0x00FD, Words({quint16(r), 0, 0}) + Long(quint32(r)));
        sheetBytes += Record(0x000A, {});
    }
    const QByteArray stream = globals(offsets) + sheetBytes;

    // The compound file: header, one allocation-table sector, one
    // directory sector, then the stream's sectors.
    constexpr quint32 kEnd = 0xFFFFFFFE;
    constexpr quint32 kFree = 0xFFFFFFFF;
    const quint32 streamSectors = quint32((stream.size() + 511) / 512);
    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0')
        + Words({0x3E, 3, 0xFFFE, 9, 6}) + QByteArray(10, '\0') + Long(1) + Long(1) + Long(0) + Long(4096)
        + Long(kEnd) + Long(0) + Long(kEnd) + Long(0) + Long(0);
    while (header.size() < 512)
        header += Long(kFree);
    QByteArray fat = Long(0xFFFFFFFD) + Long(kEnd);
    for (quint32 n = 0; n < streamSectors; ++n)
        fat += Long(n + 1 < streamSectors ? n + 3 : kEnd);
    while (fat.size() < 512)
        fat += Long(kFree);
    auto entry = [](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray bytes(128, '\0');
        for (int i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), bytes.data() + 2 * i);
        qToLittleEndian<quint16>(quint16(2 * name.size() + 2), bytes.data() + 0x40);
        bytes[0x42] = char(type);
        bytes[0x43] = 1;
        qToLittleEndian<quint32>(0xFFFFFFFF, bytes.data() + 0x44);
        qToLittleEndian<quint32>(0xFFFFFFFF, bytes.data() + 0x48);
        qToLittleEndian<quint32>(child, bytes.data() + 0x4C);
        qToLittleEndian<quint32>(start, bytes.data() + 0x74);
        qToLittleEndian<quint32>(size, bytes.data() + 0x78);
        return bytes;
    };
    const QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0)
        + entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size()))
        + entry(QString(), 0, 0xFFFFFFFF, 0, 0) + entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    QByteArray padded = stream;
    padded.resize(qsizetype(streamSectors) * 512, '\0');
    return header + fat + directory + padded;
}

// An old one-sheet workbook (BIFF4, a stream of records without a
// compound file): its dimension record claims rows x columns, its label
// cells hold texts, column 0.
inline QByteArray OldWorkbook(quint16 rows, quint16 columns, const QList<QByteArray>& texts)
{
    using namespace HostileBytesDetail;
    QByteArray book = Record(0x0409, Words({0, 0x10, 0, 0})) + Record(0x0042, Words({0x04E4}))
        + Record(0x0200, Words({0, rows, 0, columns, 0}));
    for (int r = 0; r < texts.size(); ++r)
        book += Record(0x0204, Words({quint16(r), 0, 0, quint16(texts[r].size())}) + texts[r]);
    return book + Record(0x000A, {});
}
