// Transparency by colour (CHROMAKEY and the key colours of scratch
// pictures): keyed pixels become transparent white. A key is a pixel of the
// picture (modes 1..5: top-left, top-right, bottom-left, bottom-right,
// centre) or a list of colours (mode 0 and any other but 6, which keys
// nothing); a tolerance other than 0 keys every colour within that Lab
// distance. Pictures are Format_ARGB32.
#pragma once

#include "toolkit/Color.h"

#include <QImage>

#include <vector>

enum TKeyMode : quint8 {
    kKeyModeList, kKeyModeTopLeft, kKeyModeTopRight, kKeyModeBottomLeft, kKeyModeBottomRight, kKeyModeCenter,
    kKeyModeNone
};

// Keys the picture by the mode (its low 7 bits), colours and tolerances;
// nothing for an empty picture.
void ApplyKeyTransparency(QImage& picture, int keyMode, const std::vector<TColor>& keyColors,
                          const std::vector<int>& keyTolerances);

// Every pixel of exactly the colour.
void KeyOutColor(QImage& picture, TColor colour);
// Every pixel within the Lab distance of the colour.
void KeyOutColorNear(QImage& picture, TColor colour, int tolerance);
// Every pixel of exactly one of the colours.
void KeyOutColorList(QImage& picture, const std::vector<TColor>& colours);
// Every pixel within tolerances[i mod count] of some colour i.
void KeyOutColorListNear(QImage& picture, const std::vector<TColor>& colours, const std::vector<int>& tolerances);

// The colour a picture would be keyed on: for modes 1..5 its pixel at the
// corner or centre, for any other mode the first colour of the list, white
// when the list is empty.
TColor KeyColorOfBitmap(const QImage& picture, int keyMode, const std::vector<TColor>& keyColors);
