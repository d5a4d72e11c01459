// A sheet of tracks, unit symbols, mandalas, Voronoi cells and QR codes
// built headless, written as a PNG to look at: to
// $QUILLOR_ADVANCED_SHAPES_SHEET, or quillor-advanced-shapes-sheet.png in
// the temporary folder; and a second card of one mandala bent into a band
// from the top over the whole card, beside it with "-band" before ".png".
#include "engine/BuildSupport.h"

#include <QDir>
#include <QProcessEnvironment>

#include <set>

namespace {

QString SheetScript()
{
    QString script = QStringLiteral(
        "CARDS=2\nCARDSIZE=8,12\nDPI=254\nBORDER=NONE\n"
        "MANDALA=2,0,0,8,12,8,16,32,0.01,0.04,,,,,,,N\n"
        // Three linked track sections: straight, curved back, straight again.
        "TRACK=1,0.4,1.6,2.6,1.6,0.6,#303030,3,6,SE\n"
        "TRACK=1,3.4,0.7,5.2,0.7,0.6,#303030,3,6,SEC,0,1.5,1.5\n"
        "TRACK=1,6.0,1.5,7.4,2.1,0.6,#C04000,3,4,SEHL,0,1,1,,2-1\n"
        // Voronoi seeds: frames with colours, one a gradient.
        "<V1>=0.8,9.8,0.2,0.2,#E04040\n<V2>=2.4,9.6,0.2,0.2,#40A040\n<V3>=4.2,10.2,0.2,0.2,#4060E0%150\n"
        "<V4>=1.4,11.0,0.2,0.2,#FFFFFF#FFC000\n<V5>=3.4,11.2,0.2,0.2,#E0E040\n"
        "VORONOI=1,0.3,9.4,4.8,2.4,V*,,0.04\n"
        "QRCODE=1,Quillor advanced shapes,5.5,9.4,2.3,2.3,#000000#000080@45\n"
        "MANDALA=1,0.3,6.6,2.4,2.4\n"
        "MANDALA=1,2.8,6.6,2.4,2.4,6,12,24,,,,,#FF0000#0000FF\n"
        "MANDALA=1,5.3,6.6,2.4,2.4,12,8,24,0.01,0.02,,,,,,,LQX\n");
    const char* const codes[] = {"ADE", "AIM", "AIR", "AMP", "ANT", "ARM", "ART", "CAV", "ENG", "HQ1",
                                 "HQ2", "INF", "MAR", "MOT", "MTN", "PAR", "ROC", "WHE", "WIF", "WIR"};
    for (int i = 0; i < 20; ++i) {
        const double x = 0.3 + (i % 5) * 1.55;
        const double y = 2.7 + (i / 5) * 0.95;
        script += QStringLiteral("SYMBOL=1,%1,%2,%3,1.3,0.8,#000000,#FFFFE0,0.02\n")
                      .arg(QLatin1String(codes[i]))
                      .arg(x)
                      .arg(y);
    }
    return script;
}

TEST_F(BuildRun, SheetOfAdvancedShapes)
{
    settings.Main.RandomSeed = 2024;
    Build(SheetScript());
    const QImage sheet = deck.CardStore.Card(1);
    ASSERT_EQ(sheet.size(), QSize(800, 1200));
    // Every band of the sheet drew something.
    const QRect bands[] = {QRect(40, 40, 720, 200), QRect(30, 270, 760, 360), QRect(30, 660, 740, 240),
                           QRect(30, 940, 480, 240), QRect(550, 940, 230, 230)};
    for (const QRect& band : bands) {
        std::set<QRgb> colours;
        for (int y = band.top(); y <= band.bottom(); y += 2)
            for (int x = band.left(); x <= band.right(); x += 2)
                colours.insert(sheet.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << band.x() << "," << band.y();
    }
    QString path = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUILLOR_ADVANCED_SHAPES_SHEET"));
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("quillor-advanced-shapes-sheet.png"));
    EXPECT_TRUE(sheet.save(path)) << path.toStdString();
    const QImage band = deck.CardStore.Card(2);
    std::set<QRgb> colours;
    for (int y = 0; y < band.height(); y += 4)
        for (int x = 0; x < band.width(); x += 4)
            colours.insert(band.pixel(x, y));
    EXPECT_GT(colours.size(), 10u);
    path.insert(path.size() - 4, QStringLiteral("-band"));
    EXPECT_TRUE(band.save(path)) << path.toStdString();
}

} // namespace
