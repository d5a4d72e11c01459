// The tests set up the script a deck holds as a validation would write it:
// their key to it (no code of the program can make one this way).
#pragma once

#include "deck/TDeck.h"

struct TScriptKeyForTests {
    static TScriptKey Key() { return {}; }
};

inline TScriptKey TestKey()
{
    return TScriptKeyForTests::Key();
}
