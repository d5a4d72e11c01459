#include "StoreTestSupport.h"

#include "store/CardCodec.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

TEST(CardCodec, EveryPictureComesBackExactly)
{
    for (const QImage& picture : SamplePictures()) {
        const QByteArray packed = CardCodec::Encode(picture);
        ASSERT_TRUE(CardCodec::IsEncoded(packed)) << picture.format();
        EXPECT_TRUE(SamePicture(CardCodec::Decode(packed), picture)) << picture.format() << " " << picture.width();
    }
}

TEST(CardCodec, OpaqueCardsArePackedInPlaceAsTheirRgb32Copy)
{
    // Tall enough for several bands, with colours that take every code.
    QImage card(37, 700, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixel(x, y, qRgb((x * 37 + y * 3) & 0xFF, (x + y) & 0xFF, (y * 90 + (x % 3) * 17) & 0xFF));
    card.setDotsPerMeterX(11811);
    const QImage copy = card.convertToFormat(QImage::Format_RGB32);
    const QByteArray packed = CardCodec::EncodeOpaque(card);
    EXPECT_EQ(packed, CardCodec::Encode(copy));
    EXPECT_TRUE(SamePicture(CardCodec::Decode(packed), copy));

    // A pixel short of opaque in any band, a wholly transparent card, or a
    // format other than 32 bits: nothing, so that the caller makes a copy.
    for (const int row : {0, 350, 699}) {
        QImage seeThrough = card.copy();
        seeThrough.setPixel(36, row, qRgba(10, 10, 10, 254));
        EXPECT_TRUE(CardCodec::EncodeOpaque(seeThrough).isEmpty()) << row;
    }
    QImage clear(5, 5, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(CardCodec::EncodeOpaque(clear).isEmpty());
    EXPECT_TRUE(CardCodec::EncodeOpaque(card.convertToFormat(QImage::Format_ARGB32)).isEmpty());
    EXPECT_TRUE(CardCodec::EncodeOpaque(QImage()).isEmpty());
}

TEST(CardCodec, WidthsAroundTheBlockSizeAndEveryDifference)
{
    // Pixels whose differences to their predictions take every code: exact,
    // small, medium and escaped, at widths that end blocks in every way.
    for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33}) {
        QImage picture(width, 6, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 3) & 0xFF, (x + y) & 0xFF, (y * 90 + (x % 3) * 17) & 0xFF));
        EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(picture)), picture)) << width;
        // The alpha byte of an RGB32 picture is kept even when it is not FF.
        QImage odd = picture;
        odd.scanLine(2)[3] = 0x12;
        EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(odd)), odd)) << width;
    }
}

TEST(CardCodec, RunsOfEveryLengthEndAtTheirPixel)
{
    // Flat stretches of 1 to 600 pixels between colour changes, so that
    // runs begin and end at every offset and reach row ends.
    QImage picture(613, 5, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        int length = 1 + 37 * y;
        int left = length;
        QRgb colour = qRgba(10 * y, 20, 30, 255);
        for (int x = 0; x < picture.width(); ++x) {
            if (--left == 0) {
                length = length * 3 % 601 + 1;
                left = length;
                colour = qRgba(qRed(colour) + 7, qGreen(colour) + 100, qBlue(colour), 255 - y);
            }
            picture.setPixel(x, y, colour);
        }
    }
    EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(picture)), picture));
}

TEST(CardCodec, TallPicturesArePackedInBands)
{
    // Five bands of 140 rows; only the third and fourth have alpha other
    // than opaque, and the content runs across the bands' edges.
    QImage picture(53, 700, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 5 + y) & 0xFF, y & 0xFF, (x * y) & 0xFF, y >= 400 && y < 450 ? x * 4 : 255));
    const QByteArray packed = CardCodec::Encode(picture);
    EXPECT_TRUE(SamePicture(CardCodec::Decode(packed), picture));
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(opaque)), opaque));
    for (qsizetype at = 0; at < 80; ++at) {
        QByteArray damaged = packed;
        damaged[at] = char(damaged[at] ^ 0x21);
        const QImage back = CardCodec::Decode(damaged);
        EXPECT_TRUE(back.isNull() || back.size() == picture.size()) << at;
    }
    EXPECT_TRUE(CardCodec::Decode(packed.left(packed.size() - 7)).isNull());
    EXPECT_TRUE(CardCodec::Decode(packed + "x").isNull());
}

