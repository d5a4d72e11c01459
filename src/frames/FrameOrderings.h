// The orders FRAMELIST can give the frames of one of its items: by rows,
// back and forth, right to left, by columns, and the two spirals. Each takes
// the frames' coordinate texts ("x,y,w,h") in frame-list order and reorders
// them in place by their top-left corners (a text without four numbers
// counts as 0,0). Every round takes one frame out of those left: the list
// is scanned in its current order from the first, a later frame replacing
// the candidate only when it is strictly better, so ties keep the earlier
// frame.
#pragma once

#include <QString>
#include <QStringList>

// Rows, each right to left.
void OrderRowsReversed(QStringList& frames);
// Rows back and forth, starting left to right.
void OrderRowsBidirectional(QStringList& frames);
// Columns, each top to bottom.
void OrderColumns(QStringList& frames);
// Columns up and down, starting top to bottom.
void OrderColumnsBidirectional(QStringList& frames);
// Columns, each bottom to top.
void OrderColumnsReversed(QStringList& frames);
// Round the edge and inwards, from the top-left corner: clockwise, or
// counter-clockwise down the left side first.
void OrderSpiralClockwise(QStringList& frames);
void OrderSpiralCounterClockwise(QStringList& frames);

// The order a FRAMELIST item's prefixes choose ("%" columns, "#" spiral,
// "$" back and forth, "£" reversed; other characters count for nothing),
// applied to its frames; without any of the four the order stays.
void OrderByPrefixes(QStringList& frames, const QString& prefixes);
