// The visual editor's objects drawn with the build's own handlers: layers
// composed over the card equal the build of the same lines, the settings
// objects above an object are the ones it is drawn with, and the layers'
// transparency follows the tool.
#include "images/PictureFolderRun.h"

#include "deck/VisualBlocks.h"
#include "visual/VisualRenderer.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

// A card of 600 x 900 pixels: 6 x 9 cm at 254 dpi, a work pixel a card pixel.
const QString kHeader = QStringLiteral("CARDS=2\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\n");

class VisualDrawing : public PictureFolderRun {
protected:
    VisualDrawing()
    {
        Write("red.png", Filled(20, 20, qRgb(255, 0, 0)));
        Write("blue.png", Filled(20, 20, qRgb(0, 0, 255)));
        Write("tiles.png", QuarterPicture(40, 30));
    }

    // Validates and builds the script with the section as its one visual
    // block; the model of the block on the deck's card, the drawing state
    // back at a card's start, as the editor opens.
    TVisualModel Open(const QString& section)
    {
        const QString script = kHeader + QStringLiteral("VISUAL=\n") + section + QStringLiteral("ENDVISUAL\n");
        Build(script);
        TVisualCard card = VisualCardOf(deck);
        card.WorkWidth = deck.Script().CardWidthPx;
        card.WorkHeight = deck.Script().CardHeightPx;
        TVisualModel model(card);
        model.Load(deck.Script().GetVisualSection(script.split(QLatin1Char('\n')), 0).split(QLatin1Char('\n')));
        deck.Run.ResetCardState();
        deck.Run.ResetDrawingState();
        return model;
    }

    // The layers of every drawn object, in section order.
    std::vector<TVisualLayer> Layers(TVisualModel& model, TVisualRenderer& renderer)
    {
        std::vector<TVisualLayer> layers;
        for (const TVisualObject& object : model.Objects())
            if (auto layer = renderer.RenderObject(model, object.Id))
                layers.push_back(*layer);
        return layers;
    }

    // The layers drawn on a copy of the deck, as the editor draws: the deck
    // stays as it opened.
    std::vector<TVisualLayer> LayersOnACopy(TVisualModel& model)
    {
        const std::unique_ptr<TDeck> drawDeck = VisualEditorDeck(deck);
        TVisualRenderer renderer(engine, *drawDeck);
        return Layers(model, renderer);
    }

    // The layers composed over a white card.
    static QImage Composed(const std::vector<TVisualLayer>& layers)
    {
        std::vector<const TVisualLayer*> order;
        for (const TVisualLayer& layer : layers)
            order.push_back(&layer);
        return ComposeVisualLayers(QSize(600, 900), order).convertToFormat(QImage::Format_RGB32);
    }
};

int ChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Pixels of the two pictures that differ by more than 2 in a channel,
// outside skip; both are saved in /tmp when some do.
int DifferingPixels(const QImage& composed, const QImage& built, const QRect& skip = QRect())
{
    int differing = 0;
    for (int y = 0; y < built.height(); ++y)
        for (int x = 0; x < built.width(); ++x)
            if (!skip.contains(x, y) && ChannelDifference(composed.pixel(x, y), built.pixel(x, y)) > 2)
                ++differing;
    if (differing > 0) {
        composed.save(QStringLiteral("/tmp/visual-composed.png"));
        built.save(QStringLiteral("/tmp/visual-built.png"));
    }
    return differing;
}

