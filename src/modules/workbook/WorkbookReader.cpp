// The workbook readers: .xlsx, .xlsm and .ods through liborcus's document
// model, .xls through freexl. A sheet becomes tab-joined rows of cells made
// parameters; with LINKUNI text cells from the second row on carry their
// styles as tags and characters from 128 up as "&#x..;" codes.
#include "labels/LinkReader.h"
#include "labels/WorkbookFiles.h"
#include "labels/WorkbookLibrary.h"
#include "modules/workbook/XlsClaims.h"
#include "labels/XlsxWriter.h"
#include "modules/workbook/WorkbookCells.h"
#include "platform/PictureFiles.h"
#include "platform/ZipHelpers.h"
#include "toolkit/LabelLists.h"

#include <freexl.h>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/shared_strings.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <QFile>

#include <exception>

namespace ss = orcus::spreadsheet;

namespace {

// The length is passed on because a string_view need not end in a null byte.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Two hex digits per channel, padded with zero, so red 255, green 10, blue 0 gives "#FF0A00".
// Alpha is left out, so colours that differ in alpha alone compare equal as text.
QString ColorText(const ss::color_t& color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red, 2, 16, QLatin1Char('0'))
        .arg(color.green, 2, 16, QLatin1Char('0'))
        .arg(color.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The index of the sheet named name (any case, the last when several), the
// first sheet for an empty name; -1 when none matches.
int FindSheet(const QStringList& names, const QString& name)
{
    if (name.isEmpty())
        return names.isEmpty() ? -1 : 0;
    int found = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

// A workbook as liborcus loads it, with the cells noted on the way.
struct TLoadedWorkbook {
    // The size is the largest sheet .xlsx allows: 1048576 rows by 16384 columns. Doc must stay
    // declared before Factory: members are destroyed in reverse order, so the factory goes before
    // the document it was built on.
    ss::document Doc{ss::range_size_t{1048576, 16384}};
    std::unique_ptr<TCellRecordingFactory> Factory;
};

// The used range of a sheet from its first row and column, and the cells
// in it that hold something, row by row.
struct TSheetCells {
    // Counts from row 0 and column 0, not from the first filled cell; both stay 0 for an empty
    // sheet.
    ss::row_t Rows = 0;
    ss::col_t Columns = 0;
    // Must be sorted by row, since the readers go through it once with a single cursor. It may
    // name cells that turn out to be empty.
    std::vector<std::pair<std::int32_t, std::int32_t>> Cells;
};

// Why the loader failed: the loader's own text, or, for the exceptions
// that carry none, what is wrong with the archive.
QString ReasonOf(const std::exception& e, const QString& file)
{
    const QString what = QString::fromUtf8(e.what()).trimmed();
    if (!what.isEmpty())
        return what;
    // The checks go from the whole to the part: no zip at all, then a zip without the main part of
    // its format, and what remains is put down to damage.
    QStringList names;
    if (!ZipEntryNames(file, names))
        return QStringLiteral("the file is no zip archive, as a workbook is");
    const QString part = IsOdsFile(file) ? QStringLiteral("content.xml") : QStringLiteral("xl/workbook.xml");
    if (!names.contains(part, Qt::CaseInsensitive))
        return QStringLiteral("the archive holds no part <") + part + QLatin1Char('>');
    return QStringLiteral("a part of the archive is damaged");
}

// The cells of the sheet; false with a message naming the file when its
// used range is larger than a link may read.
bool SheetCells(const TLoadedWorkbook& book, ss::sheet_t index, const QString& file, TSheetCells& cells,
                QString& error)
{
    const ss::sheet& sheet = *book.Doc.get_sheet(index);
    const ixion::abs_range_t range = sheet.get_data_range();
    // A sheet without data is no error. The counts stay at 0, so the caller must pass in a fresh
    // TSheetCells.
    if (!range.valid())
        return true;
    // The last row and column count from 0, hence the + 1, and blank leading rows and columns are
    // included: a sheet with just C5 filled (row 4, column 2) spans 5 rows and 3 columns.
    const qint64 rows = qint64(range.last.row) + 1;
    const qint64 columns = qint64(range.last.column) + 1;
    // The product needs its own test, since rows and columns can each be within bounds while the
    // area is not. It is 64-bit: a full sheet of 1048576 by 16384 is 17179869184 cells, too many
    // for 32 bits.
    if (rows > kMaxLinkRows || columns > kMaxLinkFields || rows * columns > kMaxLinkCells) {
        error = QStringLiteral("The sheet <") + FromUtf8(book.Doc.get_sheet_name(index)) + QStringLiteral("> of <")
            + file + QStringLiteral("> spans ") + QString::number(rows) + QStringLiteral(" rows and ")
            + QString::number(columns) + QStringLiteral(" columns, more than a link reads (at most ")
            + QString::number(kMaxLinkRows) + QStringLiteral(" rows, ") + QString::number(kMaxLinkFields)
            + QStringLiteral(" columns and ") + QString::number(kMaxLinkCells) + QStringLiteral(" cells)");
        return false;
    }
    cells.Rows = ss::row_t(rows);
    cells.Columns = ss::col_t(columns);
    if (book.Factory && book.Factory->Complete()) {
        cells.Cells = book.Factory->Cells(index);
        // A noted cell can lie outside the used range, for instance one that was given a position
        // but no content. Such a column would index past the end of the readers' row lists, which
        // have just Columns entries.
        std::erase_if(cells.Cells, [&](const auto& cell) { return cell.first >= rows || cell.second >= columns; });
        // Every cell that holds something must have been noted; should the
        // loader have filled one another way, the whole range is walked.
        const ixion::abs_range_t whole(index, 0, 0, ixion::row_t(rows), ixion::col_t(columns));
        const qint64 empty = qint64(book.Doc.get_model_context().count_range(whole, ixion::value_empty));
        // With 10 rows, 4 columns and 25 empty cells, 15 cells hold something, so at least 15
        // notes are needed. There may be more, as a note can belong to a cell that ended up empty.
        if (qint64(cells.Cells.size()) >= rows * columns - empty)
            return true;
    }
    // Used when the notes are incomplete or too few. The area passed the limit test above, which
    // bounds the memory reserved here, and the loops give the same row-by-row order as the notes.
    cells.Cells.clear();
    cells.Cells.reserve(size_t(rows * columns));
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t col = 0; col < columns; ++col)
            cells.Cells.emplace_back(row, col);
    return true;
}

// Keeps nothing between calls but its options: Read and SheetNames each load the file anew. Load
// is static so that ReadSheets can share it without any options.
class TWorkbookLinkReader : public TLinkReader {
public:
    explicit TWorkbookLinkReader(const TLinkReadOptions& options) : m_options(options) {}

    bool Read(const QString& file, const QString& sheetName, TLinkTable& table, QString& error) override
    {
        table.Separator = QLatin1Char('\t');
        TLoadedWorkbook book;
        if (!Load(file, book, error))
            return false;
        const ss::document& doc = book.Doc;
        QStringList names;
        // Names are collected in sheet order, so the position FindSheet returns is also the
        // document's sheet index.
        for (size_t i = 0; i < doc.get_sheet_count(); ++i)
            names << FromUtf8(doc.get_sheet_name(ss::sheet_t(i)));
        const int index = FindSheet(names, sheetName);
        if (index < 0)
            return true; // no such sheet: no rows
        TSheetCells cells;
        if (!SheetCells(book, ss::sheet_t(index), file, cells, error))
            return false;
        const ss::sheet& sheet = *doc.get_sheet(ss::sheet_t(index));
        const ixion::model_context& cxt = doc.get_model_context();
        const ss::styles& styles = doc.get_styles();
        // Looks up a cell's font and fill through its format number. Both are reset first and stay
        // null when the cell has no format, so callers must test them before use.
        auto formatOf = [&](ss::row_t row, ss::col_t col, const ss::font_t*& font, const ss::fill_t*& fill) {
            font = nullptr;
            fill = nullptr;
            if (const ss::cell_format_t* format = styles.get_cell_format(sheet.get_cell_format(row, col))) {
                font = styles.get_font(format->font);
                fill = styles.get_fill(format->fill);
            }
        };
        table.Rows.reserve(cells.Rows);
        // One cursor serves all rows: each row takes its own cells and leaves the cursor at the
        // first cell of a later one. For cells (0,1) and (2,0), row 0 takes the first, row 1 none
        // and row 2 the second.
        size_t next = 0;
        for (ss::row_t row = 0; row < cells.Rows; ++row) {
            // Starts with one empty text per column, so cells that are not listed still hold their
            // place. With 4 columns and only column 2 filled, the row is two tabs, the text and
            // one more tab.
            QStringList texts(cells.Columns);
            for (; next < cells.Cells.size() && cells.Cells[next].first == row; ++next) {
                const ss::col_t col = cells.Cells[next].second;
                const ss::font_t* font = nullptr;
                const ss::fill_t* fill = nullptr;
                formatOf(row, col, font, fill);
                const ixion::abs_address_t address(ss::sheet_t(index), row, col);
                // The first row is taken as the header: row > 0 is false there, which keeps style
                // tags out of the field names.
                texts[col] = WorkbookCellText(CellText(doc, sheet, cxt, address, font, row > 0), m_options);
            }
            table.Rows << texts.join(QLatin1Char('\t'));
            if (!m_options.CellProperties)
                continue;
            std::array<QStringList, 4> props;
            // Walks every column, not just the listed cells, because an empty cell can still have
            // a font or a background, and the property rows must have as many fields as the text
            // row.
            for (ss::col_t col = 0; col < cells.Columns; ++col) {
                const ss::font_t* font = nullptr;
                const ss::fill_t* fill = nullptr;
                formatOf(row, col, font, fill);
                props[kColorFont] << (font ? ColorText(font->color) : QStringLiteral("#000000"));
                // In a solid fill the pattern's foreground colour is the one that covers the cell,
                // so that is what becomes the background. Cells with another pattern or no fill
                // count as white.
                props[kColorBack] << (fill && fill->pattern_type == ss::fill_pattern_t::solid
                                          ? ColorText(fill->fg_color)
                                          : QStringLiteral("#FFFFFF"));
                props[kColorName] << (font ? FromUtf8(font->name) : QString());
                // The size is cut to a whole number: 10.5 becomes "10".
                props[kColorSize] << (font ? QString::number(qint64(font->size)) : QString());
            }
            // Relies on the four kColor constants being the indexes 0 to 3, in both props and
            // table.Properties.
            for (int m = 0; m < 4; ++m)
                table.Properties[size_t(m)] << props[size_t(m)].join(QLatin1Char('\t'));
        }
        return true;
    }

    // The reason for a failed load is dropped here, so the caller sees an unreadable workbook as
    // an empty list.
    QStringList SheetNames(const QString& file) override
    {
        TLoadedWorkbook book;
        QString error;
        QStringList names;
        if (Load(file, book, error))
            for (size_t i = 0; i < book.Doc.get_sheet_count(); ++i)
                names << FromUtf8(book.Doc.get_sheet_name(ss::sheet_t(i)));
        return names;
    }

    static bool Load(const QString& file, TLoadedWorkbook& book, QString& error)
    {
        // A workbook is a zip archive of XML parts, each inflated whole by
        // the loader: parts beyond the bound are refused before it runs.
        QString reason;
        if (!ZipEntriesWithin(file, kMaxWorkbookPartBytes, kMaxWorkbookBytes, &reason)) {
            error = QStringLiteral("Unable to read workbook <") + file + QStringLiteral(">: ") + reason;
            return false;
        }
        try {
            // The factory must exist before the loader, which fills book.Doc through it. It stays
            // in the book because SheetCells asks it for the noted cells later.
            book.Factory = std::make_unique<TCellRecordingFactory>(book.Doc);
            const std::string path = QFile::encodeName(file).toStdString();
            if (IsOdsFile(file)) {
                orcus::orcus_ods loader(book.Factory.get());
                loader.read_file(path);
            } else {
                orcus::orcus_xlsx loader(book.Factory.get());
                loader.read_file(path);
            }
            return true;
        } catch (const std::exception& e) {
            // Exceptions end here and become a false return with a message. The book may be partly
            // filled by then and must not be read.
            error = QStringLiteral("Unable to read workbook <") + file + QStringLiteral(">: ") + ReasonOf(e, file);
            return false;
        }
    }

private:
    QString CellText(const ss::document& doc, const ss::sheet& sheet, const ixion::model_context& cxt,
                     const ixion::abs_address_t& address, const ss::font_t* font, bool styled) const
    {
        switch (cxt.get_celltype(address)) {
        case ixion::celltype_t::numeric:
            return NumberCellText(cxt.get_numeric_value(address));
        case ixion::celltype_t::boolean:
            return cxt.get_boolean_value(address) ? m_options.TrueWord : m_options.FalseWord;
        case ixion::celltype_t::formula: {
            // A formula cell gives its result, not its text. Numbers are formatted like plain
            // numeric cells, and results other than numbers and strings, such as errors, leave the
            // cell empty.
            const ixion::formula_result result = cxt.get_formula_result(address);
            if (result.get_type() == ixion::formula_result::result_type::value)
                return NumberCellText(result.get_value());
            // A computed string has no format runs, so just the cell's own font can style it.
            if (result.get_type() == ixion::formula_result::result_type::string)
                return Styled(QString::fromStdString(result.get_string()), std::string(), nullptr, font, styled);
            return QString();
        }
        case ixion::celltype_t::string: {
            const std::string_view text = cxt.get_string_value(address);
            const ss::format_runs_t* runs = nullptr;
            // Runs belong to the shared string, so they are found by the cell's string number, not
            // by its address.
            if (const auto* strings = doc.get_shared_strings())
                runs = strings->get_format_runs(sheet.get_string_identifier(address.row, address.column));
            // The UTF-8 copy is made only when there are runs, because their positions are byte
            // offsets into it and cannot be applied to the QString.
            return Styled(FromUtf8(text), runs ? std::string(text) : std::string(), runs, font, styled);
        }
        default:
            return QString();
        }
    }

    // The text with its runs' and its cell's styles as tags (LINKUNI on,
    // rows after the header), then characters from 128 up as codes.
    QString Styled(const QString& plain, const std::string& utf8, const ss::format_runs_t* runs,
                   const ss::font_t* font, bool styled) const
    {
        if (!m_options.Uni)
            return plain;
        if (!styled || plain.isEmpty())
            return WideToHtmlEntities(plain);
        const THtmlTags& tags = m_options.Styles;
        QString text;
        // Marks where the part styled by the cell's own bold ends, in QString characters. Without
        // runs that is the whole text; with runs it is the text before the first one, as each run
        // says for itself whether it is bold.
        qsizetype firstRunStart = plain.size();
        if (runs && !runs->empty()) {
            for (size_t r = 0; r < runs->size(); ++r) {
                const ss::format_run& run = (*runs)[r];
                // A run lasts until the next one starts, the last until the end of the text: in
                // "Red wine", runs at 0 and 4 give "Red " and "wine".
                const size_t end = r + 1 < runs->size() ? (*runs)[r + 1].pos : utf8.size();
                if (run.pos > utf8.size())
                    break;
                const QString piece = QString::fromUtf8(utf8.data() + run.pos, qsizetype(qMin(end, utf8.size()) - run.pos));
                // Converts the byte offset to a character count: when one "é" (two bytes in UTF-8)
                // precedes the run, offset 2 becomes 1.
                if (r == 0)
                    firstRunStart = QString::fromUtf8(utf8.data(), qsizetype(run.pos)).size();
                // Collects what sets the run's font apart from the cell's, in the order name,
                // size, colour. A 12 point run in a 10 point cell of the same font and colour
                // gives "12", and the piece becomes <12>piece</12>.
                QString differ;
                if (m_options.Font && font) {
                    if (!run.font.empty() && run.font != font->name)
                        differ += FromUtf8(run.font);
                    if (run.font_size > 0 && qint64(run.font_size) != qint64(font->size))
                        differ += QString::number(qint64(run.font_size));
                    // A run colour with alpha 0 is taken as no colour of its own.
                    if (ColorText(run.color) != ColorText(font->color) && run.color.alpha != 0)
                        differ += ColorText(run.color);
                }
                if (!differ.isEmpty()) {
                    text += QLatin1Char('<') + differ + QLatin1Char('>') + piece + QStringLiteral("</") + differ +
                            QLatin1Char('>');
                    // A run tagged by its font gets no bold or italic tags besides.
                    continue;
                }
                QString open;
                QString close;
                // The tags come in pairs, opening at the even index and closing at the odd one: 0
                // and 1 bold, 2 and 3 italic, 4 and 5 underline, 6 and 7 strikethrough.
                if (run.bold) {
                    open += tags[0];
                    close += tags[1];
                }
                if (run.italic) {
                    open += tags[2];
                    close += tags[3];
                }
                text += open + piece + close;
            }
            // The loop adds only the runs' pieces, so the unformatted text before the first run is
            // put back here. Were it missing, a cell whose first run starts at 4 would lose its
            // first four characters.
            text = plain.left(firstRunStart) + text;
        } else {
            text = plain;
        }
        if (font) {
            // Bold has to come first: firstRunStart counts from the start of the text, and a tag
            // put in front would shift it. The styles below wrap the whole text, so underline ends
            // up outermost and bold innermost.
            if (font->bold)
                text = tags[0] + text.left(firstRunStart) + tags[1] + text.mid(firstRunStart);
            if (font->italic)
                text = tags[2] + text + tags[3];
            if (font->strikethrough_style != ss::strikethrough_style_t::none)
                text = tags[6] + text + tags[7];
            if (font->underline_style != ss::underline_t::none)
                text = tags[4] + text + tags[5];
        }
        // Codes are made last because each is longer than the character it replaces, which would
        // upset the positions used above.
        return WideToHtmlEntities(text);
    }

    TLinkReadOptions m_options;
};

// Old binary workbooks through freexl: values only (no styles).
class TXlsLinkReader : public TLinkReader {
public:
    explicit TXlsLinkReader(const TLinkReadOptions& options) : m_options(options) {}

    bool Read(const QString& file, const QString& sheetName, TLinkTable& table, QString& error) override
    {
        table.Separator = QLatin1Char('\t');
        const void* handle = nullptr;
        // The claimed size is checked before freexl sees the file, as the memory is taken during
        // the open itself.
        error = Refusal(file);
        if (!error.isEmpty())
            return false;
        if (freexl_open(QFile::encodeName(file).constData(), &handle) != FREEXL_OK) {
            // A failed open can still leave a handle behind, which has to be closed as well.
            if (handle)
                freexl_close(handle);
            error = Unreadable(file);
            return false;
        }
        const int index = FindSheet(Names(handle), sheetName);
        // Both stay 0 when no sheet matches or freexl cannot select or measure it; the read then
        // succeeds without rows.
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (index >= 0 && freexl_select_active_worksheet(handle, (unsigned short)index) == FREEXL_OK &&
            freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
            // Rows are widened to 64 bits before the multiplication, so the product cannot wrap
            // around and slip under the limit.
            if (qint64(rows) > kMaxLinkRows || columns > kMaxLinkFields || qint64(rows) * columns > kMaxLinkCells) {
                freexl_close(handle);
                error = QStringLiteral("The sheet of <") + file + QStringLiteral("> spans ") + QString::number(rows)
                    + QStringLiteral(" rows and ") + QString::number(columns)
                    + QStringLiteral(" columns, more than a link reads");
                return false;
            }
            for (unsigned int r = 0; r < rows; ++r) {
                QStringList cells;
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue value;
                    QString text;
                    // A cell that cannot be read stays an empty text but is still added, so later
                    // cells keep their columns.
                    if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK) {
                        switch (value.type) {
                        case FREEXL_CELL_INT:
                            text = QString::number(value.value.int_value);
                            break;
                        case FREEXL_CELL_DOUBLE:
                            text = NumberCellText(value.value.double_value);
                            break;
                        case FREEXL_CELL_NULL:
                            break;
                        // The remaining types, texts and dates among them, are handed over by
                        // freexl as strings.
                        default:
                            text = QString::fromUtf8(value.value.text_value);
                        }
                    }
                    if (m_options.Uni)
                        text = WideToHtmlEntities(text);
                    cells << WorkbookCellText(text, m_options);
                }
                table.Rows << cells.join(QLatin1Char('\t'));
            }
        }
        freexl_close(handle);
        return true;
    }

