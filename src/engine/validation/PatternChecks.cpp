// The directives that draw patterns over an area: GRID, HEXGRID, TRACK,
// TRACKRECT, MANDALA and VORONOI. Their checks read the parameter texts
// only; the patterns are drawn by the build.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "toolkit/CommandIds.h"

using namespace DrawRows;

namespace {

// far: where the track runs to (TRACK) or its size (TRACKRECT).
std::vector<TParamRow> TrackRows(const char* flagsPrefix, TSlot farX, TSlot farY)
{
    // TRACK and TRACKRECT share these rows and differ only in the flags message and the far pair
    // of slots, so a row changed here changes both checks.
    return {
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(farX), M(farY), M(Slot::TrackWidth), C(Slot::Color),
        N(Slot::LaneCount), N(Slot::SpaceCount), Flags(Slot::Flags, flagsPrefix, "S/E/H/L/C/R/F"), M(Slot::Thickness),
        E(Slot::LeftFactor), E(Slot::RightFactor), Pattern(Slot::Pattern),
    };
}

} // namespace

void RegisterPatternChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::GRID, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), C(Slot::Color), M(Slot::Thickness), N(Slot::HorizontalCells), N(Slot::VerticalCells),
        Pattern(Slot::Pattern),
    }});
    // Unlike those of GRID, the position and size rows are wrapped in NonEmpty, so rows cannot
    // simply be copied from one to the other. The second colour has its own row and message.
    table.Set(Cmd::HEXGRID, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)),
        NonEmpty(M(Slot::Width)), NonEmpty(M(Slot::Height)), M1(Slot::HexSize),
        Flags(Slot::Flags, "Invalid HEXGRID flags <", "D/L/N/P/C/2/E/X/./-/_"), C(Slot::Color),
        Msg(Inner(Slot::Color.Nth(2)), "Invalid color <"), M(Slot::Thickness),
    }});
    // The far pair is the second X and Y slot here, but Width and Height for TRACKRECT below.
    table.Set(Cmd::TRACK, {TrackRows("Invalid TRACK flags <", Slot::X.Nth(2), Slot::Y.Nth(2))});
    table.Set(Cmd::TRACKRECT, {TrackRows("Invalid TRACKRECT flags <", Slot::Width, Slot::Height)});
    // The colour row is Plain, where GRID and HEXGRID use C; red, green and blue have integer
    // expression rows of their own.
    table.Set(Cmd::MANDALA, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), NonEmpty(N(Slot::Glyphs)), NonEmpty(N(Slot::Angles)), NonEmpty(N(Slot::Segments)),
        NonEmpty(M(Slot::MinWidth)), NonEmpty(M(Slot::MaxWidth)), NonEmpty(M(Slot::MinLength)),
        NonEmpty(M(Slot::MaxLength)), Plain(Slot::Color), NonEmpty(IntExpr(Slot::Red)), NonEmpty(IntExpr(Slot::Green)),
        NonEmpty(IntExpr(Slot::Blue)),
    }});
    // There is no colour row here, and the flag letters are a list of its own: K is accepted here
    // but not by TRACK.
    table.Set(Cmd::VORONOI, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), Flags(Slot::Flags, "Invalid VORONOI flags <", "E/M/K/R/H/D/G"), M(Slot::Thickness),
    }});
}
