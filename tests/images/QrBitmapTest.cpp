// The QR symbol of a text as one pixel per module: its size with and
// without a quiet zone, its finder patterns, its colours, and the texts that
// give no symbol.
#include "images/QrBitmap.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kDark = 0xFF000000u;
constexpr QRgb kLight = 0xFFFFFFFFu;

// The finder pattern with its corner at (x, y): a dark ring of 7 x 7
// modules, a light ring inside it and a dark 3 x 3 core.
bool HasFinderAt(const QImage& image, int x, int y, QRgb dark, QRgb light)
{
    for (int j = 0; j < 7; ++j) {
        for (int i = 0; i < 7; ++i) {
            const int ring = std::min({i, j, 6 - i, 6 - j});
            const QRgb expected = ring == 1 ? light : dark;
            if (image.pixel(x + i, y + j) != expected)
                return false;
        }
    }
    return true;
}

TEST(QrBitmap, VersionOneWithAndWithoutQuietZone)
{
    const TQrBitmap bare = MakeQrBitmap(QStringLiteral("abc"), 0, MakeColor(0, 0, 0), MakeColor(255, 255, 255));
    ASSERT_EQ(bare.Status, TQrStatus::Made);
    EXPECT_EQ(bare.Image.size(), QSize(21, 21));
    EXPECT_TRUE(HasFinderAt(bare.Image, 0, 0, kDark, kLight));
    EXPECT_TRUE(HasFinderAt(bare.Image, 14, 0, kDark, kLight));
    EXPECT_TRUE(HasFinderAt(bare.Image, 0, 14, kDark, kLight));
    // No finder at the bottom right: the symbol is not mirrored or turned.
    EXPECT_FALSE(HasFinderAt(bare.Image, 14, 14, kDark, kLight));

    const TQrBitmap quiet = MakeQrBitmap(QStringLiteral("abc"), 4, MakeColor(0, 0, 0), MakeColor(255, 255, 255));
    ASSERT_EQ(quiet.Status, TQrStatus::Made);
    ASSERT_EQ(quiet.Image.size(), QSize(29, 29));
    for (int i = 0; i < 29; ++i) {
        for (int border = 0; border < 4; ++border) {
            EXPECT_EQ(quiet.Image.pixel(i, border), kLight);
            EXPECT_EQ(quiet.Image.pixel(i, 28 - border), kLight);
            EXPECT_EQ(quiet.Image.pixel(border, i), kLight);
            EXPECT_EQ(quiet.Image.pixel(28 - border, i), kLight);
        }
    }
    EXPECT_EQ(quiet.Image.copy(4, 4, 21, 21), bare.Image);
}

TEST(QrBitmap, ModulesAndBackgroundTakeTheirColours)
{
    const TQrBitmap inverted
        = MakeQrBitmap(QStringLiteral("abc"), 0, MakeColor(255, 255, 255), MakeColor(0, 0, 0));
    ASSERT_EQ(inverted.Status, TQrStatus::Made);
    EXPECT_TRUE(HasFinderAt(inverted.Image, 0, 0, kLight, kDark));

    // Red in the colour value's low byte.
    const TQrBitmap coloured = MakeQrBitmap(QStringLiteral("abc"), 1, 0x0000FFu, 0xFF0000u);
    EXPECT_EQ(coloured.Image.pixel(1, 1), 0xFFFF0000u); // a finder corner: dark
    EXPECT_EQ(coloured.Image.pixel(0, 0), 0xFF0000FFu); // the quiet zone: light
}

TEST(QrBitmap, TextsThatGiveNoSymbol)
{
    EXPECT_EQ(MakeQrBitmap(QString(), 0, 0, 0xFFFFFF).Status, TQrStatus::EmptyText);
    // Version 40 at level L holds 2953 bytes.
    const TQrBitmap tooLong = MakeQrBitmap(QString(2954, QLatin1Char('x')), 0, 0, 0xFFFFFF);
    EXPECT_EQ(tooLong.Status, TQrStatus::TooLong);
    EXPECT_TRUE(tooLong.Image.isNull());
    const TQrBitmap longest = MakeQrBitmap(QString(2953, QLatin1Char('x')), 0, 0, 0xFFFFFF);
    ASSERT_EQ(longest.Status, TQrStatus::Made);
    EXPECT_EQ(longest.Image.width(), 177);
}

TEST(QrBitmap, TextBeyondLatin1IsKeptAsUtf8)
{
    // A version 1 symbol at level L holds 17 bytes: nine Latin-1 letters
    // are nine bytes, nine Cyrillic ones are 18 bytes of UTF-8 and need
    // version 2.
    EXPECT_EQ(MakeQrBitmap(QStringLiteral("\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"), 0, 0, 0xFFFFFF)
                  .Image.width(), 21);
    EXPECT_EQ(MakeQrBitmap(QStringLiteral("\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436\u0436"), 0, 0, 0xFFFFFF)
                  .Image.width(), 25);
}

} // namespace
