// LOADPDF and VECTOR through the whole build on a white card of 200 x 200
// pixels: a PDF of two pages written here with QPdfWriter, drawn through
// Qt PDF and through Ghostscript; an SVG drawn through librsvg and through
// Inkscape, with a text replaced in it.
#include "engine/BuildSupport.h"
#include "images/PictureCache.h"
#include "platform/IniAccess.h"
#include "platform/TempFiles.h"
#include "run/BuildMax.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>
#include <map>

namespace {

const QString kVectorCards = QStringLiteral("CARDS=%1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n");

const char kSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
                    R"(<rect x="0" y="0" width="100" height="50" fill="#000000"/></svg>)";

class VectorBuild : public BuildRun {
protected:
    QStringList Draw(const QString& lines, int cards = 1) { return Build(kVectorCards.arg(cards) + lines); }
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
    void WriteSvg(const QString& name) { WriteText(name, kSvg); }
    // The SVG of kSvg with another fill colour ("#RRGGBB"): a file of the
    // same size.
    void WriteSvg(const QString& name, const char* fill)
    {
        WriteText(name, QString::fromLatin1(kSvg).replace(QStringLiteral("#000000"), QLatin1String(fill)).toLatin1());
    }
    void WriteText(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A program that notes each of its runs in a file, then runs the real
    // program with its arguments.
    QString CountingProgram(const QString& name, const QString& real)
    {
        const QString path = folder.filePath(name);
        WriteText(name, QStringLiteral("#!/bin/sh\necho run >> '%1'\nexec '%2' \"$@\"\n")
                            .arg(Runs(name), QStandardPaths::findExecutable(real))
                            .toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    QString Runs(const QString& name) const { return folder.filePath(name + QStringLiteral(".runs")); }
    int RunCount(const QString& name) const
    {
        QFile file(Runs(name));
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    static bool HasLine(const QStringList& log, const QString& line) { return log.contains(line); }
    static std::string Text(const QStringList& log) { return log.join(QLatin1Char('\n')).toStdString(); }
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

TEST_F(VectorBuild, UnreadableFilesAreReportedAndTheCardGoesOn)
{
    // A PDF and an SVG that hold no document: each engine says so on the
    // line's number, draws nothing, and the line after it still draws.
    WriteText(QStringLiteral("bad.pdf"), "not a PDF at all\n");
    WriteText(QStringLiteral("bad.svg"), "<svg this is not");
    const struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"LOADPDF=1,\"bad.pdf\",0,0,1,1,1,100,0,I", "5: Unable to read the PDF <bad.pdf>"},
        {"LOADPDF=1,\"bad.pdf\",0,0,1,1,1,100,0,E", "5: Unable to read the PDF <bad.pdf>"},
        {"VECTOR=1,\"bad.svg\",0,0,1,1", "5: Unable to read the SVG <bad.svg>"},
        {"VECTOR=1,\"bad.svg\",0,0,1,1,0,100,E", "5: Unable to read the SVG <bad.svg>"},
    };
    for (const auto& c : cases) {
        const QStringList log = Draw(QLatin1String(c.Line) + QStringLiteral("\nRECTANGLE=1,1,1,1,1,#00FF00,#00FF00\n"));
        EXPECT_FALSE(log.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(QLatin1String(c.Message))))
                         .isEmpty())
            << c.Line << ":\n" << Text(log);
        EXPECT_EQ(Pixel(1, 50, 50), 0xFFFFFFu) << c.Line;
        EXPECT_EQ(Pixel(1, 150, 150), 0x00FF00u) << c.Line;
    }
}

TEST_F(VectorBuild, AMissingOutsideProgramLeavesTheWorkToTheInternalEngine)
{
    ProgramFolderScope program;
    IniWriteStr(QStringLiteral("main"), QStringLiteral("pdf_convert_exe"), folder.filePath(QStringLiteral("no/gs")));
    IniWriteStr(QStringLiteral("main"), QStringLiteral("inkscape_exe"), folder.filePath(QStringLiteral("no/inkscape")));
    WritePdf(QStringLiteral("two.pdf"), {{Qt::red}, {Qt::blue}});
    WriteSvg(QStringLiteral("pic.svg"));
    const struct {
        const char* Line;
        const char* Message;
        const char* Package;
        QColor Drawn;
    } cases[] = {
        {"LOADPDF=1,\"two.pdf\",0,0,2,2,2,100,0,E", "5: Ghostscript executable path not set in Config, switching to internal engine",
         "(Debian package ghostscript)", Qt::blue},
        {"VECTOR=1,\"pic.svg\",0,0,2,2,0,100,E", "5: Inkscape executable path not set in Config, switching to internal engine",
         "(Debian package inkscape)", Qt::black},
    };
    for (const auto& c : cases) {
        const QStringList log = Draw(QLatin1String(c.Line));
        EXPECT_TRUE(HasLine(log, QLatin1String(c.Message))) << c.Line << ":\n" << Text(log);
        EXPECT_EQ(log.filter(QLatin1String(c.Package)).size(), 1) << c.Line << ":\n" << Text(log);
        EXPECT_TRUE(Near(At(100, 100), c.Drawn.red(), c.Drawn.green(), c.Drawn.blue()))
            << c.Line << " " << At(100, 100).name().toStdString();
    }
}

TEST_F(VectorBuild, ABadColourAdjustmentIsReportedAndTheCardGoesOn)
{
    // "&GG8080" passes the line's check but holds no hexadecimal pair: every
    // picture drawn through the compositor says so on its own line and is
    // left out, and the card goes on.
    WritePdf(QStringLiteral("two.pdf"), {{Qt::red}, {Qt::blue}});
    WriteSvg(QStringLiteral("pic.svg"));
    const QStringList log = Draw(QStringLiteral("COLOR=1,#808080,&GG8080\n"
                                                "LOADPDF=1,\"two.pdf\",0,0,1,1,2\n"
                                                "VECTOR=1,\"pic.svg\",1,0,1,1,0,100,E\n"
                                                "LAYER\nRECTANGLE=1,0,1,1,1,#FF0000,#FF0000\nENDLAYER\n"
                                                "LAYER=100,0,0,0,kept\nRECTANGLE=1,0,1,1,1,#0000FF,#0000FF\nENDLAYER\n"
                                                "LAYERDRAW=1,KEPT\n"
                                                "RECTANGLE=1,1,1,1,1,#00FF00,#00FF00\n"));
    const QString message = QStringLiteral("Invalid color adjustment <#808080> <&GG8080>");
    for (const int line : {6, 7, 10, 14})
        EXPECT_TRUE(HasLine(log, QStringLiteral("%1: ").arg(line) + message)) << line << ":\n" << Text(log);
    EXPECT_EQ(Pixel(1, 50, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 150, 50), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 50, 150), 0xFFFFFFu);
    EXPECT_EQ(Pixel(1, 150, 150), 0x00FF00u);
}

TEST_F(VectorBuild, SameNamedFilesInTwoFoldersAndAChangedFileAreConvertedApart)
{
    // pic.svg in two folders, black in one and red in the other, side by
    // side on one card: each draws its own colours, through both engines.
    WriteSvg(QStringLiteral("a/pic.svg"));
    WriteSvg(QStringLiteral("b/pic.svg"), "#FF0000");
    for (const char* flags : {"I", "E"}) {
        const QStringList log = Draw(QStringLiteral("VECTOR=1,\"a/pic.svg\",0,0,1,2,0,100,%1\n"
                                                    "VECTOR=1,\"b/pic.svg\",1,0,1,2,0,100,%1\n")
                                         .arg(QLatin1String(flags)));
        EXPECT_TRUE(Near(At(50, 100), 0, 0, 0)) << flags << " " << At(50, 100).name().toStdString() << Text(log);
        EXPECT_TRUE(Near(At(150, 100), 255, 0, 0)) << flags << " " << At(150, 100).name().toStdString();
    }
    // With the pictures kept from build to build, a file written again (of
    // the same size, with a later time) is converted again.
    settings.Main.CacheImg = true;
    for (const char* flags : {"I", "E"}) {
        const QString name = QStringLiteral("c%1.svg").arg(QLatin1String(flags));
        const QString line = QStringLiteral("VECTOR=1,\"%1\",0,0,2,2,0,100,%2\n").arg(name, QLatin1String(flags));
        WriteSvg(name);
        Draw(line);
        EXPECT_TRUE(Near(At(100, 100), 0, 0, 0)) << flags << " " << At(100, 100).name().toStdString();
        EXPECT_GT(TPictureCache::Shared().Count(), 0) << flags;
        WriteSvg(name, "#0000FF");
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        Draw(line);
        EXPECT_TRUE(Near(At(100, 100), 0, 0, 255)) << flags << " " << At(100, 100).name().toStdString();
    }
    settings.Main.CacheImg = false;
    TPictureCache::Shared().Clear();
}

TEST_F(VectorBuild, OutsideProgramsRunOncePerBuild)
{
    // Ghostscript renders the page and Inkscape converts each SVG once, for
    // all three cards.
    ProgramFolderScope program;
    IniWriteStr(QStringLiteral("main"), QStringLiteral("pdf_convert_exe"), CountingProgram(QStringLiteral("gs.sh"), QStringLiteral("gs")));
    IniWriteStr(QStringLiteral("main"), QStringLiteral("inkscape_exe"),
                CountingProgram(QStringLiteral("inkscape.sh"), QStringLiteral("inkscape")));
    WritePdf(QStringLiteral("two.pdf"), {{Qt::red}, {Qt::blue}});
    WriteSvg(QStringLiteral("pic.svg"));
    // A conversion that fails is not tried again on the next card either;
    // each card says it drew nothing.
    WriteText(QStringLiteral("bad.svg"), "<svg this is not");
    const QStringList log = Draw(QStringLiteral("LOADPDF=1-3,\"two.pdf\",0,0,1,2,2,100,0,E\n"
                                                "VECTOR=1-3,\"pic.svg\",1,0,1,2,0,100,E\n"
                                                "VECTOR=1-3,\"bad.svg\",1,0,1,2,0,100,E\n"),
                                 3);
    for (int card = 1; card <= 3; ++card) {
        EXPECT_TRUE(Near(At(50, 100, card), 0, 0, 255)) << card << " " << At(50, 100, card).name().toStdString() << Text(log);
        EXPECT_TRUE(Near(At(150, 100, card), 0, 0, 0)) << card << " " << At(150, 100, card).name().toStdString();
    }
    EXPECT_EQ(RunCount(QStringLiteral("gs.sh")), 1);
    EXPECT_EQ(RunCount(QStringLiteral("inkscape.sh")), 2);
    EXPECT_EQ(log.filter(QStringLiteral("7: Unable to read the SVG <bad.svg>")).size(), 3) << Text(log);
}

TEST_F(VectorBuild, BuildMaxWorkersShareTheRenderedPages)
{
    // Workers on three threads ask for the same page and pictures (and the
    // L*a*b* values of a layer keyed with a tolerance) at once; every card
    // comes out as one build draws it.
    WritePdf(QStringLiteral("two.pdf"), {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}});
    WriteSvg(QStringLiteral("pic.svg"));
    WriteSvg(QStringLiteral("red.svg"), "#FF0000");
    const QString script = kVectorCards.arg(6)
        + QStringLiteral("LOADPDF=1-6,\"two.pdf\",0,0,1,1,2,100,{§*90}\nLOADPDF=1-6,\"two.pdf\",1,0,1,1,1,100,0,E\n"
                         "VECTOR=1-6,\"pic.svg\",0,1,1,1,30\nVECTOR=1-6,\"red.svg\",1,1,1,1,0,100,E\n"
                         "CHROMAKEY=#FFFFFF,10\nLAYER=70\nRECTANGLE=1-6,0.6,0.6,0.8,0.8,#FF8040,#FFFFF0\nENDLAYER\n");
    const QString path = folder.filePath(QStringLiteral("max.qlr"));
    WriteText(QStringLiteral("max.qlr"), script.toUtf8());
    TScriptSession session{host, settings};
    ASSERT_TRUE(session.LoadScript(path));
    std::map<int, QImage> cards;
    TBuildMaxOptions options;
    options.Threads = 3;
    options.KeepCards = true;
    options.Inspect = [&](const TDeck& copy) {
        for (int k = 1; k <= copy.Script().CardCount; ++k)
            if (!copy.CardStore.Card(k).isNull())
                cards[k] = copy.CardStore.Card(k);
    };
    const TBuildMaxResult result = BuildMax(session, options);
    ASSERT_TRUE(result.Valid);
    EXPECT_TRUE(result.Completed);
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    ASSERT_EQ(cards.size(), 6u);
    for (const auto& [number, card] : cards) {
        const QImage alone = session.Deck().CardStore.Card(number);
        EXPECT_EQ(card, alone) << number;
        EXPECT_NE(alone.pixel(150, 50) & 0xFFFFFFu, 0xFFFFFFu) << number;
        EXPECT_NE(alone.pixel(150, 150) & 0xFFFFFFu, 0xFFFFFFu) << number;
        // The layer's near-white inside is keyed out with the paper, its
        // orange edge is drawn at 70 %.
        EXPECT_NE(alone.pixel(80, 80) & 0xFFFFFFu, 0xFFFFF0u) << number;
        EXPECT_GT(qRed(alone.pixel(60, 80)), 150) << number;
    }
}

} // namespace
