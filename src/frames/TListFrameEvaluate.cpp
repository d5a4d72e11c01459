// Frame references into coordinate texts: the selection of frames by
// pattern and the anchor of each selected frame.
#include "frames/TListFrame.h"

#include "frames/NameMask.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/GridPatterns.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Keeps a term together when it is spliced into a longer size text: "1+2" becomes "(1+2)".
// EvaluateOne relies on this exact form, since it recognises a zero size by the text "(0)".
QString Parenthesized(const QString& text)
{
    return QLatin1Char('(') + text + QLatin1Char(')');
}

// The {...} groups of a pattern, innermost first: a group that depends on
// the card (it holds "§" or ends in "?}") stands for any frame, "*"; any
// other group becomes its value. Empty when the groups never run out.
QString ExpandPatternBraces(const QString& pattern, const TFrameContext& context, TarCounters& counters)
{
    QString p = pattern;
    for (int pass = 0;; ++pass) {
        const MarkerPair pair = FindInnermostPair(p, QStringLiteral("{"), QStringLiteral("}"));
        // The positions of the pair count from 1, with 0 for no match, so a pattern without a
        // complete pair is returned as it stands.
        if (pair.opening == 0 || pair.closing == 0)
            return p;
        // A value put into the pattern may itself hold braces, so the passes are capped. The
        // caller then goes on with an empty pattern.
        if (pass >= kMaxBracePasses)
            return QString();
        const int start = pair.opening - 1;
        const int length = pair.closing - pair.opening + 1;
        const QString group = p.mid(start, length);
        const QString value = group.contains(QChar(0x00A7)) || group.contains(QLatin1String("?}"))
                                  ? QStringLiteral("*")
                                  : ExpandBracesWith(group, context.SpecialChars, context.CardNumberChar,
                                                     context.FrameNumberChar, counters, context.Random,
                                                     context.Labels, false,
                                                     context.Error);
        // The value goes in before the next search, so an outer group is expanded with its inner
        // groups already resolved.
        p.replace(start, length, value);
    }
}

// The count in front of "~" or "!": an expression; 1 when it is empty or
// does not give an integer.
int PickCount(const QString& prefix, const TFrameContext& context, TarCounters& counters)
{
    if (prefix.isEmpty())
        return 1;
    // The added braces turn the bare prefix into a group: the "3" of "3~tile*" is handed over as
    // "{3}".
    const QString value = ExpandBracesWith(QLatin1Char('{') + prefix + QLatin1Char('}'), context.SpecialChars,
                                           context.CardNumberChar, context.FrameNumberChar, counters,
                                           context.Random, context.Labels, false,
                                           context.Error);
    bool ok = false;
    // A text such as "2.5" fails toInt and counts as 1. Zero and negative numbers pass through;
    // SelectFrames treats a negative count as 0.
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 1;
}

} // namespace

