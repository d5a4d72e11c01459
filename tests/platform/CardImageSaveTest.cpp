// The SAVE core: sizes, shrinking, rotation, depths, transparency items,
// masks and names, as tables of cases; the files it writes read back.
#include "PictureTestSupport.h"

#include "platform/BmpFile.h"
#include "platform/CardImageSave.h"
#include "platform/LabColors.h"
#include "platform/ExifData.h"
#include "platform/PngFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double kCmPer300Dpi = 300 / 2.54; // pixels of a centimetre at 300 DPI

// A row holds the input first and the expected geometry in its last four fields. Drawn is the size
// before turning and Final the size after it, so they differ just in the rows that turn by 90 or
// 270 degrees.
struct TGeometryCase {
    const char* Name;
    QSize Surface;
    QRect Area;      // empty: the whole surface
    double TargetWidth;
    double TargetHeight;
    // Sizes in pixels asked for by the caller; an empty value means not asked. With one of them
    // given, the other side follows from the proportions of the target size.
    std::optional<double> WidthPixels;
    std::optional<double> HeightPixels;
    int Oversample;
    const char* Flags;
    int DepthCode;
    // Expected for oversampling, sizes in pixels and turning. The flags W, E, B, N, K and S change
    // the size without it, as does a zero height.
    bool Resize;
    // False only in the first row, where size, depth and direction already fit and the card can be
    // used as it is.
    bool NewPicture;
    QSize Drawn;
    QSize Final;
};

TEST(SaveGeometry, TheSizingRulesAsTheExamplesGiveThem)
{
    const QSize card(744, 1039);
    const QSize card2(1488, 2078);
    // A 6 x 9 cm area at 300 DPI, and the same oversampled by 2.
    const QRect area69(0, 0, 709, 1063);
    // The areas are whole pixels while the target sizes keep their fractions: 12 cm are 1417.32
    // pixels and 18 cm are 2125.98, which gives 1417 x 2126 here.
    const QRect area69x2(0, 0, 1417, 2126);
    // Width 300 of 708.66 x 1062.99 gives 300 x 1062.99 / 708.66 = 450 for the height, and
    // oversampling by 2 halves both to 150 x 225. With E and P, an area of 200 x 100 and a target
    // of 100 x 100 keep the width of 100 and lower the height to 50.
    const TGeometryCase cases[] = {
        {"whole card, nothing asked", card, {}, 744, 1039, {}, {}, 1, "", 3, false, false, card, card},
        {"oversample 2, no size", card2, {}, 1488, 2078, {}, {}, 2, "", 3, true, true, card, card},
        {"width pixels 300 of 6 x 9 cm", card, area69, 6 * kCmPer300Dpi, 9 * kCmPer300Dpi, 300.0, {}, 1, "", 3,
         true, true, QSize(300, 450), QSize(300, 450)},
        {"the same oversampled by 2", card2, area69x2, 12 * kCmPer300Dpi, 18 * kCmPer300Dpi, 300.0, {}, 2, "", 3,
         true, true, QSize(150, 225), QSize(150, 225)},
        {"height pixels only", card, area69, 6 * kCmPer300Dpi, 9 * kCmPer300Dpi, {}, 90.0, 1, "", 3, true, true,
         QSize(60, 90), QSize(60, 90)},
        {"R and T turn by 90 only", card, {}, 744, 1039, {}, {}, 1, "TR", 3, true, true, card, card.transposed()},
        {"T turns by 180", card, {}, 744, 1039, {}, {}, 1, "t", 3, true, true, card, card},
        {"L turns by 270", card, {}, 744, 1039, {}, {}, 1, "L", 3, true, true, card, card.transposed()},
        {"another depth needs a copy", card, {}, 744, 1039, {}, {}, 1, "", 1, false, true, card, card},
        {"W raises a smaller width", card, QRect(0, 0, 200, 100), 100, 100, {}, {}, 1, "W", 3, false, true,
         QSize(200, 100), QSize(200, 100)},
        {"W and P enlarge in proportion", card, QRect(0, 0, 200, 200), 300, 150, {}, {}, 1, "WP", 3, false, true,
         QSize(300, 300), QSize(300, 300)},
        {"E lowers a larger width", card, QRect(0, 0, 200, 100), 300, 100, {}, {}, 1, "E", 3, false, true,
         QSize(200, 100), QSize(200, 100)},
        {"E and P reduce in proportion", card, QRect(0, 0, 200, 100), 100, 100, {}, {}, 1, "EP", 3, false, true,
         QSize(100, 50), QSize(100, 50)},
        {"W wins over E", card, QRect(0, 0, 200, 100), 300, 100, {}, {}, 1, "EW", 3, false, true, QSize(300, 100),
         QSize(300, 100)},
        {"B raises a smaller height", card, QRect(0, 0, 100, 200), 100, 50, {}, {}, 1, "B", 3, false, true,
         QSize(100, 200), QSize(100, 200)},
        {"N lowers a larger height", card, QRect(0, 0, 100, 200), 100, 300, {}, {}, 1, "N", 3, false, true,
         QSize(100, 200), QSize(100, 200)},
        {"B wins over N", card, QRect(0, 0, 100, 200), 100, 300, {}, {}, 1, "NB", 3, false, true, QSize(100, 300),
         QSize(100, 300)},
        {"K keeps the size found", card, QRect(10, 10, 50, 40), 744, 1039, {}, {}, 1, "K", 3, false, true,
         QSize(50, 40), QSize(50, 40)},
        {"K oversampled", card2, QRect(10, 10, 50, 40), 1488, 2078, {}, {}, 2, "K", 3, true, true, QSize(25, 20),
         QSize(25, 20)},
        {"S stretches the content to the size asked", card, QRect(10, 10, 50, 40), 744, 1039, {}, {}, 1, "S", 3,
         false, true, card, card},
        {"zero height", card, QRect(0, 0, 100, 0), 100, 0, {}, {}, 1, "", 3, false, true, QSize(100, 0),
         QSize(100, 0)},
    };
    for (const TGeometryCase& c : cases) {
        TSaveSizing sizing;
        sizing.Surface = c.Surface;
        // isNull holds only when width and height are both zero, so the last row with its 100 x 0
        // area still counts as an area. isEmpty would turn it into the whole surface and the row
        // would test something else.
        sizing.WholeSurface = c.Area.isNull();
        sizing.Area = c.Area.isNull() ? QRect(QPoint(0, 0), c.Surface) : c.Area;
        sizing.TargetWidth = c.TargetWidth;
        sizing.TargetHeight = c.TargetHeight;
        sizing.WidthPixels = c.WidthPixels;
        sizing.HeightPixels = c.HeightPixels;
        sizing.Oversample = c.Oversample;
        sizing.Flags = ParseSaveFlags(QString::fromLatin1(c.Flags));
        sizing.DepthCode = c.DepthCode;
        const TSaveGeometry geometry = ComputeSaveGeometry(sizing);
        EXPECT_EQ(geometry.Resize, c.Resize) << c.Name;
        EXPECT_EQ(geometry.NewPicture, c.NewPicture) << c.Name;
        EXPECT_EQ(geometry.DrawnSize, c.Drawn) << c.Name;
        EXPECT_EQ(geometry.FinalSize, c.Final) << c.Name;
    }
}

