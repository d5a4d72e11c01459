// What the direct data editor edits: the rows of one sheet of the linked
// file (row 0 the header, then one data row per card), the card-to-row
// mapping when a LINKMULTI column gives each row's number of cards, and the
// row changes of "Add card" and "Delete card". No window here: the editor
// window shows and types, this decides and saves.
//
// A workbook's sheet is read and written through the same sheet editor, so
// row r and column c shown here are row r + 1 and column c + 1 of the sheet
// itself, as the LINK pass reads them (it keeps empty rows, and starts at
// the sheet's first row and column). Only the cells typed into are written.
#pragma once

#include "labels/LinkTextFile.h"
#include "labels/WorkbookSheetEditor.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// The row (0 the header) that holds card n when data row r holds counts[r-1]
// consecutive cards: one past the last row when the counts run out first,
// 0 when there are no counts.
int DirectRowIndexOfCard(const QList<int>& counts, int card);

class TDirectData {
public:
    // Loads the sheet (empty: the first) of a linked text, CSV or workbook
    // file. multiField, compared in upper case with the header, names the
    // LINKMULTI column; it is dropped when the sheet has no such column or
    // no data rows. False with a message when the file cannot be read.
    bool Load(const QString& file, const QString& sheet, const QString& multiField, QChar separator,
              QString& error);
    // Writes the changed rows back (text files: every other line as it was;
    // workbooks: the changed cells and rows of the sheet, every other part
    // of the file as it was); false with a message when it cannot.
    bool Save(QString& error);

    QString FileName() const { return m_file; }
    QChar Separator() const { return m_separator; }
    // Upper case; empty without LINKMULTI.
    QString MultiField() const { return m_multiField; }
    bool HasMultiColumn() const { return m_multiColumn >= 0; }
    const QList<int>& Counts() const { return m_counts; }
    int RowCount() const { return int(m_rows.size()); }

    // The header cells an edit is made for: every non-empty one but the
    // LINKMULTI column, as (column, title).
    QList<QPair<int, QString>> EditColumns() const;

    // The rows the LINK pass read the cards from (each card's row of the
    // sheet, -1 where no single row made it; card n takes entry n - 1, the
    // list repeating as the deck's values do) and, for a sheet it read
    // without a header row, the titles of its columns. Empty rows: card n
    // is row n (or the row LINKMULTI's counts give).
    void SetCardRows(const QList<int>& rows, const QStringList& titles);
    bool KnowsCardRows() const { return !m_cardRows.isEmpty(); }

    // The row of card n; -1 when the sheet has no such data row.
    int RowOfCard(int card) const;
    // Empty for a cell the row lacks.
    QString Cell(int row, int column) const;
    // True when the cell's text changed (a missing cell is added).
    bool SetCell(int row, int column, const QString& text);

    // "Add card" on card n: one more copy of its row (LINKMULTI), or a copy
    // of its row right after it. True when something changed; false with
    // Refusal() when the sheet keeps its rows where they are.
    bool AddCard(int card);

    enum class TDeleteStep { Nothing, CountLowered, AskToRemoveRow, Refused };
    // "Delete card" on card n: one copy less of its row when it has several;
    // otherwise the row itself goes, after the user's yes (Refused, with
    // Refusal(), when the sheet keeps its rows where they are).
    TDeleteStep DeleteCard(int card);
    // The row of card n removed (nothing without one); the card to show
    // afterwards: one back when card n has no row any more.
    int RemoveCardRow(int card);
    // Why the last row change was refused, naming the file; empty when it
    // was not.
    QString Refusal() const { return m_refusal; }

private:
    bool LoadText(QChar separator, QString& error);
    bool LoadWorkbook(const QString& sheet, QString& error);
    void InsertRow(int at, int copyOf);
    // One more card of the row, after its last one (when the cards' rows
    // are known).
    void AddCardOfRow(int row);
    void RemoveRow(int row);
    // Keeps the sheet's refusal (when there is one) after what was refused,
    // naming the file; true when there was one.
    bool Refuses(const QString& what, const QString& refusal);

    // The row of card n as RowOfCard finds it, before it is checked
    // against the sheet.
    int RowIndexOfCard(int card) const;

    QString m_file;
    QList<int> m_cardRows;
    QStringList m_titles; // a sheet without a header row: the LINK's names
    QString m_multiField;
    int m_multiColumn = -1;
    QList<int> m_counts;
    QList<QStringList> m_rows;
    QString m_refusal;
    // Workbooks: the sheet, and each cell's kind as loaded, which typed text
    // is read as (a half-typed date does not make the cell a text).
    std::unique_ptr<TWorkbookSheetEditor> m_book;
    QList<QList<TSheetCellKind>> m_kinds;
    // Text files: each row's line as read, kept for rows not changed.
    bool m_text = false;
    QChar m_separator = QLatin1Char(',');
    TLinkTextFile m_lines;
    QList<bool> m_changed;
};
