// Reading back what the picture writers wrote, byte by byte: PNG chunks and
// their zlib data, and a picture of many colours to write.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <zlib.h>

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
