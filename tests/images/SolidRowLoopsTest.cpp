// The SOLID row loops of the compositor (the byte blend, the weights, the
// mask read as rows are drawn, the prepared copy of a picture) against the
// rule written pixel by pixel, as the compositor computed it before its
// loops ran on whole rows: the same integers for every input.
#include "ImageTestSupport.h"

#include "images/BlendModes.h"
#include "images/ImageCompositor.h"
#include "images/ImageDirective.h"
#include "images/PictureCache.h"
#include "images/PngBridge.h"
#include "images/PngMask.h"
#include "platform/CompositeReuse.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// ---- The rule pixel by pixel ----

int SolidByteByRule(int f, int b, int w) { return b + (f - b) * w / 255; }

// The opaque colour a canvas pixel is blended with.
quint32 CanvasColourByRule(quint32 stored, QImage::Format format)
{
    if (format == QImage::Format_ARGB32_Premultiplied && (stored >> 24) != 0xFF)
        return qUnpremultiply(stored) | 0xFF000000u;
    return stored | 0xFF000000u;
}

// One pixel of SOLID: every byte by the rule with w = Fa * level / 255,
// written opaque.
quint32 SolidPixelByRule(quint32 f, quint32 canvasStored, QImage::Format format, int level)
{
    const quint32 b = CanvasColourByRule(canvasStored, format);
    const int w = int(f >> 24) * level / 255;
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= quint32(SolidByteByRule(int((f >> shift) & 0xFF), int((b >> shift) & 0xFF), w)) << shift;
    return out | 0xFF000000u;
}

// The picture at its own size at (x0, y0) on the canvas, by the rule;
// keepAlpha false draws every source pixel as opaque.
void DrawByRule(QImage& canvas, const QImage& source, int x0, int y0, int level, bool keepAlpha)
{
    level = std::clamp(level, 0, 255);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            if (!canvas.rect().contains(x0 + x, y0 + y))
                continue;
            quint32 f = reinterpret_cast<const quint32*>(source.constScanLine(y))[x];
            if (!keepAlpha || source.format() == QImage::Format_RGB32)
                f |= 0xFF000000u;
            auto* c = reinterpret_cast<quint32*>(canvas.scanLine(y0 + y)) + x0 + x;
            *c = SolidPixelByRule(f, *c, canvas.format(), level);
        }
    }
}

// ---- Random pictures ----

// Alphas mostly 0 or 255 with partly transparent edges, as pictures have.
QImage RandomPicture(std::mt19937& random, int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    QImage picture(width, height, format);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> choice(0, 9);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        int alpha = 255;
        for (int x = 0; x < width; ++x) {
            const int c = choice(random);
            if (c == 0)
                alpha = 0;
            else if (c == 1)
                alpha = 255;
            else if (c == 2)
                alpha = byte(random);
            row[x] = MakePixel(format == QImage::Format_RGB32 ? 255 : alpha, byte(random), byte(random), byte(random));
        }
    }
    return picture;
}

// A canvas of the format with some pixels not opaque (except RGB32).
QImage RandomCanvas(std::mt19937& random, int width, int height, QImage::Format format)
{
    QImage straight = RandomPicture(random, width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(straight.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((x + 3 * y) % 5 != 0)
                row[x] |= 0xFF000000u; // mostly opaque rows, some not
    }
    return straight.convertToFormat(format);
}

const QImage::Format kCanvasFormats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                         QImage::Format_ARGB32_Premultiplied};

void ExpectSamePixels(const QImage& made, const QImage& expected)
{
    ASSERT_EQ(made.size(), expected.size());
    ASSERT_EQ(made.format(), expected.format());
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x)
            ASSERT_EQ(At(made, x, y), At(expected, x, y)) << "at " << x << ", " << y;
}

// ---- The blend primitive ----

