// The reader factory, the link options as readers see them, and the reader
// of text and CSV files.
#include "labels/LinkReader.h"

#include "deck/TDeck.h"
#include "labels/LinkRows.h"
#include "platform/FileHelpers.h"
#include "platform/PictureFiles.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

TLinkReadOptions TLinkReadOptions::FromScript(const TDeckScript& script)
{
    return TLinkReadOptions(script.LinkRead, script.HtmlTags);
}

TLinkReadOptions TLinkReadOptions::FromDeck(const TDeck& deck)
{
    return FromScript(deck.Script());
}

// The text must go through these steps in order, since each works on the result of the one before.
// CellToParam comes last and gets the cell with its tabs and replacements already done.
QString WorkbookCellText(QString text, const TLinkReadOptions& options)
{
    text.replace(QLatin1Char('\t'), options.Tab);
    // Pairs apply in list order, so "a" to "b" followed by "b" to "c" turns "a" into "c". An empty
    // search text is skipped because it would match at every position of the cell.
    for (const auto& pair : options.Replacements)
        if (!pair.first.isEmpty())
            text.replace(pair.first, pair.second);
    return CellToParam(text, options.LineBreak, options.Encode, options.DecodeLt, options.DecodeGt);
}

QString NumberCellText(double value)
{
    return FloatToStr(value);
}

void TextLinesToTable(const QStringList& lines, const TLinkReadOptions& options, TLinkTable& table)
{
    // The lines go in whole, quotes included, and are only cut into cells later at this separator.
    // With EncodeCsv empty they are taken unchanged.
    table.Separator = options.Separator;
    table.Rows.reserve(lines.size());
    for (const QString& line : lines)
        table.Rows.append(options.EncodeCsv.isEmpty() ? line : EscapeCodes(line, options.EncodeCsv, false, true));
}

namespace {

// UTF-7 (RFC 2152): "+" starts modified Base64 of UTF-16 units up to the
// first character outside the alphabet ("-" is dropped); "+-" is "+".
QString DecodeUtf7(const QByteArray& bytes)
{
    // A character's position in this string is its 6-bit value, so the order must not change.
    static const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c != '+') {
            // Outside a Base64 run each byte becomes the character of the same number.
            text += QChar(uchar(c));
            continue;
        }
        if (i < bytes.size() && bytes[i] == '-') {
            text += QLatin1Char('+');
            ++i;
            continue;
        }
        // Six bits arrive per character and a UTF-16 unit leaves as soon as 16 are there. For
        // "+AOk-" the values 0, 14 and 36 give 18 bits; the upper 16 are 0x00E9 and the 2 left
        // over are dropped at the end of the run. Count stays below 22, so 32 bits are enough and
        // older bits may shift out.
        quint32 bits = 0;
        int count = 0;
        while (i < bytes.size() && alphabet.contains(bytes[i])) {
            bits = (bits << 6) | quint32(alphabet.indexOf(bytes[i++]));
            count += 6;
            if (count >= 16) {
                count -= 16;
                text += QChar(char16_t((bits >> count) & 0xFFFF));
            }
        }
        if (i < bytes.size() && bytes[i] == '-')
            ++i;
    }
    return text;
}

QString DecodeCsvBytes(const QByteArray& bytes, quint8 encoding)
{
    // The flag keeps a leading byte order mark in the text as U+FEFF instead of dropping it, which
    // is why Read removes it afterwards. Every value without a case of its own is decoded as
    // UTF-8.
    switch (encoding) {
    case kCsvUtf7:
        return DecodeUtf7(bytes);
    case kCsvUtf16:
        return QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::ConvertInitialBom)(bytes);
    case kCsvUtf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::ConvertInitialBom)(bytes);
    default:
        return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes);
    }
}

// CSV text parsed as a spreadsheet program reads it: cells in double quotes
// may hold the separator, line breaks and doubled quotes.
QList<QStringList> ParseCsv(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // A quote opens a quoted part anywhere in a cell, not only at its start: ab"c,d"e with a comma
    // as separator is the one cell abc,de. A quote that is never closed runs to the end of the
    // text.
    bool quoted = false;
    // True once the current row has a character, so a line break at the end of the text adds no
    // empty row. A blank line in between still gives a row with one empty cell.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; without this step it would add an empty row after each
            // line.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
        }
    }
    if (any) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

class TTextLinkReader : public TLinkReader {
public:
    explicit TTextLinkReader(const TLinkReadOptions& options) : m_options(options) {}

    bool Read(const QString& file, const QString& /*sheet*/, TLinkTable& table, QString& error) override
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Unable to read <") + file + QLatin1Char('>');
            return false;
        }
        const QByteArray bytes = in.readAll();
        // This branch hands over rebuilt rows: the file's separator is used up by ParseCsv, and
        // the table is tab-separated from then on. WorkbookCellText has already exchanged the tabs
        // inside cells for options.Tab before the join.
        if (m_options.CsvEncoding != kCsvAnsi) {
            // A declared encoding: read as a spreadsheet program reads CSV.
            table.Separator = QLatin1Char('\t');
            QString text = DecodeCsvBytes(bytes, m_options.CsvEncoding);
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            for (const QStringList& cells : ParseCsv(text, m_options.Separator)) {
                QStringList out;
                out.reserve(cells.size());
                for (const QString& cell : cells)
                    out.append(WorkbookCellText(cell, m_options));
                table.Rows.append(out.join(QLatin1Char('\t')));
            }
            return true;
        }
        // Every character kept: UTF-8 (with or without mark) or Windows-1252.
        QString text = DecodeText(bytes);
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        // Text that ends in a line break splits into one empty piece too many. Only that one goes,
        // so further blank lines at the end stay as rows, and an empty file gives no rows.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        TextLinesToTable(lines, m_options, table);
        return true;
    }

private:
    TLinkReadOptions m_options;
};

} // namespace

std::unique_ptr<TLinkReader> MakeTextLinkReader(const TLinkReadOptions& options)
{
    return std::make_unique<TTextLinkReader>(options);
}

// The tests run in this order and the first that accepts the file decides. A file that none
// accepts is read as text.
std::unique_ptr<TLinkReader> LinkReaderFor(const QString& file, const TLinkReadOptions& options)
{
    if (IsConnFile(file))
        return MakeDatabaseLinkReader(options);
    if (IsOdsFile(file) || IsXlsxFile(file))
        return MakeWorkbookLinkReader(options);
    if (IsExcelFile(file))
        return MakeXlsLinkReader(options);
    return MakeTextLinkReader(options);
}

void ReadLinkFieldNames(const TDeckScript& script, const QString& file, const QString& sheet, QStringList& names)
{
    // A path that is no file, a failed read and an empty table all leave names as it was, and the
    // error text is not passed on.
    if (!QFileInfo(file).isFile())
        return;
    const TLinkReadOptions options = TLinkReadOptions::FromScript(script);
    TLinkTable table;
    QString error;
    if (!LinkReaderFor(file, options)->Read(file, sheet, table, error) || table.Rows.isEmpty())
        return;
    // Only the first row counts. Names already in the list stay in front, and a cell equal to one
    // of them in any case is not added again.
    for (const QString& cell : SplitLinkRow(table.Rows[0], table.Separator))
        if (!names.contains(cell.trimmed(), Qt::CaseInsensitive))
            names.append(cell.trimmed());
}
