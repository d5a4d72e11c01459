// A copy of this program run as a child: forked by the fork server when
// there is one, otherwise started from the executable as any program. The
// caller sees one child either way: started, running, ended and how.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>

class QProcess;

class TChildProcess {
public:
    TChildProcess();
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Standard output goes nowhere, standard error to errorFile (replaced).
    void Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& folder, const QString& errorFile);

    bool Running();
    // Waits at most ms milliseconds for the end; true once ended.
    bool WaitForFinished(int ms);
    // Never started.
    bool FailedToStart()
    {
        TakeStart();
        return m_failedToStart;
    }
    // Ended other than with status 0, or never started.
    bool Failed();
    // Ends the child and waits for it.
    void Kill();

private:
    // The forked child's id, once the server has told it.
    void TakeStart();

    std::unique_ptr<QProcess> m_process; // without a fork server
    int m_ticket = -1;                   // asked of the server, id not yet told
    pid_t m_forked = -1;
    bool m_ended = false;
    int m_status = 0; // the forked child's wait status once ended
    bool m_failedToStart = false;
};
