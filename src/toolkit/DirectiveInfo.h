// What the one table of directives (Directives.def) says of each directive:
// the check family that validates its lines and what the build does with
// them. The table of build handlers and the check table are checked
// against it, so "where is directive X" is one search in Directives.def.
#pragma once

#include <QString>

// What the build does with a directive line for each card.
enum class TBuildKind {
    None,    // a deck-level or block directive the validation applied
    Surface, // a handler that draws on the card or canvas surface
    Deck,    // a handler that changes only the deck's state
    Flow,    // the line processor itself: IF, SELECT, FOR, NEXT and their kin
    Copy,    // marks the copy pass
};

struct TDirectiveInfo {
    int Id = 0;
    const char* Name = "";
    const char* CheckFamily = "";  // "Passes": no check row, the passes handle it
    TBuildKind Kind = TBuildKind::None;
    bool ResultCounts = false;     // a false result rolls the line's counters back
    const char* HandlerFamily = "-"; // the <family>.cpp that sets its build handler; "-": none
};

// The row of a directive id (1 .. 192); an empty row for any other id.
const TDirectiveInfo& DirectiveInfo(int id);
// The number of rows: the highest directive id.
int DirectiveCount();
