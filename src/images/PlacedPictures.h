// IMAGE's placement inside its rectangle (img width, img height, loc and
// copy values): the picture, resized to img width x img height, is either
// centred at a percentage of the rectangle, or cut at a percentage of its
// width (height) with the two parts pushed to the rectangle's opposite
// edges and the gap between them filled with strips repeated from next to
// the cut, so a frame or banner stretches without distorting its ends.
// The result is a picture of exactly the rectangle's size, transparent
// where nothing was laid.
#pragma once

#include <QImage>

struct TPlacement {
    int Width = 0;       // the rectangle W x H in pixels
    int Height = 0;
    int ImgWidth = 0;    // the picture's size N x M; 0 in either: its own size
    int ImgHeight = 0;
    double LocX = -1;    // percent; negative: cut at |LocX| percent of the width
    double CopyX = -1;   // strip width in percent of the picture; not above 0: 10
    double LocY = -1;
    double CopyY = -1;
    int Filter = 2;      // stretch filter of every resize
    bool Crop = false;   // resize only this part of the picture (percent of it)
    double CropLeft = 0;
    double CropTop = 0;
    double CropRight = 100;
    double CropBottom = 100;
};

// The laid-out picture (Format_ARGB32, straight); a null picture when the
// rectangle is empty or beyond the bitmap limit.
QImage PlacePicture(const QImage& picture, const TPlacement& placement);

// Rectangles are (left, right, top, bottom), right and bottom excluded.
// Draws the source part stretched over the destination part, its pixels
// (alpha included) replacing what was there; parts beyond dst are clipped.
void DrawBitmap32Rect(const QImage& src, QImage& dst, int srcLeft, int srcRight, int srcTop, int srcBottom,
                      int dstLeft, int dstRight, int dstTop, int dstBottom, int filter);
// The same from one part of the bitmap to another.
void CopyBitmap32Rect(QImage& bitmap, int srcLeft, int srcRight, int srcTop, int srcBottom, int dstLeft,
                      int dstRight, int dstTop, int dstBottom, int filter);
