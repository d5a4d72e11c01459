// The sections window: one entry per SECTION of the script, with its check
// mark (ON), whether it stays out of the cycle build (flag N), whether
// switching it on switches the others off (flag O) and its loop count. The
// SECTION pass fills it. The entries live here, in the core; the GUI derives,
// installs its window in the host and shows them. The base is the headless
// stand-in.
#pragma once

#include "shell/THost.h"

#include <QString>

#include <memory>
#include <vector>

struct TSectionEntry {
    QString Name;
    bool Checked = false;
    bool NotInCycle = false;
    bool Exclusive = false;
    int Loops = 1;
};

class TSectionsView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TSectionsView>(); }

    virtual void Show() { m_visible = true; }
    virtual void Hide() { m_visible = false; }
    virtual void Clear() { m_entries.clear(); }
    // Index of the entry of that name (without regard to case), or -1.
    virtual int FindSection(const QString& name) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    virtual int AddSection(const QString& name, bool notInCycle, int loops, bool exclusive)
    {
        m_entries.push_back({name, false, notInCycle, exclusive, loops});
        return int(m_entries.size()) - 1;
    }
    virtual void SetChecked(int index, bool on)
    {
        if (index >= 0 && index < int(m_entries.size()))
            m_entries[size_t(index)].Checked = on;
    }

    // Validates and builds each section alone, as the window's Cycle build
    // does; false when this view has no such build (the stand-in).
    virtual bool RunCycleBuild() { return false; }

    bool Visible() const { return m_visible; }
    const std::vector<TSectionEntry>& Entries() const { return m_entries; }

private:
    bool m_visible = false;
    std::vector<TSectionEntry> m_entries;
};
