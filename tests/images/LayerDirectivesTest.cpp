// LAYER, ENDLAYER, LAYERDRAW and TRANSFORM through the whole build on a
// white card of 200 x 200 pixels (2 cm at 254 dpi, so 0.1 is 10 pixels).
#include "engine/BuildSupport.h"

#include <QColor>
#include <QRegularExpression>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const QString kCards = QStringLiteral("CARDS=%1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n");

class LayerBuild : public BuildRun {
protected:
    QStringList Draw(const QString& lines, int cards = 1) { return Build(kCards.arg(cards) + lines); }
    QColor At(int card, int x, int y) const { return QColor::fromRgb(Card(card).pixel(x, y)); }
    static bool Near(QColor c, int r, int g, int b, int tolerance = 3)
    {
        return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
            && std::abs(c.blue() - b) <= tolerance;
    }
};

TEST_F(LayerBuild, LayerAtHalfAlphaLeavesItsPaperOut)
{
    Draw(QStringLiteral("LAYER=50\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\nENDLAYER\n"));
    // The rectangle at half alpha over white; the layer's paper (the colour
    // of its top-left pixel) is keyed out.
    EXPECT_TRUE(Near(At(1, 100, 100), 255, 127, 127)) << At(1, 100, 100).name().toStdString();
    EXPECT_EQ(Pixel(1, 20, 20), 0xFFFFFFu);
    // Without anything drawn in the block nothing reaches the card.
    Draw(QStringLiteral("RECTANGLE=1,0,0,2,2,#00FF00,#00FF00\nLAYER=50\nENDLAYER\n"));
    EXPECT_EQ(Pixel(1, 100, 100), 0x00FF00u);
}

TEST_F(LayerBuild, TurnedLayerTurnsAboutItsCentre)
{
    // A bar across the middle, turned by 20 degrees at half alpha.
    Draw(QStringLiteral("LAYER=50,0,0,20\nRECTANGLE=1,0.2,0.9,1.6,0.2,#0000FF,#0000FF\nENDLAYER\n"));
    EXPECT_TRUE(Near(At(1, 100, 100), 127, 127, 255)) << At(1, 100, 100).name().toStdString();
    // The bar's ends moved: the right end down, the left end up.
    EXPECT_TRUE(Near(At(1, 165, 124), 127, 127, 255)) << At(1, 165, 124).name().toStdString();
    EXPECT_TRUE(Near(At(1, 35, 76), 127, 127, 255)) << At(1, 35, 76).name().toStdString();
    EXPECT_EQ(Pixel(1, 170, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 30, 100), 0xFFFFFFu);
}

