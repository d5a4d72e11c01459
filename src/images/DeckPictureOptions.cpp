#include "images/DeckPictureOptions.h"

#include "deck/TDeck.h"

TPictureOptions PictureOptionsOf(TDeck& deck)
{
    TPictureOptions options;
    options.Filter = deck.ImageResampler;
    options.Blend = deck.ImageBlendMode;
    options.MaskFile = deck.ImageFilterMask;
    options.Tint = deck.ColorTint;
    options.BriConSat = deck.ColorBriConSat;
    options.KeyMode = deck.ChromaKeyMode;
    options.KeyColors = deck.ChromaKeyColors;
    options.KeyTolerances = deck.ChromaKeyLevels;
    options.UsePlace = deck.HasTransform();
    options.Place = deck.GetTransform();
    options.TileScale = deck.Oversample;
    options.Random = &deck.Random;
    return options;
}
