// Picture files as files: types by their first bytes and by name, load
// tests, sizes and resolutions, copies in the temporary folder, folder
// listings and the packing of pictures onto sheets.
#include "PictureTestSupport.h"

#include "platform/PathSafety.h"
#include "platform/BmpFile.h"
#include "platform/ImagePacking.h"
#include "platform/JpegFile.h"
#include "platform/PictureFiles.h"
#include "platform/PlaceholderImage.h"
#include "platform/PngFile.h"
#include "platform/TempFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each head is written to a file without an extension, so the bytes alone can decide the type. The
// expected type is an extension with its dot, or empty when the content is not recognised.
TEST(PictureFiles, TypeBySignature)
{
    // Heads with NUL bytes give their length, because a QByteArray made from a plain literal stops
    // at the first NUL: "II*\0rest" would shrink to three bytes. The near misses mark the limits:
    // RIFF also needs WEBP at offset 8, a bare "RIFF" ends before that offset, and six of the
    // eight PNG signature bytes are not enough.
    const struct {
        QByteArray Head;
        const char* Type;
    } cases[] = {
        {QByteArray("II*\0rest", 8), ".tif"},
        {QByteArray("MM\0*rest", 8), ".tif"},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), ".webp"},
        {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), ""},
        {QByteArray("RIFF"), ""},
        {QByteArray("BMxx"), ".bmp"},
        {QByteArray("\x89PNG\r\n\x1a\nIHDR", 12), ".png"},
        {QByteArray("\x89PNG\r\n", 6), ""},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ".jpg"},
        {QByteArray("GIF89a"), ".gif"},
        {QByteArray("<html>"), ""},
        {QByteArray(), ""},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("x"));
        ASSERT_TRUE(WriteTestFile(file, c.Head));
        // The head is printed as hex on a failure, since several contain NUL or unprintable bytes.
        EXPECT_EQ(ImageTypeBySignature(file), QString::fromLatin1(c.Type)) << c.Head.toHex().constData();
    }
    // A file that does not exist gives the same empty answer as unknown content, not an error.
    EXPECT_TRUE(ImageTypeBySignature(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// The file is renamed by its content, and the caller must go on with the returned path, since the
// old name may no longer exist.
TEST(PictureFiles, ADownloadWithoutExtensionGetsTheOneItsContentShows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture"));
    ASSERT_TRUE(WriteTestFile(file, QByteArray("\x89PNG\r\n\x1a\n....", 12)));
    // A file already holds the target name. The rename has to replace it: afterwards picture.png
    // starts with the PNG signature and no longer reads "older".
    ASSERT_TRUE(WriteTestFile(file + QStringLiteral(".png"), "older"));
    EXPECT_EQ(FixImageExtension(file), file + QStringLiteral(".png"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(ReadTestFile(file + QStringLiteral(".png")).startsWith("\x89PNG"));
    // Content of no known type leaves both the name and the file as they were, so the returned
    // path equals the one passed in.
    const QString text = dir.filePath(QStringLiteral("text"));
    ASSERT_TRUE(WriteTestFile(text, "hello"));
    EXPECT_EQ(FixImageExtension(text), text);
    EXPECT_EQ(ReadFileBytes(text), "hello");
    EXPECT_TRUE(ReadFileBytes(dir.filePath(QStringLiteral("none"))).isEmpty());
}

// The tests go by the name alone, as no file is created here, and ignore case, as a.PNG and
// data.CSV show. Names with wildcards are not picture names, and a dot in a folder name does not
// count: folder.png/file has no extension.
TEST(PictureFiles, NamesAndExtensions)
{
    // The spreadsheet columns nest: book.xlsm is a sheet, an Excel file and an xlsx file, book.xls
    // stops at Excel, and book.ods is a sheet but not Excel. TIFF counts as a picture only when
    // the second argument of IsImageFileName is true.
    const struct {
        const char* Name;
        bool Image;
        bool ImageOrTiff;
        bool Text;
        bool Sheet;
        bool Excel;
        bool Xlsx;
        bool Ods;
        bool Conn;
    } cases[] = {
        {"a.PNG", true, true, false, false, false, false, false, false},
        {"a.jpeg", true, true, false, false, false, false, false, false},
        {"a.tiff", false, true, false, false, false, false, false, false},
        {"*.png", false, false, false, false, false, false, false, false},
        {"a?.gif", false, false, false, false, false, false, false, false},
        {"data.CSV", false, false, true, false, false, false, false, false},
        {"book.xlsm", false, false, false, true, true, true, false, false},
        {"book.xls", false, false, false, true, true, false, false, false},
        {"book.ods", false, false, false, true, false, false, true, false},
        {"db.conn", false, false, false, false, false, false, false, true},
        {"folder.png/file", false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(IsImageFileName(name, false), c.Image) << c.Name;
        EXPECT_EQ(IsImageFileName(name, true), c.ImageOrTiff) << c.Name;
        EXPECT_EQ(IsTextDataFile(name), c.Text) << c.Name;
        EXPECT_EQ(IsSpreadsheetFile(name), c.Sheet) << c.Name;
        EXPECT_EQ(IsExcelFile(name), c.Excel) << c.Name;
        EXPECT_EQ(IsXlsxFile(name), c.Xlsx) << c.Name;
        EXPECT_EQ(IsOdsFile(name), c.Ods) << c.Name;
        EXPECT_EQ(IsConnFile(name), c.Conn) << c.Name;
    }
    // The order of the arguments matters: the long spelling first matches the short one second,
    // but .jpg followed by .jpeg does not match.
    EXPECT_TRUE(ImageExtMatches(QStringLiteral(".jpeg"), QStringLiteral(".jpg")));
    EXPECT_TRUE(ImageExtMatches(QStringLiteral(".tiff"), QStringLiteral(".tif")));
    EXPECT_FALSE(ImageExtMatches(QStringLiteral(".jpg"), QStringLiteral(".jpeg")));
    EXPECT_FALSE(ImageExtMatches(QStringLiteral(".png"), QStringLiteral(".jpg")));
}

TEST(PictureFiles, LoadTestsSizesAndResolutions)
{
    QTemporaryDir dir;
    const QImage picture = ManyColours(30, 20, false);
    TPngOptions png;
    png.Dpi = 150;
    ASSERT_TRUE(WritePng(picture, dir.filePath(QStringLiteral("a.png")), png));
    ASSERT_TRUE(WriteBmp(picture, dir.filePath(QStringLiteral("a.bmp")), 200));
    TJpegOptions jpeg;
    jpeg.Dpi = 72;
    ASSERT_TRUE(WriteJpeg(picture, dir.filePath(QStringLiteral("a.jpg")), jpeg));
    // The options are used again with the resolution back at 0, so the 400 read back below must
    // come from WriteJpegDpi, which stamps the finished file.
    jpeg.Dpi = 0;
    jpeg.ColorSpace = TJpegColorSpace::Cmyk;
    ASSERT_TRUE(WriteJpeg(picture, dir.filePath(QStringLiteral("exif.jpg")), jpeg));
    ASSERT_TRUE(WriteJpegDpi(dir.filePath(QStringLiteral("exif.jpg")), 400, 400));
    // The signature is complete but no chunk follows, so a load test that looked no further than
    // the first bytes would accept this file.
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("broken.png")), "\x89PNG\r\n\x1a\nbroken"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("notes.txt")), "text"));

    // notes.txt counts as valid although it holds no picture, while a damaged or absent .png does
    // not. Where no size can be read the answer is QSize(0, 0), which differs from a default
    // QSize() of -1 by -1.
    const struct {
        const char* Name;
        bool Valid;
        int Dpi;
        QSize Size;
    } cases[] = {
        {"a.png", true, 150, QSize(30, 20)},    {"a.bmp", true, 200, QSize(30, 20)},
        {"a.jpg", true, 72, QSize(30, 20)},     {"exif.jpg", true, 400, QSize(30, 20)},
        {"broken.png", false, 0, QSize(0, 0)},  {"notes.txt", true, 0, QSize(0, 0)},
        {"missing.png", false, 0, QSize(0, 0)},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        EXPECT_EQ(IsValidImageFile(file), c.Valid) << c.Name;
        EXPECT_EQ(ReadImageDpi(file), c.Dpi) << c.Name;
        EXPECT_EQ(GetImageFileSize(file), c.Size) << c.Name;
    }
}

TEST(PictureFiles, CopiesInTheTemporaryFolder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(WriteTestFile(file, "12345"));
    // The copy's name is the prefix followed by the file's own name, so card.png becomes
    // qltest_card.png.
    const QString copy = CopyFileToTemp(file, QStringLiteral("qltest_"));
    EXPECT_EQ(copy, TempPath(QStringLiteral("qltest_card.png")));
    EXPECT_EQ(ReadTestFile(copy), "12345");
    // A copy of the same size is kept as it is.
    ASSERT_TRUE(WriteTestFile(file, "abcde"));
    // "abcde" is as long as "12345", so the existing copy stays although the content has changed.
    // A caller that needs fresh content cannot rely on this call when the length is the same.
    CopyFileToTemp(file, QStringLiteral("qltest_"));
    EXPECT_EQ(ReadTestFile(copy), "12345");
    // The new extension gives a target that does not exist yet, so this copy does take the current
    // content, "abcde".
    const QString renamed = CopyFileToTempAs(file, QStringLiteral(".bmp"), QStringLiteral("qltest_"));
    EXPECT_EQ(renamed, TempPath(QStringLiteral("qltest_card.bmp")));
    EXPECT_EQ(ReadTestFile(renamed), "abcde");
    // The copies lie outside the QTemporaryDir and are not removed with it. A leftover of five
    // bytes would be kept by the next run, which would then pass without copying anything.
    QFile::remove(copy);
    QFile::remove(renamed);
}

// The numbers of a TImageData are left, top, width, height and page. Packing returns the count of
// sheets and fills the second list with the placed pictures, whose pages count from 1.
TEST(ImagePacking, TheExampleSheetsAndTheirKeys)
{
    // On sheets of 100 by 100, a takes the corner of page 1 and leaves 40 beside it and 40 below.
    // b needs 60 both ways and opens page 2, while c fits beside a at left 60. The last picture is
    // 101 wide, fits no sheet and is left out, hence three placed out of four.
    const QList<TImageData> pictures = {TImageData(QStringLiteral("a"), 0, 0, 60, 60, 0),
                                        TImageData(QStringLiteral("b"), 0, 0, 60, 60, 0),
                                        TImageData(QStringLiteral("c"), 0, 0, 40, 40, 0),
                                        TImageData(QStringLiteral("huge"), 0, 0, 101, 10, 0)};
    QList<TImageData> placed;
    EXPECT_EQ(PackImagesOnSheets(pictures, placed, 100, 100, true), 2);
    ASSERT_EQ(placed.size(), 3);
    const struct {
        const char* Name;
        int Page, Left, Top;
    } expected[] = {{"a", 1, 0, 0}, {"b", 2, 0, 0}, {"c", 1, 60, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(placed[i].FileName, QString::fromLatin1(expected[i].Name));
        EXPECT_EQ(placed[i].Page, expected[i].Page) << i;
        EXPECT_EQ(placed[i].Left, expected[i].Left) << i;
        EXPECT_EQ(placed[i].Top, expected[i].Top) << i;
    }
    // Without split, the space below the first picture keeps its width.
    placed.clear();
    // Below a, a strip 40 high is left. Without split it is as wide as a, 60, so the picture 100
    // wide needs a second sheet. With split the strip spans the full 100, and c lands at top 60 on
    // the same sheet.
    const QList<TImageData> two = {TImageData(QStringLiteral("a"), 0, 0, 60, 60, 0),
                                   TImageData(QStringLiteral("c"), 0, 0, 100, 40, 0)};
    EXPECT_EQ(PackImagesOnSheets(two, placed, 100, 100, false), 2);
    placed.clear();
    EXPECT_EQ(PackImagesOnSheets(two, placed, 100, 100, true), 1);
    EXPECT_EQ(placed[1].Top, 60);
    placed.clear();
    // No pictures need no sheet, so the count is 0, not 1.
    EXPECT_EQ(PackImagesOnSheets({}, placed, 100, 100, true), 0);

    // Mirroring measures from the opposite edge of the sheet. The odd width 31 counts as 30,
    // giving left 60, while the even height 40 counts in full, giving top 140.
    QList<TImageData> mirrored = {TImageData(QStringLiteral("a"), 10, 20, 31, 40, 1)};
    MirrorPackedImages(mirrored, 100, 200, true, true);
    EXPECT_EQ(mirrored[0].Left, 100 - 10 - 30);
    EXPECT_EQ(mirrored[0].Top, 200 - 20 - 40);
    // With both directions off nothing moves. A second mirroring would have taken left from 60
    // back to 10.
    MirrorPackedImages(mirrored, 100, 200, false, false);
    EXPECT_EQ(mirrored[0].Left, 60);

    // The key starts with 100000000 - 250 = 99999750, so a taller picture has a smaller key and an
    // ascending sort puts it first. The file name without its folder follows and settles equal
    // heights.
    EXPECT_EQ(HeightSortKey(250, QStringLiteral("/x/y/card.png")), QStringLiteral("99999750card.png"));
    // Page, top and left follow one another in eight digits each, so comparing the text orders the
    // rectangles by page, then from top to bottom, then from left to right.
    EXPECT_EQ(FreeRectKey(TImageData(QString(), 3, 2, 9, 9, 1)), QStringLiteral("000000010000000200000003"));
}

// The first two join side by side into 17 by 5, and only then does the third, 17 wide, share a
// whole edge and make 17 by 8. One join can thus make the next possible. The fourth would fit
// below but lies on page 2, and pages are never joined.
TEST(ImagePacking, FreeRectanglesThatShareAnEdgeAreJoined)
{
    QList<TImageData> rects = {TImageData(QString(), 0, 0, 10, 5, 1), TImageData(QString(), 10, 0, 7, 5, 1),
                               TImageData(QString(), 0, 5, 17, 3, 1), TImageData(QString(), 0, 8, 17, 3, 2)};
    MergeFreeRects(rects);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].Width, 17);
    EXPECT_EQ(rects[0].Height, 8);
    EXPECT_EQ(rects[1].Page, 2);
}