    QStringList SheetNames(const QString& file) override
    {
        const void* handle = nullptr;
        QStringList names;
        // The refusal test stands first, so a refused file is never opened. The handle is then
        // still null, which the test before closing relies on.
        if (Refusal(file).isEmpty() && freexl_open(QFile::encodeName(file).constData(), &handle) == FREEXL_OK)
            names = Names(handle);
        if (handle)
            freexl_close(handle);
        return names;
    }

private:
    static QString Unreadable(const QString& file)
    {
        return QStringLiteral("Unable to read workbook <") + file
            + QStringLiteral(">: the file is no readable .xls workbook");
    }

    // Why the file is not given to freexl, which sets aside every cell its
    // sheets claim as it opens it; empty when it may be.
    static QString Refusal(const QString& file)
    {
        // A negative count means that the claims could not be read, so it is tested before the
        // limit, which it would otherwise pass. A count equal to the limit is still accepted.
        const qint64 claimed = XlsClaimedCells(file);
        if (claimed < 0)
            return Unreadable(file);
        if (claimed > kMaxXlsClaimedCells)
            return QStringLiteral("The sheets of <") + file + QStringLiteral("> claim ") + QString::number(claimed)
                + QStringLiteral(" cells, more than a link reads");
        return QString();
    }

    static QStringList Names(const void* handle)
    {
        unsigned int count = 0;
        QStringList names;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            return names;
        // The bound of 65535 keeps the index within the unsigned short that freexl takes.
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* name = nullptr;
            freexl_get_worksheet_name(handle, (unsigned short)i, &name);
            // A sheet whose name cannot be fetched is listed with an empty name. Leaving it out
            // would shift the sheets after it, and Read selects a sheet by its place in this list.
            names << QString::fromUtf8(name ? name : "");
        }
        return names;
    }

    TLinkReadOptions m_options;
};

