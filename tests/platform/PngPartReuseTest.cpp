// Parts of PNG pixel data kept while a build runs: a file that reuses them
// has the bytes of a fresh compression, whatever differs from one picture
// to the next and wherever it differs.
#include "PictureTestSupport.h"

#include "platform/PngFile.h"
#include "platform/PngPartReuse.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Three parts of rows (0-127, 128-255, 256-299) with colours enough to keep
// the deflate busy, see-through pixels on some rows.
QImage Base(QImage::Format format)
{
    QImage picture(61, 300, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = y % 9 == 4 ? (x * 29) % 256 : 255;
            picture.setPixel(x, y, qRgba((x * 7 + y) % 256, (y * 13) % 256, (x * y / 3) % 256, alpha));
        }
    }
    return picture.convertToFormat(format);
}

QImage Changed(const QImage& picture, int x, int y)
{
    QImage changed = picture.copy();
    changed.setPixel(x, y, picture.pixel(x, y) ^ 0x00102030u);
    return changed;
}

// Pictures written one after another: the same, one that differs only on
// the row above the second part (the second part's own rows are the same),
// one that differs on a row a sparse look skips, one that differs on the
// last row, and the first again.
std::vector<QImage> Series(QImage::Format format)
{
    const QImage base = Base(format);
    return {base, base, Changed(base, 30, 127), Changed(base, 40, 133), Changed(base, 60, 299), base};
}

struct TCase {
    const char* Name;
    QImage::Format Format;
    TPngOptions Options;
};

std::vector<TCase> Cases()
{
    std::vector<TCase> cases;
    const TPngFilter filters[] = {TPngFilter::Fast, TPngFilter::None, TPngFilter::Sub,
                                  TPngFilter::Up,   TPngFilter::Average, TPngFilter::Paeth};
    for (const TPngFilter filter : filters) {
        TPngOptions options;
        options.Alpha = true;
        options.Filter = filter;
        cases.push_back({"premultiplied RGBA", QImage::Format_ARGB32_Premultiplied, options});
        options.Alpha = false;
        cases.push_back({"RGB", QImage::Format_RGB32, options});
    }
    TPngOptions level6;
    level6.Level = 6;
    level6.Filter = TPngFilter::Up;
    cases.push_back({"RGB at level 6", QImage::Format_RGB32, level6});
    for (const int bits : {8, 4}) {
        TPngOptions palette;
        palette.PaletteBits = bits;
        palette.Alpha = true;
        palette.Filter = TPngFilter::Paeth;
        cases.push_back({bits == 8 ? "8-bit palette" : "4-bit palette", QImage::Format_ARGB32, palette});
    }
    return cases;
}

TEST(PngPartReuse, KeptPartsGiveTheBytesOfAFreshCompression)
{
    for (const TCase& c : Cases()) {
        const std::vector<QImage> series = Series(c.Format);
        std::vector<QByteArray> fresh;
        for (const QImage& picture : series)
            fresh.push_back(PngWritten(picture, c.Options));
        EXPECT_EQ(TPngPartReuse::KeptCount(), 0) << c.Name;

        const long long foundBefore = TPngPartReuse::FoundCount();
        {
            const TPngPartReuse scope;
            for (int round = 0; round < 2; ++round) {
                for (size_t i = 0; i < series.size(); ++i)
                    EXPECT_EQ(PngWritten(series[i], c.Options), fresh[i]) << c.Name << ", picture " << i;
            }
            EXPECT_GT(TPngPartReuse::KeptCount(), 0) << c.Name;
        }
        EXPECT_GT(TPngPartReuse::FoundCount(), foundBefore) << c.Name;
        EXPECT_EQ(TPngPartReuse::KeptCount(), 0) << c.Name;
        EXPECT_EQ(TPngPartReuse::KeptBytes(), 0u) << c.Name;
    }
}

TEST(PngPartReuse, TheSamePictureAgainTakesEveryPartKept)
{
    const QImage picture = Base(QImage::Format_ARGB32_Premultiplied);
    const QImage narrower = picture.copy(0, 0, 60, 300);
    // Its last part has the rows of the taller picture's second part.
    const QImage shorter = picture.copy(0, 0, 61, 256);
    TPngOptions options;
    options.Alpha = true;
    const QByteArray fresh = PngWritten(picture, options);
    const QByteArray narrowerFresh = PngWritten(narrower, options);
    const QByteArray shorterFresh = PngWritten(shorter, options);

    const TPngPartReuse scope;
    EXPECT_EQ(PngWritten(picture, options), fresh);
    const long long found = TPngPartReuse::FoundCount();
    EXPECT_EQ(PngWritten(picture, options), fresh);
    EXPECT_EQ(TPngPartReuse::FoundCount() - found, 3);
    // A picture one pixel narrower has parts of its own.
    EXPECT_EQ(PngWritten(narrower, options), narrowerFresh);
    EXPECT_EQ(PngWritten(narrower, options), narrowerFresh);
    EXPECT_EQ(TPngPartReuse::KeptCount(), 6);
    // The same rows end the shorter picture's stream and not the taller's.
    EXPECT_EQ(PngWritten(shorter, options), shorterFresh);
    EXPECT_EQ(PngWritten(shorter, options), shorterFresh);
    EXPECT_EQ(PngWritten(picture, options), fresh);
}

