/*
 * Edits workbooks in place and checks what is left on disk. A typical test writes a small .xlsx or
 * .ods into a temporary folder, opens one sheet with TWorkbookSheetEditor, changes cells and rows
 * in memory and saves over the same file. The outcome is read in up to three ways: the cell values
 * through ReadBack, the raw zip entries for the bytes that must not change, and a second editor
 * for the kinds and the shown texts. The editor counts rows and columns from 0, the header being
 * row 0, while references in an .xlsx count from 1.
 */
#include "labels/WorkbookFiles.h"
#include "labels/WorkbookSheetEditor.h"
#include "labels/XlsxWriter.h"

#include "support/TestSupport.h"
#include "support/ZipEntries.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two sheets: "Cards" (bold header, text, numbers, a date, a Boolean) and
// "Sums", whose total is a formula.
QString WriteSheetEditorXlsx(const QString& folder)
{
    // A cell is given as its text, whether it is a number, and whether it is bold. Numbers are
    // handed over as text too, so 3.5 reaches the file as it is spelt here.
    auto text = [](const char* t, bool bold = false) { return TXlsxCell{QString::fromUtf8(t), false, bold}; };
    auto number = [](const char* t) { return TXlsxCell{QString::fromUtf8(t), true, false}; };
    // A date is a number cell holding a count of days, with the Date flag to give it a date
    // format. Without the flag it would read back as the plain number 45356.
    TXlsxCell date{QStringLiteral("45356"), true, false};
    date.Date = true; // 2024-03-05
    TXlsxCell flag{QStringLiteral("1")};
    flag.Boolean = true;
    // The 5 is the stored result of the formula, 2 + 3. The formula is what makes "Sums" the sheet
    // whose rows may not move.
    TXlsxCell total{QStringLiteral("5"), true, false};
    total.Formula = QStringLiteral("SUM(A1:A2)");
    // The order of the texts matters: name, count, when, rare, Alpha and Beta become the shared
    // strings 0 to 5, and OnlyTheChangedRowsAreWrittenAnew expects those numbers, with new texts
    // from 6 on. The last cell of the Beta row is left empty on purpose, to have a gap at the end
    // of a row.
    const TXlsxSheet cards{QStringLiteral("Cards"),
                           {{text("name", true), text("count", true), text("when", true), text("rare", true)},
                            {text("Alpha"), number("2"), date, flag},
                            {text("Beta"), number("3.5"), date, TXlsxCell{}}}};
    const TXlsxSheet sums{QStringLiteral("Sums"), {{number("2")}, {number("3")}, {total}}};
    const QString file = folder + QStringLiteral("/book.xlsx");
    // An empty name stands for a workbook that could not be written.
    return WriteXlsx(file, {cards, sums}) ? file : QString();
}

// The same two sheets as an OpenDocument spreadsheet, written by hand: a
// styled header, repeated rows and cells, and the empty rows LibreOffice
// repeats to the end of the sheet.
QString WriteSheetEditorOds(const QString& folder)
{
    // The rows of "Cards" add up to a full sheet: 1 header, 2 repeated, 1 last and 1048572 empty
    // ones make 1048576. The test that inserts rows counts them again after saving, so a row added
    // here has to be taken off the repeated empty ones. There is no white space between the
    // elements, because the saved bytes are compared with text written the same way.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles><style:style style:name=\"ce1\" style:family=\"table-cell\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
        "<office:body><office:spreadsheet>"
        "<table:table table:name=\"Cards\">"
        "<table:table-column table:number-columns-repeated=\"4\"/>"
        "<table:table-row>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>name</text:p></table:table-cell>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>count</text:p></table:table-cell>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>when</text:p></table:table-cell>"
        "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>share</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\">"
        "<table:table-cell office:value-type=\"string\"><text:p>Same</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-05\"><text:p>03/05/24</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"><text:p>25%</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>Last</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"><text:p>TRUE</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048572\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
        "</table:table>"
        "<table:table table:name=\"Sums\">"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell table:formula=\"of:=[.A1]*2\" office:value-type=\"float\" office:value=\"4\"><text:p>4</text:p></table:table-cell></table:table-row>"
        "</table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QByteArray styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" office:version=\"1.2\"/>";
    const QString file = folder + QStringLiteral("/book.ods");
    // The mimetype entry stands first, where the OpenDocument format wants it, and the list gives
    // the order in which the saved file is compared later on.
    const bool ok = WriteZipEntries(file, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                                           {QStringLiteral("content.xml"), content},
                                           {QStringLiteral("styles.xml"), styles},
                                           {QStringLiteral("META-INF/manifest.xml"), manifest}});
    return ok ? file : QString();
}

