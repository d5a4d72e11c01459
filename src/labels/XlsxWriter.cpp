/*
 * Builds an .xlsx workbook as a zip of XML parts and puts it in place of the named file. WriteXlsx
 * receives a device from WriteFileReplacing and passes it to WriteWorkbook, which adds the sheets
 * first. While SheetXml writes the cells it collects the shared strings, their index and the cell
 * formats, and the cells refer to these by position. The style and shared string parts can
 * therefore be written only after the last sheet. The first part that fails stops the adding of
 * further parts, and the result is false.
 */
#include "labels/XlsxWriter.h"

#include "labels/FunctionSupport.h"
#include "toolkit/ReplacingFile.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPair>
#include <QXmlStreamWriter>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// Takes a zero-based column and builds the letters from the right. There is no letter for zero, so
// each step takes one off before dividing: column 25 gives Z, column 26 gives c = 27, hence A,
// then c = 1, hence another A: AA. Column 701 gives ZZ.
QString ColumnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// The cell formats: 0 plain, 1 bold, then one per (bold, decimals) pair
// that a number cell with decimals needs; their number formats are 164 +
// decimals - 1 ("0.0", "0.00", ...). Decimals -1 stands for a date (the
// built-in format 14).
struct TCellFormats {
    QList<QPair<bool, int>> Extra;

    int IndexOf(const TXlsxCell& cell)
    {
        // A date wins over a number, and a text or Boolean cell counts as 0 decimals whatever its
        // Decimals field says. The upper bound of 30 also limits the length of the format code
        // that StylesXml writes.
        const int decimals = cell.Date ? -1 : cell.Number ? qBound(0, cell.Decimals, 30) : 0;
        // These two formats carry no number format, so a number cell with Decimals 0 is shown in
        // the general format and not rounded to a whole number.
        if (decimals == 0)
            return cell.Bold ? 1 : 0;
        const QPair<bool, int> key{cell.Bold, decimals};
        qsizetype at = Extra.indexOf(key);
        if (at < 0) {
            at = Extra.size();
            Extra.append(key);
        }
        // The two fixed formats come first, so the first pair asked for gets 2 and the next new
        // one 3. Pairs are only appended, which keeps an index already written into a sheet valid.
        return 2 + int(at);
    }

    QByteArray StylesXml() const
    {
        // Bold and plain cells with the same decimals share one number format, so each count of
        // decimals is listed once. Dates are left out because their format is built in and needs
        // no definition.
        QList<int> used;
        for (const auto& extra : Extra)
            if (extra.second > 0 && !used.contains(extra.second))
                used.append(extra.second);
        QByteArray formats;
        if (!used.isEmpty()) {
            formats = "<numFmts count=\"" + QByteArray::number(used.size()) + "\">";
            // Two decimals give the id 165 and the code "0.00". The cellXfs below work out the
            // same 163 + d, so the two places must change together.
            for (const int d : used)
                formats += "<numFmt numFmtId=\"" + QByteArray::number(163 + d) + "\" formatCode=\"0." +
                           QByteArray(d, '0') + "\"/>";
            formats += "</numFmts>";
        }
        // The position of an xf in this list is the number a cell's "s" attribute holds. The order
        // must stay that of IndexOf: plain, bold, then Extra as it was filled.
        QByteArray xfs = "<cellXfs count=\"" + QByteArray::number(2 + Extra.size()) +
                         "\"><xf fontId=\"0\"/><xf fontId=\"1\" applyFont=\"1\"/>";
        for (const auto& extra : Extra)
            xfs += "<xf numFmtId=\"" + QByteArray::number(extra.second < 0 ? 14 : 163 + extra.second) + "\" fontId=\"" +
                   QByteArray(extra.first ? "1" : "0") + "\" applyNumberFormat=\"1\"/>";
        xfs += "</cellXfs>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
               formats +
               "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
               "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
               "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
               "<borders count=\"1\"><border/></borders>"
               "<cellStyleXfs count=\"1\"><xf fontId=\"0\"/></cellStyleXfs>" +
               xfs + "</styleSheet>";
    }
};