TEST(CardCodec, APlainCardTakesLittleRoom)
{
    QImage card(744, 1039, QImage::Format_RGB32);
    card.fill(qRgb(250, 240, 200));
    EXPECT_LT(CardCodec::Encode(card).size(), 2000);
}

TEST(CardCodec, OtherPictureFilesAreRead)
{
    QImage picture = Plain(qRgb(10, 20, 30), 4, 3);
    for (const char* format : {"PNG", "BMP"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        EXPECT_FALSE(CardCodec::IsEncoded(bytes));
        EXPECT_EQ(CardCodec::Decode(bytes).pixel(3, 2), qRgb(10, 20, 30)) << format;
    }
}

TEST(CardCodec, DamagedBytesGiveNoPicture)
{
    EXPECT_TRUE(CardCodec::Decode(QByteArray()).isNull());
    EXPECT_TRUE(CardCodec::Encode(QImage()).isEmpty());
    EXPECT_TRUE(CardCodec::Decode("not a picture").isNull());
    const QByteArray packed = CardCodec::Encode(SamplePictures().front());
    for (qsizetype length : {qsizetype(4), qsizetype(20), qsizetype(28), packed.size() / 2, packed.size() - 1}) {
        EXPECT_TRUE(CardCodec::Decode(packed.left(length)).isNull()) << length;
    }
    // Every single byte changed in turn: no crash, and a picture only when
    // the change left a valid one.
    for (qsizetype at = 0; at < packed.size(); ++at) {
        QByteArray damaged = packed;
        damaged[at] = char(damaged[at] ^ 0x5A);
        const QImage picture = CardCodec::Decode(damaged);
        if (!picture.isNull()) {
            EXPECT_LE(qint64(picture.width()) * picture.height(), qint64(1) << 30);
        }
    }
}

} // namespace

namespace {

// A card with the shapes that make rows equal to the row above in parts:
// flat blocks, single pixels changed at every offset of a block of four,
// a column of alpha changes and rows that differ only in alpha.
QImage PatchedCard(int width, int height, QImage::Format format)
{
    QImage card(width, height, format);
    card.fill(qRgba(240, 230, 200, 255));
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        if (y % 7 == 3)
            row[(y * 5) % width] = qRgba(10, 20, 30, 255);
        if (y % 11 == 5) {
            for (int x = width / 3; x < width / 2; ++x)
                row[x] = qRgba(x & 0xFF, 90, 10, 255);
        }
        if (y % 13 == 0)
            row[width - 1] = qRgba(1, 2, 3, 255);
        if (format != QImage::Format_RGB32 && y % 17 == 8)
            row[(y * 3) % width] = qRgba(100, 100, 100, 128);
        if (y >= height / 2 && y < height / 2 + 3)
            row[y % 5] = qRgba(200, 0, 0, 255);
    }
    return card;
}

} // namespace

TEST(CardCodec, RowsEqualToTheRowAboveInPartsComeBackExactly)
{
    // The bytes are those the store writes for these cards pixel by pixel
    // through the median, without skipping flat areas: stored tables keep
    // them, so a change of form must be deliberate (with a new magic).
    QCryptographicHash all(QCryptographicHash::Md5);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 64, 65, 301}) {
            const QImage card = PatchedCard(width, 300, format);
            const QByteArray packed = CardCodec::Encode(card);
            EXPECT_TRUE(SamePicture(CardCodec::Decode(packed), card)) << format << " " << width;
            all.addData(packed);
        }
    }
    EXPECT_EQ(all.result().toHex(), QByteArray("c4a8333721e9ef03ff01690758f97dd4"));
}
