// GAMEICONS drawing with the game-icons renderer and a font of the tests'
// own (tests/fixtures/fonts: the family "game-icons-net" with a square at
// U+E000 and a ring at U+E001), from an icon list the test writes: the
// files' names, sizes and resolution, and the alpha of their pixels.
#include "labels/FunctionServices.h"
#include "labels/FunctionTestSupport.h"

#include "platform/PngFile.h"
#include "support/ProgramFolderScope.h"
#include "text/GameIconRenderer.h"
#include "support/ScriptKey.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class GameIconsFont : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fontId = QFontDatabase::addApplicationFont(QStringLiteral(QUILLOR_FIXTURES_DIR "/fonts/game-icons-fixture.ttf"));
    }
    static void TearDownTestSuite() { QFontDatabase::removeApplicationFont(s_fontId); }

    void SetUp() override
    {
        ASSERT_GE(s_fontId, 0);
        ASSERT_TRUE(GameIconsFontInstalled());
        ASSERT_TRUE(WriteTestFile(program.FilePath(QString::fromLatin1(kGameIconsListFile)),
                                  "HTMLKEY=,(dice-six),\"&#xE000;\",gameicons\r\n"
                                  "HTMLKEY=,(ring),\"&#xE001;\",gameicons\r\n"));
        bench.Deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        bench.Deck.EditScript(TestKey()).Folder = folder.path() + QLatin1Char('/');
    }

    QString File(const QString& name) const { return folder.filePath(name); }

    static int s_fontId;
    ProgramFolderScope program;
    QTemporaryDir folder;
    TFunctionServicesScope services{TFunctionServices{RenderIconPng, {}}};
    FunctionBench bench;
};

int GameIconsFont::s_fontId = -1;

// The alpha a pixel of an icon of that colour must have: its distance to
// white against its distance to the colour.
int ExpectedAlpha(QRgb pixel, QRgb colour)
{
    const auto square = [](int a, int b) { return double(a - b) * double(a - b); };
    const double toWhite = square(255, qRed(pixel)) + square(255, qGreen(pixel)) + square(255, qBlue(pixel));
    const double toColour = square(qRed(colour), qRed(pixel)) + square(qGreen(colour), qGreen(pixel))
                            + square(qBlue(colour), qBlue(pixel));
    return toWhite + toColour == 0 ? 0 : int(std::nearbyint(255 * toWhite / (toWhite + toColour)));
}

TEST_F(GameIconsFont, IconsAreDrawnIntoTheFilesTheirValuesName)
{
    const QString result = bench.Eval(QStringLiteral("GAMEICONS(Dice-Six|ring, #FF0000, 64)"));
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
    const QString square = File(QStringLiteral("dice-six_#FF0000_64.png"));
    const QString ring = File(QStringLiteral("ring_#FF0000_64.png"));
    EXPECT_EQ(result, square + QLatin1Char('|') + ring);

    for (const QString& file : {square, ring}) {
        const QImage image(file);
        ASSERT_EQ(image.size(), QSize(64, 64)) << file.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(ReadPngDpi(file), 300);
        int partial = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_EQ(qAlpha(pixel), ExpectedAlpha(pixel, qRgb(255, 0, 0))) << x << "," << y;
                partial += qAlpha(pixel) > 0 && qAlpha(pixel) < 255;
            }
        // The anti-aliased edges fade.
        EXPECT_GT(partial, 0) << file.toStdString();
        // Outside the glyph nothing is left.
        EXPECT_EQ(qAlpha(image.pixel(0, 63)), 0);
        EXPECT_EQ(qAlpha(image.pixel(63, 63)), 0);
    }
    // The square is solid in its middle; the ring is open there and solid
    // in its band.
    const QImage solid(square);
    const QImage open(ring);
    EXPECT_EQ(solid.pixel(32, 25), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(open.pixel(32, 25)), 0);
    EXPECT_EQ(open.pixel(32, 7), qRgba(255, 0, 0, 255));
}

TEST_F(GameIconsFont, AnOutlinedIconIsOpaqueAndNamedAfterItsOutline)
{
    const QString result = bench.Eval(QStringLiteral("GAMEICONS(dice-six, #000000, 32, 10, #FFFFFF, 2)"));
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result, File(QStringLiteral("dice-six_#000000_32_10_#FFFFFF_3.png")));
    const QImage image(result);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(ReadPngDpi(result), 300);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    // A second call finds the file and draws nothing new.
    const QDateTime written = QFileInfo(result).lastModified();
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(dice-six, #000000, 32, 10, #FFFFFF, 2)")), result);
    EXPECT_EQ(QFileInfo(result).lastModified(), written);
}

} // namespace
