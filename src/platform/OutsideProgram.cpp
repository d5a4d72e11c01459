/*
 * Runs other programs through QProcess, waits for them and turns each ending into one
 * TProgramResult. RunProgram sets up the streams and the child's network before the start, then
 * feeds the input, passes output to a sink if there is one, and sorts out how the run ended;
 * StartAndWait reduces that to a number. The helpers that run in the forked child keep to system
 * calls and stack buffers. The lookup functions at the end turn a name or path into a program that
 * can be run.
 */
#include "platform/OutsideProgram.h"

#include "toolkit/NumberText.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString quotedName(const QString& program)
{
    return QLatin1Char('<') + program + QLatin1Char('>');
}

// Writes text to a file of /proc; system calls only.
bool WriteProcFile(const char* path, const char* text, size_t length)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes an id map in a single write, so a partial write counts as failure and is
    // not continued.
    const bool written = ::write(fd, text, length) == ssize_t(length);
    ::close(fd);
    return written;
}

// "<id> <id> 1" into buffer (at least 32 bytes); its length.
size_t IdentityMap(unsigned id, char* buffer)
{
    // Digits come out lowest first and are copied backwards, twice: id 1000 gives "1000 1000 1",
    // and id 0 still gets its one digit. A 32-bit id has at most 10 digits, so the text needs at
    // most 23 bytes. No terminating zero is written; the caller must use the returned length.
    char digits[12];
    size_t n = 0;
    do {
        digits[n++] = char('0' + id % 10);
        id /= 10;
    } while (id != 0);
    size_t at = 0;
    for (int twice = 0; twice < 2; ++twice) {
        for (size_t k = n; k > 0; --k)
            buffer[at++] = digits[k - 1];
        buffer[at++] = ' ';
    }
    buffer[at++] = '1';
    return at;
}

} // namespace

void OwnNetworkOrExit(uid_t uid, gid_t gid)
{
    // A process privileged enough gets the network namespace directly and keeps its user ids as
    // they are; the user namespace below is needed only when this is refused.
    if (::unshare(CLONE_NEWNET) == 0)
        return;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        char map[32];
        // The kernel refuses gid_map from an unprivileged process until setgroups is denied, so
        // this write must come before that one.
        WriteProcFile("/proc/self/setgroups", "deny", 4);
        WriteProcFile("/proc/self/uid_map", map, IdentityMap(unsigned(uid), map));
        WriteProcFile("/proc/self/gid_map", map, IdentityMap(unsigned(gid), map));
        return;
    }
    ::_exit(kNoOwnNetworkExit);
}

QString NoOwnNetworkMessage(const QString& program)
{
    return quotedName(program)
        + QStringLiteral(" was not run: it could not be given a network of its own (this system lets no "
                         "process make a network or user namespace), and it may not reach the network");
}

QString AddressSpaceNote(const QString& what, quint64 cap)
{
    rlimit limit{};
    quint64 bytes = cap;
    if (bytes == 0) {
        if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_max == RLIM_INFINITY)
            return QString();
        bytes = limit.rlim_max;
    }
    // The shift turns bytes into whole MB, rounded down: 2147483648 gives 2048.
    return QStringLiteral(" (the address space is limited to %1 MB by ulimit -v; ").arg(bytes >> 20) + what
        + QStringLiteral(" reserves more)");
}

void LimitAddressSpace(quint64 bytes)
{
    // Soft and hard limit are set together, because a program may raise its own soft limit up to
    // the hard one.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
}

void RaiseAddressSpaceLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_AS, &limit);
    }
}

namespace {

// Hands the program's output to the sink as it comes, until the program
// ends (its last output too) or the time limit passes; false when the sink
// refused a block.
bool PassOutput(QProcess& process, const std::function<bool(const QByteArray&)>& sink, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // QProcess reads what the pipe holds at each wait: a block of the
    // pipe's size, not the whole output.
    while (process.state() != QProcess::NotRunning && (limitMs < 0 || clock.elapsed() < limitMs)) {
        // The short wait bounds how late the time limit is noticed: with a silent program the loop
        // looks at the clock about every 100 ms.
        process.waitForReadyRead(100);
        const QByteArray block = process.readAllStandardOutput();
        if (!block.isEmpty() && !sink(block))
            return false;
    }
    // Reaching the time limit also leads here and can return true, so the caller must look at the
    // process state to tell a timeout from an end.
    const QByteArray rest = process.readAllStandardOutput();
    return rest.isEmpty() || sink(rest);
}

} // namespace

