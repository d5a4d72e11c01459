// The main window's script session: the text is the editor's and the
// range the Start and End boxes'.
#pragma once

#include "app/TfrmMain.h"
#include "run/ScriptSession.h"

class TMainSession : public TScriptSession {
public:
    TMainSession(TfrmMain& window, THost& host, TDMBase& settings) : TScriptSession(host, settings), m_window(window) {}

    QString ScriptText() const override { return m_window.EditorText(); }

protected:
    void ShowScriptText(const QString& text) override { m_window.SetEditorText(text); }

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
};

