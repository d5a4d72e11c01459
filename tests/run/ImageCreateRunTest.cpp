// The run IMAGECREATE starts, with small programs of the system standing in
// for the program: a child that ends well, one that ends with a status, one
// that never ends and is stopped at the time limit, and one that cannot
// start. The program itself as the child is run in tests/e2e.
#include "platform/OutsideProgram.h"
#include "run/InlineFunctionServices.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageCreateRunner, TheChildsEndAndTimeLimitDecide)
{
    struct Case {
        const char* program; // looked up on the search path unless a path
        int limitMs;
        const char* error;   // empty: the run succeeded
    };
    const Case cases[] = {
        {"true", 60000, ""},
        {"false", 60000, "</scripts/card.qlr> ended with status 1"},
        // Writes its arguments for ever: stopped at the limit.
        {"yes", 300, "</scripts/card.qlr> stopped after 0.3 seconds"},
        {"/nonexistent/quillor", 60000, "unable to start </nonexistent/quillor>"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.program);
        const QString program = name.startsWith(QLatin1Char('/')) ? name : FindOnPath(name);
        ASSERT_FALSE(program.isEmpty()) << c.program;
        const TScriptRun run{QStringLiteral("/scripts/card.qlr"), QString(),
                             {QStringLiteral("/scripts/card.qlr"), QStringLiteral("/CREATEPNG")},
                             QStringLiteral("/tmp/copy.qlr")};
        EXPECT_EQ(RunScriptCopy(run, program, c.limitMs), QString::fromLatin1(c.error)) << c.program;
    }
}

} // namespace
