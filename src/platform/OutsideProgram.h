// Running outside programs: always a program and its argument list, never a
// shell, and always with a time limit unless the caller waits for the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

struct TProgramRun {
    static constexpr int DefaultTimeLimitMs = 10 * 60 * 1000;
    // No limit: only for programs the user works in and closes himself.
    static constexpr int NoTimeLimit = -1;

    QString Program;
    QStringList Arguments;
    QString WorkingFolder;
    int TimeLimitMs = DefaultTimeLimitMs;
    // Keep what the program writes; otherwise its output is discarded.
    bool CaptureOutput = false;
    // Files that receive the program's output and errors instead (each
    // replaced), as a command line's redirections would.
    QString OutputFile;
    QString ErrorFile;
    // Started in a network of its own (OwnNetworkOrExit): nothing it does
    // reaches another machine.
    bool OwnNetwork = false;
    // What the program reads on its standard input (nothing when empty):
    // texts that must not show in the argument list, which every user of
    // the machine can read.
    QByteArray Input;
    // Takes the program's output as it comes, a block at a time, so that
    // no more than a block of it is held; false stops the program (its run
    // then ends Stopped). With it, Output stays empty; Errors is kept.
    std::function<bool(const QByteArray& block)> OutputSink;
};

struct TProgramResult {
    // Stopped: the output sink refused what came.
    enum class TEnd { Finished, NotStarted, TimedOut, Crashed, Stopped };

    TEnd End = TEnd::NotStarted;
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
    // What the user is told when the run did not succeed.
    QString Message;

    bool Succeeded() const { return End == TEnd::Finished && ExitCode == 0; }
};

// For a child between fork and exec (QProcess::setChildProcessModifier):
// moves it into a network namespace of its own, whose only device is its
// own loopback, down, so that no socket of the program reaches anything;
// without the right to make one, through a user namespace that maps the
// user to itself. When neither can be made the child ends at once with
// kNoOwnNetworkExit instead of running the program. Uses system calls
// only, as a forked child of a threaded process must.
inline constexpr int kNoOwnNetworkExit = 121;
void OwnNetworkOrExit(uid_t uid, gid_t gid);
// Why a program that ended with kNoOwnNetworkExit did not run.
QString NoOwnNetworkMessage(const QString& program);

// A note for a program that could not start or ended at once while its
// address space is limited (ulimit -v): " (the address space is limited to
// N MB by ulimit -v; <what> reserves more)"; empty without a limit. The
// limit is cap when given, else the hard limit of this process, up to
// which a child modifier raises the child's (RaiseAddressSpaceLimit);
// LimitAddressSpace sets a cap instead. Both use system calls only.
QString AddressSpaceNote(const QString& what, quint64 cap = 0);
void RaiseAddressSpaceLimit();
void LimitAddressSpace(quint64 bytes);

// Starts the program, waits for its end and tells how it ended. A program
// still running at the time limit, or whose output the sink refuses, is
// killed. No events are processed while waiting.
TProgramResult RunProgram(const TProgramRun& run);

// The exit code of the program, or -1 when it could not be started, was
// killed at the time limit or crashed.
int StartAndWait(const QString& program, const QStringList& arguments,
    int timeLimitMs = TProgramRun::DefaultTimeLimitMs);

// The full path of the first program of that name on the search path, or
// an empty text.
QString FindOnPath(const QString& programName);

// The program named by a setting: a path as it is when it can be run, else
// looked up on the search path. Empty, and error "The program <name> was
// not found (Debian package <package>)", when it is missing: the program
// never downloads a tool.
QString FindTool(const QString& program, const QString& package, QString* error = nullptr);

// The headless browser that renders HTML (the default of the setting
// chrome_exe): Debian's chromium, else another Chromium or Chrome found on
// the search path; empty when none is installed (Debian package chromium).
QString ChromePath();