// Runs over the column count of the sheet and not of the row, so a short row gives empty texts at
// its end: the last row of the .ods gives Last, two empty texts and TRUE.
QStringList SheetTexts(const TWorkbookSheetEditor& editor, int row)
{
    QStringList texts;
    for (int c = 0; c < editor.ColumnCount(); ++c)
        texts << editor.Cell(row, c).Text;
    return texts;
}

// The cells of a sheet as liborcus reads them, a row as "a|b|c".
QStringList ReadBack(const QString& file, const QString& sheet)
{
    // The texts are the stored values, not the shown ones: a date comes as its day number and a
    // Boolean of an .xlsx as 1 or 0. When the file cannot be read, the error becomes the single
    // row returned, so that the failing comparison prints it.
    QList<TXlsxSheet> sheets;
    QString error;
    if (!ReadWorkbookSheets(file, sheets, error))
        return {error};
    // The name has to match exactly here, case included, while the editor's Open also takes
    // "cards" for "Cards". A sheet that is not found gives an empty list, the same as one without
    // rows.
    for (const TXlsxSheet& s : sheets) {
        if (s.Name != sheet)
            continue;
        QStringList rows;
        for (const auto& row : s.Rows) {
            QStringList cells;
            for (const TXlsxCell& cell : row)
                cells << cell.Text;
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    return {};
}

// The sheet's part of a saved file.
QByteArray EditorSheetPart(const QString& file, const QString& part)
{
    // The entry is looked up by its full path in the zip. A file without it gives empty bytes,
    // which a comparison with the expected part then shows.
    for (const auto& [name, bytes] : ReadZipEntries(file))
        if (name == part)
            return bytes;
    return {};
}

// Every entry but the one named is unchanged, in the same order.
// (The shared strings of an .xlsx are checked by the caller.)
void ExpectOtherEntriesUnchanged(const TZipEntries& before, const TZipEntries& after, const QString& edited)
{
    // The sizes are settled first because the loop uses one index for both lists. An ASSERT in a
    // helper leaves the helper alone: the calling test goes on after it.
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].first, after[i].first);
        // The shared strings are passed over whatever the workbook; an .ods has no such entry, so
        // for it the edited part is the one exception.
        if (before[i].first != edited && before[i].first != u"xl/sharedStrings.xml") {
            EXPECT_EQ(before[i].second, after[i].second) << before[i].first.toStdString();
        }
    }
}

TEST(WorkbookSheetEditor, ReadsTheKindsOfCells)
{
    QTemporaryDir dir;
    const QString xlsx = WriteSheetEditorXlsx(dir.path());
    TWorkbookSheetEditor editor;
    QString error;
    // The sheet is asked for in lower case and found all the same; SheetName gives the spelling of
    // the workbook.
    ASSERT_TRUE(editor.Open(xlsx, QStringLiteral("cards"), error)) << error.toStdString();
    EXPECT_EQ(editor.SheetName(), QStringLiteral("Cards"));
    EXPECT_EQ(editor.SheetNames(), (QStringList{QStringLiteral("Cards"), QStringLiteral("Sums")}));
    // The editor shows values as a reader would expect them, not as they are stored: day 45356 as
    // 2024-03-05 and the Boolean 1 as TRUE.
    EXPECT_EQ(SheetTexts(editor, 1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("2"),
                                                   QStringLiteral("2024-03-05"), QStringLiteral("TRUE")}));
    EXPECT_EQ(editor.Cell(1, 2).Kind, TSheetCellKind::Date);
    EXPECT_EQ(editor.Cell(1, 3).Kind, TSheetCellKind::Boolean);
    EXPECT_EQ(editor.Cell(2, 1).Text, QStringLiteral("3.5"));

    const QString ods = WriteSheetEditorOds(dir.path());
    // The same editor is opened on another file, which takes the place of the first. With no sheet
    // named, the first one is opened.
    ASSERT_TRUE(editor.Open(ods, QString(), error)) << error.toStdString();
    EXPECT_EQ(editor.RowCount(), 4); // the repeated empty rows are no data
    // Row 2 is the second of the two rows written once with a repeat of 2, so a repeated row can
    // be addressed like one of its own. The date is shown from its stored value, not from the text
    // 03/05/24 in the cell, and 0.25 is shown as 25%.
    EXPECT_EQ(SheetTexts(editor, 2), (QStringList{QStringLiteral("Same"), QStringLiteral("2"),
                                                   QStringLiteral("2024-03-05"), QStringLiteral("25%")}));
    EXPECT_EQ(SheetTexts(editor, 3), (QStringList{QStringLiteral("Last"), QString(), QString(), QStringLiteral("TRUE")}));
    EXPECT_EQ(editor.Cell(2, 3).Kind, TSheetCellKind::Percentage);

    EXPECT_FALSE(editor.Open(ods, QStringLiteral("Nope"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("Nope"))) << error.toStdString();
}

