// The table window as a table session reaches it, through the host: a
// build whose script holds TABLE opens the table on the session of its tab.
// The GUI installs its window; without one (batch mode, tests) nothing
// opens.
#pragma once

#include "shell/THost.h"

#include <memory>

class TTableSession;

class TTableWindow : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TTableWindow>(); }

    // Opens the window on the session, laid out anew, when its tab is the
    // one the main window shows.
    virtual void OpenOn(TTableSession& session) { (void)session; }
};
