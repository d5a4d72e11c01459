// PNG files to 32-bit pictures and back, and pictures written into scripts
// as base64 blocks.
#include "ImageTestSupport.h"

#include "images/EncodedImages.h"
#include "images/PngBridge.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three values per entry, in the order red, green, blue. Callers append the tRNS chunk after this
// one, since PNG wants the palette first.
QByteArray Palette(std::initializer_list<int> rgb) { return PngChunk("PLTE", Bytes(rgb)); }
// The meaning depends on the colour type: for a palette one alpha per entry, with entries past the
// end opaque; for grey or rgb one two-byte sample per channel, high byte first, naming the
// transparent colour.
QByteArray Trns(std::initializer_list<int> values) { return PngChunk("tRNS", Bytes(values)); }

// Two entries share one colour here, so a reader that told transparent pixels by colour alone
// would lose pixel 1 as well.
TEST(PngBridge, PaletteKeysOnlyItsTransparentEntry)
{
    // Entry 0 transparent red, entry 1 opaque red, entry 2 green.
    const QByteArray png = MakePng(3, 1, 8, 3, {Bytes({0, 1, 2})},
                                   Palette({255, 0, 0, 255, 0, 0, 0, 255, 0}) + Trns({0}));
    QImage picture;
    bool alphaUsed = false;
    bool palettized = false;
    ASSERT_TRUE(PngStreamToBitmap32(picture, png, alphaUsed, palettized));
    EXPECT_TRUE(alphaUsed);
    EXPECT_TRUE(palettized);
    EXPECT_EQ(AlphaRow(picture), (std::vector<int>{0, 255, 255}));
    // The transparent entry's colour was moved off red (255 + 1 wraps to 0).
    EXPECT_EQ(At(picture, 0, 0), 0x00000101u);
    EXPECT_EQ(At(picture, 1, 0), 0xFFFF0000u);
}

TEST(PngBridge, PaletteDepthsAndPartialEntries)
{
    // Two bits per pixel: indexes 0, 1, 2, 3; entry 1 half transparent,
    // entry 3 the last fully transparent one.
    const QByteArray png = MakePng(4, 1, 2, 3, {Bytes({0b00011011})},
                                   Palette({10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}) + Trns({0, 128, 255, 0}));
    QImage picture;
    bool alphaUsed = false;
    bool palettized = false;
    ASSERT_TRUE(PngStreamToBitmap32(picture, png, alphaUsed, palettized));
    // A palette alpha counts only when it is 0: entry 1 with 128 comes out as 255.
    EXPECT_EQ(AlphaRow(picture), (std::vector<int>{255, 255, 255, 0}));
    // The transparent entry keeps its red of 40 here, as no opaque entry has the same colour.
    EXPECT_EQ(RedRow(picture), (std::vector<int>{10, 20, 30, 40}));
}

TEST(PngBridge, ColourTypesAndTransparency)
{
    struct Case {
        const char* Name;
        QByteArray Png;
        bool AlphaUsed;
        std::vector<quint32> Pixels;
    };
    // Transparent pixels keep their colour under alpha 0. In the 16-bit case the samples are
    // 0xFF00 and 0xFF01 and the key is 0xFF00: both shrink to 0xFF, so the key has to be compared
    // before the low byte is dropped.
    const Case cases[] = {
        {"rgb", MakePng(2, 1, 8, 2, {Bytes({255, 0, 0, 0, 255, 0})}), false, {0xFFFF0000, 0xFF00FF00}},
        {"rgb with a transparent colour", MakePng(3, 1, 8, 2, {Bytes({255, 0, 0, 0, 255, 0, 255, 0, 0})},
                                                  Trns({0, 255, 0, 0, 0, 0})),
         true, {0x00FF0000, 0xFF00FF00, 0x00FF0000}},
        {"16-bit rgb with a transparent colour", MakePng(2, 1, 16, 2, {Bytes({255, 0, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0})},
                                                         Trns({255, 0, 0, 0, 0, 0})),
         true, {0x00FF0000, 0xFFFF0000}},
        {"grey with a transparent grey", MakePng(3, 1, 8, 0, {Bytes({10, 20, 10})}, Trns({0, 10})), true,
         {0x000A0A0A, 0xFF141414, 0x000A0A0A}},
        {"grey and alpha", MakePng(2, 1, 8, 4, {Bytes({50, 0, 60, 200})}), true, {0x00323232, 0xC83C3C3C}},
        {"rgba", MakePng(1, 1, 8, 6, {Bytes({1, 2, 3, 4})}), true, {0x04010203}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TPngPicture> png = DecodePng(c.Png);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->AlphaUsed, c.AlphaUsed);
        EXPECT_FALSE(png->Palettized);
        // The loop below indexes the expected pixels by the decoded width, so a mismatch must end
        // the test here.
        ASSERT_EQ(png->Pixels.width(), int(c.Pixels.size()));
        for (int x = 0; x < png->Pixels.width(); ++x)
            EXPECT_EQ(At(png->Pixels, x, 0), c.Pixels[size_t(x)]) << x;
    }
}

