// IMAGE through the whole build: where a picture lands, how it is fitted,
// turned, mirrored, cropped and made transparent, what a missing or broken
// file does, and that a picture used on every card is decoded once.
#include "PictureFiles.h"

#include "deck/THintView.h"
#include "engine/BuildSupport.h"
#include "images/PictureCache.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "support/PixelColours.h"

#include <QDir>

#include <cstdlib>
#include <vector>

namespace {

// A card of 100 x 100 pixels (1 cm at 254 dpi), white, without border.
const QString kImageCard = QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n");


class ImageLine : public BuildRun {
protected:
    ImageLine() { settings.Main.UsePlaceholders = false; }

    QString File(const QString& name) const { return folder.filePath(name); }
    void Write(const QString& name, const QImage& picture, const char* format)
    {
        ASSERT_TRUE(WritePictureFile(File(name), picture, format)) << name.toStdString();
    }
    // Builds the card with the lines after the deck's own.
    QStringList Draw(const QString& lines) { return Build(kImageCard + lines); }

    // The card's pixel is within tolerance of the colour in each channel.
    ::testing::AssertionResult Near(int x, int y, unsigned rgb, int tolerance = 0, int card = 1)
    {
        const unsigned p = Pixel(card, x, y);
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance)
                return ::testing::AssertionFailure()
                    << "at " << x << "," << y << ": " << QString::number(p, 16).toStdString();
        }
        return ::testing::AssertionSuccess();
    }
};

struct TImageSpot {
    int X;
    int Y;
    unsigned Rgb;
};

// Checks the spots of one case.
#define EXPECT_SPOTS(spots, tolerance, trace)                                                                     \
    for (const TImageSpot& s : spots)                                                                                  \
        EXPECT_TRUE(Near(s.X, s.Y, s.Rgb, tolerance)) << (trace)

TEST_F(ImageLine, AStretchedPictureFillsItsRectangle)
{
    Write("q.png", QuarterPicture(40, 30), "png");
    Draw("IMAGE=1,q.png,0.1,0.1,0.8,0.6\n");
    const TImageSpot spots[] = {{12, 12, kRed},     {88, 12, kGreen}, {12, 68, kBlue}, {88, 68, kYellow},
                           {5, 5, kWhite},     {95, 50, kWhite}, {50, 75, kWhite}};
    EXPECT_SPOTS(spots, 0, "plain");
}

TEST_F(ImageLine, TheLogWindowsFileListNamesTheScriptLineOfAPicture)
{
    Write("q.png", QuarterPicture(40, 30), "png");
    // Drawn on card 3 from script line 6: the list says line 6, not card 3.
    Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n; the picture\nIMAGE=3,q.png,0,0,1,1\n"));
    EXPECT_EQ(deck.Run.GetUsedFilesText(), File(QStringLiteral("q.png")) + QStringLiteral(" (IMAGE - Line 6)\r\n"));
}

TEST_F(ImageLine, ProportionalPicturesAlignToTheSideTheFlagsName)
{
    // A 2:1 picture in a 40 x 80 rectangle is 40 x 20: centred at 30,
    // at the top with U, at the bottom with S.
    Write("wide.png", QuarterPicture(40, 20), "png");
    const struct {
        const char* Flags;
        int Top;
    } cases[] = {{"P", 30}, {"PU", 0}, {"PS", 60}};
    for (const auto& c : cases) {
        Draw(QStringLiteral("IMAGE=1,wide.png,0,0,0.4,0.8,0,%1\n").arg(QLatin1String(c.Flags)));
        EXPECT_TRUE(Near(5, c.Top + 2, kRed)) << c.Flags;
        EXPECT_TRUE(Near(35, c.Top + 17, kYellow)) << c.Flags;
        EXPECT_TRUE(Near(5, c.Top == 0 ? 25 : c.Top - 3, kWhite)) << c.Flags;
    }
    // E and W on a tall picture in a wide rectangle.
    Write("tall.png", QuarterPicture(20, 40), "png");
    const struct {
        const char* Flags;
        int Left;
    } sides[] = {{"P", 30}, {"PW", 0}, {"PE", 60}};
    for (const auto& c : sides) {
        Draw(QStringLiteral("IMAGE=1,tall.png,0,0,0.8,0.4,0,%1\n").arg(QLatin1String(c.Flags)));
        EXPECT_TRUE(Near(c.Left + 2, 5, kRed)) << c.Flags;
        EXPECT_TRUE(Near(c.Left + 17, 35, kYellow)) << c.Flags;
    }
}

