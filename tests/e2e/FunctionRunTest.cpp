// Functions of label definitions as a user meets them, through the program
// itself: IMAGECREATE has the program render another script as its child,
// and grids of FRAMEBOX and FRAMEHEX are outlined and named on a card.
#include "e2e/QuillorProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FunctionRun : public ::testing::Test {
protected:
    FunctionRun() { QDir(folder.path()).mkpath(QStringLiteral("tmp")); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Script(const QString& name, const QByteArray& text) const
    {
        EXPECT_TRUE(WriteTestFile(Path(name), text));
        return Path(name);
    }
    TRun Quillor(const QStringList& arguments) { return RunQuillor(folder.path(), arguments); }
    // The colour of a pixel of a card file, without alpha.
    QRgb Colour(const QString& file, int x, int y) const
    {
        const QImage image(Path(file));
        return image.valid(x, y) ? image.pixel(x, y) & 0xFFFFFFu : 0xDEADBEEF;
    }

    QTemporaryDir folder;
};

// Twelve cards of 2 x 2 cm at 100 DPI: card 1 in the colour of the first
// parameter with the second written on its lower half, the others blue;
// the picture in its corner is read by its name relative to the script.
const char* const kCardScript = "CARDS=12\nCARDSIZE=2,2\nDPI=100\nBORDER=NONE\n[PARAM1]=#FF0000\n[PARAM2]=\n"
                                "RECTANGLE=1,0,0,2,2,[PARAM1],[PARAM1]\n"
                                "IMAGE=1,\"corner.png\",0,0,0.5,0.5\n"
                                "FONT=DejaVu Sans,7,T,#000000\nTEXT=1,\"[PARAM2]\",0,1,2,1\n"
                                "RECTANGLE=2-12,0,0,2,2,#0000FF,#0000FF\n";

TEST_F(FunctionRun, ImageCreateHasTheProgramRenderTheFirstCardOfAnotherScript)
{
    QImage corner(8, 8, QImage::Format_RGB32);
    corner.fill(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(corner.save(Path(QStringLiteral("corner.png"))));
    Script(QStringLiteral("card.qlr"), kCardScript);
    // The second parameter holds a switch: it stays the label's value. The
    // call in the label line and the one in the directive line are one
    // picture.
    const QString deck = Script(QStringLiteral("deck.qlr"),
                                "CARDS=1\nCARDSIZE=4,2\nDPI=100\nBORDER=NONE\n"
                                "[PIC]=IMAGECREATE(card.qlr, #00FF00, \" /PRINT\")\n"
                                "IMAGE=1,[PIC],0,0,2,2\n"
                                "IMAGE=1,IMAGECREATE(card.qlr, #00FF00, \" /PRINT\"),2,0,2,2\n");
    const TRun run = Quillor({deck, QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    // Both halves show card 1 in the parameter's colour, with the picture
    // found beside the script in its corner.
    const QImage card(Path(QStringLiteral("deck_1.png")));
    ASSERT_EQ(card.size(), QSize(157, 79));
    for (const int left : {0, 79}) {
        EXPECT_EQ(card.pixel(left + 10, 10) & 0xFFFFFFu, 0x123456u) << left;
        EXPECT_EQ(card.pixel(left + 40, 10) & 0xFFFFFFu, 0x00FF00u) << left;
        // The text " /PRINT" darkens the lower half.
        int dark = 0;
        for (int y = 40; y < 79; ++y)
            for (int x = left; x < left + 78; ++x)
                dark += qGreen(card.pixel(x, y)) < 128;
        EXPECT_GT(dark, 10) << left;
    }
    // The child wrote nothing beside the scripts and left no folder behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"card.qlr", "corner.png", "deck.qlr", "deck_1.png"}));
    EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).entryList({QStringLiteral("quillor_imagecreate_*")}, QDir::Dirs)
                    .isEmpty());
}

TEST_F(FunctionRun, ImageCreateReportsAChildThatFails)
{
    struct Case {
        const char* card;
        const char* message;
    };
    const Case cases[] = {
        // The child ends with status 1: its deck is not valid.
        {"CARDS=1\nCARDSIZE=1,1\nIF=\n", "ended with status 1"},
        // A script that renders the script asking for it is refused.
        {"CARDS=1\nCARDSIZE=1,1\n[X]=IMAGECREATE(deck.qlr)\n", "ended with status 1"},
    };
    for (const Case& c : cases) {
        Script(QStringLiteral("card.qlr"), c.card);
        const QString deck = Script(QStringLiteral("deck.qlr"), "CARDS=1\nCARDSIZE=1,1\n[PIC]=IMAGECREATE(card.qlr)\n");
        const TRun run = Quillor({deck, QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 1) << c.card;
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("IMAGECREATE: <") + Path(QStringLiteral("card.qlr")) + u'>'))
            << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QString::fromLatin1(c.message))) << run.Errors.toStdString();
    }
    // A script that renders itself never starts a child.
    const QString self = Script(QStringLiteral("self.qlr"), "CARDS=1\nCARDSIZE=1,1\n[PIC]=IMAGECREATE(self.qlr)\n");
    const TRun run = Quillor({self, QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("IMAGECREATE: a script cannot render itself"))) << run.Errors.toStdString();
}

