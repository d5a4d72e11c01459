/*
 * Passes each message through Add, which gives the bound panel a possibly shortened copy and the
 * history the whole line; the prefixed and separator forms end there too. Status texts take their
 * own path through SetStatus and never enter the history, which is what GetText and the save
 * methods read.
 */
#include "shell/TLog.h"

#include "platform/AppPaths.h"
#include "platform/FileHelpers.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "toolkit/TextFile.h"

QString TLog::PanelCopy(const QString& line)
{
    if (line.size() <= PanelLineLimit)
        return line;
    // A line of 8200 characters shows its first 8192 and the mark, 8197 in all.
    return line.left(PanelLineLimit) + QStringLiteral("(...)");
}

void TLog::Add(const QString& line)
{
    // A silent host keeps the line out of the history too, but with no host bound it is still
    // recorded.
    if (!m_enabled || (m_lines && m_lines->Silent()))
        return;
    if (m_lines) {
        m_lines->AppendLogLine(PanelCopy(line));
        m_lines->ProcessEvents();
    }
    m_history.append(line);
}

void TLog::AddWithPrefix(const QString& message, const QString& prefix)
{
    if (prefix.isEmpty())
        Add(message);
    else
        Add(prefix.trimmed() + QStringLiteral(": ") + message);
}

void TLog::AddSeparator()
{
    Add(QString(50, QLatin1Char('-')));
}

void TLog::SetStatus(const QString& text)
{
    if (!m_enabled || !m_statusLabel || m_statusLabel->SingleCardMode())
        return;
    // The old text moves into the hint before it is replaced: after A, B and C the text is C and
    // the hint holds A and B on separate lines.
    if (!m_statusText.isEmpty()) {
        if (!m_statusHint.isEmpty())
            m_statusHint += QStringLiteral("\r\n");
        m_statusHint += m_statusText;
    }
    m_statusText = text;
    m_statusLabel->ShowStatus(m_statusText, m_statusHint);
}

void TLog::Clear()
{
    if (!m_enabled)
        return;
    if (m_lines)
        m_lines->ClearLogLines();
    m_statusText.clear();
    m_statusHint.clear();
    if (m_statusLabel)
        m_statusLabel->ShowStatus(m_statusText, m_statusHint);
}

QString TLog::GetText() const
{
    QString text;
    for (const QString& line : m_history)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool TLog::SaveToFile(const QString& fileName, QString* error) const
{
    QString text;
    for (const QString& line : m_history)
        text += line + QLatin1Char('\n');
    return WriteTextFile(fileName, text, error);
}

QString TLog::LogFileName(const QString& instanceId)
{
    // The id comes from the command line: it names a file, never a folder.
    return AppPaths::FileToWrite(SafeFileName(instanceId, false) + QStringLiteral("Quillor.log"));
}

bool TLog::SaveAtExit(const TDMBase& settings, QString* error) const
{
    // With the setting off, writing nothing counts as success.
    if (!settings.Main.WriteLog)
        return true;
    return SaveToFile(LogFileName(settings.InstanceId), error);
}
