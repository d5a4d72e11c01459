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
#include <sched.h>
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
    // The most memory the process may allocate (its data, RLIMIT_DATA, in
    // bytes); 0: no limit.
    qint64 MemoryLimit = 0;
    // Environment variables set for the run (an empty value removes one).
    QStringList Environment;
    // The program to run; empty: the one built. A copy of its own keeps the
    // settings file beside it to the test.
    QString Program;
    // A folder whose disk is full for the run: what it holds is carried onto
    // a small file system of its own (a mount namespace of the run's own,
    // no root needed), which is filled before the program starts; what it
    // holds after the run is copied to the folder's name + ".after".
    QString FullDiskFolder;
    // The process may run on one processor only (the first it may run on).
    bool OneProcessor = false;
};

// The program run inside a mount namespace, over a full file system at $1.
inline constexpr const char* kFullDiskScript = R"(set -e
folder="$1"; shift
rm -rf "$folder.before" "$folder.after"
mkdir -p "$folder.before"
cp -a "$folder/." "$folder.before/"
mount -t tmpfs -o size=512k tmpfs "$folder"
cp -a "$folder.before/." "$folder/"
dd if=/dev/zero of="$folder/.filler" bs=4k >/dev/null 2>&1 || true
set +e
"$@"
status=$?
rm -f "$folder/.filler"
mkdir -p "$folder.after"
cp -a "$folder/." "$folder.after/"
exit $status
)";

// Whether a run can be given a full disk here: the system lets a user make
// a mount namespace of its own with a small file system in it.
inline bool FullDiskAvailable()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=64k tmpfs /tmp")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// A program of the folder's own: the one built, hard-linked there (a
// symbolic link would lead the program back to its build folder), or copied.
inline QString ProgramIn(const QString& folder)
{
    const QString program = folder + QStringLiteral("/quillor");
    if (!QFile::exists(program) && ::link(QUILLOR_EXE, QFile::encodeName(program).constData()) != 0)
        QFile::copy(QStringLiteral(QUILLOR_EXE), program);
    return program;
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
    const qint64 memory = limits.MemoryLimit;
    const bool nobody = limits.AsNobody && ::geteuid() == 0;
    const bool oneProcessor = limits.OneProcessor;
    process.setChildProcessModifier([limit, memory, nobody, oneProcessor] {
        cpu_set_t processors;
        if (oneProcessor && ::sched_getaffinity(0, sizeof(processors), &processors) == 0) {
            int first = 0;
            while (first < CPU_SETSIZE - 1 && !CPU_ISSET(first, &processors))
                ++first;
            CPU_ZERO(&processors);
            CPU_SET(first, &processors);
            ::sched_setaffinity(0, sizeof(processors), &processors);
        }
        if (limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &bound);
        }
        if (memory > 0) {
            const rlimit bound{rlim_t(memory), rlim_t(memory)};
            ::setrlimit(RLIMIT_DATA, &bound);
        }
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
    });
    const QString program = limits.Program.isEmpty() ? QStringLiteral(QUILLOR_EXE) : limits.Program;
    if (limits.FullDiskFolder.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-rm"), QStringLiteral("sh"),
                                                             QStringLiteral("-c"), QLatin1String(kFullDiskScript),
                                                             QStringLiteral("sh"), limits.FullDiskFolder, program}
                                                     + arguments);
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
