// The direct data editor's rows: cards mapped to rows through the LINKMULTI
// counts, "Add card" and "Delete card", text files written back with only
// the changed rows rewritten, and workbooks changed cell by cell and row by
// row inside their own files.
#include "labels/DirectSheet.h"
#include "labels/LabelTestSupport.h"
#include "labels/LinkReader.h"
#include "labels/XlsxWriter.h"

#include "deck/TValidationView.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"
#include "support/ScriptKey.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Gives the raw bytes with no text conversion, so line ends and a BOM can be compared exactly. A
// file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// tells the two apart only when the expected bytes are not empty.
QByteArray DirectFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DirectSheet, CardsMapToRowsThroughTheCounts)
{
    // Rows count from 1 because row 0 is the header. With counts 2, 1, 3, cards 1 and 2 fall in
    // row 1, card 3 in row 2 and cards 4 to 6 in row 3. A card past the total gives one row past
    // the last, so 7 and 100 both give 4. With 1, 0, 2, row 1 uses up card 1 and row 2 holds none,
    // so card 2 lands in row 3.
    const struct {
        QList<int> counts;
        int card;
        int row;
    } cases[] = {
        {{2, 1, 3}, 1, 1}, {{2, 1, 3}, 2, 1}, {{2, 1, 3}, 3, 2}, {{2, 1, 3}, 4, 3},
        {{2, 1, 3}, 6, 3}, {{2, 1, 3}, 7, 4}, {{2, 1, 3}, 100, 4},
        // A row of no cards is passed over.
        {{1, 0, 2}, 2, 3},
        // No counts: no row.
        {{}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectRowIndexOfCard(c.counts, c.card), c.row) << c.card;
}

// The acceptance deck: Name, Copies, Text with counts 2, 1, 3.
const QByteArray kCopiesCsv = "Name,Copies,Text\na,2,x\nb,1,y\nc,3,z\n";
// Row 5 has a quoted comma, so a copy made by splitting and joining the row without care for
// quotes would show in the saved bytes.
const QByteArray kSevenRows = "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\nr7,t\n";

// One edit on a text file. An empty multi means no count field, so each row is one card. The
// action is compared as text: whatever is not "add" goes through DeleteCard, and whatever is not
// "delete-yes" must end in a lowered count.
struct DirectCardCase {
    const char* name;
    QByteArray data;
    const char* multi;
    const char* action; // "add", "delete" (asks), "delete-yes" (asks, then removes)
    int card;
    QByteArray after;   // the file once saved
    int cardAfter;
};

TEST(DirectSheet, AddAndDeleteCard)
{
    // With counts 2, 1, 3, card 5 is a copy of row c, whose count drops from 3 to 2. Card 3 is the
    // only copy of row b, so the row goes and card 3 becomes the first copy of c. In the two-row
    // file, removing card 3 leaves two cards, so the card to show next falls back to 2.
    const DirectCardCase cases[] = {
        {"add raises the count of card 2's row", kCopiesCsv, "copies", "add", 2,
         "Name,Copies,Text\na,3,x\nb,1,y\nc,3,z\n", 2},
        {"delete lowers a count above one", kCopiesCsv, "Copies", "delete", 5,
         "Name,Copies,Text\na,2,x\nb,1,y\nc,2,z\n", 5},
        {"delete on a count of one removes the row", kCopiesCsv, "Copies", "delete-yes", 3,
         "Name,Copies,Text\na,2,x\nc,3,z\n", 3},
        {"delete of the last cards' last copy moves back", "Name,Copies\na,2\nb,1\n", "Copies", "delete-yes", 3,
         "Name,Copies\na,2\n", 2},
        {"add copies row 5 after it, quotes kept", kSevenRows, "", "add", 5,
         "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr5,\"t, five\"\nr6,t\nr7,t\n", 5},
        {"delete removes the card's row", kSevenRows, "", "delete-yes", 2,
         "Name,Text\nr1,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\nr7,t\n", 2},
        {"deleting the last row moves back", kSevenRows, "", "delete-yes", 7,
         "Name,Text\nr1,t\nr2,t\nr3,t\nr4,t\nr5,\"t, five\"\nr6,t\n", 6},
        {"a card beyond the rows adds nothing", kSevenRows, "", "add", 9, kSevenRows, 9},
        {"a count that is no number is left alone", "Name,Copies\na,two\n", "Copies", "add", 1,
         "Name,Copies\na,two\n", 1},
    };
    // Each case gets its own folder and its own data object, so neither a saved file nor loaded
    // rows reach the next case.
    for (const DirectCardCase& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.csv"));
        ASSERT_TRUE(WriteTestFile(path, c.data));
        TDirectData data;
        QString error;
        ASSERT_TRUE(data.Load(path, QString(), QLatin1String(c.multi), QLatin1Char(','), error)) << c.name;
        int card = c.card;
        const QString action = QLatin1String(c.action);
        if (action == QLatin1String("add")) {
            // The result is not checked here, since two of the cases add nothing; the saved bytes
            // decide whether the card was added.
            data.AddCard(card);
        } else {
            // DeleteCard lowers a count above one by itself, but only asks when the whole row
            // would have to go. Were the row already gone at that point, RemoveCardRow would take
            // a second one and the bytes below would differ.
            const TDirectData::TDeleteStep step = data.DeleteCard(card);
            if (action == QLatin1String("delete-yes")) {
                EXPECT_EQ(step, TDirectData::TDeleteStep::AskToRemoveRow) << c.name;
                // RemoveCardRow returns the card to show next, which is the same number unless no
                // card with that number is left.
                card = data.RemoveCardRow(card);
            } else {
                EXPECT_EQ(step, TDirectData::TDeleteStep::CountLowered) << c.name;
            }
        }
        ASSERT_TRUE(data.Save(error)) << c.name << error.toStdString();
        // The whole file is compared, so a change to a row the action should not touch fails as
        // well.
        EXPECT_EQ(DirectFileBytes(path), c.after) << c.name;
        EXPECT_EQ(card, c.cardAfter) << c.name;
    }
}

TEST(DirectSheet, EditsSkipTheCountColumnAndEmptyTitles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    // The third title is empty and the last row stops after its count, which gives both a column
    // that may not be edited and a row shorter than the header.
    ASSERT_TRUE(WriteTestFile(path, "Name,Copies,,Text\na,2,,x\nb,1\n"));
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(path, QString(), QStringLiteral("copies"), QLatin1Char(','), error));
    // The field comes back in capitals, whatever the case of the title or of the name passed to
    // Load, so code comparing it with a title has to ignore case.
    EXPECT_EQ(data.MultiField(), QStringLiteral("COPIES"));
    // Each pair holds the column's index in the file, not its place in this list: Text stays 3
    // although columns 1 and 2 are left out. SetCell and Cell take that same index.
    const QList<QPair<int, QString>> expected = {{0, QStringLiteral("Name")}, {3, QStringLiteral("Text")}};
    EXPECT_EQ(data.EditColumns(), expected);
    // Card 3 is row 2, which lacks the Text cell.
    EXPECT_EQ(data.RowOfCard(3), 2);
    // A cell past the end of a short row reads as empty text.
    EXPECT_EQ(data.Cell(2, 3), QString());
    // The counts 2 and 1 make three cards, so card 4 has no row. RowOfCard answers -1 here, where
    // DirectRowIndexOfCard gives one row past the last.
    EXPECT_EQ(data.RowOfCard(4), -1);

    // A LINKMULTI field the sheet lacks is dropped: one card per row.
    ASSERT_TRUE(data.Load(path, QString(), QStringLiteral("Count"), QLatin1Char(','), error));
    // Load still succeeds when the field is missing, and a second Load on the same object replaces
    // the counts of the first: card 2 was a copy of row 1 before and is row 2 now.
    EXPECT_TRUE(data.MultiField().isEmpty());
    EXPECT_EQ(data.RowOfCard(2), 2);
}

