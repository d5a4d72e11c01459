// Program entry: the GUI, and the batch tool when started with /HIDE.

#include "app/CommandLine.h"
#include "app/TfrmMain.h"
#include "output/CoreInit.h"

#include <QApplication>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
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
    const bool hidden = CommandLine::HasHideSwitch(argumentsOf(argc, argv)) || !displayAvailable();
    if (hidden)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QuillorCoreInit();
    QApplication::setApplicationName(QStringLiteral("Quillor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillor"));

    TfrmMain mainWindow;
    // A hidden program never stays open invisibly: it runs its batch work and ends.
    if (hidden)
        return 0;
    mainWindow.show();
    return app.exec();
}