TEST(WorkbookSheetEditor, SavingUnchangedKeepsEveryEntry)
{
    QTemporaryDir dir;
    // Both workbooks are written before the loop starts; they can share the folder because their
    // names differ in the extension.
    for (const QString& file : {WriteSheetEditorXlsx(dir.path()), WriteSheetEditorOds(dir.path())}) {
        const TZipEntries before = ReadZipEntries(file);
        TWorkbookSheetEditor editor;
        QString error;
        ASSERT_TRUE(editor.Open(file, QString(), error)) << error.toStdString();
        ASSERT_TRUE(editor.Save(error)) << error.toStdString();
        // Names, order and contents all have to match, so a save without changes may not even
        // rewrite the opened sheet in another spelling.
        EXPECT_EQ(ReadZipEntries(file), before) << file.toStdString();
    }
    // A text the workbook already holds is referred to: only the sheet changes.
    const QString file = WriteSheetEditorXlsx(dir.path());
    const TZipEntries before = ReadZipEntries(file);
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QString(), error));
    // Beta is already shared string 5, so the cell can point to it and the list need not grow.
    // That is why the loop below checks xl/sharedStrings.xml too, which
    // ExpectOtherEntriesUnchanged would pass over.
    editor.SetCellText(1, 0, QStringLiteral("Beta"));
    ASSERT_TRUE(editor.Save(error));
    const TZipEntries after = ReadZipEntries(file);
    for (int i = 0; i < before.size(); ++i) {
        if (before[i].first != u"xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after.value(i), before[i]) << before[i].first.toStdString();
        }
    }
    // value() gives an empty string for a row that is missing, where an index would go out of
    // range. The neighbours of the edited cell keep their stored values.
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")).value(1), QStringLiteral("Beta|2|45356|1"));
}

TEST(WorkbookSheetEditor, XlsxCellEditedAndRowInsertedOnAFormulaFreeSheet)
{
    QTemporaryDir dir;
    const QString file = WriteSheetEditorXlsx(dir.path());
    const TZipEntries before = ReadZipEntries(file);
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QStringLiteral("Cards"), error)) << error.toStdString();
    // The text holds & and <, which must be escaped in the XML and come back unescaped. The other
    // three edits go into a number, a date and a Boolean cell, so each typed text has to be turned
    // into the stored form of its cell.
    editor.SetCellText(1, 0, QStringLiteral("Zeta & <co>"));
    editor.SetCellText(1, 1, QStringLiteral("7"));
    editor.SetCellText(1, 2, QStringLiteral("2025-01-31"));
    editor.SetCellText(1, 3, QStringLiteral("false"));
    // InsertRow answers with the reason for a refusal, and an empty answer means the row is in.
    // The new row takes place 2 and pushes Beta to 3, so the two edits below go into the new row.
    ASSERT_EQ(editor.InsertRow(2), QString());
    editor.SetCellText(2, 0, QStringLiteral("New"));
    editor.SetCellText(2, 1, QStringLiteral("4"));
    // Saving clears the mark of unsaved changes, which the edits above have set.
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(editor.Save(error)) << error.toStdString();
    EXPECT_FALSE(editor.Modified());

    // New texts are appended to the shared strings; the old ones keep their places.
    const TZipEntries after = ReadZipEntries(file);
    ExpectOtherEntriesUnchanged(before, after, QStringLiteral("xl/worksheets/sheet1.xml"));
    for (int i = 0; i < after.size(); ++i) {
        if (after[i].first != u"xl/sharedStrings.xml")
            continue;
        {
            // One index serves both lists because the helper above has compared the names place by
            // place.
            const QByteArray old = before[i].second;
            const QByteArray now = after[i].second;
            const qsizetype firstItem = old.indexOf("<si>");
            // The items from the first <si> up to </sst> must be found again at the same offset,
            // since cells refer to a shared string by its place in the list. The offset is taken
            // from the old part, so this also needs whatever stands before the first <si> to keep
            // its length.
            EXPECT_EQ(now.mid(firstItem, old.indexOf("</sst>") - firstItem), old.mid(firstItem, old.indexOf("</sst>") - firstItem));
            EXPECT_TRUE(now.contains("Zeta &amp; &lt;co&gt;"));
        }
    }
    // 2025-01-31 is day 45688.
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")),
              (QStringList{QStringLiteral("name|count|when|rare"), QStringLiteral("Zeta & <co>|7|45688|0"),
                           QStringLiteral("New|4||"), QStringLiteral("Beta|3.5|45356|")}));
    // The other sheet is untouched, down to the stored result 5 of its formula.
    EXPECT_EQ(ReadBack(file, QStringLiteral("Sums")), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}));

    // The date keeps its format, so it still reads as a date.
    TWorkbookSheetEditor again;
    // Reading goes through a fresh editor, so what it shows comes from the saved file and not from
    // the memory of the first one.
    ASSERT_TRUE(again.Open(file, QStringLiteral("Cards"), error));
    EXPECT_EQ(again.Cell(1, 2).Kind, TSheetCellKind::Date);
    EXPECT_EQ(again.Cell(1, 2).Text, QStringLiteral("2025-01-31"));
    EXPECT_EQ(again.Cell(1, 3).Text, QStringLiteral("FALSE"));
    // Removing the inserted row gives the file back its rows.
    ASSERT_EQ(again.RemoveRow(2), QString());
    // Row 2 was the inserted one. With it gone Beta is last again and three rows are left, the
    // header and two of data.
    ASSERT_TRUE(again.Save(error));
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")).last(), QStringLiteral("Beta|3.5|45356|"));
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")).size(), 3);
}

