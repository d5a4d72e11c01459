// The picture directives: IMAGE, IMAGEFILTER, IMAGELIMIT, IMAGESIZE, ICON,
// ICONCASE, ICONS, LOADPDF, MOSAIC, PATTERN and VECTOR. Besides their
// parameter texts the checks look for the picture files (a missing one may
// get a placeholder picture, and is otherwise reported without commenting
// the line out) and for MOSAIC's folder. A script with a SAVE line may make
// its pictures during the build, so its files are not looked for.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

using namespace DrawRows;

namespace {

// The picture is looked for without the HTML tags a name may carry.
void CheckImage(TLineCheck& check)
{
    RunRows(check, {SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range)});
    if (!check.Deck.Script().HasSaveDirective) {
        SetParam(check, Slot::ImageFile, StripHtmlTags(check.Param(Slot::ImageFile)));
        RunParamRow(check, Images(Slot::ImageFile));
    }
    RunRows(check, {
        M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), N(Slot::Angle), Flags(Slot::Flags, "Invalid IMAGE flags <", "T/A/P/D/G/X/H/V/N/R/C/U/E/S/W/I/J/O"),
        NonEmpty(A(Slot::Alpha)), NonEmpty(M(Slot::TextureWidth)), NonEmpty(M(Slot::TextureHeight)), NonEmpty(M(Slot::SkewX)), NonEmpty(M(Slot::SkewY)), NonEmpty(M(Slot::ImgWidth)),
        NonEmpty(M(Slot::ImgHeight)), NonEmpty(M(Slot::LocX)), NonEmpty(M(Slot::LocY)), NonEmpty(M(Slot::CopyX)), NonEmpty(M(Slot::CopyY)),
    });
}

// Frames given to ICONS size the icons themselves: no zero-size warning then.
void CheckIcons(TLineCheck& check)
{
    RunRows(check, {
        Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), M(Slot::ObjWidth), M(Slot::ObjHeight), E(Slot::Angle),
        Flags(Slot::Flags, "Invalid ICONS flags <", "T/A/R/N/P/C/D/V/W/H/L/X/G/O/Q/E/U"), HAlign(Slot::HAlign), VAlign(Slot::VAlign),
        NonEmpty(A(Slot::Alpha)), Int(Slot::KeyLength, "Invalid key length <"), Msg(N(Slot::WidthFactor), "Invalid width factor <"),
        Msg(N(Slot::HeightFactor), "Invalid height factor <"),
    });
    if (check.Param(Slot::Frames).isEmpty())
        RunParamRow(check, SizeWarning(Slot::Width, Slot::Height));
    RunRows(check, {NonEmpty(E(Slot::Angle.Nth(2))), Int(Slot::LayoutWidth, "Invalid layout width <")});
}

// The folder part of the pattern must exist; the pictures in it are found
// by the build.
void CheckMosaic(TLineCheck& check)
{
    const QString pattern = check.Param(Slot::Folder);
    if (!pattern.isEmpty()) {
        const int slash = qMax(pattern.lastIndexOf(QLatin1Char('/')), pattern.lastIndexOf(QLatin1Char('\\')));
        const QString folder = pattern.left(slash + 1);
        if (!QFileInfo(ResolveScriptPath(check.Deck.Script().Folder, folder)).isDir())
            check.ErrorComment(QStringLiteral("Folder not found: ") + folder);
    }
    RunRows(check, {
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), Bare(E(Slot::Page), "Page number not valid: "),
        Flags(Slot::Flags, "Invalid MOSAIC flags <", "H/V/S"), Bare(E(Slot::Zoom), "Zoom not valid: "),
    });
}

} // namespace

void RegisterPictureChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::IMAGE, CheckCode(CheckImage));
    table.Set(Cmd::IMAGEFILTER, {{
        Upper(Word(Slot::StretchFilter, "Invalid filter <", "NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL")),
        Upper(Word(Slot::DrawMode, "Invalid blend <",
                   "SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/AVERAGE/SCALE/"
                   "BLENDADD/BLENDMOD")),
    }});
    table.Set(Cmd::IMAGELIMIT, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), K(Slot::Color), IntExpr(Slot::Threshold),
    }});
    table.Set(Cmd::IMAGESIZE, {{Range(Slot::Range), Images(Slot::ImageFile)}});
    // The picture last, so its missing-file lines follow the parameter errors.
    table.Set(Cmd::ICON, {{
        Range(Slot::Range), NotBlank(Slot::Key, "Icon key can't be empty"),
        Msg(N(Slot::WidthFactor), "Invalid width factor <"), Msg(N(Slot::HeightFactor), "Invalid height factor <"),
        Msg(N(Slot::OffsetX), "Invalid horizontal offset <"), Msg(N(Slot::OffsetY), "Invalid vertical offset <"),
        NonEmpty(A(Slot::Alpha)), E(Slot::Angle), Int(Slot::Number), Images(Slot::ImageFile),
    }});
    table.Set(Cmd::ICONCASE, {{Range(Slot::Range), OnOff(Slot::CaseSensitive, "Invalid case value <")}});
    table.Set(Cmd::ICONS, CheckCode(CheckIcons));
    // The PDF file itself is first read by the build.
    table.Set(Cmd::LOADPDF, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), Bare(N(Slot::Number), "Page number not valid: "), Bare(N(Slot::Dpi), "DPI value not valid: "),
        Msg(N(Slot::Angle), "Angle not valid: <"), Flags(Slot::Flags, "Invalid LOADPDF flags <", "I/E"),
    }});
    table.Set(Cmd::MOSAIC, CheckCode(CheckMosaic));
    table.Set(Cmd::PATTERN, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), Images(Slot::ImageFile), N(Slot::Repetition),
        M(Slot::X), M(Slot::Y), M(Slot::Width), M(Slot::Height), M(Slot::ObjWidth), M(Slot::ObjHeight), E(Slot::Angle),
        Flags(Slot::Flags, "Invalid PATTERN flags <", "T/A/R/N/P/D/V"), HAlign(Slot::HAlign), VAlign(Slot::VAlign),
        NonEmpty(A(Slot::Alpha)),
    }});
    // No placeholder stands in for a vector picture.
    table.Set(Cmd::VECTOR, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), Vectors(Slot::ImageFile), M(Slot::X), M(Slot::Y),
        M(Slot::Width), M(Slot::Height), N(Slot::Angle), N(Slot::Alpha),
        Flags(Slot::Flags, "Invalid VECTOR flags <", "I/E"),
    }});
}