TEST(ImagePacking, AFolderIsListedTallestFirstAtTheTargetResolution)
{
    QTemporaryDir dir;
    TPngOptions png;
    png.Dpi = 300;
    ASSERT_TRUE(WritePng(ManyColours(10, 20, false), dir.filePath(QStringLiteral("b.png")), png));
    ASSERT_TRUE(WritePng(ManyColours(40, 20, false), dir.filePath(QStringLiteral("a.PNG")), png));
    ASSERT_TRUE(WriteBmp(ManyColours(8, 60, false), dir.filePath(QStringLiteral("tall.bmp")), 600));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(WritePng(ManyColours(6, 6, false), dir.filePath(QStringLiteral("sub/s.png")), TPngOptions()));
    // This GIF is no more than a signature, and neither listing below counts it.
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("x.gif")), "GIF89a"));
    // The link leads back to the folder itself. A recursive listing that followed it would meet
    // the same pictures again, and the count of three below would fail.
    QFile::link(dir.path(), dir.filePath(QStringLiteral("sub/loop")));

    QList<TImageData> pictures;
    // At 150 DPI the heights are 15, 10 and 10, and the name decides between the equal ones: a.PNG
    // comes before b.png. The last argument is false, so sub is not entered.
    CollectFolderImages(dir.path(), QStringLiteral("*"), pictures, 150, false);
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_TRUE(pictures[0].FileName.endsWith(QStringLiteral("tall.bmp")));
    EXPECT_EQ(pictures[0].Height, 15); // 60 at 600 DPI is 15 at 150
    EXPECT_TRUE(pictures[1].FileName.endsWith(QStringLiteral("a.PNG")));
    EXPECT_EQ(pictures[1].Width, 20);
    EXPECT_TRUE(pictures[2].FileName.endsWith(QStringLiteral("b.png")));

    pictures.clear();
    // The pattern ignores case, since a.PNG is among the three, and the folder below is now
    // searched too. At 300 DPI the heights are 20, 20 and 6, which puts the picture from sub last.
    CollectFolderImages(dir.path(), QStringLiteral("*.png"), pictures, 300, true);
    ASSERT_EQ(pictures.size(), 3);
    // A file without resolution counts as 300 DPI.
    EXPECT_TRUE(pictures[2].FileName.endsWith(QStringLiteral("sub/s.png")));
    EXPECT_EQ(pictures[2].Width, 6);
}

