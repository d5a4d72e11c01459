// Program entry: the GUI, and the batch tool when started with /HIDE.

#include "app/HiddenRun.h"
#include "app/TfrmMain.h"
#include "engine/ChildRuns.h"
#include "output/CoreInit.h"
#include "platform/ChromiumBrowser.h"
#include "platform/ForkServer.h"
#include "platform/IniAccess.h"
#include "platform/Sanitizers.h"
#include "run/CommandLine.h"
#include "run/SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

bool hasHideSwitch(const QStringList& args)
{
    for (const QString& arg : args)
        if (IsHideSwitch(arg))
            return true;
    return false;
}

bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A hidden run of a script that asks for THREADS (and is no child itself):
// its children are forked from a copy of the program made before Qt starts.
bool wantsForkServer(const QStringList& args)
{
    if (!ChildOrders().LinesFile.isEmpty())
        return false;
    const QString script = ParseCommandLine(args).ScriptFile;
    QFile file(script);
    if (script.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The directive stands near the top; a script that names it further
    // down starts its children from the executable, as without a server.
    constexpr qint64 kLookedAt = 1 << 20;
    return file.read(kLookedAt).toUpper().contains("THREADS");
}

// Ends a hidden run once all it writes is written and closed, without the
// libraries' destructors: in a child forked by the server they write to
// pages it still shares with the server, and copying those one by one,
// while every processor builds, costs a child tens of milliseconds. Under
// the address checker the run ends as usual, so that its leak check sees
// the libraries' caches let go.
int endHiddenRun(int status)
{
    // A browser kept for HTML outside a build ends with its profile folder.
    EndThreadChromium();
#if !QUILLOR_ADDRESS_SANITIZER
    std::fflush(nullptr);
    _exit(status);
#endif
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // In a child the fork server made, the program goes on from here with
    // the child's own arguments, kept to the end of the process as argv is.
    if (const QStringList given = argumentsOf(argc, argv);
        (hasHideSwitch(given) || !displayAvailable()) && wantsForkServer(given)) {
        if (auto child = TForkServer::Start()) {
            static auto* kept = new std::vector<std::string>(std::move(*child));
            static auto* pointers = new std::vector<char*>;
            for (std::string& argument : *kept)
                pointers->push_back(argument.data());
            pointers->push_back(nullptr);
            argc = int(kept->size());
            argv = pointers->data();
        }
    }
    const QStringList arguments = argumentsOf(argc, argv);
    const bool hidden = hasHideSwitch(arguments) || !displayAvailable();
    if (hidden)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuillorCoreEnvironment();

    QApplication app(argc, argv);
    // The application's name only: a display name would be appended to
    // every window's title, which names the program already.
    QApplication::setApplicationName(QStringLiteral("Quillor"));

    TSingleInstance instance;
    if (IniReadBool(QStringLiteral("main"), QStringLiteral("just_one"), false) && !instance.Acquire()) {
        const QString message = QStringLiteral("An instance of Quillor is already running.");
        if (hidden)
            std::fprintf(stderr, "%s\n", qPrintable(message));
        else
            QMessageBox::information(nullptr, QStringLiteral("Quillor"), message);
        return 1;
    }
    QuillorCoreInit();
    SetProgramExecutable(QCoreApplication::applicationFilePath());

    // A hidden program never stays open invisibly: it runs its command line
    // and ends, with status 1 when that did not succeed.
    if (hidden) {
        const int status = RunHidden(arguments);
        // No process of the run outlives it.
        TForkServer::Stop();
        instance.Release();
        return endHiddenRun(status);
    }
    TfrmMain mainWindow(false);
    mainWindow.show();
    return app.exec();
}