// Text cells refer to the workbook's shared strings (readers handle them
// everywhere; inline strings they do not all read). Empty text cells are
// left out.
QByteArray SheetXml(const TXlsxSheet& sheet, QStringList& strings, QHash<QString, int>& index, TCellFormats& formats)
{
    // The strings, the index and the formats belong to the whole workbook and grow from sheet to
    // sheet, so a text that stands in two sheets is stored once.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeStartElement(QStringLiteral("sheetData"));
    for (int r = 0; r < sheet.Rows.size(); ++r) {
        w.writeStartElement(QStringLiteral("row"));
        // Rows count from 1 in the file. A row without cells still gets its element, which stays
        // empty.
        w.writeAttribute(QStringLiteral("r"), QString::number(r + 1));
        for (int c = 0; c < sheet.Rows[r].size(); ++c) {
            const TXlsxCell& cell = sheet.Rows[r][c];
            // An empty text cell is dropped even when it is bold, as nothing of it would show. The
            // explicit reference on each written cell keeps the later cells in their columns.
            if (!cell.Number && !cell.Boolean && cell.Text.isEmpty() && cell.Formula.isEmpty())
                continue;
            w.writeStartElement(QStringLiteral("c"));
            // Row 0, column 27 becomes "AB1".
            w.writeAttribute(QStringLiteral("r"), ColumnName(c) + QString::number(r + 1));
            // Format 0 is what a cell has without the attribute, so it is not written.
            if (const int format = formats.IndexOf(cell))
                w.writeAttribute(QStringLiteral("s"), QString::number(format));
            if (!cell.Formula.isEmpty())
                w.writeTextElement(QStringLiteral("f"), cell.Formula);
            if (cell.Boolean) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                w.writeTextElement(QStringLiteral("v"), cell.Text);
            } else if (cell.Number || cell.Date) {
                w.writeTextElement(QStringLiteral("v"), cell.Text);
            } else if (!cell.Formula.isEmpty()) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("str"));
                w.writeTextElement(QStringLiteral("v"), cell.Text);
            } else {
                // The index finds a text without searching the list. Both must be filled together,
                // since a cell stores nothing but the position.
                auto found = index.constFind(cell.Text);
                if (found == index.cend()) {
                    // The size is taken before the append, so it is the position the text is about
                    // to get: with three strings held, the new one is number 3.
                    found = index.insert(cell.Text, int(strings.size()));
                    strings.append(cell.Text);
                }
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                w.writeTextElement(QStringLiteral("v"), QString::number(*found));
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndDocument();
    return xml;
}

// Writes the strings in list order, because a reader finds them by counting the "si" elements from
// 0. Sorting or dropping one here would give cells the wrong text.
QByteArray SharedStringsXml(const QStringList& strings)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("sst"));
    w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeAttribute(QStringLiteral("count"), QString::number(strings.size()));
    w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(strings.size()));
    for (const QString& text : strings) {
        w.writeStartElement(QStringLiteral("si"));
        w.writeStartElement(QStringLiteral("t"));
        // Without this a reader may drop spaces at the start or end of a text.
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndDocument();
    return xml;
}

// For text put into the hand-built XML, here a sheet's name inside a double-quoted attribute: the
// characters <, >, & and the double quote become entities.
QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Adds one entry to the open zip. It fails when the entry cannot be opened, when fewer bytes were
// taken than given, or when the zip reports an error.
bool AddPart(QuaZip& zip, const QString& name, const QByteArray& bytes)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const bool ok = file.write(bytes) == bytes.size();
    // Closing finishes the entry and can itself fail, so the error is asked for afterwards.
    file.close();
    return ok && file.getZipError() == 0;
}

} // namespace

