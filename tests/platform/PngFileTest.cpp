// PNG files as the writer leaves them, chunk by chunk, and read back by
// Qt's own PNG reader.
#include "PictureTestSupport.h"

#include "platform/CardPixels.h"
#include "platform/ParallelJobs.h"
#include "platform/PngFile.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>

#include <gtest/gtest.h>

namespace {

QImage ReadBack(const QByteArray& file)
{
    QImage picture;
    picture.loadFromData(file, "PNG");
    return picture;
}

TEST(PngFile, TheResolutionGoesIntoPhysInPixelsPerMetre)
{
    const struct {
        double Dpi;
        quint32 PerMetre;
    } cases[] = {{300, 11811}, {96, 3780}, {72, 2835}, {2400, 94488}, {1, 39}};
    for (const auto& c : cases) {
        TPngOptions options;
        options.Dpi = c.Dpi;
        const QByteArray file = PngWritten(ManyColours(5, 4, false), options);
        const QByteArray phys = ChunkData(PngChunks(file), "pHYs");
        ASSERT_EQ(phys.size(), 9) << c.Dpi;
        EXPECT_EQ(BigEndian32(phys, 0), c.PerMetre) << c.Dpi;
        EXPECT_EQ(BigEndian32(phys, 4), c.PerMetre) << c.Dpi;
        EXPECT_EQ(phys[8], '\1') << c.Dpi; // metres
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.png"));
        ASSERT_TRUE(WriteTestFile(name, file));
        EXPECT_EQ(ReadPngDpi(name), qRound(c.PerMetre / 39.370079)) << c.Dpi;
    }
    EXPECT_TRUE(ChunkData(PngChunks(PngWritten(ManyColours(5, 4, false), TPngOptions())), "pHYs").isEmpty());
}

TEST(PngFile, TrueColourWithAndWithoutAlpha)
{
    for (const bool alpha : {false, true}) {
        const QImage picture = ManyColours(301, 300, alpha); // parts of 128 rows and a rest
        TPngOptions options;
        options.Alpha = alpha;
        const QByteArray file = PngWritten(picture, options);
        const QList<TPngChunk> chunks = PngChunks(file);
        ASSERT_FALSE(chunks.isEmpty());
        for (const TPngChunk& chunk : chunks)
            EXPECT_TRUE(chunk.CrcOk) << chunk.Type.constData();
        EXPECT_EQ(chunks.front().Type, "IHDR");
        EXPECT_EQ(chunks.back().Type, "IEND");
        const QByteArray header = chunks.front().Data;
        EXPECT_EQ(BigEndian32(header, 0), 301u);
        EXPECT_EQ(BigEndian32(header, 4), 300u);
        EXPECT_EQ(header[8], '\x08');
        EXPECT_EQ(int(header[9]), alpha ? 6 : 2);
        const QImage back = ReadBack(file).convertToFormat(picture.format());
        EXPECT_EQ(back, picture) << alpha;
    }
}

TEST(PngFile, PaletteDepthsKeepTheirColours)
{
    const QList<QRgb> colours = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(10, 200, 30), qRgb(255, 255, 255)};
    for (const int bits : {1, 2, 4, 8}) {
        const QImage picture = Stripes(colours.mid(0, bits == 1 ? 2 : 4), 37, 9);
        TPngOptions options;
        options.PaletteBits = bits;
        const QByteArray file = PngWritten(picture, options);
        const QList<TPngChunk> chunks = PngChunks(file);
        const QByteArray header = ChunkData(chunks, "IHDR");
        EXPECT_EQ(int(header[8]), bits);
        EXPECT_EQ(int(header[9]), 3) << bits;
        EXPECT_EQ(ChunkData(chunks, "PLTE").size(), 3 * (bits == 1 ? 2 : 4)) << bits;
        EXPECT_TRUE(ChunkData(chunks, "tRNS").isEmpty()) << bits;
        // Rows of packed indices: filter byte and ceil(37 * bits / 8) bytes.
        const QByteArray rows = Inflate(PngStream(chunks), 9 * (1 + (37 * bits + 7) / 8));
        EXPECT_EQ(rows.size(), 9 * (1 + (37 * bits + 7) / 8)) << bits;
        QImage back = ReadBack(file).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(back, picture) << bits;
    }
}

