/*
 * Notes the positions of cells that liborcus fills during a load, while the calls still reach the
 * document unchanged. Wrappers around liborcus's import sheets, formulas and array formulas report
 * a position to the factory, then call the object they wrap. The positions of the whole workbook
 * land in the factory's Note, which keeps one list per sheet but a single count for them together.
 * Once the load is over, Complete tells whether that count stayed within the limit, and Cells
 * turns a sheet's list into sorted positions without duplicates.
 */
#include "modules/workbook/WorkbookCells.h"

#include "labels/LinkReader.h"

#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <functional>

namespace ss = orcus::spreadsheet;

namespace {

// A formula cell noted where its position is given.
class TRecordingFormula : public ss::iface::import_formula {
public:
    TRecordingFormula(ss::iface::import_formula* formula, std::function<void(ss::row_t, ss::col_t)> note)
        : m_formula(formula), m_note(std::move(note))
    {
    }
    void set_position(ss::row_t row, ss::col_t col) override
    {
        // The note is made when the position is set, not at commit, so a formula placed but never
        // committed is noted too. Readers cope with that, as they look up what the cell really
        // holds.
        m_note(row, col);
        m_formula->set_position(row, col);
    }
    void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override
    {
        m_formula->set_formula(grammar, formula);
    }
    void set_shared_formula_index(size_t index) override { m_formula->set_shared_formula_index(index); }
    void set_result_string(std::string_view value) override { m_formula->set_result_string(value); }
    void set_result_value(double value) override { m_formula->set_result_value(value); }
    void set_result_bool(bool value) override { m_formula->set_result_bool(value); }
    void set_result_empty() override { m_formula->set_result_empty(); }
    void commit() override { m_formula->commit(); }

private:
    ss::iface::import_formula* m_formula;
    std::function<void(ss::row_t, ss::col_t)> m_note;
};

// An array formula fills its whole range.
class TRecordingArrayFormula : public ss::iface::import_array_formula {
public:
    TRecordingArrayFormula(ss::iface::import_array_formula* formula, std::function<void(const ss::range_t&)> note)
        : m_formula(formula), m_note(std::move(note))
    {
    }
    void set_range(const ss::range_t& range) override
    {
        m_note(range);
        m_formula->set_range(range);
    }
    void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override
    {
        m_formula->set_formula(grammar, formula);
    }
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override
    {
        m_formula->set_result_string(row, col, value);
    }
    void set_result_value(ss::row_t row, ss::col_t col, double value) override
    {
        m_formula->set_result_value(row, col, value);
    }
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        m_formula->set_result_bool(row, col, value);
    }
    void set_result_empty(ss::row_t row, ss::col_t col) override { m_formula->set_result_empty(row, col); }
    void commit() override { m_formula->commit(); }

private:
    ss::iface::import_array_formula* m_formula;
    std::function<void(const ss::range_t&)> m_note;
};

} // namespace

// A sheet that notes and forwards. Calls that fill cells go through Note; formats are forwarded
// without one, because a cell that has just a format holds nothing to read.
class TCellRecordingFactory::TSheet : public ss::iface::import_sheet {
public:
    TSheet(TCellRecordingFactory& factory, ss::iface::import_sheet* sheet, ss::sheet_t index)
        : m_factory(factory), m_sheet(sheet), m_index(index)
    {
    }

