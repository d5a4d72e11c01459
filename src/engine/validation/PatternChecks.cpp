// The directives that draw patterns over an area: GRID, HEXGRID, TRACK,
// TRACKRECT, MANDALA and VORONOI. Their checks read the parameter texts
// only; the patterns are drawn by the build.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "toolkit/CommandIds.h"

using namespace DrawRows;

namespace {

std::vector<TParamRow> TrackRows(const char* flagsPrefix)
{
    return {
        Range(P0), M(P1), M(P2), M(P3), M(P4), M(P5), C(P6), N(P7), N(P8),
        Flags(P9, flagsPrefix, "S/E/H/L/C/R/F"), M(P10), E(P11), E(P12), Pattern(P13),
    };
}

} // namespace

void RegisterPatternChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::GRID, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), C(P5), M(P6), N(P7), N(P8), Pattern(P9),
    }});
    table.Set(Cmd::HEXGRID, {{
        SizeWarning(P3, P4), Range(P0), NonEmpty(M(P1)), NonEmpty(M(P2)), NonEmpty(M(P3)), NonEmpty(M(P4)),
        M1(P5), Flags(P6, "Invalid HEXGRID flags <", "D/L/N/P/C/2/E/X/./-/_"), C(P7),
        Msg(Inner(P8), "Invalid color <"), M(P9),
    }});
    table.Set(Cmd::TRACK, {TrackRows("Invalid TRACK flags <")});
    table.Set(Cmd::TRACKRECT, {TrackRows("Invalid TRACKRECT flags <")});
    table.Set(Cmd::MANDALA, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), NonEmpty(N(P5)), NonEmpty(N(P6)),
        NonEmpty(N(P7)), NonEmpty(M(P8)), NonEmpty(M(P9)), NonEmpty(M(P10)), NonEmpty(M(P11)), Plain(P12),
        NonEmpty(IntExpr(P13)), NonEmpty(IntExpr(P14)), NonEmpty(IntExpr(P15)),
    }});
    table.Set(Cmd::VORONOI, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4),
        Flags(P6, "Invalid VORONOI flags <", "E/M/K/R/H/D/G"), M(P7),
    }});
}
