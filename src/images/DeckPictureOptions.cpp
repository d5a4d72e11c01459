#include "images/DeckPictureOptions.h"

#include "deck/TDeck.h"
#include "engine/TCardContext.h"

TPictureOptions PictureOptionsOf(TDeckRunLayer& run, double oversample)
{
    TPictureOptions options;
    options.Filter = run.ImageResampler;
    options.Blend = run.ImageBlendMode;
    options.MaskFile = run.ImageFilterMask;
    options.Tint = run.ColorTint;
    options.BriConSat = run.ColorBriConSat;
    options.KeyMode = run.ChromaKeyMode;
    options.KeyColors = run.ChromaKeyColors;
    options.KeyTolerances = run.ChromaKeyLevels;
    options.UsePlace = run.HasTransform();
    options.Place = run.GetTransform();
    options.TileScale = oversample;
    options.Random = &run.Random;
    return options;
}

TPictureOptions PictureOptionsOf(TDeck& deck)
{
    return PictureOptionsOf(deck, deck.Script().Oversample);
}

TPictureOptions PictureOptionsOf(TCardContext& context)
{
    return PictureOptionsOf(context.Run(), context.Script().Oversample);
}