TEST(DirectSheet, OnlyChangedRowsAreRewritten)
{
    // The odd spellings are there to be lost: rebuilding the file from its parsed cells would drop
    // the needless quotes around a, and those bytes are compared at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    // A BOM, CR LF, a quoted cell written with needless quotes, a disabled row.
    const QByteArray bytes = "\xEF\xBB\xBFName;Text\r\n\"a\";one\r\n;b;two\r\nc;three\r\n";
    ASSERT_TRUE(WriteTestFile(path, bytes));
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(path, QString(), QString(), QLatin1Char(';'), error));
    // Cell gives the value without its quotes, while the row keeps them in the file as long as it
    // is not changed.
    EXPECT_EQ(data.Cell(1, 0), QStringLiteral("a"));
    // Setting the value a cell already has returns false and does not count as a change. The row
    // number 3 also shows that the disabled row is counted, as row 2.
    EXPECT_FALSE(data.SetCell(3, 1, QStringLiteral("three")));
    EXPECT_TRUE(data.SetCell(3, 1, QStringLiteral("x;\"y\"")));
    // Column 3 lies past the row's two cells, so the row is filled up with an empty column 2,
    // which gives the two separators in a row before the z. The leading space is kept and needs no
    // quotes.
    EXPECT_TRUE(data.SetCell(3, 3, QStringLiteral(" z")));
    ASSERT_TRUE(data.Save(error));
    // Only the last row is new. Its second cell is quoted because it holds the separator and
    // quotes, with the inner quotes doubled, and the row still ends in CR LF.
    EXPECT_EQ(DirectFileBytes(path),
              QByteArray("\xEF\xBB\xBFName;Text\r\n\"a\";one\r\n;b;two\r\nc;\"x;\"\"y\"\"\";; z\r\n"));
}