TEST_F(ImageLine, CropToFillTakesTheCentreOrTheSideNamed)
{
    // A square picture in a 4:1 rectangle: the middle quarter band shows,
    // red over blue; with U its top band, red and green only.
    Write("sq.png", QuarterPicture(40, 40), "png");
    Draw("IMAGE=1,sq.png,0,0,0.8,0.2,0,C\n");
    EXPECT_TRUE(Near(10, 2, kRed));
    EXPECT_TRUE(Near(10, 17, kBlue));
    EXPECT_TRUE(Near(70, 17, kYellow));
    Draw("IMAGE=1,sq.png,0,0,0.8,0.2,0,CU\n");
    EXPECT_TRUE(Near(10, 2, kRed));
    EXPECT_TRUE(Near(10, 17, kRed));
    EXPECT_TRUE(Near(70, 17, kGreen));
    Draw("IMAGE=1,sq.png,0,0,0.8,0.2,0,CS\n");
    EXPECT_TRUE(Near(10, 2, kBlue));
    EXPECT_TRUE(Near(70, 17, kYellow));
}

TEST_F(ImageLine, QuarterTurnsAndMirrorsMoveTheQuarters)
{
    Write("w.png", QuarterPicture(40, 20), "png");
    Write("w.bmp", QuarterPicture(40, 20), "bmp");
    // Spots in the four quarters of a 20 x 40 (turned) or 40 x 20 rectangle.
    const struct {
        const char* Line;
        unsigned TopLeft, TopRight, BottomLeft, BottomRight;
    } cases[] = {
        {"IMAGE=1,w.png,0,0,0.2,0.4,90", kBlue, kRed, kYellow, kGreen},
        {"IMAGE=1,w.bmp,0,0,0.2,0.4,90", kBlue, kRed, kYellow, kGreen},
        {"IMAGE=1,w.png,0,0,0.2,0.4,-90", kGreen, kYellow, kRed, kBlue},
        {"IMAGE=1,w.bmp,0,0,0.4,0.2,180", kYellow, kBlue, kGreen, kRed},
        {"IMAGE=1,w.png,0,0,0.4,0.2,0,H", kGreen, kRed, kYellow, kBlue},
        {"IMAGE=1,w.bmp,0,0,0.4,0.2,0,V", kBlue, kYellow, kRed, kGreen},
        {"IMAGE=1,w.png,0,0,0.4,0.2,0,HV", kYellow, kBlue, kGreen, kRed},
    };
    for (const auto& c : cases) {
        Draw(QLatin1String(c.Line) + QLatin1Char('\n'));
        const bool turned = QByteArray(c.Line).contains("90") && !QByteArray(c.Line).contains("180");
        const int w = turned ? 20 : 40;
        const int h = turned ? 40 : 20;
        const TImageSpot spots[] = {{3, 3, c.TopLeft}, {w - 3, 3, c.TopRight}, {3, h - 3, c.BottomLeft},
                               {w - 3, h - 3, c.BottomRight}};
        EXPECT_SPOTS(spots, 0, c.Line);
    }
}