TEST(WorkbookSheetEditor, OdsCellEditedAndRowInsertedOnAFormulaFreeSheet)
{
    QTemporaryDir dir;
    const QString file = WriteSheetEditorOds(dir.path());
    const TZipEntries before = ReadZipEntries(file);
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QStringLiteral("Cards"), error)) << error.toStdString();
    // The second of two repeated rows changes; a row goes between them.
    editor.SetCellText(2, 0, QStringLiteral("Other"));
    // The cell is a percentage, so 40% is stored as the value 0.4. It is written with 17
    // significant digits, which gives the 0.40000000000000002 expected below.
    editor.SetCellText(2, 3, QStringLiteral("40%"));
    // The insert comes after the edit, so the edited row moves from 2 to 3 with its new texts,
    // Last moves from 3 to 4, and the edits that follow go into the new row 2. The rows with data
    // then end at 4, which makes row 5 the first of the empty ones.
    ASSERT_EQ(editor.InsertRow(2), QString());
    editor.SetCellText(2, 0, QStringLiteral("Inserted"));
    editor.SetCellText(2, 2, QStringLiteral("9"));
    // A row at the end, inside the repeated empty rows.
    editor.SetCellText(5, 1, QStringLiteral("11"));
    ASSERT_TRUE(editor.Save(error)) << error.toStdString();

    const TZipEntries after = ReadZipEntries(file);
    ExpectOtherEntriesUnchanged(before, after, QStringLiteral("content.xml"));
    // The sheet still ends at its last row: the empty rows that fill it
    // gave way to the inserted one.
    QString content;
    for (const auto& [name, bytes] : after)
        if (name == u"content.xml")
            content = QString::fromUtf8(bytes);
    // Cuts the text at the name of the second sheet, so that the rows of "Sums" are not counted.
    const QString cards = content.section(QStringLiteral("table:name=\"Sums\""), 0, 0);
    qint64 rows = 0;
    for (qsizetype at = cards.indexOf(QStringLiteral("<table:table-row")); at >= 0;
         at = cards.indexOf(QStringLiteral("<table:table-row"), at + 1)) {
        const QString tag = cards.mid(at, cards.indexOf(u'>', at) - at);
        const qsizetype repeated = tag.indexOf(QStringLiteral("number-rows-repeated=\""));
        // A tag without the attribute counts as one row. With it the number starts 22 characters
        // on, the length of number-rows-repeated=" with its quote, and ends at the next quote. Six
        // single rows and the 1048570 repeated ones give 1048576.
        rows += repeated < 0 ? 1 : tag.mid(repeated + 22).section(u'"', 0, 0).toLongLong();
    }
    EXPECT_EQ(rows, 1048576);
    // Only the rows that change are written anew, the others as they stood.
    const QByteArray written = EditorSheetPart(file, QStringLiteral("content.xml"));
    // The piece compared runs from the first data row to the end of the first table, which is
    // "Cards". The pair of repeated rows has come apart into Same and Other, as the two are no
    // longer equal, and Same has lost its repeat. The empty rows went from 1048572 to 1048570: one
    // gave way to the inserted row, one became the row with 11.
    const qsizetype from = written.indexOf("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Same");
    const qsizetype to = written.indexOf("</table:table>");
    EXPECT_EQ(written.mid(from, to - from),
              QByteArray("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Same</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-05\"><text:p>03/05/24</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"><text:p>25%</text:p></table:table-cell></table:table-row>"
                         "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Inserted</text:p></table:table-cell>"
                         "<table:table-cell/><table:table-cell office:value-type=\"float\" office:value=\"9\"><text:p>9</text:p></table:table-cell></table:table-row>"
                         "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Other</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-05\"><text:p>03/05/24</text:p></table:table-cell>"
                         "<table:table-cell office:value-type=\"percentage\" office:value=\"0.40000000000000002\"><text:p>40%</text:p></table:table-cell></table:table-row>"
                         "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Last</text:p></table:table-cell>"
                         "<table:table-cell table:number-columns-repeated=\"2\"/>"
                         "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"><text:p>TRUE</text:p></table:table-cell></table:table-row>"
                         "<table:table-row><table:table-cell/><table:table-cell office:value-type=\"float\" office:value=\"11\"><text:p>11</text:p></table:table-cell></table:table-row>"
                         "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"));
    // The reader gives no values for percentage and Boolean cells of an
    // .ods (those the editor reads back below).
    EXPECT_EQ(ReadBack(file, QStringLiteral("Cards")),
              (QStringList{QStringLiteral("name|count|when|share"), QStringLiteral("Same|2|45356|"),
                           QStringLiteral("Inserted||9|"), QStringLiteral("Other|2|45356|"),
                           QStringLiteral("Last|||"), QStringLiteral("|11||")}));
    // The second sheet lies in the same content.xml as the edited one, so the comparison of
    // entries does not cover it; its values are checked here.
    EXPECT_EQ(ReadBack(file, QStringLiteral("Sums")), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));

    TWorkbookSheetEditor again;
    ASSERT_TRUE(again.Open(file, QStringLiteral("Cards"), error));
    EXPECT_EQ(SheetTexts(again, 3), (QStringList{QStringLiteral("Other"), QStringLiteral("2"),
                                                  QStringLiteral("2024-03-05"), QStringLiteral("40%")}));
    // Row 3 is the edited row after the insert. The kind has to survive as well as the text, or a
    // later edit of the cell would be read as a plain number.
    EXPECT_EQ(again.Cell(3, 3).Kind, TSheetCellKind::Percentage);
    EXPECT_EQ(again.Cell(1, 3).Text, QStringLiteral("25%"));
    EXPECT_EQ(again.Cell(4, 3).Text, QStringLiteral("TRUE"));
    // Five rows with data and the one with 11 make 6; the empty rows after it are still not
    // counted.
    EXPECT_EQ(again.RowCount(), 6);
}

