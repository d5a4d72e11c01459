// The game-icons renderer with a stand-in font: DejaVu Sans renamed to the
// game-icons family, and an icon list of two of its shapes made by the test.
// The pictures are read back: size, resolution, the alpha of each pixel,
// the outline, where the glyph stands, and what happens without the font.
#include "text/GameIconRenderer.h"

#include "labels/FunctionServices.h"
#include "labels/FunctionTestSupport.h"
#include "platform/PngFile.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Overwrites two bytes in place, high byte first, as font files store their numbers. The array
// must already reach beyond them, since nothing grows it here.
void PutU16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToBigEndian(value, bytes.data() + at);
}

// The same for four bytes, used for the offset and length in a font's table directory.
void PutU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

// A naming table that calls the font "game-icons-net" (Windows, English).
QByteArray GameIconsNameTable()
{
    // The table is a header of 6 bytes, one record of 12 bytes per name, then the strings. The
    // numbers 1, 2, 4 and 6 stand for family, style, full name and PostScript name; all but the
    // style carry the family name, so a lookup by either kind of name finds the same font.
    const QString family = QString::fromLatin1(kGameIconsFamily);
    const std::pair<quint16, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, family}};
    const quint16 count = quint16(std::size(names));
    QByteArray table(6 + 12 * count, '\0');
    PutU16(table, 2, count);
    // Where the strings begin: 6 + 12 x 4 = 54. It has to be the size of header and records alone,
    // and the strings are therefore gathered in an array of their own.
    PutU16(table, 4, quint16(table.size()));
    QByteArray strings;
    for (quint16 i = 0; i < count; ++i) {
        QByteArray text;
        // Windows names are UTF-16 with the high byte first, two bytes per letter here, so
        // "Regular" takes 14 bytes.
        for (const QChar c : names[i].second) {
            text.append(char(c.unicode() >> 8));
            text.append(char(c.unicode() & 0xFF));
        }
        const qsizetype record = 6 + 12 * i;
        // Platform 3, encoding 1 and language 0x409 mean Windows, Unicode and US English.
        PutU16(table, record, 3);
        PutU16(table, record + 2, 1);
        PutU16(table, record + 4, 0x409);
        PutU16(table, record + 6, names[i].first);
        PutU16(table, record + 8, quint16(text.size()));
        // The offset counts from the start of the strings and must be taken before the text is
        // appended. With 28 bytes for game-icons-net, "Regular" starts at 28 and the next name at
        // 42.
        PutU16(table, record + 10, quint16(strings.size()));
        strings += text;
    }
    return table + strings;
}

// DejaVu Sans with its naming table replaced by one at the end of the file.
QByteArray GameIconsStandInFont()
{
    QByteArray font = ReadTestFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Without a full header there is no table count to read. The empty result makes the
    // registration return -1, which SetUp reports.
    if (font.size() < 12)
        return {};
    const quint16 tables = qFromBigEndian<quint16>(font.constData() + 4);
    // Font tables start at multiples of four, so the file is filled up before its size becomes the
    // offset of the new table.
    while (font.size() % 4 != 0)
        font.append('\0');
    const QByteArray name = GameIconsNameTable();
    for (quint16 t = 0; t < tables; ++t) {
        // The directory follows the header of 12 bytes with 16 bytes per table: tag, checksum,
        // offset and length. Offset and length are therefore at 8 and 12 within the record.
        const qsizetype record = 12 + 16 * t;
        if (font.mid(record, 4) != "name")
            continue;
        // The record is pointed at the end of the file, where the new table is then appended. No
        // other table moves, so the other offsets stay valid, and the old names merely lose their
        // reference.
        PutU32(font, record + 8, quint32(font.size()));
        PutU32(font, record + 12, quint32(name.size()));
        return font + name;
    }
    return {};
}

// The font is registered once for the whole suite, while the program folder with its icon list and
// the output folder are new for each test. A test may therefore delete the list without harm to
// the next one. Removing the font at the end of the suite is what the last test below relies on.
class GameIconRenderer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fontId = QFontDatabase::addApplicationFontFromData(GameIconsStandInFont());
    }
    static void TearDownTestSuite() { QFontDatabase::removeApplicationFont(s_fontId); }

    void SetUp() override
    {
        // Stops each test at once if the font was not read or not registered, in place of failures
        // further on that would be harder to explain.
        ASSERT_GE(s_fontId, 0);
        ASSERT_TRUE(GameIconsFontInstalled());
        // Two icons: a square and a circle.
        ASSERT_TRUE(WriteTestFile(program.FilePath(QString::fromLatin1(kGameIconsListFile)),
                                  "HTMLKEY=,(dice-six),\"&#x25A0;\",gameicons\r\n"
                                  "HTMLKEY=,(round),\"&#9679;\",gameicons\r\n"));
    }

    TIconRequest Request(const QString& code, int size = 64) const
    {
        // The file name holds code and size, so requests that differ in either do not overwrite
        // each other. A test that draws the same code and size twice has to set File itself.
        TIconRequest request;
        request.File = folder.filePath(code + QStringLiteral("_%1.png").arg(size));
        request.Code = code;
        request.Size = size;
        request.Color = QStringLiteral("#FF0000");
        return request;
    }

    static int s_fontId;
    ProgramFolderScope program;
    QTemporaryDir folder;
};

