/*
 * Checks the difference report that CompareScripts builds from two lists of lines. Lines that
 * differ only in case count as equal, and the table covers both report styles; the last two tests
 * cover appending and a long script.
 */
#include "toolkit/ScriptCompare.h"

#include <gtest/gtest.h>

namespace {

struct TCompareCase {
    const char* name;
    QStringList oldLines, newLines;
    // codes picks records such as MOD|b|x|2 over sentences; listUnchanged puts one entry with the
    // unchanged lines ahead of the rest.
    bool codes, listUnchanged;
    QStringList expected;
};

TEST(CompareScripts, Reports)
{
    const QStringList script{"CARDS=5", "FONT=Arial,12", "TEXT=1,\"a b\",0,0"};
    // ADD numbers count in the new script and REM numbers in the old one, from 1. In "several", c
    // and x both stand at 3 but give REM and ADD, not MOD. Unchanged lines keep the old spelling,
    // b rather than B.
    const TCompareCase cases[] = {
        {"case only", script, {"cards=5", "font=arial,12", "text=1,\"A B\",0,0"}, true, false, {}},
        {"case only, unchanged listed", {"a", "b c"}, {"A", "B C"}, true, true, {"UNC|a,\"b c\""}},
        {"modified", {"a", "b", "c"}, {"a", "x", "c"}, true, false, {"MOD|b|x|2"}},
        {"modified, text", {"a", "b", "c"}, {"a", "x", "c"}, false, false,
         {"Line 2 modified: \"b\" ==> \"x\""}},
        {"inserted", {"a", "b", "c"}, {"a", "b", "new", "c"}, true, false, {"ADD|new|3"}},
        {"inserted, text", {"a", "c"}, {"a", "new", "c"}, false, false, {"Line \"new\" inserted (2)"}},
        {"removed", {"a", "b", "c"}, {"a", "c"}, true, false, {"REM|b|2"}},
        {"removed, text", {"a", "b", "c"}, {"a", "c"}, false, true,
         {"Not changed: a,c", "Line \"b\" removed (2)"}},
        {"both empty", {}, {}, true, true, {}},
        {"all new", {}, {"x", "y"}, true, true, {"ADD|y|2", "ADD|x|1"}},
        {"all gone", {"x", "y"}, {}, true, false, {"REM|y|2", "REM|x|1"}},
        // Reports run from the end of the scripts to their start.
        {"several", {"a", "b", "c", "d"}, {"a", "B", "x", "d", "e"}, true, true,
         {"UNC|a,b,d", "ADD|e|5", "REM|c|3", "ADD|x|3"}},
        {"percent signs stay as written", {"%1", "%2"}, {"%1", "%3"}, true, false, {"MOD|%2|%3|2"}},
    };
    for (const TCompareCase& c : cases) {
        // Needs to be fresh for each case, because reports are appended.
        QStringList output;
        CompareScripts(c.oldLines, c.newLines, output, c.codes, c.listUnchanged);
        EXPECT_EQ(output, c.expected) << c.name << ": " << output.join(QLatin1String(" / ")).toStdString();
    }
}

TEST(CompareScripts, AppendsToWhatTheOutputHolds)
{
    QStringList output{"earlier"};
    CompareScripts({"a"}, {"b"}, output, true, false);
    EXPECT_EQ(output, (QStringList{"earlier", "MOD|a|b|1"}));
}

TEST(CompareScripts, LongScriptsWithALineInserted)
{
    QStringList oldLines, newLines;
    for (int i = 0; i < 3000; ++i)
        oldLines.append(QStringLiteral("TEXT=%1").arg(i));
    newLines = oldLines;
    // Index 1500 counts from 0, so the report says 1501. The lines after it all move by one and
    // must still pair up, or more entries would appear.
    newLines.insert(1500, QStringLiteral("NEW"));
    QStringList output;
    CompareScripts(oldLines, newLines, output, true, false);
    EXPECT_EQ(output, (QStringList{"ADD|NEW|1501"}));
}

} // namespace