TEST(WorkbookSheetEditor, RowsDoNotMoveOnASheetWithFormulas)
{
    QTemporaryDir dir;
    for (const QString& file : {WriteSheetEditorXlsx(dir.path()), WriteSheetEditorOds(dir.path())}) {
        TWorkbookSheetEditor editor;
        QString error;
        ASSERT_TRUE(editor.Open(file, QStringLiteral("Sums"), error)) << error.toStdString();
        // A refused move answers with a text that names the reason, for the .xlsx with its SUM as
        // for the .ods with its reference to A1. The row count afterwards shows that nothing
        // moved: 3 rows in the .xlsx, 2 in the .ods.
        EXPECT_TRUE(editor.InsertRow(0).contains(QStringLiteral("formulas"))) << file.toStdString();
        EXPECT_TRUE(editor.RemoveRow(0).contains(QStringLiteral("formulas")));
        EXPECT_EQ(editor.RowCount(), file.endsWith(QStringLiteral(".ods")) ? 2 : 3);
        // A value may still change.
        editor.SetCellText(0, 0, QStringLiteral("8"));
        ASSERT_TRUE(editor.Save(error)) << error.toStdString();
        // The first row alone is compared; what is stored for the formula after the edit is not
        // looked at.
        EXPECT_EQ(ReadBack(file, QStringLiteral("Sums")).first(), QStringLiteral("8"));
    }
}

