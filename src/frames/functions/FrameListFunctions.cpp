/*
 * Makes new groups from frames that already exist, or counts them. A handler resolves its
 * parameters to frame names or coordinate texts, works out a list of coordinates from the deck's
 * frames and defines them for the label; the text it leaves in Result then replaces the call. When
 * it returns false, after reporting a message, the dispatcher puts the joined parameters there
 * instead. FRAMELIST first widens its ".." ranges and then splits prefixes and step off each item,
 * while the line, disk, rectangle, triangle and path functions first make sure that their named
 * frames share one group.
 */
#include "frames/functions/FrameListFunctions.h"

#include "frames/FrameOrderings.h"
#include "frames/FramePath.h"
#include "frames/FrameReferences.h"
#include "frames/FrameShapes.h"
#include "frames/functions/GridFrames.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QSet>

namespace {

// The frame name a parameter gives: one pair of angle brackets removed.
QString FrameName(const TFrameFunctionCall& call, int n)
{
    // Trimming comes first so that the brackets stand at the very ends of the text; a parameter
    // that was not given comes through as an empty text.
    return Unangle(call.Param(n).trimmed());
}

// The named frames belong to one group; otherwise the function's message.
bool SameGroup(TFrameFunctionCall& call, std::initializer_list<std::pair<int, int>> pairs)
{
    // The pairs hold parameter positions counted from 0. The first pair that differs reports and
    // ends the check, so one call gives at most one such message.
    const TListFrame& frames = call.Host.Frames();
    for (const auto& [a, b] : pairs) {
        if (frames.GetFrameGroup(FrameName(call, a)) != frames.GetFrameGroup(FrameName(call, b))) {
            call.Host.Report(SameGroupMessage(call.Row.Name.toString()));
            return false;
        }
    }
    return true;
}

// Every text defined as "<name>" in the label's group; the call is replaced
// by its parameters.
void DefineAll(TFrameFunctionCall& call, const QStringList& coords)
{
    // PlainName keeps the case of the label as written, unlike the upper-cased call.Name. Define
    // adds beside frames of the same name, so each text gets its own frame.
    const QString name = call.PlainName();
    for (const QString& text : coords)
        call.Define(name, text, name);
    call.Result = call.RunTogether();
}

// The line's steps, or the message when there are none.
bool LineSteps(TFrameFunctionCall& call, const QString& start, const QString& end, TFrameLineSteps& steps)
{
    // A negative Start or End passes without a message. The message is for the case where both are
    // 0 or more and still no positive step count came out.
    steps = FrameLineSteps(call.Host.Frames(), start, end);
    if (steps.Start < 0 || steps.End < 0 || steps.Count > 0)
        return true;
    call.Host.Report(call.Row.Name.toString() + QStringLiteral(" cannot step from <") + start
                     + QStringLiteral("> to <") + end
                     + QStringLiteral(">: their centres lie too close for a direction"));
    return false;
}

// Splits a FRAMELIST item into its prefixes, reference and step.
struct TListItem {
    // The leading run of prefix characters, in the order written.
    QString Prefixes;
    QString Reference;
    int Step = 1;
    // False for a step of 0 or less; a step that is no number counts as 1 and stays valid.
    bool StepValid = true;
};

// For example "-+<a>&2" gives the prefixes "-+", the reference "<a>" and the step 2.
TListItem ReadListItem(const QString& item)
{
    static const QString kPrefixes = QStringLiteral(u"-+#$\u00A3%");
    TListItem result;
    QString rest = item;
    // The last "&" separates the step, so an earlier one stays part of the reference. The step is
    // cut off before the prefixes are read from the front.
    const qsizetype amp = rest.lastIndexOf(QLatin1Char('&'));
    if (amp >= 0) {
        int step = 0;
        result.Step = TryStrToInt(QStringView(rest).mid(amp + 1).trimmed(), step) ? step : 1;
        result.StepValid = result.Step > 0;
        rest.truncate(amp);
    }
    qsizetype i = 0;
    while (i < rest.size() && kPrefixes.contains(rest[i]))
        ++i;
    result.Prefixes = rest.left(i);
    result.Reference = rest.mid(i);
    return result;
}

// A side of a range: the text before the first digit and the digits.
bool SplitAtDigit(const QString& text, QString& prefix, QString& number)
{
    // "card007" splits into "card" and "007". A text without digits fails, and so does "a1b2",
    // because something other than a digit follows the first one. A text of digits alone has an
    // empty prefix and passes.
    qsizetype i = 0;
    while (i < text.size() && !text[i].isDigit())
        ++i;
    prefix = text.left(i);
    number = text.mid(i);
    if (number.isEmpty())
        return false;
    for (QChar c : number)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QString SameGroupMessage(const QString& function)
{
    return function + QStringLiteral(" function must use frames from the same group");
}

// Both sides must carry the same prefix text: "-a1..-a3" widens, while "-a1..a3" stays as written
// because "-a" and "a" differ.
QStringList ExpandFrameRanges(const QStringList& items, QString* error)
{
    QStringList result = items;
    // Walking from the back keeps the positions of the items still to be visited, since a range
    // may grow the list behind them.
    for (qsizetype n = result.size() - 1; n >= 0; --n) {
        const QString item = result[n];
        const qsizetype dots = item.indexOf(QStringLiteral(".."));
        if (dots < 0)
            continue;
        QString prefix1, number1, prefix2, number2;
        if (!SplitAtDigit(item.left(dots).trimmed(), prefix1, number1)
            || !SplitAtDigit(item.mid(dots + 2).trimmed(), prefix2, number2) || prefix1 != prefix2)
            continue;
        bool ok1 = false, ok2 = false;
        const qint64 from = number1.toLongLong(&ok1);
        const qint64 to = number2.toLongLong(&ok2);
        // A number too long for 64 bits leaves the item as written, without an error.
        if (!ok1 || !ok2)
            continue;
        if (to - from + 1 > kMaxFrameRange) {
            // An error already set is kept, so with several oversized ranges the one nearest the
            // end of the list is named.
            if (error && error->isEmpty())
                *error = item;
            continue;
        }
        // "a01..a10" is padded to two digits, "a1..a10" is not. A lone "0" counts as a leading
        // zero too, so "a0..a10" starts with "a00".
        const bool padded = number1.startsWith(QLatin1Char('0')) || number2.startsWith(QLatin1Char('0'));
        const int width = padded ? int(std::max(number1.size(), number2.size())) : 0;
        QStringList names;
        for (qint64 k = from; k <= to; ++k)
            names.append(prefix1 + QString::number(k).rightJustified(width, QLatin1Char('0')));
        // Inserting the names last to first at the same position leaves them in ascending order. A
        // range that runs backwards has no names, so its item simply disappears.
        result.remove(n);
        for (qsizetype k = names.size() - 1; k >= 0; --k)
            result.insert(n, names[k]);
    }
    return result;
}

// Replaces the call by the coordinates of the chosen frames, joined with "|", rather than by its
// parameters.
bool FrameListFunction(TFrameFunctionCall& call)
{
    QString rangeError;
    const QStringList items = ExpandFrameRanges(call.Params, &rangeError);
    // Ranges are checked before anything is defined. A bad step further down stops the call later,
    // when the frames of earlier items are already defined and stay.
    if (!rangeError.isEmpty()) {
        call.Host.Report(QStringLiteral("FRAMELIST range of more than ") + QString::number(kMaxFrameRange)
                         + QStringLiteral(" frames: ") + rangeError);
        return false;
    }
    const QString name = call.PlainName();
    QStringList defined;
    for (const QString& raw : items) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            continue;
        const TListItem item = ReadListItem(text);
        if (!item.StepValid) {
            call.Host.Report(QStringLiteral("Invalid FRAMELIST step, it must be 1 or more: ") + text);
            return false;
        }
        QStringList frames = call.EvalRef(item.Reference);
        OrderByPrefixes(frames, item.Prefixes);
        // The whole prefix text has gone to OrderByPrefixes; "-" and "+" are also looked at here,
        // for the direction of the steps and for numbered names.
        const bool reverse = item.Prefixes.contains(QLatin1Char('-'));
        const bool numbered = item.Prefixes.contains(QLatin1Char('+'));
        QStringList selected;
        // Steps count from the end where the walk begins: of 7 frames with step 3, the forward
        // walk takes positions 2 and 5 (from 0), the reverse walk 4 and 1.
        if (reverse) {
            for (qsizetype i = frames.size() - item.Step; i >= 0; i -= item.Step)
                selected.append(frames[i]);
        } else {
            for (qsizetype i = item.Step - 1; i < frames.size(); i += item.Step)
                selected.append(frames[i]);
        }
        // The number starts again at 1 for each item, so two items with "+" both define a frame
        // "name1", side by side.
        int j = 0;
        for (const QString& coords : selected) {
            call.Define(numbered ? name + QString::number(++j) : name, coords, name);
            defined.append(coords);
        }
    }
    call.Result = defined.join(QLatin1Char('|'));
    return true;
}

// Frames are compared by their coordinate text, ignoring case, not by name or numeric value.
// Repeats in the first group survive unless the second group holds the same text.
bool FrameSubFunction(TFrameFunctionCall& call)
{
    const QStringList first = call.EvalRef(call.Param(0));
    QSet<QString> taken;
    for (const QString& text : call.EvalRef(call.Param(1)))
        taken.insert(text.toLower());
    QStringList kept;
    for (const QString& text : first)
        if (!taken.contains(text.toLower()))
            kept.append(text);
    DefineAll(call, kept);
    return true;
}

// Defines no frames. The counts of the parameters are added up, so a frame selected by two of them
// counts twice.
bool FrameCountFunction(TFrameFunctionCall& call)
{
    qint64 total = 0;
    for (const QString& pattern : call.Params)
        total += call.Host.Frames().SelectFrames(Unangle(pattern), call.Host.FrameContext()).size();
    call.Result = QString::number(total);
    return true;
}

// Both checks come before the first definition, so a refused line leaves no frames behind.
bool FrameLineFunction(TFrameFunctionCall& call)
{
    if (!SameGroup(call, {{0, 1}}))
        return false;
    TFrameLineSteps steps;
    if (!LineSteps(call, FrameName(call, 0), FrameName(call, 1), steps))
        return false;
    DefineAll(call, FrameLine(call.Host.Frames(), steps));
    return true;
}

bool FrameDiskFunction(TFrameFunctionCall& call)
{
    if (!SameGroup(call, {{0, 1}}))
        return false;
    TFrameDiskOptions options;
    // The flags are already upper-cased by the dispatcher, so capitals are enough here. Each
    // letter is read on its own and they may be combined.
    options.Hexagonal = call.Flags.contains(QLatin1Char('H'));
    options.CircumferenceOnly = call.Flags.contains(QLatin1Char('C'));
    options.RaysOnly = call.Flags.contains(QLatin1Char('R'));
    options.Alternative = call.Flags.contains(QLatin1Char('A'));
    DefineAll(call, FrameDisk(call.Host.Frames(), FrameName(call, 0), FrameName(call, 1), options));
    return true;
}

bool FrameRectFunction(TFrameFunctionCall& call)
{
    if (!SameGroup(call, {{0, 1}}))
        return false;
    DefineAll(call, FrameRect(call.Host.Frames(), FrameName(call, 0), FrameName(call, 1)));
    return true;
}

bool FrameTriFunction(TFrameFunctionCall& call)
{
    // Comparing the first with the second and the second with the third is enough for all three to
    // agree.
    if (!SameGroup(call, {{0, 1}, {1, 2}}))
        return false;
    const QString a = FrameName(call, 0), b = FrameName(call, 1), c = FrameName(call, 2);
    QStringList coords;
    // "I" leaves out the cells from FrameTri and "O" leaves out the three side lines. With neither
    // flag both parts are made, and with both flags no frame is defined.
    if (!call.Flags.contains(QLatin1Char('I')))
        coords = FrameTri(call.Host.Frames(), a, b, c);
    if (!call.Flags.contains(QLatin1Char('O'))) {
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            TFrameLineSteps steps;
            // Frames are defined after all three sides have worked, so one side without a
            // direction leaves no partial triangle.
            if (!LineSteps(call, from, to, steps))
                return false;
            coords += FrameLine(call.Host.Frames(), steps);
        }
    }
    // The lists are joined without removing repeats: a cell that stands in several of them is
    // defined as many times.
    DefineAll(call, coords);
    return true;
}

