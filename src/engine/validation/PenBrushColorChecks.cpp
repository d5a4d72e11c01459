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
    Word(Slot::Type, "Invalid style <", "SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM"));

// A plain style ends the check; the rest of such a line is never read.
void CheckBrush(TLineCheck& check)
{
    RunRows(check, {Range(Slot::Range), kBrushStyle});
    if (check.Param(Slot::Type) != QLatin1String("CUSTOM"))
        return;
    if (check.Count() < 4) {
        check.ErrorComment(QStringLiteral("You must specify a custom brush image, width and height"));
        return;
    }
    RunRows(check, {
        Images(Slot::ImageFile), M(Slot::Width), M(Slot::Height), Flags(Slot::Flags, "Invalid BRUSH flags <", "A/R/T/P"),
    });
}

void CheckEdge(TLineCheck& check)
{
    RunRows(check, {
        Range(Slot::Range), Upper(Word(Slot::Type, "Invalid style <", "SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM")),
    });
    // Only a custom style reads its pattern.
    if (check.Param(Slot::Type) == QLatin1String("CUSTOM")) {
        if (check.Has(Slot::Pattern))
            RunParamRow(check, Pattern(Slot::Pattern));
        else
            check.ErrorComment(QStringLiteral("You must specify a custom edge pattern"));
    }
    RunRows(check, {
        NonEmpty(Upper(Word(Slot::Tip, "Invalid tip <", "ROUND/SQUARE/FLAT"))),
        NonEmpty(Upper(Word(Slot::Join, "Invalid join <", "ROUND/BEVEL/MITER"))),
    });
}

} // namespace

void RegisterPenBrushColorChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::BRUSH, CheckCode(CheckBrush));
    table.Set(Cmd::EDGE, CheckCode(CheckEdge));
    // The border colour is a plain colour or a sequence: no gradient.
    table.Set(Cmd::FILL, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), C(Slot::Color), K(Slot::Color.Nth(2)),
        Flags(Slot::Flags, "Invalid FILL flags <", "B/A"),
    }});
    table.Set(Cmd::GRADIENTS, {{
        Range(Slot::Range), N(Slot::Compression), M1(Slot::Rotation),
        Flags(Slot::Flags, "Invalid GRADIENTS flags <", "N/F/M/A/P/D"), M(Slot::X), M(Slot::Y), C(Slot::Color),
        N(Slot::Factor), N(Slot::Twist), N(Slot::Scatter),
    }});
    table.Set(Cmd::COLOR, {{Range(Slot::Range), NonEmpty(C(Slot::Color)), NonEmpty(BriConSat(Slot::BriConSat))}});
    // The rules of the five registers are read by the build.
    table.Set(Cmd::COLORS, {{
        Range(Slot::Range), NonEmpty(Rule(Slot::Color)), NonEmpty(Rule(Slot::Color.Nth(2))),
        NonEmpty(Rule(Slot::Color.Nth(3))), NonEmpty(Rule(Slot::Color.Nth(4))), NonEmpty(Rule(Slot::Color.Nth(5))),
    }});
}
