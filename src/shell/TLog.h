// The log of validation and build messages. Lines go to the log panel of the
// host it is bound to and, whole, into a history that is written to the log
// file at exit; the latest status text is shown in the status line, whose
// hint lists the earlier ones. A disabled log (a build worker's) records
// nothing.
#pragma once

#include <QString>
#include <QStringList>

class TDMBase;
class THost;

class TLog {
public:
    // Longer lines are cut in the panel (not in the history) and marked.
    static constexpr qsizetype PanelLineLimit = 8192;

    TLog() = default;

    // Binds the host's log panel, or none.
    void SetLines(THost* host) { m_lines = host; }
    // Binds the host's status line, or none.
    void SetStatusLabel(THost* host) { m_statusLabel = host; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }

    void Add(const QString& line);
    // "prefix: message" with the prefix trimmed; the message alone when the
    // prefix is empty. The validation passes the script line as prefix.
    void AddWithPrefix(const QString& message, const QString& prefix);
    // A line of 50 "-".
    void AddSeparator();
    void SetStatus(const QString& text);
    // Empties the panel and the status line with its hint; the history stays.
    void Clear();

    const QStringList& History() const { return m_history; }
    // The history, each line ended by CR LF.
    QString GetText() const;
    const QString& StatusText() const { return m_statusText; }
    const QString& StatusHint() const { return m_statusHint; }

    // Writes the history, one line per entry, replacing the file.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    // At exit: when writelog is on, the history goes to "Quillor.log" in the
    // program folder, preceded by the instance id of a child process.
    bool SaveAtExit(const TDMBase& settings, QString* error = nullptr) const;
    static QString LogFileName(const QString& instanceId);

    // The line as the panel shows it.
    static QString PanelCopy(const QString& line);

private:
    THost* m_lines = nullptr;
    THost* m_statusLabel = nullptr;
    bool m_enabled = true;
    QStringList m_history;
    QString m_statusText;
    QString m_statusHint;
};
