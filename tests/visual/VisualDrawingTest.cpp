// The visual editor's objects drawn with the build's own handlers: layers
// composed over the card equal the build of the same lines, the settings
// objects above an object are the ones it is drawn with, and the layers'
// transparency follows the tool.
#include "images/PictureFolderRun.h"

#include "deck/VisualBlocks.h"
#include "visual/VisualRenderer.h"

#include <QPainter>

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
};

int ChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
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
    std::vector<const TVisualLayer*> order;
    for (const TVisualLayer& layer : layers)
        order.push_back(&layer);
    const QImage composed = ComposeVisualLayers(QSize(600, 900), order).convertToFormat(QImage::Format_RGB32);
    const QImage built = Card(1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(built.size(), composed.size());
    // Text is compared only outside its box: its letters are laid out the
    // same way, but anti-aliased against another background.
    const QRect text(60, 495, 480, 90);
    int differing = 0;
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 600; ++x)
            if (!text.contains(x, y) && ChannelDifference(composed.pixel(x, y), built.pixel(x, y)) > 2)
                ++differing;
    if (differing > 0) {
        composed.save(QStringLiteral("/tmp/visual-composed.png"));
        built.save(QStringLiteral("/tmp/visual-built.png"));
    }
    EXPECT_EQ(differing, 0);
    // The text is there in both: dark pixels in its box.
    int dark = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            dark += qBlue(composed.pixel(x, y)) > 100 && qRed(composed.pixel(x, y)) < 60;
    EXPECT_GT(dark, 50);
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

} // namespace
