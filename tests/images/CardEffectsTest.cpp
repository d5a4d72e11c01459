// The lines that work on what is already on the card (COPY, BLEED,
// IMAGELIMIT) and IMAGESIZE, through the whole build.
#include "PictureFiles.h"

#include "deck/DeckRunRegistries.h"
#include "engine/BuildSupport.h"
#include "images/CardCopies.h"
#include "support/PixelColours.h"

#include <cstdlib>

namespace {


// Cards of 100 x 100 pixels with the quarters picture in (30, 30)-(70, 70).
QString Cards(int count)
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n"
                          "IMAGE=1,q.bmp,0.3,0.3,0.4,0.4\n")
        .arg(count);
}

class CardEffects : public BuildRun {
protected:
    CardEffects()
    {
        settings.Main.UsePlaceholders = false;
        EXPECT_TRUE(WritePictureFile(folder.filePath(QStringLiteral("q.bmp")), QuarterPicture(40, 40), "bmp"));
    }
};

struct TEffectSpot {
    int Card;
    int X;
    int Y;
    unsigned Rgb;
};

TEST_F(CardEffects, CopyToOtherCardsReachesOnlyThem)
{
    Build(Cards(3) + QStringLiteral("COPY=\"1|2-3\",0.3,0.3,0.2,0.2,0.6,0.6,0.2,0.2\n"));
    const TEffectSpot spots[] = {{1, 65, 65, kYellow}, {1, 35, 35, kRed}, {2, 65, 65, kRed}, {3, 65, 65, kRed},
                           {2, 35, 35, kWhite},  {3, 75, 75, kRed}, {3, 85, 85, kWhite}};
    for (const TEffectSpot& s : spots)
        EXPECT_EQ(Pixel(s.Card, s.X, s.Y), s.Rgb) << s.Card << ":" << s.X << "," << s.Y;
    // Kept until the next validation: one stored copy per source card.
    EXPECT_EQ(deck.Run.CopyAreas.size(), 1u);
    Validate(Cards(1));
    EXPECT_TRUE(deck.Run.CopyAreas.empty());
}

TEST_F(CardEffects, CopyOnTheSameCardStretchesTurnsAndMirrors)
{
    const struct {
        const char* Line;
        TEffectSpot Spots[4];
    } cases[] = {
        // Onto itself: no change; mirrored left to right in place.
        {"COPY=1,0.3,0.3,0.4,0.4", {{1, 35, 35, kRed}, {1, 65, 35, kGreen}, {1, 35, 65, kBlue}, {1, 65, 65, kYellow}}},
        {"COPY=1,0.3,0.3,0.4,0.4,0.3,0.3,0.4,0.4,0,H",
         {{1, 35, 35, kGreen}, {1, 65, 35, kRed}, {1, 35, 65, kYellow}, {1, 65, 65, kBlue}}},
        {"COPY=1,0.3,0.3,0.4,0.4,0.3,0.3,0.4,0.4,0,V",
         {{1, 35, 35, kBlue}, {1, 65, 35, kYellow}, {1, 35, 65, kRed}, {1, 65, 65, kGreen}}},
        // Turned a quarter clockwise.
        {"COPY=1,0.3,0.3,0.4,0.4,0.3,0.3,0.4,0.4,90",
         {{1, 35, 35, kBlue}, {1, 65, 35, kRed}, {1, 35, 65, kYellow}, {1, 65, 65, kGreen}}},
        // Shrunk to half its size at the card's corner.
        {"COPY=1,0.3,0.3,0.4,0.4,0,0,0.2,0.2", {{1, 5, 5, kRed}, {1, 15, 5, kGreen}, {1, 5, 15, kBlue}, {1, 15, 15, kYellow}}},
        // The red quarter twice as large.
        {"COPY=1,0.3,0.3,0.2,0.2,0.6,0,0.4,0.4", {{1, 62, 2, kRed}, {1, 98, 2, kRed}, {1, 62, 28, kRed}, {1, 98, 28, kRed}}},
    };
    for (const auto& c : cases) {
        Build(Cards(1) + QLatin1String(c.Line) + QLatin1Char('\n'));
        for (const TEffectSpot& s : c.Spots)
            EXPECT_EQ(Pixel(1, s.X, s.Y), s.Rgb) << c.Line << " at " << s.X << "," << s.Y;
    }
}

