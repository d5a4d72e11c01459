// A libFuzzer program for one target, named by QUILLOR_FUZZ_TARGET (see
// fuzz/CMakeLists.txt). An application object exists for the whole run, as
// in the program, so fonts and pictures behave as they do there.
#include "fuzz/FuzzTargets.h"
#include "output/CoreInit.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

TFuzzBody g_body = nullptr;
std::unique_ptr<QGuiApplication> g_application;

// Ends the application while Qt's global and per-thread stores (the font
// caches among them) still exist, so that it hands back what they hold
// before the leak check at exit.
void EndApplication()
{
    g_application.reset();
}

} // namespace

// The leak check skips what fontconfig allocates: the configuration Qt's
// font database loads at start (and font sets it lists) may be out of the
// check's sight when it runs after an input, though the check at exit finds
// it held; its quick stacks end in the library, so the library is named.
// The test programs check the program's own fontconfig objects.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets the program name only: the fuzzer's own flags stay its own.
    static int qtArgc = 1;
    static char* qtArgv[] = {*argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    // As in the program: the environment first, the renderers and the
    // build's outputs connected to the engine once the application exists.
    QuillorCoreEnvironment();
    g_application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    QuillorCoreInit();
    // At exit, what was made after the handler below was registered is
    // destroyed before it runs: text drawn once makes Qt's font stores now,
    // and a comparison of two texts its per-thread collators (a sort by
    // locale makes one), before it, so that they still exist when the
    // application ends and hands back what they hold.
    {
        QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("Arial"), 16));
        painter.drawText(picture.rect(), QStringLiteral("Quillor"));
    }
    QString::localeAwareCompare(QStringLiteral("a"), QStringLiteral("b"));
    std::atexit(EndApplication);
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
