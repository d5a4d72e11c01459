// Names for the directive ids of the command catalogue: Cmd::CARDSIZE is the
// id of CARDSIZE, its 1-based row in KeywordTable. Code that dispatches by id
// reads these instead of bare numbers. The ids come from Directives.def, the
// one table of every directive.
#pragma once

namespace Cmd {

#define QL_DIRECTIVE(name, id, family, kind, counts, handler) inline constexpr int name = id;
#include "toolkit/Directives.def"

} // namespace Cmd
