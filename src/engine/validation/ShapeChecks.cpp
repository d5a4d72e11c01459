// The shape directives: BACKGROUND, RECTANGLE, ROUNDRECT, ELLIPSE, CIRCLE,
// PIE, TRIANGLE, RHOMBUS, STAR, POLYGON, POLY, LINE, LINERECT, BEZIER,
// BEZIERS, SYMBOL and QRCODE. Their checks read the parameter texts only;
// the shapes are drawn by the build. RECTANGLE and ROUNDRECT check their
// range before the zero-size warning, the others after it.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "toolkit/CommandIds.h"

using namespace DrawRows;

namespace {

// x, y, width, height; an empty one left to the build's default.
const std::vector<TParamRow> kRectangleRows = {
    Range(P0), SizeWarning(P3, P4), NonEmpty(M(P1)), NonEmpty(M(P2)), NonEmpty(M(P3)), NonEmpty(M(P4)),
    C(P5), Inner(P6), M(P7),
};

const std::vector<TParamRow> kCircleRows = {
    SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), C(P5), Inner(P6), M(P7),
};

} // namespace

void RegisterShapeChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::BACKGROUND, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4),
        Flags(P6, "Invalid BACKGROUND flags <", "E/M/K/S/I/N/O"), M(P7), N(P8), N(P9), N(P10),
    }});
    table.Set(Cmd::RECTANGLE, {kRectangleRows});
    std::vector<TParamRow> roundRect = kRectangleRows;
    roundRect.insert(roundRect.end(), {M(P8), M(P9), Flags(P10, "Invalid ROUNDRECT flags <", "F/R")});
    table.Set(Cmd::ROUNDRECT, {roundRect});
    table.Set(Cmd::ELLIPSE, {{
        SizeWarning(P3, P4), Range(P0), NonEmpty(M(P1)), NonEmpty(M(P2)), NonEmpty(M(P3)), NonEmpty(M(P4)),
        C(P5), Inner(P6), M(P7),
    }});
    table.Set(Cmd::CIRCLE, {kCircleRows});
    table.Set(Cmd::RHOMBUS, {kCircleRows});
    table.Set(Cmd::PIE, {{
        SizeWarning(P3, P4), Range(P0), NonEmpty(M(P1)), NonEmpty(M(P2)), NonEmpty(M(P3)), NonEmpty(M(P4)),
        N(P5), N(P6), C(P7), Inner(P8), M(P9),
    }});
    table.Set(Cmd::TRIANGLE, {{
        Range(P0), M(P1), M(P2), M(P3), M(P4), M(P5), M(P6), C(P7), Inner(P8), M(P9),
    }});
    table.Set(Cmd::STAR, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), N(P5), N(P6), N(P7), C(P8), Inner(P9),
        M(P10), N(P11),
    }});
    table.Set(Cmd::POLYGON, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), N(P5), N(P6), C(P7), Inner(P8),
        NonEmpty(M(P9)), NonEmpty(N(P10)), NonEmpty(N(P11)), NonEmpty(Bare(N(P12), "Zoom not valid: ")),
        NonEmpty(N(P13)), NonEmpty(N(P14)), NonEmpty(N(P15)), NonEmpty(N(P16)),
    }});
    table.Set(Cmd::POLY, {{Range(P0), M(P1), M(P2), C(P3), Inner(P4), M(P5)}});
    table.Set(Cmd::LINE, {{
        Range(P0), M(P1), M(P2), M(P3), M(P4), C(P5), M(P6), Pattern(P7), NonEmpty(M(P8)), NonEmpty(M(P9)),
        NonEmpty(N(P10)), NonEmpty(N(P11)), NonEmpty(M(P12)),
    }});
    table.Set(Cmd::LINERECT, {{
        Range(P0), M(P1), M(P2), M(P3), M(P4), C(P5), M(P6), Pattern(P7), NonEmpty(M(P8)), NonEmpty(M(P9)),
        Flags(P10, "Invalid LINERECT flags <", "T/R/B/L/H/V/D/G"), NonEmpty(N(P11)), NonEmpty(N(P12)),
        NonEmpty(M(P13)),
    }});
    table.Set(Cmd::BEZIER, {{
        Range(P0), M(P1), M(P2), M(P3), M(P4), M(P5), M(P6), M(P7), M(P8), C(P9), NonEmpty(M(P10)),
        NonEmpty(M(P11)), NonEmpty(M(P12)), NonEmpty(N(P13)), NonEmpty(N(P14)),
    }});
    // The range alone restarts the path.
    table.Set(Cmd::BEZIERS, {{
        Range(P0), M(P1), M(P2), M(P3), M(P4), C(P5), NonEmpty(M(P6)), NonEmpty(M(P7)), NonEmpty(M(P8)),
        NonEmpty(N(P9)), NonEmpty(N(P10)),
    }});
    table.Set(Cmd::SYMBOL, {{
        SizeWarning(P4, P5), Range(P0), M(P2), M(P3), M(P4), M(P5), C(P6), Inner(P7), M(P8),
    }});
    // No EMPTY background: the code needs its light modules.
    table.Set(Cmd::QRCODE, {{SizeWarning(P4, P5), Range(P0), M(P2), M(P3), M(P4), M(P5), C(P6), C(P7)}});
}
