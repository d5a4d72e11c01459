// DISPLAY sheets at the build's end: the files of each entry, where each
// card lands on a sheet, the SAVE line a sheet is written with, the name's
// marks and the overwrite question.
#include "engine/BuildSupport.h"

#include "deck/TDisplayData.h"
#include "engine/cards/DisplaySheets.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

class DisplaySheets : public BuildRun {
protected:
    // Lists only the pictures directly in the deck's folder, sorted by name; lists of expected
    // files must be in that order too.
    QStringList Pictures() const
    {
        return QDir(folder.path()).entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg")}, QDir::Files,
                                             QDir::Name);
    }
    QString File(const QString& name) const { return folder.filePath(name); }
};

// One DISPLAY line for a deck of the given number of cards, and the files the build must leave, in
// name order.
struct TSheetFilesCase {
    const char* Name;
    int Cards;
    const char* Display;
    QStringList Files;
};

TEST_F(DisplaySheets, EachEntryWritesItsSheetsUnderTheirNames)
{
    // In a name the section sign becomes the sheet's number and # the count of cards on that
    // sheet. So 8 cards on 3x2 give 6 and then 2, and 10 cards at 4 per file give 4, 4 and 2
    // although the grid has 9 cells. Exactly 4 cards on 2x2 must not start an empty second sheet.
    const TSheetFilesCase cases[] = {
        {"full sheet then the rest", 8, "DISPLAY=sheet\u00a7-#.png,1,8,3x2",
         {"sheet1-6.png", "sheet2-2.png"}},
        {"cards per file", 10, "DISPLAY=s\u00a7-#.png,1,10,3x3/4", {"s1-4.png", "s2-4.png", "s3-2.png"}},
        {"first and last card", 8, "DISPLAY=part\u00a7-#.png,3,5,2x2", {"part1-3.png"}},
        {"a range", 8, "DISPLAY=r\u00a7-#.png,1,8,2x2,2-4", {"r1-3.png"}},
        {"one sheet exactly", 4, "DISPLAY=one\u00a7-#.png,1,4,2x2", {"one1-4.png"}},
    };
    for (const TSheetFilesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build(QStringLiteral("CARDS=%1\nCARDSIZE=1,1\nDPI=30\n").arg(c.Cards) + QString::fromUtf8(c.Display));
        EXPECT_EQ(Pictures(), c.Files);
        // The cases share one folder, so each must clear its pictures or the next listing would
        // include them.
        for (const QString& file : Pictures())
            QFile::remove(File(file));
    }
}

TEST_F(DisplaySheets, EachCardLandsInItsCell)
{
    // One card a page: each card has its page's paper colour.
    Build(QStringLiteral("CARDS=4\nCARDSIZE=2.54,2.54\nDPI=100\nBORDER=NONE\n"
                         "PAGE=1,1,PORTRAIT,HV,#FF0000|#00FF00|#0000FF|#FFFF00\n"
                         "DISPLAY=grid.png,1,4,2x2\n"));
    ASSERT_EQ(Pixel(2, 50, 50), 0x00FF00u) << "each card takes its page's colour";
    const QImage sheet(File(QStringLiteral("grid.png")));
    // 2.54 cm at 100 dots per inch is 100 pixels a card, so 2x2 cards make 200 x 200.
    ASSERT_EQ(sheet.size(), QSize(200, 200));
    // The probes are the centres of the four cells, then the sheet's outer corners, then the four
    // pixels around the inner corner. Pixels 99 and 100 lie on either side of the seam, so a card
    // placed one pixel off shows up there. Cards fill a row from left to right before the next row
    // starts.
    const struct {
        int X, Y;
        unsigned Colour;
    } probes[] = {{50, 50, 0xFF0000u},   {150, 50, 0x00FF00u},  {50, 150, 0x0000FFu},  {150, 150, 0xFFFF00u},
                  {1, 1, 0xFF0000u},     {198, 1, 0x00FF00u},   {1, 198, 0x0000FFu},   {198, 198, 0xFFFF00u},
                  {99, 99, 0xFF0000u},   {100, 99, 0x00FF00u},  {99, 100, 0x0000FFu},  {100, 100, 0xFFFF00u}};
    // The mask drops the alpha byte, so only red, green and blue are compared.
    for (const auto& probe : probes)
        EXPECT_EQ(sheet.pixel(probe.X, probe.Y) & 0xFFFFFFu, probe.Colour) << probe.X << "," << probe.Y;
}

