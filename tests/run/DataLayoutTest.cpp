// The layout made from a linked data file: the near-square grid, the line
// each column's first value asks for, frames and the visible grid, the
// columns read from a CSV file and a workbook as the LINK line reads them,
// and the generated script validated and built.
#include "run/DataLayout.h"
#include "run/BatchRun.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "shell/TLog.h"

#include <QFile>
#include <QImage>

namespace {

TEST(DataLayout, TheGridIsNearSquare)
{
    const struct {
        int N;
        bool Portrait;
        int Columns, Rows, CellWidth, CellHeight;
    } cases[] = {
        {1, true, 1, 1, 100, 100},
        {2, true, 1, 2, 100, 50},
        {3, false, 3, 1, 33, 100},  // three stay in one row
        {4, true, 2, 2, 50, 50},
        {5, true, 2, 3, 50, 33},    // as six
        {6, true, 2, 3, 50, 33},
        {6, false, 3, 2, 33, 50},
        {7, false, 4, 2, 25, 50},   // as eight
        {8, true, 2, 4, 50, 25},
        {12, true, 3, 4, 33, 25},
        {13, true, 2, 7, 50, 14},   // as fourteen
        {16, false, 4, 4, 25, 25},
        // 100 / 8 = 12.5: halves go to the even neighbour.
        {16, true, 4, 4, 25, 25},
        {24, false, 6, 4, 17, 25},
        {40, true, 5, 8, 20, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.N);
        const TLayoutGrid grid = DataLayoutGrid(c.N, c.Portrait);
        EXPECT_EQ(grid.Columns, c.Columns);
        EXPECT_EQ(grid.Rows, c.Rows);
        EXPECT_EQ(grid.CellWidth, c.CellWidth);
        EXPECT_EQ(grid.CellHeight, c.CellHeight);
    }
}

TEST(DataLayout, EachColumnGivesTheLinesItsFirstValueAsks)
{
    const QString fire = QStringLiteral("fire.png");
    TDataLayoutOptions base;
    base.FileExists = [fire](const QString& value) { return value == fire; };
    const struct {
        QStringList Names;
        QStringList FirstRow;
        const char* Width;
        const char* Height;
        bool Frames;
        bool Grid;
        const char* Prefix;
        QStringList Lines;
    } cases[] = {
        // Six columns on a portrait card: two columns of three cells, filled
        // column by column; a picture, a colour, short and long texts (a
        // word of colour letters is a text).
        {{"Name", "Art", "Back", "Cost", "Rule", "Flavor"},
         {"Face", "fire.png", "#FF0000", "Hot", "Deal two damage", "Burning"},
         "6", "9", false, false, ";",
         {"VISUAL=, 100, 100", "FONT=Arial,8%,F,#000000", ";Field: Name",
          "TEXT=\"1-{(Name)}\",[Name],0%,0%,50%,33%,CENTER,CENTER", ";Field: Art",
          "IMAGE=\"1-{(Art)}\",[Art],0%,33%,50%,33%,0,P", ";Field: Back",
          "RECTANGLE=\"1-{(Back)}\",0%,66%,50%,33%,[Back]", "FONT=Arial,8%,F,#000000", ";Field: Cost",
          "TEXT=\"1-{(Cost)}\",[Cost],50%,0%,50%,33%,CENTER,CENTER", "FONT=Arial,5%,F,#000000", ";Field: Rule",
          "TEXT=\"1-{(Rule)}\",[Rule],50%,33%,50%,33%,CENTER,WWTOP", "FONT=Arial,5%,F,#000000",
          ";Field: Flavor", "TEXT=\"1-{(Flavor)}\",[Flavor],50%,66%,50%,33%,CENTER,CENTER", "ENDVISUAL"}},
        // Five columns with frames: six cells, the sixth without element;
        // an empty value passes as a colour; the deck's own comment prefix.
        {{"A", "B", "C", "D", "E"},
         {"", "one", "two", "six", "ten"},
         "6", "9", true, false, "'",
         {"VISUAL=, 100, 100", "<FRAME1>=0%,0%,50%,33%", "<FRAME2>=0%,33%,50%,33%", "<FRAME3>=0%,66%,50%,33%",
          "<FRAME4>=50%,0%,50%,33%", "<FRAME5>=50%,33%,50%,33%", "<FRAME6>=50%,66%,50%,33%", "'Field: A",
          "RECTANGLE=\"1-{(A)}\",<FRAME1>,[A]", "FONT=Arial,8%,F,#000000", "'Field: B",
          "TEXT=\"1-{(B)}\",[B],<FRAME2>,CENTER,CENTER", "FONT=Arial,8%,F,#000000", "'Field: C",
          "TEXT=\"1-{(C)}\",[C],<FRAME3>,CENTER,CENTER", "FONT=Arial,8%,F,#000000", "'Field: D",
          "TEXT=\"1-{(D)}\",[D],<FRAME4>,CENTER,CENTER", "FONT=Arial,8%,F,#000000", "'Field: E",
          "TEXT=\"1-{(E)}\",[E],<FRAME5>,CENTER,CENTER", "ENDVISUAL"}},
        // A landscape card and the visible grid; a number is a text, not
        // a colour.
        {{"Title", "Cost"},
         {"Dragon", "12"},
         "9", "6", false, true, ";",
         {"VISUAL=, 100, 100", "FONT=Arial,5%,F,#000000", ";Field: Title",
          "TEXT=\"1-{(Title)}\",[Title],0%,0%,50%,100%,CENTER,CENTER",
          "RECTANGLE=\"1-{(Title)}\",0%,0%,50%,100%,#000000,EMPTY,2%", "FONT=Arial,8%,F,#000000", ";Field: Cost",
          "TEXT=\"1-{(Cost)}\",[Cost],50%,0%,50%,100%,CENTER,CENTER",
          "RECTANGLE=\"1-{(Cost)}\",50%,0%,50%,100%,#000000,EMPTY,2%", "ENDVISUAL"}},
        // Sizes that are not numbers are 6 by 9; without a data row every
        // column is a text.
        {{"Name", "Art"}, {}, "wide", "", false, false, ";",
         {"VISUAL=, 100, 100", "FONT=Arial,8%,F,#000000", ";Field: Name",
          "TEXT=\"1-{(Name)}\",[Name],0%,0%,100%,50%,CENTER,CENTER", "FONT=Arial,8%,F,#000000", ";Field: Art",
          "TEXT=\"1-{(Art)}\",[Art],0%,50%,100%,50%,CENTER,CENTER", "ENDVISUAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Names.join(',').toStdString());
        TDataLayoutOptions options = base;
        options.CardWidth = QString::fromUtf8(c.Width);
        options.CardHeight = QString::fromUtf8(c.Height);
        options.UseFrames = c.Frames;
        options.VisibleGrid = c.Grid;
        options.CommentPrefix = QString::fromUtf8(c.Prefix);
        EXPECT_EQ(BuildDataLayout({c.Names, c.FirstRow}, options), c.Lines)
            << BuildDataLayout({c.Names, c.FirstRow}, options).join('\n').toStdString();
    }
}

class DataLayoutFile : public SessionTest {
protected:
    // The fixture's data file and its pictures in the test's folder.
    QString Fixture(const QString& name)
    {
        for (const char* file : {"fire.png", "water.png"})
            QFile::copy(FixturePath(QStringLiteral("layout/") + QLatin1String(file)), Path(QLatin1String(file)));
        const QString path = Path(name);
        EXPECT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/") + name), path));
        return path;
    }
};

TEST_F(DataLayoutFile, ColumnsOfACsvFileAndAWorkbookBecomeTheSameLayout)
{
    const QStringList expected{"VISUAL=, 100, 100", "FONT=Arial,8%,F,#000000", ";Field: Name",
                               "TEXT=\"1-{(Name)}\",[Name],0%,0%,50%,33%,CENTER,CENTER", ";Field: Art",
                               "IMAGE=\"1-{(Art)}\",[Art],0%,33%,50%,33%,0,P", ";Field: Back",
                               "RECTANGLE=\"1-{(Back)}\",0%,66%,50%,33%,[Back]", "FONT=Arial,8%,F,#000000",
                               ";Field: Cost", "TEXT=\"1-{(Cost)}\",[Cost],50%,0%,50%,33%,CENTER,CENTER",
                               "FONT=Arial,5%,F,#000000",
                               ";Field: Rule", "TEXT=\"1-{(Rule)}\",[Rule],50%,33%,50%,33%,CENTER,WWTOP",
                               "ENDVISUAL"};
    for (const char* name : {"cards.csv", "cards.xlsx"}) {
        SCOPED_TRACE(name);
        QString error;
        const QStringList lines = BuildWizardVisual(Fixture(QLatin1String(name)), TDataLayoutOptions(), error);
        EXPECT_EQ(lines, expected) << error.toStdString() << lines.join('\n').toStdString();
    }
}

TEST_F(DataLayoutFile, FilesWithoutColumnsAreRefused)
{
    QString error;
    EXPECT_TRUE(BuildWizardVisual(Path(QStringLiteral("missing.csv")), {}, error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("missing.csv"))) << error.toStdString();
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("empty.csv")), QByteArray()));
    error.clear();
    EXPECT_TRUE(BuildWizardVisual(Path(QStringLiteral("empty.csv")), {}, error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A header alone: every column a text.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("head.csv")), "Name, Art\r\n"));
    TDataColumns columns;
    ASSERT_TRUE(ReadDataColumns(Path(QStringLiteral("head.csv")), columns, error));
    EXPECT_EQ(columns.Names, (QStringList{"Name", "Art"}));
    EXPECT_TRUE(columns.FirstRow.isEmpty());
}

