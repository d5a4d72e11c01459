// Small pictures and hand-made PNG files for the picture tests.
#pragma once

#include "images/ArgbPixels.h"
#include "toolkit/Crc32.h"

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <array>
#include <initializer_list>
#include <vector>

// A picture of one row with the given ARGB pixels.
inline QImage RowPicture(std::initializer_list<quint32> pixels, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(int(pixels.size()), 1, format);
    int x = 0;
    for (const quint32 p : pixels)
        reinterpret_cast<quint32*>(picture.scanLine(0))[x++] = p;
    return picture;
}

inline QImage FilledPicture(int width, int height, quint32 argb, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(width, height, format);
    picture.fill(argb);
    return picture;
}

inline quint32 At(const QImage& picture, int x, int y)
{
    return reinterpret_cast<const quint32*>(picture.constScanLine(y))[x];
}

inline std::array<int, 3> RgbAt(const QImage& picture, int x, int y)
{
    const quint32 p = At(picture, x, y);
    return {PixelRed(p), PixelGreen(p), PixelBlue(p)};
}

inline std::vector<int> AlphaRow(const QImage& picture, int y = 0)
{
    std::vector<int> alphas;
    for (int x = 0; x < picture.width(); ++x)
        alphas.push_back(PixelAlpha(At(picture, x, y)));
    return alphas;
}

inline std::vector<int> RedRow(const QImage& picture, int y = 0)
{
    std::vector<int> reds;
    for (int x = 0; x < picture.width(); ++x)
        reds.push_back(PixelRed(At(picture, x, y)));
    return reds;
}

// A PNG chunk: length, type, data, CRC.
inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc32(body), crc.data());
    return chunk + body + crc;
}

// A PNG of the given IHDR fields whose rows (filter bytes added here) and
// extra chunks (PLTE, tRNS, placed before the data) are given raw.
inline QByteArray MakePng(int width, int height, int bitDepth, int colorType, const std::vector<QByteArray>& rows,
                          const QByteArray& extraChunks = {})
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = char(bitDepth);
    ihdr[9] = char(colorType);
    QByteArray raw;
    for (const QByteArray& row : rows)
        raw += '\0' + row;
    const QByteArray zlib = qCompress(raw).mid(4); // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + extraChunks + PngChunk("IDAT", zlib)
        + PngChunk("IEND", {});
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes += char(v);
    return bytes;
}