// Three cards on a 2x1 grid leave one card for the second sheet. The two page colours repeat, so
// card 3 is white again.
TEST_F(DisplaySheets, APendingSheetKeepsThePaperInItsEmptyCells)
{
    Build(QStringLiteral("CARDS=3\nCARDSIZE=2.54,2.54\nDPI=100\nBORDER=NONE\nPAGE=1,1,PORTRAIT,HV,#FFFFFF|#00FF00\n"
                         "DISPLAY=rest\u00a7.png,1,3,2x1\n"));
    const QImage second(File(QStringLiteral("rest2.png")));
    ASSERT_EQ(second.size(), QSize(200, 100));
    EXPECT_EQ(second.pixel(50, 50) & 0xFFFFFFu, 0xFFFFFFu);  // card 3, white page
    EXPECT_EQ(second.pixel(150, 50) & 0xFFFFFFu, 0xFFFFFFu); // no card: the paper
    const QImage first(File(QStringLiteral("rest1.png")));
    // Card 2 was green in this same cell of the first sheet, so the white found on the second
    // sheet shows that nothing of it was carried over.
    EXPECT_EQ(first.pixel(150, 50) & 0xFFFFFFu, 0x00FF00u);
}

// The 2x1 sheet is 200 x 100 pixels before the quarter turn and 100 x 200 after it, and the mark
// does not appear in the file's name.
TEST_F(DisplaySheets, MarksInTheNameTurnTheSheet)
{
    Build(QStringLiteral("CARDS=2\nCARDSIZE=2.54,2.54\nDPI=100\nDISPLAY=turned(r90).png,1,2,2x1\n"));
    EXPECT_EQ(Pictures(), QStringList{QStringLiteral("turned.png")});
    EXPECT_EQ(QImage(File(QStringLiteral("turned.png"))).size(), QSize(100, 200));
}