TEST_F(DataLayoutFile, TheGeneratedScriptValidatesAndBuilds)
{
    for (const char* name : {"cards.csv", "cards.xlsx"}) {
        SCOPED_TRACE(name);
        const QString data = Fixture(QLatin1String(name));
        QString error;
        TDataLayoutOptions options;
        options.UseFrames = true;
        options.VisibleGrid = true;
        const QStringList block = BuildWizardVisual(data, options, error);
        ASSERT_FALSE(block.isEmpty()) << error.toStdString();
        const QString script = Script(QStringLiteral("deck.qlr"),
                                      QStringLiteral("CARDSIZE=6,9\nDPI=100\nLINK=") + QLatin1String(name)
                                          + QLatin1Char('\n') + block.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        const TBatchOutcome outcome
            = RunCommandLine(ParseCommandLine({script, QStringLiteral("/CREATEPNG")}), session);
        ASSERT_EQ(outcome.ExitStatus, 0) << session.Log().History().join('\n').toStdString();
        EXPECT_EQ(session.Deck().Script().CardCount, 2);
        // The first card: its colour fills the third cell, its picture the
        // second.
        const QImage card(Path(QStringLiteral("deck_1.png")));
        ASSERT_EQ(card.size(), QSize(236, 354));
        EXPECT_EQ(QColor(card.pixel(30, 300)), QColor(255, 0, 0));
        EXPECT_EQ(QColor(card.pixel(60, 180)), QColor(255, 96, 0));
        const QImage second(Path(QStringLiteral("deck_2.png")));
        EXPECT_EQ(QColor(second.pixel(30, 300)), QColor(0, 0, 255));
    }
}

} // namespace
