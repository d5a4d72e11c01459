// Fill descriptions: a colour text with more than one "#", such as
// "#FF0000#0000FF@90". A shape part with one is drawn in a plain key colour
// first; PaintFillStyle then repaints the key-colour pixels of the part's
// area with the fill: linear gradients along axes, shaped gradients, random
// colours (with spread, stripes and smoothing) or noise.
#pragma once

#include "deck/DeckDrawingState.h"
#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class TRandom;

// How a fill description reads its colours and numbers: the deck's colour
// parser (register letters, random digits) and expression evaluator.
struct TFillReader {
    std::function<TColor(const QString&)> ParseColor;
    std::function<double(const QString&)> Evaluate;
};

enum class TFillKind { Random, Noise, Gradient };

// A fill description as read.
struct TFillStyle {
    std::vector<TColor> Palette; // in the order written; at least two
    TFillKind Kind = TFillKind::Random;
    int StripeLevel = 0;         // the number of "ç"
    bool PaletteOnly = false;    // "!": stripes continue only from palette colours
    int Smoothing = 1;           // after "$"
    int Spread = 0;              // after "%"
    int NoiseLevel = 0;          // after "&": octaves
    std::vector<double> Angles;  // after each "@"
};
TFillStyle ReadFillStyle(const QString& text, const TFillReader& reader);

// The key colour a shape part is drawn in when its colour is a fill
// description: a random key colour without a fill text (the outline);
// else the fill's first colour one step off, away from the outline's key.
QString GradientKeyColor(const QString& fill, const QString& outlineKey, const TFillReader& reader, TRandom& random);

// Repaints the area (right and bottom exclusive) of the image: the pixels
// of the key colour with keyOnly, all pixels without; with the GRADIENTS
// settings and bands.
void PaintFillStyle(QImage& image, const TRect& area, const QString& spec, const TDeckGradients& gradients,
                   TColor key, bool keyOnly, const TFillReader& reader, TRandom& random);
