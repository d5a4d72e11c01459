// The virtual table of one script tab: its model, laid out from the sealed
// script's DECK, TOKEN, DRAW and TABLE entries and played with the deck's
// built cards and the run of its script (TTableRunService). The tab owns it
// beside its deck and closes it before the deck goes; the validation and
// the build of the tab reach it through the tab's engine.
//
// The windows that show the table or work on the deck (the table window,
// the simulator, the card list, the export dialogs) hold the session as
// its clients: when the tab closes, each is told through SessionClosing,
// before the session and the deck go, and lets go of it.
#pragma once

#include "table/TCardRunService.h"
#include "table/TTableModel.h"

#include <QImage>

#include <functional>
#include <vector>

class TCardRun;
class TDMData;
class TTableSession;
class TDeckScript;

class TTableSessionClient {
public:
    virtual ~TTableSessionClient() = default;
    // The tab of the session is closing: the client lets go of it.
    virtual void SessionClosing(TTableSession& session) = 0;
};

class TTableSession {
public:
    TTableSession(TCardRun& run, TDMData& store);
    // Tells every client that the session goes.
    ~TTableSession();
    TTableSession(const TTableSession&) = delete;
    TTableSession& operator=(const TTableSession&) = delete;

    TTableModel& Model() { return m_model; }
    const TTableModel& Model() const { return m_model; }
    TTableRunService& Run() { return m_service; }
    // The built cards, as the card list shows them.
    const TDMData& Store() const { return m_store; }

    // Whether a window shows the table: a table in play takes no entries
    // (it is not changed under the player's hands).
    bool Shown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    void Attach(TTableSessionClient& client);
    void Detach(TTableSessionClient& client);

    // The entries of the script as the last validation left them, taken
    // whether a window shows the table or not (the table is laid out anew).
    void TakeScriptEntries();

    // A validation of the tab's script begins: the entries are forgotten.
    void ValidationStarted();
    // It ended: the entries of the validated script are taken while no
    // window shows the table.
    void ValidationEnded(const TDeckScript& script);
    // A build of the tab's deck ended (canvas: its card 0): what lies on
    // the table shows the new pictures; when the script asks for the table
    // (TABLE), the host's table window opens on the session.
    void BuildEnded(const QImage& canvas, bool openTable);

private:
    TCardRun& m_runState;
    TCardRunService m_service;
    TDMData& m_store;
    TTableModel m_model;
    std::vector<TTableSessionClient*> m_clients;
    bool m_shown = false;
};