TEST_F(VisualDrawing, LayersOverTheCardEqualTheBuildOfTheSameLines)
{
    const QString section = QStringLiteral("RECTANGLE=1-2,10%,5%,40%,20%,#FF0000,#00FF00,0.1\n"
                                           "ELLIPSE=1-2,50%,5%,40%,20%,#0000FF,#FFFF00,0.05\n"
                                           "EDGE=1-2,DASH\n"
                                           "ROUNDRECT=1-2,1,3,4,2,#000000,#C0C0C0,0.05\n"
                                           "EDGE=1-2,SOLID\n"
                                           "RECTANGLE=1-2,2,4,1,2,#800000,EMPTY,0.1\n"
                                           "FONT=DejaVu Sans,20,T,#000080\n"
                                           "TEXT=1-2,\"Hello\",10%,55%,80%,10%,center\n"
                                           "ICON=1-2,A,red.png\n"
                                           "ICON=1-2,B,blue.png\n"
                                           "ICONS=1-2,ABA,10%,70%,40%,10%,1,1\n"
                                           "IMAGE=1-2,\"tiles.png\",60%,70%,30%,20%\n");
    TVisualModel model = Open(section);
    ASSERT_EQ(model.Objects().size(), 12u);
    TVisualRenderer renderer(engine, deck);
    const std::vector<TVisualLayer> layers = Layers(model, renderer);
    ASSERT_EQ(layers.size(), 7u);
    const QImage composed = Composed(layers);
    const QImage built = Card(1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(built.size(), composed.size());
    // Text is compared only outside its box: its letters are laid out the
    // same way, but anti-aliased against another background.
    const QRect text(60, 495, 480, 90);
    EXPECT_EQ(DifferingPixels(composed, built, text), 0);
    // The text is there in both: dark pixels in its box.
    int dark = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            dark += qBlue(composed.pixel(x, y)) > 100 && qRed(composed.pixel(x, y)) < 60;
    EXPECT_GT(dark, 50);
}

// Shapes are looked for near the box they record; an outline or arrow heads
// reaching far past it are found whole all the same, and the one picture
// every object is drawn on keeps nothing of the objects drawn before.
TEST_F(VisualDrawing, DrawingsReachingFarPastTheirBoxesAreWhole)
{
    // A pen of 60 pixels: 30 past the box on each side. Arrow heads of 100
    // pixels at 45 degrees: 70 above and below a level line. The drawings
    // are looked for 15 pixels around the box first.
    TVisualModel model = Open(QStringLiteral("RECTANGLE=1-2,1,1,2,1,#FF0000,#00FF00,0.6\n"
                                             "LINE=1-2,1,5,4,5,#0000FF,0.05,,1,1\n"
                                             "EDGE=1-2,DASH\n"
                                             "ELLIPSE=1-2,1.5,1.2,1,0.6,#000000,#FFFF00,0.05\n"
                                             "STAR=1-2,4,1,1,1,5,0,50,#800080,#C0C0FF\n"));
    const std::vector<TVisualLayer> layers = LayersOnACopy(model);
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0].Location, QRectF(71, 71, 260, 160)) << "the whole outline";
    EXPECT_LE(layers[1].Location.top(), 430) << "the arrow heads";
    EXPECT_EQ(DifferingPixels(Composed(layers), Card(1).convertToFormat(QImage::Format_RGB32)), 0);
    // Each layer as a renderer that drew nothing before makes it.
    for (size_t k = 0; k < model.Objects().size(); ++k) {
        if (model.Objects()[k].ToolType == kToolEdge)
            continue;
        const std::unique_ptr<TDeck> own = VisualEditorDeck(deck);
        TVisualRenderer fresh(engine, *own);
        const auto alone = fresh.RenderObject(model, model.Objects()[k].Id);
        ASSERT_TRUE(alone);
        const TVisualLayer& drawn = layers[k < 2 ? k : k - 1];
        EXPECT_EQ(alone->Location, drawn.Location) << k;
        EXPECT_EQ(alone->Image, drawn.Image) << k;
    }
}

// The picture a renderer draws on is handed to the next one of the thread
// clean: a card filled whole by one leaves nothing in the layer of a thin
// line drawn by the next.
TEST_F(VisualDrawing, TheNextRendererStartsOnACleanPicture)
{
    TVisualModel filled = Open(QStringLiteral("RECTANGLE=1-2,0,0,6,9,#FF0000,#FF0000\n"));
    ASSERT_EQ(LayersOnACopy(filled).size(), 1u);
    TVisualModel line = Open(QStringLiteral("LINE=1-2,1,5,4,5,#0000FF,0.05\n"));
    const std::vector<TVisualLayer> layers = LayersOnACopy(line);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_LT(layers[0].Location.height(), 20) << "the line alone";
    EXPECT_EQ(DifferingPixels(Composed(layers), Card(1).convertToFormat(QImage::Format_RGB32)), 0);
}

