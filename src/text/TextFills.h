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

class TCardContext;

// Repaints the pixels of the key colour inside the area (right and bottom
// exclusive) with the fill the text describes, its colours and numbers read
// for the card, with the deck's GRADIENTS settings.
using TFillStylePainter = void (*)(TCardContext& context, QImage& picture, const TRect& area, const QString& fill,
                                  TColor key);

// Installed once at start, before any build; gives back the painter it
// replaces (null: the first colour's).
TFillStylePainter InstallFillStylePainter(TFillStylePainter painter);
void PaintFillStyle(TCardContext& context, QImage& picture, const TRect& area, const QString& fill, TColor key);
