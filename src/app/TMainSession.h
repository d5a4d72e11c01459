// The script session of one editor tab of the main window: the text is the
// tab's editor's and the range the window's Start and End boxes'.
#pragma once

#include "app/TfrmMain.h"
#include "app/tabs/TScriptTab.h"
#include "run/ScriptSession.h"

#include <Qsci/qsciscintilla.h>

class TMainSession : public TScriptSession {
public:
    TMainSession(TfrmMain& window, TScriptTab& tab, THost& host, TDMBase& settings, TLog& log)
        : TScriptSession(host, settings, &log), m_window(window), m_tab(tab)
    {
    }

    QString ScriptText() const override { return m_tab.Editor().text(); }

protected:
    void ShowScriptText(const QString& text) override { m_tab.ShowText(text); }

    TBuildRequest BuildRequest(TBuildRequest request) const override
    {
        request.FromMainWindow = true;
        request.StartText = m_window.StartText();
        request.EndText = m_window.EndText();
        request.UserRange = m_window.UserRange();
        request.PartialLine = m_window.PartialOn() ? m_window.CaretLine() : 0;
        request.KeepCreatedImages = m_window.WindowSettings().KeepImageCreate;
        return request;
    }

private:
    TfrmMain& m_window;
    TScriptTab& m_tab;
};
