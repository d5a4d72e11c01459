/*
 * Holds a linked sheet, a separated text file or a workbook, as rows of cells, maps card numbers
 * to those rows and writes edits back into the file. Load fills the rows and, when a count column
 * is found, the copies each row makes; RowOfCard then gives the row index the card edits work on.
 * The lists beside the rows (lines and changed flags for text, cell kinds for a workbook, counts,
 * card rows) have to move with them when a row is inserted or removed. Deleting a row takes two
 * steps: DeleteCard answers that it may go, RemoveCardRow removes it.
 */
#include "labels/DirectSheet.h"

#include "labels/LinkRows.h"
#include "labels/LinkTextFile.h"
#include "platform/PictureFiles.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <numeric>

namespace {

const QString kDirectAddRefused = QStringLiteral("The card cannot be added to");
const QString kDirectDeleteRefused = QStringLiteral("The card's row cannot be deleted from");

// A count cell: a whole number, 0 otherwise.
int DirectCountOf(const QString& text, bool* ok = nullptr)
{
    bool read = false;
    const int n = text.trimmed().toInt(&read);
    // Lets a caller tell a written 0 from a cell that holds no whole number.
    if (ok)
        *ok = read;
    return read ? n : 0;
}

} // namespace

// Walks the counts, taking each row's copies off the card number until nothing is left. counts[0]
// belongs to row 1, below the header. With counts 2, 0, 3, card 3 leaves 1 after the first row,
// passes the zero row and ends at row 3; card 6 still has 1 left and gives 4, one past the last
// row, which RowOfCard turns into -1.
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

bool TDirectData::Load(const QString& file, const QString& sheet, const QString& multiField, QChar separator,
                       QString& error)
{
    m_file = file;
    m_rows.clear();
    m_counts.clear();
    m_book.reset();
    m_kinds.clear();
    m_refusal.clear();
    m_multiColumn = -1;
    m_multiField = multiField.trimmed().toUpper();
    const bool loaded = IsSpreadsheetFile(file) ? LoadWorkbook(sheet, error) : LoadText(separator, error);
    if (!loaded) {
        m_rows.clear();
        return false;
    }
    if (!m_rows.isEmpty() && !m_multiField.isEmpty()) {
        const QStringList& header = m_rows[0];
        // The search runs on after a match, so of several columns with this title the last one
        // counts.
        for (int c = 0; c < header.size(); ++c) {
            if (!header[c].isEmpty() && header[c].toUpper() == m_multiField) {
                m_multiColumn = c;
                m_counts.clear();
                for (int r = 1; r < m_rows.size(); ++r)
                    m_counts << DirectCountOf(Cell(r, c));
            }
        }
    }
    // Without a matching column or any data row, the field name is dropped too, which makes
    // RowIndexOfCard take the card number itself as the row.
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
    if (!m_lines.Read(m_file, error))
        return false;
    // One flag a line, at the same index as its row; Save rewrites the flagged lines alone and
    // leaves the others as they were read.
    m_changed = QList<bool>(m_lines.Lines.size(), false);
    for (const QString& line : m_lines.Lines)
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
    // What is shown is what is written: the cells as the sheet editor reads
    // them, at the rows and columns it writes them to.
    auto book = std::make_unique<TWorkbookSheetEditor>();
    if (!book->Open(m_file, sheet, error))
        return false;
    for (int r = 0; r < book->RowCount(); ++r) {
        QStringList cells;
        QList<TSheetCellKind> kinds;
        for (int c = 0; c < book->ColumnCount(); ++c) {
            const TSheetCell cell = book->Cell(r, c);
            cells << cell.Text;
            kinds << cell.Kind;
        }
        m_rows << cells;
        m_kinds << kinds;
    }
    // Handed over only after a successful open, so m_book stays null after a failure and Save then
    // reports an error.
    m_book = std::move(book);
    return true;
}

