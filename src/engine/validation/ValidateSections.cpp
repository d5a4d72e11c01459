// Step 2: the SECTION ... ENDSECTION blocks. The sections window gets one
// entry per section, and the lines of a section switched OFF become comments
// so that the rest of the validation and the build pass over them.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "deck/TRenderingsView.h"
#include "deck/TSectionsView.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/LabelLists.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/ValueChecks.h"

// One walk over the lines, in place: a line that is switched off is replaced at its own index, so
// the count and the indexes stay true for the messages. False comes back only through abort, for a
// SECTION line that cannot be read; unbalanced blocks just give a warning.
bool TEngine::ValidateSections(ValidationState& state)
{
    TDeck& deck = state.Deck;
    TSectionsView& window = Host().Window<TSectionsView>();
    window.Hide();
    window.Clear();
    TRenderingsView& renderings = Host().Window<TRenderingsView>();
    renderings.Hide();
    renderings.Clear();

    // Labels known so far: the command line's, then each label line met.
    TLabelList labels;
    const QStringList& overrideNames = Settings().LabelOverrideNames();
    const QStringList& overrideValues = Settings().LabelOverrideValues();
    for (int i = 0; i < overrideNames.size() && i < overrideValues.size(); ++i)
        labels.Set(overrideNames[i], overrideValues[i]);
    // Only SECTION lines read the labels: the label lines met are set in
    // order when one asks, not on every line.
    std::vector<QString> pendingLabels;
    auto substitute = [&](const QString& text) {
        // Text without a bracket returns before the waiting label lines are split, so they stay
        // queued for the next SECTION text that needs them.
        if (!HasSquareBracket(text))
            return text;
        for (const QString& pending : pendingLabels) {
            const TLineParts parts = SplitLineParts(pending);
            labels.Set(parts.Name.toUpper(), parts.Value);
        }
        pendingLabels.clear();
        return ReplaceByTable(text, labels);
    };
    m_log.SetStatus(QStringLiteral("Validating sections..."));
    // One letter per open section, the innermost last: Y for ON, N for OFF. An ON section holding
    // an OFF one gives "YN", and the inner ENDSECTION brings it back to "Y".
    QString sections;
    TStringListD params;
    QString name;

    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString untrimmed = deck.Script().Lines[i];
        const QString line = TrimBlanks(untrimmed);
        if (deck.Script().IsCommentLine(line))
            continue;
        UpperNameInto(line, name);

        // A label the command line gives keeps its value.
        if (name.size() >= 2 && IsBracketed(name) && !overrideNames.contains(name))
            pendingLabels.push_back(line);
        if (name != QLatin1String("SECTION") && name != QLatin1String("ENDSECTION")) {
            // An N at any depth counts, so the lines of an ON section inside an OFF one are
            // commented out too. The SECTION and ENDSECTION lines themselves stay as they are.
            if (sections.contains(QLatin1Char('N')))
                state.Script().Lines.Put(i, deck.Script().GetCommentPrefix() + untrimmed);
            continue;
        }
        const TLineParts parts = SplitLineParts(line);
        if (name == QLatin1String("ENDSECTION")) {
            if (sections.isEmpty())
                m_log.Add(QStringLiteral("Warning: SECTION and ENDSECTION are not balanced: ") + line);
            // On an empty string chop does nothing, so a surplus ENDSECTION costs a warning and
            // the walk goes on.
            sections.chop(1);
            continue;
        }

        window.Show();
        params.SetCommaText(parts.Value);
        auto abort = [&](const QString& message) {
            ReportFatal(state, message, i);
            m_log.Add(QStringLiteral("Validation aborted"));
            return false;
        };
        const QString syntax = DirectiveSyntaxMsg(CommandSyntax(Cmd::SECTION)) + line;
        if (params.Count() < 2 || params.Count() > 4)
            return abort(syntax);
        const QString section = substitute(params[0]);
        QString on = substitute(params[1]).toUpper();
        // Functions come after the labels, as a label's value may bring one in; the result is
        // upper-cased again for the ON and OFF tests.
        if (deck.Script().ContainsFunction(on, true))
            on = EvalFunctions(state, on).toUpper();
        // The override replaces the line's own state before it is tested, so a line whose state is
        // neither ON nor OFF still passes when its section has one.
        if (Settings().HasSectionOverride(section))
            on = Settings().SectionOverrideOn(section) ? QStringLiteral("ON") : QStringLiteral("OFF");
        bool checked = false;
        if (on == QLatin1String("ON")) {
            sections += QLatin1Char('Y');
            checked = true;
        } else if (on == QLatin1String("OFF")) {
            sections += QLatin1Char('N');
        } else {
            return abort(syntax);
        }
        const QString flags = params.Count() >= 3 ? params[2].toUpper() : QString();
        if (!IsValidFlags(flags, QStringLiteral("NOA"), true))
            return abort(QStringLiteral("Invalid SECTION flags <") + flags
                         + QStringLiteral(">, only N/O/A are accepted"));
        // Set anew by each SECTION line that gets this far, so the last one decides for the
        // script.
        state.Script().SectionAutoCycle = flags.contains(QLatin1Char('A'));
        int loops = 1;
        // A loop count that is no integer is not an error but becomes 1, set again here whatever
        // the failed read left in loops.
        if (params.Count() >= 4 && !TryStrToInt(substitute(params[3].trimmed()).trimmed(), loops))
            loops = 1;
        // A section name met again shares the first entry: its flags and loop count stay as first
        // added, while the tick follows the latest SECTION line.
        int entry = window.FindSection(section);
        if (entry < 0)
            entry = window.AddSection(section, flags.contains(QLatin1Char('N')), loops,
                                      flags.contains(QLatin1Char('O')));
        window.SetChecked(entry, checked);
    }
    if (!sections.isEmpty())
        m_log.Add(QStringLiteral("Warning: SECTION and ENDSECTION are not balanced "));
    return true;
}
