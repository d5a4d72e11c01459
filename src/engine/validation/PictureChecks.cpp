// The picture directives: IMAGE, IMAGEFILTER, IMAGELIMIT, IMAGESIZE, ICON,
// ICONCASE, ICONS, LOADPDF, MOSAIC, PATTERN and VECTOR. Besides their
// parameter texts the checks look for the picture files (a missing one may
// get a placeholder picture, and is otherwise reported without commenting
// the line out) and for MOSAIC's folder. A script with a SAVE line may make
// its pictures during the build, so its files are not looked for.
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
    RunRows(check, {SizeWarning(P4, P5), Range(P0)});
    if (!check.Deck.Script().HasSaveDirective) {
        check.Params.Put(P1 - 1, StripHtmlTags(check.Param(P1)));
        RunParamRow(check, Images(P1));
    }
    RunRows(check, {
        M(P2), M(P3), M(P4), M(P5), N(P6), Flags(P7, "Invalid IMAGE flags <", "T/A/P/D/G/X/H/V/N/R/C/U/E/S/W/I/J/O"),
        NonEmpty(A(P8)), NonEmpty(M(P9)), NonEmpty(M(P10)), NonEmpty(M(P11)), NonEmpty(M(P12)), NonEmpty(M(P13)),
        NonEmpty(M(P14)), NonEmpty(M(P15)), NonEmpty(M(P16)), NonEmpty(M(P17)), NonEmpty(M(P18)),
    });
}

// Frames given in P16 size the icons themselves: no zero-size warning then.
void CheckIcons(TLineCheck& check)
{
    RunRows(check, {
        Range(P0), M(P2), M(P3), M(P4), M(P5), M(P6), M(P7), E(P8),
        Flags(P9, "Invalid ICONS flags <", "T/A/R/N/P/C/D/V/W/H/L/X/G/O/Q/E/U"), HAlign(P10), VAlign(P11),
        NonEmpty(A(P12)), Int(P13, "Invalid key length <"), Msg(N(P14), "Invalid width factor <"),
        Msg(N(P15), "Invalid height factor <"),
    });
    if (check.Param(P16).isEmpty())
        RunParamRow(check, SizeWarning(P4, P5));
    RunRows(check, {NonEmpty(E(P17)), Int(P19, "Invalid layout width <")});
}

// The folder part of the pattern must exist; the pictures in it are found
// by the build.
void CheckMosaic(TLineCheck& check)
{
    const QString pattern = check.Param(P1);
    if (!pattern.isEmpty()) {
        const int slash = qMax(pattern.lastIndexOf(QLatin1Char('/')), pattern.lastIndexOf(QLatin1Char('\\')));
        const QString folder = pattern.left(slash + 1);
        if (!QFileInfo(ResolveScriptPath(check.Deck.Script().Folder, folder)).isDir())
            check.ErrorComment(QStringLiteral("Folder not found: ") + folder);
    }
    RunRows(check, {
        SizeWarning(P4, P5), Range(P0), M(P2), M(P3), M(P4), M(P5), Bare(E(P6), "Page number not valid: "),
        Flags(P7, "Invalid MOSAIC flags <", "H/V/S"), Bare(E(P8), "Zoom not valid: "),
    });
}

} // namespace

void RegisterPictureChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::IMAGE, CheckCode(CheckImage));
    table.Set(Cmd::IMAGEFILTER, {{
        Upper(Word(P0, "Invalid filter <", "NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL")),
        Upper(Word(P1, "Invalid blend <",
                   "SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/AVERAGE/SCALE/"
                   "BLENDADD/BLENDMOD")),
    }});
    table.Set(Cmd::IMAGELIMIT, {{
        SizeWarning(P3, P4), Range(P0), M(P1), M(P2), M(P3), M(P4), K(P5), IntExpr(P6),
    }});
    table.Set(Cmd::IMAGESIZE, {{Range(P0), Images(P1)}});
    // The picture last, so its missing-file lines follow the parameter errors.
    table.Set(Cmd::ICON, {{
        Range(P0), NotBlank(P1, "Icon key can't be empty"), Msg(N(P3), "Invalid width factor <"),
        Msg(N(P4), "Invalid height factor <"), Msg(N(P5), "Invalid horizontal offset <"),
        Msg(N(P6), "Invalid vertical offset <"), NonEmpty(A(P7)), E(P8), Int(P10), Images(P2),
    }});
    table.Set(Cmd::ICONCASE, {{Range(P0), OnOff(P1, "Invalid case value <")}});
    table.Set(Cmd::ICONS, CheckCode(CheckIcons));
    // The PDF file itself is first read by the build.
    table.Set(Cmd::LOADPDF, {{
        SizeWarning(P4, P5), Range(P0), M(P2), M(P3), M(P4), M(P5), Bare(N(P6), "Page number not valid: "),
        Bare(N(P7), "DPI value not valid: "), Msg(N(P8), "Angle not valid: <"),
        Flags(P9, "Invalid LOADPDF flags <", "I/E"),
    }});
    table.Set(Cmd::MOSAIC, CheckCode(CheckMosaic));
    table.Set(Cmd::PATTERN, {{
        SizeWarning(P5, P6), Range(P0), Images(P1), N(P2), M(P3), M(P4), M(P5), M(P6), M(P7), M(P8), E(P9),
        Flags(P10, "Invalid PATTERN flags <", "T/A/R/N/P/D/V"), HAlign(P11), VAlign(P12), NonEmpty(A(P13)),
    }});
    // No placeholder stands in for a vector picture.
    table.Set(Cmd::VECTOR, {{
        SizeWarning(P4, P5), Range(P0), Vectors(P1), M(P2), M(P3), M(P4), M(P5), N(P6), N(P7),
        Flags(P8, "Invalid VECTOR flags <", "I/E"),
    }});
}
