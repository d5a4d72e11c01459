// The picture an icon or a pattern is drawn from: as decoded, or turned by
// an angle and smoothed once, kept in the picture cache under the decoded
// picture, since a deck turns the same picture alike on card after card.
#pragma once

#include "images/PictureCache.h"

#include <QImage>

class TCardContext;

// The 32-bit pixels (withAlpha) or the opaque ones, turned by the angle as
// IMAGE turns pictures, then (24-bit only) smoothed once when asked. Null
// when the turned picture would be too large.
QImage DrawnPicture(TCardContext& context, TPictureCache& cache, const TPictureHandle& picture, bool withAlpha,
                    double angle, bool smooth);
