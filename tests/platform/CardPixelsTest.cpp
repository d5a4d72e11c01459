#include "platform/CardPixels.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TEST(CardPixels, EachPixelIsTheRoundedMeanOfItsBlock)
{
    // A 3 x 3 block of values 0, 10, ..., 80 in every channel: mean 40; a
    // block of 1s and 2s (five 2s): 15 / 9 rounds to 2.
    QImage picture(6, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const int v = 10 * (3 * y + x);
            picture.setPixel(x, y, qRgba(v, v, v, v + 100));
            const int w = (3 * y + x) % 2 == 0 ? 2 : 1;
            picture.setPixel(x + 3, y, qRgba(w, w, w, 255));
        }
    const QImage reduced = ReduceByWhole(picture, 3);
    ASSERT_EQ(reduced.size(), QSize(2, 1));
    EXPECT_EQ(reduced.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(reduced.pixel(0, 0), qRgba(40, 40, 40, 140));
    EXPECT_EQ(reduced.pixel(1, 0), qRgba(2, 2, 2, 255));
}

TEST(CardPixels, ExtremesOfTheLargestFactorDoNotOverflow)
{
    // 256 white pixels sum to the most a lane holds.
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 16; x < 32; ++x)
        for (int y = 0; y < 16; ++y)
            picture.setPixel(x, y, qRgb(255, 0, (x + y) % 2 ? 255 : 0));
    const QImage reduced = ReduceByWhole(picture, 16);
    ASSERT_EQ(reduced.size(), QSize(2, 1));
    EXPECT_EQ(reduced.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(reduced.pixel(1, 0), qRgb(255, 0, 128));
}

TEST(CardPixels, CloseToQtsSmoothReduction)
{
    // A drawn card: shapes and text at three times the size.
    QImage picture(300, 420, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(240, 230, 200));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(30, 60, 200));
        painter.drawEllipse(QRect(20, 30, 200, 150));
        painter.setPen(QPen(Qt::darkRed, 9));
        painter.drawLine(0, 400, 300, 200);
    }
    const QImage ours = ReduceByWhole(picture, 3);
    const QImage qt = picture.scaled(100, 140, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(ours.size(), qt.size());
    int far = 0;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = qt.pixel(x, y);
            far += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8
                || std::abs(qBlue(a) - qBlue(b)) > 8;
        }
    EXPECT_LE(far, qt.width() * qt.height() / 100);
}

TEST(CardPixels, PicturesItDoesNotTakeComeBackUnchanged)
{
    QImage picture(10, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const int factor : {0, 1, 4, 17})
        EXPECT_EQ(ReduceByWhole(picture, factor).size(), picture.size()) << factor;
    EXPECT_FALSE(ReducesByWhole(QImage(), 2));
    // Straight alpha is made premultiplied first.
    QImage straight(4, 4, QImage::Format_ARGB32);
    straight.fill(qRgba(255, 0, 0, 128));
    const QImage reduced = ReduceByWhole(straight, 2);
    EXPECT_EQ(reduced.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(reduced.pixel(0, 0)), 128);
    // QImage::pixel gives a premultiplied picture's pixels as they are.
    EXPECT_NEAR(qRed(reduced.pixel(0, 0)), 128, 1);
}

TEST(CardPixels, OpaqueCopyIsQtsConversionWithinOneStep)
{
    // Every alpha with colours up to it (premultiplied) and any colours
    // (straight), against QImage::convertToFormat: the same where a pixel
    // is opaque or straight; within one step where premultiplied colours
    // are divided (Qt divides by an estimate of the reciprocal, which the
    // processor decides; we divide exactly).
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        QImage picture(256, 64, format);
        quint32 seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xff;
        };
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const quint32 a = quint32(x);
                const auto channel = [&] {
                    return format == QImage::Format_ARGB32 ? next() : (a == 0 ? 0 : next() % (a + 1));
                };
                const quint32 r = channel(), g = channel(), b = channel();
                reinterpret_cast<quint32*>(picture.scanLine(y))[x] = a << 24 | r << 16 | g << 8 | b;
            }
        const QImage ours = OpaqueRgb32(picture);
        const QImage qt = picture.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.format(), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = ours.pixel(x, y);
                const QRgb b = qt.pixel(x, y);
                const bool exact = format == QImage::Format_ARGB32 || x == 255 || x == 0;
                const int step = exact ? 0 : 1;
                ASSERT_EQ(qAlpha(a), 255);
                ASSERT_LE(std::abs(qRed(a) - qRed(b)), step) << x << "," << y << " format " << int(format);
                ASSERT_LE(std::abs(qGreen(a) - qGreen(b)), step) << x << "," << y << " format " << int(format);
                ASSERT_LE(std::abs(qBlue(a) - qBlue(b)), step) << x << "," << y << " format " << int(format);
            }
    }
}

