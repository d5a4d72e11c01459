// The stored cards of the deck's range as one animated GIF: "GIFa", the
// command line's /CREATEGIFA and the SAVEGIFA directive.
#pragma once

#include <QString>

class TDeck;

struct TAnimatedGifOptions {
    // Milliseconds each card is shown (rounded down to hundredths).
    int DelayMs = 1000;
    bool Transparent = false;
    // The transparent colour; white when it is no colour text.
    QString TransparentColor = QStringLiteral("#FFFFFF");
    // One colour map for every frame.
    bool SinglePalette = false;
    // A single frame's colour map becomes the file's global one.
    bool Packed = false;
};

// The options of the GIF dialog as the settings file keeps them
// (output_gifmsec, output_giftrans, output_giftranscolor, output_gifpack,
// output_gifoptimized).
TAnimatedGifOptions StoredAnimatedGifOptions();
// Keeps them under the same keys.
void StoreAnimatedGifOptions(const TAnimatedGifOptions& options);

// Writes every stored card whose number lies in the deck's range as one
// frame, looping for ever. An existing file is replaced only by a complete
// new one. False when there is no card or the file cannot be written;
// error, when given, then says why.
bool SaveAnimatedGif(TDeck& deck, const QString& fileName, const TAnimatedGifOptions& options,
                     QString* error = nullptr);
