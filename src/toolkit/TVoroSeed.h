// One seed of a Voronoi drawing: its position, colour (or colour gradient)
// and weight, and the two running distances the renderer keeps per seed.
#pragma once

#include "toolkit/Color.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

// Turns one "#RRGGBB" text into a colour (the deck's colour parser).
using TColorParser = std::function<TColor(const QString&)>;

struct TVoroSeed {
    double X = 0.0;
    double Y = 0.0;
    TColor Colour = 0;
    quint8 B = 0, G = 0, R = 0; // Colour's channels, read once per pixel
    double Weight = 1.0;
    double MaxDistance = 0.0;   // the largest distance of a pixel of the cell
    int GradientCount = 1;
    std::vector<TColor> GradientColours{0};
    double BestDistance = 2147483647.0;

    TVoroSeed() = default;
    // gradientText is a run of 7-character colour texts ("#RRGGBB#RRGGBB..."),
    // each read by parseColor; an incomplete piece at its end is ignored. A
    // weight of 0 is taken as 1.
    TVoroSeed(QPointF position, TColor colour, double weight, const QString& gradientText,
              const TColorParser& parseColor);

    // The gradient colour at fraction f (0..1; values outside are clamped).
    TBgr ColourAt(double f) const;
};
