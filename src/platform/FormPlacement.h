// Where a window opens: the placement kept in its settings section, unless
// that would put it off the primary screen or on no monitor at all, in which
// case it is centred on the primary screen with the size it had.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

struct TFormPlacement {
    QRect Bounds;
    bool Maximized = false;
};

// The placement stored in the section ("win_left", "win_top", "win_width",
// "win_height", "maximized"), checked against the primary screen's size and
// the monitors that exist now.
TFormPlacement StoredFormPlacement(const QString& section, int defaultWidth, int defaultHeight,
    bool defaultMaximized, const QRect& primaryScreen, const QList<QRect>& monitors);

bool SaveFormPlacementKeys(const QString& section, const TFormPlacement& placement);
