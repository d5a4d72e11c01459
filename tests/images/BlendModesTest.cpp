// Every blend mode on a few colour pairs, through the whole compositor: a
// one-pixel picture drawn at its own size onto a one-pixel card.
#include "ImageTestSupport.h"

#include "images/BlendModes.h"
#include "images/ImageCompositor.h"

#include <gtest/gtest.h>

namespace {

struct TBlendCase {
    int Mode;
    quint32 Source;   // ARGB; DrawImage32 keeps its alpha
    quint32 Canvas;   // opaque RGB
    int Level;        // the alpha level of the draw record (0..255, or above)
    bool KeepAlpha;   // DrawImage32 rather than DrawImageEx
    std::array<int, 3> Expected;
};

// f = (200, 100, 0) over b = (100, 50, 255); f = (10, 128, 255) over b = (250, 128, 1).
constexpr quint32 kF1 = 0xFFC86400;
constexpr quint32 kB1 = 0xFF6432FF;
constexpr quint32 kF2 = 0xFF0A80FF;
constexpr quint32 kB2 = 0xFFFA8001;
constexpr quint32 kF1Half = 0x80C86400; // alpha 128

const TBlendCase kCases[] = {
    {kBlendSolid, kF1, kB1, 255, false, {200, 100, 0}},
    {kBlendSolid, kF1, kB1, 128, false, {150, 75, 127}},
    {kBlendSolid, kF1, kB1, 300, false, {200, 100, 0}},   // above 255 counts as 255
    {kBlendSolid, kF1, kB1, 0, false, {100, 50, 255}},
    {kBlendSolid, kF1Half, kB1, 255, true, {150, 75, 127}}, // w = Fa
    {kBlendSolid, kF1Half, kB1, 128, true, {125, 62, 191}}, // w = 128 * 128 / 255 = 64
    {kBlendSolid, kF1Half, kB1, 255, false, {200, 100, 0}}, // DrawImageEx drops the alpha
    {kBlendAdd, kF1, kB1, 255, false, {255, 150, 255}},
    {kBlendAdd, kF2, kB2, 255, false, {255, 255, 255}},
    {kBlendSub, kF1, kB1, 255, false, {100, 50, 0}},
    {kBlendSub, kF2, kB2, 255, false, {0, 0, 254}},
    {kBlendMod, kF1, kB1, 255, false, {78, 19, 0}},
    {kBlendMod, kF2, kB2, 255, false, {9, 64, 0}},
    {kBlendDiv, kF1, kB1, 255, false, {128, 128, 255}},
    {kBlendDiv, kF2, kB2, 255, false, {255, 255, 1}},
    {kBlendDarken, kF1, kB1, 255, false, {100, 50, 0}},
    {kBlendDarken, kF2, kB2, 255, false, {10, 128, 1}},
    {kBlendLighten, kF1, kB1, 255, false, {200, 100, 255}},
    {kBlendLighten, kF2, kB2, 255, false, {250, 128, 255}},
    {kBlendScreen, kF1, kB1, 255, false, {222, 131, 255}},
    {kBlendScreen, kF2, kB2, 255, false, {251, 192, 255}},
    {kBlendDodge, kF1, kB1, 255, false, {255, 124, 0}},
    {kBlendDodge, kF2, kB2, 255, false, {255, 255, 255}},
    {kBlendBurn, kF1, kB1, 255, false, {115, 0, 0}},
    {kBlendBurn, kF2, kB2, 255, false, {6, 2, 255}},
    {kBlendDifference, kF1, kB1, 255, false, {100, 50, 255}},
    {kBlendDifference, kF2, kB2, 255, false, {240, 0, 254}},
    {kBlendExclusion, kF1, kB1, 255, false, {144, 111, 255}},
    {kBlendExclusion, kF2, kB2, 255, false, {241, 128, 255}},
    {kBlendAverage, kF1, kB1, 255, false, {150, 75, 127}},
    {kBlendAverage, kF2, kB2, 255, false, {130, 128, 128}},
    // The product with the whole destination word wraps; only a 0 channel stays below 255.
    {kBlendScale, kF1, kB1, 255, false, {255, 255, 0}},
    {kBlendScale, kF2, kB2, 255, false, {255, 255, 255}},
    {kBlendBlendAdd, kF1, kB1, 255, false, {255, 150, 255}},
    {kBlendBlendAdd, kF1Half, kB1, 255, true, {178, 100, 255}},
    {kBlendBlendMod, kF1, kB1, 255, false, {78, 20, 0}},
    {kBlendBlendMod, kF2, kB2, 255, false, {10, 64, 1}},
    {kBlendBlendMod, kF1Half, kB1, 255, true, {89, 35, 127}},
    // The level has no effect in modes 1..15.
    {kBlendAdd, kF1, kB1, 0, false, {255, 150, 255}},
    {kBlendBlendAdd, kF1Half, kB1, 10, true, {178, 100, 255}},
};

TEST(BlendModes, EveryModeOnColourPairs)
{
    for (const TBlendCase& c : kCases) {
        for (const QImage::Format format :
             {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " source " << std::hex << c.Source << " canvas "
                                            << c.Canvas << std::dec << " level " << c.Level << " format " << format);
            QImage canvas = FilledPicture(1, 1, c.Canvas, format);
            const QImage source = RowPicture({c.Source});
            TImageDraw draw;
            draw.SrcRect = {0, 0, 1, 1};
            draw.DestRect = {0, 0, 1, 1};
            draw.Draw.StartAlpha = c.Level;
            TPictureOptions options;
            options.EditStyle().ImageBlendMode = quint8(c.Mode);
            const QString error = c.KeepAlpha ? DrawImage32(canvas, source, draw, options)
                                              : DrawImageEx(canvas, source, draw, options);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(RgbAt(canvas, 0, 0), c.Expected);
            EXPECT_EQ(PixelAlpha(At(canvas, 0, 0)), 255); // the canvas keeps its alpha
        }
    }
}

TEST(BlendModes, HandlersCombineTheAlphaByteToo)
{
    // ADD of alpha 0x40 and 0x30; DIFFERENCE of them.
    EXPECT_EQ(CombineAdd(0x40000000, 0x30000000) >> 24, 0x70u);
    EXPECT_EQ(CombineDifference(0x40000000, 0x30000000) >> 24, 0x10u);
    // BLENDADD weighs by the source alpha: T(0x40, 0x70) + T(0xBF, 0x30).
    EXPECT_EQ(CombineBlendAdd(0x40000000, 0x30000000) >> 24, quint32((0x40 * 0x70 + 127) / 255 + (0xBF * 0x30 + 127) / 255));
    EXPECT_EQ(CombineHandler(kBlendSolid), nullptr);
    EXPECT_EQ(CombineHandler(16), nullptr);
    EXPECT_EQ(CombineHandler(kBlendBurn)(kF1, kB1), CombineBurn(kF1, kB1));
}

TEST(BlendModes, DrawnPixelsBecomeOpaque)
{
    // The canvas stands for a surface without alpha: a half-transparent
    // canvas pixel is read by its colour and written opaque.
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const int level : {255, 128}) {
            QImage canvas = FilledPicture(1, 1, 0x80646464, QImage::Format_ARGB32).convertToFormat(format);
            TImageDraw draw;
            draw.SrcRect = {0, 0, 1, 1};
            draw.DestRect = {0, 0, 1, 1};
            draw.Draw.StartAlpha = level;
            EXPECT_TRUE(DrawImageEx(canvas, RowPicture({0xFFC86400}), draw, TPictureOptions()).isEmpty());
            EXPECT_EQ(canvas.pixel(0, 0), level == 255 ? 0xFFC86400u : 0xFF966432u) << format << " " << level;
        }
    }
}

TEST(BlendModes, SolidOnBytesFollowsTheRule)
{
    // Every source and canvas byte for a range of weights, against the rule.
    std::vector<quint8> source(65536 + 5);
    std::vector<quint8> canvas(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = quint8(i >> 8);
        canvas[i] = quint8(i);
    }
    for (const int w : {0, 1, 2, 63, 64, 127, 128, 129, 200, 254, 255}) {
        std::vector<quint8> weights(source.size(), quint8(w));
        std::vector<quint8> blended = canvas;
        BlendSolidBytes(blended.data(), source.data(), weights.data(), int(blended.size()));
        for (size_t i = 0; i < source.size(); ++i) {
            const int f = source[i];
            const int b = canvas[i];
            ASSERT_EQ(blended[i], b + (f - b) * w / 255) << "f " << f << " b " << b << " w " << w;
        }
    }
}

} // namespace
