// One lane line of the last TRACK or TRACKRECT section of the card being
// built: its name ("C" the centre line, "R1", "R2", ... right of it, "L1",
// "L2", ... left of it), where it ends and its direction scaled to the lane
// width, all in pixels. The next section links its lane lines to these by
// name; the list is emptied before every card.
#pragma once

#include <QPoint>
#include <QString>

struct TTrack {
    QString Name;
    QPoint End;
    bool Changed = true;    // defined again by the section being drawn
    QPoint Direction;       // rounded
};
