// The placeholders window: the pictures the validation wrote in place of
// missing files, shown after a valid validation so the user can replace
// them. The GUI derives and installs its window in the host; the base is the
// headless stand-in and keeps the names it was given.
#pragma once

#include "shell/THost.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDeck;

class TPlaceholdersView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TPlaceholdersView>(); }

    virtual void Hide() { m_visible = false; }
    // Clears the list, gives the window the deck and its entries in order,
    // and shows it.
    virtual void ShowPlaceholders(TDeck* /*deck*/, const QStringList& names)
    {
        m_names = names;
        m_visible = true;
    }

    bool Visible() const { return m_visible; }
    const QStringList& Names() const { return m_names; }

private:
    bool m_visible = false;
    QStringList m_names;
};
