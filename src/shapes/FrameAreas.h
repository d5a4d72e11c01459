// What BACKGROUND and the Voronoi cells make of the frames a reference
// names: blend areas, and seed points with their colours and strengths.
#pragma once

#include "engine/TCardContext.h"
#include "toolkit/TObjRect.h"
#include "toolkit/TRandom.h"
#include "toolkit/TVoroSeed.h"

#include <QPointF>
#include <QString>

#include <vector>

// The areas of every frame of the reference, each frame in pixels of the
// card with its edges inclusive (see BackgroundAreas).
std::vector<TObjRect> FramesToBackgroundAreas(TCardContext& context, const QString& reference);

// A seed at the point by the frame's special text: "colour%strength" (the
// strength in hundredths, 1 without "%" or a whole number after it); a
// colour of 7 characters gives a plain seed, a longer text a gradient seed
// of its colours; without a text a random colour of strength 1.
TVoroSeed VoronoiSeed(QPointF point, const QString& special, const TColorParser& parseColor, TRandom& random);

// A seed at the middle of every frame of the reference.
std::vector<TVoroSeed> FramesToVoronoiSeeds(TCardContext& context, const QString& reference);
