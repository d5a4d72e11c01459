/*
 * Passes the validations and builds of a script tab on to its table model. A validation clears the
 * model's entries and refills them at its end only while the table is hidden; otherwise they stay
 * empty until TakeScriptEntries or a later validation. A build sets the canvas and refreshes the
 * pictures before the window opens on them.
 */
#include "table/TTableSession.h"

#include "deck/TCardRun.h"
#include "deck/TDeckScript.h"
#include "store/TDMData.h"
#include "table/TTableWindow.h"

#include <algorithm>

TTableSession::TTableSession(TCardRun& run, TDMData& store)
    : m_runState(run), m_service(run), m_store(store), m_model(&m_service, &store)
{
}

TTableSession::~TTableSession()
{
    // A client lets go of the session while it is told: the list is copied.
    const std::vector<TTableSessionClient*> clients = m_clients;
    // Telling one client may detach another, so each pointer of the copy is looked up in the live
    // list before it is used.
    for (TTableSessionClient* client : clients)
        if (std::find(m_clients.begin(), m_clients.end(), client) != m_clients.end())
            client->SessionClosing(*this);
    m_model.SetObserver(nullptr);
}

void TTableSession::Attach(TTableSessionClient& client)
{
    if (std::find(m_clients.begin(), m_clients.end(), &client) == m_clients.end())
        m_clients.push_back(&client);
}

void TTableSession::Detach(TTableSessionClient& client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), &client), m_clients.end());
}

void TTableSession::TakeScriptEntries()
{
    m_model.TakeEntries(m_runState.Script().Table, m_runState.Script().CardCount);
}

void TTableSession::ValidationStarted()
{
    m_model.ClearEntries();
}

void TTableSession::ValidationEnded(const TDeckScript& script)
{
    if (!m_shown)
        m_model.TakeEntries(script.Table, script.CardCount);
}

void TTableSession::BuildEnded(const QImage& canvas, bool openTable)
{
    m_model.SetCanvas(canvas);
    m_model.RefreshTableImages();
    if (m_shown)
        m_model.DrawBackground();
    if (openTable)
        m_runState.Host().Window<TTableWindow>().OpenOn(*this);
}
