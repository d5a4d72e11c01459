// A card of every kind of plain text, built from a script and compared with
// the picture kept in the fixtures. Where glyph edges fall is the
// rasteriser's business, so pixels next to an edge of the kept picture may
// differ within limits; everywhere else they must match. A failing run
// writes the card and the difference beside the build folder.
#include "engine/BuildSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <string>

namespace {

// Fonts, colours, wrapping, turning, outlines, paths, hollow and plate.
const char* const kSheet = R"(CARDS=1
CARDSIZE=8,10
DPI=100
FONT=DejaVu Sans,14,,#000000,#FFFFFF
TEXT=1,"Plain centred",0,0,8,1
FONT=Liberation Sans,12,B,#FFFFFF,#000080
TEXT=1,"Bold white on blue",0,1,8,1,left,center
FONT=Liberation Serif,12,I,#800000,#FFFFC0
TEXT=1,"Italic words wrapped into a box of lines",0,2,4,2,right,wordwrap
FONT=DejaVu Sans,30,F,#006000,#E0FFE0
TEXT=1,"Fitted to its box",4,2,4,1
FONT=Liberation Sans,14,T,#000000
TEXT=1,"Turned",4,3,4,1,center,center,-30
FONT=Liberation Sans,11,CT,#000060
TEXT=1,"All around the ellipse of the card",0,4,8,4
FONT=Liberation Sans,11,RTH,#600000
TEXT=1,"Underneath",1,4.5,6,3
FONT=DejaVu Sans,14,T,#000000,#FFFFFF,0.03,0.03
TEXT=1,"Thick",2.5,5.6,3,0.8
FONT=DejaVu Sans,14,T,#0000C0
TEXT=1,"Stroked",2.5,6.4,3,0.8,center,center,0,,0.01
FONT=DejaVu Sans,16,O,#000000,#C00000
TEXT=1,"HOLLOW",0,8.5,4,1.5
FONT=Liberation Serif,16,P,#000000,#A0C0FF
TEXT=1,"Plate",5,8.6,2.5,0.8,center,center,20
)";

// Vertical, square and wrapped blocks, mirrored, see-through, squeezed,
// diagonal, unclipped, entity, part ellipses and TEXTFONT's own font.
const char* const kSheetFlags = R"(CARDS=1
CARDSIZE=8,10
DPI=100
FONT=DejaVu Sans,12,V,#000000,#FFE0E0
TEXT=1,"VERT",0,0,1,3
FONT=DejaVu Sans,12,,#FFFFFF,#404040
TEXT=1,"ABCDEF",1.2,0,2.5,1.4,center,charwrap
TEXT=1,"ABCDEF",4,0,1,2.4,center,charwrap
FONT=Liberation Sans,12,,#000000,#E0E0FF
TEXT=1,"Wrapped to the bottom of its box",5.2,0,2.8,2.4,left,wwbottom
TEXT=1,"Wrapped to the middle",1.2,1.6,2.6,1.6,right,wwcenter
FONT=Liberation Serif,18,,#000000,#E0FFE0
TEXT=1,"Mirror",0,3.4,-4,1
TEXT=1,"Upside",4,3.4,4,-1
FONT=DejaVu Sans,16,T,#0000FF
TEXT=1,"Half seen",0,4.6,4,1,center,center,0,50
TEXT=1,"Squeezed",4,4.6,4,1,center,center,0,,,,,50
FONT=DejaVu Sans,12,DT,#800080
TEXT=1,"Down the diagonal",0,5.8,4,1.6
FONT=DejaVu Sans,12,GT,#008080
TEXT=1,"Up the diagonal",4,5.8,4,1.6
FONT=DejaVu Sans,14,N,#000000,#FFFF80
TEXT=1,"Runs past its box",0.2,7.6,1.6,0.6,left,center
TEXTFONT=1,"Euro &#x20AC; &#x263A;",4,7.6,4,0.6,center,center,0,,Liberation Serif,14,B,#A00000,#FFFFFF
FONT=DejaVu Sans,10,CQT,#000000
TEXT=1,"A quarter arc",0,8.2,4,1.8
FONT=DejaVu Sans,10,CET,#000080
TEXT=1,"Three quarters of the way around",4,8.2,4,1.8
)";

// Per channel, largest difference.
int Difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether the kept picture has an edge at (x, y): its 3 x 3 neighbourhood
// spans more than a little.
bool NearEdge(const QImage& kept, int x, int y)
{
    int low = 255 * 3, high = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, kept.width() - 1);
            const int py = std::clamp(y + dy, 0, kept.height() - 1);
            const QRgb p = kept.pixel(px, py);
            const int v = qRed(p) + qGreen(p) + qBlue(p);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    return high - low > 48;
}

struct TSheet {
    const char* Name;
    const char* Script;
};

class TextSheet : public BuildRun, public ::testing::WithParamInterface<TSheet> {};

TEST_P(TextSheet, MatchesTheKeptPictureWithinTheEdgeTolerance)
{
    const QString name = QString::fromLatin1(GetParam().Name);
    Build(QString::fromLatin1(GetParam().Script));
    const QImage card = Card(1).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(card.isNull());
    const QString kept = FixturePath(QStringLiteral("text/%1.png").arg(name));
    if (qEnvironmentVariableIsSet("QUILLOR_TEXT_GOLDEN")) {
        ASSERT_TRUE(card.save(kept));
        GTEST_SKIP() << "kept picture written";
    }
    const QImage expected = QImage(kept).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(card.size(), expected.size());
    int edges = 0, edgeMisses = 0, flatMisses = 0;
    QImage diff(card.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            const int d = Difference(card.pixel(x, y), expected.pixel(x, y));
            if (NearEdge(expected, x, y)) {
                ++edges;
                edgeMisses += d > 96;
            } else {
                flatMisses += d > 6;
            }
            if (d > 6)
                diff.setPixel(x, y, qRgb(255, 255 - std::min(255, d * 2), 0));
        }
    // Edge pixels may shade differently; only a few may change much.
    EXPECT_EQ(flatMisses, 0);
    EXPECT_LE(edgeMisses, edges / 100);
    if (HasFailure()) {
        card.save(QDir::temp().filePath(QStringLiteral("text-%1-actual.png").arg(name)));
        diff.save(QDir::temp().filePath(QStringLiteral("text-%1-diff.png").arg(name)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, TextSheet,
                         ::testing::Values(TSheet{"sheet", kSheet}, TSheet{"sheet-flags", kSheetFlags}),
                         [](const ::testing::TestParamInfo<TSheet>& info) {
                             return info.param.Name == std::string("sheet") ? std::string("Kinds")
                                                                            : std::string("Flags");
                         });

} // namespace
