// SAVE lines through the real build: the files they write with their sizes,
// depths, rotation, transparency and resolution, the range, per-card
// names, zip archives and files deleted at the build's end.
#include "engine/BuildSupport.h"

#include "platform/PngPartReuse.h"
#include "platform/ZipHelpers.h"
#include "support/ScriptKey.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// A card of 100 x 200 pixels.
const QString kSaveDeck = QStringLiteral("CARDS=2\nCARDSIZE=2.54,5.08\nDPI=100\n");

// The PNG header's bit depth and colour type; (0, 0) when no PNG.
std::pair<int, int> PngKind(const QString& file)
{
    QFile png(file);
    if (!png.open(QIODevice::ReadOnly))
        return {0, 0};
    // A PNG starts with an 8-byte signature, 8 bytes of chunk length and type, and 4 bytes each
    // for width and height, which puts the bit depth at offset 24 and the colour type at 25.
    const QByteArray head = png.read(26);
    if (head.size() < 26)
        return {0, 0};
    return {int(quint8(head[24])), int(quint8(head[25]))};
}

class SaveLines : public BuildRun {
protected:
    QString File(const QString& name) const { return folder.filePath(name); }
};

// One SAVE line with the file it must leave and the properties read back from that file.
struct TSaveLineCase {
    const char* Line;
    const char* File; // the file that must exist afterwards
    QSize Size;
    int PngBits;      // 0: not a PNG
    int PngColourType;
};

TEST_F(SaveLines, EachLineWritesItsFileAtItsSizeAndDepth)
{
    // At 100 DPI 2.54 cm are 100 pixels, so 1.27 x 2.54 gives 50 x 100. A pixel height alone keeps
    // the proportions, 100 * 40 / 200 = 20 wide, while width and height together are taken as
    // given. Depths 4, 8 and 16 give palette files (type 3) of 2, 4 and 8 bits; the others are
    // RGBA (type 6). An ending that is no picture format becomes bmp, and R swaps the sides.
    const TSaveLineCase cases[] = {
        {"SAVE=1,whole.bmp", "whole.bmp", QSize(100, 200), 0, 0},
        {"SAVE=1,card.txt", "card.bmp", QSize(100, 200), 0, 0},
        {"SAVE=1,whole.png", "whole.png", QSize(100, 200), 8, 6},
        {"SAVE=1,jpeg.jpg", "jpeg.jpg", QSize(100, 200), 0, 0},
        {"SAVE=1,tiff.tif", "tiff.tif", QSize(100, 200), 0, 0},
        {"SAVE=1,gif.gif", "gif.gif", QSize(100, 200), 0, 0},
        {"SAVE=1,half.png,0,0,1.27,2.54", "half.png", QSize(50, 100), 8, 6},
        {"SAVE=1,offset.png,1.27,2.54,1.27,2.54", "offset.png", QSize(50, 100), 8, 6},
        {"SAVE=1,pixels.png,0,0,2.54,5.08,,,,50", "pixels.png", QSize(50, 100), 8, 6},
        {"SAVE=1,height.png,0,0,2.54,5.08,,,,,40", "height.png", QSize(20, 40), 8, 6},
        {"SAVE=1,both.png,0,0,2.54,5.08,,,,30,30", "both.png", QSize(30, 30), 8, 6},
        {"SAVE=1,four.png,0,0,2.54,5.08,,,,,,4", "four.png", QSize(100, 200), 2, 3},
        {"SAVE=1,eight.png,0,0,2.54,5.08,,,,,,8", "eight.png", QSize(100, 200), 4, 3},
        {"SAVE=1,sixteen.png,0,0,2.54,5.08,,,,,,16", "sixteen.png", QSize(100, 200), 8, 3},
        {"SAVE=1,turned.png,0,0,2.54,5.08,,,,,,24,R", "turned.png", QSize(200, 100), 8, 6},
        {"SAVE=1,upside.png,0,0,2.54,5.08,,,,,,24,tr", "upside.png", QSize(200, 100), 8, 6},
        {"SAVE=1,sub/folder/deep.png", "sub/folder/deep.png", QSize(100, 200), 8, 6},
        {"SAVE=1-2,card{§}.png", "card2.png", QSize(100, 200), 8, 6},
        {"SAVE=1-2,seq.png|second.png", "second.png", QSize(100, 200), 8, 6},
        {"SAVE=1,\"&#x00e9;t&#x00e9;.png\"", "\u00e9t\u00e9.png", QSize(100, 200), 8, 6},
    };
    for (const TSaveLineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // Each line gets a build of its own, so a failing one cannot disturb the next.
        Build(kSaveDeck + QString::fromUtf8(c.Line));
        const QString file = File(QString::fromUtf8(c.File));
        ASSERT_TRUE(QFileInfo(file).isFile()) << log.History().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QImage(file).size(), c.Size);
        if (c.PngBits != 0) {
            EXPECT_EQ(PngKind(file), std::make_pair(c.PngBits, c.PngColourType));
        }
        QFile::remove(file);
    }
}