TEST(DirectSheet, UnreadableAndReadOnlyFilesAreRefused)
{
    QTemporaryDir dir;
    TDirectData data;
    QString error;
    EXPECT_FALSE(data.Load(dir.filePath(QStringLiteral("missing.csv")), QString(), QString(), QLatin1Char(','), error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.csv")));
    // The content is no workbook at all, yet the message must still speak of a read only file, not
    // of a damaged one.
    const QString xls = dir.filePath(QStringLiteral("old.xls"));
    ASSERT_TRUE(WriteTestFile(xls, "not really"));
    // Cleared so that the check below cannot pass on text left from the first failure.
    error.clear();
    EXPECT_FALSE(data.Load(xls, QString(), QString(), QLatin1Char(','), error));
    EXPECT_TRUE(error.contains(QStringLiteral("read only")));
}

TEST(DirectSheet, TheLinkPassNamesTheFileSheetAndCountField)
{
    ScriptRun run;
    QTemporaryDir dir;
    // The script names its data file without a folder, so this is what leads the LINK pass to the
    // temporary directory.
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("data.csv")), kCopiesCsv));
    // What the LINK pass hands the direct editor, as the stand-in keeps it.
    auto view = std::make_unique<TValidationView>();
    // Taken before the pointer is moved into the host. Moving a unique_ptr does not move the
    // object, so the reference stays good as long as the host keeps the window.
    TValidationView& seen = *view;
    run.Host.InstallWindow<TValidationView>(std::move(view));
    run.Validate(QStringLiteral("LINKMULTI = copies\nLINK = data.csv\nCARDSIZE=6,9\n"));
    EXPECT_EQ(seen.DirectFile(), dir.filePath(QStringLiteral("data.csv")));
    // The script writes the field in small letters, but the window is given the title as the
    // header row spells it.
    EXPECT_EQ(seen.DirectMultiField(), QStringLiteral("Copies"));
    // A LINK that finds no file must clear the path from the run before, or the editor would go on
    // showing data.csv for a script that no longer uses it.
    run.Validate(QStringLiteral("LINK = gone.csv\nCARDSIZE=6,9\n"));
    EXPECT_TRUE(seen.DirectFile().isEmpty());
}

TEST(DirectSheet, LinkedDataIsKeptAsVersions)
{
    ScriptRun run;
    QTemporaryDir dir;
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    const QString csv = dir.filePath(QStringLiteral("data.csv"));
    const QString script = QStringLiteral("LINK = data.csv\nCARDSIZE=6,9\n");
    ASSERT_TRUE(WriteTestFile(csv, "n,v\na,1\nb,2\n"));
    run.Validate(script);
    // The same path with new content: a version depends on the data read, not on the file's name.
    ASSERT_TRUE(WriteTestFile(csv, "n,v\na,1\nb,3\nc,4\n"));
    run.Validate(script);
    run.Validate(script); // the same data: no new version
    // The three runs hold two different sets of data, so two versions are expected, oldest first.
    const std::vector<TScriptVersion>& versions = run.Deck.Script().Versions;
    ASSERT_EQ(versions.size(), size_t(2));
    // A version is kept as label lines, one for each column: the title in brackets, then the
    // column's values from top to bottom joined by a bar.
    EXPECT_EQ(versions[0].File, QStringLiteral("[n]=a|b\n[v]=1|2"));
    EXPECT_EQ(versions[1].File, QStringLiteral("[n]=a|b|c\n[v]=1|3|4"));
    EXPECT_EQ(run.Deck.Script().CardCount, 3);

    // The first version ticked in the deck's tab: its labels stand in for the file's.
    run.Deck.Window.ActiveVersion = 0;
    run.Validate(script);
    // The file on disk still holds three rows with 1, 3 and 4 in this column, so these values and
    // the card count of 2 can only come from the stored version.
    EXPECT_EQ(run.Label(QStringLiteral("[v]")), QStringLiteral("1|2"));
    EXPECT_EQ(run.Deck.Script().CardCount, 2);
    // Running with an old version active must not store it again as a new one.
    EXPECT_EQ(run.Deck.Script().Versions.size(), size_t(2));
}

