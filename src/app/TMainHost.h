// The host of the program with its window: log lines in the log panel, the
// status line, questions and messages in dialogs, the build's progress in
// the progress bar. Hidden, the program uses the headless host instead.
#pragma once

#include "shell/THost.h"

#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TfrmMain;

class TMainHost : public THost {
public:
    TMainHost(TfrmMain* window, QPlainTextEdit* log, QLabel* status, QProgressBar* progress);

    void AppendLogLine(const QString& line) override;
    void ClearLogLines() override;
    void ShowStatus(const QString& text, const QString& hint) override;
    void ProcessEvents() override;
    void ShowProgress(int position, int maximum) override;
    bool AskYesNo(const QString& question, bool defaultAnswer) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    // While the window builds a single card its status line keeps still.
    bool SingleCardMode() const override;
    bool Silent() const override;

private:
    QPointer<TfrmMain> m_window;
    QPointer<QPlainTextEdit> m_log;
    QPointer<QLabel> m_status;
    QPointer<QProgressBar> m_progress;
};
