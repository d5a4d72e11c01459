// TIFF files as the writer leaves them: the tags read by hand, the pixels
// decoded by libtiff and by Qt, the file described by tiffinfo.
#include "PictureTestSupport.h"

#include "platform/OutsideProgram.h"
#include "platform/TiffFile.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

TEST(TiffFile, RgbToCmykFollowsTheFormula)
{
    const struct {
        int R, G, B;
        // K is 255 less the largest channel, and C, M and Y are that largest channel less R, G and
        // B. For 10, 200, 60 this gives K = 255 - 200 = 55, C = 190, M = 0 and Y = 140. The inks
        // are not scaled up by the black, so a grey has K alone.
        int C, M, Y, K;
    } cases[] = {{255, 255, 255, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 255},     {255, 0, 0, 0, 255, 255, 0},
                 {128, 128, 128, 0, 0, 0, 127}, {10, 200, 60, 190, 0, 140, 55}};
    for (const auto& c : cases) {
        const TCmyk cmyk = RgbToCmyk(c.R, c.G, c.B);
        EXPECT_EQ(cmyk.C, c.C) << c.R << "," << c.G << "," << c.B;
        EXPECT_EQ(cmyk.M, c.M);
        EXPECT_EQ(cmyk.Y, c.Y);
        EXPECT_EQ(cmyk.K, c.K);
    }
}

TEST(TiffFile, RowsPerStripHoldAbout256Kilobytes)
{
    // The count is 262144 / (width * 3) rounded down: 262144 / 3000 gives 87. A row of 300000
    // bytes is more than a whole strip, so the next case is raised to 1.
    EXPECT_EQ(TiffRowsPerStrip(1000, 5000), 87);
    EXPECT_EQ(TiffRowsPerStrip(100000, 10), 1);
    EXPECT_EQ(TiffRowsPerStrip(10, 50), 50);   // lowered to the height
    EXPECT_EQ(TiffRowsPerStrip(825, 1125), 105);
}

// A colour mode and the tags that depend on it: photometric 2 with 3 samples for RGB, 5 with 4
// samples for CMYK.
struct TTagCase {
    bool Rgb;
    int Photometric;
    int Samples;
};

class TiffTags : public ::testing::TestWithParam<TTagCase> {};

