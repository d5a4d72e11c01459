#include "app/TfrmMain.h"

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillor"));
    resize(1200, 800);
}
