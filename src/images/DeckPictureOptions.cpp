/*
 * Collects a run's transform, oversample factor and random generator into picture options; the
 * context overload forwards to the run's.
 */
#include "images/DeckPictureOptions.h"

#include "deck/TCardRun.h"
#include "engine/TCardContext.h"

// Built on the first call and shared by all callers.
const TPictureStyle& TPictureOptions::DefaultStyle()
{
    static const TPictureStyle style;
    return style;
}

TPictureOptions PictureOptionsOf(TCardRun& run)
{
    TPictureOptions options(run);
    options.UsePlace = run.HasTransform();
    options.Place = run.GetTransform();
    options.TileScale = run.Script().Oversample;
    // Only a pointer is kept, so the run must outlive the options.
    options.Random = &run.Random;
    return options;
}

TPictureOptions PictureOptionsOf(TCardContext& context)
{
    return PictureOptionsOf(context.Run());
}