TEST(PngPartReuse, NothingIsKeptOutsideAScopeOrPastTheBudget)
{
    const QImage picture = Base(QImage::Format_RGB32);
    const TPngOptions options;
    PngWritten(picture, options);
    EXPECT_EQ(TPngPartReuse::KeptCount(), 0);

    size_t all = 0;
    {
        const TPngPartReuse scope;
        PngWritten(picture, options);
        EXPECT_EQ(TPngPartReuse::KeptCount(), 3);
        all = TPngPartReuse::KeptBytes();
    }
    // A byte short of the three parts' memory keeps fewer; too little for
    // one keeps none. The files stay the same.
    const QByteArray fresh = PngWritten(picture, options);
    const size_t earlier = TPngPartReuse::SetBudget(all - 1);
    {
        const TPngPartReuse scope;
        EXPECT_EQ(PngWritten(picture, options), fresh);
        EXPECT_EQ(TPngPartReuse::KeptCount(), 2);
        EXPECT_LE(TPngPartReuse::KeptBytes(), all - 1);
        EXPECT_EQ(PngWritten(picture, options), fresh);
    }
    TPngPartReuse::SetBudget(1000);
    {
        const TPngPartReuse scope;
        EXPECT_EQ(PngWritten(picture, options), fresh);
        EXPECT_EQ(TPngPartReuse::KeptCount(), 0);
    }
    TPngPartReuse::SetBudget(earlier);
}

// A card's file and its PDF picture are made from the same rows: the rows
// kept for the parts of one are kept once for both.
TEST(PngPartReuse, TheSameRowsKeptForTwoKindsOfPictureAreKeptOnce)
{
    const QImage picture = Base(QImage::Format_ARGB32_Premultiplied);
    TPngOptions options;
    options.Alpha = true;
    const QByteArray file = PngWritten(picture, options);
    std::vector<uchar> rows;
    ASSERT_TRUE(PngRowStream(picture, rows));
    const auto kept = [&](bool asFile, bool asRows) {
        const TPngPartReuse scope;
        if (asFile)
            EXPECT_EQ(PngWritten(picture, options), file);
        if (asRows) {
            std::vector<uchar> again;
            EXPECT_TRUE(PngRowStream(picture, again));
            EXPECT_EQ(again, rows);
        }
        return std::make_pair(TPngPartReuse::KeptCount(), TPngPartReuse::KeptBytes());
    };
    const auto [fileParts, fileBytes] = kept(true, false);
    const auto [rowParts, rowBytes] = kept(false, true);
    const auto [bothParts, bothBytes] = kept(true, true);
    EXPECT_EQ(bothParts, fileParts + rowParts);
    // Three parts' rows of 61 pixels of four bytes: counted once.
    EXPECT_EQ(fileBytes + rowBytes - bothBytes, size_t(300 * 61 * 4));
}

// A place whose rows change on every picture is given up: its parts go.
TEST(PngPartReuse, APlaceWhoseRowsAlwaysChangeLetsItsPartsGo)
{
    const QImage base = Base(QImage::Format_RGB32);
    const TPngOptions options;
    const TPngPartReuse scope;
    for (int k = 0; k < 40; ++k) {
        QImage picture = base.copy();
        // A change on a row of each part that the sparse look compares.
        for (const int y : {0, 128, 256})
            picture.setPixel(k % 61, y, qRgb(k, 255 - k, 7));
        const QByteArray fresh = [&] {
            const size_t budget = TPngPartReuse::SetBudget(0);
            const QByteArray bytes = PngWritten(picture, options);
            TPngPartReuse::SetBudget(budget);
            return bytes;
        }();
        EXPECT_EQ(PngWritten(picture, options), fresh) << k;
    }
    EXPECT_EQ(TPngPartReuse::KeptCount(), 0);
    EXPECT_EQ(TPngPartReuse::KeptBytes(), 0u);
}

TEST(PngPartReuse, ThreadsWritingAtOnceGetTheSameBytes)
{
    const std::vector<QImage> series = Series(QImage::Format_ARGB32_Premultiplied);
    TPngOptions options;
    options.Alpha = true;
    std::vector<QByteArray> fresh;
    for (const QImage& picture : series)
        fresh.push_back(PngWritten(picture, options));

    const TPngPartReuse scope;
    std::vector<std::vector<QByteArray>> written(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < written.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (const QImage& picture : series)
                    written[t].push_back(PngWritten(picture, options));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < written.size(); ++t) {
        ASSERT_EQ(written[t].size(), series.size() * 3);
        for (size_t i = 0; i < written[t].size(); ++i)
            EXPECT_EQ(written[t][i], fresh[i % series.size()]) << "thread " << t << ", file " << i;
    }
}

} // namespace