bool TDirectData::Save(QString& error)
{
    if (!m_text) {
        // A workbook is only ever changed cell by cell inside its own file,
        // never rewritten from the values read here.
        if (!m_book) {
            error = QStringLiteral("Unable to save <") + m_file + QStringLiteral(">: no sheet of it is open");
            return false;
        }
        // An unchanged workbook is not written and counts as saved.
        return !m_book->Modified() || m_book->Save(error);
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!m_changed[r])
            continue;
        // The list 0, 1, 2 and so on pairs each cell with the column of its own index.
        QList<int> columns(m_rows[r].size());
        std::iota(columns.begin(), columns.end(), 0);
        m_lines.Lines[r] = RewriteLinkLine(m_lines.Lines[r], m_rows[r], columns, m_separator);
    }
    return m_lines.Write(m_file, error);
}

QList<QPair<int, QString>> TDirectData::EditColumns() const
{
    QList<QPair<int, QString>> columns;
    // Titles given through SetCardRows go before the first row. Untitled columns and the count
    // column are left out, but the numbers returned remain those of the sheet.
    const QStringList& titles = !m_titles.isEmpty() ? m_titles : m_rows.value(0);
    for (int c = 0; c < titles.size(); ++c)
        if (!titles[c].isEmpty() && c != m_multiColumn)
            columns.append({c, titles[c]});
    return columns;
}

void TDirectData::SetCardRows(const QList<int>& rows, const QStringList& titles)
{
    m_cardRows = rows;
    m_titles = titles;
}

int TDirectData::RowIndexOfCard(int card) const
{
    // A given card list repeats: with rows 1, 1, 3, card 4 is row 1 again. Cards below 1 have no
    // row.
    if (!m_cardRows.isEmpty())
        return card >= 1 ? m_cardRows[(card - 1) % m_cardRows.size()] : -1;
    return m_multiField.isEmpty() ? card : DirectRowIndexOfCard(m_counts, card);
}

int TDirectData::RowOfCard(int card) const
{
    const int index = RowIndexOfCard(card);
    // The first row is data only when the sheet has no header row.
    const int first = m_titles.isEmpty() ? 1 : 0;
    return index >= first && index < m_rows.size() ? index : -1;
}

QString TDirectData::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows[row].value(column);
}

bool TDirectData::SetCell(int row, int column, const QString& text)
{
    // A column past the end of a short row reads as empty, so writing an empty text there changes
    // nothing and returns false.
    if (row < 0 || row >= m_rows.size() || column < 0 || Cell(row, column) == text)
        return false;
    QStringList& cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    if (m_text)
        m_changed[row] = true;
    if (m_book)
        m_book->SetCellText(row, column, text, m_kinds.value(row).value(column, TSheetCellKind::Empty));
    return true;
}

void TDirectData::AddCardOfRow(int row)
{
    // Right after the last card of the row, as the next build makes it.
    const qsizetype last = m_cardRows.lastIndexOf(row);
    if (last >= 0)
        m_cardRows.insert(last + 1, row);
}

void TDirectData::InsertRow(int at, int copyOf)
{
    // The cards' rows at and past it move one on; the copy's card follows
    // the cards of its row.
    const qsizetype last = m_cardRows.lastIndexOf(copyOf);
    // Raising the values leaves their positions alone, so last still holds. Copying row 2 to 3
    // with card rows 1, 2, 2, 3 gives 1, 2, 2, 4 here and 1, 2, 2, 3, 4 after the insertion.
    for (int& row : m_cardRows)
        if (row >= at)
            ++row;
    if (last >= 0)
        m_cardRows.insert(last + 1, at);
    const QStringList cells = m_rows[copyOf];
    m_rows.insert(at, cells);
    if (m_book) {
        const QList<TSheetCellKind> kinds = m_kinds.value(copyOf);
        m_kinds.insert(at, kinds);
    }
    if (m_text) {
        // The copy is written as its row is.
        const QString line = m_lines.Lines.value(copyOf);
        m_lines.Lines.insert(at, line);
        // The copied line still has its text from before any edit, so a changed row must pass its
        // flag on or Save would write the copy without the edits.
        m_changed.insert(at, m_changed.value(copyOf));
    }
}

