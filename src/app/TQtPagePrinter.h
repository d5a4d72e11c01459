// The deck's pages on a printer through Qt's printer system: printed
// straight to the default printer, or shown in the print preview with its
// print dialog.
#pragma once

#include "output/PagePrinter.h"

#include <functional>
#include <utility>

class QPrinter;

class TQtPagePrinter : public TPagePrinter {
public:
    // The window's wait window, shown (true) while the preview lays its
    // pages out for the first time and hidden (false) once they are there;
    // none: nothing is shown.
    explicit TQtPagePrinter(std::function<void(bool show)> wait = {}) : m_wait(std::move(wait)) {}

    void Preview(const TPageReport& report) override;
    void Print(const TPageReport& report) override;

    // Paints every page of the report on the printer, one sheet each.
    static void PaintPages(QPrinter& printer, const TPageReport& report);

private:
    std::function<void(bool show)> m_wait;
};
