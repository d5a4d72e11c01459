// Large letters from the glyph cache of our own, against Qt filling their
// outlines: the same ink within the rasteriser's edge differences, the clip
// kept, and the painter states it leaves to Qt.
#include "text/CanvasFont.h"
#include "text/LargeGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

QFont LargeFont(const char* family, bool bold = false, bool italic = false)
{
    TCanvasFont font;
    font.Name = QString::fromLatin1(family);
    font.Size = 62; // 83 pixels
    font.Bold = bold;
    font.Italic = italic;
    return CanvasQFont(font, true);
}

int Darkness(QRgb pixel)
{
    return 255 - qGray(pixel);
}

struct TComparison {
    int Ink = 0;       // pixels darker than half in Qt's drawing
    int OurInk = 0;    // the same in ours
    int FarApart = 0;  // pixels whose darkness differs by more than a third
    int OutsideClip = 0;
};

// The run drawn by Qt and by the cache on white pictures of that format,
// with the clip given (an empty one for none).
TComparison Compare(const QFont& font, const QString& text, QImage::Format format, const QRect& clip,
                    const QColor& colour = Qt::black)
{
    const QPointF baseline(10.3, 100.6);
    const auto draw = [&](bool ours) {
        QImage picture(420, 140, format);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(colour);
        if (!clip.isEmpty())
            painter.setClipRect(clip);
        if (ours) {
            EXPECT_TRUE(DrawLargeGlyphRun(painter, font, baseline, text));
        } else {
            painter.setFont(font);
            painter.drawText(baseline, text);
        }
        painter.end();
        return picture;
    };
    const QImage qt = draw(false);
    const QImage ours = draw(true);
    TComparison result;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const int a = Darkness(qt.pixel(x, y));
            const int b = Darkness(ours.pixel(x, y));
            result.Ink += a > 127;
            result.OurInk += b > 127;
            result.FarApart += std::abs(a - b) > 85;
            result.OutsideClip += !clip.isEmpty() && !clip.contains(x, y) && b != 0;
        }
    EXPECT_EQ(qAlpha(ours.pixel(0, 0)), 255);
    return result;
}

TEST(LargeGlyphs, LettersMatchQtsOutlinesWithinTheEdges)
{
    const struct {
        const char* Family;
        bool Bold;
        bool Italic;
        QImage::Format Format;
        QRect Clip;
    } cases[] = {
        {"DejaVu Sans", false, false, QImage::Format_ARGB32_Premultiplied, {}},
        {"Liberation Serif", false, true, QImage::Format_RGB32, {}},
        {"Liberation Sans", true, false, QImage::Format_ARGB32_Premultiplied, {}},
        // Cut through the letters on every side.
        {"Liberation Sans", false, false, QImage::Format_ARGB32_Premultiplied, QRect(40, 50, 200, 40)},
        {"DejaVu Sans", true, false, QImage::Format_RGB32, QRect(0, 60, 420, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Family) + (c.Bold ? " bold" : "") + (c.Italic ? " italic" : ""));
        const TComparison result
            = Compare(LargeFont(c.Family, c.Bold, c.Italic), QStringLiteral("Wolf fjord"), c.Format, c.Clip);
        EXPECT_GT(result.Ink, 1000);
        EXPECT_LE(std::abs(result.OurInk - result.Ink), result.Ink / 50);
        EXPECT_LE(result.FarApart, result.Ink / 50);
        EXPECT_EQ(result.OutsideClip, 0);
    }
}

TEST(LargeGlyphs, ColouredAndSeeThroughPens)
{
    for (const QColor& colour : {QColor(200, 30, 30), QColor(0, 0, 255, 128)}) {
        QImage picture(300, 140, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setPen(colour);
            ASSERT_TRUE(DrawLargeGlyphRun(painter, LargeFont("DejaVu Sans"), QPointF(10, 100), QStringLiteral("H")));
        }
        // The middle of the H's left stem is the pen over white.
        QColor expected = colour;
        if (colour.alpha() != 255)
            expected = QColor(127, 127, 255);
        const QColor stem = picture.pixelColor(22, 60);
        EXPECT_NEAR(stem.red(), expected.red(), 2);
        EXPECT_NEAR(stem.green(), expected.green(), 2);
        EXPECT_NEAR(stem.blue(), expected.blue(), 2);
        EXPECT_EQ(stem.alpha(), 255);
    }
}

TEST(LargeGlyphs, PainterStatesItLeavesToQt)
{
    const QFont font = LargeFont("DejaVu Sans");
    QFont underlined = font;
    underlined.setUnderline(true);
    const struct {
        const char* What;
        QImage::Format Format;
        QFont Font;
        std::function<void(QPainter&)> Set;
    } cases[] = {
        {"turned", QImage::Format_ARGB32_Premultiplied, font, [](QPainter& p) { p.rotate(10); }},
        {"scaled", QImage::Format_ARGB32_Premultiplied, font, [](QPainter& p) { p.scale(2, 2); }},
        {"half opacity", QImage::Format_ARGB32_Premultiplied, font, [](QPainter& p) { p.setOpacity(0.5); }},
        {"other composition", QImage::Format_ARGB32_Premultiplied, font,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"gradient pen", QImage::Format_ARGB32_Premultiplied, font,
         [](QPainter& p) { p.setPen(QPen(QBrush(QLinearGradient(0, 0, 10, 10)), 1)); }},
        {"clip of two rectangles", QImage::Format_ARGB32_Premultiplied, font,
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 20, 20) + QRegion(50, 50, 20, 20)); }},
        {"straight alpha picture", QImage::Format_ARGB32, font, [](QPainter&) {}},
        {"underlined", QImage::Format_ARGB32_Premultiplied, underlined, [](QPainter&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QImage picture(200, 140, c.Format);
        picture.fill(Qt::white);
        const QImage before = picture.copy();
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        c.Set(painter);
        EXPECT_FALSE(DrawLargeGlyphRun(painter, c.Font, QPointF(10, 100), QStringLiteral("Ox")));
        painter.end();
        EXPECT_EQ(picture, before);
    }
}

