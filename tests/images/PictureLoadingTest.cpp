// Picture files to pictures: every format the loader reads, the real type
// from the first bytes, the bitmap limit read from the header, resolutions
// and EXIF orientation, JPEG data in a forced colour space.
#include "ImageTestSupport.h"
#include "PictureFiles.h"

#include "images/PictureDecoding.h"
#include "platform/PictureFiles.h"
#include "support/HostileBytes.h"
#include "support/PeakMemory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PictureLoading : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The colour at the point is within tolerance of the expected one in each channel.
::testing::AssertionResult Near(const QImage& picture, int x, int y, QRgb expected, int tolerance)
{
    const QRgb p = picture.pixel(x, y);
    if (std::abs(qRed(p) - qRed(expected)) <= tolerance && std::abs(qGreen(p) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(p) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QString::number(p, 16).toStdString() << " at " << x << "," << y;
}

struct TRasterCase {
    const char* File;
    const char* Format;
    int Tolerance; // lossy formats
};

TEST_F(PictureLoading, EveryRasterFormatLoadsWithItsColours)
{
    const TRasterCase cases[] = {
        {"q.bmp", "bmp", 0}, {"q.png", "png", 0},   {"q.gif", "gif", 0},
        {"q.tif", "tiff", 0}, {"q.tiff", "tiff", 0}, {"q.webp", "webp", 0},
        {"q.jpg", "jpeg", 12}, {"q.jpeg", "jpeg", 12},
    };
    const QImage quarters = QuarterPicture(40, 30);
    for (const TRasterCase& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(WritePictureFile(Path(QLatin1String(c.File)), quarters, c.Format));
        const TDecodedPicture picture = DecodePictureFile(Path(QLatin1String(c.File)));
        ASSERT_TRUE(picture.Loaded());
        ASSERT_EQ(picture.Pixels.size(), QSize(40, 30));
        EXPECT_TRUE(Near(picture.Pixels, 5, 5, qRgb(255, 0, 0), c.Tolerance));
        EXPECT_TRUE(Near(picture.Pixels, 35, 5, qRgb(0, 255, 0), c.Tolerance));
        EXPECT_TRUE(Near(picture.Pixels, 5, 25, qRgb(0, 0, 255), c.Tolerance));
        EXPECT_TRUE(Near(picture.Pixels, 35, 25, qRgb(255, 255, 0), c.Tolerance));
        EXPECT_FALSE(picture.AlphaUsed);
        EXPECT_TRUE(picture.Extension == picture.DecodedAs);
    }
}

TEST_F(PictureLoading, PngTransparencyIsKeptAndItsColoursShowWithoutIt)
{
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 0));
    picture.setPixel(2, 0, qRgba(0, 255, 0, 128));
    picture.setPixel(3, 0, qRgba(10, 20, 30, 255));
    ASSERT_TRUE(WritePictureFile(Path("a.png"), picture, "png"));
    const TDecodedPicture png = DecodePictureFile(Path("a.png"));
    ASSERT_TRUE(png.Loaded());
    EXPECT_TRUE(png.AlphaUsed);
    EXPECT_FALSE(png.Palettized);
    EXPECT_EQ(AlphaRow(png.Pixels), (std::vector<int>{255, 0, 128, 255}));
    // Without alpha a PNG shows the colours it stores.
    EXPECT_EQ(png.Opaque().pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(png.Opaque().pixel(2, 0), qRgb(0, 255, 0));
}

TEST_F(PictureLoading, SvgIsDrawnAtItsSizeWithItsTransparency)
{
    ASSERT_TRUE(WriteSvgFile(Path("s.svg"), 20, 10));
    const TDecodedPicture svg = DecodePictureFile(Path("s.svg"));
    ASSERT_TRUE(svg.Loaded());
    ASSERT_EQ(svg.Pixels.size(), QSize(20, 10));
    EXPECT_EQ(svg.Pixels.pixel(2, 5), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(svg.Pixels.pixel(17, 5)), 0);
    EXPECT_TRUE(svg.AlphaUsed);
    // Drawn without alpha, the transparent half is white.
    EXPECT_EQ(svg.Opaque().pixel(17, 5) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(PictureFileSize(Path("s.svg")), QSize(20, 10));
}

TEST_F(PictureLoading, PdfFirstPageIsDrawnOnWhiteAtItsResolution)
{
    ASSERT_TRUE(WritePdfFile(Path("p.pdf"), 72, 36));
    const TDecodedPicture pdf = DecodePictureFile(Path("p.pdf"));
    ASSERT_TRUE(pdf.Loaded());
    ASSERT_EQ(pdf.Pixels.size(), QSize(kPdfPictureDpi, kPdfPictureDpi / 2));
    EXPECT_EQ(pdf.Dpi, kPdfPictureDpi);
    EXPECT_TRUE(Near(pdf.Pixels, 50, 75, qRgb(0, 0, 255), 2));
    EXPECT_TRUE(Near(pdf.Pixels, 250, 75, qRgb(255, 255, 255), 0));
    EXPECT_EQ(PictureFileSize(Path("p.pdf")), pdf.Pixels.size());
}

TEST_F(PictureLoading, TheFirstBytesTellTheRealType)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(WritePictureFile(Path("png.jpg"), picture, "png"));
    const TDecodedPicture wrong = DecodePictureFile(Path("png.jpg"));
    ASSERT_TRUE(wrong.Loaded());
    EXPECT_EQ(wrong.Extension, QStringLiteral(".jpg"));
    EXPECT_EQ(wrong.RealType, QStringLiteral(".png"));
    EXPECT_EQ(wrong.DecodedAs, QStringLiteral(".png"));
    EXPECT_TRUE(wrong.AlphaUsed);

    const struct {
        QByteArray Head;
        const char* Type;
    } signatures[] = {
        {QByteArray("II*\0", 4), ".tif"},          {QByteArray("MM\0*", 4), ".tif"},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), ".webp"}, {QByteArray("RIFF\0\0\0\0AVI ", 12), ""},
        {QByteArray("BM"), ".bmp"},                {QByteArray("\x89PNG\r\n\x1A\n", 8), ".png"},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ".jpg"}, {QByteArray("GIF89a"), ".gif"},
        {QByteArray("<svg"), ""},                  {QByteArray(), ""},
    };
    for (const auto& s : signatures)
        EXPECT_EQ(ImageTypeOfBytes(s.Head), QLatin1String(s.Type)) << s.Type;
    EXPECT_TRUE(ImageExtMatches(QStringLiteral(".jpeg"), QStringLiteral(".jpg")));
    EXPECT_TRUE(ImageExtMatches(QStringLiteral(".tiff"), QStringLiteral(".tif")));
    EXPECT_FALSE(ImageExtMatches(QStringLiteral(".jpg"), QStringLiteral(".jpeg")));
    EXPECT_FALSE(ImageExtMatches(QStringLiteral(".png"), QStringLiteral(".gif")));
}

