// JPEG and BMP files byte by byte: JFIF density, EXIF resolution and
// orientation, colour spaces with their markers, ICC profiles, and the BMP
// resolution fields; read back by Qt.
#include "PictureTestSupport.h"

#include "platform/BmpFile.h"
#include "platform/ExifData.h"
#include "platform/JpegFile.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace {

// Red on the left, blue on the right. The edge at x = 32 lies on a border of both 8 and 16 pixel
// blocks, so JPEG's block coding does not mix the two colours.
QImage Colours()
{
    QImage picture(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, x < 32 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return picture;
}

// Compares channel by channel with the tolerance included; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The segments before the image data: marker and payload.
QList<QPair<int, QByteArray>> JpegSegments(const QByteArray& file)
{
    QList<QPair<int, QByteArray>> segments;
    // Skips the two bytes of the start-of-image marker, which has no length.
    qsizetype at = 2;
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF) {
        const int marker = uchar(file[at + 1]);
        // The length is big-endian and counts its own two bytes but not the marker. With a length
        // of 16 at offset 2, the payload is the 14 bytes from offset 6 and the next marker is at
        // 20.
        const int length = uchar(file[at + 2]) << 8 | uchar(file[at + 3]);
        segments.append({marker, file.mid(at + 4, length - 2)});
        // Entropy-coded data follows the start-of-scan header and has no length to step over, so
        // the walk ends here.
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// Returns the payload of the first segment with this marker and beginning. An empty beginning
// matches any payload, and an empty result means that none was found.
QByteArray Segment(const QByteArray& file, int marker, const QByteArray& start = QByteArray())
{
    for (const auto& segment : JpegSegments(file)) {
        if (segment.first == marker && segment.second.startsWith(start))
            return segment.second;
    }
    return QByteArray();
}

// The number of components of the frame header.
int Components(const QByteArray& file)
{
    // In a baseline frame header the precision takes one byte and height and width two each, which
    // puts the component count at index 5. A file with another kind of frame, such as a
    // progressive one, gives 0.
    const QByteArray frame = Segment(file, 0xC0);
    return frame.size() > 5 ? uchar(frame[5]) : 0;
}

class JpegFiles : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(JpegFiles, TheJfifHeaderCarriesTheResolution)
{
    const QString file = Path("a.jpg");
    TJpegOptions options;
    options.Dpi = 300;
    ASSERT_TRUE(WriteJpeg(Colours(), file, options));
    const QByteArray bytes = ReadTestFile(file);
    // The explicit length makes the closing zero byte part of the search.
    const qsizetype at = bytes.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GE(at, 0);
    ASSERT_LT(at, 50);
    EXPECT_EQ(bytes[at + 7], '\1'); // dots per inch, 7 bytes after the J
    // 300 is 0x012C, stored high byte first, once for each direction.
    EXPECT_EQ(bytes.mid(at + 8, 4), QByteArray("\x01\x2C\x01\x2C", 4));
    int x = 0;
    int y = 0;
    int unit = 0;
    ASSERT_TRUE(ReadJfifDensity(file, x, y, &unit));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(unit, 1);

    // Stamped anew: unit and both densities.
    ASSERT_TRUE(WriteJpegDpi(file, 200, 150));
    // The two densities differ, so swapped directions would show.
    ASSERT_TRUE(ReadJfifDensity(file, x, y, &unit));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
    EXPECT_EQ(unit, 1);
    EXPECT_TRUE(Near(QImage(file).pixel(5, 5), qRgb(255, 0, 0), 12));
    // These bytes were read before the new stamp, so this is about WriteJpeg: with a JFIF header
    // it adds no EXIF segment.
    EXPECT_TRUE(Segment(bytes, 0xE1, QByteArray("Exif\0\0", 6)).isEmpty());
}

TEST_F(JpegFiles, ColourSpacesQualityAndProfile)
{
    // JFIF covers only grey and YCbCr, so the other spaces go without it and carry an Adobe
    // segment. Its transform is 0 where the components are stored as they are and 2 for YCCK.
    const struct {
        const char* Name;
        int Components;
        bool Jfif;
        int AdobeTransform; // -1: no Adobe segment
    } cases[] = {{"AUTO", 3, true, -1},  {"GRAY", 1, true, -1}, {"RGB", 3, false, 0},   {"YCBCR", 3, true, -1},
                 {"CMYK", 4, false, 0},  {"YCCK", 4, false, 2}, {"YCBCRK", 4, false, 2}};
    const QByteArray profile = QByteArray("a profile of the test", 21);
    for (const auto& c : cases) {
        TJpegOptions options;
        // The names are passed in lower case, so the lookup has to ignore case.
        ASSERT_TRUE(JpegColorSpaceByName(QString::fromLatin1(c.Name).toLower(), options.ColorSpace));
        options.IccProfile = profile;
        const QString file = m_dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".jpg"));
        QString error;
        ASSERT_TRUE(WriteJpeg(Colours(), file, options, &error)) << error.toStdString();
        const QByteArray bytes = ReadTestFile(file);
        EXPECT_EQ(Components(bytes), c.Components) << c.Name;
        EXPECT_EQ(!Segment(bytes, 0xE0, QByteArray("JFIF\0", 5)).isEmpty(), c.Jfif) << c.Name;
        const QByteArray adobe = Segment(bytes, 0xEE, "Adobe");
        // The transform is the byte after the five letters and three two-byte fields: 5 + 6 = 11.
        EXPECT_EQ(adobe.isEmpty() ? -1 : int(uchar(adobe[11])), c.AdobeTransform) << c.Name;
        const QByteArray icc = Segment(bytes, 0xE2, QByteArray("ICC_PROFILE\0", 12));
        // After the 12 bytes of the identifier come the chunk's number and the chunk count, one
        // byte each, so the profile starts at 14.
        EXPECT_EQ(icc.mid(14), profile) << c.Name;
        // Decoded by Qt and by the program's own reader, colours kept.
        const QImage back = QImage(file).convertToFormat(QImage::Format_RGB32);
        const QImage own = LoadJpeg(file, 0);
        ASSERT_FALSE(back.isNull()) << c.Name;
        // A grey picture has lost its hues, so there only the decoding by Qt is checked.
        if (c.Components > 1) {
            EXPECT_TRUE(Near(back.pixel(5, 5), qRgb(255, 0, 0), 16)) << c.Name;
            EXPECT_TRUE(Near(back.pixel(50, 5), qRgb(0, 0, 255), 16)) << c.Name;
            EXPECT_TRUE(Near(own.pixel(5, 5), qRgb(255, 0, 0), 16)) << c.Name;
            EXPECT_TRUE(Near(own.pixel(50, 5), qRgb(0, 0, 255), 16)) << c.Name;
        }
    }
    TJpegColorSpace space;
    EXPECT_FALSE(JpegColorSpaceByName(QStringLiteral("LAB"), space));

    TJpegOptions low;
    low.Quality = 20;
    TJpegOptions high;
    high.Quality = 98;
    // The same picture at both ends of the quality scale; only the order of the sizes is fixed,
    // not the sizes.
    ASSERT_TRUE(WriteJpeg(ManyColours(64, 64, false), Path("low.jpg"), low));
    ASSERT_TRUE(WriteJpeg(ManyColours(64, 64, false), Path("high.jpg"), high));
    EXPECT_LT(QFileInfo(Path("low.jpg")).size(), QFileInfo(Path("high.jpg")).size());
}