// Each source card takes its own values of the sequences, by its place in
// the source range (not in the text holding both ranges).
TEST_F(CardEffects, CopyAndBleedPickTheirValuesByTheirRange)
{
    const QString cards = QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n"
                                         "IMAGE=1-4,q.bmp,0.3,0.3,0.4,0.4\n");
    Build(cards + QStringLiteral("COPY=\"2-3|4\",0.3|0.5,0.3,0.2,0.2,0|0.8,0,0.2,0.2\n"));
    const TEffectSpot copied[] = {{4, 10, 10, kRed},   {4, 90, 10, kGreen}, {4, 50, 10, kWhite},
                                  {2, 10, 10, kWhite}, {3, 90, 10, kWhite}, {1, 10, 10, kWhite}};
    for (const TEffectSpot& s : copied)
        EXPECT_EQ(Pixel(s.Card, s.X, s.Y), s.Rgb) << s.Card << ":" << s.X << "," << s.Y;
    // Card 1 bleeds the whole picture, card 2 only its right half.
    Build(cards + QStringLiteral("BLEED=1-2,0.3|0.5,0.3,0.4|0.2,0.4\n"));
    const TEffectSpot bled[] = {{1, 5, 40, kRed}, {1, 95, 40, kGreen}, {2, 5, 40, kGreen}, {2, 5, 60, kYellow},
                                {3, 5, 40, kWhite}};
    for (const TEffectSpot& s : bled)
        EXPECT_EQ(Pixel(s.Card, s.X, s.Y), s.Rgb) << s.Card << ":" << s.X << "," << s.Y;
}

TEST_F(CardEffects, BleedExtendsTheEdgeColoursOutwards)
{
    Build(Cards(1) + QStringLiteral("BLEED=1,0.3,0.3,0.4,0.4\n"));
    const TEffectSpot whole[] = {{1, 5, 40, kRed},   {1, 95, 40, kGreen}, {1, 5, 60, kBlue},   {1, 95, 60, kYellow},
                           {1, 40, 5, kRed},   {1, 60, 95, kYellow}, {1, 0, 0, kRed},    {1, 99, 0, kGreen},
                           {1, 0, 99, kBlue},  {1, 99, 99, kYellow}};
    for (const TEffectSpot& s : whole)
        EXPECT_EQ(Pixel(1, s.X, s.Y), s.Rgb) << s.X << "," << s.Y;
    // An outer rectangle bounds it.
    Build(Cards(1) + QStringLiteral("BLEED=1,0.3,0.3,0.4,0.4,0.2,0.2,0.6,0.6\n"));
    const TEffectSpot bounded[] = {{1, 25, 40, kRed}, {1, 15, 40, kWhite}, {1, 79, 79, kYellow}, {1, 80, 80, kWhite}};
    for (const TEffectSpot& s : bounded)
        EXPECT_EQ(Pixel(1, s.X, s.Y), s.Rgb) << s.X << "," << s.Y;
}

