// A libFuzzer program for one target, named by QUILLOR_FUZZ_TARGET (see
// fuzz/CMakeLists.txt). An application object exists for the whole run, as
// in the program, so fonts and pictures behave as they do there.
#include "fuzz/FuzzTargets.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

TFuzzBody g_body = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets the program name only: the fuzzer's own flags stay its own.
    static int qtArgc = 1;
    static char* qtArgv[] = {*argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    // Destroyed at exit, so that Qt hands back what its font database took
    // before the leak check runs.
    static QGuiApplication app(qtArgc, qtArgv);
    for (const TFuzzTarget& target : kFuzzTargets) {
        if (std::strcmp(target.Name, QUILLOR_FUZZ_TARGET) == 0)
            g_body = target.Body;
    }
    if (!g_body) {
        std::fprintf(stderr, "unknown fuzz target %s\n", QUILLOR_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_body(data, size);
    return 0;
}
