// The shared cache of decoded pictures: one decode per file and change,
// also when threads ask at once; failures kept too; the byte limit; what
// the builds' starts and ends do with it.
#include "PictureFiles.h"

#include "images/PictureCache.h"
#include "shell/TMainSettings.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    QString Picture(const QString& name, int side)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WritePictureFile(path, QuarterPicture(side, side), "png"));
        return path;
    }
    // Moves the file's modification time, as an edit would.
    static void Touch(const QString& path, int seconds)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    TPictureCache cache;
};

TEST_F(PictureCacheTest, AFileIsDecodedOnceUntilItChanges)
{
    const QString path = Picture("a.png", 10);
    const TPictureHandle first = cache.Picture(path);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(cache.Picture(path), first);
    EXPECT_EQ(cache.Decodes(), 1u);
    EXPECT_EQ(first->Pixels.size(), QSize(10, 10));
    // Another colour space is another picture.
    cache.Picture(path, 4);
    EXPECT_EQ(cache.Decodes(), 2u);
    Touch(path, 60);
    const TPictureHandle changed = cache.Picture(path);
    EXPECT_NE(changed, first);
    EXPECT_EQ(cache.Decodes(), 3u);
    // The stale entries go at the next purge; a deleted file's too.
    EXPECT_EQ(cache.Count(), 3);
    cache.Purge();
    EXPECT_EQ(cache.Count(), 1);
    QFile::remove(path);
    cache.Purge();
    EXPECT_EQ(cache.Count(), 0);
    // What a caller holds stays valid.
    EXPECT_EQ(first->Pixels.size(), QSize(10, 10));
}

TEST_F(PictureCacheTest, AFailureIsKeptLikeAPicture)
{
    const QString path = dir.filePath("broken.png");
    ASSERT_TRUE(WriteTestFile(path, QByteArray("\x89PNG\r\n\x1A\nbroken", 14)));
    EXPECT_FALSE(cache.Picture(path)->Loaded());
    EXPECT_FALSE(cache.Picture(path)->Loaded());
    EXPECT_EQ(cache.Decodes(), 1u);
}

TEST_F(PictureCacheTest, ThreadsAskingAtOnceShareOneDecode)
{
    const QString path = Picture("shared.png", 300);
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                loaded += cache.Picture(path)->Loaded() ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(loaded.load(), 800);
    EXPECT_EQ(cache.Decodes(), 1u);
}

TEST_F(PictureCacheTest, TheLeastRecentlyUsedLeaveWhenTheLimitIsReached)
{
    // Each picture holds 100 x 100 x 4 bytes; the limit holds two.
    cache.SetByteLimit(2 * 40000 + 100);
    const QString a = Picture("a.png", 100);
    const QString b = Picture("b.png", 100);
    const QString c = Picture("c.png", 100);
    cache.Picture(a);
    cache.Picture(b);
    cache.Picture(a);
    cache.Picture(c); // b is the least recently used
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_LE(cache.Bytes(), cache.ByteLimit());
    const std::uint64_t decodes = cache.Decodes();
    cache.Picture(a);
    cache.Picture(c);
    EXPECT_EQ(cache.Decodes(), decodes);
    cache.Picture(b);
    EXPECT_EQ(cache.Decodes(), decodes + 1);
    // A picture larger than the limit is still kept while it is the newest.
    cache.SetByteLimit(10);
    EXPECT_EQ(cache.Count(), 0);
    cache.Picture(a);
    cache.Picture(a);
    EXPECT_EQ(cache.Decodes(), decodes + 2);
}

TEST_F(PictureCacheTest, TheLastBuildToEndEmptiesItUnlessPicturesAreKept)
{
    const QString a = Picture("a.png", 10);
    cache.BuildStarted(1 << 20);
    cache.BuildStarted(1 << 20);
    cache.Picture(a);
    cache.BuildEnded(false);
    EXPECT_EQ(cache.Count(), 1); // the other build still runs
    cache.BuildEnded(false);
    EXPECT_EQ(cache.Count(), 0);
    cache.BuildStarted(1 << 20);
    cache.Picture(a);
    cache.BuildEnded(true);
    EXPECT_EQ(cache.Count(), 1);
    // An end without a start leaves the count at zero.
    cache.BuildEnded(true);
    cache.BuildStarted(1 << 20);
    cache.BuildEnded(false);
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(PictureCacheTest, DerivedPicturesAreMadeOncePerKey)
{
    int made = 0;
    const auto make = [&] {
        ++made;
        TDecodedPicture picture;
        picture.Pixels = QImage(4, 4, QImage::Format_ARGB32);
        return picture;
    };
    const TPictureHandle first = cache.Derived(QStringLiteral("x|1"), make);
    EXPECT_EQ(cache.Derived(QStringLiteral("x|1"), make), first);
    const TPictureHandle second = cache.Derived(QStringLiteral("x|2"), make);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(cache.Decodes(), 0u);
    // Each picture has a serial of its own.
    EXPECT_NE(first->Serial, second->Serial);
}

TEST_F(PictureCacheTest, TheSizeTextCountsThreeBytesAPixel)
{
    // 1024 x 1024 pixels at 3 bytes are 3 MBytes.
    cache.Derived(QStringLiteral("big"), [] {
        TDecodedPicture picture;
        picture.Pixels = QImage(1024, 1024, QImage::Format_ARGB32);
        return picture;
    });
    EXPECT_EQ(PictureCacheSizeText(cache), QStringLiteral("3 MBytes"));
    cache.Clear();
    EXPECT_EQ(PictureCacheSizeText(cache), QStringLiteral("0 MBytes"));
}

TEST_F(PictureCacheTest, TheBuildsStatusShowsTheCacheOnlyWithCacheImg)
{
    TMainSettings settings;
    settings.CacheImg = false;
    EXPECT_EQ(PictureCacheBuildStarted(settings), QString());
    PictureCacheBuildEnded(settings);
    settings.CacheImg = true;
    EXPECT_TRUE(PictureCacheBuildStarted(settings).startsWith(QStringLiteral(" (Cache: ")));
    EXPECT_EQ(TPictureCache::Shared().ByteLimit(), qint64(settings.CacheImgMb) * 1024 * 1024);
    PictureCacheBuildEnded(settings);
}

} // namespace
