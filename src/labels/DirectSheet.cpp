#include "labels/DirectSheet.h"

#include "labels/LinkRows.h"
#include "labels/WorkbookFiles.h"
#include "labels/XlsxWriter.h"
#include "platform/PictureFiles.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A count cell: a whole number, 0 otherwise.
int DirectCountOf(const QString& text, bool* ok = nullptr)
{
    bool read = false;
    const int n = text.trimmed().toInt(&read);
    if (ok)
        *ok = read;
    return read ? n : 0;
}

} // namespace

int DirectRowIndexOfCard(const QList<int>& counts, int card)
{
    if (counts.isEmpty())
        return 0;
    int rest = card - counts[0];
    int r = 0;
    while (rest > 0 && r + 1 < counts.size()) {
        ++r;
        rest -= counts[r];
    }
    return rest > 0 ? int(counts.size()) + 1 : r + 1;
}

QString DirectCsvRow(const QStringList& cells, QChar separator)
{
    QStringList written;
    written.reserve(cells.size());
    for (const QString& cell : cells) {
        const bool quote = cell.contains(separator) || cell.contains(u'"')
                           || (!cell.isEmpty() && (cell.front().isSpace() || cell.back().isSpace()));
        written << (quote ? QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\""))
                                + QLatin1Char('"')
                          : cell);
    }
    return written.join(separator);
}

bool TDirectData::Load(const QString& file, const QString& sheet, const QString& multiField, QChar separator,
                       QString& error)
{
    m_file = file;
    m_rows.clear();
    m_counts.clear();
    m_multiColumn = -1;
    m_multiField = multiField.trimmed().toUpper();
    const bool loaded = IsSpreadsheetFile(file) ? LoadWorkbook(sheet, error) : LoadText(separator, error);
    if (!loaded) {
        m_rows.clear();
        return false;
    }
    if (!m_rows.isEmpty() && !m_multiField.isEmpty()) {
        const QStringList& header = m_rows[0];
        for (int c = 0; c < header.size(); ++c) {
            if (!header[c].isEmpty() && header[c].toUpper() == m_multiField) {
                m_multiColumn = c;
                m_counts.clear();
                for (int r = 1; r < m_rows.size(); ++r)
                    m_counts << DirectCountOf(Cell(r, c));
            }
        }
    }
    if (m_counts.isEmpty()) {
        m_multiField.clear();
        m_multiColumn = -1;
    }
    return true;
}

bool TDirectData::LoadText(QChar separator, QString& error)
{
    m_text = true;
    m_separator = separator;
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Unable to read <") + m_file + QStringLiteral(">: ") + in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    m_bom = bytes.startsWith("\xEF\xBB\xBF");
    const QString text = DecodeText(bytes);
    m_lineEnd = text.contains(QLatin1String("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                              : QStringLiteral("\n");
    m_finalLineEnd = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    m_lines = body.split(u'\n');
    if (m_finalLineEnd && !m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_changed = QList<bool>(m_lines.size(), false);
    for (const QString& line : m_lines)
        m_rows << SplitLinkRow(line, separator);
    return true;
}

bool TDirectData::LoadWorkbook(const QString& sheet, QString& error)
{
    m_text = false;
    if (QFileInfo(m_file).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        error = QStringLiteral("Workbooks in the .xls format are read only here: <") + m_file + QLatin1Char('>');
        return false;
    }
    QList<TXlsxSheet> sheets;
    if (!ReadWorkbookSheets(m_file, sheets, error))
        return false;
    int found = sheets.isEmpty() ? -1 : 0;
    if (!sheet.isEmpty()) {
        found = -1;
        for (int i = 0; i < sheets.size(); ++i)
            if (sheets[i].Name.compare(sheet, Qt::CaseInsensitive) == 0)
                found = i; // the last of equal names
    }
    if (found < 0)
        return true; // no sheet: nothing to edit
    for (const QList<TXlsxCell>& row : sheets[found].Rows) {
        QStringList cells;
        for (const TXlsxCell& cell : row)
            cells << cell.Text;
        m_rows << cells;
    }
    return true;
}

bool TDirectData::Save(QString& error)
{
    if (!m_text) {
        // A workbook is only ever changed cell by cell inside its own file,
        // never rewritten from the values read here.
        error = QStringLiteral("Unable to save <") + m_file
                + QStringLiteral(">: workbooks are not written by the direct editor");
        return false;
    }
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_changed[r])
            m_lines[r] = DirectCsvRow(m_rows[r], m_separator);
    QString text = m_lines.join(m_lineEnd);
    if (m_finalLineEnd && !m_lines.isEmpty())
        text += m_lineEnd;
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += text.toUtf8();
    return WriteBytesReplacing(m_file, bytes, &error);
}

QList<QPair<int, QString>> TDirectData::EditColumns() const
{
    QList<QPair<int, QString>> columns;
    if (m_rows.isEmpty())
        return columns;
    for (int c = 0; c < m_rows[0].size(); ++c)
        if (!m_rows[0][c].isEmpty() && c != m_multiColumn)
            columns.append({c, m_rows[0][c]});
    return columns;
}

int TDirectData::RowOfCard(int card) const
{
    const int index = m_multiField.isEmpty() ? card : DirectRowIndexOfCard(m_counts, card);
    return index > 0 && index < m_rows.size() ? index : -1;
}

QString TDirectData::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows[row].value(column);
}

bool TDirectData::SetCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || Cell(row, column) == text)
        return false;
    QStringList& cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    if (m_text)
        m_changed[row] = true;
    return true;
}

void TDirectData::InsertRow(int at, const QStringList& cells)
{
    m_rows.insert(at, cells);
    if (m_text) {
        m_lines.insert(at, QString());
        m_changed.insert(at, true);
    }
}

void TDirectData::RemoveRow(int row)
{
    m_rows.removeAt(row);
    if (m_text) {
        m_lines.removeAt(row);
        m_changed.removeAt(row);
    }
    if (HasMultiColumn() && row - 1 < m_counts.size())
        m_counts.removeAt(row - 1);
}

bool TDirectData::AddCard(int card)
{
    if (HasMultiColumn()) {
        const int row = DirectRowIndexOfCard(m_counts, card);
        bool whole = false;
        const int count = DirectCountOf(Cell(row, m_multiColumn), &whole);
        if (row <= 0 || row >= m_rows.size() || !whole)
            return false;
        m_counts[row - 1] = count + 1;
        SetCell(row, m_multiColumn, QString::number(count + 1));
        return true;
    }
    const int row = RowOfCard(card);
    if (row < 0)
        return false;
    InsertRow(row + 1, m_rows[row]);
    return true;
}

TDirectData::TDeleteStep TDirectData::DeleteCard(int card)
{
    if (!HasMultiColumn())
        return TDeleteStep::AskToRemoveRow;
    const int row = DirectRowIndexOfCard(m_counts, card);
    bool whole = false;
    const int count = DirectCountOf(Cell(row, m_multiColumn), &whole);
    if (row <= 0 || row >= m_rows.size() || !whole || count < 1)
        return TDeleteStep::Nothing;
    if (count == 1)
        return TDeleteStep::AskToRemoveRow;
    m_counts[row - 1] = count - 1;
    SetCell(row, m_multiColumn, QString::number(count - 1));
    return TDeleteStep::CountLowered;
}

int TDirectData::RemoveCardRow(int card)
{
    const int row = RowOfCard(card);
    if (row > 0)
        RemoveRow(row);
    return card > 1 && RowOfCard(card) < 0 ? card - 1 : card;
}