// A text is looked for where the text module says it drew: unclipped
// letters running past a narrow box, thickened by outline offsets, turned,
// set on a circle or on a turned plate all come whole into their layers,
// and the one picture keeps nothing of the text drawn before.
TEST_F(VisualDrawing, TextsReachingPastTheirBoxesAreWhole)
{
    TVisualModel model = Open(QStringLiteral("FONT=DejaVu Sans,12,N,#000000,#FFFFFF\n"
                                             "TEXT=1-2,\"Wider than its box\",2,0.3,1,0.6\n"
                                             "FONT=DejaVu Sans,14,,#000060,#FFFFFF,0.05,0.05\n"
                                             "TEXT=1-2,\"Thick\",1,1.5,3,0.8\n"
                                             "FONT=DejaVu Sans,12,,#000000,#FFFFFF\n"
                                             "TEXT=1-2,\"Turned\",1,3,4,1,center,center,-30\n"
                                             "FONT=Liberation Sans,11,C,#000060\n"
                                             "TEXT=1-2,\"All around the ellipse\",0.5,4.6,5,2.8\n"
                                             "FONT=Liberation Serif,16,P,#000000,#A0C0FF\n"
                                             "TEXT=1-2,\"Plate\",2,7.9,2.5,0.8,center,center,20\n"));
    const std::vector<TVisualLayer> layers = LayersOnACopy(model);
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_LT(layers[0].Location.left(), 150) << "the letters left of the box";
    EXPECT_GT(layers[0].Location.right(), 350) << "and right of it";
    EXPECT_EQ(DifferingPixels(Composed(layers), Card(1).convertToFormat(QImage::Format_RGB32)), 0);
}

// The box of the pixels off the backdrop within an area, and around a hole
// in it (what lies in the hole left out).
TEST(VisualPixels, TheBoxOfThePixelsOffTheBackdropWithinAnArea)
{
    struct TCase {
        const char* what;
        std::vector<QPoint> drawn;
        QRect area;
        QRect expected;
        QRect hole = QRect(); // none: the whole area, either way
    };
    const QRect middle(3, 2, 5, 4);
    const std::vector<TCase> cases = {
        {"nothing drawn", {}, QRect(0, 0, 12, 8), QRect()},
        {"one pixel at each edge of the picture", {{0, 3}, {11, 5}, {4, 0}, {6, 7}}, QRect(0, 0, 12, 8),
         QRect(0, 0, 12, 8)},
        {"the last column of the area counts", {{9, 2}}, QRect(3, 1, 7, 4), QRect(9, 2, 1, 1)},
        {"pixels outside the area do not", {{2, 2}, {10, 2}, {5, 0}, {5, 6}}, QRect(3, 1, 7, 5), QRect()},
        {"an area reaching past the picture", {{11, 7}, {8, 6}}, QRect(6, 4, 20, 20), QRect(8, 6, 4, 2)},
        {"pixels in the hole alone", {{4, 3}, {6, 4}}, QRect(1, 1, 10, 6), QRect(), middle},
        {"a pixel next to each side of the hole", {{2, 3}, {8, 4}, {5, 1}, {5, 6}}, QRect(1, 1, 10, 6),
         QRect(2, 1, 7, 6), middle},
        {"in the hole and outside it: the outside counts", {{4, 3}, {9, 5}}, QRect(1, 1, 10, 6), QRect(9, 5, 1, 1),
         middle},
        {"a hole reaching past the area", {{1, 1}, {10, 6}, {3, 3}}, QRect(1, 1, 10, 6), QRect(10, 6, 1, 1),
         QRect(-5, -5, 12, 20)},
        {"around a hole, pixels outside the area do not count", {{0, 0}, {11, 7}}, QRect(1, 1, 10, 6), QRect(),
         middle},
    };
    for (const TCase& c : cases) {
        QImage picture(12, 8, QImage::Format_ARGB32_Premultiplied);
        picture.fill(kVisualBackdrop);
        for (QPoint point : c.drawn)
            picture.setPixel(point, 0xFF000000);
        EXPECT_EQ(PixelsOffBackdropAround(picture, c.area, c.hole), c.expected) << c.what;
        if (c.hole.isNull())
            EXPECT_EQ(PixelsOffBackdrop(picture, c.area), c.expected) << c.what;
    }
}

