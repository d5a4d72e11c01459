// The directives that set how later elements are stroked, filled and
// coloured: BRUSH, EDGE, FILL, GRADIENTS, COLOR and COLORS. They set drawing
// state during the build only; the checks read the parameter texts, and
// BRUSH also looks for its custom picture.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "toolkit/CommandIds.h"

using namespace DrawRows;

namespace {

constexpr TParamRow kBrushStyle = Upper(
    Word(P1, "Invalid style <", "SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM"));

// A plain style ends the check; the rest of such a line is never read.
void CheckBrush(TLineCheck& check)
{
    RunRows(check, {Range(P0), kBrushStyle});
    if (check.Param(P1) != QLatin1String("CUSTOM"))
        return;
    if (check.Count() < 4) {
        check.ErrorComment(QStringLiteral("You must specify a custom brush image, width and height"));
        return;
    }
    RunRows(check, {Images(P2), M(P3), M(P4), Flags(P5, "Invalid BRUSH flags <", "A/R/T/P")});
}

void CheckEdge(TLineCheck& check)
{
    RunRows(check, {
        Range(P0), Upper(Word(P1, "Invalid style <", "SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM")),
    });
    // Only a custom style reads its pattern.
    if (check.Param(P1) == QLatin1String("CUSTOM")) {
        if (check.Has(P2))
            RunParamRow(check, Pattern(P2));
        else
            check.ErrorComment(QStringLiteral("You must specify a custom edge pattern"));
    }
    RunRows(check, {
        NonEmpty(Upper(Word(P3, "Invalid tip <", "ROUND/SQUARE/FLAT"))),
        NonEmpty(Upper(Word(P4, "Invalid join <", "ROUND/BEVEL/MITER"))),
    });
}

} // namespace

void RegisterPenBrushColorChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::BRUSH, CheckCode(CheckBrush));
    table.Set(Cmd::EDGE, CheckCode(CheckEdge));
    // The border colour is a plain colour or a sequence: no gradient.
    table.Set(Cmd::FILL, {{Range(P0), M(P1), M(P2), C(P3), K(P4), Flags(P5, "Invalid FILL flags <", "B/A")}});
    table.Set(Cmd::GRADIENTS, {{
        Range(P0), N(P1), M1(P2), Flags(P3, "Invalid GRADIENTS flags <", "N/F/M/A/P/D"), M(P4), M(P5), C(P6),
        N(P7), N(P8), N(P9),
    }});
    table.Set(Cmd::COLOR, {{Range(P0), NonEmpty(C(P1)), NonEmpty(BriConSat(P2))}});
    // The rules of the five registers (P6 to P10) are read by the build.
    table.Set(Cmd::COLORS, {{
        Range(P0), NonEmpty(Rule(P1)), NonEmpty(Rule(P2)), NonEmpty(Rule(P3)), NonEmpty(Rule(P4)),
        NonEmpty(Rule(P5)),
    }});
}