TEST_F(ImageLine, ATurnedPictureFitsItsRectangleUnlessItMayGrow)
{
    // A red square in a white frame: turned, its corners take the white of
    // the top-left pixel, which T then keys out with the frame.
    Write("red.bmp", WithArea(Filled(40, 40, qRgb(255, 255, 255)), QRect(1, 1, 38, 38), qRgb(255, 0, 0)), "bmp");
    // Turned by 45 degrees into 40 x 40 at (30, 30): without R the turned
    // square's box fits the rectangle, so its corners stay inside; with R
    // the rectangle grows so the square keeps its size and reaches beyond.
    Draw("IMAGE=1,red.bmp,0.3,0.3,0.4,0.4,45,T\n");
    EXPECT_TRUE(Near(50, 50, kRed));
    EXPECT_TRUE(Near(50, 36, kRed, 16));
    EXPECT_TRUE(Near(50, 25, kWhite));
    Draw("IMAGE=1,red.bmp,0.3,0.3,0.4,0.4,45,TR\n");
    EXPECT_TRUE(Near(50, 50, kRed));
    EXPECT_TRUE(Near(50, 25, kRed));
    EXPECT_TRUE(Near(50, 20, kWhite));
}

TEST_F(ImageLine, PngAlphaShowsTheCardUnlessTheSettingIsOff)
{
    Write("half.png", WithArea(Filled(20, 20, qRgba(0, 0, 255, 0)), QRect(0, 0, 10, 20), qRgb(255, 0, 0)), "png");
    Draw("IMAGE=1,half.png,0,0,0.2,0.2\n");
    EXPECT_TRUE(Near(5, 5, kRed));
    EXPECT_TRUE(Near(15, 5, kWhite));
    // Letter N asks for the alpha whatever the setting says.
    settings.Main.FlagNPng = false;
    deck.SetEnvironment(TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)});
    Draw("IMAGE=1,half.png,0,0,0.2,0.2\n");
    EXPECT_TRUE(Near(15, 5, kBlue));
    Draw("IMAGE=1,half.png,0,0,0.2,0.2,0,N\n");
    EXPECT_TRUE(Near(15, 5, kWhite));
}

TEST_F(ImageLine, AlphaLevelBlendsWithTheCard)
{
    Write("red.bmp", Filled(10, 10, qRgb(255, 0, 0)), "bmp");
    Draw("IMAGE=1,red.bmp,0,0,0.1,0.1,0,,50\n");
    EXPECT_TRUE(Near(5, 5, 0xFF8080, 2));
}

TEST_F(ImageLine, KeyColoursMasksAndChromaKey)
{
    // White around a red centre: T keys the white out, the green page shows.
    QImage framed = WithArea(Filled(20, 20, qRgb(255, 255, 255)), QRect(5, 5, 10, 10), qRgb(255, 0, 0));
    framed.setPixel(19, 0, qRgb(0, 0, 255));
    Write("framed.bmp", framed, "bmp");
    const QString green = QStringLiteral("PAGE=21,29.7,PORTRAIT,HV,#00FF00\n");
    Draw(green + "IMAGE=1,framed.bmp,0,0,0.2,0.2,0,T\n");
    EXPECT_TRUE(Near(2, 2, kGreen));
    EXPECT_TRUE(Near(10, 10, kRed));
    // CHROMAKEY picks the corner, or lists colours with their tolerances.
    Draw(green + "CHROMAKEY=TOPRIGHT\nIMAGE=1,framed.bmp,0,0,0.2,0.2,0,T\n");
    EXPECT_TRUE(Near(19, 0, kGreen));
    EXPECT_TRUE(Near(2, 2, kWhite));
    Draw(green + "CHROMAKEY=#FF0000|#FFFFFF,10|20\nIMAGE=1,framed.bmp,0,0,0.2,0.2,0,T\n");
    EXPECT_TRUE(Near(2, 2, kGreen));
    EXPECT_TRUE(Near(10, 10, kGreen));
    EXPECT_TRUE(Near(19, 0, kBlue));
    Draw(green + "CHROMAKEY=NULL\nIMAGE=1,framed.bmp,0,0,0.2,0.2,0,T\n");
    EXPECT_TRUE(Near(2, 2, kWhite));

    // IMAGEFILTER's mask: opaque on the left, transparent on the right.
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 255));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 0));
    Write("mask.png", mask, "png");
    Draw(green + "IMAGEFILTER=LINEAR,SOLID,mask.png\nIMAGE=1,framed.bmp,0,0,0.2,0.2\n");
    EXPECT_TRUE(Near(2, 10, kWhite));
    EXPECT_TRUE(Near(18, 10, kGreen));
    // A mask that is no PNG, or none at all: nothing masked.
    Write("mask.jpg", QuarterPicture(4, 4), "jpeg");
    Draw(green + "IMAGEFILTER=LINEAR,SOLID,mask.jpg\nIMAGE=1,framed.bmp,0,0,0.2,0.2\n");
    EXPECT_TRUE(Near(18, 10, kWhite));
    Draw(green + "IMAGEFILTER=LINEAR,SOLID,mask.png\nIMAGEFILTER=LINEAR,SOLID,\"\"\nIMAGE=1,framed.bmp,0,0,0.2,0.2\n");
    EXPECT_TRUE(Near(18, 10, kWhite));
}

