/*
 * Feeds visual lines to ApplyVisualOptions and reads the settings back as text, all within one
 * folder scope, so each expectation builds on what the calls before it left.
 */
#include "platform/IniAccess.h"
#include "shell/VisualOptions.h"
#include "support/ProgramFolderScope.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(VisualOptions, TheVisualLineAndTheSettingsAreCopiesOfEachOther)
{
    ProgramFolderScope folder;
    EXPECT_EQ(VisualOptionsText(), S(", 100, 100")) << "every switch off until set";
    ApplyVisualOptions(QString());
    ApplyVisualOptions(QStringLiteral("   "));
    EXPECT_EQ(VisualOptionsText(), S(", 100, 100")) << "an empty text writes nothing";
    EXPECT_FALSE(IniExists());

    // Letters are taken in any order and case but come back as capitals in the fixed order
    // HVGPSXY.
    ApplyVisualOptions(QStringLiteral("ysgvhpx, 50, 37.5"));
    EXPECT_EQ(VisualOptionsText(), S("HVGPSXY, 50, 37.5"));
    EXPECT_TRUE(ReadVisualSwitch("vis_snap_posi_all"));

    // The switches follow the first item; a step that is no number stays.
    ApplyVisualOptions(QStringLiteral("g,abc,12"));
    EXPECT_EQ(VisualOptionsText(), S("G, 50, 12"));
    // The empty first item switches G off, and the missing third item leaves 12 in place.
    ApplyVisualOptions(QStringLiteral(",7"));
    EXPECT_EQ(VisualOptionsText(), S(", 7, 12"));
}

} // namespace
