// Pages as pictures: the BMP export with its message, and SAVEPAGES as
// BMP, JPEG (RGB and CMYK) and PNG files with resolution, transparency
// and masks.
#include "OutputTestSupport.h"

#include "output/PageBitmaps.h"
#include "platform/ExifData.h"
#include "platform/JpegFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// 9 cards a sheet, 2 cm margins on a small sheet so that the pictures stay small.
const char kSheet[] = "CARDS=4\nDPI=60\nCARDSIZE=3,4\nPAGE=10,6,PORTRAIT\nMARGINS=0.5,0.5,0.5,0.5\n";

// Adds nothing to its base; it only gives these tests their own suite name, while the deck,
// folder, log and host are inherited.
class PageBitmapsTest : public OutputRun {};

TEST_F(PageBitmapsTest, RenderedPageHasItsCardsAndResolution)
{
    Build(QString::fromLatin1(kSheet), 4);
    const TPageReport report(deck);
    // The 9 cm between the side margins hold three 3 cm cards and the 5 cm of height one 4 cm row,
    // so card 4 opens a second page.
    ASSERT_EQ(report.PageCount(), 2) << "three cards across, one row";
    const QImage page = RenderPageBitmap(report, 0, 60);
    // Pixels are centimetres * 60 / 2.54, rounded: 10 cm gives 236.2 and 6 cm gives 141.7. The
    // resolution is stored per metre, 60 / 0.0254 = 2362.
    EXPECT_EQ(page.size(), QSize(236, 142));
    EXPECT_EQ(page.dotsPerMeterX(), 2362);
    // Five pixels are about 0.2 cm, still inside the 0.5 cm margin, where the paper shows.
    EXPECT_EQ(page.pixelColor(5, 5).rgb(), QColor(Qt::white).rgb());
    // Card 2: from 3.5 cm across, 0.5 cm down, 3 x 4 cm.
    EXPECT_EQ(page.pixelColor(int(5 * 60 / 2.54), int(2.5 * 60 / 2.54)).rgb(), CardColor(2).rgb());
}

TEST_F(PageBitmapsTest, BmpExportWritesOneFilePerPage)
{
    // Two 15 cm cards do not fit side by side on a sheet 21 cm wide, nor two of 20 cm above each
    // other, so three cards make three pages.
    Build(QStringLiteral("CARDS=3\nCARDSIZE=15,20\n"), 3);
    const TPageReport report(deck);
    const QString name = FilePath(QStringLiteral("deck.bmp"));
    ASSERT_TRUE(ExportBmp(report, name, 30, true));
    for (int n = 1; n <= 3; ++n) {
        const QString file = FilePath(QStringLiteral("deck_%1.bmp").arg(n));
        QImageReader reader(file);
        const QImage picture = reader.read();
        ASSERT_FALSE(picture.isNull()) << n;
        EXPECT_EQ(picture.size(), QSize(248, 351));
        EXPECT_EQ(picture.dotsPerMeterX(), 1181) << "30 dots per inch stamped";
    }
    // The message names the files once, with (n) standing for the page number, instead of listing
    // every page.
    EXPECT_EQ(host.Messages().back(),
              QStringLiteral("Export to BMP complete, filename(s): ") + FilePath(QStringLiteral("deck_(n).bmp")));
}

TEST_F(PageBitmapsTest, SavePagesWritesEachKindOfFile)
{
    // Four entries for two pages give eight files, the page number going before the extension. The
    // GIF entry comes out as BMP, and its pics folder is made on the way. ON selects CMYK for the
    // JPEG.
    Build(QString::fromLatin1(kSheet)
              + QStringLiteral("SAVEPAGES=page.png\nSAVEPAGES=pics/sheet.GIF\nSAVEPAGES=print.jpg,ON\n"
                               "SAVEPAGES=screen.jpeg\n"),
          4);
    SaveCardImages(deck, log);
    const QStringList expected{QStringLiteral("page_1.png"),      QStringLiteral("page_2.png"),
                               QStringLiteral("pics/sheet_1.bmp"), QStringLiteral("pics/sheet_2.bmp"),
                               QStringLiteral("print_1.jpg"),     QStringLiteral("print_2.jpg"),
                               QStringLiteral("screen_1.jpeg"),   QStringLiteral("screen_2.jpeg")};
    for (const QString& name : expected)
        EXPECT_TRUE(QFileInfo::exists(FilePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("page_3.png"))));

    const QImage png(FilePath(QStringLiteral("page_1.png")));
    EXPECT_EQ(png.dotsPerMeterX(), 2362);
    EXPECT_TRUE(png.hasAlphaChannel()) << "an opaque alpha channel is added";
    EXPECT_EQ(qAlpha(png.pixel(1, 1)), 255);

    const QImage print(FilePath(QStringLiteral("print_1.jpg")));
    // Sampled at the centre of card 1, away from its edges. Only the hue is compared, with some
    // slack, because JPEG compression and the trip through CMYK shift the values slightly.
    ASSERT_FALSE(print.isNull());
    // The CMYK file's colours come back.
    EXPECT_NEAR(QColor(print.pixel(int(2 * 60 / 2.54), int(2.5 * 60 / 2.54))).hue(), CardColor(1).hue(), 4);
    const QByteArray bytes = ReadTestFile(FilePath(QStringLiteral("print_1.jpg")));
    // indexOf gives -1 when the marker is absent, so a position above 0 proves it is there.
    EXPECT_GT(bytes.indexOf("Adobe"), 0) << "CMYK JPEG files carry the Adobe marker";
    // Its resolution is in EXIF: XResolution 60/1.
    ASSERT_FALSE(ExifTiffBlock(bytes).isEmpty());
    EXPECT_EQ(ExifXResolution(bytes), 60);
    const QImage screen(FilePath(QStringLiteral("screen_1.jpeg")));
    EXPECT_EQ(screen.dotsPerMeterX(), 2362);
    EXPECT_NEAR(QColor(screen.pixel(int(2 * 60 / 2.54), int(2.5 * 60 / 2.54))).hue(), CardColor(1).hue(), 4);
}

