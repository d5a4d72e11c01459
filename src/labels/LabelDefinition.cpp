// One label definition: flags[name]suffix = value. A plain label takes its
// value (repeated or cut by the count); flags make it a set of rotations,
// combinations or permutations, shuffled or sorted; LABELMERGE appends
// instead of replacing.
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "labels/LabelGenerator.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "toolkit/AsciiText.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <algorithm>

namespace {

const QChar kFrameNameMark(0x00B5); // µ, whatever SPECIAL sets

struct NameParts {
    QString Flags;
    QString Name; // with its brackets, or the whole name part when it has none
    QString Suffix;
    bool Bracketed = false;
};

NameParts SplitNamePart(const QString& namePart)
{
    NameParts parts;
    const qsizetype open = namePart.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : namePart.indexOf(u']', open);
    if (close < 0) {
        parts.Name = namePart.trimmed();
        return parts;
    }
    parts.Bracketed = true;
    parts.Flags = namePart.left(open).trimmed();
    parts.Name = namePart.mid(open, close - open + 1);
    parts.Suffix = namePart.mid(close + 1).trimmed();
    return parts;
}

// The value n times: the first |n| elements for a negative n, elements
// repeated for a sequence, the text repeated otherwise. False when that
// would be too long.
bool RepeatValue(const QString& value, int n, QString& result)
{
    if (n < 0) {
        const QStringList elements = Elements(value);
        result = elements.mid(0, std::min<qsizetype>(-qint64(n), elements.size())).join(kBar);
        return true;
    }
    if (!value.contains(u'|'))
        return RepeatText(value, n, result);
    result.clear();
    if (n == 0)
        return true;
    if (qint64(value.size() + 1) * n > kMaxFunctionText)
        return false;
    if (n == 1) {
        result = value;
        return true;
    }
    QStringList copies;
    for (int i = 0; i < n; ++i)
        copies << value;
    result = copies.join(kBar);
    return true;
}

// N, A and Z on the elements of the value.
QString Reorder(const QString& value, const TLabelFlags& flags, TRandom& random)
{
    if (!flags.Shuffle && !flags.SortUp && !flags.SortDown)
        return value;
    const bool quoted = IsQuoted(value);
    QStringList elements = Elements(quoted ? Unquote(value) : value);
    if (flags.Shuffle) {
        // Each remaining element drawn in turn.
        QStringList drawn;
        while (!elements.isEmpty())
            drawn << elements.takeAt(qsizetype(random.Below(quint32(elements.size()))));
        elements = drawn;
    }
    const auto less = [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    };
    if (flags.SortUp)
        std::stable_sort(elements.begin(), elements.end(), less);
    if (flags.SortDown)
        std::stable_sort(elements.begin(), elements.end(), [&](const QString& a, const QString& b) { return less(b, a); });
    const QString joined = elements.join(kBar);
    return quoted ? AddQuotes(joined) : joined;
}

// value.toUpper().contains(name), an ASCII value (nearly every one) upper-cased
// one character at a time instead of as a copy.
bool UpperContains(const QString& value, const QString& name)
{
    if (!IsAsciiText(value))
        return value.toUpper().contains(name);
    const qsizetype n = name.size();
    for (qsizetype at = 0; at + n <= value.size(); ++at) {
        qsizetype k = 0;
        while (k < n && UpperAsciiChar(value[at + k]) == name[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

void TLabelPass::DefineLabel(const QString& namePart, const QString& valueIn, int lineIndex, bool expanded)
{
    const NameParts parts = SplitNamePart(namePart);
    const TLabelSuffix suffix = parts.Bracketed ? ParseLabelSuffix(parts.Suffix) : TLabelSuffix{};
    const TLabelFlags flags = parts.Bracketed ? ParseLabelFlags(parts.Flags) : TLabelFlags{};
    const QString& name = parts.Name;
    // A label the command line gives keeps its value.
    if (parts.Bracketed && m_deck.Settings().LabelOverrideNames().contains(name, Qt::CaseInsensitive)
        && m_deck.Run.Labels.Contains(name))
        return;
    QString value;

    if (!flags.KindValid) {
        Report(QStringLiteral("Invalid label flag <") + flags.Kind + QStringLiteral(">, only ")
               + QStringLiteral("C/CR/P/PR/E/ER/F/B (DXS) N (AZ) (IO) (WHGMVQUY) TK") + QStringLiteral(" are accepted"));
    } else if (flags.Plain()) {
        value = valueIn;
        const bool quoted = IsQuoted(value);
        if (quoted)
            value = Unquote(value);
        if (!value.contains(kFrameNameMark))
            value = EvalFunctions(value);
        QString runKey;
        value = FrameFunctionStep(name, value, expanded, &runKey);
        QString repeated;
        if (!RepeatValue(value, suffix.Count, repeated)) {
            ReportAlways(QStringLiteral("Label value too long: ") + name);
            repeated.clear();
            // The frames its functions made stay, but not the deck: the
            // later step, which does not run them again, ends the validation
            // here instead of drawing them.
            const auto run = m_deck.Run.FrameFunctionRuns.find(runKey);
            if (run != m_deck.Run.FrameFunctionRuns.end())
                run->Failed = true;
        }
        value = Reorder(quoted ? AddQuotes(repeated) : repeated, flags, m_deck.Run.Random);
    } else if (m_step == 2 && (flags.Shuffle || flags.Draws > 0) && m_deck.Run.Labels.Contains(name)) {
        return; // a random label keeps what step 1 drew
    } else {
        value = EvalFunctions(valueIn);
        // A guarded quoted value keeps its marks; either way it is quoted again.
        bool quoted = false;
        if (value.size() >= 4 && value.startsWith(QString(kSegmentStart) + u'"')
            && value.endsWith(u'"' + QString(kSegmentEnd))) {
            value = kSegmentStart + value.mid(2, value.size() - 4) + kSegmentEnd;
            quoted = true;
        } else if (IsQuoted(value)) {
            value = Unquote(value);
            quoted = true;
        }
        const QStringList elements = LabelElements(value);
        if (flags.Kind == QLatin1String("F") || flags.Kind == QLatin1String("B")) {
            value = LabelRotations(elements, suffix.Count, flags.Kind == QLatin1String("B"));
        } else {
            const auto progress = [&](qint64 accepted, qint64 tried) {
                m_log.AddWithPrefix(QStringLiteral("Creating label ") + name + QStringLiteral(" (")
                                        + FormatThousands(accepted) + u'/' + FormatThousands(tried)
                                        + QStringLiteral(")..."),
                                    m_location);
                m_deck.Host().ProcessEvents();
            };
            const TLabelGeneration generated = GenerateLabelValue(flags, suffix, elements, m_deck.Run.Random, progress);
            if (generated.Stopped)
                ReportAlways(QStringLiteral("Label ") + name + QStringLiteral(" stopped after ")
                             + FormatThousands(generated.Tried) + QStringLiteral(" tries (")
                             + FormatThousands(generated.Accepted) + QStringLiteral(" values)"));
            value = generated.Value;
        }
        value = Reorder(value, flags, m_deck.Run.Random);
        if (quoted)
            value = AddQuotes(value);
    }

    // A label whose value still names it.
    if (parts.Bracketed && UpperContains(value, name)) {
        ReportAlways(QStringLiteral("Label definition is recursive: ") + name + u'=' + value);
        value.remove(name, Qt::CaseInsensitive);
    }

    const int existing = m_deck.Run.Labels.IndexOf(name);
    if (existing < 0) {
        // With LABELMERGE a label starts with the second step, so that its
        // merges are not made twice.
        if (!(m_deck.Script().LabelMerge && m_step == 1))
            m_deck.Run.Labels.AddNew(name, value);
    } else if (m_step == 2 && (flags.Shuffle || flags.Draws > 0 || IsFrameFunction(value))) {
        // kept from step 1
    } else if (m_deck.Script().LabelMerge) {
        if (m_step == 2)
            m_deck.Run.Labels.SetValue(existing, m_deck.Run.Labels.Value(existing) + u'|' + value);
    } else {
        m_deck.Run.Labels.SetValue(existing, value);
    }
    if (!parts.Bracketed)
        m_loopLines[lineIndex].append(name + u'=' + value);
}
