/*
 * Turns a parameter template's id into the description of its wizard row, its edit captions and
 * its option items. The core is a constant table of id ranges, built from a few small constexpr
 * helpers that fill in the common shapes of a row. A lookup scans that table; the captions come
 * from the row found there together with the names and descriptions of the catalogue tables.
 * Nothing here changes after start-up, and the string views in the rows point at literals, so a
 * copied row stays valid.
 */
#include "visual/WizardRows.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"

#include <array>

namespace {

using C = TWizCaption;
using P = TWizPicker;
using B = TWizBrowse;

// Both ends are inclusive, so a single template has the same number in First and Last.
struct TKindRange {
    int First;
    int Last;
    TWizRowKind Kind;
};

// The helpers fill TWizRowKind by position. A field added or moved in that struct shifts the
// values here and in the rows written out in the table.
constexpr TWizRowKind Opt(C caption, QStringView options, int columns)
{
    return {caption, 0, {}, 1, P::Options, options, columns, 2, B::None, false};
}
constexpr TWizRowKind Plain(C caption, int width = 1)
{
    return {caption, 0, {}, width, P::None, {}, 0, 2, B::None, false};
}
// A nonzero captionTemplate borrows the caption of another template: 47, 49 and 50 pass 52 and so
// show the description of 52.
constexpr TWizRowKind Picker(C caption, P picker, int captionTemplate = 0)
{
    return {caption, captionTemplate, {}, 1, picker, {}, 0, 2, B::None, false};
}
// The button goes to column 3 here, not 2 as in the other helpers, and the caption is the whole
// description. The flag quoted ends up in QuoteFile.
constexpr TWizRowKind Browse(int width, B browse, bool quoted, int captionTemplate = 0)
{
    return {C::Whole, captionTemplate, {}, width, P::Browse, {}, 0, 3, browse, quoted};
}

// Serves twice: as the two items of the option group and as the text that WithoutOnOff cuts out of
// the description. Changing it changes both.
constexpr QStringView kOnOff = u"ON/OFF";
constexpr QStringView kHAlign = u"LEFT/CENTER/RIGHT";
constexpr QStringView kVAlign = u"TOP/CENTER/BOTTOM";
// Sixteen items, which the eight columns of kLowerBlend lay out as two lines.
constexpr QStringView kBlend
    = u"SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/AVERAGE/SCALE/BLENDADD/BLENDMOD";

// Written out in full because the helpers leave FixedCaption empty, and C::Lower takes its caption
// from there. It has to stand above kKinds, which copies it while being initialised.
const TWizRowKind kLowerBlend{C::Lower, 0, u"imagefilter", 1, P::Options, kBlend, 8, 2, B::None, false};
// Carries the same caption as the blend row; its seven items in four columns give lines of four
// and three.
const TWizRowKind kLowerResample{C::Lower, 0, u"imagefilter", 1, P::Options,
                                 u"NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL", 4, 2, B::None, false};

// Every template id in exactly one row (a test holds it).
const std::array kKinds{
    TKindRange{1, 1, Opt(C::Whole, kHAlign, 2)},
    TKindRange{10, 10, Opt(C::Whole, kHAlign, 2)},
    TKindRange{31, 31, Opt(C::Whole, kHAlign, 2)},
    TKindRange{2, 2, Opt(C::Whole, kVAlign, 2)},
    TKindRange{7, 7, Opt(C::Whole, kVAlign, 2)},
    TKindRange{32, 32, Opt(C::Whole, kVAlign, 2)},
    TKindRange{8, 8, Opt(C::Whole, u"LEFT/CENTER/RIGHT/JUSTIFY", 2)},
    TKindRange{22, 22, Opt(C::Whole, u"TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM", 4)},
    TKindRange{3, 6, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{9, 9, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{11, 21, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{23, 26, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{33, 33, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{134, 134, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{152, 152, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{317, 317, Opt(C::WithoutOnOff, kOnOff, 2)},
    TKindRange{135, 135, Opt(C::WithoutOnOff, u"ON/OFF/HOR/VER", 2)},
    TKindRange{34, 34, Opt(C::FirstWord, u"RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE", 3)},
    TKindRange{35, 35, Opt(C::FirstWord, u"RECTANGLE/ROUNDED/MARK/NONE", 2)},
    TKindRange{36, 36, Opt(C::FirstWord, u"SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM", 4)},
    TKindRange{58, 58, Opt(C::FirstWord, u"ANSI/UTF7/UTF8/UTF16/UTF16BE", 3)},
    TKindRange{59, 59, Opt(C::FirstWord, u"AUTO/GRAY/RGB/CMYK/YCBCR/YCBCRK/YCCK", 3)},
    TKindRange{69, 69, Opt(C::FirstWord, u"SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM", 4)},
    TKindRange{70, 70, Opt(C::FirstWord, u"ROUND/SQUARE/FLAT", 4)},
    TKindRange{71, 71, Opt(C::FirstWord, u"ROUND/BEVEL/MITER", 4)},
    TKindRange{75, 75, Opt(C::Whole, u"INLINE", 1)},
    TKindRange{136, 136,
               Opt(C::FirstWord,
                   u"NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH", 5)},
    TKindRange{144, 144, kLowerBlend},
    TKindRange{145, 145, kLowerResample},
    TKindRange{290, 290, Opt(C::Whole, u"BMP/JPG/PNG/GIF/GIFA/TIF/PDF", 4)},
    TKindRange{292, 292, Opt(C::FirstWord, u"LANDSCAPE/PORTRAIT", 1)},
    TKindRange{298, 298, Opt(C::FirstWord, u"TEXT/CHECKBOX", 1)},
    TKindRange{299, 299, Opt(C::FirstWord, u"NONE/SUB/UP/AVERAGE/PAETH", 2)},
    TKindRange{412, 412, Opt(C::FirstWord, u"CM/MM/INCH", 2)},
    TKindRange{41, 46, Picker(C::Whole, P::Color)},
    TKindRange{48, 48, Picker(C::Whole, P::Color)},
    TKindRange{52, 52, Picker(C::Whole, P::Color)},
    TKindRange{47, 47, Picker(C::Whole, P::ColorGradientEmpty, 52)},
    TKindRange{49, 50, Picker(C::Whole, P::ColorGradient, 52)},
    TKindRange{55, 55,
               {C::Whole, 52, {}, 1, P::ColorOptions, u"TOPLEFT/TOPRIGHT/BOTTOMLEFT/BOTTOMRIGHT/CENTER/NULL", 2, 3,
                B::None, false}},
    TKindRange{78, 123, Picker(C::FirstWord, P::Flags)},
    TKindRange{125, 127, Picker(C::FirstWord, P::Flags)},
    TKindRange{130, 130, Picker(C::FirstWord, P::Flags)},
    TKindRange{129, 129, Picker(C::Whole, P::Font)},
    TKindRange{410, 410, Picker(C::Whole, P::HtmlFonts)},
    TKindRange{37, 37, Plain(C::Parts)},
    TKindRange{60, 60, Plain(C::Parts)},
    TKindRange{124, 124, Plain(C::Parts)},
    TKindRange{133, 133, Plain(C::Parts)},
    TKindRange{293, 293, Plain(C::Parts)},
    TKindRange{308, 308, Plain(C::Parts)},
    TKindRange{320, 324, Plain(C::Parts)},
    TKindRange{405, 405, Plain(C::Parts)},
    TKindRange{141, 143, {C::Parts, 143, {}, 1, P::None, {}, 0, 2, B::None, false}},
    TKindRange{153, 154, Plain(C::Parts)},
    TKindRange{301, 304, {C::Parts, 0, {}, 1, P::Point, {}, 0, 3, B::None, false}},
    TKindRange{305, 307, {C::Parts, 0, {}, 1, P::Rectangle, {}, 0, 5, B::None, false}},
    TKindRange{73, 73, Plain(C::Whole, 3)},
    TKindRange{132, 132, Plain(C::Whole, 3)},
    TKindRange{325, 325, Plain(C::Whole, 3)},
    TKindRange{151, 151, Plain(C::FirstWord, 3)},
    TKindRange{74, 74, Browse(3, B::Script, false)},
    TKindRange{77, 77, Browse(3, B::Script, false)},
    TKindRange{76, 76, Browse(3, B::Folder, false)},
    TKindRange{294, 294, Browse(3, B::Folder, false)},
    TKindRange{140, 140, Browse(3, B::Html, true)},
    TKindRange{146, 147, Browse(3, B::PictureOpen, true, 146)},
    TKindRange{148, 148, Browse(3, B::PictureSave, true)},
    TKindRange{295, 296, Browse(3, B::PdfSave, true)},
    TKindRange{297, 297, Browse(3, B::PdfOpen, true)},
    TKindRange{316, 316, Browse(2, B::Rtf, true)},
    TKindRange{309, 315, {C::Whole, 0, {}, 3, P::Range, {}, 0, 3, B::None, false}},
    // Plain values.
    TKindRange{27, 30, Plain(C::Whole)},
    TKindRange{38, 40, Plain(C::Whole)},
    TKindRange{51, 51, Plain(C::Whole)},
    TKindRange{53, 54, Plain(C::Whole)},
    TKindRange{56, 57, Plain(C::Whole)},
    TKindRange{61, 68, Plain(C::Whole)},
    TKindRange{72, 72, Plain(C::Whole)},
    TKindRange{128, 128, Plain(C::Whole)},
    TKindRange{131, 131, Plain(C::Whole)},
    TKindRange{137, 139, Plain(C::Whole)},
    TKindRange{149, 150, Plain(C::Whole)},
    TKindRange{155, 289, Plain(C::Whole)},
    TKindRange{291, 291, Plain(C::Whole)},
    TKindRange{300, 300, Plain(C::Whole)},
    TKindRange{318, 319, Plain(C::Whole)},
    TKindRange{326, 404, Plain(C::Whole)},
    TKindRange{406, 409, Plain(C::Whole)},
    TKindRange{411, 411, Plain(C::Whole)},
    TKindRange{413, 415, Plain(C::Whole)},
};

// Text without a blank comes back whole; text that starts with a blank gives an empty string.
QString FirstWord(QStringView text)
{
    const qsizetype blank = text.indexOf(u' ');
    return (blank < 0 ? text : text.left(blank)).toString();
}

} // namespace

// A linear scan that returns a copy of the first match. The ranges don't overlap, so their order
// has no effect: 45 falls into 41..46 and gets the colour picker, while 0 and 416 match nothing.
std::optional<TWizRowKind> WizardRowKind(int templateId)
{
    for (const TKindRange& range : kKinds)
        if (templateId >= range.First && templateId <= range.Last)
            return range.Kind;
    return std::nullopt;
}

QStringList WizardRowCaptions(int templateId)
{
    const std::optional<TWizRowKind> kind = WizardRowKind(templateId);
    // Counted on the template itself, not on the one that lends the caption, so that the result
    // has one entry per edit even with a borrowed caption.
    const int values = int(TemplateValueNames(templateId).size());
    if (!kind)
        return QStringList(values, QString());
    // Zero means the template's own texts; 141 and 142 read the parts of 143 instead.
    const int source = kind->CaptionTemplate > 0 ? kind->CaptionTemplate : templateId;
    const QStringView description = ParaDefaultRow(source).Description;
    QString caption;
    switch (kind->Caption) {
    case C::Parts: {
        QStringList parts;
        for (QStringView part : TemplateValueNames(source))
            parts.append(part.trimmed().toString());
        // A source with fewer names than the row has edits repeats its last name: the parts X and
        // Y for four edits become X, Y, Y, Y. With no names at all the captions are empty strings.
        while (parts.size() < values)
            parts.append(parts.isEmpty() ? QString() : parts.constLast());
        // Cuts the surplus when the source has more names than the row has edits.
        return parts.mid(0, values);
    }
    case C::Whole: caption = description.toString(); break;
    case C::FirstWord: caption = FirstWord(description); break;
    case C::Lower: caption = kind->FixedCaption.toString(); break;
    case C::WithoutOnOff: {
        caption = description.toString();
        const QString mark = kind->Options.toString();
        // The whole option text is searched for, so template 135 loses "ON/OFF/HOR/VER" and not
        // just its first two words. Only the first occurrence goes, and blanks around it stay:
        // "Wrap ON/OFF" becomes "Wrap " with the blank at its end.
        const qsizetype at = caption.indexOf(mark);
        if (at >= 0)
            caption.remove(at, mark.size());
        break;
    }
    }
    // Outside C::Parts the edits of a row share one caption.
    return QStringList(values, caption);
}

QStringList WizardOptions(const TWizRowKind& kind)
{
    // The check for an empty text is needed because splitting an empty string gives a list with
    // one empty item, which would show as an option without a name.
    return kind.Options.isEmpty() ? QStringList() : kind.Options.toString().split(QLatin1Char('/'));
}