// ---- Workbooks ----

// "Cards" (Name, Copies, When: a date, Cost) with counts 2, 1, 3 and a
// second sheet, as .xlsx through the project's workbook writer.
QString DirectBookXlsx(const QString& folder, bool formula = false)
{
    // The first flag after the text marks a number. Both helpers take the value as text, so a
    // number is written just as it is spelled here.
    auto text = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), false, false}; };
    auto number = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), true, false}; };
    TXlsxCell date{QStringLiteral("45356"), true, false};
    date.Date = true; // 2024-03-05
    // The value 7 is the same with and without the formula. The formula refers to cells in rows 2
    // and 3, so moving rows could make it point at the wrong cells, which is what the refusal test
    // needs.
    TXlsxCell sum{QStringLiteral("7"), true, false};
    if (formula)
        sum.Formula = QStringLiteral("B2+B3");
    // Gamma has no date, which leaves a gap inside the row. The cell after it must keep its
    // column, so the row reads back as Gamma|3||4.
    const TXlsxSheet cards{QStringLiteral("Cards"),
                           {{text("Name"), text("Copies"), text("When"), text("Cost")},
                            {text("Alpha"), number("2"), date, number("1.5")},
                            {text("Beta"), number("1"), date, sum},
                            {text("Gamma"), number("3"), TXlsxCell{}, number("4")}}};
    const TXlsxSheet notes{QStringLiteral("Notes"), {{text("x")}}};
    const QString file = folder + QStringLiteral("/book.xlsx");
    return WriteXlsx(file, {cards, notes}) ? file : QString();
}

// The same sheet as an OpenDocument spreadsheet, with the empty rows that
// fill the sheet to its end and a second table.
QString DirectBookOds(const QString& folder)
{
    // The text goes into the XML as it stands, so callers must pass words that need no escaping.
    const QByteArray cell = "<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>";
    auto text = [&](const char* t) { return QByteArray(cell).replace("%1", t); };
    auto number = [](const char* t) {
        return QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"") + t + "\"><text:p>" + t
               + "</text:p></table:table-cell>";
    };
    // The displayed text is spelled differently from the stored date, so a reader that took the
    // text instead of the attribute would not give 2024-03-05 as it stands.
    const QByteArray date = "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-05\">"
                            "<text:p>03/05/24</text:p></table:table-cell>";
    // The four rows of data and the 1048572 repeated empty ones fill a sheet of 1048576 rows. A
    // reader that counted the filler would not report the four rows the tests expect.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Cards\">"
        "<table:table-column table:number-columns-repeated=\"4\"/><table:table-row>"
        + text("Name") + text("Copies") + text("When") + text("Cost") + "</table:table-row><table:table-row>" + text("Alpha")
        + number("2") + date + number("1.5") + "</table:table-row><table:table-row>" + text("Beta") + number("1")
        + date + number("7") + "</table:table-row><table:table-row>" + text("Gamma") + number("3")
        + "<table:table-cell/>" + number("4")
        + "</table:table-row><table:table-row table:number-rows-repeated=\"1048572\">"
          "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
          "<table:table table:name=\"Notes\"><table:table-row>"
        + text("x") + "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QString file = folder + QStringLiteral("/book.ods");
    // The mimetype entry comes first, as the OpenDocument package format asks.
    const bool ok = WriteZipEntries(file, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                                           {QStringLiteral("content.xml"), content},
                                           {QStringLiteral("META-INF/manifest.xml"), manifest}});
    return ok ? file : QString();
}

// The sheet's rows as the LINK pass's workbook reader gives them, cells
// joined by "|".
QStringList DirectLinkRows(const QString& file, const QString& sheet)
{
    TLinkTable table;
    QString error;
    TLinkReadOptions plain;
    plain.Uni = false;
    // A failed read returns its message as the only row, so the comparison in the test fails and
    // prints the reason.
    if (!MakeWorkbookLinkReader(plain)->Read(file, sheet, table, error))
        return {error};
    QStringList rows;
    // Each row is copied before the replacement, which works in place. A bar inside a cell would
    // look like a cell border, so the test data has none.
    for (const QString& row : table.Rows)
        rows << QString(row).replace(table.Separator, u'|');
    return rows;
}