void TDirectData::RemoveRow(int row)
{
    // Its cards go; the rows past it move one back.
    m_cardRows.removeAll(row);
    for (int& card : m_cardRows)
        if (card > row)
            --card;
    m_rows.removeAt(row);
    if (m_book)
        m_kinds.removeAt(row);
    if (m_text) {
        m_lines.Lines.removeAt(row);
        m_changed.removeAt(row);
    }
    // Counts start at the first data row, hence the index one lower.
    if (HasMultiColumn() && row >= 1 && row - 1 < m_counts.size())
        m_counts.removeAt(row - 1);
}

// With a count column the row's count goes up by one; otherwise the row is copied below itself.
// False means nothing was added, and m_refusal has a text only when the workbook refused.
bool TDirectData::AddCard(int card)
{
    m_refusal.clear();
    if (HasMultiColumn()) {
        const int row = RowOfCard(card);
        bool whole = false;
        const int count = DirectCountOf(Cell(row, m_multiColumn), &whole);
        if (row < 1 || !whole)
            return false;
        // The count list, the card list and the cell all record the same number of copies, so they
        // change together.
        m_counts[row - 1] = count + 1;
        AddCardOfRow(row);
        SetCell(row, m_multiColumn, QString::number(count + 1));
        return true;
    }
    const int row = RowOfCard(card);
    if (row < 0)
        return false;
    // The workbook goes first because it can refuse; the rows in memory are then still untouched.
    if (m_book && Refuses(kDirectAddRefused, m_book->InsertRow(row + 1, row)))
        return false;
    InsertRow(row + 1, row);
    return true;
}

bool TDirectData::Refuses(const QString& what, const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    m_refusal = what + QStringLiteral(" <") + m_file + QStringLiteral(">. ") + refusal;
    return true;
}

// Lowers a count above 1 at once, but never removes a row itself: for the last copy, or without a
// count column, it checks whether the workbook lets the row go and leaves the removal to
// RemoveCardRow.
TDirectData::TDeleteStep TDirectData::DeleteCard(int card)
{
    m_refusal.clear();
    // Asked only when the row may go.
    const auto askOrRefuse = [this](int row) {
        const QString refusal = m_book && row >= 0 ? m_book->RowMoveRefusal(row) : QString();
        return Refuses(kDirectDeleteRefused, refusal) ? TDeleteStep::Refused : TDeleteStep::AskToRemoveRow;
    };
    if (!HasMultiColumn())
        return askOrRefuse(RowOfCard(card));
    const int row = RowOfCard(card);
    bool whole = false;
    const int count = DirectCountOf(Cell(row, m_multiColumn), &whole);
    // A missing row, an unreadable count or a count of 0 leaves no copy to take away.
    if (row < 1 || !whole || count < 1)
        return TDeleteStep::Nothing;
    if (count == 1)
        return askOrRefuse(row);
    m_counts[row - 1] = count - 1;
    if (const qsizetype last = m_cardRows.lastIndexOf(row); last >= 0)
        m_cardRows.removeAt(last);
    SetCell(row, m_multiColumn, QString::number(count - 1));
    return TDeleteStep::CountLowered;
}

// Returns the card to go on with: the same number if the removal was refused or another card has
// moved up into its place, one less if the last card went. With three plain rows, removing card 3
// gives 2, while removing card 1 gives 1.
int TDirectData::RemoveCardRow(int card)
{
    m_refusal.clear();
    const int row = RowOfCard(card);
    if (row >= 0 && m_book && Refuses(kDirectDeleteRefused, m_book->RemoveRow(row)))
        return card;
    if (row >= 0)
        RemoveRow(row);
    return card > 1 && RowOfCard(card) < 0 ? card - 1 : card;
}
