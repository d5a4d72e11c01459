// A sheet of every line, curve, polygon and grid built headless, written as
// a PNG to look at: to $QUILLOR_LINES_SHEET, or quillor-lines-sheet.png in
// the temporary folder.
#include "engine/BuildSupport.h"

#include <QDir>
#include <QProcessEnvironment>

#include <set>

namespace {

// Rows of 4 cells of 2 x 2 cm on a card of 8 x 14 cm.
const char* const kSheet = R"(CARDS=1
CARDSIZE=8,14
DPI=254
BORDER=NONE
LINE=1,0.2,0.3,1.8,0.3
LINE=1,0.2,0.7,1.8,0.7,#FF0000,0.05,,0.3,0.3
LINE=1,0.2,1.1,1.8,1.1,#0000FF,0.02,DS,0.3,0.3,-45,-30
LINE=1,0.2,1.6,1.8,1.6,#008000,0.03,OSDS,0.2,,30
LINERECT=1,2.3,0.3,1.4,1.4,#000000,0.01,,0.2,,TRBL
LINERECT=1,4.3,0.3,1.4,1.4,#C00000,0.02,DS,0.2,0.2,DGHV,-40,,0.05
LINE=1,6.2,0.2,7.8,1.8,#FF0000#0000FF@45,0.15
LINERECT=1,6.3,0.3,1.4,1.4,#000000,0.03,OS,,,TRBL,,,0.1
BEZIER=1,0.2,2.2,1.8,2.2,0.2,3.8,1.8,3.8,#000000,0.02,0.3,0.3,-30
BEZIERS=1,2.2,2.3,3.2,2.3,#0000FF,0.02
BEZIERS=1,3.0,3.0,3.8,2.2,#0000FF,0.02
BEZIERS=1,2.5,3.7,2.2,3.0,#0000FF,0.02,0.2
BEZIER=1,4.2,3.8,4.5,2.0,5.5,2.0,5.8,3.8,#FF8000#8000FF@0,0.06
POLY=1,6.2,2.5
POLY=1,7.0,2.2
POLY=1,7.8,2.9
POLY=1,7.3,3.8
POLY=1,6.5,3.6,#000000,#FFD000
POLYGON=1,0.2,4.2,1.6,1.6,6,90,#000000,#80C0FF,0.02
POLYGON=1,2.2,4.2,1.6,1.6,8,0,#000000,#80FF80,0.02,2,6
POLYGON=1,4.2,4.2,1.6,1.6,5,0,#800000,#FFFFFF,0.02,,,80,0.3,0.3,0,0
POLYGON=1,6.2,4.2,1.6,1.6,4,45,#000000,#FFFFFF,0.01,,,,,,,,2-3,2=0|20|0&3=*0|15|15|0
STAR=1,0.2,6.2,1.6,1.6,5,0,40,#000000,#FFFF00,0.02
STAR=1,2.2,6.2,1.6,1.6,8,0,70,#0000C0,#C0C0FF,0.01,22.5
STAR=1,4.2,6.2,1.6,1.6,6,0,100,#000000,#FF8080
TRIANGLE=1,6.3,7.7,7.7,7.7,7,6.3,#000000,#00C0C0,0.03
POLYGON=1,0.2,8.2,1.6,1.6,6,90,#000000,#FFFFFF,0.01,,,,,,,,c
POLYGON=1,2.2,8.2,1.6,1.6,4,45,#000000,#FFFFFF,0.01,,,,,,,,z
POLYGON=1,4.2,8.2,1.6,1.6,3,0,#000000,#FFFFFF,0.01,,,,,,,,C-N-1
POLYGON=1,6.2,8.2,1.6,1.6,4,45,#000000,#FFFFFF,0.01,,,,,,,,M0Z-1a
GRID=1,0.2,10.2,1.6,1.6,#000000,0,4,4
GRID=1,2.2,10.2,1.6,1.6,#0000FF,0.02,3,5,DS
HEXGRID=1,4.2,10.2,1.6,1.6,0.25,D,#000000,#C0FFC0
HEXGRID=1,6.2,10.2,1.6,1.6,0.3,XD,#FF0000
HEXGRID=1,0.2,12.2,3.6,1.6,0.3,C,#000000,#FFF0C0
HEXGRID=1,4.2,12.2,3.6,1.6,0.3,NL,#0000FF#FF0000@0,#FFFFFF
)";

// Only two things are checked by the program, the card's size and that no cell is blank; whether
// each shape is right is left to whoever looks at the PNG.
TEST_F(BuildRun, SheetOfEveryLinePolygonAndGrid)
{
    settings.Main.RandomSeed = 5;
    Build(QString::fromUtf8(kSheet));
    const QImage sheet = deck.CardStore.Card(1);
    // 254 dots per inch are 100 pixels per cm, so 8 x 14 cm give 800 x 1400. A wrong size ends the
    // test here, before pixels outside the image are read.
    ASSERT_EQ(sheet.size(), QSize(800, 1400));
    // A cell is 200 pixels square: row 6, column 2 starts at (400, 1200). A row added to the
    // script needs a taller CARDSIZE, the size above and this limit changed together.
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (row == 6 && column % 2 == 1)
                continue; // the last row's grids span two cells
            std::set<QRgb> colours;
            // Every second pixel each way gives 10000 samples a cell, so a cell needs some ink on
            // even coordinates to count.
            for (int y = row * 200; y < row * 200 + 200; y += 2)
                for (int x = column * 200; x < column * 200 + 200; x += 2)
                    colours.insert(sheet.pixel(x, y));
            // A blank cell yields one colour. The failure does not stop the test, so the other
            // cells are still checked and the sheet is still saved.
            EXPECT_GT(colours.size(), 1u) << "row " << row << " column " << column;
        }
    }
    QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUILLOR_LINES_SHEET"));
    // A variable that is unset and one set to nothing both end here.
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("quillor-lines-sheet.png"));
    // Qt takes the image format from the file name's suffix, so a path from the variable needs one
    // such as .png, in a folder that exists.
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
}

} // namespace