TEST(WorkbookSheetEditor, MergedCellsBelowKeepRowsInPlace)
{
    QTemporaryDir dir;
    TZipEntries entries = ReadZipEntries(WriteSheetEditorXlsx(dir.path()));
    // The merge is put into the finished sheet part as text, right after the rows, where the
    // format has its place for it. A3:B3 lies in row 3 of the sheet, which is row 2 for the
    // editor.
    for (auto& [name, bytes] : entries)
        if (name == u"xl/worksheets/sheet1.xml")
            bytes.replace("</sheetData>", "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells>");
    const QString file = dir.filePath(QStringLiteral("merged.xlsx"));
    ASSERT_TRUE(WriteZipEntries(file, entries));
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QString(), error)) << error.toStdString();
    // A row inserted at 1 would push the merged row down, and removing row 2 would take the merged
    // row itself away. The insert at 3 lands behind the last row and moves nothing.
    EXPECT_TRUE(editor.InsertRow(1).contains(QStringLiteral("merged")));
    EXPECT_TRUE(editor.RemoveRow(2).contains(QStringLiteral("merged")));
    // Below the merged row rows may come and go.
    EXPECT_EQ(editor.InsertRow(3), QString());
}

TEST(WorkbookSheetEditor, XlsAndBrokenFilesAreRefused)
{
    QTemporaryDir dir;
    // The extension is in capitals, so it has to be recognised whatever its case.
    const QString xls = dir.filePath(QStringLiteral("old.XLS"));
    ASSERT_TRUE(WriteTestFile(xls, "not really"));
    // SaveRefusal needs no open editor. For a.xlsx, which was never written, it answers with an
    // empty text, so the name is enough for it.
    EXPECT_TRUE(TWorkbookSheetEditor::SaveRefusal(xls).contains(QStringLiteral("read-only")));
    EXPECT_TRUE(TWorkbookSheetEditor::SaveRefusal(dir.filePath(QStringLiteral("a.xlsx"))).isEmpty());
    TWorkbookSheetEditor editor;
    QString error;
    EXPECT_FALSE(editor.Open(xls, QString(), error));
    EXPECT_TRUE(error.contains(QStringLiteral(".xls")));

    const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
    // The content starts with the letters PK, as a zip file does, but nothing usable follows. The
    // error has to name the file.
    ASSERT_TRUE(WriteTestFile(broken, "PK not a zip"));
    EXPECT_FALSE(editor.Open(broken, QString(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("broken.xlsx")));
    EXPECT_FALSE(editor.IsOpen());
    // With no sheet open there is nothing to save, and Save must say no instead of leaving a file
    // behind.
    EXPECT_FALSE(editor.Save(error));
}

TEST(WorkbookSheetEditor, TypedTextReadAsTheCellsKind)
{
    QTemporaryDir dir;
    const QString file = WriteSheetEditorOds(dir.path());
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QString(), error));
    // What is typed into a cell, and the kind and text the cell must have right afterwards,
    // without a save in between.
    struct Case {
        int row, column;
        const char16_t* typed;
        TSheetCellKind kind;
        const char16_t* shown;
    };
    // The cases share one editor and run in order, so the second edit of a cell meets what the
    // first left there. A number keeps its value and not its spelling, 12.50 becoming 12.5. Text
    // that does not fit the kind turns the cell into a text cell. In a percentage cell 30 means
    // 30%, not 3000%. Columns 1 and 2 of row 3 come from one repeated empty cell and still take
    // different values.
    const Case cases[] = {
        {1, 1, u"12.50", TSheetCellKind::Number, u"12.5"},
        {1, 1, u"twelve", TSheetCellKind::Text, u"twelve"},
        {1, 2, u"2024-12-24", TSheetCellKind::Date, u"2024-12-24"},
        {1, 2, u"soon", TSheetCellKind::Text, u"soon"},
        {2, 3, u"30", TSheetCellKind::Percentage, u"30%"},
        {3, 3, u"0", TSheetCellKind::Boolean, u"FALSE"},
        {3, 1, u"3", TSheetCellKind::Number, u"3"}, // an empty cell takes a number
        {3, 2, u"x", TSheetCellKind::Text, u"x"},
    };
    for (const Case& c : cases) {
        editor.SetCellText(c.row, c.column, QString::fromUtf16(c.typed));
        EXPECT_EQ(editor.Cell(c.row, c.column).Kind, c.kind) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(editor.Cell(c.row, c.column).Text, QString::fromUtf16(c.shown));
    }
    // The whole part of a serial counts days and the fraction is the time of day, so noon adds 0.5
    // to 45356. The way back must give the same day.
    EXPECT_DOUBLE_EQ(TWorkbookSheetFile::SerialOf(QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC)), 45356.5);
    EXPECT_EQ(TWorkbookSheetFile::DateTimeOfSerial(45356.5).date(), QDate(2024, 3, 5));
}