TEST(SaveGeometry, FlagsDepthsAndFitting)
{
    // Small letters count like capitals. There is no p in the text, so Proportions has to stay off
    // while the other letters take effect.
    const TSaveFlags flags = ParseSaveFlags(QStringLiteral("askfcle"));
    EXPECT_TRUE(flags.AlternativeJpeg && flags.Shrink && flags.ShrinkKeep && flags.DeleteAtEnd && flags.Cmyk);
    EXPECT_EQ(flags.Rotation, 270);
    EXPECT_TRUE(flags.WidthMaximum);
    EXPECT_FALSE(flags.Proportions);
    // Which turn wins does not depend on the order of the letters: R goes before L and T, and T
    // before L. Unknown letters are passed over and leave the rotation at 0.
    EXPECT_EQ(ParseSaveFlags(QStringLiteral("LR")).Rotation, 90);
    EXPECT_EQ(ParseSaveFlags(QStringLiteral("LT")).Rotation, 180);
    EXPECT_EQ(ParseSaveFlags(QStringLiteral("XYZ")).Rotation, 0);

    for (const int bits : {4, 8, 16, 24})
        EXPECT_EQ(SaveDepthBits(SaveDepthCode(bits)), bits);
    // 32 bits have no code of their own and give -1, although a 32-bit image counts as code 3, the
    // same as 24 bits.
    EXPECT_EQ(SaveDepthCode(32), -1);
    EXPECT_EQ(DepthCodeOf(QImage(2, 2, QImage::Format_RGB16)), 2);
    EXPECT_EQ(DepthCodeOf(QImage(2, 2, QImage::Format_ARGB32)), 3);

    EXPECT_EQ(FitSize(QSize(100, 50), QSize(100, 100)), QSize(100, 50));
    EXPECT_EQ(FitSize(QSize(50, 100), QSize(100, 100)), QSize(50, 100));
    // The smaller of the two ratios decides: 10 / 3 for the width against 10 / 2 for the height
    // gives 10 x 6.67, rounded to 10 x 7. A side of zero has no ratio and yields an empty size.
    EXPECT_EQ(FitSize(QSize(3, 2), QSize(10, 10)), QSize(10, 7));
    EXPECT_EQ(FitSize(QSize(3, 0), QSize(10, 10)), QSize(0, 0));
}