TEST(PngBridge, DamagedOrMissingFiles)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(0xFF123456);
    bool alphaUsed = true;
    bool palettized = true;
    // The header promises four rows of 12 bytes, but only two rows of 3 are given, so the data is
    // short even before the cut below.
    QByteArray png = MakePng(4, 4, 8, 2, {Bytes({1, 2, 3}), Bytes({1, 2, 3})});
    EXPECT_FALSE(PngStreamToBitmap32(picture, png.left(png.size() - 20), alphaUsed, palettized));
    EXPECT_FALSE(PngStreamToBitmap32(picture, QByteArray("not a png at all"), alphaUsed, palettized));
    EXPECT_FALSE(PngFileToBitmap32(picture, QStringLiteral("/nonexistent/folder/x.png"), alphaUsed, palettized));
    EXPECT_EQ(At(picture, 0, 0), 0xFF123456u); // untouched
}

TEST(PngBridge, WritingAndReadingBack)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    // Alpha runs from 0 to 242, so no pixel is fully opaque, and (0, 0) has alpha 0 over a blue of
    // 7, which must survive the trip.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(x * 50, y * 80, 7, x * 60 + y));
    struct Case {
        bool Transparent;
        int Interlace;
        bool AlphaUsed;
    };
    // The interlaced case must give the same pixels. With three rows, the Adam7 pass that starts
    // at row 4 is empty.
    for (const Case c : {Case{true, 0, true}, Case{true, 1, true}, Case{false, 0, false}}) {
        // After the picture come palette, transparency, key colour, compression level and
        // interlace.
        const QByteArray bytes = Bitmap32ToPngObject(picture, false, c.Transparent, 0, 9, c.Interlace);
        const std::optional<TPngPicture> back = DecodePng(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->AlphaUsed, c.AlphaUsed);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Without transparency the alpha is dropped and the colour is kept as it is, not
                // blended with a background.
                const quint32 expected = c.Transparent ? picture.pixel(x, y) : (picture.pixel(x, y) | 0xFF000000u);
                ASSERT_EQ(At(back->Pixels, x, y), expected) << x << "," << y;
            }
        }
    }
    // Compression levels: none is larger than the strongest.
    QImage large(64, 64, QImage::Format_ARGB32);
    large.fill(0xFF336699);
    EXPECT_GT(Bitmap32ToPngObject(large, false, false, 0, 0, 0).size(),
              Bitmap32ToPngObject(large, false, false, 0, 9, 0).size());
    // A null picture gives no bytes at all, not a PNG without pixels.
    EXPECT_TRUE(Bitmap32ToPngObject(QImage(), false, false, 0, 9, 0).isEmpty());
}

TEST(PngBridge, PalettedWritingKeysTheTransparentColour)
{
    const QImage picture = RowPicture({0xFFFFFFFF, 0xFF102030, 0xFFFFFFFF, 0xFF00FF00});
    const QByteArray bytes = Bitmap32ToPngObject(picture, true, true, MakeColor(255, 255, 255), 9, 0);
    const std::optional<TPngPicture> back = DecodePng(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->Palettized);
    // Both white pixels match the key, so both turn transparent.
    EXPECT_EQ(AlphaRow(back->Pixels), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(At(back->Pixels, 1, 0), 0xFF102030u);
    // Without transparency the palette picture is opaque.
    const std::optional<TPngPicture> opaque = DecodePng(Bitmap32ToPngObject(picture, true, false, 0, 9, 0));
    ASSERT_TRUE(opaque.has_value());
    EXPECT_FALSE(opaque->AlphaUsed);
    EXPECT_EQ(AlphaRow(opaque->Pixels), (std::vector<int>{255, 255, 255, 255}));
}

TEST(PngBridge, SaveToFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.png"));
    const QImage picture = RowPicture({0x80FF0000, 0xFF0000FF});
    ASSERT_TRUE(SaveBitmap32AsPng(picture, true, 0xFFFFFFFF, path, 9, 0));
    QImage back;
    bool alphaUsed = false;
    bool palettized = false;
    ASSERT_TRUE(PngFileToBitmap32(back, path, alphaUsed, palettized));
    // The whole pictures are compared, so the alpha of 0x80 must come back unchanged. A palette
    // could not carry it, as partial alphas there read as opaque.
    EXPECT_EQ(back, picture);
    // Missing folders are not created; the save reports failure.
    EXPECT_FALSE(SaveBitmap32AsPng(picture, true, 0, dir.filePath(QStringLiteral("no/such/folder/x.png")), 9, 0));
}

// ---- Base64 blocks ----

TEST(EncodedImages, LinesOfAHundredCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.bin"));
    QByteArray bytes;
    // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. The 250 values all differ and
    // include line feed (i = 38) and carriage return (i = 75), which a text-mode read or write
    // could alter.
    for (int i = 0; i < 250; ++i)
        bytes += char(i * 7);
    ASSERT_TRUE(WriteTestFile(path, bytes));
    const QStringList lines = EncodeFileBase64Lines(path);
    // 250 bytes make 84 groups of four characters, the last one padded: 336 in all, or three lines
    // of 100 and one of 36.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 100);
    EXPECT_EQ(lines[2].size(), 100);
    EXPECT_EQ(lines[3].size(), 36);
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));
    ASSERT_TRUE(WriteTestFile(copy, "an older, longer file that is replaced"));
    ASSERT_TRUE(DecodeBase64LinesToFile(copy, lines));
    // Equal content also shows that the older text was replaced, not appended to.
    EXPECT_EQ(ReadTestFile(copy), bytes);
    EXPECT_TRUE(EncodeFileBase64Lines(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