TEST_F(VisualDrawing, AnObjectIsDrawnWithTheSettingsAboveIt)
{
    TVisualModel model = Open(QStringLiteral("RECTANGLE=1-2,0%,0%,50%,10%,#FF0000,#FF0000,0.1\n"
                                             "EDGE=1-2,DASH\n"
                                             "EDGE=1-2,NULL\n"
                                             "RECTANGLE=1-2,0%,20%,50%,10%,#FF0000,#00FF00,0.1\n"
                                             "FONT=DejaVu Sans,20,,#000000\n"
                                             "FONT=DejaVu Sans,20,T,#000000\n"
                                             "TEXT=1-2,\"Hi\",0%,40%,50%,10%\n"));
    TVisualRenderer renderer(engine, deck);
    const auto& objects = model.Objects();
    // Without an EDGE above it, the outline of the first box is drawn.
    const auto first = renderer.RenderObject(model, objects[0].Id);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Image.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    // The lower EDGE alone holds for the second: NULL, no outline at all,
    // as the build draws it.
    const auto second = renderer.RenderObject(model, objects[3].Id);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Location.topLeft(), QPointF(0, 180)) << "no outline past the box";
    EXPECT_EQ(second->Image.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(1, 1, 181), 0x00FF00u);
    // The last FONT's T flag makes the text's layer see-through.
    const auto text = renderer.RenderObject(model, objects[6].Id);
    ASSERT_TRUE(text);
    EXPECT_EQ(qAlpha(text->Image.pixel(text->Image.width() - 1, text->Image.height() - 1)), 0);
    // Settings have no layer; rendering them again changes nothing drawn.
    EXPECT_FALSE(renderer.RenderObject(model, objects[1].Id));
    const auto again = renderer.RenderObject(model, objects[0].Id);
    EXPECT_EQ(again->Image, first->Image);
    // Who is drawn again after a change.
    EXPECT_EQ(TVisualRenderer::DependentsOf(model, 1), std::vector<int>())
        << "an EDGE: the rows down to the last EDGE below it, here the next row";
    EXPECT_EQ(TVisualRenderer::DependentsOf(model, 2), (std::vector<int>{objects[3].Id, objects[6].Id}))
        << "the last EDGE: every row below it";
    EXPECT_EQ(TVisualRenderer::DependentsOf(model, 4), (std::vector<int>{objects[6].Id})) << "a FONT: the texts below";
}

TEST_F(VisualDrawing, ObjectsWithoutDataArePlaceholdersAndTransparencyFollowsTheTool)
{
    TVisualModel model = Open(QStringLiteral("ROUNDRECT=1-2,10%,10%,50%,20%,#000000,#00FF00,0.1,5%,5%\n"
                                             "QRCODE=1-2,\"Hello\",10%,40%,30%,20%\n"
                                             "IMAGE=1-2,\"\",50%,40%,40%,20%\n"
                                             "LINE=1-2,50%,70%,10%,90%,#000000,0.1\n"));
    TVisualRenderer renderer(engine, deck);
    const auto& objects = model.Objects();
    const auto rounded = renderer.RenderObject(model, objects[0].Id);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(qAlpha(rounded->Image.pixel(0, 0)), 0) << "the card shows through the corner";
    const auto code = renderer.RenderObject(model, objects[1].Id);
    ASSERT_TRUE(code);
    int backdrop = 0;
    for (int y = 0; y < code->Image.height(); ++y)
        for (int x = 0; x < code->Image.width(); ++x)
            backdrop += qAlpha(code->Image.pixel(x, y)) == 255;
    EXPECT_EQ(backdrop, code->Image.width() * code->Image.height()) << "a QR code covers its box";
    const auto placeholder = renderer.RenderObject(model, objects[2].Id);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(*model.Objects()[2].Rect, (TVisualRect{3, 3.6, 2.4, 1.8}));
    EXPECT_EQ(placeholder->Image.pixel(placeholder->Image.width() / 2, placeholder->Image.height() / 2) & 0xFFFFFF, 0u)
        << "a black rectangle";
    const auto line = renderer.RenderObject(model, objects[3].Id);
    ASSERT_TRUE(line);
    const QRectF place = TVisualRenderer::ObjectRectFromParams(model, objects[3]).value_or(QRectF());
    EXPECT_EQ(place, QRectF(60, 630, 240, 180)) << "from the smaller corner to the larger";
    EXPECT_TRUE(line->Location.contains(place.adjusted(2, 2, -2, -2)));
    EXPECT_EQ(objects[3].LineDirection, kLeftDown);
}