TEST(DirectSheet, WorkbookCardsEditedAddedAndDeleted)
{
    const QString header = QStringLiteral("Name|Copies|When|Cost");
    const QString alpha = QStringLiteral("Alpha|2|45356|1.5");
    const QString beta = QStringLiteral("Beta|1|45356|7");
    const QString gamma = QStringLiteral("Gamma|3||4");
    // Without LINKMULTI a card's number is its row, so card 2 is Beta. With counts 2, 1, 3, card 2
    // is the second copy of Alpha, card 3 is Beta and card 6 is the last copy of Gamma. The edited
    // name holds an ampersand and angle brackets, which have to be escaped in the file's XML and
    // come back unchanged.
    const struct {
        const char* name;
        const char* multi;
        const char* action; // "edit" (card's Name), "add", "delete" (asks), "delete-yes"
        int card;
        QStringList rows; // read back by the LINK pass's reader
        int cardAfter;
    } cases[] = {
        {"a cell edited", "", "edit", 2, {header, alpha, QStringLiteral("Beta & <co>|1|45356|7"), gamma}, 2},
        {"a copy of the card's row after it", "", "add", 1, {header, alpha, alpha, beta, gamma}, 1},
        {"the card's row deleted", "", "delete-yes", 2, {header, alpha, gamma}, 2},
        {"the last row deleted moves back", "", "delete-yes", 3, {header, alpha, beta}, 2},
        {"LINKMULTI: the count raised", "Copies", "add", 2, {header, QStringLiteral("Alpha|3|45356|1.5"), beta, gamma}, 2},
        {"LINKMULTI: the count lowered", "copies", "delete", 6, {header, alpha, beta, QStringLiteral("Gamma|2||4")}, 6},
        {"LINKMULTI: a count of one removes the row", "Copies", "delete-yes", 3, {header, alpha, gamma}, 3},
    };
    // Both formats run the same cases with the same expected rows, so a difference between the two
    // ways of writing shows up at once.
    for (const bool ods : {false, true}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (ods ? " (.ods)" : " (.xlsx)");
            QTemporaryDir dir;
            const QString file = ods ? DirectBookOds(dir.path()) : DirectBookXlsx(dir.path());
            // The part that holds the edited sheet is the one part allowed to change freely; the
            // others are compared with the copy taken before Load.
            const QString sheetPart = ods ? QStringLiteral("content.xml") : QStringLiteral("xl/worksheets/sheet1.xml");
            const TZipEntries before = ReadZipEntries(file);
            TDirectData data;
            QString error;
            // The sheet is asked for in small letters while the book has Cards, so the name is
            // matched without regard to case.
            ASSERT_TRUE(data.Load(file, QStringLiteral("cards"), QLatin1String(c.multi), QLatin1Char(','), error))
                << name << error.toStdString();
            EXPECT_EQ(data.RowCount(), 4) << name;
            int card = c.card;
            const QString action = QLatin1String(c.action);
            if (action == QLatin1String("edit")) {
                EXPECT_TRUE(data.SetCell(data.RowOfCard(card), 0, QStringLiteral("Beta & <co>"))) << name;
            } else if (action == QLatin1String("add")) {
                EXPECT_TRUE(data.AddCard(card)) << name << data.Refusal().toStdString();
            } else {
                const TDirectData::TDeleteStep step = data.DeleteCard(card);
                if (action == QLatin1String("delete-yes")) {
                    // This one stops the test, because RemoveCardRow must not run unless the row's
                    // removal was asked for.
                    ASSERT_EQ(step, TDirectData::TDeleteStep::AskToRemoveRow) << name;
                    card = data.RemoveCardRow(card);
                } else {
                    EXPECT_EQ(step, TDirectData::TDeleteStep::CountLowered) << name;
                }
            }
            ASSERT_TRUE(data.Save(error)) << name << error.toStdString();
            EXPECT_EQ(card, c.cardAfter) << name;
            // Read back through the LINK pass's reader and not through TDirectData, so a mistake
            // shared by the editor's own reading and writing cannot hide itself.
            EXPECT_EQ(DirectLinkRows(file, QStringLiteral("Cards")), c.rows) << name;
            EXPECT_EQ(DirectLinkRows(file, QStringLiteral("Notes")), QStringList{QStringLiteral("x")}) << name;
            // Every other part as it was; the shared texts only gain the new one.
            const TZipEntries after = ReadZipEntries(file);
            // The sizes must agree before the loop, which uses one index for both lists. The order
            // of the parts is checked too.
            ASSERT_EQ(after.size(), before.size()) << name;
            for (int i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].first, before[i].first) << name;
                if (before[i].first == sheetPart)
                    continue;
                // In .xlsx a new text may be added to the shared texts, so an edit is checked only
                // for the escaped text there. For the other actions this part must stay byte for
                // byte the same.
                if (before[i].first == u"xl/sharedStrings.xml" && action == QLatin1String("edit")) {
                    EXPECT_TRUE(after[i].second.contains("Beta &amp; &lt;co&gt;")) << name;
                    continue;
                }
                EXPECT_EQ(after[i].second, before[i].second) << name << " " << before[i].first.toStdString();
            }
            // What the editor shows next is what the file holds.
            TDirectData again;
            ASSERT_TRUE(again.Load(file, QStringLiteral("Cards"), QString(), QLatin1Char(','), error)) << name;
            EXPECT_EQ(again.RowCount(), int(c.rows.size())) << name;
            // Only an add without a count field makes a new row, and the copy of Alpha is row 2.
            // The editor shows its date as 2024-03-05, while the LINK pass's reader gives the
            // serial number 45356.
            if (action == QLatin1String("add") && !*c.multi) {
                // The copy keeps the date a date.
                EXPECT_EQ(again.Cell(2, 2), QStringLiteral("2024-03-05")) << name;
            }
        }
    }
}