TEST_F(JpegFiles, WithoutJfifTheResolutionGoesIntoExif)
{
    const QString file = Path("cmyk.jpg");
    TJpegOptions options;
    // A CMYK file has no JFIF header and so no density field to stamp, which leaves EXIF as the
    // place for the resolution.
    options.ColorSpace = TJpegColorSpace::Cmyk;
    ASSERT_TRUE(WriteJpeg(Colours(), file, options));
    ASSERT_TRUE(WriteJpegDpi(file, 300, 300));
    EXPECT_EQ(ReadExifXResolution(file), 300);
    // Kept after the first stamp, so the size comparison below covers the second one alone.
    const QByteArray once = ReadTestFile(file);
    EXPECT_FALSE(Segment(once, 0xE1, QByteArray("Exif\0\0", 6)).isEmpty());
    // A second stamp changes the values in place.
    ASSERT_TRUE(WriteJpegDpi(file, 600, 600));
    EXPECT_EQ(ReadExifXResolution(file), 600);
    EXPECT_EQ(ReadTestFile(file).size(), once.size());
    EXPECT_FALSE(QImage(file).isNull());
}

// A JPEG of Qt's with an EXIF segment of the given IFD0 entries (tag, type,
// value), written big-endian.
QByteArray JpegWithExif(const QList<std::array<quint32, 3>>& entries)
{
    // The TIFF header: big-endian mark, the number 42 (the asterisk), and the offset 8 of the
    // first directory, which follows at once. The length is given because the text contains zero
    // bytes.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    // put16 writes the high byte first and put32 is made of two such halves, so all numbers follow
    // the "MM" order.
    auto put16 = [&](quint32 v) { tiff += char(v >> 8); tiff += char(v & 0xFF); };
    auto put32 = [&](quint32 v) { put16(v >> 16); put16(v & 0xFFFF); };
    put16(quint32(entries.size()));
    for (const auto& entry : entries) {
        put16(entry[0]);
        put16(entry[1]);
        // Each entry holds exactly one value.
        put32(1);
        // Type 3 is a 16-bit value and sits at the front of the four-byte field, followed by
        // padding: orientation 6 becomes 00 06 00 00. Other types are written as one 32-bit value.
        if (entry[1] == 3) {
            put16(entry[2]);
            put16(0);
        } else {
            put32(entry[2]);
        }
    }
    // A next-directory offset of zero ends the list.
    put32(0);
    QByteArray segment("\xFF\xE1", 2);
    // The 8 are the two length bytes and the six of the EXIF identifier. With one entry the TIFF
    // part is 8 + 2 + 12 + 4 = 26 bytes, so the length is 34.
    const int length = int(tiff.size()) + 8;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    Colours().save(&buffer, "JPG");
    // Qt's file opens with the start marker and the JFIF segment, whose length stands at offset 4.
    // Two bytes of start marker, two of segment marker and the length give its end: 4 + 16 = 20.
    // The new segment goes in there, keeping JFIF first.
    const int jfifEnd = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    jpeg.insert(jfifEnd, segment);
    return jpeg;
}

