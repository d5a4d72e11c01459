// MANDALA: the ornament repeats with its seed, stays in its rectangle,
// leaves the card's other drawing alone, draws its colour list clamped, and
// refuses ranges that hold nothing; the band form and the mirror copies.
#include "ShapeCardSupport.h"

#include "shapes/Mandala.h"
#include "toolkit/TRandom.h"

#include <QColor>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <functional>
#include <map>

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
        {"MANDALA=1,0,0,2,2,8,16,100001", "segments (at most 100000) <100001>"},
        {"MANDALA=1,0,0,2,2,8,16,32,0.01,20", "width too large (at most 1000 pixels) <2000>"},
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

// One glyph of grey strokes one pixel wide (no drift, no shading steps
// beyond the one stroke) over the whole of a 200 x 200 card.
TMandalaSettings OneGlyph(int angles)
{
    TMandalaSettings settings;
    settings.Glyphs = 1;
    settings.Angles = angles;
    settings.Segments = 6;
    settings.MinWidth = 0;
    settings.MaxWidth = 0;
    settings.MinLength = 20;
    settings.MaxLength = 40;
    settings.Colours = {MakeColor(64, 64, 64)};
    settings.RedVariability = 0;
    settings.GreenVariability = 0;
    settings.BlueVariability = 0;
    return settings;
}

QImage DrawnMandala(const TMandalaSettings& settings, quint32 seed, int size = 200)
{
    QImage card(size, size, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    QPainter painter(&card);
    TRandom random(seed);
    TMandala(painter, TRect{0, 0, size, size}, card.size(), random).Draw(settings);
    return card;
}

// The turns and mirror mode the glyph of OneGlyph draws from the seed, by
// the order of the draws: the eight points (two draws each), the colour
// list's entry, the step, the turns, the half width, the mirror mode.
std::pair<int, int> TurnsAndMirror(quint32 seed, const TMandalaSettings& s, int size)
{
    TRandom random(seed);
    for (int i = 0; i < 16; ++i)
        random.Below(size / 2);
    random.Below(int(s.Colours.size()));
    random.Below(s.MaxLength - s.MinLength + 1);
    const int turns = 2 + random.Below(s.Angles - 1);
    random.Below(s.MaxWidth - s.MinWidth + 1);
    return {turns, 1 + random.Below(5)};
}

// The share of the first card's inked pixels that the map takes to within
// one pixel of ink of the second.
double InkMapped(const QImage& from, const QImage& to, const std::function<QPoint(QPoint)>& map)
{
    const auto inked = [](const QImage& card, int x, int y) {
        return x >= 0 && y >= 0 && x < card.width() && y < card.height() && (card.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    };
    int ink = 0;
    int matched = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!inked(from, x, y))
                continue;
            ++ink;
            const QPoint m = map(QPoint(x, y));
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(to, m.x() + dx, m.y() + dy);
            matched += near ? 1 : 0;
        }
    }
    return ink == 0 ? 0 : double(matched) / ink;
}

// The same within one card: how far the card is symmetric under the map.
double Symmetry(const QImage& card, const std::function<QPoint(QPoint)>& map)
{
    return InkMapped(card, card, map);
}

TEST(Mandala, DrawnCopiesFollowTheMirrorMode)
{
    // Three turns (120 degrees apart, so no turn mirrors the figure): mode 2
    // adds the mirror across the vertical middle line, 3 across the
    // horizontal one, 5 both; mode 1 neither. The seed of each mode is found
    // by the order of the random draws.
    const TMandalaSettings settings = OneGlyph(3);
    const auto across = [](QPoint p) { return QPoint(200 - p.x(), p.y()); };
    const auto upDown = [](QPoint p) { return QPoint(p.x(), 200 - p.y()); };
    const auto turned = [](QPoint p) {
        // A third of a turn about the centre (100, 100).
        const double c = -0.5;
        const double s = std::sqrt(3.0) / 2;
        const double dx = p.x() - 100;
        const double dy = p.y() - 100;
        return QPoint(int(std::lround(100 + dx * c - dy * s)), int(std::lround(100 + dx * s + dy * c)));
    };
    const struct {
        int Mode;
        bool Across;
        bool UpDown;
    } cases[] = {{1, false, false}, {2, true, false}, {3, false, true}, {5, true, true}};
    for (const auto& c : cases) {
        quint32 seed = 1;
        while (TurnsAndMirror(seed, settings, 200) != std::pair{3, c.Mode})
            ++seed;
        const QImage card = DrawnMandala(settings, seed);
        const double a = Symmetry(card, across);
        const double u = Symmetry(card, upDown);
        EXPECT_GT(Symmetry(card, turned), 0.9) << "mode " << c.Mode << " seed " << seed;
        if (c.Across)
            EXPECT_GT(a, 0.95) << "mode " << c.Mode << " seed " << seed;
        else
            EXPECT_LT(a, 0.8) << "mode " << c.Mode << " seed " << seed;
        if (c.UpDown)
            EXPECT_GT(u, 0.95) << "mode " << c.Mode << " seed " << seed;
        else
            EXPECT_LT(u, 0.8) << "mode " << c.Mode << " seed " << seed;
    }
}

