// MANDALA: the ornament repeats with its seed, stays in its rectangle,
// leaves the card's other drawing alone, draws its colour list clamped, and
// refuses ranges that hold nothing; the band form and the mirror copies.
#include "ShapeCardSupport.h"

#include "shapes/Mandala.h"

#include <QColor>

namespace {

class MandalaBuild : public ShapeCards::ShapeCardBuild {
protected:
    MandalaBuild() { settings.Main.RandomSeed = 11; }
    // The pixels of the card that are not white, counted inside and outside
    // the rectangle (right and bottom exclusive).
    std::pair<int, int> Inked(const QRect& rect) const
    {
        const QImage card = Card(1);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                if ((card.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                    ++(rect.contains(x, y) ? inside : outside);
        return {inside, outside};
    }
};

TEST_F(MandalaBuild, SameSeedSamePixels)
{
    const QString line = QStringLiteral("MANDALA=1,0,0,2,2");
    Draw(line);
    const QImage first = Card(1);
    Draw(line);
    EXPECT_EQ(Card(1), first);
    settings.Main.RandomSeed = 12;
    Draw(line);
    EXPECT_NE(Card(1), first);
}

TEST_F(MandalaBuild, DrawsOnlyInsideItsRectangle)
{
    // With CORRECTION the rectangle reaches one pixel further.
    for (const char* flags : {"", "BLQP", "LX", "N", "W"}) {
        Draw(QStringLiteral("MANDALA=1,0.5,0.6,1,0.8,8,16,32,0.01,0.03,,,,,,,") + QLatin1String(flags));
        const auto [inside, outside] = Inked(QRect(50, 60, 101, 81));
        EXPECT_GT(inside, 0) << flags;
        EXPECT_EQ(outside, 0) << flags;
    }
    // The card's own drawing goes on unclipped afterwards.
    Draw(QStringLiteral("MANDALA=1,0.5,0.5,0.5,0.5\nRECTANGLE=1,1.5,1.5,0.3,0.3,#FF0000"));
    EXPECT_EQ(Card(1).pixel(170, 170) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(MandalaBuild, GlyphCounts)
{
    Draw(QStringLiteral("MANDALA=1,0,0,2,2,0"));
    EXPECT_EQ(Inked(QRect(0, 0, 200, 200)).first, 0);
    // Sixteen glyphs at most.
    Draw(QStringLiteral("MANDALA=1,0,0,2,2,16"));
    const QImage sixteen = Card(1);
    Draw(QStringLiteral("MANDALA=1,0,0,2,2,20"));
    EXPECT_EQ(Card(1), sixteen);
}

TEST_F(MandalaBuild, ColourListIsClampedNotWrapped)
{
    // Glyphs start red or blue and do not drift (no variability); strokes
    // are lighter or darker by 5 per pixel of width, kept within 0..255.
    Draw(QStringLiteral("MANDALA=1,0,0,2,2,8,8,16,,,,,#FF0000#0000FF,0,0,0"));
    const QImage card = Card(1);
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = QColor::fromRgb(card.pixel(x, y));
            if (c == Qt::white)
                continue;
            const bool reddish = c.green() == c.blue() && (c.red() == 255 || c.green() == 0);
            const bool bluish = c.red() == c.green() && (c.blue() == 255 || c.red() == 0);
            ASSERT_TRUE(reddish || bluish) << x << "," << y << " " << c.name().toStdString();
            red += reddish && c.red() > c.blue() ? 1 : 0;
            blue += bluish && c.blue() > c.red() ? 1 : 0;
        }
    }
    EXPECT_GT(red + blue, 0);
}

TEST_F(MandalaBuild, RangesThatHoldNothingAreReported)
{
    struct TCase {
        const char* Line;
        const char* Message;
    };
    const TCase cases[] = {
        {"MANDALA=1,0,0,2,2,8,16,32,0.05,0.01", "width below its minimum <5,1>"},
        {"MANDALA=1,0,0,2,2,8,16,32,0.01,0.05,0.5,0.2", "length below its minimum <50,20>"},
        {"MANDALA=1,0,0,2,2,8,1000", "angles (at most 360) <1000>"},
    };
    for (const TCase& c : cases) {
        const QStringList log = Draw(QLatin1String(c.Line));
        EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("5: "))) << c.Line;
        EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QLatin1String(c.Message)))
            << c.Line << ": " << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Inked(QRect(0, 0, 200, 200)).first, 0) << c.Line;
    }
}

TEST(Mandala, BandBendsPointsFromOneSide)
{
    struct TCase {
        QPoint P;
        int Direction;
        QPoint Expected;
    };
    // On a card of 101 x 101: the angle about the centre spreads along the
    // side, the distance from the centre runs away from it.
    const TCase cases[] = {
        {{100, 50}, 1, {50, 69}}, {{100, 50}, 2, {31, 50}}, {{100, 50}, 3, {50, 31}}, {{100, 50}, 4, {69, 50}},
        {{0, 0}, 1, {13, 100}},   {{0, 0}, 2, {0, 13}},     {{0, 0}, 4, {100, 13}},   {{50, 100}, 1, {76, 69}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMandala::ToBand(c.P, c.Direction, QSize(101, 101)), c.Expected)
            << c.P.x() << "," << c.P.y() << " direction " << c.Direction;
}

TEST(Mandala, MirrorModesChooseTheCopies)
{
    const TMandala::TElement e{QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8)};
    const TMandala::TElement h{QPoint(9, 2), QPoint(7, 4), QPoint(5, 6), QPoint(3, 8)};
    const TMandala::TElement v{QPoint(1, 18), QPoint(3, 16), QPoint(5, 14), QPoint(7, 12)};
    const TMandala::TElement d{QPoint(9, 18), QPoint(7, 16), QPoint(5, 14), QPoint(3, 12)};
    using TCopies = std::vector<TMandala::TElement>;
    const std::pair<int, TCopies> cases[] = {
        {1, {e}}, {2, {e, h}}, {3, {e, v}}, {4, {e, h, v}}, {5, {e, h, v, d}},
    };
    for (const auto& [mode, copies] : cases)
        EXPECT_EQ(TMandala::MirrorCopies(e, mode, 10, 20), copies) << "mode " << mode;
}

TEST(Mandala, ColourParts)
{
    EXPECT_EQ(TMandala::ColourPart(300, false), 255);
    EXPECT_EQ(TMandala::ColourPart(-20, false), 0);
    EXPECT_EQ(TMandala::ColourPart(300, true), 44);
    EXPECT_EQ(TMandala::ColourPart(-20, true), -20); // a signed remainder
}

} // namespace
