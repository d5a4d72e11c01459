// The deck's pages on a printer through Qt's printer system: printed
// straight to the default printer, or shown in the print preview with its
// print dialog.
#pragma once

#include "output/PagePrinter.h"

class QPrinter;

class TQtPagePrinter : public TPagePrinter {
public:
    void Preview(const TPageReport& report) override;
    void Print(const TPageReport& report) override;

    // Paints every page of the report on the printer, one sheet each.
    static void PaintPages(QPrinter& printer, const TPageReport& report);
};
