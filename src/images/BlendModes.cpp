#include "images/BlendModes.h"

TCombineFunction CombineHandler(int mode)
{
    TCombineFunction handler = nullptr;
    WithCombine(mode, [&handler](auto combine) { handler = +combine; });
    return handler;
}
