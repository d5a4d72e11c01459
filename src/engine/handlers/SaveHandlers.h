// What SAVE and the writers that go through it share; what every writer of
// the run's files shares is the deck's (RunOutputs.h).
#pragma once

#include "deck/RunOutputs.h"
#include "platform/PathSafety.h"
#include "toolkit/ParamSlots.h"

#include <QString>

#include <optional>

struct TDirectiveCall;
class TCardContext;

// The part of the slot's parameter of the call's line that came from
// linked data; nothing when it was written literally. A forced call
// (sheets, pages, the canvas) writes a name its caller checked.
std::optional<TDataPart> LinkedDataPart(const TCardContext& context, const TDirectiveCall& call, TSlot slot);
