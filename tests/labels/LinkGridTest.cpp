/*
 * Takes the lines of a delimited text file through a TLinkGrid and back, and checks both the cells
 * seen in between and the text that comes out. LinkGridOfLines or LoadLinkGrid fills the grid, the
 * column, sort and row functions change it, and LinkGridLines or SaveLinkGrid turns it into text
 * again. The rule behind the expected texts is that an unedited field is written just as it was
 * read, while an edited one is written afresh, in quotes where it needs them. The last test hands
 * a saved file to a validated script, so that the grid and the LINK pass are held to the same
 * reading.
 */
#include "labels/LabelTestSupport.h"
#include "labels/LinkGrid.h"

#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A header and three rows, one trait in each: a quoted comma, a ";" inside a cell beside doubled
// quotes, and a leading ";" that switches the row off.
const QStringList kGridLines = {QStringLiteral("name,size"), QStringLiteral("\"a, b\",1"),
                                QStringLiteral("Alpha;x,\"say \"\"hi\"\"\""), QStringLiteral(";Gone,3")};

TEST(LinkGrid, CellsAreTheirOwnTextAndEditedOnesAreQuotedAsCsvWritesThem)
{
    // The empty list of script names makes the first line the header, so four lines give three
    // rows.
    const TLinkGrid grid = LinkGridOfLines(kGridLines, QLatin1Char(','), {});
    EXPECT_EQ(grid.Fields, (QStringList{QStringLiteral("name"), QStringLiteral("size")}));
    ASSERT_EQ(grid.Rows.size(), 3);
    EXPECT_EQ(grid.Rows[0][0], QStringLiteral("a, b"));
    EXPECT_EQ(grid.Rows[1][0], QStringLiteral("Alpha;x"));
    EXPECT_EQ(grid.Rows[1][1], QStringLiteral("say \"hi\""));
    // A row switched off keeps its ";".
    EXPECT_EQ(grid.Rows[2][0], QStringLiteral(";Gone"));
    EXPECT_FALSE(LinkRowEnabled(grid.Rows[2]));

    // Written back as read; a comma typed into a cell puts it in quotes.
    EXPECT_EQ(LinkGridLines(grid), kGridLines);
    // The edits go to a copy. The untouched size cell of the second row must still come out with
    // its doubled quotes, and the leading blank of " Alpha" alone does not bring quotes.
    TLinkGrid edited = grid;
    edited.Rows[0][1] = QStringLiteral("1,5");
    edited.Rows[1][0] = QStringLiteral(" Alpha");
    EXPECT_EQ(LinkGridLines(edited),
              (QStringList{QStringLiteral("name,size"), QStringLiteral("\"a, b\",\"1,5\""),
                           QStringLiteral(" Alpha,\"say \"\"hi\"\"\""), QStringLiteral(";Gone,3")}));
}

TEST(LinkGrid, WhatWasNotEditedKeepsTheFilesBytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.csv"));
    // A BOM, CR LF, needless quotes, blanks, a cell beyond the header and no
    // last line end.
    const QByteArray before = "\xEF\xBB\xBFname, size\r\n\"Alpha\" ,1,extra\r\n\"b, c\",  2\r\nGamma,3";
    ASSERT_TRUE(WriteTestFile(file, before));
    TLinkGrid grid;
    QString error;
    ASSERT_TRUE(LoadLinkGrid(file, QLatin1Char(','), {}, grid, error));
    // Quotes are taken off the cell but the blanks before the 2 belong to it.
    EXPECT_EQ(grid.Rows[1], (QStringList{QStringLiteral("b, c"), QStringLiteral("  2")}));
    ASSERT_TRUE(SaveLinkGrid(file, grid, error)) << error.toStdString();
    EXPECT_EQ(ReadTestFile(file), before);

    // One cell edited: only its field changes; rows moved and added keep
    // their lines.
    grid.Rows[1][1] = QStringLiteral("5");
    // Descending by name gives Gamma, "b, c", Alpha. The edited row was in the middle and stays
    // there, and Gamma, once the last line without a line end, now needs a CR LF.
    SortLinkGrid(grid, 0, true);
    // Index 3 is one past the three rows, so the new row comes last. It has no earlier line to
    // keep and is written plainly, without a line end after it, as the file had none.
    grid.InsertRow(3);
    grid.Rows[3] = QStringList{QStringLiteral("New"), QStringLiteral("6")};
    ASSERT_TRUE(SaveLinkGrid(file, grid, error));
    EXPECT_EQ(ReadTestFile(file),
              QByteArray("\xEF\xBB\xBFname, size\r\nGamma,3\r\n\"b, c\",5\r\n\"Alpha\" ,1,extra\r\nNew,6"));

    // A column added and one deleted: the other fields keep their bytes, a
    // cell beyond the header stays at the end of its line.
    ASSERT_EQ(AddLinkColumn(grid, QStringLiteral("cost"), 1), QString());
    // With name gone, size and cost remain. The one blank of the new column falls to Gamma, now
    // the first row, hence "3, "; the Alpha line becomes "1,,extra", the new empty cell standing
    // before the extra one.
    ASSERT_EQ(DeleteLinkColumn(grid, QStringLiteral("name")), QString());
    EXPECT_EQ(LinkGridLines(grid), (QStringList{QStringLiteral(" size,cost"), QStringLiteral("3, "),
                                                QStringLiteral("5,"), QStringLiteral("1,,extra"),
                                                QStringLiteral("6,")}));
}

