// The cells a workbook holds, noted while liborcus loads it: the document
// model answers for any address, but walking a sheet's whole used range
// costs its area, and one stray cell far down and to the right makes that
// area billions of cells. Readers walk the noted cells instead.
#pragma once

#include <orcus/spreadsheet/factory.hpp>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace orcus::spreadsheet {
class document;
}

// An import factory that hands liborcus sheets which note every cell given
// a value, a formula or a fill-down, then pass it on to the document.
class TCellRecordingFactory : public orcus::spreadsheet::import_factory {
public:
    explicit TCellRecordingFactory(orcus::spreadsheet::document& document);
    ~TCellRecordingFactory() override;

    orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t index,
                                                           std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view name) override;
    orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override;

    // The noted cells of a sheet as (row, column), row by row and left to
    // right, each once. Only when Complete.
    std::vector<std::pair<std::int32_t, std::int32_t>> Cells(orcus::spreadsheet::sheet_t index) const;
    // False when more cells were given than a linked sheet may have (the
    // rest are not noted).
    bool Complete() const { return m_noted <= m_limit; }

    class TSheet;

private:
    TSheet* Wrap(orcus::spreadsheet::iface::import_sheet* sheet, orcus::spreadsheet::sheet_t index);

    std::map<orcus::spreadsheet::iface::import_sheet*, std::unique_ptr<TSheet>> m_sheets;
    std::map<orcus::spreadsheet::sheet_t, std::vector<std::uint64_t>> m_cells;
    std::int64_t m_noted = 0;
    std::int64_t m_limit;

    friend class TSheet;
    void Note(orcus::spreadsheet::sheet_t index, std::int64_t row, std::int64_t column);
};
