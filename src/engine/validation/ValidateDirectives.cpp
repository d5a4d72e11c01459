#include "toolkit/Catalogue.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/PairedRanges.h"
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "deck/TValidationView.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Directives whose inline functions are evaluated at validation time.
constexpr int kEvaluatedNow[] = {Cmd::DECK,      Cmd::DISPLAY,   Cmd::FACTORS,   Cmd::PAGEBREAK, Cmd::SAVEGIFA,
                                 Cmd::SAVEPDF,   Cmd::STORELOAD, Cmd::STORESAVE, Cmd::TOKEN};

// Directives whose first parameter is the card range the reduced check reads.
constexpr int kRangeFirst[] = {
    Cmd::BACKGROUND, Cmd::BASERANGE, Cmd::BEZIER,   Cmd::BEZIERS,      Cmd::BLEED,       Cmd::BRUSH,
    Cmd::BUTTON,     Cmd::CANVAS,    Cmd::CANVASWORK, Cmd::CIRCLE,     Cmd::CMYK,        Cmd::COLOR,
    Cmd::COLORCHANGE, Cmd::COLORS,   Cmd::COPY,     Cmd::CORRECTION,   Cmd::COUNTER,     Cmd::DEPTH,
    Cmd::DICE,       Cmd::DUPLEX,    Cmd::EDGE,     Cmd::ELLIPSE,      Cmd::FILL,        Cmd::FLAGS,
    Cmd::FONTALIAS,  Cmd::FONTRANGE, Cmd::GRADIENTS, Cmd::GRID,        Cmd::HEXGRID,     Cmd::HTMLFILE,
    Cmd::HTMLFONTSTEP, Cmd::HTMLIMAGE, Cmd::HTMLKEY, Cmd::HTMLTEXT,    Cmd::ICON,        Cmd::ICONCASE,
    Cmd::ICONS,      Cmd::IMAGE,     Cmd::IMAGELIMIT, Cmd::IMAGESIZE,  Cmd::LAYERDRAW,   Cmd::LIMIT,
    Cmd::LINE,       Cmd::LINERECT,  Cmd::LOADPDF,  Cmd::LOG,          Cmd::MANDALA,     Cmd::MOSAIC,
    Cmd::ORIGIN,     Cmd::PATTERN,   Cmd::PIE,      Cmd::PNGCOMP,      Cmd::POLY,        Cmd::POLYGON,
    Cmd::QRCODE,     Cmd::RECTANGLE, Cmd::RHOMBUS,  Cmd::ROUNDRECT,    Cmd::RTFFILE,     Cmd::RTFTEXT,
    Cmd::SAVE,       Cmd::SET,       Cmd::STAR,     Cmd::STORE,        Cmd::SYMBOL,      Cmd::TAG,
    Cmd::TEXT,       Cmd::TEXTFONT,  Cmd::TEXTLIMIT, Cmd::TRACK,       Cmd::TRACKRECT,   Cmd::TRANSFORM,
    Cmd::TRIANGLE,   Cmd::VECTOR,    Cmd::VORONOI};

// Range functions whose result the validation cannot know.
const char* const kRangeFunctions[] = {"AUTORANGE(", "RANGEADD(",   "RANGEMERGE(", "RANGEMUL(",
                                       "RANGEREM(",  "RANGEREP(",   "RANGEREV(",   "RANGESUB(",
                                       "RANGETRANS(", "LABELRANGE(", "INFO("};

template <size_t N>
bool Among(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// HTML and RTF lines make the build show its rendering window.
void MarkRichText(TDeckScript& script, const QString& name)
{
    if (name == QLatin1String("HTMLFILE") || name == QLatin1String("HTMLTEXT") || name == QLatin1String("RTFFILE")
        || name == QLatin1String("RTFTEXT"))
        script.UsesRichText = true;
}

// A line whose values are known only per card: at most its card range.
void ReducedCheck(TLineCheck& check)
{
    MarkRichText(check.Script(), check.Name);
    const QString upper = check.Line.toUpper();
    for (const char* function : kRangeFunctions)
        if (upper.contains(QLatin1String(function)))
            return;
    check.SplitParams();
    if (Among(kRangeFirst, check.Id)) {
        if (check.Has(1))
            check.CheckRange(check.Param(1));
    } else if (check.Id == Cmd::COPYCARD) {
        if (check.Count() >= 2) {
            check.CheckRange(check.Param(1));
            check.CheckRange(check.Param(2));
        }
    } else if (check.Id == Cmd::RENDER) {
        if (check.Count() >= 4)
            check.CheckRange(check.Param(4));
    }
}

} // namespace

