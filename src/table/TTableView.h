// The virtual table window as the core sees it: whether it is shown, the
// table model it plays, which takes a validation's entries only while the
// window is hidden (a table in play is not changed under the player's
// hands), and the end of a build of its deck: the canvas to draw, the
// pictures to refresh, the table to open when the script asks for it. The
// GUI derives from it and installs its window in the host; the headless
// stand-in is never visible and refreshes the pictures of what lies on it.
#pragma once

#include "shell/THost.h"
#include "table/TTableModel.h"

#include <QImage>

#include <memory>

class TDeck;

class TTableView : public THostWindow {
public:
    static std::unique_ptr<THostWindow> Headless() { return std::make_unique<TTableView>(); }

    virtual bool Visible() const { return false; }
    // A build of a deck shown in the main window ended; canvas is its card 0.
    virtual void BuildEnded(TDeck& deck, const QImage& canvas)
    {
        if (&deck != m_model.Deck())
            return;
        m_model.SetCanvas(canvas);
        m_model.RefreshTableImages();
    }

    // A deck is closed: a table playing it lets go of it.
    virtual void DeckClosing(const TDeck* deck)
    {
        if (deck != m_model.Deck())
            return;
        m_model.Clear();
        m_model.ClearEntries();
        m_model.SetDeck(nullptr);
    }

    TTableModel& Model() { return m_model; }
    const TTableModel& Model() const { return m_model; }

private:
    TTableModel m_model;
};