int GameIconRenderer::s_fontId = -1;

// The rows and columns the glyph's ink covers: top, bottom, left, right.
std::array<int, 4> InkBox(const QImage& image)
{
    // Starts inside out, so the first inked pixel sets all four sides. For a picture without ink
    // the box stays that way, with -1 as bottom and right. Pixels count as ink from half opacity
    // up, which leaves out the faint part of the edge.
    std::array<int, 4> box{image.height(), -1, image.width(), -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 127) {
                box = {std::min(box[0], y), std::max(box[1], y), std::min(box[2], x), std::max(box[3], x)};
            }
    return box;
}

TEST_F(GameIconRenderer, AlphaFollowsTheDistancesToWhiteAndTheColour)
{
    const TIconRequest request = Request(QStringLiteral("dice-six"));
    ASSERT_EQ(RenderIconPng(request), TIconResult::Written);
    const QImage image(request.File);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(ReadPngDpi(request.File), 300);
    EXPECT_EQ(image.pixel(32, 32), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = image.pixel(x, y);
            // Squared distances of the stored colour to white and to the red asked for. Pure red
            // gives alpha 255 and white gives 0; for (255, 64, 64) they are 72962 and 8192, and
            // 255 x 72962 / 81154 rounds to 229. The sum cannot be zero, because no pixel is white
            // and red at once.
            const double toWhite = std::pow(255 - qRed(p), 2) + std::pow(255 - qGreen(p), 2) + std::pow(255 - qBlue(p), 2);
            const double toColour = std::pow(255 - qRed(p), 2) + std::pow(qGreen(p), 2) + std::pow(qBlue(p), 2);
            const int alpha = int(std::nearbyint(255 * toWhite / (toWhite + toColour)));
            ASSERT_EQ(qAlpha(p), alpha) << x << "," << y;
            partial += qAlpha(p) > 0 && qAlpha(p) < 255;
        }
    // The anti-aliased edge fades.
    EXPECT_GT(partial, 0);
}

TEST_F(GameIconRenderer, CodesSelectIconsByNameOrNumber)
{
    // A refused code gives a null image. Two null images compare as equal, so the two references
    // are checked for null before anything is compared with them.
    const auto render = [&](const QString& code) {
        const TIconRequest request = Request(code);
        return RenderIconPng(request) == TIconResult::Written ? QImage(request.File) : QImage();
    };
    const QImage square = render(QStringLiteral("dice-six"));
    // Written in capitals although the list has it in small letters: names are matched without
    // regard to case.
    const QImage round = render(QStringLiteral("ROUND"));
    ASSERT_FALSE(square.isNull());
    ASSERT_FALSE(round.isNull());
    EXPECT_NE(square, round);
    EXPECT_EQ(render(QStringLiteral("1")), square);
    EXPECT_EQ(render(QStringLiteral("2")), round);
    // One above the count starts again at the first.
    EXPECT_EQ(render(QStringLiteral("3")), square);
    for (const char* code : {"0", "-1", "nosuch"}) {
        const TIconRequest request = Request(QLatin1String(code));
        EXPECT_EQ(RenderIconPng(request), TIconResult::NoIcon) << code;
        // Each code has a file name of its own, so a picture drawn earlier in this test cannot be
        // mistaken for one of these.
        EXPECT_FALSE(QFileInfo::exists(request.File)) << code;
    }
}

TEST_F(GameIconRenderer, TheGlyphIsCentredAndShiftedByTheOffset)
{
    TIconRequest shifted = Request(QStringLiteral("dice-six"), 256);
    ASSERT_EQ(RenderIconPng(shifted), TIconResult::Written);
    TIconRequest centred = shifted;
    // The copy differs in offset and file alone, and the new file name keeps the first picture
    // from being replaced before it is measured.
    centred.Offset = 8;
    centred.File = folder.filePath(QStringLiteral("centred.png"));
    ASSERT_EQ(RenderIconPng(centred), TIconResult::Written);
    const std::array<int, 4> a = InkBox(QImage(shifted.File));
    const std::array<int, 4> b = InkBox(QImage(centred.File));
    // Centred across; the offset 0 lifts the glyph by round(82 x 8 / 100) =
    // 7 CSS pixels, 7 x 300 / 96 = 21.875 pixels of the picture.
    EXPECT_LE(std::abs(b[2] - (255 - b[3])), 2);
    // Rows count downwards, so the lifted glyph has the smaller numbers. Top and bottom must move
    // alike, within one pixel because rows are whole and the shift is not.
    EXPECT_NEAR(b[0] - a[0], 21.875, 1);
    EXPECT_NEAR(b[1] - a[1], 21.875, 1);
}

