// QRCODE through a build: every code of a table read back by zbarimg
// (numeric, alphanumeric, Latin-1 and other text, fills for the modules or
// the background), and the code's place: square, centred along the longer
// side, every module one unmixed colour.
#include "ShapeCardSupport.h"

#include <QColor>
#include <QProcess>
#include <QStandardPaths>

#include <set>

namespace {

class QrBuild : public ShapeCards::ShapeCardBuild {
protected:
    QrBuild() { settings.Main.RandomSeed = 5; }
    // The bounding box of the pixels that are not white, and whether every
    // one of them is exactly the colour given.
    QRect InkBox(const QImage& card, QRgb ink, bool& pure) const
    {
        QRect box;
        pure = true;
        for (int y = 0; y < card.height(); ++y) {
            for (int x = 0; x < card.width(); ++x) {
                const QRgb p = card.pixel(x, y) | 0xFF000000u;
                if (p == 0xFFFFFFFFu)
                    continue;
                pure = pure && p == ink;
                box = box.united(QRect(x, y, 1, 1));
            }
        }
        return box;
    }
};

TEST_F(QrBuild, EveryCodeReadsBack)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    struct TCase {
        const char* Name;
        QString Text;
        const char* Colours;
        bool Latin1;
    };
    const TCase cases[] = {
        {"numeric", QStringLiteral("0123456789"), "", true},
        {"alphanumeric", QStringLiteral("HELLO WORLD 42"), "", true},
        {"Latin-1", QStringLiteral("Gr\u00FC\u00DFe caf\u00E9"), "", true},
        {"beyond Latin-1", QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u6F22\u5B57"), "", false},
        {"gradient modules", QStringLiteral("gradient modules"), ",#000000#0000A0@45", true},
        {"gradient background", QStringLiteral("gradient background"), ",#000000,#FFFFFF#D0FFD0@90", true},
    };
    for (const TCase& c : cases) {
        // A 2 cm code in the middle of a white 3 cm card: the card is its
        // quiet zone.
        Draw(QStringLiteral("QRCODE=1,") + c.Text + QStringLiteral(",0.5,0.5,2,2") + QLatin1String(c.Colours),
             1, QStringLiteral("3,3"));
        const QString file = folder.filePath(QStringLiteral("code.png"));
        ASSERT_TRUE(Card(1).save(file)) << c.Name;
        QProcess zbar;
        zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
        ASSERT_TRUE(zbar.waitForFinished(30000)) << c.Name;
        EXPECT_EQ(zbar.exitCode(), 0) << c.Name;
        QByteArray read = zbar.readAllStandardOutput();
        // Read back byte for byte: Latin-1 text as ISO-8859-1, other text as UTF-8.
        EXPECT_EQ(read, c.Latin1 ? c.Text.toLatin1() : c.Text.toUtf8()) << c.Name;
    }
}

TEST_F(QrBuild, SquareAndCentredAlongTheLongerSide)
{
    struct TCase {
        const char* Line;
        QRect Box;
    };
    // "abc" is 21 modules. A 201 x 101 area (CORRECTION) takes a code of 101
    // pixels, 50 from the left; a 101 x 201 one 50 from the top.
    const TCase cases[] = {
        {"QRCODE=1,abc,0,0.5,2,1", QRect(50, 50, 101, 101)},
        {"QRCODE=1,abc,0.5,0,1,2", QRect(50, 50, 101, 101)},
        {"QRCODE=1,abc,0.2,0.3,1.05,1.05", QRect(20, 30, 106, 106)},
        {"QRCODE=1,abc,0.2,0.3,1.05,1.05,#000000,", QRect(20, 30, 106, 106)},
    };
    for (const TCase& c : cases) {
        Draw(QLatin1String(c.Line));
        bool pure = false;
        EXPECT_EQ(InkBox(Card(1), 0xFF000000u, pure), c.Box) << c.Line;
        EXPECT_TRUE(pure) << c.Line;
    }
}

TEST_F(QrBuild, ModuleAndBackgroundColours)
{
    // Modules red on a blue background: the finder's corner and its light
    // ring.
    Draw(QStringLiteral("QRCODE=1,abc,0,0,2.1,2.1,#FF0000,#0000FF"), 1, QStringLiteral("3,3"));
    const QImage card = Card(1);
    EXPECT_EQ(card.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(card.pixel(15, 15) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(card.pixel(25, 25) & 0xFFFFFFu, 0xFF0000u);

    // A fill for the modules only: no module keeps a key colour, and the
    // background stays white.
    Draw(QStringLiteral("QRCODE=1,abc,0,0,2.1,2.1,#FF0000#0000FF@0"), 1, QStringLiteral("3,3"));
    std::set<unsigned> colours;
    const QImage filled = Card(1);
    for (int y = 0; y < 211; ++y)
        for (int x = 0; x < 211; ++x)
            colours.insert(filled.pixel(x, y) & 0xFFFFFFu);
    EXPECT_TRUE(colours.count(0xFFFFFFu));
    EXPECT_GT(colours.size(), 10u);
    // The last column and row of the code (pixel 210 under CORRECTION) are
    // painted by the fill too: a module there is red to blue, not a key.
    const QColor corner = QColor::fromRgb(filled.pixel(5, 210));
    EXPECT_EQ(corner.green(), 0);
}

TEST_F(QrBuild, TextsWithoutACode)
{
    Draw(QStringLiteral("QRCODE=1,,0,0,2,2"));
    EXPECT_EQ(Card(1).pixel(100, 100) & 0xFFFFFFu, 0xFFFFFFu);
    const QStringList log = Draw(QStringLiteral("QRCODE=1,") + QString(3000, QLatin1Char('x'))
                                 + QStringLiteral(",0,0,2,2"));
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("5: Text too long for a QR code <xxx")))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Card(1).pixel(100, 100) & 0xFFFFFFu, 0xFFFFFFu);
    // CONTOUR outlines the rectangles the lines recorded: an empty text
    // records its rectangle, a text too long records nothing.
    const QString contour = QStringLiteral(",0.5,0.5,1,1\nCONTOUR=1,0,0,2,2,#FF0000\n");
    Draw(QStringLiteral("QRCODE=1,") + contour);
    EXPECT_EQ(Card(1).pixel(100, 50) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(Card(1).pixel(50, 100) & 0xFFFFFFu, 0xFF0000u);
    Draw(QStringLiteral("QRCODE=1,") + QString(3000, QLatin1Char('x')) + contour);
    EXPECT_EQ(Card(1).pixel(100, 50) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(Card(1).pixel(50, 100) & 0xFFFFFFu, 0xFFFFFFu);
}

} // namespace
