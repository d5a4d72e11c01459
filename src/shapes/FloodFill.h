// FILL's flood fill: the 4-connected region around a start pixel, either
// up to a border colour or of one surface colour, painted with a brush.
#pragma once

#include "toolkit/Color.h"

#include <QBrush>
#include <QImage>
#include <QPoint>

enum class TFloodMode {
    Border,  // every pixel up to the limit colour
    Surface, // the pixels of the limit colour
};

// Fills the region of the start pixel (nothing when it lies outside the
// image or does not belong to the region) with the brush, a patterned brush
// starting at origin. The region is found row by row with a stack of its
// own, whatever its size. Returns the number of pixels of the region.
qint64 FloodFill(QImage& image, QPoint start, TColor limit, TFloodMode mode, const QBrush& brush, QPoint origin);
