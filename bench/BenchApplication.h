// The Qt application the benchmarks that draw text or build decks need,
// made once on the offscreen platform.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "quillor_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}