QList<int> TListFrame::SelectFrames(const QString& pattern, const TFrameContext& context) const
{
    // A name without groups or a count reads nothing of the card: with no
    // frames it selects none (an HTML tag of a long text, most often).
    const bool plain = !pattern.contains(u'{') && !pattern.contains(u'~') && !pattern.contains(u'!');
    if (plain && Count() == 0)
        return {};
    // A local copy, shared by the expansion of the pattern and that of the count; nothing is
    // written back to context.Counters.
    TarCounters counters = context.Counters;
    // Upper-casing follows the expansion, so text brought in by a group is matched in upper case
    // too.
    QString p = ExpandPatternBraces(pattern, context, counters).toUpper();

    const qsizetype tilde = p.indexOf(QLatin1Char('~'));
    const qsizetype bang = p.indexOf(QLatin1Char('!'));
    int count = 1;
    if (tilde >= 0 || bang >= 0) {
        // The count ends at whichever marker comes first. With "3~TILE*" the cut is 1 and the
        // prefix "3"; removing the marker gives "3TILE*", and dropping one character leaves
        // "TILE*". No marker stands before the cut, so the removal does not move it.
        const qsizetype cut = tilde < 0 ? bang : (bang < 0 ? tilde : std::min(tilde, bang));
        count = PickCount(p.left(cut), context, counters);
        p.remove(QLatin1Char('~')).remove(QLatin1Char('!'));
        p = p.mid(cut);
    }

    QList<int> selected;
    if (!p.contains(u'*') && !p.contains(u'?') && !p.contains(u'[')) {
        selected = IndexesOfUpperName(p);
    } else {
        const TNameMask mask(p);
        for (int i = 0; i < Count(); ++i)
            if (mask.Matches(Get(i)->Name))
                selected.append(i);
    }

    if (tilde >= 0) {
        // Frames are dropped at random until the count is met, and the rest are then permuted, so
        // both the choice and the order are random. A count above the number of matches keeps them
        // all. This branch returns before the "!" limit, so in "2~!tile*" the "!" serves only to
        // make Evaluate take the two frames drawn.
        while (selected.size() > std::max(count, 0))
            selected.removeAt(context.Random.Below(int(selected.size())));
        const std::vector<int> order = RandomPermutation(int(selected.size()), context.Random);
        QList<int> shuffled;
        shuffled.reserve(selected.size());
        for (int k : order)
            shuffled.append(selected[k]);
        return shuffled;
    }
    if (bang >= 0 && selected.size() > std::max(count, 0))
        selected.resize(std::max(count, 0));
    return selected;
}

// Works on texts without calculating: with the size "100", "(50%%)" becomes "((((100)*50)/100))".
// The size is put in parentheses because it may be an expression itself.
QString TListFrame::ExpandPercentTerms(const QString& term, const QString& size)
{
    static const QRegularExpression percentTerm(QStringLiteral("[0-9]*%%"));
    QList<QRegularExpressionMatch> matches;
    for (auto it = percentTerm.globalMatch(term); it.hasNext();)
        matches.append(it.next());
    // From the last match to the first; each replacement puts one "(" in
    // front of the earlier matches.
    QString result = term;
    qsizetype shift = 0;
    for (qsizetype k = matches.size() - 1; k >= 0; --k, ++shift) {
        // The matches hold positions in the original term. Going backwards, the only text added
        // ahead of a match still to come is one "(" per earlier replacement, which shift counts.
        const qsizetype at = matches[k].capturedStart() + shift;
        const qsizetype length = matches[k].capturedLength();
        const QString digits = matches[k].captured().chopped(2);
        result = QLatin1Char('(') + result.left(at) + QStringLiteral("((") + size + QStringLiteral(")*") + digits
                 + QStringLiteral(")/100") + result.mid(at + length) + QLatin1Char(')');
    }
    return result;
}

// Reads items[1] as the anchor code and the items after it as its terms; items[0], the pattern, is
// not looked at. The code's group decides how many terms count and which helper writes the text.
// Through SnapAdd a snap anchor changes Snaps, so evaluating the same reference again can give
// another offset.
QString TListFrame::EvaluateOne(const TFrame& frame, const QStringList& items, bool percent)
{
    const qsizetype n = items.size();
    const QString code = n > 1 ? items[1].trimmed().toUpper() : QString();
    const int group = FrameCodeGroup(code);

    QString widthTerm;
    QString heightTerm;
    if (group == 1 && n >= 4) {
        widthTerm = Parenthesized(items[2]);
        heightTerm = Parenthesized(items[3]);
    } else if (group == 2 && n >= 3) {
        widthTerm = Parenthesized(items[2]);
    } else if (group == 3 && n >= 3) {
        heightTerm = Parenthesized(items[2]);
    }
    if (!widthTerm.isEmpty())
        widthTerm = ExpandPercentTerms(widthTerm, frame.W);
    if (!heightTerm.isEmpty())
        heightTerm = ExpandPercentTerms(heightTerm, frame.H);

    switch (group) {
    case 4: {
        QString text = PointAnchorByCode(code, frame, percent);
        // Items 2 to 4 may each name a further point, so one reference gives at most four points;
        // later items are ignored.
        for (qsizetype i = 2; i < std::min<qsizetype>(n, 5); ++i)
            text += QLatin1Char(',') + PointAnchorByCode(items[i].trimmed().toUpper(), frame, percent);
        return text;
    }
    case 5:
        return TriangleAnchorText(code, frame, percent);
    case 6:
        return LineAnchorText(code, frame, percent);
    default:
        break;
    }

    const TRectAnchor& anchor = RectAnchorByCode(code);
    QString offset;
    if (anchor.Snap != SnapNone) {
        const bool vertical = anchor.Snap == SnapTop || anchor.Snap == SnapBottom;
        // A reference, so that a size filled in below reaches both the snap sum and
        // RectAnchorText. The test for zero compares texts: "0.0" gives "(0.0)" and is not
        // replaced.
        QString& term = vertical ? heightTerm : widthTerm;
        // A size of 0 takes what the stacks on this axis leave free.
        if (anchor.Stacked && term == QLatin1String("(0)"))
            term = SnapRemaining(frame.Name, vertical ? frame.H : frame.W, anchor.Snap);
        // Has to come after SnapRemaining: once the element is in the sum, its own size would be
        // counted as space already used.
        offset = SnapAdd(frame.Name, term, anchor.Snap);
    }
    return RectAnchorText(anchor, frame, widthTerm, heightTerm, offset, percent);
}