TEST_F(SaveLines, TheResolutionIsStampedInTheFile)
{
    Build(kSaveDeck + QStringLiteral("SAVE=1,stamp.bmp\nSAVE=1,stamp.png\n"));
    for (const char* name : {"stamp.bmp", "stamp.png"}) {
        const QImage image(File(QLatin1String(name)));
        // 100 dots per inch are 100 / 0.0254 = 3937 dots per metre, rounded.
        EXPECT_EQ(image.dotsPerMeterX(), 3937) << name;
        EXPECT_EQ(image.dotsPerMeterY(), 3937) << name;
    }
}

TEST_F(SaveLines, OversampledCardsAreSavedAtTheCardsSize)
{
    // The surface is 200 x 400 here and is halved on saving. The part covers 100 x 200 of it, is
    // scaled to 20 x 40 by the pixel width of 20, and ends up as 10 x 20.
    Build(kSaveDeck + QStringLiteral("OVERSAMPLE=2\nSAVE=1,over.png\nSAVE=1,part.png,0,0,1.27,2.54,,,,20\n"));
    EXPECT_EQ(QImage(File(QStringLiteral("over.png"))).size(), QSize(100, 200));
    // The pixel count is of the oversampled surface.
    EXPECT_EQ(QImage(File(QStringLiteral("part.png"))).size(), QSize(10, 20));
}

TEST_F(SaveLines, CardsOutsideTheRangeWriteNothing)
{
    // The deck has two cards, so 3-5 meets none of them, and the second line leaves out card 1.
    Build(kSaveDeck + QStringLiteral("SAVE=3-5,none.png\nSAVE=2,card{§}.png\n"));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("none.png"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("card1.png"))));
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("card2.png"))));
}

// Rows every card draws alike are compressed once a build; each file still
// holds its own card.
TEST_F(SaveLines, RowsTheCardsShareAreCompressedOnce)
{
    // The count runs on across builds, so only its growth during this one is compared.
    const long long found = TPngPartReuse::FoundCount();
    // The large rectangle is the same on all four cards. The strip near the lower edge, from about
    // row 264 of 300, takes another colour on each, so only the last rows differ. Two shared parts
    // on three later cards make the six finds expected.
    Build(QStringLiteral("CARDS=4\nCARDSIZE=2.54,7.62\nDPI=100\nBORDER=NONE\n"
                         "RECTANGLE=1-4,0.2,0.2,2,5,#203040\n"
                         "RECTANGLE=1-4,0.2,6.7,2,0.5,#FF0000|#00FF00|#0000FF|#FFFF00\n"
                         "SAVE=1-4,\"c{\u00a7}.png\"\n"));
    // The first two parts of rows of cards 2 to 4 are those of card 1.
    EXPECT_GE(TPngPartReuse::FoundCount() - found, 6);
    // Nothing is kept once the build has ended.
    EXPECT_EQ(TPngPartReuse::KeptCount(), 0);
    for (int card = 1; card <= 4; ++card) {
        const QImage written(File(QStringLiteral("c%1.png").arg(card)));
        ASSERT_EQ(written.size(), QSize(100, 300)) << card;
        // QImage compares formats as well as pixels, so both sides are brought to one format
        // first.
        EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32), Card(card).convertToFormat(QImage::Format_ARGB32))
            << card;
    }
    // Without a difference between cards, the comparison above could not show a file that holds
    // another card's rows.
    EXPECT_NE(Card(1), Card(2));
}