    ss::iface::import_sheet_view* get_sheet_view() override { return m_sheet->get_sheet_view(); }
    ss::iface::import_sheet_properties* get_sheet_properties() override { return m_sheet->get_sheet_properties(); }
    ss::iface::import_data_table* get_data_table() override { return m_sheet->get_data_table(); }
    ss::iface::import_auto_filter* get_auto_filter() override { return m_sheet->get_auto_filter(); }
    ss::iface::import_table* get_table() override { return m_sheet->get_table(); }
    ss::iface::import_conditional_format* get_conditional_format() override
    {
        return m_sheet->get_conditional_format();
    }
    ss::iface::import_named_expression* get_named_expression() override { return m_sheet->get_named_expression(); }
    ss::iface::import_array_formula* get_array_formula() override
    {
        ss::iface::import_array_formula* formula = m_sheet->get_array_formula();
        if (!formula)
            return nullptr;
        // The new wrapper replaces that of the previous call, so a pointer returned earlier is
        // dead from here on. The lambda may hold this, as the wrapper is a member and dies with
        // the sheet.
        m_arrayFormula = std::make_unique<TRecordingArrayFormula>(formula, [this](const ss::range_t& range) {
            // Both ends belong to the range: rows 0 to 2 and columns 0 to 1 give six notes. The
            // 64-bit counters can step past the largest row_t or col_t without overflow, and
            // testing Complete in both loops ends a huge range once the limit is passed.
            for (std::int64_t row = range.first.row; row <= range.last.row && m_factory.Complete(); ++row)
                for (std::int64_t col = range.first.column; col <= range.last.column && m_factory.Complete(); ++col)
                    Note(row, col);
        });
        return m_arrayFormula.get();
    }
    ss::iface::import_formula* get_formula() override
    {
        ss::iface::import_formula* formula = m_sheet->get_formula();
        if (!formula)
            return nullptr;
        m_formula = std::make_unique<TRecordingFormula>(formula, [this](ss::row_t row, ss::col_t col) {
            Note(row, col);
        });
        return m_formula.get();
    }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        Note(row, col);
        m_sheet->set_auto(row, col, s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override
    {
        Note(row, col);
        m_sheet->set_string(row, col, id);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        Note(row, col);
        m_sheet->set_value(row, col, value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        Note(row, col);
        m_sheet->set_bool(row, col, value);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        Note(row, col);
        m_sheet->set_date_time(row, col, year, month, day, hour, minute, second);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf) override { m_sheet->set_format(row, col, xf); }
    void set_format(ss::row_t rowStart, ss::col_t colStart, ss::row_t rowEnd, ss::col_t colEnd, size_t xf) override
    {
        m_sheet->set_format(rowStart, colStart, rowEnd, colEnd, xf);
    }
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override
    {
        // The source cell is not noted here, just the copies below it: row 4 with size 3 notes
        // rows 5, 6 and 7.
        for (std::int64_t r = 1; r <= size && m_factory.Complete(); ++r)
            Note(row + r, col);
        m_sheet->fill_down_cells(row, col, size);
    }
    ss::range_size_t get_sheet_size() const override { return m_sheet->get_sheet_size(); }

private:
    void Note(std::int64_t row, std::int64_t col) { m_factory.Note(m_index, row, col); }

    // The factory owns this sheet through m_sheets, so the reference outlives it.
    TCellRecordingFactory& m_factory;
    ss::iface::import_sheet* m_sheet;
    ss::sheet_t m_index;
    std::unique_ptr<TRecordingFormula> m_formula;
    std::unique_ptr<TRecordingArrayFormula> m_arrayFormula;
};

TCellRecordingFactory::TCellRecordingFactory(ss::document& document)
    : ss::import_factory(document), m_limit(kMaxLinkCells)
{
}

// Defined here, where TSheet is complete: the header only declares it, and the map's unique_ptr
// needs the full type to delete one.
TCellRecordingFactory::~TCellRecordingFactory() = default;

TCellRecordingFactory::TSheet* TCellRecordingFactory::Wrap(ss::iface::import_sheet* sheet, ss::sheet_t index)
{
    if (!sheet)
        return nullptr;
    // The wrapped sheet's address is the key, so asking again for the same sheet gives the same
    // wrapper, with its notes going to the same index. The null test above keeps a null key out of
    // the map.
    std::unique_ptr<TSheet>& wrapped = m_sheets[sheet];
    if (!wrapped)
        wrapped = std::make_unique<TSheet>(*this, sheet, index);
    return wrapped.get();
}

ss::iface::import_sheet* TCellRecordingFactory::append_sheet(ss::sheet_t index, std::string_view name)
{
    return Wrap(ss::import_factory::append_sheet(index, name), index);
}

ss::iface::import_sheet* TCellRecordingFactory::get_sheet(std::string_view name)
{
    ss::iface::import_sheet* sheet = ss::import_factory::get_sheet(name);
    // A name brings no index to note under, so a sheet not wrapped before is returned bare and its
    // cells go unnoted. SheetCells notices such a gap by counting. A null sheet is never a key and
    // comes back as null.
    const auto found = m_sheets.find(sheet);
    return found != m_sheets.end() ? found->second.get() : sheet;
}

ss::iface::import_sheet* TCellRecordingFactory::get_sheet(ss::sheet_t index)
{
    ss::iface::import_sheet* sheet = ss::import_factory::get_sheet(index);
    const auto found = m_sheets.find(sheet);
    return found != m_sheets.end() ? found->second.get() : Wrap(sheet, index);
}

void TCellRecordingFactory::Note(ss::sheet_t index, std::int64_t row, std::int64_t column)
{
    // Negative positions drop out before the count is raised. Past the limit the count still
    // rises, which is what turns Complete false; a cell given twice counts twice.
    if (row < 0 || column < 0 || ++m_noted > m_limit)
        return;
    // With the row in the upper 32 bits and the column in the lower, plain number order is row by
    // row, then left to right. Row 2, column 3 becomes 2 * 4294967296 + 3 = 8589934595.
    m_cells[index].push_back(std::uint64_t(row) << 32 | std::uint64_t(column));
}

std::vector<std::pair<std::int32_t, std::int32_t>> TCellRecordingFactory::Cells(ss::sheet_t index) const
{
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    const auto found = m_cells.find(index);
    if (found == m_cells.end())
        return cells;
    // Sorting a copy keeps the method const and the notes in arrival order. The sort has to come
    // before unique, which drops equal neighbours only.
    std::vector<std::uint64_t> packed = found->second;
    std::sort(packed.begin(), packed.end());
    packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
    cells.reserve(packed.size());
    for (const std::uint64_t p : packed)
        cells.emplace_back(std::int32_t(p >> 32), std::int32_t(p & 0xFFFFFFFFu));
    return cells;
}
