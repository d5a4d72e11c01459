// The litehtml layout of engine A: litehtml lays the document out (real CSS
// boxes: blocks, floats, absolute positions, borders and radii, tables,
// lists) and a container of ours paints it through QPainter, adding what
// litehtml parses but leaves to its host: text shadows (shadows and outline
// rings of the font tags), gradient backgrounds and gradient text, the
// translate, scale and rotate transforms, opacity, letter spacing and
// picture frames (border-image). Only local picture files are read.
#pragma once

#include "toolkit/Color.h"

#include <QImage>
#include <QString>

struct THtmlSize;

// The content size of the document laid out at layoutWidth CSS pixels.
THtmlSize MeasureLitehtmlDocument(const QString& html, double layoutWidth);

// The document painted at width x height pixels on backColor, CSS pixels
// zoomed by canvasScale; its content size in size when given.
QImage PaintLitehtmlDocument(const QString& html, int width, int height, double canvasScale, TColor backColor,
                             THtmlSize* size = nullptr);
