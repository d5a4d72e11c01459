// Reading back what the picture writers wrote, byte by byte: PNG chunks and
// their zlib data, and a picture of many colours to write.
#pragma once

#include "platform/PngFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>

#include <gtest/gtest.h>

#include <zlib.h>

// The PNG file the writer makes of the picture, in memory.
inline QByteArray PngWritten(const QImage& picture, const TPngOptions& options)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(WritePng(picture, buffer, options, &error)) << error.toStdString();
    return file;
}

struct TPngChunk {
    QByteArray Type;
    QByteArray Data;
    bool CrcOk = false;
};

inline quint32 BigEndian32(const QByteArray& bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 | quint32(uchar(bytes[at + 2])) << 8
        | quint32(uchar(bytes[at + 3]));
}

inline quint32 LittleEndian32(const QByteArray& bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16
        | quint32(uchar(bytes[at + 3])) << 24;
}

// The chunks after the signature; empty when the signature is wrong.
inline QList<TPngChunk> PngChunks(const QByteArray& file)
{
    QList<TPngChunk> chunks;
    if (!file.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return chunks;
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = BigEndian32(file, at);
        if (at + 12 + qsizetype(length) > file.size())
            break;
        TPngChunk chunk;
        chunk.Type = file.mid(at + 4, 4);
        chunk.Data = file.mid(at + 8, length);
        const QByteArray typeAndData = file.mid(at + 4, 4 + length);
        chunk.CrcOk = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()))
            == BigEndian32(file, at + 8 + length);
        chunks.append(chunk);
        at += 12 + length;
    }
    return chunks;
}

inline QByteArray ChunkData(const QList<TPngChunk>& chunks, const char* type)
{
    for (const TPngChunk& chunk : chunks) {
        if (chunk.Type == type)
            return chunk.Data;
    }
    return QByteArray();
}

// All IDAT data joined: the zlib stream.
inline QByteArray PngStream(const QList<TPngChunk>& chunks)
{
    QByteArray stream;
    for (const TPngChunk& chunk : chunks) {
        if (chunk.Type == "IDAT")
            stream += chunk.Data;
    }
    return stream;
}

// The stream inflated (filter bytes and rows); empty when it is damaged.
inline QByteArray Inflate(const QByteArray& stream, qsizetype expected)
{
    QByteArray out(expected, '\0');
    uLongf length = uLongf(expected);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(length));
    return out;
}

// Every pixel a colour of its own, with varying alpha when asked.
inline QImage ManyColours(int width, int height, bool alpha)
{
    QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, qRgba((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x * y) & 0xFF,
                                         alpha ? (x * 13 + y * 5) & 0xFF : 255));
        }
    }
    return picture;
}

// A picture of the colours given, in vertical stripes.
inline QImage Stripes(const QList<QRgb>& colours, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colours[x % colours.size()]);
    return picture;
}

// One entry of a TIFF directory: its type, count and the value or offset
// field as it lies in the file.
struct TTiffEntry {
    int Type = 0;
    quint32 Count = 0;
    quint32 Value = 0;
    qsizetype FieldAt = 0; // where the value or offset field lies
};

// A TIFF structure read by hand, independent of libtiff.
class TTiffReader {
public:
    explicit TTiffReader(const QByteArray& bytes) : m_bytes(bytes)
    {
        m_little = bytes.startsWith("II");
        m_valid = bytes.size() >= 8 && (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)));
    }
    bool Valid() const { return m_valid; }
    quint16 U16(qsizetype at) const
    {
        const auto a = uchar(m_bytes[at]);
        const auto b = uchar(m_bytes[at + 1]);
        return m_little ? quint16(a | b << 8) : quint16(a << 8 | b);
    }
    quint32 U32(qsizetype at) const
    {
        return m_little ? quint32(U16(at)) | quint32(U16(at + 2)) << 16 : quint32(U16(at)) << 16 | U16(at + 2);
    }
    // The directories, first to last, each its tag list in file order.
    QList<QList<QPair<int, TTiffEntry>>> Directories() const
    {
        QList<QList<QPair<int, TTiffEntry>>> directories;
        quint32 at = U32(4);
        while (at != 0 && at + 2 <= quint32(m_bytes.size()) && directories.size() < 100) {
            QList<QPair<int, TTiffEntry>> entries;
            const int count = U16(at);
            for (int i = 0; i < count; ++i) {
                const qsizetype entry = at + 2 + 12 * i;
                TTiffEntry value;
                value.Type = U16(entry + 2);
                value.Count = U32(entry + 4);
                value.Value = value.Type == 3 && value.Count == 1 ? U16(entry + 8) : U32(entry + 8);
                value.FieldAt = entry + 8;
                entries.append({U16(entry), value});
            }
            directories.append(entries);
            at = U32(at + 2 + 12 * count);
        }
        return directories;
    }
    // The rational at an offset as numerator / denominator.
    double Rational(quint32 at) const { return double(U32(at)) / double(U32(at + 4)); }

private:
    QByteArray m_bytes;
    bool m_little = true;
    bool m_valid = false;
};

inline const TTiffEntry* FindTag(const QList<QPair<int, TTiffEntry>>& entries, int tag)
{
    for (const auto& entry : entries) {
        if (entry.first == tag)
            return &entry.second;
    }
    return nullptr;
}
