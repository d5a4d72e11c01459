// MEASURE on the card being built: how far the colour of a point extends,
// as the length a later line of the same card draws with.
#include "PictureFolderRun.h"

namespace {

// A card of 300 x 300 pixels (3 cm at 254 dpi), white with a red square
// 0..100 without outline.
const QString kMeasureCard = QStringLiteral("CARDS=1\nCARDSIZE=3,3\nDPI=254\nBORDER=NONE\nIMAGE=1,red.png,0,0,1,1\n");

class MeasureLine : public PictureFolderRun {
protected:
    MeasureLine() { Write("red.png", Filled(10, 10, qRgb(255, 0, 0))); }
};

TEST_F(MeasureLine, LengthsDrawnByALaterLine)
{
    struct Case {
        const char* line; // a blue bar whose width or height MEASURE gives
        int inside[2];
        int outside[2];
    };
    const Case cases[] = {
        // Another colour 50 pixels right of the start: 51 pixels.
        {"RECTANGLE=1,0,2,MEASURE(0.5,0.5,RIGHT),0.5,#0000FF", {45, 225}, {58, 225}},
        // Up to the top edge: the start row, 50 pixels.
        {"RECTANGLE=1,2,0,0.5,MEASURE(0.5,0.5,up),#0000FF", {225, 45}, {225, 56}},
        // Down to the bottom edge from row 20 on white: 280 pixels.
        {"RECTANGLE=1,1.5,0,0.5,MEASURE(2,0.2,DOWN),#0000FF", {175, 272}, {175, 290}},
        // Left to the edge from column 250: 250 pixels.
        {"RECTANGLE=1,0,2.5,MEASURE(2.5,2.5, left ),0.3,#0000FF", {240, 270}, {256, 270}},
    };
    for (const Case& c : cases) {
        const QStringList log = Build(kMeasureCard + QString::fromLatin1(c.line));
        EXPECT_TRUE(log.filter(QStringLiteral("MEASURE")).isEmpty()) << c.line;
        EXPECT_EQ(Pixel(1, c.inside[0], c.inside[1]), 0x0000FFu) << c.line;
        EXPECT_EQ(Pixel(1, c.outside[0], c.outside[1]), 0xFFFFFFu) << c.line;
    }
}

TEST_F(MeasureLine, UnknownDirectionIsReported)
{
    const QStringList log = Build(kMeasureCard + QStringLiteral("RECTANGLE=1,0,2,MEASURE(1,1,north),0.5,#0000FF"));
    EXPECT_FALSE(log.filter(QStringLiteral("Invalid MEASURE parameter <NORTH>, only UP/RIGHT/DOWN/LEFT are accepted"))
                     .isEmpty());
}

} // namespace
