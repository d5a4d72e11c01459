// One working line for one card: its frame copies, the condition blocks,
// FOR and NEXT, inline functions, ";" sequences, the timing of each
// directive and the dispatch to the handler of its id.
#include "engine/TEngine.h"

#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/THandlerTable.h"
#include "engine/cards/TBuildRun.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/Formatting.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <limits>

namespace {

// Given to CardInRange as its limit for ";" lines: the largest int and not the deck's card count,
// so the size of the deck plays no part in that test.
constexpr int kOpenLineLimit = std::numeric_limits<int>::max();
// NEXT asks whether a loop runs away from this many steps on.
constexpr int kRunawayLoopSteps = 10000;
// Highlight records per card.
constexpr int kMaxHighlights = 28;

// ProcessLine handles these ids ahead of its test for an active branch. An id added here needs a
// case in ProcessLine's switch as well, since the default there ends a SELECT block.
bool IsConditionLine(int id)
{
    switch (id) {
    case Cmd::IF: case Cmd::ELSE: case Cmd::ELSEIF: case Cmd::ENDIF: case Cmd::SELECT: case Cmd::CASE:
    case Cmd::CASEELSE: case Cmd::ENDSELECT:
        return true;
    default:
        return false;
    }
}

// The frame copies of a line: one per row of the deck's frame expansion
// table for the line's marker whose condition (if any) names the row's
// frame; the frame number rises with each condition worked out.
QStringList FrameVariants(TDeck& deck, const TWorkLine& line, const QString& text)
{
    return deck.Run.FrameExpansion.LineCopies(text, line.FrameMarker, deck.Script().SpecialFrameName,
                                          [&deck](const QString& condition) {
                                              const QString expanded = deck.Run.ExpandBraces(condition, false);
                                              // Raised after the expansion, so the first condition
                                              // worked out sees the frame number ProcessLine set,
                                              // 1, the second sees 2, and so on.
                                              ++deck.Run.Counters.FrameNumber;
                                              return expanded;
                                          });
}

// The element rectangle of the line tinted on the surface: each pixel 30 %
// pixel and 70 % colour.
void TintRect(QImage& image, const TRect& rect, QColor colour)
{
    // Clipped to the image first; an element wholly outside it, or one without area, leaves before
    // a painter is opened.
    const QRect area = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(image.rect());
    if (area.isEmpty())
        return;
    QPainter painter(&image);
    // With an opaque colour a channel of 100 under a tint of 200 becomes 0.3 * 100 + 0.7 * 200 =
    // 170, so the drawing stays visible beneath.
    painter.setOpacity(0.7);
    painter.fillRect(area, colour);
}

} // namespace