TEST(CardPixels, OpaqueCopyKeepsTheResolution)
{
    QImage card(4, 3, QImage::Format_ARGB32_Premultiplied);
    card.fill(qRgb(10, 200, 30));
    card.setDotsPerMeterX(11811);
    card.setDotsPerMeterY(5906);
    const QImage copy = OpaqueRgb32(card);
    EXPECT_EQ(copy.dotsPerMeterX(), 11811);
    EXPECT_EQ(copy.dotsPerMeterY(), 5906);
    QImage large(8, 6, QImage::Format_RGB32);
    large.fill(Qt::red);
    large.setDotsPerMeterX(11811);
    EXPECT_EQ(ReduceByWhole(large, 2).dotsPerMeterX(), 11811);
}

} // namespace

namespace {

TEST(CardPixels, OpaquePremultipliedCardsAreSeenAsStraightWithoutACopy)
{
    QImage card(37, 20, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixel(x, y, qRgb(x * 7, y * 12, (x * y) & 0xFF));
    card.setDotsPerMeterX(11811);
    const QImage view = OpaqueAsStraight(card);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view.format(), QImage::Format_ARGB32);
    EXPECT_EQ(view.constBits(), card.constBits());
    EXPECT_EQ(view.dotsPerMeterX(), 11811);
    EXPECT_EQ(view, card.convertToFormat(QImage::Format_ARGB32));

    // A pixel short of opaque anywhere, or another format: no view.
    for (const QPoint at : {QPoint(0, 0), QPoint(36, 0), QPoint(18, 10), QPoint(36, 19)}) {
        QImage seeThrough = card.copy();
        seeThrough.setPixel(at, qRgba(10, 10, 10, 254));
        EXPECT_TRUE(OpaqueAsStraight(seeThrough).isNull()) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(OpaqueAsStraight(card.convertToFormat(QImage::Format_ARGB32)).isNull());
    EXPECT_TRUE(OpaqueAsStraight(QImage()).isNull());

    // RGB32 whose alpha bytes are all 255, as Qt keeps them: seen the same way.
    const QImage rgb = card.convertToFormat(QImage::Format_RGB32);
    const QImage rgbView = OpaqueAsStraight(rgb);
    ASSERT_FALSE(rgbView.isNull());
    EXPECT_EQ(rgbView.constBits(), rgb.constBits());
    EXPECT_EQ(rgbView, card.convertToFormat(QImage::Format_ARGB32));
    // Other alpha bytes (pixels made outside Qt) need the conversion.
    std::vector<quint32> raw(size_t(4 * 3), 0x00102030u);
    const QImage foreign(reinterpret_cast<const uchar*>(raw.data()), 4, 3, 16, QImage::Format_RGB32);
    EXPECT_TRUE(OpaqueAsStraight(foreign).isNull());
}

TEST(CardPixels, AnOpaqueCardIsItsOwnRgb32PictureSharedAndKeptAlive)
{
    auto card = std::make_unique<QImage>(29, 17, QImage::Format_ARGB32_Premultiplied);
    card->fill(qRgb(200, 40, 90));
    card->setPixel(3, 4, qRgb(1, 2, 3));
    card->setDotsPerMeterX(11811);
    card->setText(QStringLiteral("Title"), QStringLiteral("Card"));
    const QImage expected = card->convertToFormat(QImage::Format_RGB32);

    QImage view = SharedOpaqueRgb32(*card);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view.format(), QImage::Format_RGB32);
    EXPECT_EQ(view.constBits(), card->constBits());
    EXPECT_FALSE(card->isDetached()) << "the view keeps the pixels";
    EXPECT_EQ(view.dotsPerMeterX(), 11811);
    EXPECT_EQ(view.text(QStringLiteral("Title")), QStringLiteral("Card"));
    // The card gone, its pixels stay with the view.
    card.reset();
    EXPECT_EQ(view, expected);
    // A change to the view makes it a picture of its own.
    const uchar* shared = view.constBits();
    view.setPixel(0, 0, qRgb(0, 0, 0));
    EXPECT_NE(view.constBits(), shared);

    // A pixel short of opaque, another format or a painter at work: none.
    QImage seeThrough(5, 5, QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(qRgba(0, 0, 0, 0));
    EXPECT_TRUE(SharedOpaqueRgb32(seeThrough).isNull());
    EXPECT_TRUE(SharedOpaqueRgb32(expected).isNull());
    QImage painted(5, 5, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::white);
    QPainter painter(&painted);
    EXPECT_TRUE(SharedOpaqueRgb32(painted).isNull());
}

} // namespace
