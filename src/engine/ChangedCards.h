// COMPARE's card comparison: the saved script and the edited one are each
// rendered to PNG files by a hidden child of the program, and the cards
// whose files differ are listed.
#pragma once

#include <QString>

// The card number of a card file: the integer between the last "_" and
// ".png" of its name; 0 when there is none.
int CardNumberOfPng(const QString& fileName);

// The changed cards as a compact range ("1-3,5"), empty when none. The
// edited text is written beside the deck's script (so that its relative
// names resolve alike) under a fresh date stamp, or into the temporary
// folder when the deck has no file; both children's folders and the copy
// are removed afterwards. When the first child writes no files every card
// of the second counts as changed; when the second writes none, none does.
QString ChangedCards(const QString& savedScript, const QString& editedText, const QString& deckFolder,
                     const QString& deckFileName);
