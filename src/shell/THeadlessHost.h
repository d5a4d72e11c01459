// The host of batch mode, workers and tests: it never blocks and asks no
// one. Questions get the default the caller names (the answer that loses
// nothing), the input dialog counts as cancelled, and log lines and messages
// go to standard error. Everything it is given is kept for inspection.
#pragma once

#include "shell/THost.h"

#include <QStringList>

#include <cstdio>
#include <mutex>

class THeadlessHost : public THost {
public:
    // echo: where log lines and messages are written; nullptr writes nowhere.
    // Without keepRecords nothing is kept (a long batch run keeps its lines
    // in the log's history already).
    explicit THeadlessHost(std::FILE* echo = stderr, bool keepRecords = true);

    void AppendLogLine(const QString& line) override;
    void ClearLogLines() override;
    void ShowStatus(const QString& text, const QString& hint) override;
    void ProcessEvents() override {}
    bool AskYesNo(const QString& question, bool defaultAnswer) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;

    const QStringList& LogLines() const { return m_logLines; }
    const QString& StatusText() const { return m_statusText; }
    const QString& StatusHint() const { return m_statusHint; }
    const QStringList& Questions() const { return m_questions; }
    const QStringList& Messages() const { return m_messages; }

private:
    void echo(const QString& text) const;
    void keep(QStringList& list, const QString& text);

    std::FILE* m_echo;
    bool m_keepRecords;
    // Questions may come from more than one thread.
    mutable std::mutex m_lock;
    QStringList m_logLines;
    QString m_statusText;
    QString m_statusHint;
    QStringList m_questions;
    QStringList m_messages;
};