TEST_F(SaveLines, TransparencyItemsSetTheAlphaOfThePng)
{
    // The card is white paper; a later item overrides an earlier one.
    const struct {
        const char* Items;
        int Alpha;
    } cases[] = {{"#40", 0x40}, {"#80FFFFFF", 0x80}, {"#80FF0000", 0xFF}, {"#40#00FFFFFF", 0x00},
                 {"#00FFFFFF#40", 0x40}, {"#FFFFFF", 0x00}, {"FFFFFF", 0xFF}, {"#4", 0xFF}};
    QString lines = kSaveDeck;
    // Every case has its own line and file number, so one build covers them all.
    for (size_t i = 0; i < std::size(cases); ++i)
        lines += QStringLiteral("SAVE=1,alpha%1.png,0,0,2.54,5.08,%2\n").arg(i).arg(QLatin1String(cases[i].Items));
    Build(lines);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QImage image(File(QStringLiteral("alpha%1.png").arg(i)));
        ASSERT_FALSE(image.isNull()) << cases[i].Items;
        // The pixel is in the middle of the 100 x 200 card, on bare paper.
        EXPECT_EQ(qAlpha(image.pixel(50, 100)), cases[i].Alpha) << cases[i].Items;
    }
}

TEST_F(SaveLines, ZippedFilesGoIntoTheirArchiveAtTheBuildsEnd)
{
    // Both lines name the same archive, which must collect the files of both.
    Build(kSaveDeck + QStringLiteral("SAVE=1-2,zip{§}.png,0,0,2.54,5.08,,cards.zip\n"
                                 "SAVE=1,gone.png,0,0,2.54,5.08,,cards.zip,,,,24,F\n"));
    const QString archive = File(QStringLiteral("cards.zip"));
    ASSERT_TRUE(QFileInfo(archive).isFile());
    // The list of pending archives is emptied once they are written.
    EXPECT_TRUE(deck.Run.SaveZips.empty());
    // The F file went into the archive before it was deleted.
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("gone.png"))));
    // Unpacked into a folder of its own, as zip1.png and its like could otherwise be the loose
    // files SAVE wrote.
    const QString out = folder.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const char* name : {"zip1.png", "zip2.png", "gone.png"}) {
        const QString file = out + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(UnzipSingleFile(file, archive, 1 << 20)) << name;
        EXPECT_EQ(QImage(file).size(), QSize(100, 200)) << name;
    }
}

TEST_F(SaveLines, TheFFlagDeletesTheFileAtTheBuildsEnd)
{
    Build(kSaveDeck + QStringLiteral("SAVE=1,temporary.png,0,0,2.54,5.08,,,,,,24,F\nSAVE=1,kept.png\n"));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("temporary.png"))));
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("kept.png"))));
    // Files marked for deletion are taken off the list too, so none carries over into a later
    // build.
    EXPECT_TRUE(deck.Run.GeneratedFiles.isEmpty());
}

TEST_F(SaveLines, DefaultFlagsOfFlagsApply)
{
    // The SAVE line has no flags itself; the swapped sides show that R came from FLAGS.
    Build(kSaveDeck + QStringLiteral("FLAGS=1,SAVE,R\nSAVE=1,default.png,0,0,2.54,5.08\n"));
    EXPECT_EQ(QImage(File(QStringLiteral("default.png"))).size(), QSize(200, 100));
}

TEST_F(SaveLines, TheOutputFolderTakesNamesWithoutFolder)
{
    // Set before the build, and the folder is not created here: SAVE has to make it.
    deck.EditScript(TestKey()).OutputFolder = QStringLiteral("exports");
    Build(kSaveDeck + QStringLiteral("SAVE=1,out.png\n"));
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("exports/out.png"))));
}

TEST_F(SaveLines, TheCanvasIsSavedThroughTheEngineEntry)
{
    // Gives the engine a built deck; the script has no SAVE line, so any file comes from the calls
    // below.
    Build(kSaveDeck);
    QImage canvas(40, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::blue);
    // Range 7 lies beyond the deck's two cards, yet the canvas is saved when the fifth argument is
    // true. With false the range counts, and the call returns false and writes nothing.
    EXPECT_TRUE(engine.CmdSave(canvas, deck, QStringLiteral("7,canvas.png"), 0, true, 0));
    EXPECT_FALSE(engine.CmdSave(canvas, deck, QStringLiteral("7,never.png"), 0, false, 0));
    const QImage saved(File(QStringLiteral("canvas.png")));
    EXPECT_EQ(saved.size(), QSize(40, 30));
    // The mask drops the alpha byte and leaves the colour alone to compare.
    EXPECT_EQ(saved.pixel(5, 5) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("never.png"))));
}

} // namespace