// A card of 12 x 16 cm at 100 DPI: a box grid and the three hex layouts,
// each frame outlined, its hexagon drawn in it (flat in columns and in the
// trihexagonal layout, pointed in rows) and its name written in it.
TEST_F(FunctionRun, GridsAreOutlinedAndNamedOnTheCard)
{
    const QString deck = Script(QStringLiteral("grids.qlr"),
                                "CARDS=1\nCARDSIZE=12,16\nDPI=100\nBORDER=NONE\n"
                                "[box] = FRAMEBOX(0.5, 0.5, 11, 3, 2.75, 1.5, E)\n"
                                "[col] = FRAMEHEX(0.5, 4.5, 11, 3.5, 0.8, E)\n"
                                "[row] = FRAMEHEX(0.5, 8.5, 11, 3.5, 0.8, AE)\n"
                                "[tri] = FRAMEHEX(0.5, 12.5, 11, 3, 0.6, XE)\n"
                                "FONT=DejaVu Sans,9,T,#000000\n"
                                "RECTANGLE=1,<box*>,#C62828,#FFEBEE,0.03\n"
                                "TEXT=1,\"\xC2\xB5\",<box*>,center\n"
                                "RECTANGLE=1,<col*>,#BDBDBD,EMPTY,0.01\n"
                                "POLYGON=1,<col*>,6,30,#1565C0,#E3F2FD,0.03\n"
                                "TEXT=1,\"\xC2\xB5\",<col*>,center\n"
                                "RECTANGLE=1,<row*>,#BDBDBD,EMPTY,0.01\n"
                                "POLYGON=1,<row*>,6,0,#2E7D32,#E8F5E9,0.03\n"
                                "TEXT=1,\"\xC2\xB5\",<row*>,center\n"
                                "RECTANGLE=1,<tri*>,#BDBDBD,EMPTY,0.01\n"
                                "POLYGON=1,<tri*>,6,30,#6A1B9A,#F3E5F5,0.03\n"
                                "TEXT=1,\"\xC2\xB5\",<tri*>,center\n");
    const TRun run = Quillor({deck, QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    ASSERT_EQ(QImage(Path(QStringLiteral("grids_1.png"))).size(), QSize(472, 630));
    struct Sample {
        int x, y;
        QRgb colour;
    };
    const Sample samples[] = {
        // Box A1 (0.5..3.25 x 0.5..2 cm): its left edge, its fill, the edge
        // it shares with B1.
        {20, 40, 0xC62828}, {21, 40, 0xFFEBEE}, {40, 25, 0xFFEBEE}, {128, 60, 0xC62828}, {129, 60, 0xFFEBEE},
        // Hexagon A1 of the columns: flat, so the corner of its frame is empty.
        {51, 183, 0xE3F2FD}, {51, 215, 0xE3F2FD}, {25, 178, 0xFFFFFF},
        // Hexagon A1 of the rows: pointed, the corner of its frame empty.
        {47, 345, 0xE8F5E9}, {20, 340, 0xFFFFFF},
        // Trihexagonal: A1 and B1 touch at a corner over a triangular gap;
        // A2 starts one side further right, below that corner.
        {43, 495, 0xF3E5F5}, {66, 512, 0x6A1B9A}, {66, 495, 0xFFFFFF}, {67, 545, 0xF3E5F5},
    };
    for (const Sample& sample : samples)
        EXPECT_EQ(Colour(QStringLiteral("grids_1.png"), sample.x, sample.y), sample.colour)
            << sample.x << "," << sample.y;
}

} // namespace
