// The cancel dialog of a PDF being written: the pages as they are drawn,
// and the user's Cancel, which stops the writing and leaves the file as it
// was. The GUI shows it while the settings module's dialog flag is on
// (/NOPDFDIAG clears it); the headless stand-in shows nothing and never
// cancels.
#pragma once

#include "shell/THost.h"

#include <QString>

#include <memory>

class TPdfCancelView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TPdfCancelView>(); }

    // The file's pages are about to be drawn.
    virtual void Begin(const QString& /*file*/, int /*pages*/) {}
    // So many pages are drawn; false once the user cancelled.
    virtual bool Progress(int /*pages*/) { return true; }
    // The writing ended, whatever its outcome.
    virtual void End() {}
};
