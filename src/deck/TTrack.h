// One TRACK path definition of the card being built: its name and the
// points of its path in pixels. The TRACK handler fills the deck's list and
// the track drawing reads it; the list is emptied before every card.
#pragma once

#include <QPoint>
#include <QString>

#include <vector>

struct TTrack {
    QString Name;
    std::vector<QPoint> Points;
};
