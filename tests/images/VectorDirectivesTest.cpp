// LOADPDF and VECTOR through the whole build on a white card of 200 x 200
// pixels: a PDF of two pages written here with QPdfWriter, drawn through
// Qt PDF and through Ghostscript; an SVG drawn through librsvg and through
// Inkscape, with a text replaced in it.
#include "engine/BuildSupport.h"
#include "platform/TempFiles.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

namespace {

const QString kCards = QStringLiteral("CARDS=%1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n");

const char kSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
                    R"(<rect x="0" y="0" width="100" height="50" fill="#000000"/></svg>)";

class VectorBuild : public BuildRun {
protected:
    QStringList Draw(const QString& lines, int cards = 1) { return Build(kCards.arg(cards) + lines); }
    QColor At(int x, int y, int card = 1) const { return QColor::fromRgb(Card(card).pixel(x, y)); }
    static bool Near(QColor c, int r, int g, int b, int tolerance = 6)
    {
        return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
            && std::abs(c.blue() - b) <= tolerance;
    }
    // Pages of an inch by height inches, each filled with its colours from
    // the top down in equal bands.
    void WritePdf(const QString& name, const std::vector<std::vector<QColor>>& pages, double height = 1)
    {
        QPdfWriter writer(folder.filePath(name));
        writer.setPageSize(QPageSize(QSizeF(72, 72 * height), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            const int w = writer.width();
            const int h = writer.height();
            const int bands = int(pages[i].size());
            for (int b = 0; b < bands; ++b)
                painter.fillRect(QRect(0, h * b / bands, w, h / bands + 1), pages[i][size_t(b)]);
        }
    }
    void WriteSvg(const QString& name)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSvg);
    }
};

TEST_F(VectorBuild, LoadPdfDrawsTheChosenPageThroughBothEngines)
{
    WritePdf(QStringLiteral("two.pdf"), {{Qt::red}, {Qt::blue}});
    for (const char* flags : {"I", "E"}) {
        const QStringList log =
            Draw(QStringLiteral("LOADPDF=1,\"two.pdf\",0.5,0.5,1,1,2,100,0,%1\n").arg(QLatin1String(flags)));
        EXPECT_TRUE(Near(At(100, 100), 0, 0, 255)) << flags << " " << At(100, 100).name().toStdString();
        EXPECT_TRUE(Near(At(55, 145), 0, 0, 255)) << flags;
        EXPECT_EQ(Pixel(1, 45, 100), 0xFFFFFFu) << flags;
        EXPECT_EQ(Pixel(1, 155, 100), 0xFFFFFFu) << flags;
        EXPECT_TRUE(log.filter(QStringLiteral("Ghostscript")).isEmpty()) << log.join('\n').toStdString();
    }
    // A page the file does not have draws nothing and says nothing.
    const QStringList log = Draw(QStringLiteral("LOADPDF=1,\"two.pdf\",0,0,2,2,3\n"));
    EXPECT_EQ(Pixel(1, 100, 100), 0xFFFFFFu);
    EXPECT_TRUE(log.filter(QStringLiteral("two.pdf")).isEmpty()) << log.join('\n').toStdString();
    // A missing file is named.
    EXPECT_EQ(Draw(QStringLiteral("LOADPDF=1,\"none.pdf\",0,0,2,2\n")).filter(QStringLiteral("Missing PDF file <none.pdf>")).size(),
              1);
}

TEST_F(VectorBuild, LoadPdfTurnsThePage)
{
    // A portrait page, red above green: turned a quarter clockwise, the red
    // half lies right, stretched over the whole rectangle.
    WritePdf(QStringLiteral("tall.pdf"), {{Qt::red, Qt::green}}, 2);
    for (const char* flags : {"I", "E"}) {
        Draw(QStringLiteral("LOADPDF=1,\"tall.pdf\",0,0,2,2,1,50,90,%1\n").arg(QLatin1String(flags)));
        EXPECT_TRUE(Near(At(150, 100), 255, 0, 0)) << flags << " " << At(150, 100).name().toStdString();
        EXPECT_TRUE(Near(At(50, 100), 0, 255, 0)) << flags << " " << At(50, 100).name().toStdString();
    }
}

TEST_F(VectorBuild, VectorFitsTheSvgAndReplacesItsText)
{
    WriteSvg(QStringLiteral("pic.svg"));
    // 100 x 50 fitted into 200 x 200: the rows 50..149.
    Draw(QStringLiteral("VECTOR=1,\"pic.svg\",0,0,2,2\n"));
    EXPECT_TRUE(Near(At(100, 100), 0, 0, 0)) << At(100, 100).name().toStdString();
    EXPECT_TRUE(Near(At(5, 55), 0, 0, 0));
    EXPECT_EQ(Pixel(1, 100, 40), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 100, 160), 0xFFFFFFu);
    Draw(QStringLiteral("VECTOR=1,\"pic.svg\",0,0,2,2,0,100,I,#000000,#FF0000\n"));
    EXPECT_TRUE(Near(At(100, 100), 255, 0, 0)) << At(100, 100).name().toStdString();
    // Half opacity, and a quarter turn about the fitted rectangle's centre.
    Draw(QStringLiteral("VECTOR=1,\"pic.svg\",0,0,2,2,0,50\n"));
    EXPECT_TRUE(Near(At(100, 100), 127, 127, 127, 2)) << At(100, 100).name().toStdString();
    Draw(QStringLiteral("VECTOR=1,\"pic.svg\",0,0,2,2,90\n"));
    EXPECT_TRUE(Near(At(100, 20), 0, 0, 0)) << At(100, 20).name().toStdString();
    EXPECT_EQ(Pixel(1, 20, 100), 0xFFFFFFu);
    // The extension is tested exactly by VECTOR; the picture loader takes
    // ".SVG" in any case.
    WriteSvg(QStringLiteral("upper.SVG"));
    Draw(QStringLiteral("IMAGE=1,\"upper.SVG\",0,0,2,2\n"));
    EXPECT_TRUE(Near(At(100, 100), 0, 0, 0)) << At(100, 100).name().toStdString();
    EXPECT_EQ(Draw(QStringLiteral("VECTOR=1,\"pic.SVG\",0,0,2,2\n"))
                  .filter(QStringLiteral("Wrong extension <.SVG> instead of <.svg>"))
                  .size(),
              1);
}

TEST_F(VectorBuild, VectorThroughInkscapeDrawsThePngOnEveryCard)
{
    WriteSvg(QStringLiteral("pic.svg"));
    const QStringList log = Draw(QStringLiteral("VECTOR=1-2,\"pic.svg\",0,0,2,2,0,100,E,#000000,#FF0000\n"), 2);
    for (int card : {1, 2}) {
        EXPECT_TRUE(Near(At(100, 100, card), 255, 0, 0)) << card << " " << At(100, 100, card).name().toStdString()
                                                         << log.join('\n').toStdString();
        EXPECT_EQ(Pixel(card, 100, 30), 0xFFFFFFu) << card;
    }
    // The build's end removes the converted files.
    const QString prefix = QStringLiteral("VECTOR_%1_").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(QDir(TempFolder()).entryList({prefix + QLatin1Char('*')}).isEmpty());
}

} // namespace
