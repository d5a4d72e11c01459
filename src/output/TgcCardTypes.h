// The card types of The Game Crafter, the on-line print shop: the kind and
// size shown to the user, the code used in file names, the size in pixels
// of the picture the shop expects (300 pixels per inch, bleed included)
// and the deck identity its deck creation takes. The upload module and the
// new-deck wizard's templates read this one table.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

struct TTgcCardType {
    const char* Kind;     // "Poker cards"
    const char* Size;     // "2.5 x 3.5", inches unless it names its unit
    const char* Code;     // "pkr"
    int Width;            // pixels
    int Height;
    const char* Identity; // "PokerDeck"
};

// The 16 card types in the shop's order (the index is the setting's value).
std::span<const TTgcCardType> TgcCardTypes();

// The pixels per inch of the shop's pictures.
inline constexpr int kTgcPixelsPerInch = 300;

// The caption: the kind, a blank and the size, each number of inches
// followed by an inch mark ("), two numbers joined by " x "; a size given
// in another unit stands as it is.
QString TgcCardTypeCaption(const TTgcCardType& type);
QStringList TgcCardTypeCaptions();
