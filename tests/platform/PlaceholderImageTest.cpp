/*
 * Has placeholder pictures written into a temporary folder and reads them back with Qt to check
 * format, size, fill colour and drawn name. Colours are passed with red in the low byte, while a
 * QRgb has blue there, so expected pixels are spelled out with qRgb() and not taken from the
 * constants.
 */
#include "platform/PlaceholderImage.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Colour values keep red in the low byte.
constexpr quint32 fill = 0x00336699;  // red 0x99, green 0x66, blue 0x33
// White reads the same in either byte order.
constexpr quint32 ink = 0x00FFFFFF;

// Compares channel by channel and ignores alpha; with tolerance 8 a red of 153 accepts 145 to 161.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct TFormatCase {
    const char* name;
    const char* format;
    int tolerance;
};

class PlaceholderFormatTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(PlaceholderFormatTest, WritesAFilledSquareInTheFormatOfTheExtension)
{
    QTemporaryDir dir;
    const TFormatCase& c = GetParam();
    const QString file = dir.filePath(c.name);
    ASSERT_TRUE(CreatePlaceholderImage(file, false, ink, fill));
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray(c.format));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(300, 300));
    // No name is drawn in this test, so the centre shows the plain fill.
    EXPECT_TRUE(near(image.pixel(150, 150), qRgb(0x99, 0x66, 0x33), c.tolerance));
}

// JPEG is lossy and gets a tolerance, the others must match exactly; b.JPG also covers an
// extension in capitals.
INSTANTIATE_TEST_SUITE_P(Formats, PlaceholderFormatTest,
    ::testing::Values(TFormatCase{"a.bmp", "bmp", 0}, TFormatCase{"b.JPG", "jpeg", 8},
        TFormatCase{"c.jpeg", "jpeg", 8}, TFormatCase{"d.png", "png", 0}, TFormatCase{"e.gif", "gif", 0}));

TEST(PlaceholderImage, TheNameIsWrittenInTheTextColour)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("missing card.png");
    ASSERT_TRUE(CreatePlaceholderImage(file, true, ink, fill));
    const QImage image(file);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Each comparison adds 0 or 1, so edge pixels blended with the fill do not count.
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) == qRgb(255, 255, 255);
    }
    EXPECT_GT(inked, 1000);
    // The text fills the picture down to its lower part.
    bool lowerInked = false;
    for (int x = 0; x < 300 && !lowerInked; ++x)
        for (int y = 250; y < 300 && !lowerInked; ++y)
            lowerInked = image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(lowerInked);
}

TEST(PlaceholderImage, TheTextIsTheFileNameWithoutFolderOrExtension)
{
    // The same name deep in folders draws the same picture as beside them;
    // an extension or a folder in the text would change the pixels.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("cards of the deck/backs"));
    const QString deep = dir.filePath("cards of the deck/backs/missing card.png");
    // Within this test the variable hides the function near() above.
    const QString near = dir.filePath("missing card.png");
    const QString other = dir.filePath("missing card x.png");
    for (const QString& file : {deep, near, other})
        ASSERT_TRUE(CreatePlaceholderImage(file, true, ink, fill));
    EXPECT_EQ(QImage(deep), QImage(near));
    // Shows that a changed name does change the pixels, without which the equality above would
    // prove little.
    EXPECT_NE(QImage(other), QImage(near));
}

TEST(PlaceholderImage, RefusesUnknownExtensionsAndMissingFolders)
{
    QTemporaryDir dir;
    EXPECT_FALSE(CreatePlaceholderImage(dir.filePath("a.tif"), false, ink, fill));
    EXPECT_FALSE(CreatePlaceholderImage(dir.filePath("noext"), false, ink, fill));
    // The extension is a known one, so the refusal comes from the folder, which is not created on
    // demand.
    EXPECT_FALSE(CreatePlaceholderImage(dir.filePath("no/folder/a.png"), false, ink, fill));
}

} // namespace