TEST(DirectSheet, WorkbookRowsAndColumnsAreTheSheetsOwn)
{
    // An empty first column, an empty row between cards and a first cell
    // beginning with ";" (which the reader writes as a code, so the row is
    // not taken for a disabled one): row r, column c here is row r, column
    // c of what the LINK pass's reader gives, and the cell written is that
    // one.
    auto cell = [](const char* text) { return XlsxCellOf(QString::fromUtf8(text)); };
    const TXlsxSheet sheet{QStringLiteral("Cards"),
                           {{TXlsxCell{}, cell("Name"), cell("Cost")},
                            {TXlsxCell{}, cell("Alpha"), cell("1")},
                            {},
                            {TXlsxCell{}, cell(";Beta"), cell("2")},
                            {TXlsxCell{}, cell("Gamma"), cell("3")}}};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gaps.xlsx"));
    ASSERT_TRUE(WriteXlsx(file, {sheet}));
    const QStringList linked = DirectLinkRows(file, QStringLiteral("Cards"));
    // Five rows means that the empty one is kept. Were it dropped, the row numbers after it would
    // be one too low and an edit would land in the wrong row.
    ASSERT_EQ(linked.size(), 5) << linked.join(u'/').toStdString();
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(file, QString(), QString(), QLatin1Char(','), error)) << error.toStdString();
    ASSERT_EQ(data.RowCount(), int(linked.size()));
    // Every cell of the two readings is compared. The code for the semicolon is turned back first,
    // as the editor shows the plain character, and value gives empty text where the row has fewer
    // cells.
    for (int r = 0; r < data.RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(data.Cell(r, c), linked[r].split(u'|').value(c).replace(QLatin1String("\\59\\"), QLatin1String(";")))
                << r << "," << c;
    // The first column has no title, so it cannot be edited, but it still counts: Name is column
    // 1.
    const QList<QPair<int, QString>> edits = {{1, QStringLiteral("Name")}, {2, QStringLiteral("Cost")}};
    EXPECT_EQ(data.EditColumns(), edits);
    // Card 4 is the sheet's fifth row.
    ASSERT_EQ(data.RowOfCard(4), 4);
    EXPECT_TRUE(data.SetCell(4, 1, QStringLiteral("Delta")));
    ASSERT_TRUE(data.Save(error)) << error.toStdString();
    // Only the fifth row may differ, so the empty row and the coded semicolon must come through
    // the save unchanged.
    QStringList expected = linked;
    expected[4] = QStringLiteral("|Delta|3");
    EXPECT_EQ(DirectLinkRows(file, QStringLiteral("Cards")), expected);
}

TEST(DirectSheet, WorkbookRowsThatMayNotMoveAreRefusedAndTheFileStays)
{
    QTemporaryDir dir;
    const QString file = DirectBookXlsx(dir.path(), true);
    const QByteArray before = DirectFileBytes(file);
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(file, QString(), QString(), QLatin1Char(','), error)) << error.toStdString();
    // A new row would shift the rows below it, and the sheet holds a formula. The refusal has to
    // name the file and the reason.
    EXPECT_FALSE(data.AddCard(1));
    EXPECT_TRUE(data.Refusal().contains(file)) << data.Refusal().toStdString();
    EXPECT_TRUE(data.Refusal().contains(QStringLiteral("formulas"))) << data.Refusal().toStdString();
    // Here DeleteCard refuses at once instead of asking, so the user is not asked about a removal
    // that cannot be done.
    EXPECT_EQ(data.DeleteCard(1), TDirectData::TDeleteStep::Refused);
    EXPECT_TRUE(data.Refusal().contains(file));
    EXPECT_EQ(data.RowCount(), 4);
    // Saving after a refusal succeeds but leaves the file byte for byte as it was, so the workbook
    // is not packed anew when nothing changed.
    ASSERT_TRUE(data.Save(error)) << error.toStdString();
    EXPECT_EQ(DirectFileBytes(file), before);
    // A value may still change.
    EXPECT_TRUE(data.SetCell(1, 0, QStringLiteral("Zeta")));
    ASSERT_TRUE(data.Save(error)) << error.toStdString();
    EXPECT_EQ(DirectLinkRows(file, QStringLiteral("Cards")).value(1), QStringLiteral("Zeta|2|45356|1.5"));
}

