// A handler-shaped function may change the build's run but nothing the
// validation set, nothing of the deck beyond its card's parts and nothing
// of the engine, nor swap the script its run builds for another. Built once as it stands, where it must compile, and once
// per refused variant, where it must not.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "shell/TDMBase.h"

bool HandlerShaped(TCardContext& context, const TDirectiveCall&)
{
    context.Run().LastX = 1;
    context.Run().FontColor = QStringLiteral("#FF0000");
    context.Run().FolderOverride = QStringLiteral("/tmp/");
    const double width = context.Script().CardWidth + context.Run().Script().CardHeight;
    (void)width;
#ifdef QUILLOR_REFUSED_SCRIPT_FIELD
    context.Script().CardWidth = 1;
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_THROUGH_RUN
    context.Run().Script().Dpi = 1;
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_METHOD
    context.Script().ComputePixelSizes();
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_SWAP
    context.Run().SetScript(std::make_shared<const TDeckScript>());
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_KEY
    TScriptKey key;
    (void)key;
#endif
#ifdef QUILLOR_REFUSED_DECK
    context.Deck();
#endif
#ifdef QUILLOR_REFUSED_ENGINE
    context.Engine();
#endif
#ifdef QUILLOR_REFUSED_ENGINE_SETTINGS
    context.Settings().Main.FrameInception = 1;
#endif
    return true;
}
