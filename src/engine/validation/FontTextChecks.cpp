// The font and text directives: FONT, FONTALIAS, FONTCHANGE, FONTRANGE,
// TEXT, TEXTFONT and TEXTLIMIT. Font names are looked up among the
// installed fonts after the FONTCHANGE replacements met so far; a name not
// found joins the deck's missing fonts. FONT also sets the font of PDF form
// fields, each part from the last FONT line whose check of that part passed.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "platform/FontResolver.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"

using namespace DrawRows;

namespace {

constexpr const char* kStylePrefix = "Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <";
constexpr const char* kStyleLetters = "B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L";

constexpr TParamRow Style(quint8 p)
{
    TParamRow row = FlagsNoBar(p, kStylePrefix, kStyleLetters);
    row.Traits |= TParamTrait::MessageShort;
    return row;
}
constexpr TParamRow StyleWithBars(quint8 p)
{
    TParamRow row = Flags(p, kStylePrefix, kStyleLetters);
    row.Traits |= TParamTrait::MessageShort;
    return row;
}

// Range, position and text placement shared by TEXT and TEXTFONT.
const std::vector<TParamRow> kTextRows = {
    Range(P0), SizeWarning(P4, P5), NonEmpty(M(P2)), NonEmpty(M(P3)), NonEmpty(M(P4)), NonEmpty(M(P5)),
    Row(P6, TParamKind::HAlignSeq), Row(P7, TParamKind::TextVAlignSeq), NonEmpty(N(P8)), NonEmpty(A(P9)),
};

void CheckFont(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    if (RunParamRow(check, Unbraced(Font(P0))))
        deck.EditScript().FormFontName = check.Param(P0);
    if (RunParamRow(check, Unbraced(Z(P1)))) {
        int size = 0;
        deck.EditScript().FormFontSize = TryStrToInt(check.Param(P1).trimmed(), size) ? size : 10;
    }
    RunParamRow(check, Unbraced(Style(P2)));
    if (RunParamRow(check, C(P3)) && check.Has(P3))
        deck.EditScript().FormFontColor = deck.Run.ParseColor(check.Param(P3));
    if (RunParamRow(check, C(P4)) && check.Has(P4))
        deck.EditScript().FormFontBackColor = deck.Run.ParseColor(check.Param(P4));
    RunRows(check, {M1(P5), M1(P6), E(P7), E(P8), NonEmpty(E(P9)), NonEmpty(N(P10))});
}

// The new font is looked up as written: replacements do not chain.
void CheckFontChange(TLineCheck& check)
{
    const QString font = check.Param(P1);
    if (IsInstalledFont(font)) {
        check.Deck.EditScript().AddFontChange(check.Param(P0), font);
        return;
    }
    check.ErrorComment(QStringLiteral("Unknown font <") + font + QLatin1Char('>'));
    check.Deck.EditScript().AddMissingFont(font);
}

} // namespace

void RegisterFontTextChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::FONT, CheckCode(CheckFont));
    table.Set(Cmd::FONTALIAS, {{Range(P0), OnOff(P1, "Invalid font aliasing value <")}});
    table.Set(Cmd::FONTCHANGE, CheckCode(CheckFontChange));
    table.Set(Cmd::FONTRANGE, {{
        Range(P0), FontSeq(P1), ZS(P2), Row(P3, TParamKind::FontStyles, kStylePrefix), C(P4), C(P5), M(P6),
        M(P7), E(P8), E(P9), NonEmpty(E(P10)), NonEmpty(N(P11)),
    }});
    std::vector<TParamRow> text = kTextRows;
    text.insert(text.end(), {NonEmpty(M(P10)), NonEmpty(M(P11)), NonEmpty(E(P12)), NonEmpty(N(P13)),
                             NonEmpty(N(P14))});
    table.Set(Cmd::TEXT, {text});
    std::vector<TParamRow> textFont = kTextRows;
    textFont.insert(textFont.end(), {
        Unbraced(Font(P10)), Unbraced(Z(P11)), Unbraced(StyleWithBars(P12)), C(P13), C(P14), NonEmpty(M(P15)),
        NonEmpty(M(P16)), NonEmpty(E(P17)), NonEmpty(E(P18)), NonEmpty(E(P19)), NonEmpty(E(P20)),
    });
    table.Set(Cmd::TEXTFONT, {textFont});
    table.Set(Cmd::TEXTLIMIT, {{
        Range(P0), Upper(OnOff(P1, "Invalid flag for text <")), Upper(OnOff(P2, "Invalid flag for HTML <")),
    }});
}
