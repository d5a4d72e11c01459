// Geometric steps of the picture pipeline on Format_ARGB32 pictures: the
// skew, the corner (projective) transform of TRANSFORM with its light
// gradient, and the general resampling of a picture through a mapping.
// Pixels outside the mapped picture are transparent black.
#pragma once

#include "toolkit/DrawParams.h"

#include <QImage>
#include <QPointF>

#include <functional>

// Fills every pixel of target for which sourceOf(target pixel centre) gives
// a source point (continuous coordinates, origin at the source's top-left
// corner) with the source sampled there by the filter; the other pixels are
// left as they are.
void ResampleThrough(const QImage& source, QImage& target, int filter,
                     const std::function<bool(QPointF target, QPointF& source)>& sourceOf);

// The picture transformed by (x, y) -> (x + skewX y, skewY x + y) into a
// picture of its own size, laid onto transparent black by its alpha.
void SkewPicture(QImage& picture, double skewX, double skewY, int filter);

// The picture projected so that its corners land on the place record's
// corners (percent of its size), then, with the record's light switch, the
// light gradient; laid onto transparent black by its alpha.
void ProjectPicture(QImage& picture, const TPlaceParams& place, int filter);

// Lightens or darkens every pixel whose alpha is not 0 along the angle's
// direction about the centre (percent of the size): level -100 keeps the
// colours on the side away from the angle and fades to black towards it.
void LightGradient(QImage& picture, double angle, double level, double centreX, double centreY);
