// The HTML and rich-text directives: HTMLTEXT, HTMLFILE, RTFTEXT, RTFFILE,
// HTMLFONT, HTMLFONTSTEP, HTMLIMAGE, HTMLKEY, HTMLLANG, HTMLMARGINS and
// HTMLBORDER. The four drawing directives mark the deck as drawing rich
// text; their HTML and RTF files are first looked for by the build. The
// pictures of HTMLIMAGE and HTMLBORDER are looked for here. No browser
// emulation needs switching on here, so HTMLTEXT asks nothing.
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "shell/TLog.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"

using namespace DrawRows;

namespace {

void MarkRichText(TLineCheck& check)
{
    check.Script().UsesRichText = true;
}

// Position, background, angle, flags and alpha of a drawn HTML or RTF text.
TDirectiveCheck RenderingCheck(TParamRow angle, const char* flagsPrefix, const char* letters,
                               TCheckCode after = MarkRichText)
{
    return {{
                SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
                M(Slot::Height), C(Slot::Color), angle, Flags(Slot::Flags, flagsPrefix, letters),
                NonEmpty(A(Slot::Alpha)),
            },
            after};
}

// HTMLTEXT's flags Z, X and Q would hand the document to the browser in
// memory; here every browser reads it from a file of a private folder, so
// they change nothing, and the line says so.
void CheckHtmlText(TLineCheck& check)
{
    MarkRichText(check);
    const QString flags = check.Param(Slot::Flags).toUpper();
    if (flags.contains(u'Z') || flags.contains(u'X') || flags.contains(u'Q'))
        check.Engine.Log().AddWithPrefix(
            QStringLiteral("Warning: HTMLTEXT flags Z, X and Q change nothing here: the browser always reads the "
                           "document from a private temporary file"),
            check.Prefix());
}

void CheckHtmlLang(TLineCheck& check)
{
    check.Script().HtmlLanguage = Unquote(check.Param(Slot::Language));
}

constexpr TParamRow Margin(TSlot p) { return Msg(M(p), "Invalid margin <"); }

} // namespace

void RegisterHtmlRtfChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::HTMLTEXT, RenderingCheck(N(Slot::Angle), "Invalid HTMLTEXT flags <",
                                            "T/H/V/A/E/I/K/2/4/8/R/B/F/M/S/L/W/O/C/N/Z/X/Q/Y/P/J/G/U/D", CheckHtmlText));
    table.Set(Cmd::HTMLFILE,
              RenderingCheck(E(Slot::Angle), "Invalid HTMLFILE flags <", "T/H/V/A/E/I/2/4/8/R/B/W/O/C/N"));
    table.Set(Cmd::RTFTEXT, RenderingCheck(E(Slot::Angle), "Invalid RTFTEXT flags <", "T/H/V"));
    table.Set(Cmd::RTFFILE, RenderingCheck(E(Slot::Angle), "Invalid RTFFILE flags <", "T/H/V"));

    TParamRow style = FlagsNoBar(Slot::Flags, "Invalid style (B/I/U/S/O/N/R/C/T/A/M/Q/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2) <",
                                 "B/I/U/S/O/N/R/C/T/A/M/Q/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2");
    style.Traits |= TParamTrait::MessageShort;
    table.Set(Cmd::HTMLFONT, {{
        Unbraced(Font(Slot::FontName)), Unbraced(Z(Slot::FontSize)), Unbraced(style), C(Slot::Color),
        NonEmpty(Row(Slot::HAlign, TParamKind::HAlignJustifySeq)), NonEmpty(M(Slot::ShadowX)),
        NonEmpty(M(Slot::ShadowY)), NonEmpty(M(Slot::ShadowBlur)), NonEmpty(K(Slot::ShadowColor)),
        NonEmpty(K(Slot::OutlineColor)), NonEmpty(M(Slot::OutlineWidth)), NonEmpty(M(Slot::Indent)),
        NonEmpty(C(Slot::HighlightColor)), NonEmpty(M(Slot::CharSpacing)), NonEmpty(A(Slot::Angle)),
    }});
    table.Set(Cmd::HTMLFONTSTEP, {{
        Range(Slot::Range), N(Slot::FontSizeStep), N(Slot::WidthMin), N(Slot::AdjustMulti),
    }});
    table.Set(Cmd::HTMLIMAGE, {{
        Range(Slot::Range), NotBlank(Slot::Key, "Image name can't be empty"), Images(Slot::ImageFile), M(Slot::Width),
        M(Slot::Height), Flags(Slot::Flags, "Invalid HTMLIMAGE flags <", "P/F/T/M/B/L/R/E/I/C/D/H/A/X/G/U/Q/Z/N/S"),
        NonEmpty(A(Slot::Angle)), NonEmpty(Margin(Slot::MarginTop)), NonEmpty(Margin(Slot::MarginLeft)),
        NonEmpty(Margin(Slot::MarginRight)), NonEmpty(Margin(Slot::MarginBottom)), NonEmpty(E(Slot::Alpha)),
        NonEmpty(N(Slot::X)), NonEmpty(N(Slot::Y)),
    }});
    TParamRow keyFlags = Flags(Slot::Flags, "Invalid HTMLKEY flags (C/R/F/Z/D) <", "C/R/F/Z/D");
    keyFlags.Traits |= TParamTrait::MessageShort;
    table.Set(Cmd::HTMLKEY, {{Range(Slot::Range), Unbraced(keyFlags)}});
    table.Set(Cmd::HTMLLANG, CheckCode(CheckHtmlLang));
    table.Set(Cmd::HTMLMARGINS, {{
        Margin(Slot::MarginTop), Margin(Slot::MarginLeft), Margin(Slot::MarginRight), Margin(Slot::MarginBottom),
        NonEmpty(Row(Slot::ParagraphAlignment, TParamKind::VAlignSeq)),
        Msg(M(Slot::LineSpacing), "Invalid line spacing <"), Msg(M(Slot::CellWidth), "Invalid cell width <"),
        Msg(M(Slot::CellHeight), "Invalid cell height <"), N(Slot::StretchHorizontal), N(Slot::StretchVertical),
        N(Slot::Angle),
    }});
    table.Set(Cmd::HTMLBORDER, {{
        Upper(Row(Slot::Type, TParamKind::HtmlBorderStyles)), K(Slot::Color),
        Msg(M(Slot::Thickness), "Invalid thickness <"), Margin(Slot::GapTop), Margin(Slot::GapLeft),
        Margin(Slot::GapRight), Margin(Slot::GapBottom), Msg(M(Slot::CornerRounding), "Invalid corner rounding <"),
        C(Slot::Color.Nth(2)), NonEmpty(E(Slot::Alpha)), NonEmpty(Msg(M(Slot::MinHeight), "Invalid min. height <")),
        NonEmpty(Msg(M(Slot::MaxHeight), "Invalid max. height <")), Images(Slot::ImageFile), N(Slot::Slice),
    }});
}
