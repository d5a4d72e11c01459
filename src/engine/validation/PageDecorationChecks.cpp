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

// Range and alignment are both tested before the function gives up, so one line can get two
// comments. The label is added only when both passed; a wrong alignment is not replaced by CENTER,
// which stands only for a missing one.
void CheckPageLabel(TLineCheck& check, bool header)
{
    bool ok = true;
    if (!IsValidRange(check.Param(Slot::Range))) {
        check.ErrorComment(Angled("Wrong range <", check.Param(Slot::Range)));
        ok = false;
    }
    QString alignment = QStringLiteral("CENTER");
    if (check.Has(Slot::HAlign)) {
        if (IsHAlign(check.Param(Slot::HAlign))) {
            alignment = UpperAscii(check.Param(Slot::HAlign));
        } else {
            check.ErrorComment(
                OnlyAccepted(QStringLiteral("Invalid alignment <"), check.Param(Slot::HAlign), "LEFT/CENTER/RIGHT"));
            ok = false;
        }
    }
    if (!ok)
        return;
    const TDirectiveRun& run = check.State.Run;
    // The report expands the page variables of the text when it prints.
    const TPageLabel label{check.Param(Slot::Range), check.Param(Slot::Text), run.PageFontName, run.PageFontSize, run.PageFontStyle,
                           run.PageFontColor};
    if (header)
        check.Script().Report.AddHeaderLabel(alignment, label);
    else
        check.Script().Report.AddFooterLabel(alignment, label);
}

// A table entry takes a function of the line check alone, so HEADER and FOOTER each have a small
// function that fixes the header argument of CheckPageLabel.
void CheckHeader(TLineCheck& check)
{
    CheckPageLabel(check, true);
}

void CheckFooter(TLineCheck& check)
{
    CheckPageLabel(check, false);
}

// Name, size, style and colour are judged one by one. A wrong one is reported and leaves the run's
// earlier value in place while the others still take effect: an unknown font with size 12 keeps
// the old font and sets 12.
void CheckPageFont(TLineCheck& check)
{
    TDirectiveRun& run = check.State.Run;
    const QString name = check.Param(Slot::FontName);
    if (IsInstalledFont(name)) {
        run.PageFontName = name;
    } else {
        check.ErrorComment(Angled("Unknown font <", name));
        check.Script().AddMissingFont(name);
    }
    const QString size = check.Param(Slot::FontSize);
    // The two tests differ in outcome: text that is no number is reported and keeps the earlier
    // size, while a number that is no integer is accepted without a report.
    if (IsPlainNumber(size)) {
        // 10.5 is no integer: the size falls back to 10.
        if (!TryStrToInt(size, run.PageFontSize))
            run.PageFontSize = 10;
    } else {
        check.ErrorComment(Angled("Invalid size <", size));
    }
    const QString style = check.Param(Slot::Flags);
    if (IsValidFlags(style, QStringLiteral("BIUS"), false)) {
        const TFlags styles(style);
        SetParam(check, Slot::Flags, styles.Text());
        quint8 bits = 0;
        const char letters[] = {'B', 'I', 'U', 'S'};
        for (int i = 0; i < 4; ++i)
            if (styles.Has(letters[i]))
                bits |= quint8(1 << i);
        run.PageFontStyle = bits;
    } else {
        check.ErrorComment(Angled("Invalid style (B/I/U/S) <", style));
    }
    const QString colour = check.Param(Slot::Color);
    // A colour that passes the test but is empty becomes 0 and is not given to ParseColor.
    if (IsColorText(colour))
        run.PageFontColor = colour.isEmpty() ? 0 : check.Deck.Run.ParseColor(colour);
    else
        check.ErrorComment(Angled("Invalid color <", colour));
}

// The four page measures of PAGETEXT and PAGESHAPE; false when one failed.
bool CheckPageArea(TLineCheck& check)
{
    bool ok = true;
    // RunParamRow stands before "&& ok" so that it runs for all four measures. The other way
    // round, the first failure would skip the rest and their errors would go unreported.
    for (const TSlot n : {Slot::X, Slot::Y, Slot::Width, Slot::Height})
        ok = RunParamRow(check, M(n)) && ok;
    return ok;
}