TEST_F(JpegFiles, ExifOrientationAndAResolutionAddedBesideOtherTags)
{
    // Each orientation is expressed as a turn plus at most one mirroring; 5 and 7 need both. 9
    // lies outside the defined range 1 to 8 and counts as upright.
    const struct {
        int Orientation;
        int Angle;
        bool Horizontal;
        bool Vertical;
    } cases[] = {{1, 0, false, false},  {2, 0, true, false},   {3, 180, false, false}, {4, 0, false, true},
                 {5, 90, true, false},  {6, 90, false, false}, {7, 270, true, false},  {8, 270, false, false},
                 {9, 0, false, false}};
    const QString file = Path("oriented.jpg");
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(file, JpegWithExif({{274, 3, quint32(c.Orientation)}})));
        // No case expects an angle of -1 and the upright ones expect false twice, so values left
        // unset are noticed.
        int angle = -1;
        bool horizontal = true;
        bool vertical = true;
        ASSERT_TRUE(ReadExifOrientation(file, angle, horizontal, vertical));
        EXPECT_EQ(angle, c.Angle) << c.Orientation;
        EXPECT_EQ(horizontal, c.Horizontal) << c.Orientation;
        EXPECT_EQ(vertical, c.Vertical) << c.Orientation;
    }
    // No EXIF at all: false, the outputs untouched.
    QImage(8, 8, QImage::Format_RGB32).save(Path("plain.jpg"), "JPG");
    int angle = 42;
    bool horizontal = true;
    bool vertical = true;
    EXPECT_FALSE(ReadExifOrientation(Path("plain.jpg"), angle, horizontal, vertical));
    EXPECT_EQ(angle, 42);

    // A resolution added to an EXIF segment that has only the orientation.
    ASSERT_TRUE(WriteTestFile(file, JpegWithExif({{274, 3, 6}})));
    // Without a resolution tag the reader gives 0.
    EXPECT_EQ(ReadExifXResolution(file), 0);
    ASSERT_TRUE(WriteExifDpi(file, 254, 254));
    EXPECT_EQ(ReadExifXResolution(file), 254);
    // The orientation must survive the segment being extended.
    ASSERT_TRUE(ReadExifOrientation(file, angle, horizontal, vertical));
    EXPECT_EQ(angle, 90);
    EXPECT_FALSE(QImage(file).isNull());
    // The program's files and Qt's reader agree on the picture.
    QImageReader reader(file);
    // Orientation 6 is a quarter turn, so with the automatic transform Qt would report 32 x 64
    // instead of the stored size.
    reader.setAutoTransform(false);
    EXPECT_EQ(reader.read().size(), QSize(64, 32));
}

TEST(BmpFile, TheResolutionFieldsAreWrittenInFull)
{
    QTemporaryDir dir;
    // BMP stores pixels per metre, little-endian: 300 / 0.0254 is about 11811, or 0x2E23. 2400
    // gives 94488, which needs a third byte, and 96 gives 3779.5, rounded up to 3780.
    const struct {
        double Dpi;
        QByteArray Field;
    } cases[] = {{300, QByteArray("\x23\x2E\0\0", 4)}, {2400, QByteArray("\x18\x71\x01\0", 4)},
                 {96, QByteArray("\xC4\x0E\0\0", 4)}};
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("a.bmp"));
        ASSERT_TRUE(WriteBmp(Colours(), file, c.Dpi));
        const QByteArray bytes = ReadTestFile(file);
        // The 14-byte file header is followed by the info header, whose horizontal and vertical
        // resolutions are 24 and 28 bytes in, hence 38 and 42.
        EXPECT_EQ(bytes.mid(38, 4), c.Field) << c.Dpi;
        EXPECT_EQ(bytes.mid(42, 4), c.Field) << c.Dpi;
        // The way back needs rounding: 11811 * 0.0254 is 299.9994, which must be read as 300.
        EXPECT_EQ(ReadBmpDpi(file), int(c.Dpi));
        const QImage back(file);
        EXPECT_EQ(back.dotsPerMeterX(), int(LittleEndian32(c.Field, 0)));
        EXPECT_EQ(back.pixel(40, 3), qRgb(0, 0, 255));
    }
    EXPECT_FALSE(WriteBmpDpi(dir.filePath(QStringLiteral("missing.bmp")), 300));
    // Two bytes carry the signature but no resolution fields, so stamping must refuse and reading
    // must give 0.
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("short.bmp")), "BM"));
    EXPECT_FALSE(WriteBmpDpi(dir.filePath(QStringLiteral("short.bmp")), 300));
    EXPECT_EQ(ReadBmpDpi(dir.filePath(QStringLiteral("short.bmp"))), 0);
}

} // namespace