// Splits the reference, finds its frames, evaluates them in selection order and only then removes
// those a "!" consumes.
QStringList TListFrame::Evaluate(const QString& reference, bool withNames, const TFrameContext& context)
{
    QStringList items = SplitStandardDelimited(reference, QLatin1Char(','));
    if (items.isEmpty())
        return {};
    QString pattern = items[0].toUpper();
    // The alternative for this card is chosen first, so the tests for "%", "<" and "!" see only
    // the chosen text.
    if (pattern.contains(QLatin1Char('|')))
        pattern = PickSeqValue(QString(), pattern, context.Counters.CardNumber, false);
    const bool percent = pattern.endsWith(QLatin1Char('%'));
    if (percent)
        pattern.chop(1);

    // "<x,y,w,h>" followed by an anchor: a frame of its own, never stored.
    std::unique_ptr<TFrame> temporary;
    QList<int> selection;
    // The commas inside the brackets split as well: "<1,2,3,4>,CC" arrives as "<1", "2", "3", "4>"
    // and "CC". A fifth item is required, so brackets without an anchor are looked up as a name.
    if (pattern.startsWith(QLatin1Char('<')) && items.size() > 4 && items[3].endsWith(QLatin1Char('>'))) {
        temporary = std::make_unique<TFrame>(QStringLiteral("temp"), pattern.mid(1), items[1], items[2],
                                             items[3].chopped(1), QString());
        // Moves the anchor code to index 1, where EvaluateOne expects it.
        items.remove(1, 3);
    } else {
        selection = SelectFrames(pattern, context);
    }

    const auto result = [&](const TFrame& frame) {
        const QString text = EvaluateOne(frame, items, percent);
        return withNames ? text + kFrameNameSeparator + frame.Name : text;
    };
    QStringList results;
    if (temporary) {
        results.append(result(*temporary));
        return results;
    }
    results.reserve(selection.size());
    for (int index : selection)
        results.append(result(*Get(index)));

    // "!" takes the frames it used: each use of the pattern gets the next ones.
    if (pattern.contains(QLatin1Char('!'))) {
        // Highest index first, so that a removal does not move the frames still to be removed:
        // with 2 and 5 selected, taking 2 first would shift the other to 4. The selection may also
        // be in random order here.
        std::sort(selection.begin(), selection.end(), std::greater<int>());
        for (int index : selection) {
            if (m_keepConsumed) {
                m_consumed.emplace_back(index, Take(index));
                // The name index stores list positions, which this removal shifts. The count goes
                // up as it does for Delete, so that callers can still correct an index found
                // earlier.
                m_nameIndexValid = false;
                ++m_removed;
            } else {
                Delete(index);
            }
        }
    }
    return results;
}