TEST_F(ImageLine, TheCardStartsEachTimeWithoutTheKeyAndFilterOfTheCardBefore)
{
    Write("nearly.bmp", WithArea(Filled(20, 20, qRgb(250, 250, 250)), QRect(0, 0, 1, 1), qRgb(255, 255, 255)), "bmp");
    Write("dark.bmp", Filled(20, 20, qRgb(16, 16, 16)), "bmp");
    // On card 1 a tolerance keys the nearly white picture out and the
    // second one is added to the page; card 2 keys the top-left white only
    // and lays the second picture as it is.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\nPAGE=21,29.7,PORTRAIT,HV,#00FF00\n"
                         "IF=({§}=1)\nCHROMAKEY=#FFFFFF,20\nENDIF\nIMAGE=1-2,nearly.bmp,0,0,0.2,0.2,0,T\n"
                         "IF=({§}=1)\nIMAGEFILTER=NEAREST,ADD\nENDIF\nIMAGE=1-2,dark.bmp,0.5,0,0.2,0.2\n"));
    EXPECT_TRUE(Near(10, 10, kGreen, 0, 1));
    EXPECT_TRUE(Near(60, 10, 0x10FF10, 0, 1));
    EXPECT_TRUE(Near(10, 10, 0xFAFAFA, 0, 2));
    EXPECT_TRUE(Near(60, 10, 0x101010, 0, 2));
}

TEST_F(ImageLine, FiltersAndBlendModesOfImageFilter)
{
    QImage pair(2, 1, QImage::Format_RGB32);
    pair.setPixel(0, 0, qRgb(0, 0, 0));
    pair.setPixel(1, 0, qRgb(255, 255, 255));
    Write("pair.bmp", pair, "bmp");
    // Stretched to 100 pixels: NEAREST keeps two flat halves, LINEAR has a
    // grey slope between them.
    Draw("IMAGEFILTER=NEAREST\nIMAGE=1,pair.bmp,0,0,1,0.1\n");
    EXPECT_TRUE(Near(40, 5, 0x000000));
    EXPECT_TRUE(Near(60, 5, 0xFFFFFF));
    Draw("IMAGE=1,pair.bmp,0,0,1,0.1\n");
    const unsigned grey = Pixel(1, 45, 5) & 0xFF;
    EXPECT_GT(grey, 10u);
    EXPECT_LT(grey, 245u);
    // ADD on a green page: black adds nothing, so green stays.
    Draw("PAGE=21,29.7,PORTRAIT,HV,#00FF00\nIMAGEFILTER=NEAREST,ADD\nIMAGE=1,pair.bmp,0,0,1,0.1\n");
    EXPECT_TRUE(Near(10, 5, kGreen));
    EXPECT_TRUE(Near(90, 5, kWhite));
}

TEST_F(ImageLine, CropInPercentDrawsOnlyThatPart)
{
    Write("centre.png", WithArea(Filled(40, 40, qRgb(255, 0, 0)), QRect(10, 10, 20, 20), qRgb(0, 0, 255)), "png");
    Draw("IMAGE=1,centre.png,0,0,0.4,0.4,0,O,,25,25,50,50\n");
    const TImageSpot spots[] = {{1, 1, kBlue}, {38, 38, kBlue}, {20, 20, kBlue}, {45, 45, kWhite}};
    EXPECT_SPOTS(spots, 0, "O");
}

