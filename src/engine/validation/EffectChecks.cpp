// The directives that work on the pixels already drawn or on how later
// pictures are laid down: CHROMAKEY, COLORCHANGE, CONTOUR, COPY, FACTORS,
// TRANSFORM, LAYER, LAYERDRAW and LIMIT. All but FACTORS only read their
// parameter texts; FACTORS puts its three HTML size factors in force, so
// the last FACTORS line the validation meets holds for the whole build.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

using namespace DrawRows;

namespace {

// A corner keyword takes a level; anything else must be colours.
void CheckChromaKey(TLineCheck& check)
{
    static const QStringList kCorners = {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL"};
    check.Params.Put(P0 - 1, UpperAscii(check.Param(P0)));
    if (kCorners.contains(check.Param(P0)))
        RunParamRow(check, N(P1));
    else
        RunParamRow(check, Msg(K(P0), "Invalid parameter <"));
}

// A value that is no number keeps the factor as it was, without a message.
void CheckFactors(TLineCheck& check)
{
    double TDeckScript::*const factors[] = {&TDeckScript::HtmlBackgroundFactor, &TDeckScript::HtmlFontFactor,
                                            &TDeckScript::HtmlImageFactor};
    for (int n = P0; n <= P2 && check.Has(n); ++n) {
        QString text = check.Param(n);
        if (IsBraced(text))
            text = check.Deck.Run.ExpandBraces(text, true);
        double value = 0;
        if (TryDotStrToFloat(text, value))
            check.Deck.EditScript().*factors[n - P0] = value;
    }
}

} // namespace

void RegisterEffectChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::CHROMAKEY, CheckCode(CheckChromaKey));
    table.Set(Cmd::COLORCHANGE, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), K(P5), C(P6), IntExpr(P7),
        Flags(P8, "Invalid COLORCHANGE flags <",
              "S/V/H/R/L/B/I/N/C/A/P/O/D/E/T/F/W/M/X/Y/1/2/3/4/5/6/7/8/9/0"),
        NonEmpty(M1(P11)), IntExpr(P12),
    }});
    table.Set(Cmd::CONTOUR, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), Gradient(P5), NonEmpty(M(P6)), Pattern(P7),
        NonEmpty(M(P8)), NonEmpty(M(P9)), NonEmpty(M(P10)), Flags(P11, "Invalid CONTOUR flags <", "C/L"),
        NonEmpty(M(P12)), NonEmpty(M(P13)),
    }});
    // The range may name the source and the destination cards: "1-3|4-6".
    table.Set(Cmd::COPY, {{
        SizeWarning(P3, P4), SizeWarning(P7, P8), RangeList(P0), M(P1), M(P2), M(P3), M(P4), M(P5), M(P6),
        M(P7), M(P8), E(P9), Flags(P10, "Invalid COPY flags <", "H/V"),
    }});
    table.Set(Cmd::FACTORS, CheckCode(CheckFactors));
    // The range alone resets the transformation.
    table.Set(Cmd::TRANSFORM, {{
        Range(P0), NonEmpty(N(P1)), NonEmpty(N(P2)), NonEmpty(N(P3)), NonEmpty(N(P4)), NonEmpty(N(P5)),
        NonEmpty(N(P6)), NonEmpty(N(P7)), NonEmpty(N(P8)), NonEmpty(N(P9)), NonEmpty(N(P10)),
    }});
    table.Set(Cmd::LAYERDRAW, {{Range(P0), NonEmpty(A(P2)), M1(P3), M1(P4), N(P5), N(P6), N(P7)}});
    table.Set(Cmd::LAYER, {{
        NonEmpty(A(P0)), M1(P1), M1(P2), N(P3), N(P5), N(P6), FlagsNoBar(P7, "Invalid LAYER flags <", "C"),
    }});
    table.Set(Cmd::LIMIT, {{Range(P0), Upper(OnOff(P1, "Invalid flag for text <"))}});
}