TEST(WorkbookSheetEditor, OnlyTheChangedRowsAreWrittenAnew)
{
    QTemporaryDir dir;
    // Rows inserted, removed and edited: every row after the first insert
    // is renumbered, the header row is copied as it stands.
    const QString xlsx = WriteSheetEditorXlsx(dir.path());
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(xlsx, QStringLiteral("Cards"), error));
    // The rows go from header, Alpha, Beta to header, new, Alpha, Beta. Removing row 3 therefore
    // takes Beta, row 2 is then Alpha, and the second insert at 3 adds a row at the end.
    ASSERT_EQ(editor.InsertRow(1), QString());
    editor.SetCellText(1, 0, QStringLiteral("A"));
    ASSERT_EQ(editor.RemoveRow(3), QString());
    // Column 5 is F, two past the last column in use. The gap is not filled: the saved row goes
    // from D3 straight to F3.
    editor.SetCellText(2, 5, QStringLiteral("far"));
    ASSERT_EQ(editor.InsertRow(3), QString());
    editor.SetCellText(3, 1, QStringLiteral("2"));
    ASSERT_TRUE(editor.Save(error)) << error.toStdString();
    // The texts A and far become shared strings 6 and 7: Beta keeps its number 5 although its row
    // is gone, or the numbers in other cells would no longer fit. Alpha's row was sheet row 2 and
    // is now 3, so its cell references change with it, while its date keeps the style s="2".
    EXPECT_EQ(EditorSheetPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                         "<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\" t=\"s\"><v>1</v></c>"
                         "<c r=\"C1\" s=\"1\" t=\"s\"><v>2</v></c><c r=\"D1\" s=\"1\" t=\"s\"><v>3</v></c></row>"
                         "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>6</v></c></row>"
                         "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>4</v></c><c r=\"B3\"><v>2</v></c><c r=\"C3\" s=\"2\">"
                         "<v>45356</v></c><c r=\"D3\" t=\"b\"><v>1</v></c><c r=\"F3\" t=\"s\"><v>7</v></c></row>"
                         "<row r=\"4\"><c r=\"B4\"><v>2</v></c></row></sheetData></worksheet>\n"));
}

TEST(WorkbookSheetEditor, RowsAreFoundPastCommentsCdataAndQuotedBrackets)
{
    // A sheet written by hand: prefixed elements, a comment and a CDATA
    // section that look like rows, an attribute value holding '>', single
    // quotes, rows and cells without numbers.
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:q=\"urn:q\">"
        "<x:dimension ref='A1:B4'/><x:sheetData>"
        "<!-- <x:row r=\"3\"><x:c><x:v>9</x:v></x:c></x:row> -->"
        "<x:row r=\"1\" q:note=\"a > b\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>Name</x:t></x:is></x:c>"
        "<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>Cost</x:t></x:is></x:c></x:row>"
        "<x:row r='2'><x:c t=\"inlineStr\"><x:is><x:t><![CDATA[</x:row><x:row r=\"3\">]]></x:t></x:is></x:c>"
        "<x:c><x:v>1</x:v></x:c></x:row>"
        "<x:row><x:c t=\"inlineStr\"><x:is><x:t>Beta</x:t></x:is></x:c><x:c><x:v>2</x:v></x:c></x:row>"
        "<x:row r=\"4\"><x:c r=\"A4\" t=\"inlineStr\"><x:is><x:t>Gamma</x:t></x:is></x:c><x:c r=\"B4\"><x:v>3</x:v></x:c></x:row>"
        "</x:sheetData></x:worksheet>";
    // The smallest set of parts that leads a reader from the package to the sheet. The sheet
    // stands last, which the second half of the test relies on when it replaces the last entry.
    const TZipEntries entries = {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Cards\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hand.xlsx"));
    ASSERT_TRUE(WriteZipEntries(file, entries));
    TWorkbookSheetEditor editor;
    QString error;
    ASSERT_TRUE(editor.Open(file, QString(), error)) << error.toStdString();
    // The tags inside the CDATA section are the text of the cell. Taken for markup, they would end
    // row 2 early and shift the rows after it.
    EXPECT_EQ(editor.Cell(1, 0).Text, QStringLiteral("</x:row><x:row r=\"3\">"));
    // This row has no number of its own, so it counts as the one after row 2, which makes it sheet
    // row 3 and row 2 for the editor.
    EXPECT_EQ(editor.Cell(2, 0).Text, QStringLiteral("Beta"));
    editor.SetCellText(2, 1, QStringLiteral("5"));
    ASSERT_TRUE(editor.Save(error)) << error.toStdString();
    // Row 3 alone is written anew; everything else stays byte for byte.
    QByteArray expected = sheet;
    // Writing a row anew gives it and its cells the numbers they lacked, with the prefix x: kept.
    // Row 2 also has cells without numbers, but it was not edited and so stays without them.
    expected.replace("<x:row><x:c t=\"inlineStr\"><x:is><x:t>Beta</x:t></x:is></x:c><x:c><x:v>2</x:v></x:c></x:row>",
                     "<x:row r=\"3\"><x:c t=\"inlineStr\" r=\"A3\"><x:is><x:t>Beta</x:t></x:is></x:c>"
                     "<x:c r=\"B3\"><x:v>5</x:v></x:c></x:row>");
    EXPECT_EQ(EditorSheetPart(file, QStringLiteral("xl/worksheets/sheet1.xml")), expected);
    TWorkbookSheetEditor again;
    ASSERT_TRUE(again.Open(file, QString(), error)) << error.toStdString();
    EXPECT_EQ(again.Cell(2, 1).Text, QStringLiteral("5"));
    EXPECT_EQ(again.Cell(3, 0).Text, QStringLiteral("Gamma"));
    EXPECT_EQ(again.Cell(1, 1).Text, QStringLiteral("1"));

    // A sheet without rows gets its first one inside the emptied element.
    TZipEntries empty = entries;
    // The sheet part is exchanged for one whose row element is self-closing, so there is no place
    // between two tags for a new row until it is opened up.
    empty.last().second = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<x:sheetData/></x:worksheet>";
    const QString blank = dir.filePath(QStringLiteral("blank.xlsx"));
    ASSERT_TRUE(WriteZipEntries(blank, empty));
    ASSERT_TRUE(editor.Open(blank, QString(), error)) << error.toStdString();
    // Neither the row nor the cell exists yet; the edit makes both. Row 0 and column 1 come out as
    // B1 in row 1, again with the prefix of the sheet.
    editor.SetCellText(0, 1, QStringLiteral("7"));
    ASSERT_TRUE(editor.Save(error)) << error.toStdString();
    EXPECT_EQ(EditorSheetPart(blank, QStringLiteral("xl/worksheets/sheet1.xml")),
              QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                         "<x:sheetData><x:row r=\"1\"><x:c r=\"B1\"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>"));
    ASSERT_TRUE(again.Open(blank, QString(), error)) << error.toStdString();
    EXPECT_EQ(again.Cell(0, 1).Text, QStringLiteral("7"));
}

