/*
 * Serves the host calls without a window, recording and echoing what it is given. The public calls
 * take m_lock and then use keep and echo, which take no lock themselves; the mutex is not
 * recursive, so neither helper may lock it again.
 */
#include "shell/THeadlessHost.h"

THeadlessHost::THeadlessHost(std::FILE* echo, bool keepRecords)
    : m_echo(echo)
    , m_keepRecords(keepRecords)
{
}

void THeadlessHost::echo(const QString& text) const
{
    if (!m_echo)
        return;
    const QByteArray bytes = text.toUtf8();
    std::fprintf(m_echo, "%s\n", bytes.constData());
    std::fflush(m_echo);
}

void THeadlessHost::keep(QStringList& list, const QString& text)
{
    if (m_keepRecords)
        list.append(text);
}

void THeadlessHost::AppendLogLine(const QString& line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    keep(m_logLines, line);
    echo(line);
}

void THeadlessHost::ClearLogLines()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_logLines.clear();
}

void THeadlessHost::ShowStatus(const QString& text, const QString& hint)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_statusText = text;
    m_statusHint = hint;
}

bool THeadlessHost::AskYesNo(const QString& question, bool defaultAnswer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    keep(m_questions, question);
    // The echoed line shows the answer given, while the kept one is the question alone.
    echo(question + (defaultAnswer ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No")));
    return defaultAnswer;
}

void THeadlessHost::ShowMessage(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    keep(m_messages, text);
    echo(text);
}

bool THeadlessHost::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // The caller's text stays as it was, as false promises; the query is recorded but not echoed.
    Q_UNUSED(value);
    std::lock_guard<std::mutex> lock(m_lock);
    keep(m_questions, caption + QStringLiteral(": ") + prompt);
    return false;
}
