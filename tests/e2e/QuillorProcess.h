// The program run as a user runs it, from the test programs of tests/e2e:
// in a folder of the test's own, its temporary folder inside it, optionally
// with the limits a full disk or another user would give it.
#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

struct TRun {
    int Status = -1;
    QString Errors;
};

// How the program's process is limited: files no larger than FileSizeLimit
// bytes (0: no limit; SIGXFSZ ignored, so a write past it fails as on a full
// disk), or run as user nobody when the test runs as root (for whom a
// folder of mode 0555 is then read-only).
struct TRunLimits {
    qint64 FileSizeLimit = 0;
    bool AsNobody = false;
    // Environment variables set for the run (an empty value removes one).
    QStringList Environment;
    // The program to run (a copy of it, see ProgramCopyIn); empty: the
    // built one.
    QString Program;
};

// The built program linked (or copied) into folder, so that its program
// folder, and the settings file there, are the test's own; empty when that
// fails.
inline QString ProgramCopyIn(const QString& folder)
{
    const QString program = folder + QStringLiteral("/quillor");
    QFile::remove(program);
    if (::link(QUILLOR_EXE, QFile::encodeName(program).constData()) == 0 || QFile::copy(QStringLiteral(QUILLOR_EXE), program))
        return program;
    return QString();
}

inline TRun RunQuillor(const QString& folder, const QStringList& arguments, const TRunLimits& limits = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), folder + QStringLiteral("/tmp"));
    environment.remove(QStringLiteral("QUILLOR_CHAIN"));
    for (const QString& entry : limits.Environment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0 && equals + 1 < entry.size())
            environment.insert(entry.left(equals), entry.mid(equals + 1));
        else if (equals > 0)
            environment.remove(entry.left(equals));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    const qint64 limit = limits.FileSizeLimit;
    const bool nobody = limits.AsNobody && ::geteuid() == 0;
    process.setChildProcessModifier([limit, nobody] {
        if (limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &bound);
        }
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
    });
    process.start(limits.Program.isEmpty() ? QStringLiteral(QUILLOR_EXE) : limits.Program, arguments);
    TRun run;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "quillor did not end: " << arguments.join(' ').toStdString();
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