bool FramePathFunction(TFrameFunctionCall& call)
{
    if (!SameGroup(call, {{0, 1}}))
        return false;
    const QStringList path = FindFramePath(call.Host.Frames(), FrameName(call, 0), FrameName(call, 1),
                                           FrameName(call, 3), FramePathOptions(call.Flags), call.Host.FrameContext());
    // An empty path defines nothing and still counts as success, so no message is given here.
    DefineAll(call, path);
    return true;
}

bool FramePatternFunction(TFrameFunctionCall& call)
{
    const QStringList set = call.EvalRef(call.Param(0));
    const QStringList base = call.EvalRef(call.Param(1));
    const QStringList keep = call.EvalRef(call.Param(2));
    // The product is formed in 64 bits. An empty base counts as one frame, so that a huge set
    // alone is refused as well. A set of 200 over a base of 2500 gives exactly 100000000 and is
    // still accepted.
    if (qint64(set.size()) * set.size() * qMax<qint64>(1, base.size()) > kMaxFramePatternWork) {
        call.Host.Report(QStringLiteral("FRAMEPATTERN of ") + QString::number(set.size()) + QStringLiteral(" frames over ")
                         + QString::number(base.size()) + QStringLiteral(" is too large: ")
                         + call.Params.join(QLatin1Char(',')));
        return false;
    }
    const TFramePatternResult pattern = FramePattern(set, base, keep);
    const QString name = call.PlainName();
    for (const TPatternFrame& frame : pattern.Frames) {
        const QString code = PatternNameCode(call.Flags, frame.Column, frame.Row, frame.Repetition,
                                             pattern.MaxColumn, pattern.MaxRow, pattern.MaxRepetition);
        // The coded name serves as the group too, so frames with the same code form a group of
        // their own.
        call.Define(name + code, frame.Coords, name + code);
    }
    // The companion label receives the highest repetition number.
    call.SetCompanion(QString::number(pattern.MaxRepetition));
    call.Result = call.RunTogether();
    return true;
}

