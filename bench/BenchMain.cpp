// The benchmarks run with a headless application, so that cards can be
// drawn with fonts and the windows' benchmarks (the editor, the card preview)
// can make widgets.
#include "HostileFiles.h"
#include "output/CoreInit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuillorCoreEnvironment();
    QApplication application(argc, argv);
    QuillorCoreInit();
    // A child started by the hostile-files benchmark runs its case alone.
    if (int status = 0; RunHostileCaseIfAsked(argc, argv, status))
        return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