TEST(SolidRowLoops, ByteBlendOfEveryColourPairAtEveryWeight)
{
    // Every (f, b) pair of bytes, then every weight, on one row of 65,536
    // bytes (the loops run 16 bytes at a time and finish one by one: the
    // length is not a multiple of 16).
    constexpr int kPairs = 256 * 256 + 7;
    std::vector<quint8> source(kPairs);
    std::vector<quint8> canvas(kPairs);
    for (int i = 0; i < kPairs; ++i) {
        source[size_t(i)] = quint8(i >> 8);
        canvas[size_t(i)] = quint8(i);
    }
    std::vector<quint8> blended(kPairs);
    std::vector<quint8> weights(kPairs);
    for (int w = 0; w < 256; ++w) {
        blended = canvas;
        BlendSolidBytesUniform(blended.data(), source.data(), quint8(w), kPairs);
        for (int i = 0; i < kPairs; ++i)
            ASSERT_EQ(blended[size_t(i)], SolidByteByRule(source[size_t(i)], canvas[size_t(i)], w))
                << "f " << int(source[size_t(i)]) << " b " << int(canvas[size_t(i)]) << " w " << w;
        // The same weight read from an array, shifted so that each pair
        // meets another weight too.
        for (int i = 0; i < kPairs; ++i)
            weights[size_t(i)] = quint8(w + i);
        blended = canvas;
        BlendSolidBytes(blended.data(), source.data(), weights.data(), kPairs);
        for (int i = 0; i < kPairs; ++i)
            ASSERT_EQ(blended[size_t(i)], SolidByteByRule(source[size_t(i)], canvas[size_t(i)], weights[size_t(i)]))
                << "f " << int(source[size_t(i)]) << " b " << int(canvas[size_t(i)]) << " w " << int(weights[size_t(i)]);
    }
}

// Rows of every length up to a few wide steps, starting at every offset
// within a step: the wide loops (32 and 16 bytes where the processor has
// them) and the byte loop that ends each row take their share of every row.
TEST(SolidRowLoops, RowsOfEveryLengthAndOffsetFollowTheRule)
{
    constexpr int kLongest = 100;
    constexpr int kOffsets = 33;
    std::vector<quint8> source(kLongest + kOffsets);
    std::vector<quint8> canvas(source.size());
    std::vector<quint8> weights(source.size());
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return quint8(seed >> 24);
    };
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = next();
        canvas[i] = next();
        weights[i] = next();
    }
    // No bytes: an empty row's weights need not be there at all.
    BlendSolidBytes(canvas.data(), source.data(), nullptr, 0);
    for (int offset = 0; offset < kOffsets; ++offset) {
        for (int length = 0; length <= kLongest; ++length) {
            std::vector<quint8> uniform = canvas;
            std::vector<quint8> varying = canvas;
            const quint8 w = weights[size_t(offset)];
            BlendSolidBytesUniform(uniform.data() + offset, source.data() + offset, w, length);
            BlendSolidBytes(varying.data() + offset, source.data() + offset, weights.data() + offset, length);
            for (int i = 0; i < int(canvas.size()); ++i) {
                const bool inside = i >= offset && i < offset + length;
                const size_t at = size_t(i);
                ASSERT_EQ(uniform[at], inside ? SolidByteByRule(source[at], canvas[at], w) : canvas[at])
                    << "offset " << offset << " length " << length << " at " << i;
                ASSERT_EQ(varying[at], inside ? SolidByteByRule(source[at], canvas[at], weights[at]) : canvas[at])
                    << "offset " << offset << " length " << length << " at " << i;
            }
        }
    }
}

TEST(SolidRowLoops, WeightsOfEveryAlphaAtEveryLevel)
{
    std::vector<quint32> source(256);
    for (int a = 0; a < 256; ++a)
        source[size_t(a)] = MakePixel(a, 255 - a, a / 2, 17);
    std::vector<quint32> weights(256);
    for (int level = 0; level < 256; ++level) {
        SolidWeights(weights.data(), source.data(), level, 256);
        for (int a = 0; a < 256; ++a) {
            const quint32 w = quint32(a * level / 255);
            ASSERT_EQ(weights[size_t(a)], w | (w << 8) | (w << 16) | (w << 24)) << "alpha " << a << " level " << level;
        }
    }
}

// ---- Whole draws ----

// Random pictures drawn at their own size at random places (some reaching
// beyond the canvas) on canvases of every format, at random levels, with
// and without their alphas.
TEST(SolidRowLoops, RandomDrawsMatchTheRule)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> size(1, 70);
    std::uniform_int_distribution<int> place(-20, 60);
    std::uniform_int_distribution<int> anyLevel(0, 300);
    for (int round = 0; round < 60; ++round) {
        const QImage::Format format = kCanvasFormats[round % 3];
        const bool keepAlpha = round % 2 == 0;
        const QImage source = RandomPicture(random, size(random), size(random),
                                            round % 7 == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        const QImage canvas = RandomCanvas(random, 80, 64, format);
        const int x0 = place(random);
        const int y0 = place(random);
        const int level = round % 5 == 0 ? 255 : (round % 5 == 1 ? 0 : anyLevel(random));
        SCOPED_TRACE(testing::Message() << "round " << round << " format " << format << " level " << level << " at "
                                        << x0 << ", " << y0 << " size " << source.width() << " x " << source.height());
        TImageDraw draw;
        draw.SrcRect = {0, 0, source.width(), source.height()};
        draw.DestRect = {x0, y0, x0 + source.width(), y0 + source.height()};
        draw.Draw.StartAlpha = level;
        QImage made = canvas.copy();
        ASSERT_TRUE((keepAlpha ? DrawImage32(made, source, draw, TPictureOptions())
                               : DrawImageEx(made, source, draw, TPictureOptions()))
                        .isEmpty());
        QImage expected = canvas.copy();
        DrawByRule(expected, source, x0, y0, level, keepAlpha);
        ExpectSamePixels(made, expected);
    }
}

