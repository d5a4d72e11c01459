#include "app/TfrmMain.h"

#include "app/TQtPagePrinter.h"
#include "shell/THost.h"

#include <memory>

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillor"));
    resize(1200, 800);
    // The deck's pages go to Qt's printer system.
    CurrentHost().InstallWindow<TPagePrinter>(std::make_unique<TQtPagePrinter>());
}
