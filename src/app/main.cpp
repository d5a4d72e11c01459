// Program entry: the GUI, and the batch tool when started with /HIDE.

#include "app/HiddenRun.h"
#include "app/TfrmMain.h"
#include "engine/ChildRuns.h"
#include "output/CoreInit.h"
#include "platform/IniAccess.h"
#include "run/CommandLine.h"
#include "run/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    const bool hidden = hasHideSwitch(arguments) || !displayAvailable();
    if (hidden)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuillorCoreEnvironment();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillor"));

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
    if (hidden)
        return RunHidden(arguments);
    TfrmMain mainWindow(false);
    mainWindow.show();
    return app.exec();
}