TEST(Mandala, BandsFromEachSideAreTheSameFigureTurned)
{
    // On a square card the band from the left is the band from the top with
    // x and y exchanged; from the right it is the band from the left mirrored
    // across, from the bottom the one from the top mirrored up and down.
    TMandalaSettings settings = OneGlyph(6);
    settings.Glyphs = 3;
    settings.Segments = 10;
    QImage bands[5];
    for (int direction = 0; direction <= 4; ++direction) {
        settings.Direction = direction;
        bands[direction] = DrawnMandala(settings, 77);
    }
    const auto swapped = [](QPoint p) { return QPoint(p.y(), p.x()); };
    const auto across = [](QPoint p) { return QPoint(199 - p.x(), p.y()); };
    const auto upDown = [](QPoint p) { return QPoint(p.x(), 199 - p.y()); };
    EXPECT_GT(InkMapped(bands[4], bands[1], swapped), 0.97);
    EXPECT_GT(InkMapped(bands[1], bands[4], swapped), 0.97);
    EXPECT_GT(InkMapped(bands[2], bands[4], across), 0.97);
    EXPECT_GT(InkMapped(bands[4], bands[2], across), 0.97);
    EXPECT_GT(InkMapped(bands[3], bands[1], upDown), 0.97);
    EXPECT_GT(InkMapped(bands[1], bands[3], upDown), 0.97);
    // The band differs from the radial figure and the band from the left
    // is not the one from the right.
    EXPECT_LT(InkMapped(bands[4], bands[2], [](QPoint p) { return p; }), 0.8);
    EXPECT_NE(bands[0], bands[1]);
}

TEST(Mandala, StrokesRunFromWideToThinInShadesOfFive)
{
    // Half width 2: strokes 5, 3 and 1 pixels wide, 25, 15 and 5 lighter
    // (or darker) than the glyph's grey, the thinnest on top.
    TMandalaSettings settings = OneGlyph(4);
    settings.MinWidth = 2;
    settings.MaxWidth = 2;
    settings.Colours = {MakeColor(128, 128, 128)};
    for (const quint32 seed : {3u, 4u, 5u, 6u}) {
        const QImage card = DrawnMandala(settings, seed);
        std::map<int, int> shades;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const QRgb p = card.pixel(x, y);
                if ((p & 0xFFFFFFu) == 0xFFFFFFu)
                    continue;
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << seed << " at " << x << "," << y;
                ++shades[qRed(p) - 128];
            }
        }
        ASSERT_EQ(shades.size(), 3u) << seed;
        const int sign = shades.begin()->first < 0 ? -1 : 1;
        for (const int step : {5, 15, 25})
            EXPECT_GT(shades[sign * step], 0) << seed << " shade " << sign * step;
        // The widest stroke shows only along the edges of the thinner ones.
        EXPECT_GT(shades[sign * 25], shades[sign * 5]) << seed;
    }
}

TEST(Mandala, TheCardsOwnClipComesBack)
{
    QImage card(200, 200, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    QPainter painter(&card);
    TRandom random(1);
    TMandalaSettings settings = OneGlyph(4);
    // Without a clip before, none after.
    TMandala(painter, TRect{50, 50, 150, 150}, card.size(), random).Draw(settings);
    EXPECT_FALSE(painter.hasClipping());
    // A clip the card had stays as it was.
    const QRegion clip(QRect(10, 20, 120, 90));
    painter.setClipRegion(clip);
    TMandala(painter, TRect{50, 50, 150, 150}, card.size(), random).Draw(settings);
    EXPECT_TRUE(painter.hasClipping());
    EXPECT_EQ(painter.clipRegion(), clip);
}

TEST(Mandala, ColourParts)
{
    EXPECT_EQ(TMandala::ColourPart(300, false), 255);
    EXPECT_EQ(TMandala::ColourPart(-20, false), 0);
    EXPECT_EQ(TMandala::ColourPart(300, true), 44);
    EXPECT_EQ(TMandala::ColourPart(-20, true), -20); // a signed remainder
}

} // namespace
