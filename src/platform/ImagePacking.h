// Pictures of a folder listed with their sizes, and laid out on sheets by
// guillotine packing (for MOSAIC and the frame generator that lays pictures
// out). Sizes and positions are pixels.
#pragma once

#include "toolkit/ValueClasses.h"

#include <QList>
#include <QString>

// (100000000 - height) as 8 digits, then the file's name without folder:
// the tallest pictures first, equal heights by name.
QString HeightSortKey(int height, const QString& fileName);
// Page, top and left as 8 digits each: by page, then top, then left.
QString FreeRectKey(const TImageData& rect);

// Adds the folder's .bmp, .png, .jpg and .jpeg pictures that match the mask
// (wildcards * and ?, any case), with the subfolders' when asked, to the
// list kept in HeightSortKey order: width and height scaled from the
// picture's resolution (300 when unknown) to the target resolution, page,
// top and left 0. Symbolic links to folders are not followed.
void CollectFolderImages(const QString& folder, const QString& mask, QList<TImageData>& pictures, int targetDpi,
    bool withSubfolders);

// Places the pictures, in their order, on sheets of the size given; a
// picture larger than a sheet is left out. With split, the space right of
// a picture keeps its height and the space below it the full width;
// without, the space below keeps the picture's width and the space right
// the full height. Returns the number of sheets used (0: none).
int PackImagesOnSheets(const QList<TImageData>& pictures, QList<TImageData>& placed, int sheetWidth,
    int sheetHeight, bool split);

// Joins free rectangles of a page that share a whole edge, until none do.
void MergeFreeRects(QList<TImageData>& rects);

// Mirrors the positions on the sheet: left = sheet width - left -
// 2 x (width div 2), top likewise.
void MirrorPackedImages(QList<TImageData>& placed, int sheetWidth, int sheetHeight, bool horizontally,
    bool vertically);
