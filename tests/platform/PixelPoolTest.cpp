/*
 * Exercises a pool that lends memory to QImages and takes it back once the last implicitly shared
 * copy is gone. Each test makes its own pool, so its count of unused blocks owes nothing to other
 * tests. Whether a block was reused is judged by comparing constBits() addresses, since that call
 * does not detach a shared picture as bits() would.
 */
#include "platform/PixelPool.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(PixelPool, APictureIsPaintableAndOfTheSizeAsked)
{
    auto pool = TPixelPool::Make();
    QImage picture = pool->Picture(825, 1125);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(825, 1125));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture.bytesPerLine(), 825 * 4);
    // A plain picture's metadata, so that files written from either agree.
    const QImage plain(825, 1125, QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture.dotsPerMeterX(), plain.dotsPerMeterX());
    EXPECT_EQ(picture.devicePixelRatio(), plain.devicePixelRatio());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.fillRect(10, 20, 5, 5, Qt::red);
    }
    EXPECT_EQ(picture.pixel(12, 22), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(824, 1124), qRgb(255, 255, 255));
}

TEST(PixelPool, RefusesSizesItCannotHold)
{
    auto pool = TPixelPool::Make();
    // The last size has 2^30 pixels of four bytes in a row, 2^32 bytes, more than a 32-bit int can
    // count.
    for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-1, 5), QSize(1 << 30, 4)})
        EXPECT_TRUE(pool->Picture(size.width(), size.height()).isNull()) << size.width() << "x" << size.height();
    EXPECT_EQ(pool->Unused(), 0);
}

TEST(PixelPool, MemoryComesBackWhenTheLastCopyGoesEvenOnAnotherThread)
{
    auto pool = TPixelPool::Make();
    QImage picture = pool->Picture(300, 200);
    const uchar* first = picture.constBits();
    QImage held = picture; // the copy a file writer keeps
    picture = QImage();
    EXPECT_EQ(pool->Unused(), 0);
    // While held, a new picture lies elsewhere.
    const QImage other = pool->Picture(300, 200);
    EXPECT_NE(other.constBits(), first);
    // The move leaves held empty, so the thread drops the last reference; join() makes sure the
    // block is back before it is counted.
    std::thread([copy = std::move(held)]() mutable { copy = QImage(); }).join();
    EXPECT_EQ(pool->Unused(), 1);
    EXPECT_EQ(pool->Picture(300, 200).constBits(), first);
}

TEST(PixelPool, ASizeTakesOnlyMemoryOfItsSize)
{
    auto pool = TPixelPool::Make();
    const uchar* small = nullptr;
    {
        const QImage picture = pool->Picture(10, 10);
        small = picture.constBits();
    }
    const QImage larger = pool->Picture(20, 10);
    EXPECT_NE(larger.constBits(), small);
    // The 400-byte block of the 10 by 10 picture still waits, as the larger one needs 800 bytes.
    EXPECT_EQ(pool->Unused(), 1);
}

TEST(PixelPool, KeepsNoMoreUnusedBlocksThanItsBound)
{
    auto pool = TPixelPool::Make(2);
    {
        // All five pictures live at once and so need five blocks; when the vector goes, two of
        // these stay.
        std::vector<QImage> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.push_back(pool->Picture(64, 64));
    }
    EXPECT_EQ(pool->Unused(), 2);
}

TEST(PixelPool, PicturesOutliveThePool)
{
    QImage picture;
    {
        auto pool = TPixelPool::Make();
        picture = pool->Picture(40, 30);
    }
    // The caller's pool handle is gone by now, yet the pixels must still be writable.
    picture.fill(Qt::blue);
    EXPECT_EQ(picture.pixel(39, 29), qRgb(0, 0, 255));
    // Its clean-up runs against the pool it kept alive (the sanitizers watch).
    picture = QImage();
}

} // namespace
