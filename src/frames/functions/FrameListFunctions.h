// The frame functions that make new groups from frames that exist: a
// chosen order (FRAMELIST), a group minus another (FRAMESUB), a count
// (FRAMECOUNT), the cells of a grid on a line, in a disk, a rectangle or a
// triangle (FRAMELINE, FRAMEDISK, FRAMERECT, FRAMETRI), a path through a grid
// (FRAMEPATH), a pattern repeated over a group (FRAMEPATTERN) and a group
// moved, resized, mirrored or turned (FRAMETRANS).
#pragma once

#include "frames/functions/FrameFunctions.h"

#include <QStringList>

bool FrameListFunction(TFrameFunctionCall& call);
bool FrameSubFunction(TFrameFunctionCall& call);
bool FrameCountFunction(TFrameFunctionCall& call);
bool FrameLineFunction(TFrameFunctionCall& call);
bool FrameDiskFunction(TFrameFunctionCall& call);
bool FrameRectFunction(TFrameFunctionCall& call);
bool FrameTriFunction(TFrameFunctionCall& call);
bool FramePathFunction(TFrameFunctionCall& call);
bool FramePatternFunction(TFrameFunctionCall& call);
bool FrameTransFunction(TFrameFunctionCall& call);

// Most names one ".." range of FRAMELIST may span.
inline constexpr int kMaxFrameRange = 100000;
// FRAMEPATTERN compares each set frame with each base frame once a round,
// and takes at least one set frame a round: set x set x base comparisons
// at most, refused past this many.
inline constexpr qint64 kMaxFramePatternWork = 100000000;

// Every item holding ".." replaced by the names it spans: both sides split
// at their first digit into a prefix and a number; with equal prefixes and
// whole numbers, prefix + X ... prefix + Y, zero-padded to the longer number
// text when either begins with "0"; nothing when Y < X; otherwise the item
// as written. A range of more than kMaxFrameRange names sets error to the
// item and is left as written.
QStringList ExpandFrameRanges(const QStringList& items, QString* error = nullptr);

// The message of the functions whose frames must share one group.
QString SameGroupMessage(const QString& function);