bool FrameTransFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    // Splits parameter n into the items that the frames take in turn. The fallback stands in for a
    // parameter that is absent, not for one given empty.
    const auto sequence = [&](int n, const QString& fallback) {
        const QString text = n < call.Params.size() ? call.Params[n] : fallback;
        QStringList items;
        for (const auto& item : SplitParams(text))
            items.append(item.text);
        // The lists must never be empty, because the lookup further down divides by their size.
        if (items.isEmpty())
            items.append(QString());
        return items;
    };
    const QStringList xOffsets = sequence(1, QString());
    const QStringList yOffsets = sequence(2, QString());
    const QStringList horizontal = sequence(3, QStringLiteral("0"));
    const QStringList vertical = sequence(4, QStringLiteral("0"));
    const QStringList flags = sequence(5, QStringLiteral("S"));
    const QStringList angles = sequence(6, QStringLiteral("0"));
    // Upper-cased because the search for it in a frame's name below respects case.
    const QString root = call.Param(7).trimmed().toUpper();
    const QString name = call.PlainName();

    TFrameContext context = host.FrameContext();
    // Kept outside the lambda so that the expressions of one call all work with the same counters.
    // The lambdas refer to locals of this function, so measures must not outlive it.
    TarCounters counters = context.Counters;
    TFrameMeasures measures;
    measures.Evaluate = [&](const QString& text) {
        return EvalExpr(text, context.CardNumberChar, context.FrameNumberChar, counters, context.Random);
    };
    measures.ParseX = [&](const QString& text) { return host.ParseX(text); };
    measures.ParseY = [&](const QString& text) { return host.ParseY(text); };

    // Read once before the loop, so frames defined in it do not join those being moved, even if
    // the label is in the reference.
    const QStringList group = call.EvalRef(call.Param(0));
    // Shorter sequences start over: with two offsets and five frames, frames 0, 2 and 4 take the
    // first offset, 1 and 3 the second.
    const auto at = [](const QStringList& list, qsizetype m) { return list[m % list.size()]; };
    for (qsizetype m = 0; m < group.size(); ++m) {
        const QString& coords = group[m];
        QString frameName = name;
        // With a root the new name comes from the source frame: root "CARD" and label "new" turn
        // "CARD3" into "new3". If the root does not occur, the source frame's name is used
        // unchanged, but the group is still the label's.
        if (!root.isEmpty()) {
            frameName = host.Frames().FindFrameContainingCoords(coords);
            const qsizetype r = frameName.indexOf(root);
            if (r >= 0)
                frameName.replace(r, root.size(), name);
        }
        // Set anew for each frame, so the angle of the previous one cannot carry over.
        double angle = 0;
        TryDotStrToFloat(at(angles, m).trimmed(), angle);
        QString error;
        const QString moved = TransformFrameCoords(coords, at(xOffsets, m), at(yOffsets, m), at(flags, m).trimmed(),
                                                   at(horizontal, m), at(vertical, m), angle, measures, &error);
        // A frame that fails is reported and left out, and the rest are still moved.
        if (!error.isEmpty()) {
            host.Report(error);
            continue;
        }
        call.Define(frameName, moved, name);
    }
    call.Result = call.RunTogether();
    return true;
}
