// The one way the core reaches the user: log lines, the status text, Yes/No
// questions, messages, the input dialog and the tool windows. The GUI
// implements it; THeadlessHost serves batch mode, workers and tests.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

// Base of the small interface each tool window offers the core. A window
// interface declares, in its own header, a static Headless() that makes its
// stand-in for batch mode (one that does nothing but keep what it is given),
// so adding a window touches neither THost nor the other windows.
class THostWindow {
public:
    virtual ~THostWindow() = default;
};

class THost {
public:
    virtual ~THost() = default;

    // The log panel: append a line as it is to be shown, empty the panel.
    virtual void AppendLogLine(const QString& line) = 0;
    virtual void ClearLogLines() = 0;
    // The status line and its hint (the earlier status texts).
    virtual void ShowStatus(const QString& text, const QString& hint) = 0;
    // Lets the window repaint and react during long work.
    virtual void ProcessEvents() = 0;
    // The build's progress: position of maximum (a progress bar in the
    // window; a one-line progress on a terminal in batch mode).
    virtual void ShowProgress(int position, int maximum)
    {
        (void)position;
        (void)maximum;
    }

    // Asks a Yes/No question. Callers pass as default the answer that loses
    // nothing (do not overwrite, do not download, do not run); a host that
    // cannot ask gives it back.
    virtual bool AskYesNo(const QString& question, bool defaultAnswer) = 0;
    // A message the user must see; nothing is asked.
    virtual void ShowMessage(const QString& text) = 0;
    // Asks for a text; false when cancelled, and value stays unchanged.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;

    // The main window runs a script silently (no log lines at all), or
    // builds a single card (status texts are not shown). Only the log reads
    // these: what a validation or a build does differently for one card
    // comes with its own request.
    virtual bool Silent() const { return false; }
    virtual bool SingleCardMode() const { return false; }

    // The interface of a tool window: the one installed by the GUI, or the
    // window's headless stand-in, made on first use.
    template <class TWindow>
    TWindow& Window()
    {
        std::lock_guard<std::mutex> lock(m_windowsLock);
        auto found = m_windows.find(std::type_index(typeid(TWindow)));
        if (found == m_windows.end())
            found = m_windows.emplace(std::type_index(typeid(TWindow)), TWindow::Headless()).first;
        return static_cast<TWindow&>(*found->second);
    }

    template <class TWindow>
    void InstallWindow(std::unique_ptr<TWindow> window)
    {
        std::lock_guard<std::mutex> lock(m_windowsLock);
        m_windows[std::type_index(typeid(TWindow))] = std::move(window);
    }

private:
    std::mutex m_windowsLock;
    std::map<std::type_index, std::unique_ptr<THostWindow>> m_windows;
};

// The host of the running program: a headless one until the GUI installs
// its own. The caller keeps ownership of what it installs; nullptr goes
// back to the headless host.
THost& CurrentHost();
void SetCurrentHost(THost* host);