TEST_F(PictureLoading, FailuresAreToldApart)
{
    ASSERT_TRUE(WriteTestFile(Path("broken.png"), QByteArray("\x89PNG\r\n\x1A\nrubbish", 15)));
    ASSERT_TRUE(WriteTestFile(Path("broken.webp"), QByteArray("RIFF\0\0\0\0WEBPVP8 rubbish", 23)));
    ASSERT_TRUE(WriteTestFile(Path("text.gif"), QByteArray("not a picture")));
    EXPECT_EQ(DecodePictureFile(Path("broken.png")).Failure, TPictureFailure::Unreadable);
    EXPECT_EQ(DecodePictureFile(Path("broken.webp")).Failure, TPictureFailure::NotLoaded);
    EXPECT_EQ(DecodePictureFile(Path("text.gif")).Failure, TPictureFailure::Unreadable);
    EXPECT_EQ(DecodePictureFile(Path("missing.png")).Failure, TPictureFailure::Unreadable);
    EXPECT_TRUE(DecodePictureFile(Path("broken.png")).Pixels.isNull());
}

TEST_F(PictureLoading, APictureBeyondTheBitmapLimitIsRefusedFromItsHeader)
{
    // Headers alone: no picture data follows, so a decoder that got this
    // far would fail rather than refuse.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(70000, ihdr.data());
    qToBigEndian<quint32>(10, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    ASSERT_TRUE(WriteTestFile(Path("wide.png"), QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr)));
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(20000, bmp.data() + 18);
    qToLittleEndian<qint32>(20000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    ASSERT_TRUE(WriteTestFile(Path("huge.bmp"), bmp));
    ASSERT_TRUE(WriteSvgFile(Path("huge.svg"), 70000, 10));

    const struct {
        const char* File;
        QSize Size;
    } cases[] = {{"wide.png", {70000, 10}}, {"huge.bmp", {20000, 20000}}, {"huge.svg", {70000, 10}}};
    for (const auto& c : cases) {
        const TDecodedPicture picture = DecodePictureFile(Path(QLatin1String(c.File)));
        EXPECT_EQ(picture.Failure, TPictureFailure::TooLarge) << c.File;
        EXPECT_EQ(picture.RefusedSize, c.Size) << c.File;
    }
}

TEST_F(PictureLoading, ResolutionsFromHeadersAndExif)
{
    QImage picture = QuarterPicture(8, 8);
    picture.setDotsPerMeterX(11811); // 300 dpi
    picture.setDotsPerMeterY(11811);
    ASSERT_TRUE(WritePictureFile(Path("r.png"), picture, "png"));
    ASSERT_TRUE(WritePictureFile(Path("r.bmp"), picture, "bmp"));
    ASSERT_TRUE(WritePictureFile(Path("r.jpg"), picture, "jpeg"));
    // A JFIF segment without units gives no resolution: EXIF's is taken.
    QByteArray exif = JpegWithExif(QuarterPicture(8, 8), 1, 150);
    const qsizetype jfif = exif.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GT(jfif, 0);
    exif[jfif + 7] = 0;
    ASSERT_TRUE(WriteTestFile(Path("exif.jpg"), exif));
    // Unit 2 counts dots per centimetre: 118 of them are 300 per inch.
    QByteArray perCm = ReadTestFile(Path("r.jpg"));
    const qsizetype cm = perCm.indexOf(QByteArray("JFIF\0", 5));
    ASSERT_GT(cm, 0);
    perCm[cm + 7] = 2;
    qToBigEndian<quint16>(118, perCm.data() + cm + 8);
    ASSERT_TRUE(WriteTestFile(Path("cm.jpg"), perCm));
    ASSERT_TRUE(WriteTestFile(Path("none.png"), MakePng(1, 1, 8, 2, {Bytes({1, 2, 3})})));

    const struct {
        const char* File;
        int Dpi;
    } cases[] = {{"r.png", 300}, {"r.bmp", 300}, {"r.jpg", 300}, {"exif.jpg", 150}, {"cm.jpg", 300}, {"none.png", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DecodePictureFile(Path(QLatin1String(c.File))).Dpi, c.Dpi) << c.File;
}

TEST_F(PictureLoading, ExifOrientationTurnsAndMirrors)
{
    const struct {
        int Tag;
        TExifOrientation Expected;
    } cases[] = {
        {1, {0, false, false}},  {2, {0, true, false}},  {3, {180, false, false}}, {4, {0, false, true}},
        {5, {90, true, false}},  {6, {90, false, false}}, {7, {270, true, false}}, {8, {270, false, false}},
        {9, {0, false, false}},
    };
    for (const auto& c : cases) {
        const QString file = Path(QStringLiteral("o%1.jpg").arg(c.Tag));
        ASSERT_TRUE(WriteTestFile(file, JpegWithExif(QuarterPicture(8, 8), c.Tag)));
        const TDecodedPicture picture = DecodePictureFile(file);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_TRUE(picture.HasOrientation);
        EXPECT_EQ(picture.Orientation.Angle, c.Expected.Angle) << c.Tag;
        EXPECT_EQ(picture.Orientation.MirrorH, c.Expected.MirrorH) << c.Tag;
        EXPECT_EQ(picture.Orientation.MirrorV, c.Expected.MirrorV) << c.Tag;
        // The pixels are never turned by the loader itself.
        EXPECT_TRUE(Near(picture.Pixels, 1, 1, qRgb(255, 0, 0), 12)) << c.Tag;
    }
    ASSERT_TRUE(WritePictureFile(Path("plain.jpg"), QuarterPicture(8, 8), "jpeg"));
    EXPECT_FALSE(DecodePictureFile(Path("plain.jpg")).HasOrientation);
}

TEST_F(PictureLoading, JpegDataReadInAForcedColourSpace)
{
    ASSERT_TRUE(WritePictureFile(Path("c.jpg"), QuarterPicture(16, 16), "jpeg"));
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(200);
    ASSERT_TRUE(WritePictureFile(Path("g.jpg"), grey, "jpeg"));
    // Stored as YCbCr: read so, it keeps its colours; read as RGB, the
    // luma and chroma planes show as colours.
    const TDecodedPicture asStored = DecodePictureFile(Path("c.jpg"), 4);
    ASSERT_TRUE(asStored.Loaded());
    EXPECT_TRUE(Near(asStored.Pixels, 2, 2, qRgb(255, 0, 0), 12));
    const TDecodedPicture asRgb = DecodePictureFile(Path("c.jpg"), 2);
    ASSERT_TRUE(asRgb.Loaded());
    EXPECT_FALSE(Near(asRgb.Pixels, 2, 2, qRgb(255, 0, 0), 40));
    // A space of another number of components cannot be read.
    EXPECT_EQ(DecodePictureFile(Path("c.jpg"), 1).Failure, TPictureFailure::Unreadable);
    EXPECT_EQ(DecodePictureFile(Path("g.jpg"), 3).Failure, TPictureFailure::Unreadable);
    const TDecodedPicture greyRead = DecodePictureFile(Path("g.jpg"), 1);
    ASSERT_TRUE(greyRead.Loaded());
    EXPECT_TRUE(Near(greyRead.Pixels, 3, 3, qRgb(200, 200, 200), 2));
}

} // namespace

namespace {

// The file's bytes cut to a share of them.
QByteArray Cut(const QByteArray& bytes, double share)
{
    return bytes.left(qsizetype(bytes.size() * share));
}

// The offset of a GIF's first image descriptor (past the header, the
// global colour table and the extensions before it).
qsizetype GifImageAt(const QByteArray& gif)
{
    qsizetype at = 13;
    if (uchar(gif[10]) & 0x80)
        at += 3 * (2 << (uchar(gif[10]) & 7));
    while (at < gif.size() && gif[at] == 0x21) {
        at += 2;
        while (at < gif.size() && gif[at] != 0)
            at += 1 + uchar(gif[at]);
        ++at;
    }
    return at;
}

// A 64 x 64 picture of many colours, so that its data cannot be guessed.
QImage Noise()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            seed = seed * 1103515245u + 12345u;
            picture.setPixel(x, y, qRgb(int(seed >> 24), int(seed >> 16) & 0xFF, int(seed >> 8) & 0xFF));
        }
    }
    return picture;
}

} // namespace