// Qt makes no face above 65535 pixels: it hands a stand-in with neither a
// family nor a size, which only Qt can draw. Letters larger on the picture
// than any character drawn would take masks as large. Both are left to Qt.
TEST(LargeGlyphs, FontsWithoutAFaceOrLargerThanAnyCharacterAreLeftToQt)
{
    const struct {
        const char* What;
        int Pixels;
        double Scale; // 0: DrawLargeGlyphRun, else DrawCachedGlyphRun at this zoom
    } cases[] = {
        {"65536 pixels", 65536, 0},
        {"100000 pixels", 100000, 0},
        {"70000 pixels zoomed out", 70000, 0.01},
        {"larger than any character", kMaxFontPixels + 1, 0},
        {"zoomed beyond any character", kMaxFontPixels / 2, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.Pixels);
        font.setHintingPreference(QFont::PreferNoHinting);
        QImage picture(200, 140, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        const QImage before = picture.copy();
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        if (c.Scale == 0) {
            EXPECT_FALSE(DrawLargeGlyphRun(painter, font, QPointF(10, 100), QStringLiteral("Ox")));
        } else {
            painter.scale(c.Scale, c.Scale);
            EXPECT_FALSE(DrawCachedGlyphRun(painter, font, QPointF(10, 100), QStringLiteral("Ox"), Qt::black));
        }
        painter.end();
        EXPECT_EQ(picture, before);
    }
    // The largest character is still drawn from the cache.
    QFont largest(QStringLiteral("DejaVu Sans"));
    largest.setPixelSize(kMaxFontPixels);
    QImage picture(200, 140, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    EXPECT_TRUE(DrawLargeGlyphRun(painter, largest, QPointF(-100, 3000), QStringLiteral("O")));
}

// A layout that grew far past any picture (nested sizes that double) puts
// its letters billions of pixels away: nothing is drawn, and the run is
// still ours.
TEST(LargeGlyphs, LettersFarPastThePictureDrawNothing)
{
    const QFont font = LargeFont("DejaVu Sans");
    for (const QPointF& baseline : {QPointF(-6.67e9, 100), QPointF(10, 5e12), QPointF(3e10, -3e10)}) {
        SCOPED_TRACE(baseline.x());
        QImage picture(200, 140, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        const QImage before = picture.copy();
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        EXPECT_TRUE(DrawLargeGlyphRun(painter, font, baseline, QStringLiteral("Ox")));
        painter.scale(0.5, 0.5);
        EXPECT_TRUE(DrawCachedGlyphRun(painter, font, baseline, QStringLiteral("Ox"), Qt::black));
        painter.end();
        EXPECT_EQ(picture, before);
    }
}

// Text of the HTML layout: small letters of an unhinted font filled as
// outlines through a zoomed painter, against the same run from the cache.
TEST(LargeGlyphs, ZoomedRunsMatchTheirFilledOutlines)
{
    const struct {
        const char* Family;
        bool Bold;
        double ScaleX, ScaleY;
        QImage::Format Format;
    } cases[] = {
        {"DejaVu Serif", false, 3.1, 3.1, QImage::Format_RGB32},
        {"DejaVu Sans", true, 3.1, 3.1, QImage::Format_RGB32},
        {"Liberation Sans", false, 1.5, 2.25, QImage::Format_ARGB32_Premultiplied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Family);
        QFont font(QString::fromLatin1(c.Family));
        font.setPixelSize(16);
        font.setBold(c.Bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QPointF baseline(3.4, 20.2);
        const QString text = QStringLiteral("Wolf fjord");
        const auto draw = [&](bool ours) {
            QImage picture(420, 100, c.Format);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(c.ScaleX, c.ScaleY);
            if (ours) {
                EXPECT_TRUE(DrawCachedGlyphRun(painter, font, baseline, text, QColor(20, 20, 20)));
            } else {
                QPainterPath path;
                path.addText(baseline, font, text);
                painter.fillPath(path, QColor(20, 20, 20));
            }
            painter.end();
            return picture;
        };
        const QImage qt = draw(false);
        const QImage ours = draw(true);
        int ink = 0, ourInk = 0, farApart = 0;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                const int a = Darkness(qt.pixel(x, y));
                const int b = Darkness(ours.pixel(x, y));
                ink += a > 127;
                ourInk += b > 127;
                farApart += std::abs(a - b) > 85;
            }
        EXPECT_GT(ink, 500);
        EXPECT_LE(std::abs(ourInk - ink), ink / 40);
        EXPECT_LE(farApart, ink / 40);
    }

    // A turned painter is left to Qt.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.rotate(5);
    EXPECT_FALSE(DrawCachedGlyphRun(painter, QFont(QStringLiteral("DejaVu Sans")), QPointF(5, 50),
                                    QStringLiteral("Ox"), Qt::black));
}

} // namespace
