// The page layout directives: PAGE, MARGINS, GAP and BORDER set the deck's
// page settings as the check meets them (a later line wins); DUPLEX counts
// the extra cards its backs need and FOLD collects its ranges, which are
// checked after the last line; BLEED is drawn per card and only checked.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "engine/validation/PairedRanges.h"
#include "deck/THintView.h"
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/ValueChecks.h"

#include <tuple>

using namespace DrawRows;

// Parameters are counted from 1 here, as the lines give them: BLEED's
// range is parameter 1.
namespace {

constexpr int kPageBookmark = 1;
constexpr int kBorderHint = 10;
constexpr int kPageHint = 20;

// The order matters: ApplyGuideType stores a keyword's position as its code, so NONE is 0, SOLID
// 1, DASHED 3 and LINEDASH 12. CheckGap compares such codes with kGuideNone and assigns
// kGuideSolid, so a keyword put in the middle would shift the codes after it.
constexpr char kGuidelines[] =
    "NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH";

QString InvalidExpression(const QString& value)
{
    return QStringLiteral("Invalid expression <") + value + QLatin1Char('>');
}

// Parameter n, when given, as a length in centimetres from an expression
// that may hold "%".
void ApplyPercentLength(TLineCheck& check, int n, double& field)
{
    // A missing or wrong parameter leaves the field untouched. Callers therefore put the default
    // into it first; without that the value of an earlier line would stay. The other Apply
    // functions here that test Has first work the same way.
    if (!check.Has(n))
        return;
    if (IsExprPercentParam(check.Param(n), check.Specials()))
        field = LengthCm(check, check.Param(n));
    else
        check.ErrorComment(InvalidExpression(check.Param(n)));
}

// A horizontal offset at n and a vertical one after it, 0 unless given;
// without its own parameter the vertical one is the horizontal one.
void ApplyOffsets(TLineCheck& check, int n, double& x, double& y)
{
    x = 0;
    ApplyPercentLength(check, n, x);
    // With only 0.5 given both offsets are 0.5; with 0.5 and 0.2 they are 0.5 and 0.2. A vertical
    // parameter that is given but wrong leaves y at 0, not at x.
    y = check.Has(n + 1) ? 0 : x;
    ApplyPercentLength(check, n + 1, y);
}

// Parameter n, when given, kept as expression text.
void ApplyPercentText(TLineCheck& check, int n, QString& field)
{
    if (!check.Has(n))
        return;
    if (IsExprPercentParam(check.Param(n), check.Specials()))
        field = check.Param(n);
    else
        check.ErrorComment(InvalidExpression(check.Param(n)));
}

// Parameter n, when given, an integer expression into field.
void ApplyGuideCount(TLineCheck& check, int n, int& field)
{
    if (!check.Has(n))
        return;
    // The number is read into a local first, so a failed conversion cannot disturb the default in
    // the field.
    int count = 0;
    if (IsExprParam(check.Param(n), check.Specials()) && TryStrToInt(check.Param(n), count))
        field = count;
    else
        check.ErrorComment(QStringLiteral("Invalid integer expression <") + check.Param(n) + QLatin1Char('>'));
}

// Parameter n, when given, a guideline keyword into field.
void ApplyGuideType(TLineCheck& check, int n, const char* prefix, quint8& field)
{
    if (!check.Has(n))
        return;
    const QString value = check.Param(n);
    // The value is put in upper case before the search, so "dashed" finds 3. An unknown word gives
    // -1, which is reported and never reaches the cast to quint8.
    const int code = int(QString::fromLatin1(kGuidelines).split(QLatin1Char('/')).indexOf(UpperAscii(value)));
    if (code >= 0)
        field = quint8(code);
    else
        check.ErrorComment(OnlyAccepted(QString::fromLatin1(prefix), value, kGuidelines));
}

void ApplyColorText(TLineCheck& check, int n, QString& field)
{
    if (!check.Has(n))
        return;
    if (IsColorText(check.Param(n)))
        field = check.Param(n);
    else
        check.ErrorComment(QStringLiteral("Invalid color <") + check.Param(n) + QLatin1Char('>'));
}

void ShowHint(const TDeck& deck, int hint)
{
    // The hint window is asked for only when a GUI is attached, so this test has to come before
    // the call to the host.
    if (!deck.Window.GuiAttached)
        return;
    THintView& hints = deck.Host().Window<THintView>();
    if (hints.HintWanted(hint))
        hints.ShowHintPanel(hint);
}

void ApplyPageFlags(TLineCheck& check)
{
    // Everything is reset before the flags are looked at, so a PAGE line with no flags, or with
    // wrong ones, still clears what an earlier PAGE line had set.
    check.Script().PageCenterH = check.Script().PageCenterV = check.Script().PageCenterIgnoreEdges = false;
    check.Script().PageNoGuidesEven = check.Script().PageNoGuidesOdd = check.Script().PageMirrorMargins = false;
    check.Script().PageEdgesOverGuides = false;
    check.Script().PageNoGuidesHalf = kHalfNone;
    if (!check.Has(Slot::Flags))
        return;
    const auto flags = CheckFlags(check, check.Param(Slot::Flags), "Invalid PAGE  flags <", "H/V/D/E/O/M/L/R/T/B/U");
    if (!flags)
        return;
    check.Script().PageCenterH = flags->Has('H');
    check.Script().PageCenterV = flags->Has('V');
    check.Script().PageCenterIgnoreEdges = flags->Has('D');
    check.Script().PageNoGuidesEven = flags->Has('E');
    check.Script().PageNoGuidesOdd = flags->Has('O');
    check.Script().PageMirrorMargins = flags->Has('M');
    check.Script().PageEdgesOverGuides = flags->Has('U');
    // One half of the page keeps no guides; the first of L, R, T, B wins.
    if (flags->Has('L'))
        check.Script().PageNoGuidesHalf = kHalfLeft;
    else if (flags->Has('R'))
        check.Script().PageNoGuidesHalf = kHalfRight;
    else if (flags->Has('T'))
        check.Script().PageNoGuidesHalf = kHalfTop;
    else if (flags->Has('B'))
        check.Script().PageNoGuidesHalf = kHalfBottom;
}

// Some settings outlast a further PAGE line and some do not: paper colour and the range without
// borders stay when their parameter is missing, while the flags, the edge colour and the four edge
// sizes go back to their defaults first.
void CheckPage(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    ApplyLength(check, Slot::Width, check.Script().PageWidth);
    ApplyLength(check, Slot::Height, check.Script().PageHeight);

    // The result is the keyword's position in the list, LANDSCAPE 0 and PORTRAIT 1; a negative one
    // leaves the orientation as it was.
    const int orientation = CheckKeyword(check, Slot::Orientation, "Invalid orientation <", "LANDSCAPE/PORTRAIT", true);
    if (orientation >= 0)
        check.Script().PagePortrait = orientation == 1;

    ApplyPageFlags(check);

    if (check.Has(Slot::Color)) {
        if (IsColorSeqText(check.Param(Slot::Color)))
            check.Script().PaperColor = check.Param(Slot::Color).isEmpty() ? QStringLiteral("#FFFFFF") : check.Param(Slot::Color);
        else
            check.ErrorComment(QStringLiteral("Invalid color <") + check.Param(Slot::Color) + QLatin1Char('>'));
    }
    if (check.Has(Slot::NoBorderRange)) {
        // The range is tested as written, then unquoted and its braces expanded, so the script
        // holds the expanded text.
        if (IsValidRange(check.Param(Slot::NoBorderRange)))
            check.Script().NoBorderRange = deck.Run.ExpandBraces(Unquote(check.Param(Slot::NoBorderRange)), true);
        else
            check.ErrorComment(QStringLiteral("Wrong range <") + check.Param(Slot::NoBorderRange) + QLatin1Char('>'));
    }
    // The page edge is on only when this line gives a second colour that is valid and not empty.
    // An empty one leaves it off without a report.
    check.Script().PageEdgeActive = false;
    check.Script().PageEdgeColor = QStringLiteral("#FFFFFF");
    if (check.Has(Slot::Color.Nth(2))) {
        if (!IsColorSeqText(check.Param(Slot::Color.Nth(2)))) {
            check.ErrorComment(QStringLiteral("Invalid color <") + check.Param(Slot::Color.Nth(2)) + QLatin1Char('>'));
        } else if (!check.Param(Slot::Color.Nth(2)).isEmpty()) {
            check.Script().PageEdgeActive = true;
            check.Script().PageEdgeColor = check.Param(Slot::Color.Nth(2));
        }
    }
    // The array follows the parameter order, left, right, top, bottom for 8 to 11: parameter 10
    // goes to edges[2], the top. A missing one is set to 0, so no size of an earlier PAGE line
    // remains.
    double* edges[] = {&check.Script().PageEdgeLeft, &check.Script().PageEdgeRight, &check.Script().PageEdgeTop, &check.Script().PageEdgeBottom};
    for (int n = 8; n <= 11; ++n) {
        if (check.Has(n))
            ApplyLength(check, n, *edges[n - 8]);
        else
            *edges[n - 8] = 0;
    }

    if (deck.Window.GuiAttached) {
        // A jump mark to the page settings, on the first PAGE line.
        auto& window = deck.Host().Window<TValidationView>();
        int line = 0;
        // A mark that is already set is left alone, which keeps it on the first PAGE line. The
        // line number comes from the check's prefix; when that is no integer, no mark is set.
        if (!window.BookmarkSet(&deck, kPageBookmark) && TryStrToInt(check.Prefix(), line))
            window.SetBookmark(&deck, kPageBookmark, line, 6);
    }
    if (!deck.Script().PageCenterH || !deck.Script().PageCenterV)
        ShowHint(deck, kPageHint);
}

void CheckMargins(TLineCheck& check)
{
    // The array follows the parameter order and the loop ends at the first missing parameter. A
    // line with three values sets left, right and top and leaves the other five margins as they
    // were; a value after a missing one is not read.
    double* margins[] = {&check.Script().MarginLeft,  &check.Script().MarginRight, &check.Script().MarginTop,   &check.Script().MarginBottom,
                         &check.Script().MarginOddX,  &check.Script().MarginOddY,  &check.Script().MarginEvenX, &check.Script().MarginEvenY};
    for (int n = 1; n <= 8 && check.Has(n); ++n)
        ApplyLength(check, n, *margins[n - 1]);
}

void CheckGap(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    ApplyLength(check, Slot::HorizontalGap, check.Script().GapX);
    ApplyLength(check, Slot::VerticalGap, check.Script().GapY);
    check.Script().GapLineH = check.Script().GapLineV = check.Script().GapFill = false;
    // The guides of a BORDER line before this one are the defaults.
    check.Script().GapGuideType = deck.Script().BorderGuideType;
    if (check.Has(Slot::Line)) {
        // ON is 0, OFF 1, HOR 2 and VER 3: ON turns on both lines, HOR and VER one each, and OFF
        // or a wrong word neither.
        const int line = CheckKeyword(check, Slot::Line, "Invalid gap mid-line flag <", "ON/OFF/HOR/VER", false);
        if (line == 0 || line == 2)
            check.Script().GapLineH = true;
        if (line == 0 || line == 3)
            check.Script().GapLineV = true;
        // Mid-lines need a guide to be drawn with, so when BORDER left none they start as solid.
        // This comes before parameter 5 is read, which can still choose another type, even NONE.
        if ((line == 0 || line >= 2) && deck.Script().GapGuideType == kGuideNone)
            check.Script().GapGuideType = kGuideSolid;
    }
    // Only ON, at position 0, turns the fill on; OFF or a wrong word gives false.
    if (check.Has(Slot::Fill))
        check.Script().GapFill = CheckKeyword(check, Slot::Fill, "Invalid gap fill flag <", "ON/OFF", false) == 0;
    ApplyGuideType(check, 5, "Invalid middle guideline <", check.Script().GapGuideType);
    // Colour and cross size start from the BORDER values as they stand now, like the guide type
    // above. A BORDER line after this GAP line no longer reaches them, so the order of the two
    // lines in the script matters.
    check.Script().GapGuideColor = check.Script().BorderGuideColor;
    ApplyColorText(check, 6, check.Script().GapGuideColor);
    check.Script().GapCrossSize = check.Script().BorderMarkSize;
    ApplyPercentText(check, 7, check.Script().GapCrossSize);
    // Count and thickness do not come from BORDER: both go back to -1 on every GAP line and keep
    // it when the parameter is missing or wrong.
    check.Script().GapGuideCount = -1;
    ApplyGuideCount(check, 8, check.Script().GapGuideCount);
    check.Script().GapGuideThickness = -1;
    ApplyPercentLength(check, 9, check.Script().GapGuideThickness);
}

void CheckBorder(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    // Only the last BORDER line counts.
    if (++check.State.Run.BorderLines >= 2)
        ShowHint(deck, kBorderHint);
    // The type is the one setting here that is not reset first: without a recognised keyword it
    // stays as an earlier BORDER line left it.
    const int type = CheckKeyword(check, Slot::Type, "Invalid border <", "RECTANGLE/ROUNDED/MARK/NONE", true);
    if (type >= 0)
        check.Script().BorderType = quint8(type);
    check.Script().BorderColor = 0;
    if (check.Has(Slot::Color)) {
        if (IsColorText(check.Param(Slot::Color)))
            check.Script().BorderColor = deck.Run.ParseColor(check.Param(Slot::Color));
        else
            check.ErrorComment(QStringLiteral("Invalid color <") + check.Param(Slot::Color) + QLatin1Char('>'));
    }
    check.Script().BorderThickness.clear();
    ApplyPercentText(check, 3, check.Script().BorderThickness);
    check.Script().BorderGuideType = kGuideNone;
    ApplyGuideType(check, 4, "Invalid guidelines <", check.Script().BorderGuideType);
    // The guides take the border's colour unless parameter 5 names another, so this must follow
    // the setting of BorderColor. That colour is a parsed number while the guide colour is text,
    // hence the conversion.
    check.Script().BorderGuideColor = ColorToHex(check.Script().BorderColor);
    ApplyColorText(check, 5, check.Script().BorderGuideColor);
    check.Script().BorderMarkSize.clear();
    ApplyPercentText(check, 6, check.Script().BorderMarkSize);
    // ApplyOffsets reads two parameters, n and n + 1: this call takes 7 and 8, the count is 9, the
    // second call takes 10 and 11, and the thickness is 12.
    ApplyOffsets(check, 7, check.Script().BorderGuideOffsetX, check.Script().BorderGuideOffsetY);
    check.Script().BorderGuideCount = 0;
    ApplyGuideCount(check, 9, check.Script().BorderGuideCount);
    ApplyOffsets(check, 10, check.Script().BorderGapOffsetX, check.Script().BorderGapOffsetY);
    check.Script().BorderGuideThickness = 0;
    ApplyPercentLength(check, 12, check.Script().BorderGuideThickness);
}

void CheckDuplex(TLineCheck& check)
{
    // A list of quoted ranges ("1-3"|"4-6") is one parameter.
    check.Value.replace(QStringLiteral("\"|\""), QStringLiteral("|"));
    // The split has to follow the replacement above, which turns "1-3"|"4-6" into "1-3|4-6" so
    // that the list stays one parameter. The number of parameters is therefore tested here, after
    // the split.
    check.SplitParams();
    if (!check.CountAllowed()) {
        check.SyntaxError();
        return;
    }
    TDeck& deck = check.Deck;
    QString fronts = check.Param(Slot::Range);
    QString backs = check.Param(Slot::Range.Nth(2));
    // Lists are tested item by item before PairRanges turns them into one pair of texts, because
    // pairing could drop a wrong item unseen. Plain ranges go straight to the common check below.
    if (fronts.contains(QLatin1Char('|')) || backs.contains(QLatin1Char('|'))) {
        if (!CheckRangeItems(check.State, check.Index, fronts, backs))
            return;
        std::tie(fronts, backs) = deck.Run.PairRanges(fronts, backs, QStringLiteral("1"));
    }
    // A negative result means that a range was wrong and has already been reported, so the line
    // ends without touching the counts.
    const int cards = CheckPairedRanges(check.State, check.Index, fronts, backs);
    if (cards < 0)
        return;
    // Without a number the pairs are counted once. The product below is taken in 64 bits: 50000
    // cards times 100000 copies is 5000000000, more than an int holds, and AddCards brings the sum
    // back into range.
    int copies = 1;
    if (check.Has(Slot::Number) && !TryStrToInt(deck.Run.ExpandBraces(check.Param(Slot::Number), true).trimmed(), copies)) {
        check.ErrorComment(InvalidExpression(check.Param(Slot::Number)));
        return;
    }
    // No copies add no cards: a negative count is none.
    const qint64 extra = qMax<qint64>(0, qint64(cards) * copies);
    TDirectiveRun& run = check.State.Run;
    run.DuplexLine = check.Index;
    // The counts add up over all DUPLEX lines: two lines of 10 cards with 2 copies each give 20 +
    // 20 = 40.
    run.DuplexFront = AddCards(run.DuplexFront, extra);
    // A back range of exactly "0" adds cards to the front count only, so the two counts can
    // differ.
    if (backs != QLatin1String("0"))
        run.DuplexBack = AddCards(run.DuplexBack, extra);
}

void CheckFold(TLineCheck& check)
{
    // Every FOLD line appends to the three lists together, joined with "|". A missing copies
    // parameter still adds "1" to keep the lists in step: a line with 2 copies and then one
    // without give "2|1".
    auto join = [](QString& list, const QString& item) {
        list = list.isEmpty() ? item : list + QLatin1Char('|') + item;
    };
    join(check.Script().FoldRangeA, Unquote(check.Param(Slot::Range)));
    join(check.Script().FoldRangeB, Unquote(check.Param(Slot::Range.Nth(2))));
    join(check.Script().FoldCopies, check.Has(Slot::Copies) ? Unquote(check.Param(Slot::Copies)) : QStringLiteral("1"));
    // Flags are not collected like the ranges: the last line that gives some replaces the earlier
    // ones, and a line without flags leaves them alone.
    if (check.Has(Slot::Flags))
        check.Script().FoldFlags = check.Param(Slot::Flags);
    // The checks after the last line report on the last FOLD line.
    check.State.Run.FoldLine = check.Index;
}

} // namespace

void RegisterPageLayoutChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::PAGE, CheckCode(CheckPage));
    table.Set(Cmd::MARGINS, CheckCode(CheckMargins));
    table.Set(Cmd::GAP, CheckCode(CheckGap));
    table.Set(Cmd::BORDER, CheckCode(CheckBorder));
    // DUPLEX alone passes false here: CheckDuplex joins its quoted lists first, then splits and
    // counts the parameters itself.
    table.Set(Cmd::DUPLEX, CheckCode(CheckDuplex, false));
    table.Set(Cmd::FOLD, CheckCode(CheckFold));
    // BLEED is drawn by the build; here its sizes are warned about and its
    // values checked.
    table.Set(Cmd::BLEED, {{
        SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), M(Slot::X), M(Slot::Y), M(Slot::Width),
        M(Slot::Height), M(Slot::X.Nth(2)), M(Slot::Y.Nth(2)), M(Slot::Width.Nth(2)), M(Slot::Height.Nth(2)),
    }});
}