TEST_F(LayerBuild, NamedLayerDrawsWhereLayerDrawAsks)
{
    const QStringList log = Draw(QStringLiteral("LAYER=100,0,0,0,Mark\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\n"
                                                "ENDLAYER\nLAYERDRAW=2,\"nothing,mark\"\n"),
                                 2);
    EXPECT_EQ(Pixel(1, 100, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(2, 100, 100), 0xFF0000u);
    EXPECT_EQ(Pixel(2, 30, 30), 0xFFFFFFu);
    EXPECT_TRUE(log.filter(QStringLiteral("Layer not found <nothing>")).size() == 1) << log.join('\n').toStdString();
    // Kept for the build, the layer is drawn on both cards.
    Draw(QStringLiteral("LAYER=100,0,0,0,Mark\nRECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\nENDLAYER\nLAYERDRAW=1-2,MARK\n"), 2);
    EXPECT_EQ(Pixel(1, 100, 100), 0xFF0000u);
    EXPECT_EQ(Pixel(2, 100, 100), 0xFF0000u);
}

TEST_F(LayerBuild, LayerDrawTakesTheLowerAlphaAndTheFactors)
{
    // Stored at alpha 40, drawn at 100: 40 wins. Stored at half width,
    // drawn at width 100: the stored factor applies once more.
    Draw(QStringLiteral("LAYER=40,0,0,0,A,50\nRECTANGLE=1,0,0,2,2,#FFFFFF,#FFFFFF\n"
                        "RECTANGLE=1,0.1,0.1,1.8,1.8,#000000,#000000\nENDLAYER\nLAYERDRAW=1,a,100,0,0,0,100\n"));
    // 40 % of 255 is 102: black at that alpha over white.
    EXPECT_TRUE(Near(At(1, 100, 100), 153, 153, 153, 2)) << At(1, 100, 100).name().toStdString();
    // Width 200 halved at ENDLAYER (50..150), then 50 % of that again: 75..125.
    EXPECT_TRUE(Near(At(1, 80, 100), 153, 153, 153, 2)) << At(1, 80, 100).name().toStdString();
    EXPECT_EQ(Pixel(1, 70, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 130, 100), 0xFFFFFFu);
}

TEST_F(LayerBuild, TransformMakesATrapezoidWithLight)
{
    // A layer all red, drawn without keying.
    const QString block = QStringLiteral("CHROMAKEY=NULL\nLAYER\nRECTANGLE=1,0,0,2,2,#FF0000,#FF0000\nENDLAYER\n");
    Draw(block);
    EXPECT_EQ(Pixel(1, 10, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 190, 100), 0xFF0000u);
    // Narrower at the top (from x 20 to 180): (10, 15) lies outside; the
    // light at angle 0 fades towards the right.
    Draw(QStringLiteral("TRANSFORM=1,10,0,90,0,100,100,0,100,0\n") + block);
    EXPECT_EQ(Pixel(1, 10, 15), 0xFFFFFFu);
    const QColor left = At(1, 40, 100);
    const QColor right = At(1, 165, 100);
    EXPECT_GT(left.red(), 180) << left.name().toStdString();
    EXPECT_LT(right.red(), 80) << right.name().toStdString();
    EXPECT_LT(left.green() + right.green(), 10);
    // A TRANSFORM outside its range changes nothing.
    Draw(QStringLiteral("TRANSFORM=2,10,0,90,0,100,100,0,100,0\n") + block);
    EXPECT_EQ(Pixel(1, 10, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(1, 165, 100), 0xFF0000u);
}

TEST_F(LayerBuild, CanvasLayersAndALayerOpenedAgain)
{
    // The canvas is 4 x 4 cm (400 pixels), the card 2 x 2. A layer drawn at
    // half its width and height keeps its centre: a card layer (200) lands
    // at 50..150, a canvas layer (flag C, 400) at 100..300, so a red square
    // at 50..150 of the layer shows at 75..125 or at 125..175.
    const QString square = QStringLiteral("RECTANGLE=1,0.5,0.5,1,1,#FF0000,#FF0000\nENDLAYER\n");
    const struct {
        const char* Name;
        QString Lines;
        std::vector<std::pair<QPoint, unsigned>> Probes;
    } cases[] = {
        {"card layer", QStringLiteral("LAYER=100,0,0,0,,50,50\n") + square,
         {{{100, 100}, 0xFF0000u}, {{78, 78}, 0xFF0000u}, {{150, 150}, 0xFFFFFFu}, {{70, 70}, 0xFFFFFFu}}},
        {"canvas layer", QStringLiteral("LAYER=100,0,0,0,,50,50,C\n") + square,
         {{{150, 150}, 0xFF0000u}, {{128, 128}, 0xFF0000u}, {{172, 172}, 0xFF0000u}, {{100, 100}, 0xFFFFFFu},
          {{180, 180}, 0xFFFFFFu}}},
        // A second LAYER before ENDLAYER clears the layer again.
        {"a layer opened again",
         QStringLiteral("LAYER=100\nRECTANGLE=1,0,0,1,1,#00FF00,#00FF00\nLAYER=100\n"
                        "RECTANGLE=1,1,1,0.5,0.5,#0000FF,#0000FF\nENDLAYER\n"),
         {{{50, 50}, 0xFFFFFFu}, {{120, 120}, 0x0000FFu}, {{160, 160}, 0xFFFFFFu}}},
    };
    for (const auto& c : cases) {
        const QStringList log = Build(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nCANVASSIZE=4,4\nDPI=254\nBORDER=NONE\n") + c.Lines);
        EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^\\d+: "))).isEmpty()) << c.Name << ": " << log.join(QLatin1Char('\n')).toStdString();
        for (const auto& [point, rgb] : c.Probes)
            EXPECT_EQ(Pixel(1, point.x(), point.y()), rgb) << c.Name << " at " << point.x() << "," << point.y();
    }
}

} // namespace