void TEngine::ValidateDirectives(ValidationState& state)
{
    TDeck& deck = state.Deck;
    state.Script().CardCountGiven = false;
    deck.Window.StoreLoaded = false;
    state.Script().ClearFold();
    if (deck.Window.GuiAttached) {
        auto& window = Host().Window<TValidationView>();
        window.ClearBookmarks(&deck);
        // LINK lines are labels by now: their mark was noted by the LINK pass.
        if (state.FirstLinkLine > 0)
            window.SetBookmark(&deck, TValidationView::LinkBookmark, state.FirstLinkLine, 6);
        window.HidePreviewRectangle(&deck);
    }
    state.Run = TDirectiveRun();
    const bool checkPairs = Settings().Main.CheckMatchPare;
    const bool validateIf = Settings().Main.ValidateIf;
    const TDirectiveCheckTable& table = DirectiveChecks();

    // After each line, also the lines left early: a count beyond the bound
    // is refused on the line that asked for it.
    for (int i = 0; i < deck.Script().Lines.Count(); RefuseTooManyCards(state, i++)) {
        const QString line = deck.Script().Lines[i];
        if (deck.Script().IsCommentLine(line))
            continue;
        // Every card's expansion works through each level of a line's
        // braces: a line nested past the evaluator's bound is refused here,
        // once, and the build skips it. Label lines are not expanded.
        if (!LineNameView(line).startsWith(QLatin1Char('['))) {
            if (const QString why = ExpressionNestingRefusal(line); !why.isEmpty()) {
                ReportErrorComment(state, why, i);
                continue;
            }
        }
        if (HasUnquotedSemicolon(line))
            continue;
        // Label lines and the other lines the check passes over are read in
        // place; the parts are made only for a line that is checked.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QStringView nameView = LineNameView(line);
        const QString name = QString::fromRawData(nameView.constData(), nameView.size());
        const QStringView valueView = equals < 0 ? QStringView() : TrimmedUnguarded(QStringView(line).mid(equals + 1));
        const QString value = QString::fromRawData(valueView.constData(), valueView.size());

        if (checkPairs && !name.startsWith(QLatin1Char('['))) {
            const BracketBalance balance = CheckBracketBalance(line);
            if (!balance.parentheses)
                ReportFatal(state, QStringLiteral("( and ) are not balanced: ") + line, i);
            else if (!balance.brackets)
                ReportFatal(state, QStringLiteral("[ and ] are not balanced: ") + line, i);
            else if (!balance.braces)
                ReportFatal(state, QStringLiteral("{ and } are not balanced: ") + line, i);
        }

        bool checked = validateIf;
        // The block stacks may keep the texts: they get their own.
        const bool block = IsBlockLineName(name)
            && FollowBlockLine(deck, QString(name.constData(), name.size()), QString(value.constData(), value.size()));
        if (!block && deck.Run.IfActive() && deck.Run.SelectActive())
            checked = true;
        if (!checked) {
            MarkRichText(state.Script(), name);
            continue;
        }

        const int id = CommandId(name);
        const bool functions = deck.Script().ContainsFunction(value, true);
        // Label lines and data lines of unknown names hold "=".
        if (!functions && (id == 0 || id == Cmd::RANGEAUTO)) {
            if (equals < 0)
                ReportErrorComment(state, DirectiveSyntaxMsg(line), i);
            continue;
        }
        const TLineParts parts = SplitLineParts(line);
        TLineCheck check(state, i, line, parts.Name, parts.Value, id);
        if (functions) {
            if (!Among(kEvaluatedNow, id)) {
                ReducedCheck(check);
                continue;
            }
            check.Value = EvalFunctions(state, parts.Value);
        }

        if (id == 0 || id == Cmd::RANGEAUTO) {
            // Label lines and data lines of unknown names hold "=".
            if (parts.Equals == 0)
                check.ErrorComment(DirectiveSyntaxMsg(line));
            continue;
        }
        if (const TDirectiveCheck* entry = table.Find(id))
            RunDirectiveCheck(check, *entry);
        else
            DefaultDirectiveCheck(check);
    }
    FinishDirectiveCheck(state);
}

int TEngine::CheckRange(ValidationState& state, const QString& range, int lineIndex, int maxCard, int offset)
{
    if (!IsValidRange(range)) {
        ReportErrorComment(state, QStringLiteral("Wrong range <") + range + QLatin1Char('>'), lineIndex);
        return maxCard;
    }
    // A huge RANGE offset must not wrap around.
    const qint64 card = qint64(offset) + state.Deck.Run.RangeMaxCard(range);
    return qMax(maxCard, int(std::clamp<qint64>(card, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

int TEngine::CheckRangeList(ValidationState& state, const QString& ranges, int lineIndex, int maxCard, int offset)
{
    // Starting from maxCard: a parameter without items must not lower it.
    int largest = maxCard;
    const TStringListD items = SplitParams(ranges);
    for (int i = 0; i < items.Count(); ++i)
        largest = qMax(largest, CheckRange(state, items[i], lineIndex, maxCard, offset));
    return largest;
}

void TEngine::WarnZeroSize(const QString& prefix, const QString& width, const QString& height)
{
    const QString unset = QStringLiteral(" 000 ");
    if (width == unset || height == unset)
        return;
    auto isZero = [](const QString& text) {
        if (!IsPlainNumber(text))
            return false;
        // A short number of digits and at most one point (nearly every size)
        // is zero when no digit is not 0: read without a conversion.
        const qsizetype points = text.count(QLatin1Char('.'));
        if (text.size() <= 15 && points <= 1 && text.size() > points)
            return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'.'; });
        return text.toDouble() == 0;
    };
    if (isZero(width))
        m_log.AddWithPrefix(QStringLiteral("Warning: The element width is zero"), prefix);
    if (isZero(height))
        m_log.AddWithPrefix(QStringLiteral("Warning: The element height is zero"), prefix);
}