TEST_F(ImageLine, AZeroWidthIsOnePixelWide)
{
    Write("red.bmp", Filled(10, 10, qRgb(255, 0, 0)), "bmp");
    Draw("IMAGE=1,red.bmp,0.5,0,0,0.5\n");
    EXPECT_TRUE(Near(50, 10, kRed));
    EXPECT_TRUE(Near(49, 10, kWhite));
    EXPECT_TRUE(Near(51, 10, kWhite));
}

TEST_F(ImageLine, NaturalSizeDrawsThePictureAtItsResolution)
{
    // 20 pixels at 127 dpi are 40 pixels of a 254 dpi card, centred on the
    // rectangle or moved to its left and top.
    QImage picture = QuarterPicture(20, 20);
    picture.setDotsPerMeterX(5000);
    picture.setDotsPerMeterY(5000);
    Write("half.bmp", picture, "bmp");
    Draw("IMAGE=1,half.bmp,0,0,1,1,0,D\n");
    EXPECT_TRUE(Near(32, 32, kRed));
    EXPECT_TRUE(Near(67, 67, kYellow));
    EXPECT_TRUE(Near(27, 27, kWhite));
    EXPECT_TRUE(Near(72, 72, kWhite));
    Draw("IMAGE=1,half.bmp,0,0,1,1,0,DWU\n");
    EXPECT_TRUE(Near(2, 2, kRed));
    EXPECT_TRUE(Near(37, 37, kYellow));
    EXPECT_TRUE(Near(42, 42, kWhite));
}

TEST_F(ImageLine, ExifOrientationTurnsThePictureOnlyWithI)
{
    ASSERT_TRUE(WriteTestFile(File("six.jpg"), JpegWithExif(QuarterPicture(40, 20), 6)));
    Draw("IMAGE=1,six.jpg,0,0,0.2,0.4,0,I\n");
    EXPECT_TRUE(Near(16, 4, kRed, 40));
    EXPECT_TRUE(Near(4, 4, kBlue, 40));
    Draw("IMAGE=1,six.jpg,0,0,0.4,0.2\n");
    EXPECT_TRUE(Near(4, 4, kRed, 40));
    EXPECT_TRUE(Near(36, 4, kGreen, 40));
}

TEST_F(ImageLine, MissingDamagedAndMislabelledFiles)
{
    ASSERT_TRUE(WriteTestFile(File("broken.png"), QByteArray("\x89PNG\r\n\x1A\nrubbish", 15)));
    QStringList log = Draw("IMAGE=1,gone.png,0,0,0.2,0.2\nIMAGE=1,broken.png,0,0,0.2,0.2\n"
                           "IMAGE=1,\"sub/gone.png\",0,0,0.2,0.2\n");
    EXPECT_TRUE(log.contains(QStringLiteral("5: Missing image file <gone.png>"))) << log.join('\n').toStdString();
    // A missing file in a folder is named with its folder.
    EXPECT_TRUE(log.contains(QStringLiteral("7: Missing image file <sub/gone.png>"))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("6: Image corrupted <") + File("broken.png") + QLatin1Char('>')))
        << log.join('\n').toStdString();
    EXPECT_TRUE(Near(5, 5, kWhite));
    // A PNG named .jpg is read as the PNG it is, with its alpha.
    Write("png.jpg", WithArea(Filled(20, 10, qRgba(0, 0, 255, 0)), QRect(0, 0, 10, 10), qRgb(255, 0, 0)), "png");
    log = Draw("IMAGE=1,png.jpg,0,0,0.2,0.1\n");
    EXPECT_TRUE(log.contains(QStringLiteral("5: Warning: image <") + File("png.jpg")
                             + QStringLiteral("> is actually in .png format")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(Near(5, 5, kRed));
    EXPECT_TRUE(Near(15, 5, kWhite));
    // An empty name is no error.
    log = Draw("IMAGE=1,\"\",0,0,0.2,0.1\n");
    EXPECT_FALSE(log.join('\n').contains(QStringLiteral("Missing")));
}

TEST_F(ImageLine, AFileIsFoundByItsNameInAnyCaseAndInTheWorkingFolder)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pics")));
    Write("Pics/Red.PNG", Filled(10, 10, qRgb(255, 0, 0)), "png");
    Write("back.png", Filled(10, 10, qRgb(0, 0, 255)), "png");
    const QStringList log = Draw("IMAGE=1,pics\\red.png,0,0,0.1,0.1\nIMAGE=1,nowhere/back.png,0.2,0,0.1,0.1\n");
    EXPECT_TRUE(Near(5, 5, kRed)) << log.join('\n').toStdString();
    EXPECT_TRUE(Near(25, 5, kBlue)) << log.join('\n').toStdString();
}

