// The movable shape is one of the editors' widgets (the rectangle picker
// moves one too); the card preview includes it from here.
#pragma once

#include "editors/TzubStandardShape.h"