std::unique_ptr<TLinkReader> MakeWorkbookReader(const TLinkReadOptions& options)
{
    return std::make_unique<TWorkbookLinkReader>(options);
}

std::unique_ptr<TLinkReader> MakeXlsReader(const TLinkReadOptions& options)
{
    return std::make_unique<TXlsLinkReader>(options);
}

// Reads the sheets of a workbook as plain cells, without tags, codes or link options. A failure at
// a later sheet leaves the earlier ones in the list, so callers must go by the return value.
bool ReadSheets(const QString& fileName, QList<TXlsxSheet>& sheets, QString& error)
{
    sheets.clear();
    TLoadedWorkbook book;
    if (!TWorkbookLinkReader::Load(fileName, book, error))
        return false;
    const ixion::model_context& cxt = book.Doc.get_model_context();
    for (size_t i = 0; i < book.Doc.get_sheet_count(); ++i) {
        TXlsxSheet out{FromUtf8(book.Doc.get_sheet_name(ss::sheet_t(i))), {}};
        TSheetCells cells;
        if (!SheetCells(book, ss::sheet_t(i), fileName, cells, error))
            return false;
        size_t next = 0;
        for (ss::row_t row = 0; row < cells.Rows; ++row) {
            // One blank cell per column, so the rows of a sheet are equally long whatever they
            // hold.
            QList<TXlsxCell> rowCells(cells.Columns);
            for (; next < cells.Cells.size() && cells.Cells[next].first == row; ++next) {
                const ss::col_t col = cells.Cells[next].second;
                const ixion::abs_address_t address(ss::sheet_t(i), row, col);
                TXlsxCell& cell = rowCells[col];
                switch (cxt.get_celltype(address)) {
                case ixion::celltype_t::numeric:
                    cell = {NumberCellText(cxt.get_numeric_value(address)), true, false};
                    break;
                case ixion::celltype_t::boolean:
                    // Booleans are given as 1 and 0, not as the words from the link options, with
                    // the flag telling them from numbers.
                    cell.Text = cxt.get_boolean_value(address) ? QStringLiteral("1") : QStringLiteral("0");
                    cell.Boolean = true;
                    break;
                case ixion::celltype_t::string:
                    cell.Text = FromUtf8(cxt.get_string_value(address));
                    break;
                case ixion::celltype_t::formula: {
                    const ixion::formula_result result = cxt.get_formula_result(address);
                    // The result is stored as if it had been typed in; the formula itself is not
                    // kept. Results other than numbers and strings leave the cell blank.
                    if (result.get_type() == ixion::formula_result::result_type::value)
                        cell = {NumberCellText(result.get_value()), true, false};
                    else if (result.get_type() == ixion::formula_result::result_type::string)
                        cell.Text = QString::fromStdString(result.get_string());
                    break;
                }
                default:
                    break;
                }
            }
            // Blank rows are added too, so a row's place in the list is its row in the sheet.
            out.Rows.append(rowCells);
        }
        sheets.append(out);
    }
    return true;
}

} // namespace

// The module's entry point. C linkage and default visibility keep the name plain and exported, so
// it can be looked up at run time. The result is an untyped pointer, which the caller must cast
// back to the same TWorkbookFunctions layout this module was built with.
extern "C" __attribute__((visibility("default"))) const void* QuillorWorkbookModule()
{
    // The entries are given by position and must follow the order of the struct's members. The
    // table is static, so the pointer stays valid after the call, for as long as the module is
    // loaded.
    static const TWorkbookFunctions table{MakeWorkbookReader, MakeXlsReader, ReadSheets};
    return &table;
}