// Files whose data ends early, fails its checks, or cannot make the size
// their header claims: damaged ("Image corrupted"), refused before their
// picture is allocated, never drawn with memory nothing filled.
TEST_F(PictureLoading, CutSpoiledAndMadeUpFilesAreDamaged)
{
    // Whole files to cut and spoil.
    ASSERT_TRUE(WritePictureFile(Path("whole.png"), Noise(), "png"));
    ASSERT_TRUE(WritePictureFile(Path("whole.bmp"), Noise(), "bmp"));
    ASSERT_TRUE(WritePictureFile(Path("whole.jpg"), Noise(), "jpeg"));
    ASSERT_TRUE(WritePictureFile(Path("whole.gif"), Noise(), "gif"));
    ASSERT_TRUE(WritePictureFile(Path("whole.tif"), Noise(), "tiff"));
    auto whole = [&](const char* name) { return ReadTestFile(Path(QLatin1String(name))); };

    // A text chunk that claims two gigabytes in a file of a hundred bytes.
    QByteArray claim(4, '\0');
    qToBigEndian<quint32>(0x7FFFFFF0u, claim.data());
    const QByteArray textPng = MakePng(1, 1, 8, 2, {Bytes({255, 0, 0})}, claim + "tEXtComment\0x");
    // 16000 x 16000 pixels from a thousand zeros.
    const QByteArray bigPng = MakePng(16000, 16000, 8, 2, {QByteArray(1000, '\0')});
    // A TIFF header claiming 16000 x 16000 pixels in strips that are not there.
    const QByteArray bigTif = TiffClaiming(16000, 16000);
    // A JPEG whose frame header claims 16000 x 16000 pixels.
    QByteArray bigJpg = whole("whole.jpg");
    const qsizetype sof = bigJpg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(16000, bigJpg.data() + sof + 5);
    qToBigEndian<quint16>(16000, bigJpg.data() + sof + 7);
    // A run-length BMP whose data stops after its first run.
    QByteArray rleBmp(54 + 1024, '\0');
    rleBmp[0] = 'B';
    rleBmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 1024, rleBmp.data() + 10);
    qToLittleEndian<quint32>(40, rleBmp.data() + 14);
    qToLittleEndian<qint32>(8, rleBmp.data() + 18);
    qToLittleEndian<qint32>(8, rleBmp.data() + 22);
    qToLittleEndian<quint16>(1, rleBmp.data() + 26);
    qToLittleEndian<quint16>(8, rleBmp.data() + 28);
    qToLittleEndian<quint32>(1, rleBmp.data() + 30);
    rleBmp += Bytes({8, 1});
    // A GIF whose data is spoiled, and one whose frame is wider than its screen.
    QByteArray spoiledGif = whole("whole.gif");
    const qsizetype image = GifImageAt(spoiledGif);
    ASSERT_EQ(spoiledGif[image], 0x2C);
    const uchar packed = uchar(spoiledGif[image + 9]);
    // Past the descriptor, its colour table, the code size and the first
    // block's length: codes no decoder can have in its table yet.
    const qsizetype data = image + 10 + ((packed & 0x80) ? 3 * (2 << (packed & 7)) : 0) + 2;
    for (qsizetype i = data; i < data + 100 && i < spoiledGif.size() - 2; ++i)
        spoiledGif[i] = char(0xFF);
    QByteArray wideGif = whole("whole.gif");
    qToLittleEndian<quint16>(65, wideGif.data() + image + 5);

    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"text.png", textPng},
        {"big.png", bigPng},
        {"cut.png", Cut(whole("whole.png"), 0.6)},
        {"big.tif", bigTif},
        {"cut.tif", Cut(whole("whole.tif"), 0.5)},
        {"cut.bmp", Cut(whole("whole.bmp"), 0.5)},
        {"rle.bmp", rleBmp},
        {"big.jpg", bigJpg},
        {"cut.jpg", Cut(whole("whole.jpg"), 0.6)},
        {"cut.gif", Cut(whole("whole.gif"), 0.6)},
        {"spoiled.gif", spoiledGif},
        {"wide.gif", wideGif},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(Path(QLatin1String(c.Name)), c.Bytes));
        const TDecodedPicture picture = DecodePictureFile(Path(QLatin1String(c.Name)));
        EXPECT_EQ(picture.Failure, TPictureFailure::Unreadable) << c.Name;
        EXPECT_TRUE(picture.Pixels.isNull()) << c.Name;
        // Refused before what they claim is allocated: the largest claim
        // here is a gigabyte.
        const qint64 peak = PeakMemoryDuring([&] { DecodePictureFile(Path(QLatin1String(c.Name))); });
        EXPECT_GE(peak, 0) << c.Name;
        EXPECT_LT(peak, qint64(32) << 20) << c.Name;
    }
    // The whole files are read.
    for (const char* name : {"whole.png", "whole.bmp", "whole.jpg", "whole.gif", "whole.tif"})
        EXPECT_TRUE(DecodePictureFile(Path(QLatin1String(name))).Loaded()) << name;
}