// The work area's grid: a cross a pixel thick at every inner crossing of the
// steps, arms of a hundredth of the width, clear everywhere else.
TEST(VisualPixels, TheGridIsACrossAtEveryInnerStep)
{
    struct TCase {
        const char* what;
        int width, height;
        double hSteps, vSteps;
        std::vector<QPoint> crosses; // their centres
        int arm;
    };
    const std::vector<TCase> cases = {
        {"four by two steps", 300, 200, 4, 2, {{75, 100}, {150, 100}, {225, 100}}, 3},
        {"narrower than a hundred pixels: crosses of a pixel", 72, 100, 3, 2, {{24, 50}, {48, 50}}, 0},
        {"steps that are no whole number", 400, 100, 2.5, 2, {{160, 50}, {320, 50}}, 4},
        {"one step: no inner crossing", 300, 300, 1, 5, {}, 3},
        {"arms reaching past the picture", 500, 10, 2, 2, {{250, 5}}, 5},
    };
    const QRgb red = qRgb(255, 0, 0);
    for (const TCase& c : cases) {
        const QImage grid = VisualGridPicture(c.width, c.height, c.hSteps, c.vSteps);
        ASSERT_EQ(grid.size(), QSize(c.width, c.height)) << c.what;
        QImage expected(grid.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        for (QPoint centre : c.crosses)
            for (int k = -c.arm; k <= c.arm; ++k)
                for (QPoint at : {centre + QPoint(k, 0), centre + QPoint(0, k)})
                    if (expected.rect().contains(at))
                        expected.setPixel(at, red);
        EXPECT_EQ(grid, expected) << c.what;
    }
}

// A layer is its picture's part scaled to its place, whatever the picture's
// pixels: opaque (read where they lie), partly see-through or straight
// alpha, or a part reaching past the picture (converted first).
TEST(VisualPixels, ALayerIsThePartOfThePictureScaledToItsPlace)
{
    // The plain way: the part copied, made straight alpha, drawn scaled,
    // the backdrop keyed out.
    const auto plain = [](const QImage& picture, const QRect& source, const QSize& size, bool transparent) {
        QImage bitmap(size, QImage::Format_ARGB32);
        bitmap.fill(kVisualBackdrop);
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(QPoint(0, 0), size), picture.copy(source).convertToFormat(QImage::Format_ARGB32));
        painter.end();
        for (int y = 0; transparent && y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if ((bitmap.pixel(x, y) & 0xFFFFFF) == (kVisualBackdrop & 0xFFFFFF))
                    bitmap.setPixel(x, y, 0);
        return bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // A picture of the backdrop with a blue box and a red bar.
    const auto picture = [](QImage::Format format, int alpha) {
        QImage image(120, 80, format);
        image.fill(kVisualBackdrop);
        QPainter painter(&image);
        painter.fillRect(20, 10, 50, 40, QColor(0, 0, 255));
        painter.fillRect(30, 55, 80, 6, QColor(255, 0, 0, alpha));
        painter.end();
        return image;
    };
    // Straight pixels of the backdrop's colour that are partly see-through:
    // keyed out like the opaque backdrop, beside an opaque blue box.
    const auto seeThroughBackdrop = [] {
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(kVisualBackdrop);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 50; ++x)
                image.setPixel(x, y, qRgba(254, 254, 254, 90));
        for (int y = 20; y < 35; ++y)
            for (int x = 10; x < 30; ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        return image;
    };
    struct TCase {
        const char* what;
        QImage picture;
        QRect source;
        QRectF location;
        bool transparent;
    };
    const std::vector<TCase> cases = {
        {"opaque, shrunk", picture(QImage::Format_ARGB32_Premultiplied, 255), QRect(10, 5, 100, 60),
         QRectF(3, 4, 37, 22.5), false},
        {"opaque, grown, the backdrop keyed out", picture(QImage::Format_ARGB32_Premultiplied, 255),
         QRect(15, 8, 60, 50), QRectF(0, 0, 150, 125), true},
        {"a see-through bar", picture(QImage::Format_ARGB32_Premultiplied, 90), QRect(0, 0, 120, 80),
         QRectF(10, 10, 61, 39), true},
        {"straight alpha", picture(QImage::Format_ARGB32, 90), QRect(25, 40, 90, 30), QRectF(0, 0, 45, 15), false},
        {"a part reaching past the picture", picture(QImage::Format_ARGB32_Premultiplied, 255),
         QRect(60, 40, 100, 60), QRectF(0, 0, 50, 30), true},
        {"see-through backdrop keyed out", seeThroughBackdrop(), QRect(0, 0, 60, 40), QRectF(0, 0, 60, 40), true},
        {"see-through backdrop kept", seeThroughBackdrop(), QRect(0, 0, 60, 40), QRectF(0, 0, 60, 40), false},
    };
    for (const TCase& c : cases) {
        TVisualPicture drawing;
        drawing.Picture = c.picture;
        const TVisualLayer layer = MakeVisualLayer(drawing, c.source, c.location, c.transparent);
        EXPECT_EQ(layer.Location, c.location) << c.what;
        const QSize size(int(std::ceil(c.location.width())), int(std::ceil(c.location.height())));
        EXPECT_EQ(layer.Image, plain(c.picture, c.source, size, c.transparent)) << c.what;
        EXPECT_EQ(layer.Image.format(), QImage::Format_ARGB32_Premultiplied) << c.what;
    }
}

} // namespace