TEST(SaveGeometry, TheContentIsFoundByItsColourDistance)
{
    // The black square covers x 10 to 19 and y 5 to 14. The single dot at 35, 25 is nearly white,
    // so it counts as content or as background depending on the tolerance.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    picture.setPixel(35, 25, qRgb(250, 250, 250)); // close to white
    EXPECT_EQ(FindContentRect(picture, picture.rect(), 0), QRect(QPoint(10, 5), QPoint(35, 25)));
    // With a tolerance of 5 the dot drops out and the square alone remains. A QRect made from two
    // points includes both corners, so this one is 10 x 10 pixels.
    EXPECT_EQ(FindContentRect(picture, picture.rect(), 5), QRect(QPoint(10, 5), QPoint(19, 14)));
    EXPECT_EQ(FindContentRect(picture, QRect(0, 0, 8, 8), 0), QRect());
    // An area wholly outside the picture gives the same null rectangle as an area without content,
    // so callers need one test for both.
    EXPECT_EQ(FindContentRect(picture, QRect(500, 500, 8, 8), 0), QRect());
}

TEST(SaveTransparency, ItemsAreReadAsWritten)
{
    // Two digits are an alpha for the whole picture, six a colour with alpha 0, eight an alpha
    // with a colour. Three further digits are a likeness, read as decimal: 010 is 10 and not 16. A
    // broken item is dropped and reading goes on at the next #, but text before the first #
    // refuses the whole line.
    const struct {
        const char* Text;
        int Count;
        bool Global;
        int Alpha;
        QRgb Colour;
        bool Likeness;
        int Level;
        bool Graded;
    } cases[] = {
        {"#80FF0000", 1, false, 0x80, qRgb(255, 0, 0), false, 0, false},
        {"#40", 1, true, 0x40, 0, false, 0, false},
        {"#00FF00", 1, false, 0, qRgb(0, 255, 0), false, 0, false},
        {"#800000FF010", 1, false, 0x80, qRgb(0, 0, 255), true, 10, false},
        {"#800000FF010g", 1, false, 0x80, qRgb(0, 0, 255), true, 10, true},
        {"#ZZ", 0, false, 0, 0, false, 0, false},
        {"#12345", 0, false, 0, 0, false, 0, false},
        {"#800000FF01X", 0, false, 0, 0, false, 0, false},
        {"#12345#40", 1, true, 0x40, 0, false, 0, false},
        {"abc#40", 0, false, 0, 0, false, 0, false},
        {"", 0, false, 0, 0, false, 0, false},
    };
    for (const auto& c : cases) {
        const QList<TTransparencyItem> items = ParseTransparencyItems(QString::fromLatin1(c.Text));
        ASSERT_EQ(items.size(), c.Count) << c.Text;
        if (c.Count == 0)
            continue;
        EXPECT_EQ(items.front().Global, c.Global) << c.Text;
        EXPECT_EQ(items.front().Alpha, c.Alpha) << c.Text;
        // An item for the whole picture has no colour to compare.
        if (!c.Global) {
            // The alpha byte is forced to opaque on this side because only the colour matters
            // here; the alpha of the item is a separate field.
            EXPECT_EQ(items.front().Colour | 0xFF000000u, c.Colour) << c.Text;
        }
        EXPECT_EQ(items.front().HasLikeness, c.Likeness) << c.Text;
        EXPECT_EQ(items.front().Likeness, c.Level) << c.Text;
        EXPECT_EQ(items.front().Graded, c.Graded) << c.Text;
    }
    // Colour texts go through the parser the handler gives.
    const QList<TTransparencyItem> lettered = ParseTransparencyItems(
        QStringLiteral("#80LLLLLL"), [](const QString& text) { return text == QLatin1String("#LLLLLL") ? qRgb(1, 2, 3) : 0u; });
    // The handler receives the colour part with a # put back in front and the alpha digits taken
    // off. For another text it returns 0, and the colour check below would fail.
    ASSERT_EQ(lettered.size(), 1);
    EXPECT_EQ(lettered.front().Colour, qRgb(1, 2, 3));
}

