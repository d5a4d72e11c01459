// Whether a text names an anchor code of a frame reference (COOICON checks
// its type parameter with it): the empty text and the 62 codes, exact case,
// with any number of "O" letters anywhere ("TOL" counts as "TL").
#pragma once

#include <QString>

bool AnchorCode(const QString& text);
