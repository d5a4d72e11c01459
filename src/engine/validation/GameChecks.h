// What the game directives' checks do once every line is read.
#pragma once

struct ValidationState;

// The DECK entries whose range or back range names a card past the deck's
// card count are refused on their lines and leave the script's entries.
void CheckDeckCards(ValidationState& state);
