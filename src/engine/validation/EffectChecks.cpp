// The directives that work on the pixels already drawn or on how later
// pictures are laid down: CHROMAKEY, COLORCHANGE, CONTOUR, COPY, FACTORS,
// TRANSFORM, LAYER, LAYERDRAW and LIMIT. All but FACTORS only read their
// parameter texts; FACTORS puts its three HTML size factors in force, so
// the last FACTORS line the validation meets holds for the whole build.
#include "engine/validation/CheckHelpers.h"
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
    SetParam(check, Slot::ChromaKey, UpperAscii(check.Param(Slot::ChromaKey)));
    if (kCorners.contains(check.Param(Slot::ChromaKey)))
        RunParamRow(check, N(Slot::Level));
    else
        RunParamRow(check, Msg(K(Slot::ChromaKey), "Invalid parameter <"));
}

// A value that is no number keeps the factor as it was, without a message.
void CheckFactors(TLineCheck& check)
{
    double TDeckScript::*const factors[] = {&TDeckScript::HtmlBackgroundFactor, &TDeckScript::HtmlFontFactor,
                                            &TDeckScript::HtmlImageFactor};
    const TSlot values[] = {Slot::HtmlBFactor, Slot::HtmlFontFactor, Slot::HtmlMarginsFactor};
    for (int k = 0; k < 3 && check.Has(values[k]); ++k) {
        QString text = check.Param(values[k]);
        if (IsBraced(text))
            text = check.Deck.Run.ExpandBraces(text, true);
        double value = 0;
        if (TryDotStrToFloat(text, value))
            check.Script().*factors[k] = value;
    }
}

} // namespace

void RegisterEffectChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::CHROMAKEY, CheckCode(CheckChromaKey));
    table.Set(Cmd::COLORCHANGE, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), K(Slot::Color), C(Slot::Color.Nth(2)), IntExpr(Slot::Level),
        Flags(Slot::Flags, "Invalid COLORCHANGE flags <", "S/V/H/R/L/B/I/N/C/A/P/O/D/E/T/F/W/M/X/Y/1/2/3/4/5/6/7/8/9/0"),
        NonEmpty(M1(Slot::CornerRounding)), IntExpr(Slot::Level2),
    }});
    table.Set(Cmd::CONTOUR, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), Gradient(Slot::Color), NonEmpty(M(Slot::Thickness)), Pattern(Slot::Pattern),
        NonEmpty(M(Slot::Distance)), NonEmpty(M(Slot::Random)), NonEmpty(M(Slot::Offset)),
        Flags(Slot::Flags, "Invalid CONTOUR flags <", "C/L"), NonEmpty(M(Slot::Gap)), NonEmpty(M(Slot::Curves)),
    }});
    // The range may name the source and the destination cards: "1-3|4-6".
    table.Set(Cmd::COPY, {{
        SizeWarning(Slot::Width, Slot::Height), SizeWarning(Slot::Width.Nth(2), Slot::Height.Nth(2)),
        RangeList(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), M(Slot::X.Nth(2)),
        M(Slot::Y.Nth(2)), M(Slot::Width.Nth(2)), M(Slot::Height.Nth(2)), E(Slot::Angle),
        Flags(Slot::Flags, "Invalid COPY flags <", "H/V"),
    }});
    table.Set(Cmd::FACTORS, CheckCode(CheckFactors));
    // The range alone resets the transformation.
    table.Set(Cmd::TRANSFORM, {{
        Range(Slot::Range), NonEmpty(N(Slot::X)), NonEmpty(N(Slot::Y)), NonEmpty(N(Slot::X.Nth(2))),
        NonEmpty(N(Slot::Y.Nth(2))), NonEmpty(N(Slot::X.Nth(3))), NonEmpty(N(Slot::Y.Nth(3))),
        NonEmpty(N(Slot::X.Nth(4))), NonEmpty(N(Slot::Y.Nth(4))), NonEmpty(N(Slot::Angle)), NonEmpty(N(Slot::Level)),
    }});
    table.Set(Cmd::LAYERDRAW, {{
        Range(Slot::Range), NonEmpty(A(Slot::Alpha)), M1(Slot::OffsetX), M1(Slot::OffsetY), N(Slot::Angle),
        N(Slot::Width), N(Slot::Height),
    }});
    table.Set(Cmd::LAYER, {{
        NonEmpty(A(Slot::Alpha)), M1(Slot::OffsetX), M1(Slot::OffsetY), N(Slot::Angle), N(Slot::Width), N(Slot::Height),
        FlagsNoBar(Slot::Flags, "Invalid LAYER flags <", "C"),
    }});
    table.Set(Cmd::LIMIT, {{Range(Slot::Range), Upper(OnOff(Slot::Global, "Invalid flag for text <"))}});
}
