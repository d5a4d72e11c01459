// "Build max" as a command, for the whole-program timing (time_deck.py):
// the window's Build max has no switch of its own, so this program loads a
// script into a session as the window does and runs the same BuildMax on
// the given number of workers. Its time from start to end is comparable
// with the program's own command-line runs: both start Qt, read the script,
// validate it and build.
//
//   quillor_buildmax <script> <workers>
#include "output/CoreInit.h"
#include "run/BuildMax.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillor_buildmax <script> <workers>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuillorCoreEnvironment();
    QApplication application(argc, argv);
    QuillorCoreInit();
    bool number = false;
    const int workers = QString::fromLocal8Bit(argv[2]).toInt(&number);
    if (!number || workers < 1) {
        std::fprintf(stderr, "workers: a number from 1, not \"%s\"\n", argv[2]);
        return 2;
    }
    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    const QString script = QString::fromLocal8Bit(argv[1]);
    if (!session.LoadScript(script)) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    TBuildMaxOptions options;
    options.Threads = workers;
    const TBuildMaxResult result = BuildMax(session, options);
    if (!result.Valid || !result.Completed) {
        std::fprintf(stderr, "%s: %s\n", argv[1], result.Valid ? "the build did not complete" : "the deck is not valid");
        return 1;
    }
    std::fprintf(stderr, "%s\n", qPrintable(result.Message));
    return 0;
}
