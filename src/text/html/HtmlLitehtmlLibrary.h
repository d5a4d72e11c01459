// The litehtml layout of engine A: litehtml lays the document out (real CSS
// boxes: blocks, floats, absolute positions, borders and radii, tables,
// lists) and a container of ours paints it through QPainter, adding what
// litehtml parses but leaves to its host: text shadows (shadows and outline
// rings of the font tags), gradient backgrounds and gradient text, the
// translate, scale and rotate transforms, opacity, letter spacing and
// picture frames (border-image). Only local picture files are read.
//
// litehtml (with gumbo) lives in a module of its own, libquillor_html.so
// beside the program, opened the first time a script lays HTML out with
// engine A: the libraries then stay out of every start. Programs that link
// the module's code in (the tests) use it directly.
#pragma once

#include "text/html/HtmlBounds.h"
#include "toolkit/Color.h"

#include <QImage>
#include <QString>
#include <QStringList>

struct THtmlSize;

// The content size of the document laid out at layoutWidth CSS pixels; 0 x 0
// when the module cannot be opened. files, when given, gets the local
// picture files the document looked for (found or not). With a limit the
// layout stops at its deadline (0 x 0, limit->Late).
THtmlSize MeasureLitehtmlDocument(const QString& html, double layoutWidth, QStringList* files = nullptr,
                                  THtmlTimeLimit* limit = nullptr);

// The document painted at width x height pixels on backColor, CSS pixels
// zoomed by canvasScale; its content size in size when given. A null
// picture when the module cannot be opened, or when the layout or painting
// ran past the limit's deadline (limit->Late).
QImage PaintLitehtmlDocument(const QString& html, int width, int height, double canvasScale, TColor backColor,
                             THtmlSize* size = nullptr, QStringList* files = nullptr,
                             THtmlTimeLimit* limit = nullptr);

struct TLitehtmlFunctions {
    THtmlSize (*Measure)(const QString& html, double layoutWidth, QStringList* files, THtmlTimeLimit* limit);
    QImage (*Paint)(const QString& html, int width, int height, double canvasScale, TColor backColor,
                    THtmlSize* size, QStringList* files, THtmlTimeLimit* limit);
};

// The module's functions, or null when it cannot be opened, with the reason
// in reason.
const TLitehtmlFunctions* LitehtmlFunctions(QString* reason = nullptr);

// The file name of the module; its extern "C" function QuillorHtmlModule
// gives the table.
inline constexpr const char* kLitehtmlModuleFile = "libquillor_html.so";