TEST(WorkbookSheetEditor, ACopiedRowKeepsTheFormatOfItsCells)
{
    QTemporaryDir dir;
    for (const QString& file : {WriteSheetEditorXlsx(dir.path()), WriteSheetEditorOds(dir.path())}) {
        TWorkbookSheetEditor editor;
        QString error;
        ASSERT_TRUE(editor.Open(file, QStringLiteral("Cards"), error)) << error.toStdString();
        // Taken before the edit, so that the expected row below can be the old texts with just the
        // count replaced by 6.
        const QStringList source = SheetTexts(editor, 1);
        // The copy of an edited row holds the edit.
        editor.SetCellText(1, 1, QStringLiteral("6"));
        // The second argument names the row to copy, counted as it stands before the insert. Row 1
        // is copied with its unsaved edit to 2, and that copy then serves as the source for row 3.
        ASSERT_EQ(editor.InsertRow(2, 1), QString());
        // A copy of the copy, before any save.
        ASSERT_EQ(editor.InsertRow(3, 2), QString());
        // The message counts rows from 1, so index 99 is row 100. The refused call must add
        // nothing.
        EXPECT_EQ(editor.InsertRow(3, 99), QStringLiteral("There is no row 100"));
        ASSERT_TRUE(editor.Save(error)) << error.toStdString();
        TWorkbookSheetEditor again;
        ASSERT_TRUE(again.Open(file, QStringLiteral("Cards"), error));
        QStringList edited = source;
        edited[1] = QStringLiteral("6");
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(SheetTexts(again, row), edited) << file.toStdString() << " row " << row;
            // The texts alone would not show a lost format; a date without its format would come
            // back as a number. Column 3 is a Boolean in the .xlsx and a percentage in the .ods,
            // so its kind is compared with that of the source row.
            EXPECT_EQ(again.Cell(row, 2).Kind, TSheetCellKind::Date) << file.toStdString() << " row " << row;
            EXPECT_EQ(again.Cell(row, 3).Kind, editor.Cell(1, 3).Kind) << file.toStdString() << " row " << row;
        }
        EXPECT_EQ(again.RowCount(), editor.RowCount());
    }
}

} // namespace