TEST(SaveTransparency, OneParserReadsEachFormItsOwnWay)
{
    // The same texts as a SAVE line reads them and as the PNG transparency
    // of the card images and the command line reads them: {items, alpha,
    // likeness, with likeness, graded} of the first item, count 0 refused.
    struct TRead {
        int Count;
        bool Global;
        int Alpha;
        int Likeness;
        bool HasLikeness;
        bool Graded;
    };
    // SAVE refuses an item it cannot read to the end, while the PNG form falls back: the ZZ in
    // #ZZFF0000 becomes alpha 0, and the abc in #80FF0000abc is dropped so that no likeness
    // remains. The other way round, SAVE alone takes #40 and a leading space. A small g grades for
    // SAVE, but the PNG form wants the capital.
    const struct {
        const char* Text;
        TRead Save;
        TRead Png;
    } cases[] = {
        {"#40", {1, true, 0x40, 0, false, false}, {0, false, 0, 0, false, false}},
        {"#FF0000", {1, false, 0, 0, false, false}, {1, false, 0, 0, false, false}},
        {"#80FF0000", {1, false, 0x80, 0, false, false}, {1, false, 0x80, 0, false, false}},
        {"#ZZFF0000", {0, false, 0, 0, false, false}, {1, false, 0, 0, false, false}},
        {"#80FF0000010", {1, false, 0x80, 10, true, false}, {1, false, 0x80, 10, true, false}},
        {"#80FF0000010G", {1, false, 0x80, 10, true, true}, {1, false, 0x80, 10, true, true}},
        {"#80FF0000010g", {1, false, 0x80, 10, true, true}, {1, false, 0x80, 10, true, false}},
        {"#80FF0000010X", {0, false, 0, 0, false, false}, {1, false, 0x80, 10, true, false}},
        {"#80FF0000abc", {0, false, 0, 0, false, false}, {1, false, 0x80, 0, false, false}},
        // A likeness of 0 is the nearest colours for SAVE, the exact colour
        // for the PNG transparency.
        {"#80FF0000000", {1, false, 0x80, 0, true, false}, {1, false, 0x80, 0, false, false}},
        {" #FF0000", {1, false, 0, 0, false, false}, {0, false, 0, 0, false, false}},
        {"#12345", {0, false, 0, 0, false, false}, {0, false, 0, 0, false, false}},
        {"FF0000#FF0000", {0, false, 0, 0, false, false}, {0, false, 0, 0, false, false}},
    };
    for (const auto& c : cases) {
        for (const bool save : {true, false}) {
            const TRead& want = save ? c.Save : c.Png;
            const QList<TTransparencyItem> items = ParseTransparencyItems(
                QString::fromLatin1(c.Text), PlainHexColour,
                save ? TTransparencyForm::SaveLine : TTransparencyForm::PngSwitch);
            const std::string what = std::string(c.Text) + (save ? " as SAVE" : " as PNG");
            ASSERT_EQ(items.size(), want.Count) << what;
            if (want.Count == 0)
                continue;
            const TTransparencyItem& item = items.front();
            EXPECT_EQ(item.Global, want.Global) << what;
            EXPECT_EQ(item.Alpha, want.Alpha) << what;
            if (!item.Global) {
                // Each accepted text with a colour in the table means pure red, so one expected
                // value serves all rows.
                EXPECT_EQ(item.Colour | 0xFF000000u, qRgb(255, 0, 0)) << what;
            }
            EXPECT_EQ(item.Likeness, want.Likeness) << what;
            EXPECT_EQ(item.HasLikeness, want.HasLikeness) << what;
            EXPECT_EQ(item.Graded, want.Graded) << what;
        }
    }
}