TProgramResult RunProgram(const TProgramRun& run)
{
    TProgramResult result;
    if (run.Program.isEmpty()) {
        result.Message = QStringLiteral("Unable to start a program without a name");
        return result;
    }
    QProcess process;
    process.setProgram(run.Program);
    process.setArguments(run.Arguments);
    if (!run.WorkingFolder.isEmpty())
        process.setWorkingDirectory(run.WorkingFolder);
    // The files set below replace these null devices, so the order matters. A sink receives output
    // only with CaptureOutput set and OutputFile empty, as standard output otherwise does not come
    // through the pipe.
    if (!run.CaptureOutput) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (!run.OutputFile.isEmpty())
        process.setStandardOutputFile(run.OutputFile, QIODevice::Truncate);
    if (!run.ErrorFile.isEmpty())
        process.setStandardErrorFile(run.ErrorFile, QIODevice::Truncate);
    // A program that reads its input then meets the end at once instead of waiting for text.
    if (run.Input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    if (run.OwnNetwork) {
        // The ids are read before the fork: inside a new user namespace getuid and getgid give the
        // overflow id until the maps are written.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        process.setChildProcessModifier([uid, gid] {
            RaiseAddressSpaceLimit();
            OwnNetworkOrExit(uid, gid);
        });
    }
    process.start();
    if (!process.waitForStarted()) {
        result.Message = QStringLiteral("Unable to start ") + quotedName(run.Program) + QStringLiteral(": ")
            + process.errorString();
        return result;
    }
    if (!run.Input.isEmpty()) {
        process.write(run.Input);
        // Closing tells the program that its input is complete; one that reads to the end would
        // otherwise wait until the time limit.
        process.closeWriteChannel();
    }
    // Zero and negative limits all become -1, which QProcess and PassOutput take as no limit.
    const int limit = run.TimeLimitMs > 0 ? run.TimeLimitMs : -1;
    if (run.OutputSink && !PassOutput(process, run.OutputSink, limit)) {
        process.kill();
        // Waiting after the kill reaps the child and collects its last error output before it is
        // read below.
        process.waitForFinished(-1);
        result.End = TProgramResult::TEnd::Stopped;
        result.Message = quotedName(run.Program) + QStringLiteral(" was stopped: its output was refused");
        result.Errors = process.readAllStandardError();
        return result;
    }
    // With a sink the output was read until the program ended (or the time
    // limit passed).
    const bool finished =
        run.OutputSink ? process.state() == QProcess::NotRunning : process.waitForFinished(limit);
    // This test comes before the one for a crash, since a program killed here also reports
    // CrashExit.
    if (!finished) {
        process.kill();
        process.waitForFinished(-1);
        result.End = TProgramResult::TEnd::TimedOut;
        result.Message = quotedName(run.Program) + QStringLiteral(" did not end within ")
            + FloatToStr(run.TimeLimitMs / 1000.0) + QStringLiteral(" s and was stopped");
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.End = TProgramResult::TEnd::Crashed;
        result.Message = quotedName(run.Program) + QStringLiteral(" ended abnormally");
    } else if (run.OwnNetwork && process.exitCode() == kNoOwnNetworkExit) {
        // Exit code 121 has this meaning only when OwnNetwork was asked for; from any other run it
        // is the program's own code.
        result.End = TProgramResult::TEnd::NotStarted;
        result.Message = NoOwnNetworkMessage(run.Program);
    } else {
        // A non-zero exit code still counts as Finished, but with a message; Succeeded() tells the
        // two apart.
        result.End = TProgramResult::TEnd::Finished;
        result.ExitCode = process.exitCode();
        if (result.ExitCode != 0)
            result.Message = quotedName(run.Program) + QStringLiteral(" ended with exit code ")
                + QString::number(result.ExitCode);
    }
    // Reached after a timeout or crash too, so what the program wrote until then is kept.
    if (run.CaptureOutput) {
        result.Output = process.readAllStandardOutput();
        result.Errors = process.readAllStandardError();
    }
    return result;
}

int StartAndWait(const QString& program, const QStringList& arguments, int timeLimitMs)
{
    TProgramRun run;
    run.Program = program;
    run.Arguments = arguments;
    run.TimeLimitMs = timeLimitMs;
    const TProgramResult result = RunProgram(run);
    // A program that was killed or never ran has no exit code of its own, so -1 stands for each of
    // these endings; the message is dropped.
    return result.End == TProgramResult::TEnd::Finished ? result.ExitCode : -1;
}

QString FindOnPath(const QString& programName)
{
    if (programName.isEmpty())
        return QString();
    return QStandardPaths::findExecutable(programName);
}

QString FindTool(const QString& program, const QString& package, QString* error)
{
    const QFileInfo given(program);
    // Only a name with a slash is taken as a path. It is made absolute, so a relative one still
    // holds when the program is started in another working folder.
    if (program.contains(QLatin1Char('/')) && given.isFile() && given.isExecutable())
        return given.absoluteFilePath();
    // A path that cannot be run is not searched for by its last part: it counts as missing.
    const QString found = program.contains(QLatin1Char('/')) ? QString() : FindOnPath(program);
    if (found.isEmpty() && error) {
        *error = QStringLiteral("The program ") + quotedName(program) + QStringLiteral(" was not found (Debian package ")
            + package + QLatin1Char(')');
    }
    return found;
}

QString ChromePath()
{
    for (const char* name : {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome"}) {
        const QString found = FindOnPath(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}
