// ICON, ICONCASE and ICONS through the whole build: where the icons of a
// key string land (lines, steps back, merged cells, turns, key lengths,
// frames), which icons a key finds, what COOICON reads back on the same
// card, the messages of cells that cannot be placed, random layouts in a
// build, and that an icon used on every card is decoded once.
#include "PictureFolderRun.h"

#include "images/PictureCache.h"
#include "images/icons/IconDefinitions.h"
#include "support/PixelColours.h"

#include <QDir>

namespace {

// A card of 300 x 300 pixels (3 cm at 254 dpi), white, without border.
const QString kIconCard = QStringLiteral("CARDS=1\nCARDSIZE=3,3\nDPI=254\nBORDER=NONE\n");
// The icons: A red, B blue, C green; H red on its left half, blue on its right.
const QString kIcons =
    QStringLiteral("ICON=1,A,red.png\nICON=1,B,blue.png\nICON=1,C,green.png\nICON=1,H,half.png\n");

class IconsLine : public PictureFolderRun {
protected:
    IconsLine()
    {
        Write("red.png", Filled(20, 20, qRgb(255, 0, 0)));
        Write("blue.png", Filled(20, 20, qRgb(0, 0, 255)));
        Write("green.png", Filled(20, 20, qRgb(0, 255, 0)));
        Write("half.png", HalfRedBlue(20));
    }

    QStringList Draw(const QString& lines) { return Build(kIconCard + kIcons + lines); }

    struct Probe {
        int x;
        int y;
        unsigned rgb;
    };
    void ExpectPixels(std::initializer_list<Probe> probes, const char* what)
    {
        for (const Probe& p : probes)
            EXPECT_EQ(Pixel(1, p.x, p.y), p.rgb) << what << " at " << p.x << "," << p.y;
    }
};

TEST_F(IconsLine, KeyStringsLayTheirIcons)
{
    struct Case {
        const char* line;
        std::vector<Probe> probes;
    };
    // ICONS = range, keys, x, y, width, height, obj width, obj height, ...
    const Case cases[] = {
        // One line of three, no offset.
        {"ICONS=1,AAB,0,0,3,1,1,1",
         {{50, 50, kRed}, {150, 50, kRed}, {250, 50, kBlue}, {150, 150, kWhite}}},
        // ">" ends the line: A centred on the first, two B on the second.
        {"ICONS=1,A>BB,0,0,3,2,1,1",
         {{150, 50, kRed}, {50, 50, kWhite}, {75, 150, kBlue}, {225, 150, kBlue}, {25, 150, kWhite}}},
        // "<" steps back: B over A.
        {"ICONS=1,A<B,0,0,1,1,1,1", {{50, 50, kBlue}}},
        // "_" merges: A over two cells.
        {"ICONS=1,_A,0,0,2,1,1,1", {{50, 50, kRed}, {150, 50, kRed}}},
        // An undefined key keeps its cell empty and still counts.
        {"ICONS=1,AZA,0,0,3,1,1,1", {{50, 50, kRed}, {150, 50, kWhite}, {250, 50, kRed}}},
        // Reverse and vertical.
        {"ICONS=1,AAB,0,0,2,2,1,1,0,R,LEFT,TOP", {{50, 150, kRed}, {150, 150, kRed}, {50, 50, kBlue}}},
        {"ICONS=1,AAB,0,0,2,2,1,1,0,V,LEFT,TOP", {{50, 50, kRed}, {50, 150, kRed}, {150, 50, kBlue}}},
        // Width factor 200: cells 2 cm apart, the icon in the middle of each.
        {"ICONS=1,AB,0,0,3,1,0.5,1,0,,LEFT,TOP,,1,200",
         {{10, 50, kWhite}, {50, 50, kRed}, {100, 50, kWhite}, {150, 50, kBlue}}},
    };
    for (const Case& c : cases) {
        Draw(QString::fromLatin1(c.line));
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(1, p.x, p.y), p.rgb) << c.line << " at " << p.x << "," << p.y;
    }
}