// Runs the line itself (v = -1) and then its frame copies (v from 0), and returns the index of the
// line to go on with: the next one, unless FOR or NEXT names another. Card 0 stands for the
// canvas, which has its own surface and takes its card number from loopIndex.
int TEngine::ProcessLine(TBuildRun& run, int index, int card, int loopIndex)
{
    TDeck& deck = run.Deck;
    const TWorkLine& line = run.Lines[size_t(index)];
    if (line.Skip)
        return index + 1;
    // Must come before FrameVariants, whose conditions count on from this number.
    deck.Run.Counters.FrameNumber = 1;
    deck.Run.LineDrawn = false;

    const QString& original = deck.Script().Lines[index];
    const QStringList variants = line.FrameMarker.isEmpty() ? QStringList() : FrameVariants(deck, line, original);
    // The frame number is v + base. With 2 the line itself is frame 1 and its copies 2, 3, 4; with
    // 1 the copies are 1, 2, 3, and the 0 this gives for the line itself is raised to 1 below.
    // Once lowered, the base stays at 1 for the remaining copies.
    int base = 2;
    int next = index + 1;
    for (int v = -1; v < int(variants.size()); ++v) {
        // Kept for each copy, so that a directive whose handler reports false can give back the
        // counters as they stood before the copy, changes made by its functions included.
        const TarCounters saved = deck.Run.Counters;
        QString text;
        if (v >= 0)
            text = variants[v];
        else if (line.HasFrameName)
            text = deck.Run.ReplaceFrameNameChar(original);
        else
            text = original;
        if (base == 2 && (v == -1 ? line.NumbersFromOne : CountOccurrences(QStringLiteral(" 000 "), text) == 2))
            base = 1;
        deck.Run.Counters.CardNumber = card == 0 ? loopIndex : card;
        const int frameNumber = v + base;
        deck.Run.Counters.FrameNumber = frameNumber == 0 ? 1 : frameNumber;

        // What was parsed beforehand fits only the line as written. A frame copy or a line with a
        // frame name has another text, so it is split here and its id looked up again.
        const bool prepared = v == -1 && !line.HasFrameName;
        const TLineParts parts = prepared ? TLineParts{line.Name, line.Params, 0} : SplitLineParts(text);
        const int id = prepared ? line.Id : CommandId(parts.Name);
        QString params = parts.Value;
        const bool functions = prepared ? line.HasFunction
            : !parts.Name.contains(u'[') && !parts.Name.contains(u'<') && !parts.Name.contains(u'>')
                && deck.Script().ContainsFunction(params, true);

        // A function's messages and the files it writes name the line.
        const auto evalFunctions = [&](const QString& text) {
            bool ok = true;
            // MEASURE reads what is drawn so far, only while the line's functions run.
            deck.Run.DrawingSurface = &(card == 0 ? run.CanvasSurface : run.CardSurface).Image();
            deck.Run.DrawingCanvas = card == 0;
            QString result = EvalFunctions(deck.Run, text, deck.Script().GetSourceLineNumber(index), ok);
            deck.Run.DrawingSurface = nullptr;
            return result;
        };
        // Condition lines are worked even inside a branch that is not running: if its ENDIF or
        // ENDSELECT were passed over, the block would never close and the lines after it would
        // stay off. They leave by the continue below, so they are neither timed nor counted as
        // dispatched.
        if (IsConditionLine(id)) {
            if (functions)
                params = evalFunctions(params);
            switch (id) {
            case Cmd::IF:
                if (prepared && line.Condition)
                    deck.Run.BeginIf(*line.Condition, deck.Run.Counters);
                else
                    deck.Run.BeginIf(params, deck.Run.Counters);
                break;
            case Cmd::ELSE: deck.Run.ElseBranch(); break;
            case Cmd::ELSEIF:
                if (prepared && line.Condition)
                    deck.Run.ElseIf(*line.Condition, deck.Run.Counters);
                else
                    deck.Run.ElseIf(params, deck.Run.Counters);
                break;
            case Cmd::ENDIF: deck.Run.EndIf(); break;
            case Cmd::SELECT: deck.Run.BeginSelect(params); break;
            case Cmd::CASE: deck.Run.CaseBranch(params, deck.Run.Counters); break;
            case Cmd::CASEELSE: deck.Run.CaseElse(); break;
            default: deck.Run.EndSelect(); break;
            }
            continue;
        }
        if (!deck.Run.IfActive() || !deck.Run.SelectActive())
            continue;

        // Tells the handler, through ParamsPrepared, whether the parameters are still those split
        // beforehand. Any step that rewrites params has to set it, or the handler would be told
        // that the old split still holds.
        bool changed = false;
        if (functions) {
            params = evalFunctions(params);
            changed = true;
        }
        // Started after the inline functions, so their time is not charged to the directive;
        // picking the card's ";" items is.
        QElapsedTimer timer;
        timer.start();
        // A ";" line the same for every card takes its card's parameters
        // from its prepared items, already split for the handler.
        TStringListD cardParams;
        bool cardSplit = false;
        const bool baseRange = deck.Run.BaseRangeMode == kBaseRangeOn
            || (deck.Run.BaseRangeMode == kBaseRangeAuto && line.HasLabelRange);
        // FOR takes the text branch below even when its items are ready, because ProcessFor reads
        // the params string and cardParams would never reach it.
        if (prepared && line.SemicolonReady && id != Cmd::FOR) {
            const QString range = deck.Run.ResolveRange(line.Range);
            if (CardInRange(range, card, kOpenLineLimit)) {
                SemicolonParams(line, SequencePosition(range, card, baseRange), cardParams);
                cardSplit = true;
                changed = true;
            }
        } else if ((prepared && line.HasSemicolon) || (!prepared && HasUnquotedSemicolon(params))) {
            TStringListD items;
            items.SetCommaText(params);
            const QString range = deck.Run.ResolveRange(items.IsEmpty() ? QString() : items[0]);
            if (CardInRange(range, card, kOpenLineLimit)) {
                // The range goes back as it was written; its resolved form serves only to test the
                // card and pick the values. For a card outside the range params stays untouched.
                QString resolved = items.IsEmpty() ? QString() : items[0];
                for (int i = 1; i < items.Count(); ++i)
                    resolved += QLatin1Char(',')
                        + ReplaceOutsideQuotes(PickSeqValue(range, items[i], card, baseRange), u';', u',');
                params = resolved;
                changed = true;
            }
        }

        if (id == Cmd::FOR) {
            next = ProcessFor(run, params, index, card);
        } else if (id == Cmd::NEXT) {
            next = ProcessNext(run, index);
        } else if (id == Cmd::COPYCARD || id == Cmd::DUPLEX || id == Cmd::FOLD) {
            run.CopyPassNeeded = true;
        } else if (TDirectiveHandler handler = (m_handlers ? *m_handlers : DirectiveHandlers()).Find(id)) {
            TDirectiveCall call;
            call.Id = id;
            call.Name = parts.Name;
            call.Params = params;
            call.Line = &line;
            call.ParamsPrepared = prepared && !changed && line.SplitReady;
            // Outside its range the line's items are its parameters as written.
            if (prepared && line.SemicolonReady)
                call.Split = cardSplit ? &cardParams : &line.Split;
            call.LineIndex = index;
            call.Variant = v;
            TCardContext context(CardServices(), deck.Script(), deck.Run, card == 0 ? run.CanvasSurface : run.CardSurface,
                                 card);
            const bool applied = handler(context, call);
            ++run.Stats.LinesDispatched;
            // Only the counters are put back; what the handler did to the surface or elsewhere
            // stays. The card and frame numbers are set anew at the top of the next copy.
            if (!applied && DirectiveInfo(id).ResultCounts)
                deck.Run.Counters = saved;
        } else if (id != 0 && DirectiveInfo(id).Kind != TBuildKind::None) {
            ++run.Stats.LinesWithoutHandler;
            // Said once per directive and build, so a build that skipped a
            // line never looks as if it drew everything.
            if (!run.UndrawnReported[size_t(id)]) {
                run.UndrawnReported[size_t(id)] = true;
                m_log.AddWithPrefix(parts.Name.toUpper() + QStringLiteral(" is not drawn by this version"),
                                    deck.Script().GetSourceLineNumber(index));
            }
        }
        run.TagTimes[parts.Name] += timer.nsecsElapsed();

        if (deck.Run.LineDrawn && deck.Window.GuiAttached) {
            TCardSurface& surface = card == 0 ? run.CanvasSurface : run.CardSurface;
            if (run.Request.HighlightAll && run.Highlights.size() < kMaxHighlights) {
                bool isNumber = false;
                // The source line number is a text; a line whose number does not read as an
                // integer gets no highlight.
                deck.Script().GetSourceLineNumber(index).toInt(&isNumber);
                if (isNumber) {
                    // The table holds two entries per pair, the background first: pair 3 is
                    // entries 6 and 7. The pairs start over when there are more highlights than
                    // pairs.
                    const int pair = int(run.Highlights.size()) % ColorPairCount;
                    const TColor back = HexToColor(ColorPairTable[2 * pair].toString());
                    run.Highlights.append(THighlight{UpperNoBlanks(deck.Script().Lines[index]),
                                                     HexToColor(ColorPairTable[2 * pair + 1].toString()), back});
                    // Qt allows one active painter on an image, and TintRect opens its own, so the
                    // surface's painter is closed around it. Beginning again resets its pen, font
                    // and other state to the defaults.
                    surface.Painter().end();
                    TintRect(surface.Image(), deck.Run.DrawRect, ToQColor(back));
                    surface.Painter().begin(&surface.Image());
                }
            }
            // The line's text is compared only when a request names a current line.
            if (!run.Request.CurrentLine.isEmpty() && run.Request.CurrentLine == UpperNoBlanks(text)) {
                surface.Painter().end();
                TintRect(surface.Image(), deck.Run.DrawRect, ToQColor(HexToColor(run.Request.HighlightColor)));
                surface.Painter().begin(&surface.Image());
            }
        }
    }
    return next;
}