TEST_F(DisplaySheets, AnExistingFileWithAQuestionMarkIsKeptWhenNobodySaysYes)
{
    // The old content is no picture at all, so any write to the file would show. It must be in
    // place before the build, since the question concerns only files that exist: fresh.png carries
    // the same mark and is written.
    QFile existing(File(QStringLiteral("keep.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    Build(QStringLiteral("CARDS=2\nCARDSIZE=2.54,2.54\nDPI=100\nDISPLAY=?keep.png,1,2,2x1\n"
                         "DISPLAY=?fresh.png,1,2,2x1\n"));
    QFile kept(File(QStringLiteral("keep.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_EQ(QImage(File(QStringLiteral("fresh.png"))).size(), QSize(200, 100));
}

TEST_F(DisplaySheets, AChildProcessWritesNoSheet)
{
    // The instance id is what makes this build a child's, and it must be set before Build runs.
    // The line is otherwise an ordinary one that would write a sheet.
    settings.InstanceId = QStringLiteral("3");
    Build(QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=30\nDISPLAY=child.png,1,2,2x1\n"));
    EXPECT_TRUE(Pictures().isEmpty());
}

// The input of one SAVE line and the line expected. Sizes are in centimetres whatever Unit says,
// and the modes are 1, -1 or 0, as the DISPLAY check stores them for ">=", "<=" and no prefix.
struct TSheetSaveCase {
    const char* Name;
    double SheetWidth, SheetHeight;
    int Unit;
    double ZoomX;
    const char* Colour;
    const char* Mask;
    int BitPlanes;
    const char* Flags;
    int ResizeWidth, ResizeHeight, WidthMode, HeightMode;
    const char* Line;
};

TEST(DisplaySaveLine, EachOptionTakesItsSaveParameter)
{
    // A sheet of the canvas's size, with 3 bit planes and no other option, gets the short form.
    // Anything else writes all 13 parameters: colour is the 7th, mask the 9th, the new size the
    // 10th and 11th, depth the 12th, flags the last. Planes 0, 1, 2 and 3 become 4, 8, 16 and 24
    // bits. Zoom is divided out: 10 at 50% becomes 20. A single resize value brings the other in
    // proportion: width 200 of a 10 x 5 sheet gives height 100.
    const TSheetSaveCase cases[] = {
        {"the canvas's size alone", 20, 20, 0, 100, "", "", 3, "", 0, 0, 0, 0, "0,n.png"},
        {"a smaller sheet", 10, 5, 0, 100, "", "", 3, "", 0, 0, 0, 0, "0,n.png,0,0,10,5,,,,,,24,"},
        {"in millimetres", 10, 5, 1, 100, "", "", 3, "", 0, 0, 0, 0, "0,n.png,0,0,100,50,,,,,,24,"},
        {"zoom undone", 10, 5, 0, 50, "", "", 3, "", 0, 0, 0, 0, "0,n.png,0,0,20,5,,,,,,24,"},
        {"flags make the long form", 20, 20, 0, 100, "", "", 3, "R", 0, 0, 0, 0, "0,n.png,0,0,20,20,,,,,,24,R"},
        {"a depth", 20, 20, 0, 100, "", "", 1, "", 0, 0, 0, 0, "0,n.png,0,0,20,20,,,,,,8,"},
        {"a colour", 10, 5, 0, 100, "#FFFFFF", "", 3, "", 0, 0, 0, 0, "0,n.png,0,0,10,5,#FFFFFF,,,,,24,"},
        {"a mask", 10, 5, 0, 100, "", "m.png", 0, "", 0, 0, 0, 0, "0,n.png,0,0,10,5,,,m.png,,,4,"},
        {"colour and mask", 10, 5, 0, 100, "#FFFFFF", "m.png", 2, "", 0, 0, 0, 0,
         "0,n.png,0,0,10,5,#FFFFFF,,m.png,,,16,"},
        {"a width", 10, 5, 0, 100, "", "", 3, "", 200, 0, 0, 0, "0,n.png,0,0,10,5,,,,200,100,24,"},
        {"a height at least", 10, 5, 0, 100, "", "", 3, "A", 0, 50, 0, -1, "0,n.png,0,0,10,5,,,,100,50,24,AB"},
        {"at most both ways", 10, 5, 0, 100, "", "", 3, "", 300, 100, 1, 1, "0,n.png,0,0,10,5,,,,300,100,24,ENP"},
        {"at least both ways", 10, 5, 0, 100, "", "", 3, "", 300, 100, -1, -1,
         "0,n.png,0,0,10,5,,,,300,100,24,WBP"},
        {"a width with a colour", 10, 5, 0, 100, "#FFFFFF", "", 3, "", 200, 0, 0, 0,
         "0,n.png,0,0,10,5,#FFFFFF,,,200,100,24,"},
        {"a width with a mask", 10, 5, 0, 100, "", "m.png", 3, "", 200, 0, 1, 0,
         "0,n.png,0,0,10,5,,,m.png,200,100,24,E"},
    };
    // Each case gets a new deck and entry, so no setting leaks into the next. The 20 x 20 canvas
    // is what decides between the short and the long form.
    for (const TSheetSaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDeck deck;
        deck.EditScript(TestKey()).CanvasWidth = 20;
        deck.EditScript(TestKey()).CanvasHeight = 20;
        deck.EditScript(TestKey()).Unit = quint8(c.Unit);
        deck.EditScript(TestKey()).ZoomX = c.ZoomX;
        TDisplayData entry;
        entry.TotalWidth = c.SheetWidth;
        entry.TotalHeight = c.SheetHeight;
        entry.TransparentColor = QString::fromUtf8(c.Colour);
        entry.MaskFile = QString::fromUtf8(c.Mask);
        entry.BitPlanes = quint8(c.BitPlanes);
        entry.ResizeWidth = c.ResizeWidth;
        entry.ResizeHeight = c.ResizeHeight;
        entry.ResizeWidthMode = c.WidthMode;
        // The modes come out as letters after the name's own flags: E or W for a width mode of 1
        // or -1, N or B for the height. P follows in the cases that give both sizes.
        entry.ResizeHeightMode = c.HeightMode;
        EXPECT_EQ(DisplaySaveLine(deck, entry, QStringLiteral("n.png"), QString::fromUtf8(c.Flags)),
                  QString::fromUtf8(c.Line));
    }
}

// The sheet takes the canvas's size, so the line stays in its short form. Without the quotes the
// comma would split the name into two parameters.
TEST(DisplaySaveLine, ANameWithACommaStaysOneParameter)
{
    TDeck deck;
    TDisplayData entry;
    entry.TotalWidth = deck.Script().CanvasWidth;
    entry.TotalHeight = deck.Script().CanvasHeight;
    EXPECT_EQ(DisplaySaveLine(deck, entry, QStringLiteral("a,b.png"), QString()), QStringLiteral("0,\"a,b.png\""));
}

TEST(DisplayName, MarksAndTheQuestionMarkAreTakenOut)
{
    // The marks count in either case of letters: R90 gives R, R180 gives T, R270 gives L and JPGA
    // gives A. The flags have a fixed order, so T comes before A even where JPGA is written first.
    // With both R90 and R270 the result is L alone. A repeated mark is taken out once, and the
    // second stays in the name.
    const struct {
        const char* Text;
        const char* Name;
        const char* Flags;
        bool Ask;
    } cases[] = {
        {"plain.png", "plain.png", "", false},
        {"?ask.png", "ask.png", "", true},
        {"a(R90).png", "a.png", "R", false},
        {"b(r180)(jpga).jpg", "b.jpg", "TA", false},
        {"?c(R90)(R270).png", "c.png", "L", true},
        {"d(JPGA)(R180).jpg", "d.jpg", "TA", false},
        {"e(R90)(R90).png", "e(R90).png", "R", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TDisplayName name = ParseDisplayName(QString::fromUtf8(c.Text));
        EXPECT_EQ(name.Name, QString::fromUtf8(c.Name));
        EXPECT_EQ(name.Flags, QString::fromUtf8(c.Flags));
        EXPECT_EQ(name.AskBeforeOverwrite, c.Ask);
    }
    // The sheet number comes before the card count in the arguments: 2 replaces the section sign
    // and 6 the #.
    EXPECT_EQ(DisplaySheetName(QStringLiteral("sheet\u00a7-#.png"), 2, 6), QStringLiteral("sheet2-6.png"));
}

} // namespace