TEST_F(GameIconRenderer, AnOutlineLeavesThePictureOpaque)
{
    TIconRequest request = Request(QStringLiteral("dice-six"));
    request.OutlineColor = QStringLiteral("#00FF00");
    request.Steps = 1;
    ASSERT_EQ(RenderIconPng(request), TIconResult::Written);
    const QImage image(request.File);
    EXPECT_FALSE(image.hasAlphaChannel());
    EXPECT_EQ(ReadPngDpi(request.File), 300);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(image.pixel(32, 32) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    // The edge is green, and a step thickens it by a pixel on either side.
    int greenRun = 0;
    // The row through the middle, from the left border to just before the centre, crosses the
    // outline once. Blended pixels do not count, only pure green ones.
    for (int x = 0; x < 32; ++x)
        greenRun += (image.pixel(x, 32) & 0xFFFFFFu) == 0x00FF00u;
    EXPECT_GE(greenRun, 3);
    TIconRequest thin = request;
    thin.Steps = -1;
    thin.File = folder.filePath(QStringLiteral("thin.png"));
    ASSERT_EQ(RenderIconPng(thin), TIconResult::Written);
    int thinRun = 0;
    const QImage thinImage(thin.File);
    for (int x = 0; x < 32; ++x)
        thinRun += (thinImage.pixel(x, 32) & 0xFFFFFFu) == 0x00FF00u;
    // Both runs are measured on the same row, so the check holds whatever the basic thickness of
    // the outline is.
    EXPECT_EQ(greenRun, thinRun + 2);
}

TEST_F(GameIconRenderer, WithoutTheIconListNothingIsDrawn)
{
    QFile::remove(program.FilePath(QString::fromLatin1(kGameIconsListFile)));
    const TIconRequest request = Request(QStringLiteral("dice-six"));
    // The font is still registered here; a missing list is reported with the same result as a
    // missing font.
    EXPECT_EQ(RenderIconPng(request), TIconResult::NoFont);
    EXPECT_FALSE(QFileInfo::exists(request.File));
}

// GAMEICONS through the renderer: the files it names are the pictures.
TEST_F(GameIconRenderer, GameIconsDrawsItsFiles)
{
    // Puts the real renderer behind GAMEICONS for as long as the scope lives, so it has to be
    // still there when Eval runs.
    const TFunctionServicesScope services{TFunctionServices{RenderIconPng, {}}};
    FunctionBench bench;
    // The pictures are expected in the folder of the deck, so the deck is given the temporary one.
    bench.Deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
    bench.Deck.EditScript(TestKey()).Folder = folder.path() + QLatin1Char('/');
    // Each element becomes a file named from the code in small letters, the colour and the size,
    // and the names are joined with a bar again.
    const QString result = bench.Eval(QStringLiteral("GAMEICONS(Dice-Six|round, #0000FF, 32)"));
    EXPECT_EQ(result, folder.filePath(QStringLiteral("dice-six_#0000FF_32.png")) + QLatin1Char('|')
                          + folder.filePath(QStringLiteral("round_#0000FF_32.png")));
    const QImage square(folder.filePath(QStringLiteral("dice-six_#0000FF_32.png")));
    EXPECT_EQ(square.size(), QSize(32, 32));
    EXPECT_EQ(square.pixel(16, 16), qRgba(0, 0, 255, 255));
    EXPECT_TRUE(bench.Messages().isEmpty());
}

// Last: the font removed, GAMEICONS gives empty elements and says why.
TEST(GameIconRendererWithoutFont, TheElementIsEmptyAndTheLogSaysWhy)
{
    // Holds only after the suite above has run and removed its font, so this test has to stay
    // behind it.
    ASSERT_FALSE(GameIconsFontInstalled());
    ProgramFolderScope program;
    // The list is there this time, so the missing font alone is the reason for the result.
    WriteTestFile(program.FilePath(QString::fromLatin1(kGameIconsListFile)),
                  "HTMLKEY=,(dice-six),\"&#x25A0;\",gameicons\n");
    QTemporaryDir folder;
    TIconRequest request;
    request.File = folder.filePath(QStringLiteral("x.png"));
    request.Code = QStringLiteral("dice-six");
    EXPECT_EQ(RenderIconPng(request), TIconResult::NoFont);
    const TFunctionServicesScope services{TFunctionServices{RenderIconPng, {}}};
    FunctionBench bench;
    bench.Deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
    // No file name is returned for a picture that was not drawn, and the single message is all
    // that tells the user why.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(dice-six)")), QString());
    EXPECT_EQ(bench.Messages(), QStringList(QStringLiteral("7: GAMEICONS: the game-icons font is not installed; "
                                                           "install it from the game-icons picker")));
}

} // namespace
