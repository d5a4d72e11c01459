// Step 6: MACRO ... END blocks are taken out of the working copy and every
// line that calls a macro becomes the macro's body, the call's arguments in
// place of the header's placeholders. Bodies may call other macros; a macro
// that calls itself, directly or through others, ends the validation.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "deck/TDeckView.h"
#include "engine/TEngine.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"

namespace {

// Most working lines the expansion may produce (bodies calling other macros
// many times over grow the script exponentially).
constexpr int kMaxExpandedLines = 1000000;

// The body line with the call's arguments put in for the header's items.
QString FillBodyLine(QString body, const QStringList& header, const TStringListD& args)
{
    for (int i = 1; i < header.size(); ++i) {
        const QString& item = header[i];
        const int close = MatchingParenPos(item);
        if (close <= 0)
            continue;
        const QString placeholder = item.left(close);
        const QString fallback = item.mid(close);
        const bool given = i <= args.Count() && (!args[i - 1].isEmpty() || fallback.isEmpty());
        body.replace(placeholder, given ? QuoteIfNeeded(args[i - 1]) : fallback, Qt::CaseSensitive);
    }
    return body;
}

} // namespace

bool TEngine::ExpandMacros(ValidationState& state)
{
    TDeck& deck = state.Deck;
    m_log.SetStatus(QStringLiteral("Validating macros..."));
    deck.ClearMacros();
    bool inMacro = false;
    TStringListD kept;
    TStringListD keptNumbers;
    QStringList names;
    TStringListD params;
    // Without comment lines, MACRO and END lines the working copy stays as
    // it is: nothing to take out, no macro to call.
    if (LinesStayAsTheyAre(deck, {QLatin1String("MACRO"), QLatin1String("END")}, false))
        return true;
    kept.Reserve(deck.Script().Lines.Count());
    keptNumbers.Reserve(deck.Script().Lines.Count());

    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        const QString& line = deck.Script().Lines[i];
        const QString number = deck.Script().GetSourceLineNumber(i);
        if (deck.Script().IsCommentLine(line))
            continue;
        if (UpperNameIs(line, QLatin1String("MACRO"))) {
            const TLineParts parts = SplitLineParts(line);
            if (inMacro) {
                m_log.Add(QStringLiteral("Macro already started, validation aborted"));
                return false;
            }
            params.SetCommaText(parts.Value);
            if (params.Count() == 0) {
                m_log.Add(QStringLiteral("Macro without name, validation aborted"));
                return false;
            }
            const QString macro = params[0].toUpper();
            state.Script().MacroNames.Add(macro);
            const int header = state.Script().MacroBody.Add(parts.Value);
            state.Script().MacroBodyLineNumbers.Add(number);
            state.Script().MacroLines.push_back({header, -1});
            names << macro;
            inMacro = true;
        } else if (UpperNameIs(line, QLatin1String("END"))) {
            if (!inMacro) {
                m_log.Add(QStringLiteral("Macro not started, validation aborted"));
                return false;
            }
            state.Script().MacroLines.back().Last = deck.Script().MacroBody.Count() - 1;
            inMacro = false;
        } else if (inMacro) {
            state.Script().MacroBody.Add(line);
            state.Script().MacroBodyLineNumbers.Add(number);
        } else {
            kept.Add(line);
            keptNumbers.Add(number);
        }
    }
    if (deck.Window.GuiAttached && !names.isEmpty())
        Host().Window<TDeckView>().AddHighlighterKeywords(&deck, names);
    if (inMacro) {
        m_log.Add(QStringLiteral("Macro not terminated, validation aborted"));
        return false;
    }

    // The macros each line came through, to catch a macro calling itself.
    QStringList chains(kept.Count());
    // Without macros no line calls one.
    bool expandedAny = deck.Script().MacroNames.Count() > 0;
    while (expandedAny) {
        expandedAny = false;
        TStringListD lines;
        TStringListD numbers;
        QStringList newChains;
        lines.Reserve(kept.Count());
        numbers.Reserve(kept.Count());
        for (int j = 0; j < kept.Count(); ++j) {
            const QString& line = kept[j];
            const int macro = deck.Script().IsCommentLine(line) ? -1 : deck.Script().MacroNames.IndexOf(UpperName(line));
            if (macro < 0 || macro >= int(deck.Script().MacroLines.size())) {
                lines.Add(line);
                numbers.Add(keptNumbers[j]);
                newChains << chains.value(j);
                continue;
            }
            const QString macroName = deck.Script().MacroNames[macro];
            const QStringList chain = chains.value(j).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (chain.contains(macroName)) {
                m_log.AddWithPrefix(QStringLiteral("Macro ") + macroName
                                        + QStringLiteral(" calls itself, validation aborted"),
                                    keptNumbers[j]);
                return false;
            }
            const QString innerChain = (chain + QStringList{macroName}).join(QLatin1Char('\n'));
            params.SetCommaText(SplitLineParts(line).Value);
            const TMacroLines& range = deck.Script().MacroLines[size_t(macro)];
            const QStringList header = SplitStandardDelimited(deck.Script().MacroBody[range.Header], QLatin1Char(','));
            for (int b = range.Header + 1; b <= range.Last; ++b) {
                lines.Add(FillBodyLine(deck.Script().MacroBody[b], header, params));
                numbers.Add(deck.Script().MacroBodyLineNumbers[b]);
                newChains << innerChain;
            }
            expandedAny = true;
            if (lines.Count() > kMaxExpandedLines) {
                m_log.Add(QStringLiteral("Macro expansion too large, validation aborted"));
                return false;
            }
        }
        kept = std::move(lines);
        keptNumbers = std::move(numbers);
        chains = std::move(newChains);
    }
    state.Script().Lines = std::move(kept);
    state.Script().SourceLineNumbers = std::move(keptNumbers);
    return true;
}
