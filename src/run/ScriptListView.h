// The script list window as a /LIST run reaches it: shown, it runs the list
// file and gives each script a tab of its own. The stand-in has no window;
// the caller then runs the list on its own session.
#pragma once

#include "run/ScriptList.h"
#include "shell/THost.h"

#include <memory>
#include <optional>

class TScriptListView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TScriptListView>(); }

    // The run, or nothing when there is no window to run it.
    virtual std::optional<TScriptListRun> RunShown(const QString& listFile, TListOutput output, bool numberByCount)
    {
        (void)listFile;
        (void)output;
        (void)numberByCount;
        return std::nullopt;
    }
};