// x, y, width and height on the page, a percentage taken of the page as
// oriented.
void PageArea(TLineCheck& check, double& left, double& top, double& width, double& height)
{
    TDeck& deck = check.Deck;
    // PageWidth and PageHeight are those of the upright page and change places for landscape: a
    // page of 21 by 29.7 counts here as 29.7 wide and 21 high. The size is read when this line is
    // checked, so a PAGE line further down does not change an area already worked out.
    const double pageWidth = deck.Script().PagePortrait ? deck.Script().PageWidth : deck.Script().PageHeight;
    const double pageHeight = deck.Script().PagePortrait ? deck.Script().PageHeight : deck.Script().PageWidth;
    left = deck.Run.EvalMeasure(check.Param(Slot::X), 100, 100, pageWidth);
    top = deck.Run.EvalMeasure(check.Param(Slot::Y), 100, 100, pageHeight);
    width = deck.Run.EvalMeasure(check.Param(Slot::Width), 100, 100, pageWidth);
    height = deck.Run.EvalMeasure(check.Param(Slot::Height), 100, 100, pageHeight);
}

void CheckPageText(TLineCheck& check)
{
    bool ok = CheckPageArea(check);
    ok = RunParamRow(check, FlagsNoBar(Slot::Flags, "Invalid PAGETEXT flags <", "E/O")) && ok;
    // The angle never fails the line: a missing one, or one that is no integer, is 0 without a
    // report.
    int angle = 0;
    if (!check.Has(Slot::Angle) || !TryStrToInt(check.Param(Slot::Angle), angle))
        angle = 0;
    if (!ok)
        return;
    const TDirectiveRun& run = check.State.Run;
    // The entry is filled only after all rows passed. Its font comes from the run state, where the
    // PAGEFONT lines before this one left it.
    TObjText text;
    PageArea(check, text.Left, text.Top, text.Width, text.Height);
    text.Text = check.Param(Slot::Text).trimmed();
    text.Angle = angle;
    text.FontName = run.PageFontName;
    text.Size = run.PageFontSize;
    text.Style = run.PageFontStyle;
    text.Colour = run.PageFontColor;
    check.Script().AddPageText(UpperAscii(check.Param(Slot::Flags)).trimmed(), text);
}

void CheckPageShape(TLineCheck& check)
{
    bool ok = CheckPageArea(check);
    ok = RunParamRow(check, FlagsNoBar(Slot::Flags, "Invalid PAGESHAPE flags <", "E/O/T/R/B/L/H/V/D/G/A/I/S/M/1/2/3/4/5/F/Q"))
        && ok;
    // The colour must pass as well, since it goes to ParseColor below; when it fails, no shape is
    // added.
    ok = RunParamRow(check, Plain(Slot::Color)) && ok;
    if (!ok)
        return;
    TObjShape shape;
    PageArea(check, shape.Left, shape.Top, shape.Width, shape.Height);
    shape.Colour = check.Deck.Run.ParseColor(check.Param(Slot::Color));
    // The pages the shape is drawn on, read by the page output.
    shape.Text = check.Param(Slot::Range).trimmed();
    check.Script().AddPageShape(UpperAscii(check.Param(Slot::Flags)).trimmed(), shape);
}

void CheckPageImage(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString file = check.Param(Slot::ImageFile);
    // The picture is set before the tests, whatever they find.
    check.Script().Report.SetPageImage(file);
    // A script with SAVE lines may write the picture itself.
    if (!deck.Script().HasSaveDirective && !deck.Run.ImageFilesExist(file, check.Index, check.Engine.Log()))
        check.Error(Angled("Invalid image <", file));
    // Leaving here, or at wrong flags below, keeps the three settings of an earlier PAGEIMAGE
    // line. Valid flags write all three, so a letter left out turns its setting off: "PE" sets
    // proportional and skip even, and clears skip odd.
    if (!check.Has(Slot::Flags))
        return;
    const QString flags = check.Param(Slot::Flags);
    if (!IsValidFlags(flags, QStringLiteral("PEO"), false)) {
        check.ErrorComment(Angled("Invalid PAGEIMAGE flags (P/E/O) <", flags));
        return;
    }
    const TFlags letters(flags);
    SetParam(check, Slot::Flags, letters.Text());
    check.Script().Report.SetPageImageProportional(letters.Has('P'));
    check.Script().Report.SetPageImageSkipEven(letters.Has('E'));
    check.Script().Report.SetPageImageSkipOdd(letters.Has('O'));
}

void CheckPageBreak(TLineCheck& check)
{
    // The braces are expanded now, at the check, so PageBreakText holds the expanded text and each
    // further PAGEBREAK line overwrites it.
    check.Script().PageBreakText = check.Deck.Run.ExpandBraces(check.Param(Slot::Values), true);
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
