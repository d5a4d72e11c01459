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
    Range(Slot::Range), SizeWarning(Slot::Width, Slot::Height), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)),
    NonEmpty(M(Slot::Width)), NonEmpty(M(Slot::Height)), C(Slot::Color), Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
};

// CIRCLE and RHOMBUS both take these rows, so an edit here changes both. The zero-size row stands
// before the range, and x, y, width and height have no NonEmpty around them; that is why
// kRectangleRows can't serve here.
const std::vector<TParamRow> kCircleRows = {
    SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height),
    C(Slot::Color), Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
};

} // namespace

// Fills the table that ValidateDirectives searches by command id; an id without an entry falls to
// DefaultDirectiveCheck. Row order is message order. No shape is in kEvaluatedNow, so a shape line
// that holds a function never reaches these rows: ReducedCheck looks at its card range at most.
void RegisterShapeChecks(TDirectiveCheckTable& table)
{
    // The slash-separated list in a Flags row holds the letters it knows, so a new flag of the
    // build has to be added here too. The three colour parts are checked as plain N values, not
    // with C.
    table.Set(Cmd::BACKGROUND, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), Flags(Slot::Flags, "Invalid BACKGROUND flags <", "E/M/K/S/I/N/O"), M(Slot::Distance),
        N(Slot::Red), N(Slot::Green), N(Slot::Blue),
    }});
    table.Set(Cmd::RECTANGLE, {kRectangleRows});
    // A copy, because kRectangleRows is const and RECTANGLE must not receive the rows added below.
    std::vector<TParamRow> roundRect = kRectangleRows;
    // Appended behind the nine shared rows, which makes twelve, so errors in the corner sizes and
    // flags are reported after those of the rectangle part.
    roundRect.insert(roundRect.end(), {
        M(Slot::RoundWidth), M(Slot::RoundHeight), Flags(Slot::Flags, "Invalid ROUNDRECT flags <", "F/R"),
    });
    table.Set(Cmd::ROUNDRECT, {roundRect});
    // The same rows as kRectangleRows but with the first two swapped, so a change to the rectangle
    // rows has to be repeated here by hand.
    table.Set(Cmd::ELLIPSE, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)),
        NonEmpty(M(Slot::Width)), NonEmpty(M(Slot::Height)), C(Slot::Color), Inner(Slot::Color.Nth(2)),
        M(Slot::Thickness),
    }});
    table.Set(Cmd::CIRCLE, {kCircleRows});
    table.Set(Cmd::RHOMBUS, {kCircleRows});
    // The ELLIPSE rows with the two angles put between the height and the first colour; the angles
    // are not wrapped in NonEmpty.
    table.Set(Cmd::PIE, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)),
        NonEmpty(M(Slot::Width)), NonEmpty(M(Slot::Height)), N(Slot::StartAngle), N(Slot::EndAngle), C(Slot::Color),
        Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
    }});
    // Nth(2) and Nth(3) pick the second and third corner. There is no width or height, hence no
    // zero-size row.
    table.Set(Cmd::TRIANGLE, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::X.Nth(2)), M(Slot::Y.Nth(2)), M(Slot::X.Nth(3)),
        M(Slot::Y.Nth(3)), C(Slot::Color), Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
    }});
    table.Set(Cmd::STAR, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), N(Slot::PointCount), N(Slot::Angle), N(Slot::Factor), C(Slot::Color),
        Inner(Slot::Color.Nth(2)), M(Slot::Thickness), N(Slot::Angle.Nth(2)),
    }});
    // From the thickness on, each row is wrapped in NonEmpty, so those eight parameters may be
    // left empty.
    table.Set(Cmd::POLYGON, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), N(Slot::SideCount), N(Slot::Angle), C(Slot::Color), Inner(Slot::Color.Nth(2)),
        NonEmpty(M(Slot::Thickness)), NonEmpty(N(Slot::StartSide)), NonEmpty(N(Slot::EndSide)),
        NonEmpty(Bare(N(Slot::Zoom), "Zoom not valid: ")), NonEmpty(N(Slot::FactorStart)), NonEmpty(N(Slot::FactorEnd)),
        NonEmpty(N(Slot::RadiusStart)), NonEmpty(N(Slot::RadiusEnd)),
    }});
    table.Set(Cmd::POLY, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), C(Slot::Color), Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
    }});
    // A line has one colour, so there is no Inner row. Arrows, their angles and the distance may
    // be empty, while the pattern has no such wrapper.
    table.Set(Cmd::LINE, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::X.Nth(2)), M(Slot::Y.Nth(2)), C(Slot::Color),
        M(Slot::Thickness), Pattern(Slot::Pattern), NonEmpty(M(Slot::EndArrow)), NonEmpty(M(Slot::StartArrow)),
        NonEmpty(N(Slot::EndAngle)), NonEmpty(N(Slot::StartAngle)), NonEmpty(M(Slot::Distance)),
    }});
    // The tail matches LINE except that the flags stand between the arrows and the angles.
    table.Set(Cmd::LINERECT, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), C(Slot::Color), M(Slot::Thickness),
        Pattern(Slot::Pattern), NonEmpty(M(Slot::EndArrow)), NonEmpty(M(Slot::StartArrow)),
        Flags(Slot::Flags, "Invalid LINERECT flags <", "T/R/B/L/H/V/D/G"), NonEmpty(N(Slot::EndAngle)),
        NonEmpty(N(Slot::StartAngle)), NonEmpty(M(Slot::Distance)),
    }});
    // The order is start point, both handles, then end point, so X.Nth(2) follows HandleY.Nth(2).
    table.Set(Cmd::BEZIER, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::HandleX), M(Slot::HandleY), M(Slot::HandleX.Nth(2)),
        M(Slot::HandleY.Nth(2)), M(Slot::X.Nth(2)), M(Slot::Y.Nth(2)), C(Slot::Color), NonEmpty(M(Slot::Thickness)),
        NonEmpty(M(Slot::EndArrow)), NonEmpty(M(Slot::StartArrow)), NonEmpty(N(Slot::EndAngle)),
        NonEmpty(N(Slot::StartAngle)),
    }});
    // The range alone restarts the path.
    table.Set(Cmd::BEZIERS, {{
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::HandleX), M(Slot::HandleY), C(Slot::Color),
        NonEmpty(M(Slot::Thickness)), NonEmpty(M(Slot::EndArrow)), NonEmpty(M(Slot::StartArrow)),
        NonEmpty(N(Slot::EndAngle)), NonEmpty(N(Slot::StartAngle)),
    }});
    // These rows equal kCircleRows but are listed separately, so an edit there does not reach
    // SYMBOL.
    table.Set(Cmd::SYMBOL, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), C(Slot::Color), Inner(Slot::Color.Nth(2)), M(Slot::Thickness),
    }});
    // No EMPTY background: the code needs its light modules.
    table.Set(Cmd::QRCODE, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), C(Slot::Color), C(Slot::Color.Nth(2)),
    }});
}
