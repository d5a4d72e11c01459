// PATTERN through the whole build: the grid of copies (rows, reverse order,
// columns first), the turned and proportional picture, and the messages of
// copies that get no cell.
#include "PictureFolderRun.h"
#include "support/PixelColours.h"

#include <QDir>

namespace {

// A card of 300 x 300 pixels (3 cm at 254 dpi), white, without border.
const QString kPatternCard = QStringLiteral("CARDS=1\nCARDSIZE=3,3\nDPI=254\nBORDER=NONE\n");


class PatternLine : public PictureFolderRun {
protected:
    PatternLine()
    {
        Write("red.png", Filled(20, 20, qRgb(255, 0, 0)));
        Write("wide.png", Filled(40, 20, qRgb(255, 0, 0)));
        Write("half.png", HalfRedBlue(20));
    }
};

TEST_F(PatternLine, CopiesFillTheGrid)
{
    struct Probe {
        int x;
        int y;
        unsigned rgb;
    };
    struct Case {
        const char* line;
        std::vector<Probe> probes;
    };
    // PATTERN = range, file, repetition, x, y, width, height, obj width, obj height, angle, flags, ...
    const Case cases[] = {
        // 5 copies of 1 x 1.5 cm: 3 on the top line, 2 centred below.
        {"PATTERN=1,red.png,5,0,0,3,3,1,1.5", {{25, 75, kRed}, {275, 75, kRed}, {25, 225, kWhite}, {75, 225, kRed}}},
        // Reversed: the full line at the bottom.
        {"PATTERN=1,red.png,5,0,0,3,3,1,1.5,0,R", {{25, 75, kWhite}, {75, 75, kRed}, {25, 225, kRed}}},
        // Columns first: 2 a column, the third column's one copy centred.
        {"PATTERN=1,red.png,5,0,0,3,3,1,1.5,0,V", {{250, 25, kWhite}, {250, 150, kRed}, {50, 25, kRed}}},
        // Turned a quarter clockwise: red on top.
        {"PATTERN=1,half.png,1,0,0,1,1,1,1,90", {{50, 25, kRed}, {50, 75, kBlue}}},
        // Proportional: the 2:1 picture in the middle of its square cell.
        {"PATTERN=1,wide.png,1,0,0,1,1,1,1,0,P", {{50, 10, kWhite}, {50, 50, kRed}}},
        // No copy: nothing drawn.
        {"PATTERN=1,red.png,0,0,0,3,3,1,1", {{150, 150, kWhite}}},
    };
    for (const Case& c : cases) {
        const QStringList log = Build(kPatternCard + QString::fromLatin1(c.line));
        EXPECT_TRUE(log.filter(QStringLiteral("Pattern size")).isEmpty()) << c.line;
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(1, p.x, p.y), p.rgb) << c.line << " at " << p.x << "," << p.y;
    }
}

TEST_F(PatternLine, CopiesWithoutACellAreReportedEachTime)
{
    QStringList log = Build(kPatternCard + QStringLiteral("PATTERN=1,red.png,3,0,0,3,3,0,0"));
    EXPECT_EQ(log.filter(QStringLiteral("Pattern size equal to zero")).size(), 3);
    log = Build(kPatternCard + QStringLiteral("PATTERN=1,red.png,2,0,0,1,1,2,2"));
    EXPECT_EQ(log.filter(QStringLiteral("Pattern size too big for pattern area")).size(), 2);
    log = Build(kPatternCard + QStringLiteral("PATTERN=1,missing.png,2,0,0,1,1,1,1"));
    EXPECT_EQ(log.filter(QStringLiteral("Image corrupted <")).size(), 1);
    EXPECT_EQ(Pixel(1, 50, 50), kWhite);
}

// Four pictures of 1 x 1 cm (100 pixels at 254 dpi) in a folder: three fill
// a sheet of 3 x 1 cm, the fourth starts the second sheet.
class MosaicLine : public PatternLine {
protected:
    MosaicLine()
    {
        QDir(folder.path()).mkdir(QStringLiteral("tiles"));
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
        for (int i = 0; i < 4; ++i) {
            QImage tile = Filled(100, 100, colours[i]);
            tile.setDotsPerMeterX(10000);
            tile.setDotsPerMeterY(10000);
            Write(QStringLiteral("tiles/%1.png").arg(QChar(u'a' + i)), tile);
        }
    }
};

TEST_F(MosaicLine, PagesOfTheFolderAndMirroring)
{
    struct Case {
        const char* line;
        unsigned left;
        unsigned middle;
        unsigned right;
    };
    const Case cases[] = {
        {"MOSAIC=1,tiles/,0,0,3,1", kRed, 0x00FF00, kBlue},
        {"MOSAIC=1,tiles/,0,0,3,1,1,H", kBlue, 0x00FF00, kRed},
        {"MOSAIC=1,tiles/,0,0,3,1,2", 0x000000, kWhite, kWhite},
        {"MOSAIC=1,tiles/,0,0,3,1,3", kWhite, kWhite, kWhite},
        {"MOSAIC=1,tiles/b*,0,0,3,1", 0x00FF00, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        Build(kPatternCard + QString::fromLatin1(c.line));
        EXPECT_EQ(Pixel(1, 50, 50), c.left) << c.line;
        EXPECT_EQ(Pixel(1, 150, 50), c.middle) << c.line;
        EXPECT_EQ(Pixel(1, 250, 50), c.right) << c.line;
    }
    // At half size all four fit one sheet.
    Build(kPatternCard + QStringLiteral("MOSAIC=1,tiles/,0,0,3,1,1,,50"));
    EXPECT_EQ(Pixel(1, 25, 25), kRed);
    EXPECT_EQ(Pixel(1, 75, 25), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 175, 25), 0x000000u);
}

} // namespace
