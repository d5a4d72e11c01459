// Printing the deck's pages: the checks that the cards fit the page, then
// the printer the program installs (Qt's printer system, in the windows
// library) or, without one, a stand-in that only keeps what it was given.
#pragma once

#include "shell/THost.h"

#include <memory>

class TPageReport;

class TPagePrinter : public THostWindow {
public:
    // The print dialog with a preview of the pages on screen.
    virtual void Preview(const TPageReport& report) = 0;
    // The pages straight to the default printer, no dialog.
    virtual void Print(const TPageReport& report) = 0;

    static std::unique_ptr<TPagePrinter> Headless();
};

// False, with "Unable to print: the card width is greater than the page."
// (or height), when the cards do not fit the page; otherwise the pages go
// to the installed printer.
bool PreviewOnScreen(const TPageReport& report);
bool PrintOnPrinter(const TPageReport& report);
