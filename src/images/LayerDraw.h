// Drawing a layer picture (a LAYER block, or a layer kept by name for
// LAYERDRAW) onto the card through the image compositor, so that shapes
// and texts get alpha, turning, stretching, the transparent key colour and
// the corner transform.
#pragma once

#include "images/PictureOptions.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QImage>

// The rectangle scaled about its centre horizontally by percent of the
// stored factor (percent): each side moves in by
// (width - Round(percent * (stored * width / 100) / 100)) div 2.
TRect ScaleLayerWidth(const TRect& rect, double percent, double stored = 100);
TRect ScaleLayerHeight(const TRect& rect, double percent, double stored = 100);

// The source's area drawn onto the destination rectangle of the target
// with the draw record and the deck's picture options (CHROMAKEY, COLOR,
// IMAGEFILTER, TRANSFORM, the oversample factor), keyed. A source turned by
// an angle turns within its own size over its key colour first. Returns
// the compositor's error, empty when drawn.
QString DrawLayerPicture(QImage& target, const QImage& source, const TRect& sourceRect, const TRect& destRect,
                         double angle, const TDrawParams& draw, const TPictureOptions& options);