TEST_F(ImageLine, APictureOnEveryCardIsDecodedOnce)
{
    Write("photo.jpg", QuarterPicture(120, 80), "jpeg");
    Write("icon.png", QuarterPicture(16, 16), "png");
    const std::uint64_t before = TPictureCache::Shared().Decodes();
    Build(QStringLiteral("CARDS=540\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n"
                         "IMAGE=1-540,photo.jpg,0,0,0.5,0.5,0,P\nIMAGE=1-540,icon.png,0.5,0.5,0.3,0.3\n"));
    EXPECT_EQ(deck.CardStore.CardCount(), 540);
    EXPECT_EQ(TPictureCache::Shared().Decodes() - before, 2u);
    // Changed on disk, the picture is decoded again at the next build.
    QFile::remove(File("icon.png"));
    Write("icon.png", QuarterPicture(8, 8), "png");
    QFile touched(File("icon.png"));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    const std::uint64_t again = TPictureCache::Shared().Decodes();
    engine.Build(deck, WholeDeck());
    EXPECT_EQ(TPictureCache::Shared().Decodes() - again, 2u);
}

TEST_F(ImageLine, EveryFormatDrawsOnTheCard)
{
    const struct {
        const char* File;
        const char* Format;
        int Tolerance;
    } cases[] = {{"a.bmp", "bmp", 0},   {"a.gif", "gif", 0},   {"a.tif", "tiff", 0},
                 {"a.webp", "webp", 0}, {"a.jpg", "jpeg", 12}, {"a.png", "png", 0}};
    for (const auto& c : cases) {
        Write(QLatin1String(c.File), QuarterPicture(20, 20), c.Format);
        Draw(QStringLiteral("IMAGE=1,%1,0,0,0.4,0.4\n").arg(QLatin1String(c.File)));
        EXPECT_TRUE(Near(5, 5, kRed, c.Tolerance)) << c.File;
        EXPECT_TRUE(Near(35, 35, kYellow, c.Tolerance)) << c.File;
    }
    ASSERT_TRUE(WriteSvgFile(File("a.svg"), 20, 20));
    Draw("PAGE=21,29.7,PORTRAIT,HV,#00FF00\nIMAGE=1,a.svg,0,0,0.4,0.4\nIMAGE=1,a.svg,0.5,0,0.4,0.4,0,N\n");
    EXPECT_TRUE(Near(5, 5, kRed));
    EXPECT_TRUE(Near(35, 5, kWhite));
    EXPECT_TRUE(Near(85, 5, kGreen));
    ASSERT_TRUE(WritePdfFile(File("a.pdf"), 72, 72));
    Draw("IMAGE=1,a.pdf,0,0,0.4,0.4\n");
    EXPECT_TRUE(Near(5, 5, kBlue, 2));
    EXPECT_TRUE(Near(35, 5, kWhite, 2));
}

