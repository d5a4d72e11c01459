// The renderings window: the named RENDER lines of the script, one caption
// each; picking one switches the deck's build range to that entry. The list
// lives here, in the core; the GUI derives and installs its window in the
// host. The base is the headless stand-in.
#pragma once

#include "shell/THost.h"

#include <QString>
#include <QStringList>

#include <memory>

class TRenderingsView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TRenderingsView>(); }

    virtual void Show() { m_visible = true; }
    virtual void Hide() { m_visible = false; }
    virtual void Clear()
    {
        m_captions.clear();
        m_selected = -1;
    }
    // The new item's index.
    virtual int Add(const QString& caption)
    {
        m_captions << caption;
        return int(m_captions.size()) - 1;
    }
    virtual void Select(int index) { m_selected = index; }

    bool Visible() const { return m_visible; }
    const QStringList& Captions() const { return m_captions; }
    int Selected() const { return m_selected; }

private:
    bool m_visible = false;
    QStringList m_captions;
    int m_selected = -1;
};
