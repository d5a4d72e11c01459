// Colours of several "#" parts (gradients and the other fills) on text: the
// letters or their box are drawn in a key colour first and repainted with
// the fill afterwards. The fills are painted by the shape commands' fill
// painter, which the shape layer installs here; until one is installed the
// key pixels take the fill's first colour.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QString>

struct TDeckRunLayer;

// Repaints the pixels of the key colour inside the area (left, top, width,
// height) with the fill the text describes, read with the deck's GRADIENTS
// settings.
using TFillStylePainter = void (*)(TDeckRunLayer& run, QImage& picture, const TRect& area, const QString& fill,
                                  TColor key);

// Installed once at start, before any build.
void InstallFillStylePainter(TFillStylePainter painter);
void PaintFillStyle(TDeckRunLayer& run, QImage& picture, const TRect& area, const QString& fill, TColor key);
