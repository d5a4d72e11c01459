// Compares two versions of a script line by line (lines equal without
// regard to case) and lists what changed: as sentences for the user, or as
// "|"-separated codes the deck reads to find the directives that changed.
#pragma once

#include <QStringList>

// Appends the reports to output, from the end of the scripts to their start:
//   codes:  "MOD|old|new|oldNo", "ADD|new|newNo", "REM|old|oldNo";
//   text:   Line n modified: "old" ==> "new" / Line "new" inserted (n) /
//           Line "old" removed (n).
// With listUnchanged, the unchanged lines are inserted first, as a comma
// text after "UNC|" or "Not changed: ", when there are any.
void CompareScripts(const QStringList& oldLines, const QStringList& newLines, QStringList& output,
                    bool codes, bool listUnchanged);
