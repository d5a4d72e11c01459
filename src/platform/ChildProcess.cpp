/*
 * Runs a program as a child in one of two ways behind one interface: through the fork server, or
 * through QProcess when the server is absent or gives no ticket. A server start is asynchronous:
 * Start keeps a ticket, and the later calls first go through TakeStart, which trades it for the
 * child's id. A set m_process marks the QProcess way; otherwise m_forked, m_ended and m_status
 * carry the state.
 */
#include "platform/ChildProcess.h"

#include "platform/ForkServer.h"

#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

TChildProcess::TChildProcess() = default;

TChildProcess::~TChildProcess()
{
    if (Running())
        Kill();
}

void TChildProcess::Start(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, const QString& folder, const QString& errorFile)
{
    if (TForkServer::Available()) {
        const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const int errors =
            open(QFile::encodeName(errorFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (output >= 0 && errors >= 0)
            m_ticket = TForkServer::Request(QStringList{program} + arguments, environment.toStringList(), folder,
                                            output, errors, nullptr);
        if (output >= 0)
            close(output);
        if (errors >= 0)
            close(errors);
        // Without a ticket, also when one of the two files did not open, the QProcess way below
        // takes over.
        if (m_ticket > 0)
            return;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(folder);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(errorFile);
    m_process->start();
    m_failedToStart = !m_process->waitForStarted(-1);
}

void TChildProcess::TakeStart()
{
    if (m_ticket <= 0)
        return;
    m_forked = TForkServer::Started(m_ticket, nullptr);
    // The ticket is spent once: later calls return at the check above and keep the id.
    m_ticket = -1;
    m_failedToStart = m_forked <= 0;
}

bool TChildProcess::Running()
{
    TakeStart();
    if (m_process)
        return m_process->state() != QProcess::NotRunning;
    if (m_forked <= 0 || m_ended)
        return false;
    WaitForFinished(0);
    return !m_ended;
}

bool TChildProcess::WaitForFinished(int ms)
{
    TakeStart();
    if (m_process)
        return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(ms);
    if (m_forked <= 0 || m_ended)
        return true;
    if (TForkServer::Wait(m_forked, ms, &m_status)) {
        m_ended = true;
    } else if (!TForkServer::Available()) {
        // The server went with the child's end untold: taken as failed.
        m_ended = true;
        // SIGKILL as a bare wait status reads as death by signal, so WIFEXITED is false and Failed
        // gives true.
        m_status = SIGKILL;
    }
    return m_ended;
}

bool TChildProcess::Failed()
{
    TakeStart();
    if (m_failedToStart)
        return true;
    if (m_process)
        return m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0;
    if (m_forked <= 0)
        return true;
    // m_status is 0 until the end is known, which reads as success: the answer counts only once
    // the child has ended.
    return !WIFEXITED(m_status) || WEXITSTATUS(m_status) != 0;
}

void TChildProcess::Kill()
{
    TakeStart();
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished();
        return;
    }
    if (m_forked <= 0 || m_ended)
        return;
    TForkServer::Kill(m_forked);
    WaitForFinished(-1);
}