TEST(LinkGrid, ScriptFieldNamesMeanNoHeaderLine)
{
    // Two names from the script against one line of three cells and one of a single cell, to show
    // both cutting and padding.
    const TLinkGrid grid = LinkGridOfLines({QStringLiteral("1,2,3"), QStringLiteral("4")}, QLatin1Char(','),
                                           {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(grid.HasHeader());
    // Every line is data; cells beyond the names are not shown, short rows
    // are padded; the file keeps both.
    EXPECT_EQ(grid.Rows, (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2")},
                                             {QStringLiteral("4"), QString()}}));
    EXPECT_EQ(LinkGridLines(grid), (QStringList{QStringLiteral("1,2,3"), QStringLiteral("4")}));
    TLinkGrid edited = grid;
    // Padding reaches the file only when it is filled: the untouched line stays "4" without a
    // separator, and the edited one becomes "4,5".
    edited.Rows[1][1] = QStringLiteral("5");
    EXPECT_EQ(LinkGridLines(edited).last(), QStringLiteral("4,5"));
}

TEST(LinkGrid, HeaderNamesHoldingTheSeparatorAreQuoted)
{
    TLinkGrid grid = LinkGridOfLines({QStringLiteral("a;b"), QStringLiteral("1;2")}, QLatin1Char(';'), {});
    // Quoting follows the separator the grid was read with. Here ";" calls for quotes, whereas
    // "Alpha;x" in the comma grid above goes without.
    grid.Fields[0] = QStringLiteral("x;y");
    EXPECT_EQ(LinkGridLines(grid).first(), QStringLiteral("\"x;y\";b"));
}

TEST(LinkGrid, RowsSwitchOffAndOn)
{
    QStringList row{QStringLiteral("Alpha"), QStringLiteral("1")};
    SetLinkRowEnabled(row, false);
    EXPECT_EQ(row.first(), QStringLiteral(";Alpha"));
    // Switching off twice must not stack the marks into ";;Alpha".
    SetLinkRowEnabled(row, false);
    EXPECT_EQ(row.first(), QStringLiteral(";Alpha"));
    SetLinkRowEnabled(row, true);
    EXPECT_EQ(row.first(), QStringLiteral("Alpha"));
}

// What AddLinkColumn is given and what it should do: an empty refusal means the column is
// accepted, and added is then the name it ends up with.
struct ColumnCase {
    const char16_t* name;
    int size;
    const char16_t* refusal;
    const char16_t* added;
};

TEST(LinkGrid, AddingAColumnChecksItsNameAndSize)
{
    // A taken name gets a number instead of a refusal. Names are compared without regard to case
    // but keep the case they were given, so "SIZE" becomes "SIZE1" beside "size".
    const ColumnCase cases[] = {
        {u"", 5, u"The name is empty", u""},
        {u"two words", 5, u"There is a space in the name", u""},
        {u"cost", 0, u"The size is zero", u""},
        {u"cost", 3, u"", u"cost"},
        {u"size", 2, u"", u"size1"},
        {u"SIZE", 2, u"", u"SIZE1"},
    };
    for (const ColumnCase& c : cases) {
        TLinkGrid grid = LinkGridOfLines(kGridLines, QLatin1Char(','), {});
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(AddLinkColumn(grid, name, c.size), QString::fromUtf16(c.refusal)) << name.toStdString();
        // An empty literal starts with its terminating zero, so this holds just for the refused
        // cases, which must leave the two fields as they were.
        if (*c.refusal) {
            EXPECT_EQ(grid.Fields.size(), 2);
            continue;
        }
        EXPECT_EQ(grid.Fields.last(), QString::fromUtf16(c.added));
        // The first row gets the size in blanks, the others an empty cell.
        EXPECT_EQ(grid.Rows[0].last(), QString(c.size, QLatin1Char(' ')));
        EXPECT_EQ(grid.Rows[1].last(), QString());
    }
    TLinkGrid grid = LinkGridOfLines(kGridLines, QLatin1Char(','), {});
    // The first call yields "size1"; the second finds both "size" and "size1" taken and moves on
    // to "size2".
    ASSERT_EQ(AddLinkColumn(grid, QStringLiteral("size"), 1), QString());
    ASSERT_EQ(AddLinkColumn(grid, QStringLiteral("size"), 1), QString());
    EXPECT_EQ(grid.Fields.last(), QStringLiteral("size2"));
}

TEST(LinkGrid, DeletingAndRenamingColumns)
{
    TLinkGrid grid = LinkGridOfLines(kGridLines, QLatin1Char(','), {});
    // An empty name and an unknown one get the same answer, and the lines expected below show that
    // neither call changed the grid.
    EXPECT_EQ(DeleteLinkColumn(grid, QString()), QStringLiteral("You must choose a column"));
    EXPECT_EQ(RenameLinkColumn(grid, QStringLiteral("nope"), QStringLiteral("x")),
              QStringLiteral("You must choose a column"));
    EXPECT_EQ(RenameLinkColumn(grid, QStringLiteral("size"), QStringLiteral("count")), QString());
    // The mark of a switched-off row sits in its first cell and goes with that column, so
    // ";Gone,3" is left as "3".
    EXPECT_EQ(DeleteLinkColumn(grid, QStringLiteral("name")), QString());
    EXPECT_EQ(LinkGridLines(grid), (QStringList{QStringLiteral("count"), QStringLiteral("1"),
                                                QStringLiteral("\"say \"\"hi\"\"\""), QStringLiteral("3")}));

    // With the script's names the names change, the file keeps no header.
    TLinkGrid named = LinkGridOfLines({QStringLiteral("1,2")}, QLatin1Char(','), {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(RenameLinkColumn(named, QStringLiteral("b"), QStringLiteral("c")), QString());
    // A rename has no header line to go to here, so it must show in ScriptFields.
    EXPECT_EQ(named.ScriptFields, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(DeleteLinkColumn(named, QStringLiteral("a")), QString());
    EXPECT_EQ(LinkGridLines(named), QStringList{QStringLiteral("2")});
}

TEST(LinkGrid, SortingAscendingAndDescending)
{
    TLinkGrid grid = LinkGridOfLines({QStringLiteral("n"), QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a")},
                                     QLatin1Char(','), {});
    // Case is ignored: by character code "C" (67) would come before "a" (97). The header "n" takes
    // no part in the sort.
    SortLinkGrid(grid, 0, false);
    EXPECT_EQ(grid.Rows, (QList<QStringList>{{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("C")}}));
    SortLinkGrid(grid, 0, true);
    EXPECT_EQ(grid.Rows.first().first(), QStringLiteral("C"));
}

TEST(LinkGrid, SavedFileIsReadBackByTheLinkPass)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.csv"));
    ASSERT_TRUE(WriteTestFile(file, kGridLines.join(QLatin1Char('\n')).toUtf8()));
    TLinkGrid grid;
    QString error;
    ASSERT_TRUE(LoadLinkGrid(file, QLatin1Char(','), {}, grid, error));
    // The first row is switched off and the third on, so the script should see the second and
    // third rows and not the first.
    SetLinkRowEnabled(grid.Rows[0], false);
    SetLinkRowEnabled(grid.Rows[2], true);
    ASSERT_TRUE(SaveLinkGrid(file, grid, error)) << error.toStdString();

    ScriptRun run;
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    run.Deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.txt"));
    run.Validate(QStringLiteral("LINK = data.csv"));
    EXPECT_EQ(run.Label(QStringLiteral("[name]")), QStringLiteral("Alpha\\59\\x|Gone"));
    EXPECT_EQ(run.Label(QStringLiteral("[size]")), QStringLiteral("say \\34\\hi\\34\\|3"));

    // A failed load returns false and names the file in error.
    EXPECT_FALSE(LoadLinkGrid(dir.filePath(QStringLiteral("missing.csv")), QLatin1Char(','), {}, grid, error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.csv")));
}

} // namespace