TEST_F(ImageLine, APictureAtAWebAddressIsFetchedOnceIntoTheDecksFolder)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    QByteArray png;
    {
        const QString scratch = File(QStringLiteral("scratch.png"));
        ASSERT_TRUE(WritePictureFile(scratch, Filled(10, 10, qRgb(0, 0, 255)), "png"));
        png = ReadTestFile(scratch);
    }
    server.Set(QStringLiteral("/pics/web.png"), {200, png, {}});
    const QString url = server.Url(QStringLiteral("/pics/web.png"));
    const QStringList log = Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\nIMAGE=1-2,") + url
                                  + QStringLiteral(",0,0,0.1,0.1\n"));
    EXPECT_TRUE(log.contains(QStringLiteral("5: Downloading image <web.png>...")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("5: Using downloaded image <") + File("web.png") + QLatin1Char('>')))
        << log.join('\n').toStdString();
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(Near(5, 5, kBlue, 0, 1));
    EXPECT_TRUE(Near(5, 5, kBlue, 0, 2));
}

TEST_F(ImageLine, TexturesPlacementsAndSplitsThroughTheLine)
{
    // A 20 x 20 picture: red, green / blue, yellow quarters.
    Write("q.png", QuarterPicture(20, 20), "png");
    const struct {
        const char* Line;
        std::vector<TImageSpot> Spots;
    } cases[] = {
        // Tiles of 20 x 20 pixels repeat the picture over the rectangle.
        {"IMAGE=1,q.png,0,0,0.8,0.4,0,X,,0.2,0.2",
         {{5, 5, kRed}, {15, 5, kGreen}, {25, 5, kRed}, {75, 35, kYellow}, {45, 15, kBlue}, {90, 5, kWhite}}},
        // Drawn at 40 x 40 pixels with its centre in the middle of the card.
        {"IMAGE=1,q.png,0,0,1,1,0,,,,,,,0.4,0.4",
         {{35, 35, kRed}, {65, 35, kGreen}, {35, 65, kBlue}, {65, 65, kYellow}, {10, 10, kWhite}, {90, 90, kWhite}}},
        // Centred at a quarter across and three quarters down.
        {"IMAGE=1,q.png,0,0,1,1,0,,,,,,,0.2,0.2,25,75",
         {{20, 70, kRed}, {30, 70, kGreen}, {20, 80, kBlue}, {30, 80, kYellow}, {50, 50, kWhite}}},
        // Cut in the middle, the halves at the ends, the gap filled with
        // strips from next to the cut.
        {"IMAGE=1,q.png,0,0,1,0.2,0,,,,,,,0.2,0.2,-50,50",
         {{3, 5, kRed}, {30, 5, kRed}, {70, 5, kGreen}, {97, 5, kGreen}, {30, 15, kBlue}, {70, 15, kYellow}}},
    };
    for (const auto& c : cases) {
        Draw(QLatin1String(c.Line) + QLatin1Char('\n'));
        EXPECT_SPOTS(c.Spots, 0, c.Line);
    }
}

TEST_F(ImageLine, GreyDrawsThePictureWithoutColour)
{
    Write("q.png", QuarterPicture(20, 20), "png");
    Draw("IMAGE=1,q.png,0,0,0.2,0.2,0,G\n");
    for (const TImageSpot& s : {TImageSpot{5, 5, 0}, TImageSpot{15, 5, 0}, TImageSpot{5, 15, 0}, TImageSpot{15, 15, 0}}) {
        const unsigned p = Pixel(1, s.X, s.Y) & 0xFFFFFFu;
        EXPECT_EQ(p >> 16, (p >> 8) & 0xFF) << s.X << "," << s.Y;
        EXPECT_EQ(p >> 16, p & 0xFF) << s.X << "," << s.Y;
        EXPECT_NE(p, kWhite) << s.X << "," << s.Y;
    }
}

TEST_F(ImageLine, KeyColourAndPngAlphaTogetherShowTheirHint)
{
    Write("q.png", QuarterPicture(10, 10), "png");
    THintView& hints = host.Window<THintView>();
    hints.SetHintsEnabled(true);
    Draw("IMAGE=1,q.png,0,0,0.1,0.1,0,T\n");
    EXPECT_FALSE(hints.ShownHints().contains(18));
    Draw("IMAGE=1,q.png,0,0,0.1,0.1,0,TN\n");
    EXPECT_TRUE(hints.ShownHints().contains(18));
}

} // namespace
