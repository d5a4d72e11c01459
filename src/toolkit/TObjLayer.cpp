/*
 * Builds a sized layer, initialising its draw record even when no picture is made.
 */
#include "toolkit/TObjLayer.h"

TObjLayer::TObjLayer(int width, int height)
{
    if (width > 0 && height > 0) {
        Bitmap = QImage(width, height, QImage::Format_RGB32);
        // A new QImage has undefined pixels until filled.
        Bitmap.fill(Qt::white);
    }
    InitDrawParams(Draw);
}