// Keys are upper-cased as written (unless ICONCASE is on) and then
// expanded and picked: what an expression gives keeps its case. The key
// list compares without case, so the difference shows where upper-casing
// changes a text's length: the sharp s (U+00DF) written in the line becomes "SS", two
// keys, while the same letter given by a label stays one key.
TEST_F(IconsLine, KeysAreUpperCasedBeforeTheirExpressions)
{
    const struct {
        const char* lines;
        std::vector<Probe> probes;
    } cases[] = {
        {"ICON=1,S,red.png\nICONS=1,\u00DF,0,0,2,1,1,1", {{50, 50, kRed}, {150, 50, kRed}}},
        {"ICON=1,S,red.png\n[k]=\u00DF\nICONS=1,{K?1},0,0,2,1,1,1", {{50, 50, kWhite}, {150, 50, kWhite}}},
        {"[k]=ab|AB\nICONS=1,{K?2},0,0,2,1,1,1", {{50, 50, kRed}, {150, 50, kBlue}}},
        {"ICONCASE=1,ON\nICON=1,a,green.png\n[k]=aB\nICONS=1,{K?1},0,0,2,1,1,1", {{50, 50, kGreen}, {150, 50, kBlue}}},
    };
    for (const auto& c : cases) {
        Draw(QString::fromUtf8(c.lines));
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(1, p.x, p.y), p.rgb) << c.lines << " at " << p.x << "," << p.y;
    }
}

TEST_F(IconsLine, PlusTurnsTheNextIconAndRestartsAfterIt)
{
    Draw(QStringLiteral("ICONS=1,H+H+H,0,0,3,1,1,1"));
    // Unturned: red left; a quarter turn clockwise: red on top, for each
    // turned icon alike.
    ExpectPixels({{25, 50, kRed}, {75, 50, kBlue}, {150, 25, kRed}, {150, 75, kBlue}, {250, 25, kRed},
                  {250, 75, kBlue}},
                 "+H+H");
    Draw(QStringLiteral("ICONS=1,++H,0,0,1,1,1,1"));
    ExpectPixels({{25, 50, kBlue}, {75, 50, kRed}}, "two turns");
    // A "+" between "_" and the icon neither takes a cell nor ends the merge.
    Draw(QStringLiteral("ICONS=1,_+H,0,0,2,1,1,1"));
    ExpectPixels({{100, 20, kRed}, {100, 80, kBlue}, {20, 20, kRed}, {180, 80, kBlue}}, "_+H");
}

TEST_F(IconsLine, KeyLengthTwoAndVariableKeys)
{
    Draw(QStringLiteral("ICON=1,AA,red.png\nICON=1,BB,blue.png\nICON=1,CC,green.png\n"
                        "ICONS=1,AABB<<CC,0,0,2,1,1,1,0,,CENTER,CENTER,,2"));
    ExpectPixels({{50, 50, kRed}, {150, 50, kGreen}}, "AABB<<CC");
    // X cuts the keys at the defined keys of any length.
    Draw(QStringLiteral("ICON=1,XY,blue.png\nICONS=1,AXYC,0,0,3,1,1,1,0,X"));
    ExpectPixels({{50, 50, kRed}, {150, 50, kBlue}, {250, 50, kGreen}}, "X");
}

TEST_F(IconsLine, IconsInFramesAndMissingFrames)
{
    const QStringList log = Draw(QStringLiteral("<F1> = 0,0,1,1\n<F2> = 2,2,1,1\nICONS=1,AB,0,0,3,3,1,1,0,,CENTER,CENTER,,1,100,100,F*\n"
                                                "ICONS=1,A,0,0,3,3,1,1,0,,CENTER,CENTER,,1,100,100,G*"));
    ExpectPixels({{50, 50, kRed}, {250, 250, kBlue}, {150, 150, kWhite}}, "frames");
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Icon size too big for icon area")));
}

