// A sheet of every shape, pen, brush and fill built headless, written as a
// PNG to look at: to $QUILLOR_SHAPES_SHEET, or quillor-shapes-sheet.png in
// the temporary folder.
#include "engine/BuildSupport.h"

#include <QDir>
#include <QProcessEnvironment>

#include <set>

namespace {

// Rows of 4 cells of 2 x 2 cm on a card of 8 x 12 cm.
const char* const kSheet = R"(CARDS=1
CARDSIZE=8,12
DPI=254
BORDER=NONE
RECTANGLE=1,0.2,0.2,1.6,1.6,#FF0000,#FFD0D0
ROUNDRECT=1,2.2,0.2,1.6,1.6,#008000,#D0FFD0,0.05
ELLIPSE=1,4.2,0.2,1.6,1.2,#0000FF,#D0D0FF,0.03
CIRCLE=1,6.2,0.2,1.6,1.2,#800080,#FFD0FF,0.08
RHOMBUS=1,0.2,2.2,1.6,1.6,#000000,#FFFF00
PIE=1,2.2,2.2,1.6,1.6,30,300,#000000,#FF8000
ROUNDRECT=1,4.2,2.2,1.6,1.6,#000000,#80C0FF,0.02,0.3,0.3,R
RECTANGLE=1,6.2,2.2,1.6,1.6,#808080,#808080
BUTTON=1,6.2,2.2,1.6,1.6,0.2,OG
EDGE=1,DASH,,FLAT,MITER
RECTANGLE=1,0.2,4.2,1.6,1.6,#000000,EMPTY,0.04
EDGE=1,DOT
ELLIPSE=1,2.2,4.2,1.6,1.6,#C00000,EMPTY,0.03
EDGE=1,CUSTOM,OSDS
RECTANGLE=1,4.2,4.2,1.6,1.6,#0000C0,EMPTY,0.02
EDGE=1,NULL
RECTANGLE=1,6.2,4.2,1.6,1.6,#000000,#C0FFC0
EDGE=1,SOLID
BRUSH=1,SQUARE
RECTANGLE=1,0.2,6.2,1.6,1.6,#000000,#0000FF
BRUSH=1,DIAGLEFT
ELLIPSE=1,2.2,6.2,1.6,1.6,#000000,#008000
BRUSH=1,CROSS
RHOMBUS=1,4.2,6.2,1.6,1.6,#000000,#C00000
BRUSH=1,SOLID
RECTANGLE=1,6.2,6.2,1.6,1.6,#FF0000#0000FF@45,#FFFFFF#000000@360,0.1
RECTANGLE=1,0.2,8.2,1.6,1.6,#000000,#FF0000#FFFF00#00FF00@0
ELLIPSE=1,2.2,8.2,1.6,1.6,#000000,#FFFFFF#000080@361
RECTANGLE=1,4.2,8.2,1.6,1.6,#000000,#FFFF00#800000@364@90
RECTANGLE=1,6.2,8.2,1.6,1.6,#000000,#FFFFFF#FF0000@405
RECTANGLE=1,0.2,10.2,1.6,1.6,#000000,#FF0000#FFFFFF#0000FF%60$1
RECTANGLE=1,2.2,10.2,1.6,1.6,#000000,#000000#FFFFFF&4$1
RECTANGLE=1,4.2,10.2,1.6,1.6,#000000,#FF8000#004080çççç!$0
CIRCLE=1,6.3,10.3,1.4,1.4,#000000,EMPTY,0.02
FILL=1,7,11,#00C0C0#FFFFFF@362,#000000
)";

// Builds one script that fills a grid of 4 x 6 cells, checks that no cell stayed a single colour,
// and saves the card for a person to look at. The check is coarse on purpose: it catches a
// directive that drew nothing, while wrong shapes or colours are left to the eye. A cell added to
// the script has to keep to the grid of 2 cm, or the loops will look in the wrong place.
TEST_F(BuildRun, SheetOfEveryShapeAndFill)
{
    Build(QString::fromUtf8(kSheet));
    const QImage sheet = deck.CardStore.Card(1);
    // 254 dots per inch are 100 pixels per cm, so 8 x 12 cm give 800 x 1200. The loops below read
    // pixels up to these limits, hence the assertion.
    ASSERT_EQ(sheet.size(), QSize(800, 1200));
    // Every cell drew something: no cell is plain white.
    for (int row = 0; row < 6; ++row) {
        // Each cell is 200 pixels square and is sampled at every third pixel both ways, 67 x 67
        // points, which is enough to meet a fill or an outline.
        for (int column = 0; column < 4; ++column) {
            std::set<QRgb> colours;
            for (int y = row * 200; y < row * 200 + 200; y += 3)
                for (int x = column * 200; x < column * 200 + 200; x += 3)
                    colours.insert(sheet.pixel(x, y));
            EXPECT_GT(colours.size(), 1u) << "row " << row << " column " << column;
        }
    }
    QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUILLOR_SHAPES_SHEET"));
    // A variable that is unset and one that is set but empty both lead to the temporary folder.
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("quillor-shapes-sheet.png"));
    // QImage picks the file format from the path's suffix, so a path given through the variable
    // needs one that Qt can write.
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

} // namespace
