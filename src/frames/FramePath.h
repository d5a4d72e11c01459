// FRAMEPATH's walk from one frame to another through neighbouring frames of
// the start frame's group (a grid that one label made), and the frames it
// deletes afterwards.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TListFrame.h"

#include <QString>
#include <QStringList>

struct TFramePathOptions {
    bool AddStart = true;    // the start frame opens the path
    bool AddEnd = true;      // the end frame closes it
    bool DeleteUsed = false; // the frames walked through are deleted
    bool DeleteStart = false;
    bool DeleteEnd = false;
    // Steps judged by the Manhattan distance to the end plus a frame's size
    // for a step away from it on an axis; otherwise by the straight distance.
    bool Composite = true;
};

// FRAMEPATH's flags (any case): F no start frame, L no end frame, D delete
// the frames walked through, S delete the start frame, E the end frame,
// T straight distances.
TFramePathOptions FramePathOptions(const QString& flags);

// The coordinate texts of the walk from the first frame named start to the
// first named end: each step goes up, right, down or left (the first of
// them on equal cost) to a neighbour not yet on the path. Empty when either
// name is unknown or the walk gets stuck; nothing is deleted then. After a
// walk, frames are deleted as the options say, except those whose
// coordinates the frames exclusions selects (a frame pattern) also give.
QStringList FindFramePath(TListFrame& frames, const QString& start, const QString& end, const QString& exclusions,
                          const TFramePathOptions& options, const TFrameContext& context);