TEST(SaveTransparency, AlphaByItemLaterItemsWin)
{
    // One pixel for each stripe: red, a red just beside it, blue and white. The second one tells
    // an exact match from a match by likeness.
    QImage picture = Stripes({qRgb(255, 0, 0), qRgb(250, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}, 4, 1);
    // The alpha expected for each of the four pixels; -1 marks a value that is worked out from the
    // colour distance below. In "#40#FF0000" the whole picture first gets 64, then red is set to 0
    // by the later item.
    const struct {
        const char* Text;
        int Alpha[4];
    } cases[] = {
        {"#80FF0000", {128, 255, 255, 255}},
        {"#40", {64, 64, 64, 64}},
        {"#40#FF0000", {0, 64, 64, 64}},
        {"#FF0000#C0FF0000", {192, 255, 255, 255}},
        {"#20FF0000005", {32, 32, 255, 255}},
        // Graded: alpha = round(distance x (255 - 32) / 5) + 32.
        {"#20FF0000005G", {32, -1, 255, 255}},
        {"#20FF0000000G", {32, 255, 255, 255}},
    };
    // Measured with the function from the colour code instead of being written down as a number.
    // In the graded row, a distance of 2 would give round(2 x 223 / 5) + 32 = 89 + 32 = 121;
    // distance 0 gives 32 and distance 5 gives 255.
    const int distance = ColorTripleDistance(RgbToLab(255, 0, 0), RgbToLab(250, 0, 0));
    for (const auto& c : cases) {
        QImage copy = picture;
        ApplyTransparency(copy, ParseTransparencyItems(QString::fromLatin1(c.Text)));
        for (int x = 0; x < 4; ++x) {
            const int expected = c.Alpha[x] >= 0 ? c.Alpha[x] : qRound(distance * 223.0 / 5) + 32;
            EXPECT_EQ(qAlpha(copy.pixel(x, 0)), expected) << c.Text << " pixel " << x;
            // The colour has to survive under any alpha, even 0. A premultiplied format would lose
            // it for fully transparent pixels.
            EXPECT_EQ(copy.pixel(x, 0) & 0xFFFFFF, picture.pixel(x, 0) & 0xFFFFFF);
        }
    }
}

TEST(SaveTransparency, AMaskGivesItsAlphaScaledToThePicture)
{
    QTemporaryDir dir;
    // Both mask pixels are black and differ only in alpha, so the result can come from the alpha
    // channel alone and not from brightness.
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 0));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 200));
    TPngOptions withAlpha;
    withAlpha.Alpha = true;
    ASSERT_TRUE(WritePng(mask, dir.filePath(QStringLiteral("mask.png")), withAlpha));
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(ApplyMask(picture, dir.filePath(QStringLiteral("mask.png"))));
    // Each mask pixel covers two columns of the picture. Columns 1 and 2 lie next to the seam and
    // still get exactly 0 and 200, so the mask is scaled without blending.
    EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(2, 0)), 200);
    EXPECT_EQ(picture.pixel(3, 1) & 0xFFFFFF, 0x00FF00u);

    // The same mask written without its alpha channel has nothing to give. ApplyMask then returns
    // false and leaves the picture in its old format, and a missing file ends the same way.
    ASSERT_TRUE(WritePng(mask, dir.filePath(QStringLiteral("opaque.png")), TPngOptions()));
    QImage unchanged(4, 2, QImage::Format_RGB32);
    EXPECT_FALSE(ApplyMask(unchanged, dir.filePath(QStringLiteral("opaque.png"))));
    EXPECT_EQ(unchanged.format(), QImage::Format_RGB32);
    EXPECT_FALSE(ApplyMask(unchanged, dir.filePath(QStringLiteral("missing.png"))));
}

TEST(SaveNames, TypesEntitiesAndEndings)
{
    const struct {
        const char* Name;
        TSaveType Type;
        const char* After;
    } cases[] = {{"card.txt", TSaveType::Bmp, "card.bmp"}, {"a.JPEG", TSaveType::Jpeg, "a.JPEG"},
                 {"a.tiff", TSaveType::Tiff, "a.tiff"},    {"noext", TSaveType::Bmp, "noext.bmp"},
                 {"x.Pdf", TSaveType::Pdf, "x.Pdf"},       {"x.gif", TSaveType::Gif, "x.gif"}};
    for (const auto& c : cases) {
        // The name is a variable because SaveTypeOfName may rewrite it: an unknown ending is
        // replaced by .bmp, a missing one is added, and a known ending keeps its spelling,
        // capitals included.
        QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(SaveTypeOfName(name), c.Type) << c.Name;
        EXPECT_EQ(name, QString::fromLatin1(c.After));
    }
    EXPECT_EQ(DecodeHexEntities(QStringLiteral("&#x00E9;t&#x00e9;.png")), QStringLiteral("\u00E9t\u00E9.png"));
    // An entity needs four hexadecimal digits and the closing semicolon. These three have two
    // digits, no valid digits and no semicolon, so they stay as they are.
    EXPECT_EQ(DecodeHexEntities(QStringLiteral("&#x12;&#xZZZZ;&#x263A")), QStringLiteral("&#x12;&#xZZZZ;&#x263A"));
}

