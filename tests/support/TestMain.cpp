// Test entry: an application object exists for the whole run, as in the
// program, so fonts, images and settings behave as they do there.

#include <gtest/gtest.h>

#ifdef QUILLOR_TEST_CORE
#include "output/CoreInit.h"
#endif

#ifdef QUILLOR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    // Off screen, unless a run asks for a real display (QUILLOR_TEST_PLATFORM=xcb
    // under Xvfb): the primary selection of a middle click exists only there.
    const QByteArray platform = qgetenv("QUILLOR_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
#ifdef QUILLOR_TEST_CORE
    QuillorCoreEnvironment();
#endif
    TestApplication app(argc, argv);
#ifdef QUILLOR_TEST_CORE
    QuillorCoreInit();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