TEST(PngFile, APaletteWithAlphaGetsATransparencyTable)
{
    const QList<QRgb> colours = {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0), qRgba(0, 255, 0, 64)};
    TPngOptions options;
    options.PaletteBits = 2;
    options.Alpha = true;
    const QByteArray file = PngWritten(Stripes(colours, 6, 2), options);
    EXPECT_EQ(ChunkData(PngChunks(file), "tRNS").size(), 3);
    const QImage back = ReadBack(file).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back.pixel(1, 0), qRgba(0, 0, 255, 0));
    EXPECT_EQ(qAlpha(back.pixel(2, 1)), 64);
    EXPECT_EQ(back.pixel(3, 1), qRgba(255, 0, 0, 255));
}

TEST(PngFile, TooManyColoursFallBackToTheFixedPalette)
{
    TPngOptions options;
    options.PaletteBits = 4;
    const QImage back = ReadBack(PngWritten(ManyColours(40, 30, false), options));
    const QList<QRgb> fixed = {qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                               qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                               qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
                               qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_TRUE(fixed.contains(back.pixel(x, y) | 0xFF000000u)) << x << "," << y;
}

TEST(PngFile, LevelAndFilterAreTheOnesAsked)
{
    const struct {
        int Level;
        TPngFilter Filter;
        quint8 FilterByte;
        quint8 HeaderByte; // the second byte of the zlib stream: the level class
    } cases[] = {
        {-1, TPngFilter::Fast, 1, 0x01},   {0, TPngFilter::None, 0, 0x01},  {1, TPngFilter::Sub, 1, 0x01},
        {4, TPngFilter::Up, 2, 0x5E},      {6, TPngFilter::Average, 3, 0x9C}, {9, TPngFilter::Paeth, 4, 0xDA},
    };
    const QImage picture = ManyColours(33, 260, true);
    for (const auto& c : cases) {
        TPngOptions options;
        options.Level = c.Level;
        options.Filter = c.Filter;
        options.Alpha = true;
        const QByteArray file = PngWritten(picture, options);
        const QByteArray stream = PngStream(PngChunks(file));
        ASSERT_GE(stream.size(), 2);
        EXPECT_EQ(uchar(stream[0]), 0x78) << c.Level;
        EXPECT_EQ(uchar(stream[1]), c.HeaderByte) << c.Level;
        const qsizetype line = 1 + 33 * 4;
        const QByteArray rows = Inflate(stream, 260 * line);
        ASSERT_EQ(rows.size(), 260 * line) << c.Level;
        for (int y = 0; y < 260; ++y)
            ASSERT_EQ(uchar(rows[y * line]), c.FilterByte) << c.Level << " row " << y;
        EXPECT_EQ(ReadBack(file).convertToFormat(QImage::Format_ARGB32), picture) << c.Level;
    }
}

TEST(PngFile, RowsFilteredByTheirLeftNeighbourAtEveryWidth)
{
    // The rows as the stream holds them: the Sub filter byte, then each
    // byte less the one a pixel before; the stream's checksum checked by
    // zlib. Narrow widths end on the last pixel at once.
    for (const bool alpha : {false, true}) {
        const int channels = alpha ? 4 : 3;
        // Widths around the four-pixel steps and the two pixels an RGB row
        // keeps for its last word.
        for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 301}) {
            for (const int height : {1, 129, 300}) {
                const QImage picture = ManyColours(width, height, alpha);
                TPngOptions options;
                options.Alpha = alpha;
                const QByteArray stream = PngStream(PngChunks(PngWritten(picture, options)));
                const qsizetype line = 1 + channels * width;
                const QByteArray rows = Inflate(stream, height * line);
                ASSERT_EQ(rows.size(), height * line) << width << "x" << height;
                for (int y = 0; y < height; ++y) {
                    ASSERT_EQ(uchar(rows[y * line]), 1);
                    for (int x = 0; x < width; ++x) {
                        const QRgb pixel = picture.pixel(x, y);
                        const QRgb left = x > 0 ? picture.pixel(x - 1, y) : 0;
                        const int expected[4] = {qRed(pixel) - qRed(left), qGreen(pixel) - qGreen(left),
                                                 qBlue(pixel) - qBlue(left), qAlpha(pixel) - qAlpha(left)};
                        for (int k = 0; k < channels; ++k) {
                            ASSERT_EQ(uchar(rows[y * line + 1 + channels * x + k]), uchar(expected[k]))
                                << width << " " << x << "," << y << " alpha " << alpha;
                        }
                    }
                }
            }
        }
    }
}

