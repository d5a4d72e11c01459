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
class TCardRun;
class TPictureOptions;

// Repaints the pixels of the key colour inside the area (right and bottom
// exclusive) with the fill the text describes, its colours and numbers read
// for the card, with the deck's GRADIENTS settings.
using TFillStylePainter = void (*)(TCardContext& context, QImage& picture, const TRect& area, const QString& fill,
                                  TColor key);

// Installed once at start, before any build; gives back the painter it
// replaces (null: the first colour's).
TFillStylePainter InstallFillStylePainter(TFillStylePainter painter);
void PaintFillStyle(TCardContext& context, QImage& picture, const TRect& area, const QString& fill, TColor key);

// The text's background colour as the first key colour of the run's text key
// list (with a level 0 when there is none), and the picture options keying
// that list out when the text is composited.
void KeyOutTextBackground(TCardRun& run, TColor back, TPictureOptions& options);
