// The HTML and rich-text directives: HTMLTEXT, HTMLFILE, RTFTEXT, RTFFILE,
// HTMLFONT, HTMLFONTSTEP, HTMLIMAGE, HTMLKEY, HTMLLANG, HTMLMARGINS and
// HTMLBORDER. The four drawing directives mark the deck as drawing rich
// text; their HTML and RTF files are first looked for by the build. The
// pictures of HTMLIMAGE and HTMLBORDER are looked for here. No browser
// emulation needs switching on here, so HTMLTEXT asks nothing.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"

using namespace DrawRows;

namespace {

void MarkRichText(TLineCheck& check)
{
    check.Deck.EditScript().UsesRichText = true;
}

// Position, background, angle, flags and alpha of a drawn HTML or RTF text.
TDirectiveCheck RenderingCheck(TParamRow angle, const char* flagsPrefix, const char* letters)
{
    return {{
                SizeWarning(P4, P5), Range(P0), M(P2), M(P3), M(P4), M(P5), C(P6), angle,
                Flags(P8, flagsPrefix, letters), NonEmpty(A(P9)),
            },
            MarkRichText};
}

void CheckHtmlLang(TLineCheck& check)
{
    check.Deck.EditScript().HtmlLanguage = Unquote(check.Param(P0));
}

constexpr TParamRow Margin(quint8 p) { return Msg(M(p), "Invalid margin <"); }

} // namespace

void RegisterHtmlRtfChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::HTMLTEXT, RenderingCheck(N(P7), "Invalid HTMLTEXT flags <",
                                            "T/H/V/A/E/I/K/2/4/8/R/B/F/M/S/L/W/O/C/N/Z/X/Q/Y/P/J/G/U/D"));
    table.Set(Cmd::HTMLFILE,
              RenderingCheck(E(P7), "Invalid HTMLFILE flags <", "T/H/V/A/E/I/2/4/8/R/B/W/O/C/N"));
    table.Set(Cmd::RTFTEXT, RenderingCheck(E(P7), "Invalid RTFTEXT flags <", "T/H/V"));
    table.Set(Cmd::RTFFILE, RenderingCheck(E(P7), "Invalid RTFFILE flags <", "T/H/V"));

    TParamRow style = FlagsNoBar(P3, "Invalid style (B/I/U/S/O/N/R/C/T/A/M/Q/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2) <",
                                 "B/I/U/S/O/N/R/C/T/A/M/Q/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2");
    style.Traits |= TParamTrait::MessageShort;
    table.Set(Cmd::HTMLFONT, {{
        Unbraced(Font(P1)), Unbraced(Z(P2)), Unbraced(style), C(P4),
        NonEmpty(Row(P5, TParamKind::HAlignJustifySeq)), NonEmpty(M(P6)), NonEmpty(M(P7)), NonEmpty(M(P8)),
        NonEmpty(K(P9)), NonEmpty(K(P10)), NonEmpty(M(P11)), NonEmpty(M(P12)), NonEmpty(C(P13)),
        NonEmpty(M(P14)), NonEmpty(A(P15)),
    }});
    table.Set(Cmd::HTMLFONTSTEP, {{Range(P0), N(P1), N(P2), N(P3)}});
    table.Set(Cmd::HTMLIMAGE, {{
        Range(P0), NotBlank(P1, "Image name can't be empty"), Images(P2), M(P3), M(P4),
        Flags(P5, "Invalid HTMLIMAGE flags <", "P/F/T/M/B/L/R/E/I/C/D/H/A/X/G/U/Q/Z/N/S"), NonEmpty(A(P6)),
        NonEmpty(Margin(P7)), NonEmpty(Margin(P8)), NonEmpty(Margin(P9)), NonEmpty(Margin(P10)),
        NonEmpty(E(P11)), NonEmpty(N(P13)), NonEmpty(N(P14)),
    }});
    TParamRow keyFlags = Flags(P4, "Invalid HTMLKEY flags (C/R/F/Z/D) <", "C/R/F/Z/D");
    keyFlags.Traits |= TParamTrait::MessageShort;
    table.Set(Cmd::HTMLKEY, {{Range(P0), Unbraced(keyFlags)}});
    table.Set(Cmd::HTMLLANG, CheckCode(CheckHtmlLang));
    table.Set(Cmd::HTMLMARGINS, {{
        Margin(P1), Margin(P2), Margin(P3), Margin(P4), NonEmpty(Row(P5, TParamKind::VAlignSeq)),
        Msg(M(P6), "Invalid line spacing <"), Msg(M(P7), "Invalid cell width <"),
        Msg(M(P8), "Invalid cell height <"), N(P9), N(P10), N(P11),
    }});
    table.Set(Cmd::HTMLBORDER, {{
        Upper(Row(P1, TParamKind::HtmlBorderStyles)), K(P2), Msg(M(P3), "Invalid thickness <"), Margin(P4),
        Margin(P5), Margin(P6), Margin(P7), Msg(M(P8), "Invalid corner rounding <"), C(P9), NonEmpty(E(P10)),
        NonEmpty(Msg(M(P11), "Invalid min. height <")), NonEmpty(Msg(M(P12), "Invalid max. height <")),
        Images(P13), N(P14),
    }});
}