// Leaves the value in every 16-bit word of the stack below the caller, as
// an earlier call on the thread might.
[[gnu::noinline]] void PngFileDirtyStack(std::uint16_t value)
{
    volatile std::uint16_t junk[64 * 1024];
    for (auto& word : junk)
        word = value;
}

// Rows that repeat every seven rows: the matches lie farther back than a
// small window reaches.
QImage PngFileFarRepeats(bool palette)
{
    QImage picture(600, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t hash = std::uint32_t(x) * 2654435761u ^ std::uint32_t(y % 7) * 40503u;
            const int index = int(hash >> 26); // 64 colours
            picture.setPixel(x, y, palette ? qRgb(index * 4, 255 - index * 3, index * 2)
                                           : qRgb(int(hash >> 24), int(hash >> 16) & 0xFF, index));
        }
    }
    return picture;
}

TEST(PngFile, TheBytesDoNotDependOnWhatRanBeforeOnTheThread)
{
    // The deflate of the fast level must set up all of its state itself: a
    // window size left on the stack by an earlier call would change the
    // matches it finds.
    const TSerialParts oneThread;
    for (const bool palette : {false, true}) {
        TPngOptions options;
        options.PaletteBits = palette ? 8 : 0;
        options.Alpha = true;
        const QImage picture = PngFileFarRepeats(palette);
        PngFileDirtyStack(0);
        const QByteArray clean = PngWritten(picture, options);
        for (const std::uint16_t left : {std::uint16_t(9), std::uint16_t(10), std::uint16_t(12)}) {
            PngFileDirtyStack(left);
            EXPECT_EQ(PngWritten(picture, options), clean) << (palette ? "palette" : "true colour") << ", " << left;
        }
    }
}

// Premultiplied pixels: all opaque, see-through rows among opaque ones,
// every alpha from 0 to 255 on every row, or opaque rows but for one pixel
// of alpha 254 at a place that moves from row to row.
QImage PngFilePremultiplied(int width, int height, int kind)
{
    QImage straight(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = kind == 0 ? 255
                : kind == 1             ? (y % 7 == 3 ? (x * 37) % 256 : 255)
                : kind == 2             ? (x * 7 + y * 3) % 256
                                        : (x == (y * 5) % width ? 254 : 255);
            straight.setPixel(x, y, qRgba((x * 5 + y) % 256, (y * 11) % 256, (x * y) % 256, alpha));
        }
    }
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(PngFile, APremultipliedPictureGivesTheBytesOfItsStraightConversion)
{
    // Its rows that are not opaque are converted one at a time as they are
    // filtered: the file must be the one the whole conversion gives.
    for (const int kind : {0, 1, 2, 3}) {
        for (const int width : {1, 5, 33, 301}) {
            for (const int height : {1, 130}) {
                const QImage premultiplied = PngFilePremultiplied(width, height, kind);
                const QImage straight = premultiplied.convertToFormat(QImage::Format_ARGB32);
                for (const TPngFilter filter : {TPngFilter::Fast, TPngFilter::None, TPngFilter::Up, TPngFilter::Paeth}) {
                    for (const int level : {-1, 6}) {
                        TPngOptions options;
                        options.Alpha = true;
                        options.Filter = filter;
                        options.Level = level;
                        EXPECT_EQ(PngWritten(premultiplied, options), PngWritten(straight, options))
                            << "kind " << kind << ", " << width << "x" << height << ", filter " << int(filter)
                            << ", level " << level;
                    }
                }
            }
        }
    }
}