TEST_P(TiffTags, AOnePageFileHoldsTheTagsAndThePixels)
{
    const TTagCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.tif"));
    QImage picture(1000, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Only row 150 is coloured, black at even and red at odd columns, so a strip decoded from the
    // wrong row or with its samples shifted shows up at once. Neighbours that differ also put the
    // predictor to work.
    for (int x = 0; x < 1000; ++x)
        picture.setPixel(x, 150, x % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
    ASSERT_TRUE(SaveTiff(picture, file, c.Rgb, 300));

    const QByteArray bytes = ReadTestFile(file);
    const TTiffReader reader(bytes);
    ASSERT_TRUE(reader.Valid());
    const auto directories = reader.Directories();
    ASSERT_EQ(directories.size(), 1);
    const auto& tags = directories.front();
    // In order: width, height, photometric, samples per pixel, one plane for all samples, LZW,
    // horizontal predictor, rows per strip and inches as the resolution unit. The 87 rows hold for
    // CMYK as well, since the strip height is reckoned with 3 bytes a pixel in both modes.
    const struct {
        int Tag;
        quint32 Value;
    } expected[] = {{256, 1000}, {257, 200}, {262, quint32(c.Photometric)}, {277, quint32(c.Samples)},
                    {284, 1},    {259, 5},   {317, 2},                      {278, 87},
                    {296, 2}};
    for (const auto& e : expected) {
        const TTiffEntry* entry = FindTag(tags, e.Tag);
        ASSERT_NE(entry, nullptr) << e.Tag;
        EXPECT_EQ(entry->Value, e.Value) << e.Tag;
    }
    EXPECT_EQ(FindTag(tags, 258)->Count, quint32(c.Samples)); // 8 bits each
    // The strips have 87, 87 and 26 rows.
    EXPECT_EQ(FindTag(tags, 273)->Count, 3u);                  // 200 rows in strips of 87
    EXPECT_DOUBLE_EQ(reader.Rational(FindTag(tags, 282)->Value), 300.0);
    EXPECT_DOUBLE_EQ(reader.Rational(FindTag(tags, 283)->Value), 300.0);
    // Ink set and number of inks belong to CMYK files only; the values below stand for the CMYK
    // set and its four inks.
    EXPECT_EQ(FindTag(tags, 332) != nullptr, !c.Rgb);
    EXPECT_EQ(FindTag(tags, 334) != nullptr, !c.Rgb);
    if (!c.Rgb) {
        EXPECT_EQ(FindTag(tags, 332)->Value, 1u);
        EXPECT_EQ(FindTag(tags, 334)->Value, 4u);
    }
    // The subfile type and page number tags are left out of a file with a single page; the test of
    // many pages expects both.
    EXPECT_EQ(FindTag(tags, 254), nullptr);
    EXPECT_EQ(FindTag(tags, 297), nullptr);
    // Tags in ascending order, as the format wants them.
    for (qsizetype i = 1; i < tags.size(); ++i)
        EXPECT_LT(tags[i - 1].first, tags[i].first);

    // The strips hold LZW data (it starts with the clear code) that libtiff
    // decodes, predictor undone, to the samples of the pixels.
    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // A decoded strip's size is room enough for the raw data, as the first strip is plain white
    // and packs far smaller.
    std::vector<uint8_t> raw(size_t(TIFFStripSize(tiff)));
    ASSERT_GT(TIFFReadRawStrip(tiff, 0, raw.data(), tmsize_t(raw.size())), 0);
    // LZW codes start 9 bits wide, and the clear code 256 is 100000000 in binary, so its first
    // eight bits are 0x80.
    EXPECT_EQ(raw[0], 0x80);
    std::vector<uint8_t> strip(size_t(TIFFStripSize(tiff)));
    const tmsize_t read = TIFFReadEncodedStrip(tiff, 1, strip.data(), tmsize_t(strip.size()));
    // Closed before the assertion, which would otherwise leave the handle open when it ends the
    // test.
    TIFFClose(tiff);
    // The second strip is a full one. Its size is checked before a pointer is set into the data.
    ASSERT_EQ(read, tmsize_t(1000 * 87 * c.Samples));
    // Row 150 is row 150 - 87 = 63 of the second strip.
    const uint8_t* row = strip.data() + size_t(63) * 1000 * size_t(c.Samples);
    // Black is pure K and red is full M and Y, as RgbToCmyk gives them.
    const std::vector<uint8_t> black = c.Rgb ? std::vector<uint8_t>{0, 0, 0} : std::vector<uint8_t>{0, 0, 0, 255};
    const std::vector<uint8_t> red = c.Rgb ? std::vector<uint8_t>{255, 0, 0} : std::vector<uint8_t>{0, 255, 255, 0};
    EXPECT_EQ(std::vector<uint8_t>(row, row + c.Samples), black);
    EXPECT_EQ(std::vector<uint8_t>(row + c.Samples, row + 2 * c.Samples), red);

    // Qt's TIFF reader and the program's own see the same picture.
    QImageReader qt(file, "tiff");
    const QImage back = qt.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.pixel(1, 150), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(0, 10), qRgb(255, 255, 255));
    // Unlike the picture read by Qt, this one is not converted first: LoadTiff itself has to
    // deliver ARGB32, for RGB and CMYK files alike.
    const QImage own = LoadTiff(file);
    EXPECT_EQ(own.format(), QImage::Format_ARGB32);
    EXPECT_EQ(own.pixel(1, 150), qRgb(255, 0, 0));
    EXPECT_EQ(own.pixel(2, 150), qRgb(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Colours, TiffTags,
    ::testing::Values(TTagCase{true, 2, 3}, TTagCase{false, 5, 4}),
    [](const ::testing::TestParamInfo<TTagCase>& info) { return std::string(info.param.Rgb ? "Rgb" : "Cmyk"); });

TEST(TiffFile, ManyPagesAreNumberedAndSeenByTiffinfo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deck.tif"));
    {
        // The last argument is the total number of pages, which has to be known up front because
        // it is written into every page.
        TTiffPages pages(file, true, 150, 2);
        QImage first(30, 20, QImage::Format_RGB32);
        first.fill(Qt::blue);
        // A picture of 8 bits a pixel is converted first.
        const QImage second = first.convertToFormat(QImage::Format_Indexed8);
        ASSERT_TRUE(pages.AddPage(first));
        ASSERT_TRUE(pages.AddPage(second));
        ASSERT_TRUE(pages.Close());
        EXPECT_EQ(pages.PagesWritten(), 2);
    }
    const QByteArray bytes = ReadTestFile(file);
    const TTiffReader reader(bytes);
    const auto directories = reader.Directories();
    ASSERT_EQ(directories.size(), 2);
    for (int page = 0; page < 2; ++page) {
        const TTiffEntry* subfile = FindTag(directories[page], 254);
        ASSERT_NE(subfile, nullptr);
        EXPECT_EQ(subfile->Value, 2u);
        const TTiffEntry* number = FindTag(directories[page], 297);
        ASSERT_NE(number, nullptr);
        // The tag holds two 16-bit numbers side by side, the page and the total. Pages count from
        // 1, so the second directory holds 2 and 2.
        EXPECT_EQ(reader.U16(number->FieldAt), page + 1);
        EXPECT_EQ(reader.U16(number->FieldAt + 2), 2);
    }

    // The checks above need no outside program, so a missing tiffinfo skips only the rest of this
    // test.
    const QString tiffinfo = FindOnPath(QStringLiteral("tiffinfo"));
    if (tiffinfo.isEmpty())
        GTEST_SKIP() << "tiffinfo (Debian package libtiff-tools) is missing";
    TProgramRun run;
    run.Program = tiffinfo;
    run.Arguments = {file};
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    ASSERT_TRUE(result.Succeeded());
    const QString text = QString::fromLatin1(result.Output);
    // Both pages have the same size, so the line must come up once for each.
    EXPECT_EQ(text.count(QStringLiteral("Image Width: 30 Image Length: 20")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page Number: 0-2")) || text.contains(QStringLiteral("Page Number: 1-2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page Number: 2-2")) || text.contains(QStringLiteral("Page Number: 1-2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Compression Scheme: LZW")));
    EXPECT_TRUE(text.contains(QStringLiteral("Predictor: horizontal differencing")));
    EXPECT_TRUE(text.contains(QStringLiteral("Resolution: 150, 150 pixels/inch")));
}

TEST(TiffFile, NoPageNoFileAndFailuresAreReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("none.tif"));
    {
        // Closing without a page counts as success and leaves no empty file behind.
        TTiffPages pages(file, false, 300, 0);
        EXPECT_TRUE(pages.Close());
    }
    EXPECT_FALSE(QFile::exists(file));

    QString error;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString unwritable = dir.filePath(QStringLiteral("no/folder/a.tif"));
    EXPECT_FALSE(SaveTiff(picture, unwritable, true, 300, &error));
    EXPECT_EQ(error, QStringLiteral("Unable to create file '") + unwritable + QStringLiteral("': No such file or directory"));
    TTiffPages pages(unwritable, true, 300, 1);
    // The failure is reported when the first page is added, and Close then returns false too, so a
    // caller who checks only Close still learns of it.
    EXPECT_FALSE(pages.AddPage(picture, &error));
    EXPECT_FALSE(pages.Close());

    const QString text = dir.filePath(QStringLiteral("text.tif"));
    ASSERT_TRUE(WriteTestFile(text, "not a picture"));
    EXPECT_TRUE(LoadTiff(text, &error).isNull());
    // The file exists and can be read but is no TIFF, which gives the same message as a file that
    // cannot be opened. The text left in error by the earlier failures is replaced, not added to.
    EXPECT_EQ(error, QStringLiteral("Unable to open file '") + text + QLatin1Char('\''));
}

} // namespace
