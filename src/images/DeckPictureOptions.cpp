#include "images/DeckPictureOptions.h"

#include "deck/TCardRun.h"
#include "engine/TCardContext.h"

TPictureOptions PictureOptionsOf(TCardRun& run)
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
    options.TileScale = run.Script().Oversample;
    options.Random = &run.Random;
    return options;
}

TPictureOptions PictureOptionsOf(TCardContext& context)
{
    return PictureOptionsOf(context.Run());
}
