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

constexpr TParamRow Style(TSlot p)
{
    TParamRow row = FlagsNoBar(p, kStylePrefix, kStyleLetters);
    row.Traits |= TParamTrait::MessageShort;
    return row;
}
constexpr TParamRow StyleWithBars(TSlot p)
{
    TParamRow row = Flags(p, kStylePrefix, kStyleLetters);
    row.Traits |= TParamTrait::MessageShort;
    return row;
}

// Range, position and text placement shared by TEXT and TEXTFONT.
const std::vector<TParamRow> kTextRows = {
    Range(Slot::Range), SizeWarning(Slot::Width, Slot::Height), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)),
    NonEmpty(M(Slot::Width)), NonEmpty(M(Slot::Height)), Row(Slot::HAlign, TParamKind::HAlignSeq),
    Row(Slot::VAlign, TParamKind::TextVAlignSeq), NonEmpty(N(Slot::Angle)), NonEmpty(A(Slot::Alpha)),
};

void CheckFont(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    if (RunParamRow(check, Unbraced(Font(Slot::FontName))))
        check.Script().FormFontName = check.Param(Slot::FontName);
    if (RunParamRow(check, Unbraced(Z(Slot::FontSize)))) {
        int size = 0;
        check.Script().FormFontSize = TryStrToInt(check.Param(Slot::FontSize).trimmed(), size) ? size : 10;
    }
    RunParamRow(check, Unbraced(Style(Slot::Flags)));
    if (RunParamRow(check, C(Slot::Color)) && check.Has(Slot::Color))
        check.Script().FormFontColor = deck.Run.ParseColor(check.Param(Slot::Color));
    if (RunParamRow(check, C(Slot::Color.Nth(2))) && check.Has(Slot::Color.Nth(2)))
        check.Script().FormFontBackColor = deck.Run.ParseColor(check.Param(Slot::Color.Nth(2)));
    RunRows(check, {
        M1(Slot::OutlineX), M1(Slot::OutlineY), E(Slot::StepX), E(Slot::StepY), NonEmpty(E(Slot::CharSpace)),
        NonEmpty(N(Slot::Angle)),
    });
}

// The new font is looked up as written: replacements do not chain.
void CheckFontChange(TLineCheck& check)
{
    const QString font = check.Param(Slot::FontName.Nth(2));
    if (IsInstalledFont(font)) {
        check.Script().AddFontChange(check.Param(Slot::FontName), font);
        return;
    }
    check.ErrorComment(QStringLiteral("Unknown font <") + font + QLatin1Char('>'));
    check.Script().AddMissingFont(font);
}

} // namespace

void RegisterFontTextChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::FONT, CheckCode(CheckFont));
    table.Set(Cmd::FONTALIAS, {{Range(Slot::Range), OnOff(Slot::Alias, "Invalid font aliasing value <")}});
    table.Set(Cmd::FONTCHANGE, CheckCode(CheckFontChange));
    table.Set(Cmd::FONTRANGE, {{
        Range(Slot::Range), FontSeq(Slot::FontName), ZS(Slot::FontSize),
        Row(Slot::Flags, TParamKind::FontStyles, kStylePrefix), C(Slot::Color), C(Slot::Color.Nth(2)),
        M(Slot::OutlineX), M(Slot::OutlineY), E(Slot::StepX), E(Slot::StepY), NonEmpty(E(Slot::CharSpace)),
        NonEmpty(N(Slot::Angle)),
    }});
    std::vector<TParamRow> text = kTextRows;
    text.insert(text.end(), {NonEmpty(M(Slot::OutlineWidth)), NonEmpty(M(Slot::CircleOffset)), NonEmpty(E(Slot::CircleAngle)), NonEmpty(N(Slot::WidthFactor)),
                             NonEmpty(N(Slot::HeightFactor))});
    table.Set(Cmd::TEXT, {text});
    std::vector<TParamRow> textFont = kTextRows;
    textFont.insert(textFont.end(), {
        Unbraced(Font(Slot::FontName)), Unbraced(Z(Slot::FontSize)), Unbraced(StyleWithBars(Slot::Flags)), C(Slot::Color), C(Slot::Color.Nth(2)), NonEmpty(M(Slot::OutlineWidth)),
        NonEmpty(M(Slot::CircleOffset)), NonEmpty(E(Slot::CircleAngle)), NonEmpty(E(Slot::CharSpace)), NonEmpty(E(Slot::WidthFactor)), NonEmpty(E(Slot::HeightFactor)),
    });
    table.Set(Cmd::TEXTFONT, {textFont});
    table.Set(Cmd::TEXTLIMIT, {{
        Range(Slot::Range), Upper(OnOff(Slot::TextSwitch, "Invalid flag for text <")),
        Upper(OnOff(Slot::Html, "Invalid flag for HTML <")),
    }});
}
