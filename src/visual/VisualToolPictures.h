// The pictures of the visual editor's tools, for the tool palette's buttons
// and the command list's rows: each tool's SVG elements of the tool table
// (VisualToolRows.h) drawn at the size asked.
#pragma once

#include <QByteArray>
#include <QImage>

// The tool's picture as an SVG document on a 24 x 24 grid; empty for a
// tool without one.
QByteArray VisualToolSvg(int row);
// The picture drawn size x size pixels (straight ARGB, transparent where
// the picture draws nothing); a null image for a tool without one, or when
// SVG pictures cannot be drawn.
QImage VisualToolPicture(int row, int size);
