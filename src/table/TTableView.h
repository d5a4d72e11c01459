// The virtual table window as the core sees it: whether it is shown, and
// the table model it plays, which takes a validation's entries only while
// the window is hidden (a table in play is not changed under the player's
// hands). The GUI derives from it and installs its window in the host; the
// headless stand-in is never visible.
#pragma once

#include "shell/THost.h"
#include "table/TTableModel.h"

#include <memory>

class TTableView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TTableView>(); }

    virtual bool Visible() const { return false; }

    TTableModel& Model() { return m_model; }
    const TTableModel& Model() const { return m_model; }

private:
    TTableModel m_model;
};