// A decode holds one copy of the picture: the file's bytes, the picture
// and small buffers, never a second picture it converts from. Opaque
// pictures of 2400 x 2000 pixels (19 MB as 32-bit pixels) in every raster
// format.
TEST_F(PictureLoading, ADecodeHoldsOneCopyOfThePicture)
{
    const QImage quarters = QuarterPicture(2400, 2000);
    const qint64 pictureBytes = qint64(2400) * 2000 * 4;
    const struct {
        const char* File;
        const char* Format;
    } cases[] = {
        {"one.png", "png"}, {"one.jpg", "jpeg"}, {"one.tif", "tiff"},
        {"one.bmp", "bmp"}, {"one.gif", "gif"},  {"one.webp", "webp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = Path(QLatin1String(c.File));
        ASSERT_TRUE(WritePictureFile(file, quarters, c.Format));
        ASSERT_TRUE(DecodePictureFile(file).Loaded());
        const qint64 fileBytes = QFileInfo(file).size();
        const qint64 peak = PeakMemoryDuring([&] { DecodePictureFile(file); });
        ASSERT_GE(peak, 0);
        // A second copy would take the figure past twice the picture.
        EXPECT_LE(peak, fileBytes + pictureBytes * 13 / 10 + (qint64(4) << 20))
            << "peak " << peak << ", picture " << pictureBytes << ", file " << fileBytes;
    }
    // An SVG picture is drawn into the picture it becomes: its premultiplied
    // pixels are made straight in place, and its flat picture waits until
    // one is drawn without alpha.
    const QString svg = Path(QStringLiteral("one.svg"));
    ASSERT_TRUE(WriteTestFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='2400' height='2000'>"
                                   "<rect x='0' y='0' width='1200' height='1000' fill='#ff0000' fill-opacity='0.5'/></svg>"));
    ASSERT_TRUE(DecodePictureFile(svg).Loaded());
    const qint64 peak = PeakMemoryDuring([&] { DecodePictureFile(svg); });
    ASSERT_GE(peak, 0);
    EXPECT_LE(peak, pictureBytes * 13 / 10 + (qint64(4) << 20)) << "peak " << peak << ", picture " << pictureBytes;
}