TEST(DirectSheet, WorkbookCellsKeepTheirKindWhileTyped)
{
    // Each keystroke is saved: what the half-typed texts read as must not
    // decide the cell's kind.
    const struct {
        int column;
        QStringList keystrokes;
        const char* shown; // by the editor once read again
        const char* linked; // by the LINK pass's reader
    } cases[] = {
        {3, {QString(), QStringLiteral("-"), QStringLiteral("-2")}, "-2", "-2"},
        {2, {QStringLiteral("2"), QStringLiteral("2025-01"), QStringLiteral("2025-01-31")}, "2025-01-31", "45688"},
        {2, {QStringLiteral("soon")}, "soon", "soon"},
        {0, {QStringLiteral("1"), QStringLiteral("12")}, "12", "12"},
    };
    for (const bool ods : {false, true}) {
        for (const auto& c : cases) {
            QTemporaryDir dir;
            const QString file = ods ? DirectBookOds(dir.path()) : DirectBookXlsx(dir.path());
            TDirectData data;
            QString error;
            ASSERT_TRUE(data.Load(file, QString(), QString(), QLatin1Char(','), error)) << error.toStdString();
            for (const QString& text : c.keystrokes) {
                data.SetCell(1, c.column, text);
                // Each save starts from the file the save before it wrote, so the object's own
                // writing must not be taken for a change by another program.
                ASSERT_TRUE(data.Save(error)) << error.toStdString();
            }
            const std::string name = c.keystrokes.last().toStdString() + (ods ? " (.ods)" : " (.xlsx)");
            TDirectData again;
            // A new object reads the file, so the value comes from what was saved and not from the
            // cell as it was typed.
            ASSERT_TRUE(again.Load(file, QString(), QString(), QLatin1Char(','), error));
            EXPECT_EQ(again.Cell(1, c.column), QLatin1String(c.shown)) << name;
            EXPECT_EQ(DirectLinkRows(file, QStringLiteral("Cards")).value(1).split(u'|').value(c.column),
                      QLatin1String(c.linked))
                << name;
        }
    }
}

TEST(DirectSheet, AWorkbookAnotherProgramChangedIsNotWrittenOver)
{
    QTemporaryDir dir;
    const QString file = DirectBookXlsx(dir.path());
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(file, QString(), QString(), QLatin1Char(','), error));
    // Row 2 is Beta when the edit is made. In the other program's file row 2 is Alpha, so writing
    // by row number would put the new name on the wrong card.
    ASSERT_TRUE(data.SetCell(2, 0, QStringLiteral("Mine")));
    // Another program writes the workbook with a row more at the top.
    const TXlsxSheet other{QStringLiteral("Cards"),
                           {{XlsxCellOf(QStringLiteral("Name"))}, {XlsxCellOf(QStringLiteral("New"))},
                            {XlsxCellOf(QStringLiteral("Alpha"))}, {XlsxCellOf(QStringLiteral("Beta"))}}};
    ASSERT_TRUE(WriteXlsx(file, {other}));
    const QByteArray theirs = DirectFileBytes(file);
    EXPECT_FALSE(data.Save(error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("another program"))) << error.toStdString();
    // The refused save must leave the other program's bytes alone, not only report an error.
    EXPECT_EQ(DirectFileBytes(file), theirs);
}

