// What it takes to write a deck's validated script. Only the validation
// (which hands it to the passes it runs: labels, links, macros), the deck
// itself (its resets and file operations) and the tests' support can make
// one: a build, its handlers, the inline functions and the windows get
// none, so what they hold of the script they can only read.
#pragma once

class TScriptKey {
    TScriptKey() = default;
    friend class TDeck;
    friend struct ValidationState;
    friend struct TScriptKeyForTests;
};