TEST(PathInside, NamesAndPathsThatStayInside)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("out")));
    QFile::link(QStringLiteral("/tmp"), dir.filePath(QStringLiteral("out/escape")));
    // Folders that do not exist yet are accepted, and the folder itself counts as inside. The link
    // has to be resolved, as out/escape/a.png really lies in /tmp. "outside" merely begins with
    // the letters of "out", so a plain prefix comparison would be wrong.
    const struct {
        const char* Path;
        bool Inside;
    } paths[] = {{"out/a.png", true}, {"out/new/deeper/a.png", true}, {"out/../a.png", false},
                 {"out", true},       {"out/escape/a.png", false},    {"outside/a.png", false}};
    for (const auto& c : paths)
        EXPECT_EQ(InsideFolder(dir.filePath(QString::fromLatin1(c.Path)), dir.filePath(QStringLiteral("out")), true),
                  c.Inside)
            << c.Path;
    // These are judged as text. Windows forms such as a drive letter or a backslash are refused on
    // whatever platform the test runs, and so is an empty name. Two dots count as a step up only
    // when they are a whole part of the path, so a..b.png stays.
    const struct {
        const char* Name;
        bool Stays;
    } names[] = {{"a.png", true},     {"cards/a.png", true}, {"../a.png", false}, {"cards/../../a.png", false},
                 {"/etc/a", false},   {"C:\\a.png", false},  {"..\\a.png", false}, {"~/a.png", false},
                 {"a..b.png", true},  {"", false}};
    for (const auto& c : names)
        EXPECT_EQ(NameStaysInside(QString::fromLatin1(c.Name)), c.Stays) << c.Name;
}

