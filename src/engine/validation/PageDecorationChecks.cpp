// The page decoration directives take effect here, not per card: HEADER and
// FOOTER add labels to the deck's report, PAGETEXT and PAGESHAPE add
// entries to the deck, PAGEIMAGE and PAGEBREAK set what the last line says,
// and PAGEFONT sets the font of the labels and texts after it.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "platform/FontResolver.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/ValueChecks.h"

using namespace DrawRows;

namespace {

void CheckPageLabel(TLineCheck& check, bool header)
{
    bool ok = true;
    if (!IsValidRange(check.Param(P0))) {
        check.ErrorComment(Angled("Wrong range <", check.Param(P0)));
        ok = false;
    }
    QString alignment = QStringLiteral("CENTER");
    if (check.Has(P2)) {
        if (IsHAlign(check.Param(P2))) {
            alignment = UpperAscii(check.Param(P2));
        } else {
            check.ErrorComment(
                OnlyAccepted(QStringLiteral("Invalid alignment <"), check.Param(P2), "LEFT/CENTER/RIGHT"));
            ok = false;
        }
    }
    if (!ok)
        return;
    const TDirectiveRun& run = check.State.Run;
    // The report expands the page variables of the text when it prints.
    const TPageLabel label{check.Param(P0), check.Param(P1), run.PageFontName, run.PageFontSize, run.PageFontStyle,
                           run.PageFontColor};
    if (header)
        check.Deck.EditScript().Report.AddHeaderLabel(alignment, label);
    else
        check.Deck.EditScript().Report.AddFooterLabel(alignment, label);
}

void CheckHeader(TLineCheck& check)
{
    CheckPageLabel(check, true);
}

void CheckFooter(TLineCheck& check)
{
    CheckPageLabel(check, false);
}

void CheckPageFont(TLineCheck& check)
{
    TDirectiveRun& run = check.State.Run;
    const QString name = check.Param(P0);
    if (IsInstalledFont(name)) {
        run.PageFontName = name;
    } else {
        check.ErrorComment(Angled("Unknown font <", name));
        check.Deck.EditScript().AddMissingFont(name);
    }
    const QString size = check.Param(P1);
    if (IsPlainNumber(size)) {
        // 10.5 is no integer: the size falls back to 10.
        if (!TryStrToInt(size, run.PageFontSize))
            run.PageFontSize = 10;
    } else {
        check.ErrorComment(Angled("Invalid size <", size));
    }
    const QString style = check.Param(P2);
    if (IsValidFlags(style, QStringLiteral("BIUS"), false)) {
        const TFlags styles(style);
        SetParam(check, P2, styles.Text());
        quint8 bits = 0;
        const char letters[] = {'B', 'I', 'U', 'S'};
        for (int i = 0; i < 4; ++i)
            if (styles.Has(letters[i]))
                bits |= quint8(1 << i);
        run.PageFontStyle = bits;
    } else {
        check.ErrorComment(Angled("Invalid style (B/I/U/S) <", style));
    }
    const QString colour = check.Param(P3);
    if (IsColorText(colour))
        run.PageFontColor = colour.isEmpty() ? 0 : check.Deck.Run.ParseColor(colour);
    else
        check.ErrorComment(Angled("Invalid color <", colour));
}

// The four page measures of PAGETEXT and PAGESHAPE; false when one failed.
bool CheckPageArea(TLineCheck& check)
{
    bool ok = true;
    for (const quint8 n : {P0, P1, P2, P3})
        ok = RunParamRow(check, M(n)) && ok;
    return ok;
}

// x, y, width and height on the page, a percentage taken of the page as
// oriented.
void PageArea(TLineCheck& check, double& left, double& top, double& width, double& height)
{
    TDeck& deck = check.Deck;
    const double pageWidth = deck.Script().PagePortrait ? deck.Script().PageWidth : deck.Script().PageHeight;
    const double pageHeight = deck.Script().PagePortrait ? deck.Script().PageHeight : deck.Script().PageWidth;
    left = deck.Run.EvalMeasure(check.Param(P0), 100, 100, pageWidth);
    top = deck.Run.EvalMeasure(check.Param(P1), 100, 100, pageHeight);
    width = deck.Run.EvalMeasure(check.Param(P2), 100, 100, pageWidth);
    height = deck.Run.EvalMeasure(check.Param(P3), 100, 100, pageHeight);
}

void CheckPageText(TLineCheck& check)
{
    bool ok = CheckPageArea(check);
    ok = RunParamRow(check, FlagsNoBar(P4, "Invalid PAGETEXT flags <", "E/O")) && ok;
    int angle = 0;
    if (!check.Has(P6) || !TryStrToInt(check.Param(P6), angle))
        angle = 0;
    if (!ok)
        return;
    const TDirectiveRun& run = check.State.Run;
    TObjText text;
    PageArea(check, text.Left, text.Top, text.Width, text.Height);
    text.Text = check.Param(P5).trimmed();
    text.Angle = angle;
    text.FontName = run.PageFontName;
    text.Size = run.PageFontSize;
    text.Style = run.PageFontStyle;
    text.Colour = run.PageFontColor;
    check.Deck.EditScript().AddPageText(UpperAscii(check.Param(P4)).trimmed(), text);
}

void CheckPageShape(TLineCheck& check)
{
    bool ok = CheckPageArea(check);
    ok = RunParamRow(check, FlagsNoBar(P4, "Invalid PAGESHAPE flags <", "E/O/T/R/B/L/H/V/D/G/A/I/S/M/1/2/3/4/5/F/Q"))
        && ok;
    ok = RunParamRow(check, Plain(P5)) && ok;
    if (!ok)
        return;
    TObjShape shape;
    PageArea(check, shape.Left, shape.Top, shape.Width, shape.Height);
    shape.Colour = check.Deck.Run.ParseColor(check.Param(P5));
    // The pages the shape is drawn on, read by the page output.
    shape.Text = check.Param(P6).trimmed();
    check.Deck.EditScript().AddPageShape(UpperAscii(check.Param(P4)).trimmed(), shape);
}

void CheckPageImage(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString file = check.Param(P0);
    // The picture is set before the tests, whatever they find.
    deck.EditScript().Report.SetPageImage(file);
    // A script with SAVE lines may write the picture itself.
    if (!deck.Script().HasSaveDirective && !deck.Run.ImageFilesExist(file, check.Index, check.Engine.Log()))
        check.Error(Angled("Invalid image <", file));
    if (!check.Has(P1))
        return;
    const QString flags = check.Param(P1);
    if (!IsValidFlags(flags, QStringLiteral("PEO"), false)) {
        check.ErrorComment(Angled("Invalid PAGEIMAGE flags (P/E/O) <", flags));
        return;
    }
    const TFlags letters(flags);
    SetParam(check, P1, letters.Text());
    deck.EditScript().Report.SetPageImageProportional(letters.Has('P'));
    deck.EditScript().Report.SetPageImageSkipEven(letters.Has('E'));
    deck.EditScript().Report.SetPageImageSkipOdd(letters.Has('O'));
}

void CheckPageBreak(TLineCheck& check)
{
    check.Deck.EditScript().PageBreakText = check.Deck.Run.ExpandBraces(check.Param(P0), true);
}

} // namespace

void RegisterPageDecorationChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::HEADER, CheckCode(CheckHeader));
    table.Set(Cmd::FOOTER, CheckCode(CheckFooter));
    table.Set(Cmd::PAGEFONT, CheckCode(CheckPageFont));
    table.Set(Cmd::PAGETEXT, CheckCode(CheckPageText));
    table.Set(Cmd::PAGESHAPE, CheckCode(CheckPageShape));
    table.Set(Cmd::PAGEIMAGE, CheckCode(CheckPageImage));
    table.Set(Cmd::PAGEBREAK, CheckCode(CheckPageBreak));
}