TEST_F(IconsLine, CellsThatCannotBePlacedAreReported)
{
    QStringList log = Draw(QStringLiteral("ICONS=1,A,0,0,1,1,2,2"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Icon size too big for icon area")));
    log = Draw(QStringLiteral("ICONS=1,A,0,0,1,1,0,0"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("The icon width/height must be greater than zero")));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Icon size equal to zero")));
    // A width factor of 0 leaves no room: no cell, no division by zero.
    log = Draw(QStringLiteral("ICONS=1,AA,0,0,1,1,1,1,0,,CENTER,CENTER,,1,0"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Icon size too big for icon area")));
    log = Draw(QStringLiteral("ICONS=1,A,0,0,1,1,1,1,0,,CENTER,CENTER,,0"));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Invalid ICONS key length")));
}

TEST_F(IconsLine, CooIconReadsTheIconsJustDrawn)
{
    // A green rectangle over the area of B; none for a key not drawn.
    Draw(QStringLiteral("ICONS=1,AB,0,0,2,1,1,1\nRECTANGLE=1,COOICON(B),#00FF00\nRECTANGLE=1,COOICON(Z),#00FF00"));
    ExpectPixels({{50, 50, kRed}, {150, 50, kGreen}, {0, 0, kRed}}, "COOICON");
}

TEST_F(IconsLine, IconCaseDecidesWhetherKeysDiffer)
{
    Draw(QStringLiteral("ICON=1,q,blue.png\nICON=1,Q,green.png"));
    ASSERT_EQ(deck.Run.IconKeys.Count(), 5);
    EXPECT_TRUE(IconFile(deck.Run, QStringLiteral("Q"), 0).endsWith(QStringLiteral("green.png")));
    Draw(QStringLiteral("ICONCASE=1,ON\nICON=1,q,blue.png\nICON=1,Q,green.png\nICONS=1,qQ,0,0,2,1,1,1"));
    EXPECT_EQ(deck.Run.IconKeys.Count(), 6);
    ExpectPixels({{50, 50, kBlue}, {150, 50, kGreen}}, "ICONCASE ON");
}

TEST_F(IconsLine, IconValuesAreExpressionsReadWhenDrawn)
{
    // A width factor of 2*25 halves the icon in its cell; an offset moves it.
    Draw(QStringLiteral("ICON=1,S,red.png,2*25,50,50\nICONS=1,S,0,0,1,1,1,1"));
    ExpectPixels({{40, 50, kWhite}, {85, 50, kRed}, {60, 20, kWhite}, {60, 30, kRed}}, "factors and offset");
    const TIconData* data = IconData(deck.Run, QStringLiteral("S"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->WidthFactor, QStringLiteral("2*25"));
    EXPECT_EQ(IconNumber(deck.Run, QStringLiteral("S")), 1);
}

TEST_F(IconsLine, AnIconLineOutsideItsRangeDefinesNothing)
{
    Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\nICON=1,A,red.png\nICONS=1-2,A,0,0,1,1,1,1"));
    EXPECT_EQ(Pixel(1, 50, 50), kRed);
    EXPECT_EQ(Pixel(2, 50, 50), kWhite);
}

TEST_F(IconsLine, RandomLayoutRepeatsWithItsSeedAndQStops)
{
    const QString script = QStringLiteral(
        "CARDS=1\nCARDSIZE=3,3\nDPI=254\nBORDER=NONE\nSEED=7\n"
        "ICON=1,A,red.png,100,100,0,0,,0,AABB,4\nICON=1,B,blue.png,100,100,0,0,,0,ABAB,4\nICON=1,C,half.png,100,100,0,0,,0,AAAA,4\n"
        "ICONS=1,,0,0,3,3,0.75,0.75,0,O\n");
    const QStringList first = Build(script);
    const QImage card = Card(1);
    const QStringList second = Build(script);
    EXPECT_EQ(Card(1), card);
    const auto keyLine = [](const QStringList& log) {
        for (const QString& line : log)
            if (line.contains(QStringLiteral("ICONS random key: ")))
                return line;
        return QString();
    };
    const QString keys = keyLine(first).section(QStringLiteral("key: "), 1);
    EXPECT_GE(keys.count(u'A') + keys.count(u'B') + keys.count(u'C'), 6) << keys.toStdString();
    EXPECT_EQ(keyLine(first), keyLine(second));

    const QStringList stuck = Build(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                                                   "ICON=1,A,red.png,100,100,0,0,,0,AAAA,4\nICONS=1,,0,0,2,2,1,1,0,OQ,CENTER,CENTER,,1,100,100,,90,B,2"));
    EXPECT_TRUE(stuck.join(u'\n').contains(QStringLiteral("ICONS random layout incomplete after 1000 tries")));
}

TEST_F(IconsLine, AnIconOnEveryCardIsDecodedOnce)
{
    Write("once.png", Filled(8, 8, qRgb(10, 20, 30)));
    TPictureCache& cache = TPictureCache::Shared();
    const auto before = cache.Decodes();
    Build(QStringLiteral("CARDS=540\nCARDSIZE=0.2,0.2\nDPI=254\nBORDER=NONE\nICON=1-540,A,once.png\n"
                         "ICONS=1-540,AA,0,0,0.2,0.1,0.1,0.1"));
    EXPECT_EQ(cache.Decodes() - before, 1u);
    EXPECT_EQ(Pixel(540, 5, 5), 0x0A141Eu);
}

} // namespace