TEST(DirectSheet, TheLinkPassTellsTheRowOfEachCard)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("data.csv")), "n,v\nd,4\na,1\nc,3\nb,2\n"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("more.csv")), "n,v\nx,9\n"));
    // Rows keep their numbers in the file, whatever is sorted or filtered. By n the order is a, b,
    // c, d, which are rows 2, 4, 3, 1. Downwards by v below 4 it is c, b, a, so 3, 4, 2. With v as
    // the count and below 3, row 2 gives one card and row 4 gives two. In the LINKSPLIT case the
    // filter leaves row 2, which yields two cards.
    const struct {
        const char* Lines;
        QList<int> Rows;
        QStringList Fields;
    } cases[] = {
        {"LINK = data.csv", {1, 2, 3, 4}, {}},
        {"LINKFILTER = v > 2\nLINK = data.csv", {1, 3}, {}},
        {"LINKSORT = n\nLINK = data.csv", {2, 4, 3, 1}, {}},
        {"LINKSORT = v, DN\nLINKFILTER = v < 4\nLINK = data.csv", {3, 4, 2}, {}},
        {"LINKMULTI = v\nLINKFILTER = v < 3\nLINK = data.csv", {2, 4, 4}, {}},
        // The LINK line's names that the first row lacks: it is data too.
        {"LINK = data.csv, a, b", {0, 1, 2, 3, 4}, {"a", "b"}},
        // The cards of the file before it on the line come from none of its rows.
        {"LINK = \"more.csv|data.csv\"", {-1, 1, 2, 3, 4}, {}},
        {"LINKSPLIT = n, v, \nLINKFILTER = v = 1\nLINK = data.csv", {2, 2}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        // A new run for each case, so rows and names kept from the case before cannot make it
        // pass.
        ScriptRun run;
        run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
        run.Validate(QString::fromLatin1(c.Lines) + QStringLiteral("\nCARDSIZE=6,9\n"));
        EXPECT_EQ(run.Deck.Script().DirectRows, c.Rows);
        EXPECT_EQ(run.Deck.Script().DirectFields, c.Fields);
    }
    // Shuffled: every row once.
    ScriptRun run;
    run.Deck.EditScript(TestKey()).Folder = dir.path() + QLatin1Char('/');
    run.Validate(QStringLiteral("LINKRANDOM = ON\nLINK = data.csv\nCARDSIZE=6,9\n"));
    QList<int> rows = run.Deck.Script().DirectRows;
    // The order is random, so the rows are sorted before the comparison, which then shows that
    // none was lost or doubled.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4}));
}

TEST(DirectSheet, CardsFollowTheRowsTheLinkPassReadThemFrom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    ASSERT_TRUE(WriteTestFile(path, "n,v\nd,4\na,1\nc,3\nb,2\n"));
    TDirectData data;
    QString error;
    ASSERT_TRUE(data.Load(path, QString(), QString(), QLatin1Char(','), error));
    // Sorted by name, the fourth card's row missing: the list repeats.
    data.SetCardRows({2, 4, -1, 1}, {});
    // Card 3 has no row and gives -1. Card 5 is past the four entries, so the list starts over and
    // gives the row of card 1, which is 2.
    const int rows[] = {2, 4, -1, 1, 2};
    for (int card = 1; card <= 5; ++card)
        EXPECT_EQ(data.RowOfCard(card), rows[card - 1]) << card;
    // "Add card" copies card 2's row after it: the copy is card 3, the rows
    // after it move on.
    ASSERT_TRUE(data.AddCard(2));
    // The card list is now 2, 4, 5, -1, 1. Row 5 is the copy, and card 5 has an entry of its own
    // instead of repeating the first.
    EXPECT_EQ(data.RowOfCard(2), 4);
    EXPECT_EQ(data.RowOfCard(3), 5);
    EXPECT_EQ(data.RowOfCard(5), 1);
    // Removing card 1's row takes its card away; the rows past it move back.
    EXPECT_EQ(data.RemoveCardRow(1), 1);
    // Card 1 was row 2. Without it the list is 4, 5, -1, 1, and the rows above 2 drop by one to
    // give 3, 4, -1, 1. Row 1 and the missing row stay as they are.
    EXPECT_EQ(data.RowOfCard(1), 3);
    EXPECT_EQ(data.RowOfCard(2), 4);
    ASSERT_TRUE(data.Save(error));
    // The file keeps its own order, not that of the cards: row a is gone and the copy of b stands
    // right after b.
    EXPECT_EQ(DirectFileBytes(path), QByteArray("n,v\nd,4\nc,3\nb,2\nb,2\n"));
    // Without a header row the first row is a card's and the LINK's names
    // are the titles.
    data.SetCardRows({0, 1}, {QStringLiteral("Name"), QStringLiteral("Value")});
    EXPECT_EQ(data.RowOfCard(1), 0);
    // The column was titled v by the file's first row. With names given, that row is data and the
    // second name takes the title's place.
    EXPECT_EQ(data.EditColumns().value(1).second, QStringLiteral("Value"));
}

} // namespace