class SolidMaskTest : public ::testing::Test {
protected:
    QString WriteMaskFile(const QImage& mask)
    {
        const QString path = m_dir.filePath(QStringLiteral("rows%1.png").arg(m_count++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bitmap32ToPngObject(mask, false, true, 0, 6, 0));
        return path;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

// A mask read as the rows are drawn gives what the mask applied to a copy
// of the source gives, in SOLID at any level and in the modes that combine
// the alpha byte.
TEST_F(SolidMaskTest, MaskReadByRowsMatchesTheMaskedCopy)
{
    std::mt19937 random(4711);
    const QImage source = RandomPicture(random, 53, 37);
    const QImage canvas = RandomCanvas(random, 70, 50, QImage::Format_ARGB32_Premultiplied);
    // Masks smaller and larger than the picture, so columns and rows repeat or are skipped.
    for (const QSize maskSize : {QSize(20, 11), QSize(53, 37), QSize(90, 61)}) {
        const QString mask = WriteMaskFile(RandomPicture(random, maskSize.width(), maskSize.height()));
        for (const int blend : {int(kBlendSolid), int(kBlendAdd), int(kBlendBlendAdd)}) {
            for (const int level : {255, 128, 0}) {
                for (const bool keepAlpha : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "mask " << maskSize.width() << " x " << maskSize.height()
                                                    << " blend " << blend << " level " << level << " alpha " << keepAlpha);
                    TImageDraw draw;
                    draw.SrcRect = {2, 3, 51, 35};
                    draw.DestRect = {30, -4, 79, 28}; // beyond the canvas's top and right
                    draw.Draw.StartAlpha = level;
                    TPictureOptions options;
                    options.EditStyle().ImageBlendMode = quint8(blend);
                    options.EditStyle().ImageFilterMask = mask;
                    QImage made = canvas.copy();
                    ASSERT_TRUE((keepAlpha ? DrawImage32(made, source, draw, options)
                                           : DrawImageEx(made, source, draw, options))
                                    .isEmpty());
                    // The masked copy of the area, drawn without a mask.
                    QImage copy = source.copy(2, 3, 49, 32);
                    if (!keepAlpha)
                        for (int y = 0; y < copy.height(); ++y)
                            for (int x = 0; x < copy.width(); ++x)
                                copy.setPixel(x, y, copy.pixel(x, y) | 0xFF000000u);
                    ASSERT_TRUE(ApplyPngMask(copy, mask, false));
                    TImageDraw plain = draw;
                    plain.SrcRect = {0, 0, 49, 32};
                    TPictureOptions unmasked = options;
                    unmasked.EditStyle().ImageFilterMask.clear();
                    QImage expected = canvas.copy();
                    ASSERT_TRUE(DrawImage32(expected, copy, plain, unmasked).isEmpty());
                    ExpectSamePixels(made, expected);
                }
            }
        }
    }
}

// ---- The prepared copy ----

TEST(SolidRowLoops, PreparedCopyDrawsThePixelsOfTheDraw)
{
    std::mt19937 random(1215);
    for (int round = 0; round < 24; ++round) {
        const QImage::Format format = kCanvasFormats[round % 3];
        const int level = std::array{255, 128, 1, 0, 300, 77}[size_t(round % 6)];
        // Wide pictures, so runs of transparent and opaque pixels form.
        QImage source = RandomPicture(random, 40 + round, 9);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                if ((x / 12 + y) % 3 != 2)
                    source.setPixel(x, y, (source.pixel(x, y) & 0xFFFFFF) | ((x / 12 + y) % 3 == 0 ? 0 : 0xFF000000u));
        const QImage canvas = RandomCanvas(random, 90, 30, format);
        // Inside the canvas, and reaching beyond it (drawn by the compositor instead).
        for (const QPoint at : {QPoint(3, 5), QPoint(0, 0), QPoint(70, 25)}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " level " << level << " at " << at.x() << ", "
                                            << at.y());
            const TSolidPicture prepared = PrepareSolidPicture(source, level);
            ASSERT_FALSE(prepared.IsNull());
            QImage made = canvas.copy();
            DrawSolidPicture(made, prepared, at);
            TImageDraw draw;
            draw.SrcRect = {0, 0, source.width(), source.height()};
            draw.DestRect = {at.x(), at.y(), at.x() + source.width(), at.y() + source.height()};
            draw.Draw.StartAlpha = level;
            QImage expected = canvas.copy();
            ASSERT_TRUE(DrawImage32(expected, source, draw, TPictureOptions()).isEmpty());
            ExpectSamePixels(made, expected);
        }
    }
}

// While a build runs, a prepared copy laid again over the same pixels takes
// the composite kept from the last time: the pixels of a fresh draw, over
// the same canvas and over one changed under the picture.
TEST(SolidRowLoops, APictureLaidAgainOverTheSamePixelsGivesTheSameComposite)
{
    std::mt19937 random(2024);
    const QImage source = RandomPicture(random, 50, 20);
    const QImage canvas = RandomCanvas(random, 90, 30, QImage::Format_ARGB32_Premultiplied);
    const QImage changed = [&] {
        QImage under = canvas.copy();
        under.setPixel(30, 15, qRgb(1, 2, 3));
        return under;
    }();
    const TSolidPicture prepared = PrepareSolidPicture(source, 200);
    const auto fresh = [&](const QImage& under) {
        QImage made = under.copy();
        DrawSolidPicture(made, prepared, QPoint(10, 5));
        return made;
    };
    const QImage expected = fresh(canvas);
    const QImage expectedChanged = fresh(changed);
    const TCompositeReuse scope;
    const long long laid = TCompositeReuse::LaidCount();
    for (const QImage* under : {&canvas, &canvas, &changed, &canvas}) {
        QImage made = under->copy();
        DrawSolidPicture(made, prepared, QPoint(10, 5));
        ExpectSamePixels(made, under == &canvas ? expected : expectedChanged);
    }
    EXPECT_EQ(TCompositeReuse::LaidCount() - laid, 2);
}

// The picture lines draw a picture with transparency from its prepared
// copy: made once and kept in the cache, the same pixels on every card as
// the compositor's own draw, stretched or at its size; a draw that is no
// plain SOLID one goes through the compositor.
TEST(SolidRowLoops, PictureLinesDrawFromThePreparedCopy)
{
    std::mt19937 random(5400);
    TPictureCache cache;
    TDecodedPicture picture;
    picture.Pixels = RandomPicture(random, 31, 17);
    picture.AlphaUsed = true;
    picture.Serial = 990001;
    const QImage card = RandomCanvas(random, 100, 60, QImage::Format_ARGB32_Premultiplied);
    struct TCase {
        TRect Dest;
        int Level;
        int Blend;
        bool Prepared; // drawn from a prepared copy kept in the cache
    };
    const TCase cases[] = {
        {{5, 6, 36, 23}, 255, kBlendSolid, true},   // its own size
        {{10, 2, 72, 36}, 255, kBlendSolid, true},  // stretched
        {{10, 2, 72, 36}, 90, kBlendSolid, true},   // stretched at a level
        {{80, 50, 111, 67}, 255, kBlendSolid, false}, // beyond the card
        {{5, 6, 36, 23}, 255, kBlendScreen, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << c.Dest.Left << ", " << c.Dest.Top << " level " << c.Level
                                        << " blend " << c.Blend);
        TImageDraw draw;
        draw.SrcRect = {0, 0, 31, 17};
        draw.DestRect = c.Dest;
        draw.Draw.StartAlpha = c.Level;
        TPictureOptions options;
        options.EditStyle().ImageBlendMode = quint8(c.Blend);
        QImage expected = card.copy();
        ASSERT_TRUE(DrawImage32(expected, picture.Pixels, draw, options).isEmpty());
        const int before = cache.Count();
        for (int cardNumber = 0; cardNumber < 3; ++cardNumber) {
            QImage made = card.copy();
            ASSERT_TRUE(DrawDecodedPicture(cache, picture, true, true, made, options, picture.Pixels, draw).isEmpty());
            ExpectSamePixels(made, expected);
        }
        const bool kept = cache.Count() == before + 1;
        EXPECT_EQ(kept, c.Prepared);
    }
}

} // namespace