// A card of two halves: red left, blue right.
QImage Card(int width = 60, int height = 40)
{
    // At the default size columns 0 to 29 are red and 30 to 59 blue; the pixel positions and areas
    // read in the tests below depend on that seam.
    QImage card(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            card.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return card;
}

// gtest makes a new fixture object for each test, so each has its own temporary folder and cannot
// see files from another.
class SaveFiles : public ::testing::Test {
protected:
    // Fills in just the name, the folder and 300 DPI; a test then changes the one or two fields it
    // is about. Names are read as UTF-8 because some contain accented letters.
    TSaveRequest Request(const char* name) const
    {
        TSaveRequest request;
        request.FileName = QString::fromUtf8(name);
        request.OutputFolder = m_dir.path();
        request.Dpi = 300;
        return request;
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
};

TEST_F(SaveFiles, TheWholeCardAsBmpWithItsResolution)
{
    const QImage card = Card();
    // Nothing asks for a copy: the card itself is written.
    EXPECT_EQ(SavePicture(card, Request("temp.bmp")).cacheKey(), card.cacheKey());
    const TSaveResult result = SaveCardImage(card, Request("temp.bmp"));
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    EXPECT_EQ(result.File, Path("temp.bmp"));
    // Bytes 38 to 41 of a BMP hold the horizontal pixels per metre, low byte first. 300 / 0.0254
    // is 11811, or 0x2E23. The length of 4 is given because the text would otherwise end at its
    // first zero byte.
    EXPECT_EQ(ReadTestFile(Path("temp.bmp")).mid(38, 4), QByteArray("\x23\x2E\0\0", 4));
    EXPECT_EQ(QImage(Path("temp.bmp")).size(), QSize(60, 40));

    ASSERT_TRUE(SaveCardImage(card, Request("card.txt")).Written);
    EXPECT_TRUE(QFileInfo::exists(Path("card.bmp")));
    EXPECT_FALSE(QFileInfo::exists(Path("card.txt")));
}

TEST_F(SaveFiles, PngTransparencyDepthsAndCompression)
{
    TSaveRequest request = Request("half.png");
    request.Transparency = ParseTransparencyItems(QStringLiteral("#80FF0000"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    QImage back = QImage(Path("half.png")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back.pixel(5, 5), qRgba(255, 0, 0, 128));
    EXPECT_EQ(back.pixel(45, 5), qRgba(0, 0, 255, 255));
    QList<TPngChunk> chunks = PngChunks(ReadTestFile(Path("half.png")));
    // Byte 9 of the IHDR data is the colour type, and 6 means colour with alpha. Checking the file
    // itself matters, since the image read back was converted to a format with alpha anyway.
    EXPECT_EQ(int(ChunkData(chunks, "IHDR")[9]), 6);
    EXPECT_EQ(BigEndian32(ChunkData(chunks, "pHYs"), 0), 11811u);

    request = Request("quarter.png");
    request.Transparency = ParseTransparencyItems(QStringLiteral("#40"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    back = QImage(Path("quarter.png")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 64);
    EXPECT_EQ(qAlpha(back.pixel(50, 30)), 64);

    // Depth codes 0, 1, 2 write palettes of 2, 4 and 8 bits.
    for (const auto& [code, bits] : {std::pair{0, 2}, std::pair{1, 4}, std::pair{2, 8}}) {
        request = Request("depth.png");
        request.DepthCode = code;
        ASSERT_TRUE(SaveCardImage(Card(), request).Written);
        chunks = PngChunks(ReadTestFile(Path("depth.png")));
        // Byte 8 is the bit depth and byte 9 the colour type, where 3 means a palette. The tRNS
        // chunk is expected although these requests ask for no transparency.
        EXPECT_EQ(int(ChunkData(chunks, "IHDR")[8]), bits) << code;
        EXPECT_EQ(int(ChunkData(chunks, "IHDR")[9]), 3) << code;
        EXPECT_FALSE(ChunkData(chunks, "tRNS").isEmpty()) << code;
    }

    request = Request("packed.png");
    request.PngCompression = true;
    request.PngLevel = 9;
    request.PngFilter = TPngFilter::Paeth;
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    const QByteArray stream = PngStream(PngChunks(ReadTestFile(Path("packed.png"))));
    // The second byte of a zlib stream reflects the compression level, and 0xDA goes with the
    // highest.
    EXPECT_EQ(uchar(stream[1]), 0xDA);
    // Unpacked, each of the 40 rows is one filter byte and 60 pixels of 4 bytes, 9640 bytes in
    // all. The first byte is the filter of the first row, and 4 is Paeth.
    EXPECT_EQ(uchar(Inflate(stream, 40 * (1 + 60 * 4))[0]), 4);
}

TEST_F(SaveFiles, AMaskWithoutTransparencyIsReportedAndThePngStaysOpaque)
{
    ASSERT_TRUE(WritePng(Card(2, 2), Path("mask.png"), TPngOptions()));
    TSaveRequest request = Request("masked.png");
    request.MaskFile = Path("mask.png");
    const TSaveResult result = SaveCardImage(Card(), request);
    ASSERT_TRUE(result.Written);
    // An unusable mask is a message and not an error: the picture is still written, so a caller
    // must look at Messages as well as at Written.
    EXPECT_EQ(result.Messages, QStringList{QStringLiteral("Mask file does not contain transparency info.")});
    EXPECT_EQ(qAlpha(QImage(Path("masked.png")).pixel(5, 5)), 255);
}

TEST_F(SaveFiles, OversampledSizedAndTurnedCards)
{
    TSaveRequest request = Request("small.png");
    request.Oversample = 2;
    ASSERT_TRUE(SaveCardImage(Card(120, 80), request).Written);
    EXPECT_EQ(QImage(Path("small.png")).size(), QSize(60, 40));

    request = Request("turned.png");
    // R goes before T here too, so the card turns once by 90 degrees and 60 x 40 becomes 40 x 60.
    request.Flags = ParseSaveFlags(QStringLiteral("RT"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    const QImage turned(Path("turned.png"));
    EXPECT_EQ(turned.size(), QSize(40, 60));
    // Turned clockwise: the red left half is now on top.
    EXPECT_EQ(turned.pixel(20, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(turned.pixel(20, 55) & 0xFFFFFF, 0x0000FFu);

    request = Request("area.png");
    request.WholeSurface = false;
    // Columns 25 to 34 straddle the seam at 30, five red and five blue. A width of 20 pixels for
    // the target of 10 doubles both sides, so opposite corners show whether the right part was cut
    // out.
    request.Area = QRect(25, 0, 10, 10);
    request.TargetWidth = 10;
    request.TargetHeight = 10;
    request.WidthPixels = 20;
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    const QImage area(Path("area.png"));
    EXPECT_EQ(area.size(), QSize(20, 20));
    EXPECT_EQ(area.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(area.pixel(19, 19) & 0xFFFFFF, 0x0000FFu);

    request = Request("nothing.png");
    request.WholeSurface = false;
    request.Area = QRect(0, 0, 10, 0);
    request.TargetWidth = 10;
    const TSaveResult none = SaveCardImage(Card(), request);
    // An area without height is not a failure: Written is false, Error stays empty and no file
    // appears. Callers must not take a false Written alone for an error.
    EXPECT_FALSE(none.Written);
    EXPECT_TRUE(none.Error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("nothing.png")));
}

// A card drawn with a painter (premultiplied, translucent pixels over an
// opaque ground) gives the same picture as the same card already in the
// written format, whatever the request makes of it, and the picture is its
// own: drawing on the card afterwards leaves it as it was.
TEST_F(SaveFiles, ACardInAnotherFormatGivesThePictureOfItsOpaqueCopy)
{
    QImage drawn(60, 40, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(QColor(10, 200, 30));
    // The two resolutions differ on purpose of the comparison below, so a lost or exchanged value
    // shows; the text entry does the same for the image's keys.
    drawn.setDotsPerMeterX(11811);
    drawn.setDotsPerMeterY(5906);
    drawn.setText(QStringLiteral("Title"), QStringLiteral("card"));
    // The factors keep each channel within 0 to 255: x * 4 ends at 236 and y * 6 at 234. Nearly
    // each pixel differs from its neighbours, so a shifted or badly scaled area cannot pass as
    // equal.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            drawn.setPixel(x, y, qPremultiply(qRgba(x * 4, y * 6, 255 - x * 4, 255)));
    const QImage opaque = drawn.convertToFormat(QImage::Format_RGB32);

    const struct {
        const char* Name;
        int Oversample;
        int DepthCode;
        const char* Flags;
        QRect Area; // null: the whole card
    } cases[] = {
        {"16 bits", 1, 2, "", QRect()},   {"oversampled", 2, 3, "", QRect()},
        {"turned", 1, 3, "RT", QRect()},  {"an area", 1, 3, "", QRect(5, 7, 30, 20)},
        {"8 bits", 1, 1, "", QRect()},
    };
    for (const auto& c : cases) {
        TSaveRequest request = Request("card.png");
        request.Oversample = c.Oversample;
        request.DepthCode = c.DepthCode;
        request.Flags = ParseSaveFlags(QString::fromLatin1(c.Flags));
        if (!c.Area.isNull()) {
            request.WholeSurface = false;
            request.Area = c.Area;
            // The target equals the area, so this case cuts without scaling.
            request.TargetWidth = c.Area.width();
            request.TargetHeight = c.Area.height();
        }
        // A deep copy for each case, since the card is painted black at the end and drawn must
        // stay as it was for the next one.
        QImage card = drawn.copy();
        const QImage picture = SavePicture(card, request);
        const QImage expected = SavePicture(opaque, request);
        ASSERT_FALSE(picture.isNull()) << c.Name;
        EXPECT_EQ(picture, expected) << c.Name;
        EXPECT_EQ(picture.dotsPerMeterX(), expected.dotsPerMeterX()) << c.Name;
        EXPECT_EQ(picture.dotsPerMeterY(), expected.dotsPerMeterY()) << c.Name;
        EXPECT_EQ(picture.textKeys(), expected.textKeys()) << c.Name;
        // Images that share pixels through Qt's counting part by themselves when one is changed.
        // What this catches is a picture laid over the card's memory without holding a share in
        // it.
        card.fill(Qt::black);
        EXPECT_EQ(picture, expected) << c.Name;
    }
}

TEST_F(SaveFiles, EveryTypeCarriesWhatItShould)
{
    TSaveRequest request = Request("clear.gif");
    // A colour without alpha digits becomes fully transparent, which suits GIF, where a pixel is
    // either clear or opaque.
    request.Transparency = ParseTransparencyItems(QStringLiteral("#0000FF"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    QImage gif = QImage(Path("clear.gif")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(gif.pixel(50, 5)), 0);
    EXPECT_EQ(qAlpha(gif.pixel(5, 5)), 255);

    request = Request("cmyk.tif");
    request.Flags = ParseSaveFlags(QStringLiteral("C"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    const TTiffReader tiff(ReadTestFile(Path("cmyk.tif")));
    // Tag 262 tells how the colours are stored, and 5 stands for separated inks, that is CMYK.
    EXPECT_EQ(FindTag(tiff.Directories().front(), 262)->Value, 5u);

    request = Request("card.jpg");
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ReadJfifDensity(Path("card.jpg"), x, y));
    EXPECT_EQ(x, 300);

    request = Request("press.jpg");
    request.CardCmyk = true;
    // A profile that cannot be found does not stop the save. The CMYK JPEG carries its resolution
    // in EXIF and has no JFIF density, as the two checks below require.
    request.CmykProfile = Path("missing.icc");
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    EXPECT_EQ(ReadExifXResolution(Path("press.jpg")), 300);
    EXPECT_FALSE(ReadJfifDensity(Path("press.jpg"), x, y));

    request = Request("qt.jpg");
    // The flag A picks the alternative JPEG encoder, which must record the resolution in JFIF like
    // the usual one.
    request.Flags = ParseSaveFlags(QStringLiteral("A"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    ASSERT_TRUE(ReadJfifDensity(Path("qt.jpg"), x, y));
    EXPECT_EQ(y, 300);

    request = Request("page.pdf");
    // An older file of that name is there first, so the check shows that it is replaced and not
    // added to.
    ASSERT_TRUE(WriteTestFile(Path("page.pdf"), "old"));
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    EXPECT_TRUE(ReadTestFile(Path("page.pdf")).startsWith("%PDF"));
}

TEST_F(SaveFiles, NamesFoldersZipsAndDeletion)
{
    // The name is cleaned in several ways at once: the entity becomes a letter, * and ? are
    // removed, the inner space stays and the subfolder is created. The zip name loses its outer
    // spaces.
    TSaveRequest request = Request("cards/\u00E9t&#x00E9; *card?.png");
    request.ZipName = QStringLiteral(" deck.zip ");
    request.Flags = ParseSaveFlags(QStringLiteral("F"));
    TSaveResult result = SaveCardImage(Card(), request);
    ASSERT_TRUE(result.Written) << result.Error.toStdString();
    EXPECT_EQ(result.File, Path("cards/\u00E9t\u00E9 card.png"));
    EXPECT_TRUE(QFileInfo::exists(result.File));
    EXPECT_EQ(result.ZipName, QStringLiteral("deck.zip"));
    // The result only passes the wish on: the file still exists after the call, so packing and
    // deleting it come later.
    EXPECT_TRUE(result.DeleteAtEnd);

    // Names from linked data stay inside the output folder.
    for (const char* name : {"../escape.png", "/tmp/escape.png", "a/../../escape.png"}) {
        request = Request(name);
        request.DataPart = TDataPart{};
        result = SaveCardImage(Card(), request);
        EXPECT_FALSE(result.Written) << name;
        EXPECT_TRUE(result.Error.startsWith(QStringLiteral("File name outside the output folder <"))) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_dir.path()).dir().filePath(QStringLiteral("escape.png"))));
    // The script's own names are taken as written.
    request = Request("sub/../inside.png");
    ASSERT_TRUE(SaveCardImage(Card(), request).Written);
    EXPECT_TRUE(QFileInfo::exists(Path("inside.png")));

    // A control character makes the save fail, unlike * and ?, which are simply dropped. The
    // escape ends after 01 because n is no hexadecimal digit; a letter from a to f in its place
    // would become part of it.
    request = Request("bad\x01name.png");
    EXPECT_FALSE(SaveCardImage(Card(), request).Written);
}

} // namespace