TEST(PlaceholderImage, FoldersAreMadeOnlyInsideTheAllowedFolderAndTheResolutionIsStamped)
{
    QTemporaryDir dir;
    const QString inside = dir.filePath(QStringLiteral("deck/pictures/missing.png"));
    // Neither deck nor pictures exists yet. Without an allowed folder the call makes no folders
    // and fails, and with deck allowed the next call makes both.
    EXPECT_FALSE(CreatePlaceholderImage(inside, false, 0, 0xFFFFFF));
    EXPECT_TRUE(CreatePlaceholderImage(inside, false, 0, 0xFFFFFF, dir.filePath(QStringLiteral("deck"))));
    EXPECT_EQ(ReadPngDpi(inside), 96);
    const QString outside = dir.filePath(QStringLiteral("elsewhere/missing.png"));
    EXPECT_FALSE(CreatePlaceholderImage(outside, false, 0, 0xFFFFFF, dir.filePath(QStringLiteral("deck"))));
    // The refusal must come before anything is made, so not even the empty folder may be left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
    const QString bitmap = dir.filePath(QStringLiteral("deck/b.bmp"));
    // No allowed folder is passed here. This works because deck was made by the successful call
    // above, so the order of these steps matters.
    ASSERT_TRUE(CreatePlaceholderImage(bitmap, true, 0, 0xFFFFFF));
    EXPECT_EQ(ReadBmpDpi(bitmap), 96);
}

} // namespace