// Reads letter, start, end and an optional step (1 if left out), and returns the index of the line
// to go on with. With fewer than three items, or a letter outside A to J, no loop is opened and
// the next line follows.
int TEngine::ProcessFor(TBuildRun& run, const QString& params, int index, int card)
{
    TDeck& deck = run.Deck;
    TStringListD items;
    items.SetCommaText(params);
    if (items.Count() < 3 || items[0].isEmpty())
        return index + 1;
    const QChar letter = items[0][0].toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('J'))
        return index + 1;
    const QString all = RangeText(1, qMax(deck.Script().CardCount, 1));
    auto valueOf = [&](int i) {
        QString text = items[i];
        if (text.contains(QLatin1Char('{')) && text.contains(QLatin1Char('}')))
            text = deck.Run.ExpandBraces(text, false);
        // The value is picked for this card over the whole deck's range, then calculated and
        // rounded half to even: 2.5 gives 2 and 3.5 gives 4.
        text = PickSeqValue(all, text, card, true);
        return RoundHalfEvenInt(EvalExpr(text, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters,
                                         deck.Run.Random));
    };
    // The order step, start, end matters: the expressions share the random generator, so another
    // order could hand each of them a different number.
    const int step = items.Count() >= 4 ? valueOf(3) : 1;
    const int start = valueOf(1);
    const int end = valueOf(2);
    // From 1 to 5 needs a positive step and from 5 to 1 a negative one; equal bounds pass with
    // either. A step of 0 fails both tests, so it counts as an empty loop.
    if ((end >= start && step > 0) || (start >= end && step < 0)) {
        // The letter picks the counter by its place: A is 0, C is 2, J is 9.
        TarCounter& counter = deck.Run.Counters.IntCounters[size_t(letter.unicode() - u'A')];
        counter.Value = start;
        counter.Initialized = true;
        counter.Used = true;
        counter.IsDice = false;
        // The loop's record is letter, end, step and the index of the FOR: "A,1,5" on index 12
        // gives "A|5|1|12". The start is not in it, as the counter already holds it.
        deck.Run.ForStack.append(items[0] + QLatin1Char('|') + QString::number(end) + QLatin1Char('|')
                             + QString::number(step) + QLatin1Char('|') + QString::number(index));
        // Counting starts afresh with every loop entered, an inner one included, so the runaway
        // question in ProcessNext concerns the steps since the latest FOR.
        deck.Run.LoopCount = 0;
        return index + 1;
    }
    // An empty loop: on after its NEXT (or after the FOR without one).
    return deck.Script().FindMatchingNext(index) + 1;
}

int TEngine::ProcessNext(TBuildRun& run, int index)
{
    TDeck& deck = run.Deck;
    // A NEXT with no open loop is passed over.
    if (deck.Run.ForStack.isEmpty())
        return index + 1;
    if (deck.Run.LoopCount >= kRunawayLoopSteps) {
        const bool goOn = m_host.AskYesNo(
            QStringLiteral("It seems to me that there is an infinite FOR..NEXT loop, do you want to continue?"),
            false);
        if (!goOn) {
            // The loop ends here, so no later NEXT finds its record.
            deck.Run.ForStack.removeLast();
            m_log.AddWithPrefix(QStringLiteral("FOR..NEXT loop stopped after ") + QString::number(deck.Run.LoopCount)
                                    + QStringLiteral(" steps"),
                                deck.Script().GetSourceLineNumber(index));
            return index + 1;
        }
    }
    // NextLoopStep answers with a line index, and the build goes on at the line after it.
    return deck.Run.NextLoopStep(index) + 1;
}
