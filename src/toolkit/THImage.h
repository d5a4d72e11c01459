// One rendered HTML image of a deck, found by its key (its name).
#pragma once

#include <QString>

struct THImage {
    QString Key;
};
