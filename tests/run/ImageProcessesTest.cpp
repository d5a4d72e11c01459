// Save images MT: the command line of each copy of the program.
#include "run/ImageProcesses.h"

#include <gtest/gtest.h>

TEST(ImageProcesses, OneCopyPerSliceWithItsSwitches)
{
    // Ten cards over three copies: each slice takes 10 / 3 = 3 cards and the last one also takes
    // the remainder, so the first range is 1-3 and the third is 7-10.
    TImageProcesses request;
    request.Script = QStringLiteral("/d/deck.qlr");
    request.Format = 2;
    request.DpiText = QStringLiteral("150");
    request.Oversample = 2;
    request.Threads = 3;
    request.CardCount = 10;
    request.Path = QStringLiteral("/d/out");
    const std::vector<QStringList> runs = ImageProcessArguments(request);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], QStringList({"/CREATEPNG", "/DPI=150", "/OVERSAMPLE=2", "/ID=1", "/RANGE=1-3", "/OUTPUT=/d/out/",
                                    "/d/deck.qlr", "/HIDE"}));
    EXPECT_EQ(runs[2].at(4), QStringLiteral("/RANGE=7-10"));
}

TEST(ImageProcesses, FormatsAndTheirDefaults)
{
    // A number outside the known formats does not fail: 9 gives the same switch as 0, /CREATEBMP.
    const struct {
        int Format;
        const char* Switch;
    } cases[] = {{0, "/CREATEBMP"}, {5, "/CREATETIFCMYK"}, {6, "/CREATEPDF"}, {7, "/CREATEPDFA"}, {9, "/CREATEBMP"}};
    for (const auto& c : cases) {
        TImageProcesses request;
        request.Format = c.Format;
        request.CardCount = 2;
        const std::vector<QStringList> runs = ImageProcessArguments(request);
        // Threads stays at its default, which means a single copy. ASSERT leaves the test here,
        // since the checks below read runs[0].
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].first(), QLatin1String(c.Switch));
        // No resolution, no oversampling unless asked.
        EXPECT_EQ(runs[0].at(1), QStringLiteral("/ID=1"));
    }
}
