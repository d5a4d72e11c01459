// Small pieces that tie the program to the desktop: the browser-emulation
// value (nothing to write here: reported as already enabled), the build's
// progress on the status bar (where another desktop shows it on the
// program's taskbar button), and the wait and message windows.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class THost;

// ---- Browser emulation ----
// The mode of the value named after the program (0..5): always 5, the
// newest, since the browser engine used here needs no switch.
int BrowserEmulationMode(const QString& valueName = QString());
// True when a mode above 0 was asked for; nothing is written.
bool SetBrowserEmulationMode(int mode, const QString& valueName = QString());
bool IsIe11Enabled();
// Tells the user the outcome: "IE11 enabled (you must restart the program)."
void EnableIe11(THost& host);

// ---- Build progress on the status bar ----
// The progress states: 0 none, 1 indeterminate, 2 normal, 3 error, 4 paused.
// Their flags as the desktop's progress interface numbers them (0, 1, 2, 4,
// 8); any other state is none.
int TaskbarStateFlag(int state);

class TTaskbarProgress {
public:
    // The progress bar of the status bar; none makes every call do nothing.
    void SetBar(QProgressBar* bar) { m_bar = bar; }
    bool HasTaskbar() const { return m_bar != nullptr; }
    // False without a bar.
    bool SetTaskbarState(int state);
    bool SetTaskbarProgress(qint64 total, qint64 completed);
    int State() const { return m_state; }

private:
    QProgressBar* m_bar = nullptr;
    int m_state = 0;
};

// Shows a wait or message window painted before the caller goes on with
// work that holds the thread: its text is there, not a blank frame. The wait
// for the desktop to show it is bounded by a fraction of a second.
void ShowPainted(QWidget& window);

// ---- "Please wait..." ----
class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);
    void SetMessage(const QString& text);
    QString Message() const;

private:
    QLabel* m_label = nullptr;
};

// ---- A one-line progress message ----
class TfrmMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessage(QWidget* parent = nullptr);
    // The caption; pending window events are processed.
    void SetCaption(const QString& text);
    // Centred, or left-aligned after one blank; pending window events are
    // processed so the text is painted while the caller works on.
    void ShowText(const QString& text, bool centred);
    QString Text() const;

private:
    QLabel* m_label = nullptr;
};
