// Copies of this program started from a copy of it made first thing in
// main, before Qt or any thread exists. Such a child skips mapping and
// linking the program's hundred libraries, which, with many children
// starting at once, costs more than a child's share of a build.
//
// The server is a process of its own that keeps the program as it was at
// start. Asked over a private socket, it forks a child that returns from
// Start() with the arguments, environment, folder and output files it was
// given, reaps its children and reports how each ended. Without a server
// (none was started, or it has gone) callers start the program as usual.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class TForkServer {
public:
    // Makes the server. Returns nothing in this process; in a child the
    // server forks, returns that child's arguments (the program first),
    // with its environment, working folder and output files already set.
    // Call while the process has one thread; again only after Stop.
    static std::optional<std::vector<std::string>> Start();

    // Whether a server is there to ask.
    static bool Available();

    // Asks for a child with these arguments (the program first),
    // environment ("NAME=value" each), working folder, standard output and
    // error to these open files (the descriptors stay the caller's; the
    // server has its own copies once this returns); standard input reads
    // nothing. Returns at once with a ticket for Started, or -1 with the
    // reason: children asked for one after another start without waiting
    // for each other.
    static int Request(const QStringList& arguments, const QStringList& environment, const QString& folder,
                       int outputFd, int errorFd, QString* error);
    // The process id of the ticket's child once started, or -1 with the
    // reason.
    static pid_t Started(int ticket, QString* error);

    // Whether the child has ended, waiting at most ms milliseconds (-1:
    // until it ends); its wait status then.
    static bool Wait(pid_t child, int ms, int* status);

    // Ends a child the server has not yet reaped.
    static void Kill(pid_t child);

    // Ends the server (tests; the server also ends with this process).
    static void Stop();
};
