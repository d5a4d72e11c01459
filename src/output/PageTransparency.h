// The transparency a PNG page picture gets: a transparent colour text of
// "#" items (an alpha for the whole picture, colours made transparent,
// colours with their own alpha, colours with a likeness in CIE L*a*b*
// distance, graded with "G") and a mask PNG whose alpha is taken over.
#pragma once

#include "toolkit/Color.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

class TDeck;
class TLog;

class TPageTransparency {
public:
    // colours: the transparent colour text; mask: a PNG file, taken when it
    // exists and has an alpha channel (otherwise the log says so).
    TPageTransparency(TDeck& deck, const QString& colours, const QString& mask, TLog& log);

    // The picture with an alpha channel: opaque unless an item or the mask
    // says otherwise.
    QImage Apply(const QImage& picture) const;

private:
    struct TItem {
        TColor Colour = 0;
        int Alpha = 0;
        int Likeness = -1; // -1: the exact colour only
        bool Graded = false;
        std::array<double, 3> Lab{};
    };
    int m_globalAlpha = -1;
    std::vector<TItem> m_items;
    QImage m_mask;
};
