// One sheet of an .xlsx, .xlsm or .ods workbook as its file holds it, and
// the file written again with the sheet's rows as they were edited: the
// cells are read from the sheet's own XML, and writing rewrites only the
// rows that changed inside that one zip entry (the sheet's part, or
// content.xml). Every other entry is copied as it is stored, so formatting,
// charts, macros and anything else this code does not understand survive
// unchanged. The new file goes to a temporary file in the same folder and
// replaces the old one only when complete. The editing of the cells is
// TWorkbookSheetEditor's.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

enum class TSheetCellKind { Empty, Text, Number, Percentage, Currency, Date, Time, DateTime, Boolean };

struct TSheetCell {
    TSheetCellKind Kind = TSheetCellKind::Empty;
    // As shown and typed: numbers with ".", "25%", dates "2024-03-05",
    // times "14:30:00", Booleans "TRUE"/"FALSE".
    QString Text;
    bool Formula = false;
};

// The most rows and columns a sheet holds.
inline constexpr qint64 kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// The sheet's rows as edited, and where each came from: what a write puts
// into the file.
struct TSheetRows {
    QList<QList<TSheetCell>> Rows;
    int Columns = 0;
    QList<int> Origin;      // per row: its row in the file, -1 when inserted
    QList<QSet<int>> Dirty; // per row: the columns given new values
    QList<int> Template;    // per inserted row: the row of the file it copies, -1 none
    int FileRows = 0;       // rows of the grid as read
    bool Modified = false;
};

class TWorkbookSheetFile {
public:
    TWorkbookSheetFile();
    ~TWorkbookSheetFile();

    // Reads the sheet named sheetName (any case, the last match) or the
    // first sheet: its rows, each as long as the widest, every one of them
    // from the file. False with the reason otherwise.
    bool Read(const QString& fileName, const QString& sheetName, QString& reason);
    bool IsOpen() const;
    QString FileName() const;
    QString SheetName() const;
    QStringList SheetNames() const;
    TSheetRows& Rows();
    const TSheetRows& Rows() const;

    // An empty text, or why rows cannot move on this sheet (formulas, merged
    // cells, tables, names or other ranges that refer to rows at or below).
    QString RowMoveRefusal(int row) const;

    // Writes the rows into the file; false with a message when it could not
    // be written (the old file then untouched), also when another program
    // changed the sheet or its texts since they were read. The rows are then
    // the file's, every one from it.
    bool Write(QString& error);

    // The cell a text makes when read as the kind (a text that does not read
    // so makes a text cell).
    static TSheetCell CellOfText(const QString& text, TSheetCellKind kind);

    // Days since 1899-12-30 (or since 1904-01-01 for a 1904 workbook) and
    // back, as workbooks count dates.
    static double SerialOf(const QDateTime& moment, bool base1904 = false);
    static QDateTime DateTimeOfSerial(double serial, bool base1904 = false);

    struct TState;

private:
    std::unique_ptr<TState> m;
};