TEST_F(PageBitmapsTest, PngPagesTakeTheirTransparency)
{
    // Every mask pixel has alpha 64, so the expected result does not depend on how 4 x 4 pixels
    // are spread over the page.
    QImage mask(4, 4, QImage::Format_ARGB32);
    mask.fill(qRgba(0, 0, 0, 64));
    ASSERT_TRUE(mask.save(FilePath(QStringLiteral("mask.png"))));
    // The fourth field sets the transparency: six digits name a colour to clear, eight put an
    // alpha before it, and two alone are an alpha for the whole page. Three more digits give the
    // likeness. The fifth field is the mask file.
    Build(QString::fromLatin1(kSheet)
              + QStringLiteral("SAVEPAGES=white.png,,,#FFFFFF\nSAVEPAGES=half.png,,,#80FFFFFF\n"
                               "SAVEPAGES=masked.png,,,,mask.png\nSAVEPAGES=whole.png,,,#40\n"
                               "SAVEPAGES=near.png,,,#00FEFEFE005\nSAVEPAGES=graded.png,,,#00FFFFFF200G\n"),
          4);
    SaveCardImages(deck, log);
    const QPoint margin(2, 2);
    const QPoint card(int(2 * 60 / 2.54), int(2.5 * 60 / 2.54));
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("white_1.png"))).pixel(margin)), 0);
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("white_1.png"))).pixel(card)), 255);
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("half_1.png"))).pixel(margin)), 0x80);
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("masked_1.png"))).pixel(card)), 64);
    // Page 2 has card 4 in the first place, so the same point hits a card there too.
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("whole_2.png"))).pixel(card)), 0x40);
    // A likeness takes in colours near the item's; "G" grades the alpha by the distance.
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("near_1.png"))).pixel(margin)), 0);
    // The page is white and the item #FEFEFE, one step away per channel and within a likeness of
    // 5; the card's colour is far outside it.
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("near_1.png"))).pixel(card)), 255);
    // The card's colour is not white but near enough for a likeness of 200, so its alpha must lie
    // strictly between clear and opaque.
    const int graded = qAlpha(QImage(FilePath(QStringLiteral("graded_1.png"))).pixel(card));
    EXPECT_GT(graded, 0);
    EXPECT_LT(graded, 255);
}

TEST_F(PageBitmapsTest, MaskWithoutTransparencyIsLogged)
{
    // RGB32 has no alpha channel, so the saved picture offers nothing to use as a mask.
    QImage mask(4, 4, QImage::Format_RGB32);
    mask.fill(Qt::black);
    ASSERT_TRUE(mask.save(FilePath(QStringLiteral("flat.png"))));
    Build(QString::fromLatin1(kSheet) + QStringLiteral("SAVEPAGES=p.png,,,,flat.png\n"), 1);
    // Drops whatever building the deck logged, so the history compared below holds only what
    // saving adds.
    log.Clear();
    SaveCardImages(deck, log);
    EXPECT_EQ(log.History(), QStringList{QStringLiteral("Mask file does not contain transparency info.")});
    EXPECT_EQ(qAlpha(QImage(FilePath(QStringLiteral("p_1.png"))).pixel(2, 2)), 255);
}

TEST_F(PageBitmapsTest, FolderThatCannotBeMadeIsReported)
{
    // A plain file already has the folder's name, so making the folder fails whatever rights the
    // user running the test has.
    ASSERT_TRUE(WriteTestFile(FilePath(QStringLiteral("blocker")), "a file, not a folder"));
    Build(QString::fromLatin1(kSheet) + QStringLiteral("SAVEPAGES=blocker/p.png\nSAVEPAGES=ok.png\n"), 1);
    SaveCardImages(deck, log);
    ASSERT_FALSE(host.Messages().isEmpty());
    EXPECT_TRUE(host.Messages().back().endsWith(QStringLiteral("Unable to create <") + FilePath(QStringLiteral("blocker"))
                                                + QStringLiteral(">: Not a directory")))
        << host.Messages().back().toStdString();
    // Only the blocked entry is recorded as failed.
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("ok_1.png")))) << "the next entry is still written";
}

TEST(PageJpeg, UnwritableFileLeavesNothing)
{
    QImage page(8, 8, QImage::Format_RGB32);
    page.fill(Qt::red);
    // The parent folder does not exist, so the file cannot be opened; the caller learns of it from
    // the false result.
    EXPECT_FALSE(WriteJpeg(page, QStringLiteral("/nonexistent-folder/x.jpg"), TJpegOptions()));
}

} // namespace