TEST(PngFile, AnRgb32PictureWithAlphaGivesTheBytesOfItsArgb32Conversion)
{
    // Written as it is, but for rows whose unused byte is not 255 (the
    // conversion sets it): the file must be the one the conversion gives.
    for (const int kind : {0, 1, 3}) {
        for (const int width : {1, 33, 301}) {
            const QImage source = PngFilePremultiplied(width, 130, kind);
            const QImage rgb32(source.constBits(), source.width(), source.height(), source.bytesPerLine(),
                               QImage::Format_RGB32);
            const QImage converted = rgb32.convertToFormat(QImage::Format_ARGB32);
            for (const TPngFilter filter : {TPngFilter::Fast, TPngFilter::Up, TPngFilter::Paeth}) {
                TPngOptions options;
                options.Alpha = true;
                options.Filter = filter;
                EXPECT_EQ(PngWritten(rgb32, options), PngWritten(converted, options))
                    << "kind " << kind << ", width " << width << ", filter " << int(filter);
            }
        }
    }
}

TEST(PngFile, APremultipliedPictureWrittenOpaqueGivesTheBytesOfItsOpaqueColours)
{
    // Its rows that are not opaque take the colours a stored card gives
    // back, alpha 255, as they are filtered.
    for (const int kind : {0, 1, 2, 3}) {
        for (const int width : {1, 33, 301}) {
            const QImage premultiplied = PngFilePremultiplied(width, 130, kind);
            const QImage opaque = OpaqueRgb32(premultiplied);
            for (const TPngFilter filter : {TPngFilter::Fast, TPngFilter::Up, TPngFilter::Paeth}) {
                TPngOptions options;
                options.Alpha = true;
                options.Filter = filter;
                const QByteArray expected = PngWritten(opaque, options);
                options.OpaqueRows = true;
                EXPECT_EQ(PngWritten(premultiplied, options), expected)
                    << "kind " << kind << ", width " << width << ", filter " << int(filter);
            }
        }
    }
}

// The rows a PDF picture reads: an opaque picture's stream is the one its
// PNG file holds; grey rows inflate to each row's Sub filter byte and the
// differences of its bytes.
TEST(PngFile, RowStreamsAreThePixelDataOfAPng)
{
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(300, 260)}) {
        SCOPED_TRACE(size.width());
        const QImage picture = ManyColours(size.width(), size.height(), true);
        std::vector<uchar> colour;
        ASSERT_TRUE(PngRowStream(picture, colour));
        const QByteArray file = PngWritten(picture, TPngOptions());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(colour.data()), qsizetype(colour.size())),
                  PngStream(PngChunks(file)));

        QImage grey(size, QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                grey.scanLine(y)[x] = uchar(qAlpha(picture.pixel(x, y)));
        std::vector<uchar> alpha;
        ASSERT_TRUE(PngRowStream(grey, alpha));
        const qsizetype line = size.width() + 1;
        const QByteArray rows = Inflate(QByteArray(reinterpret_cast<const char*>(alpha.data()), qsizetype(alpha.size())),
                                        line * size.height());
        ASSERT_EQ(rows.size(), line * size.height());
        for (int y = 0; y < size.height(); ++y) {
            EXPECT_EQ(rows[y * line], '\1'); // Sub
            for (int x = 0; x < size.width(); ++x) {
                const uchar left = x > 0 ? grey.scanLine(y)[x - 1] : 0;
                ASSERT_EQ(uchar(rows[y * line + 1 + x]), uchar(grey.scanLine(y)[x] - left)) << x << "," << y;
            }
        }
    }
    std::vector<uchar> none;
    EXPECT_FALSE(PngRowStream(QImage(), none));
}

TEST(PngFile, FilterNamesAndFailures)
{
    TPngFilter filter = TPngFilter::Fast;
    EXPECT_TRUE(PngFilterByName(QStringLiteral(" paeth "), filter));
    EXPECT_EQ(filter, TPngFilter::Paeth);
    EXPECT_TRUE(PngFilterByName(QStringLiteral("AVERAGE"), filter));
    EXPECT_EQ(filter, TPngFilter::Average);
    EXPECT_FALSE(PngFilterByName(QStringLiteral("ADAPTIVE"), filter));

    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WritePng(ManyColours(2, 2, false), dir.filePath(QStringLiteral("no/folder/a.png")), TPngOptions(),
                          &error));
    EXPECT_FALSE(error.isEmpty());
    TPngOptions bad;
    bad.PaletteBits = 3;
    EXPECT_FALSE(WritePng(ManyColours(2, 2, false), dir.filePath(QStringLiteral("a.png")), bad, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(ReadPngDpi(dir.filePath(QStringLiteral("missing.png"))), 0);
}

} // namespace
