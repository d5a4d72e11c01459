// A handler-shaped function may change the build's state but never a field
// the validation set. Built twice: as it stands it must compile; with
// QUILLOR_EXPECT_FAILURE it assigns a validated field and must not compile.
#include "engine/TCardContext.h"

bool HandlerShaped(TCardContext& context, const TDirectiveCall&)
{
    context.Run().LastX = 1;
    context.Run().FontColor = QStringLiteral("#FF0000");
#ifdef QUILLOR_EXPECT_FAILURE
    context.Script().CardWidth = 1;
#endif
    return true;
}