TXlsxCell XlsxCellOf(const QString& text)
{
    double value = 0;
    const QString t = text.trimmed();
    // A text that is no number is kept as it was given, with its outer spaces; the trimmed copy
    // serves the number test alone.
    if (t.isEmpty() || !ReadNumber(t, value))
        return {text, false, false};
    // The value is stored with the fewest digits that read back as the same number. For "12.50"
    // that is "12.5", and the lost zero returns through Decimals.
    TXlsxCell cell{QString::number(value, 'g', QLocale::FloatingPointShortest), true, false};
    const qsizetype point = t.indexOf(u'.');
    // For "12.50" this is 5 - 2 - 1 = 2. A text with an exponent such as "1.5e3" keeps 0, as the
    // characters after its point are not all decimals.
    if (point >= 0 && !t.contains(u'e', Qt::CaseInsensitive))
        cell.Decimals = int(t.size() - point - 1);
    return cell;
}

namespace {

bool WriteWorkbook(QIODevice& device, const QList<TXlsxSheet>& sheets)
{
    bool ok = true;
    {
        QuaZip zip(&device);
        // The device belongs to the caller, so closing the zip must not close it.
        zip.setAutoClose(false);
        if (!zip.open(QuaZip::mdCreate))
            return false;
        QByteArray types =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "<Override PartName=\"/xl/sharedStrings.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
        QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        QStringList strings;
        QHash<QString, int> index;
        TCellFormats formats;
        for (int i = 0; i < sheets.size(); ++i) {
            // One number ties a sheet's pieces together: the first sheet is sheet1.xml, sheetId 1
            // and rId1 in the content types, the workbook and its relationships alike.
            const QByteArray n = QByteArray::number(i + 1);
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            book += "<sheet name=\"" + Escaped(sheets[i].Name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            rels += "<Relationship Id=\"rId" + n +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                    "Target=\"worksheets/sheet" + n + ".xml\"/>";
            // After a failure the && also skips SheetXml, so no further sheet is built.
            ok = ok && AddPart(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), SheetXml(sheets[i], strings, index, formats));
        }
        types += "</Types>";
        book += "</sheets></workbook>";
        // These ids end in letters and so cannot meet the numbered rId1, rId2 of the sheets.
        rels += "<Relationship Id=\"rIdS\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                "Target=\"styles.xml\"/>"
                "<Relationship Id=\"rIdT\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                "Target=\"sharedStrings.xml\"/></Relationships>";
        // Taken after the loop, when each format the sheets asked for is in Extra.
        const QByteArray styles = formats.StylesXml();
        const QByteArray rootRels =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>";
        // A reader goes from _rels/.rels to the workbook, and from the workbook's own
        // relationships to the sheets, styles and strings, so the names here must match the
        // targets written above.
        ok = ok && AddPart(zip, QStringLiteral("[Content_Types].xml"), types) &&
             AddPart(zip, QStringLiteral("_rels/.rels"), rootRels) &&
             AddPart(zip, QStringLiteral("xl/workbook.xml"), book) &&
             AddPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels) &&
             AddPart(zip, QStringLiteral("xl/styles.xml"), styles) &&
             AddPart(zip, QStringLiteral("xl/sharedStrings.xml"), SharedStringsXml(strings));
        // Closing writes the zip's directory, without which the entries cannot be found. Its error
        // therefore counts as a failure of the whole workbook.
        zip.close();
        ok = ok && zip.getZipError() == 0;
    }
    return ok;
}

} // namespace

bool WriteXlsx(const QString& fileName, const QList<TXlsxSheet>& sheets, QString* error)
{
    // WriteWorkbook tells no more than true or false, so the lambda leaves its own message
    // parameter unused.
    return WriteFileReplacing(
        fileName, [&sheets](QIODevice& device, QString*) { return WriteWorkbook(device, sheets); }, error);
}