TEST_F(CardEffects, ImageSizeSetsIwAndIh)
{
    ASSERT_TRUE(WritePictureFile(folder.filePath(QStringLiteral("wide.png")), Filled(30, 12, qRgb(0, 0, 255)), "png"));
    Build(Cards(1) + QStringLiteral("IMAGESIZE=1,wide.png\nIMAGE=1,wide.png,0,0,{IW/100},0.1\n"));
    EXPECT_EQ(deck.Run.Counters.ImageWidth, 30);
    EXPECT_EQ(deck.Run.Counters.ImageHeight, 12);
    EXPECT_EQ(Pixel(1, 25, 5), kBlue);
    EXPECT_EQ(Pixel(1, 35, 5), kWhite);
    // A missing file leaves them as they were.
    const QStringList log = Build(Cards(1) + QStringLiteral("IMAGESIZE=1,wide.png\nIMAGESIZE=1,none.png\n"));
    EXPECT_EQ(deck.Run.Counters.ImageWidth, 30);
    EXPECT_TRUE(log.contains(QStringLiteral("7: Missing image file <none.png>"))) << log.join('\n').toStdString();
}

TEST_F(CardEffects, ImageLimitFindsWhatDiffersFromTheColour)
{
    // Thousandths of a centimetre: pixels 30 .. 69 are 0.3 .. 0.69 cm.
    Build(Cards(1) + QStringLiteral("IMAGELIMIT=1,0,0,1,1,#FFFFFF,0\n"));
    EXPECT_EQ(deck.Run.Counters.LimitLeft, 300);
    EXPECT_EQ(deck.Run.Counters.LimitRight, 690);
    EXPECT_EQ(deck.Run.Counters.LimitTop, 300);
    EXPECT_EQ(deck.Run.Counters.LimitBottom, 690);
    // Nothing but the colour: the box stays inverted (left at the right edge).
    Build(Cards(1) + QStringLiteral("IMAGELIMIT=1,0,0,0.2,0.2,#FFFFFF,0\n"));
    EXPECT_EQ(deck.Run.Counters.LimitLeft, 210);
    EXPECT_EQ(deck.Run.Counters.LimitRight, 0);
    // No colour: the values stay.
    Build(Cards(1) + QStringLiteral("IMAGELIMIT=1,0,0,1,1,#FFFFFF,0\nIMAGELIMIT=1,0,0,0.2,0.2,\"\",0\n"));
    EXPECT_EQ(deck.Run.Counters.LimitLeft, 300);
}

TEST(CardCopies, BleedOnlyWritesInsideTheOuterRectangleAndTheCard)
{
    QImage card(10, 10, QImage::Format_ARGB32_Premultiplied);
    card.fill(qRgb(0, 0, 0));
    for (int y = 4; y < 6; ++y)
        for (int x = 4; x < 6; ++x)
            card.setPixel(x, y, qRgb(255, 0, 0));
    BleedEdges(card, TRect{4, 4, 6, 6}, TRect{2, 2, 8, 8});
    EXPECT_EQ(card.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(7, 7), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(card.pixel(1, 5), qRgb(0, 0, 0));
    // Rectangles beyond the card are clipped, not read or written outside.
    BleedEdges(card, TRect{-5, -5, 20, 20}, TRect{-50, -50, 50, 50});
    BleedEdges(card, TRect{4, 4, 6, 6}, TRect{-50, -50, 50, 50});
    EXPECT_EQ(card.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(CardCopies, StoredCopiesArePastedOnTheirCardsInOrder)
{
    QImage card(10, 10, QImage::Format_ARGB32_Premultiplied);
    card.fill(qRgb(255, 255, 255));
    std::vector<TCopyArea> areas;
    areas.push_back(TCopyArea{QStringLiteral("2-4"), Filled(2, 2, qRgb(255, 0, 0)), TRect{0, 0, 4, 4}});
    areas.push_back(TCopyArea{QStringLiteral("3"), Filled(1, 1, qRgb(0, 0, 255)), TRect{2, 2, 6, 6}});
    QImage first = card;
    PasteCopyAreas(first, areas, 1, 5);
    EXPECT_EQ(first.pixel(1, 1), qRgb(255, 255, 255));
    QImage third = card;
    PasteCopyAreas(third, areas, 3, 5);
    EXPECT_EQ(third.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(third.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(third.pixel(5, 5), qRgb(0, 0, 255));
}

} // namespace
