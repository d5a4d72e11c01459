// The readers behind the LINK pass: one per kind of source (text and CSV
// files, workbooks, old binary workbooks, databases), each turning a sheet
// into text rows whose cells are joined by one separator, the first row
// holding the column names.
#pragma once

#include "deck/DeckLinkOptions.h"
#include "deck/DeckSettings.h"
#include "toolkit/CardRange.h"

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TDeck;
class TDeckScript;

// Bounds of a linked source: most fields (columns, as many as a workbook
// sheet has), most rows (a card each and the header) and most cells a
// sheet's used range may span. A source beyond them is refused.
inline constexpr int kMaxLinkFields = 16384;
inline constexpr qint64 kMaxLinkRows = qint64(kMaxExpandedCards) + 1;
inline constexpr qint64 kMaxLinkCells = 20000000;
// Most cells the sheets of an old binary workbook (.xls) may claim, all
// together: its reader sets aside every claimed cell (16 bytes each) when it
// opens the file, whatever the file holds.
inline constexpr qint64 kMaxXlsClaimedCells = qint64(8) << 20;
// Most bytes one part of a workbook archive, and all parts, unpack to.
inline constexpr qint64 kMaxWorkbookPartBytes = qint64(256) << 20;
inline constexpr qint64 kMaxWorkbookBytes = qint64(512) << 20;

// Databases: most time a query of a LINK may take, and most bytes of one
// cell it may hand back.
inline constexpr int kLinkQueryTimeLimitMs = 30000;
inline constexpr qint64 kMaxLinkCellBytes = qint64(16) << 20;

// What the deck's LINK switches say about reading a source (the settings
// the script keeps), and what a reader is told besides.
struct TLinkReadOptions : TLinkReadSettings {
    TLinkReadOptions() = default;
    TLinkReadOptions(const TLinkReadSettings& settings, const THtmlTags& styles)
        : TLinkReadSettings(settings), Styles(styles)
    {
    }

    THtmlTags Styles = DefaultHtmlTags();
    QList<QPair<QString, QString>> Replacements; // LINKREP, in order
    bool DecodeLt = true;
    bool DecodeGt = true;
    // Workbooks: the LINKCOLOR cell properties are read too.
    bool CellProperties = false;
    // Databases: most time a query may take, most rows it may give, and a
    // test the reader asks now and then whether to stop (the user
    // cancelled); empty: never.
    int QueryTimeLimitMs = kLinkQueryTimeLimitMs;
    qint64 QueryRowLimit = kMaxExpandedCards; // rows after the header
    std::function<bool()> Cancelled;

    // The deck script's settings and its HTML tag set.
    static TLinkReadOptions FromScript(const TDeckScript& script);
    static TLinkReadOptions FromDeck(const TDeck& deck);
};

// The cell-property lists LINKCOLOR reads, one tab-joined row per sheet row:
// font colour, background colour ("#RRGGBB"), font name, font size.
enum TLinkColorMode { kColorFont, kColorBack, kColorName, kColorSize };

struct TLinkTable {
    QStringList Rows;
    QChar Separator = QLatin1Char('\t');
    std::array<QStringList, 4> Properties;
};

class TLinkReader {
public:
    virtual ~TLinkReader() = default;
    // The rows of the sheet (a name, a query, or empty for the first);
    // false with a message when the source cannot be read.
    virtual bool Read(const QString& file, const QString& sheet, TLinkTable& table, QString& error) = 0;
    // The sheet names of a workbook, in order; empty for other sources.
    virtual QStringList SheetNames(const QString& /*file*/) { return {}; }
};

// The reader for a file by its extension: .xlsx .xlsm .ods workbooks,
// .xls binary workbooks, .conn database links, anything else text.
std::unique_ptr<TLinkReader> LinkReaderFor(const QString& file, const TLinkReadOptions& options);

// The column names of a linked source, read as the LINK pass would read it
// with the deck's link settings, added to names unless there already (any
// case). Nothing for a missing or unreadable file.
void ReadLinkFieldNames(const TDeckScript& script, const QString& file, const QString& sheet, QStringList& names);

// Readers, for the factory and the tests.
std::unique_ptr<TLinkReader> MakeTextLinkReader(const TLinkReadOptions& options);
std::unique_ptr<TLinkReader> MakeWorkbookLinkReader(const TLinkReadOptions& options);
std::unique_ptr<TLinkReader> MakeXlsLinkReader(const TLinkReadOptions& options);
std::unique_ptr<TLinkReader> MakeDatabaseLinkReader(const TLinkReadOptions& options);

// Text lines as rows: every LINKENCCSV character written as its code.
void TextLinesToTable(const QStringList& lines, const TLinkReadOptions& options, TLinkTable& table);

// A workbook or database cell made a parameter: tabs become the LINKTAB
// text, the LINKREP pairs apply, line feeds become the LINKNEW text and the
// escape set and LINKENCODE characters become codes.
QString WorkbookCellText(QString text, const TLinkReadOptions& options);

// A number cell as text: general form with "." whatever the locale.
QString NumberCellText(double value);
