// Steps 3 and 10: INCLUDE lines are replaced by the lines of their files, in
// sweeps until no INCLUDE is left, and the working copy loses its blank
// lines, comment lines and inline comments. The first run keeps an INCLUDE
// whose file is missing (a label may name it later); the second reports it.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/PathSafety.h"
#include "shell/TLog.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Most brace expansions of one file name.
constexpr int kMaxNameExpansions = 100;

QString ExistingFile(const TDeck& deck, const QString& file)
{
    const QString direct = ResolveScriptPath(deck.Script().Folder, file);
    if (QFileInfo(direct).isFile())
        return direct;
    const QString bare = QFileInfo(file).fileName();
    for (const QString& folder : {deck.Script().ZipFolder, deck.Script().Folder}) {
        if (folder.isEmpty())
            continue;
        const QString candidate = ResolveScriptPath(folder, bare);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

bool TEngine::ExpandIncludes(ValidationState& state, bool secondRun)
{
    TDeck& deck = state.Deck;
    m_log.SetStatus(QStringLiteral("Validating includes..."));
    // A sequence the label pass put at a line's end keeps its end mark.
    for (int i = 0; i < deck.Script().Lines.Count(); ++i)
        if (!IsTrimmedUnguarded(deck.Script().Lines[i]))
            state.Script().Lines.Put(i, TrimUnguarded(deck.Script().Lines[i]));

    // The files each working line came through, so that a file that
    // includes itself, directly or through others, is caught; none (read
    // as empty) until a sweep makes them.
    QStringList chains;
    bool result = true;
    int expanded = 1;
    while (expanded > 0 && result) {
        expanded = 0;
        // A sweep that would keep every line as it stands (no INCLUDE, no
        // blank or comment line, no inline comment) leaves the lines alone.
        if (LinesStayAsTheyAre(deck, {QLatin1String("INCLUDE")}, true))
            break;
        TStringListD lines;
        TStringListD numbers;
        QStringList newChains;
        lines.Reserve(deck.Script().Lines.Count());
        numbers.Reserve(deck.Script().Lines.Count());
        newChains.reserve(deck.Script().Lines.Count());
        auto keep = [&](const QString& line, const QString& number, const QString& chain) {
            lines.Add(line);
            numbers.Add(number);
            newChains << chain;
        };
        for (int j = 0; j < deck.Script().Lines.Count(); ++j) {
            const QString line = CutInlineComment(deck, deck.Script().Lines[j]);
            const QString number = deck.Script().GetSourceLineNumber(j);
            if (line.isEmpty() || deck.Script().IsCommentLine(line))
                continue;
            if (!UpperNameIs(line, QLatin1String("INCLUDE"))) {
                keep(line, number, chains.value(j));
                continue;
            }
            const TLineParts parts = SplitLineParts(line);
            QString file = Unquote(parts.Value);
            for (int n = 0; n < kMaxNameExpansions && HasBraces(file); ++n)
                file = deck.Run.ExpandBraces(file, true);
            if (deck.Script().ContainsFunction(file, true))
                file = EvalFunctions(state, file);
            file = NormalizeSeparators(file);
            const QString found = ExistingFile(deck, file);
            if (found.isEmpty()) {
                if (secondRun) {
                    ReportFatal(state, QStringLiteral("Include file not found: ") + QFileInfo(file).fileName(), j);
                    m_log.Add(QStringLiteral("Validation aborted"));
                    result = false;
                    break;
                }
                keep(line, number, chains.value(j));
                continue;
            }
            const QString path = QFileInfo(found).absoluteFilePath();
            const QStringList chain = chains.value(j).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (chain.contains(path)) {
                ReportFatal(state, QStringLiteral("Include file includes itself: ") + QFileInfo(file).fileName(), j);
                m_log.Add(QStringLiteral("Validation aborted"));
                result = false;
                break;
            }
            QStringList included;
            ReadTextLines(found, included);
            // A NUL would cut the line where the system reads it (a file
            // name): the line is reported, not run in part.
            const auto nul = std::find_if(included.cbegin(), included.cend(),
                                          [](const QString& text) { return text.contains(QChar(0)); });
            if (nul != included.cend()) {
                ReportFatal(state,
                            QStringLiteral("NUL character in line <") + VisibleControlCharacters(*nul)
                                + QStringLiteral("> of <") + QFileInfo(found).fileName() + QLatin1Char('>'),
                            j);
                m_log.Add(QStringLiteral("Validation aborted"));
                result = false;
                break;
            }
            deck.Run.AddUsedFile(found, QStringLiteral("INCLUDE"), number.toInt());
            const QString innerChain = (chain + QStringList{path}).join(QLatin1Char('\n'));
            for (const QString& includedLine : included)
                keep(TrimBlanks(includedLine), number, innerChain);
            ++expanded;
        }
        state.Script().Lines = std::move(lines);
        state.Script().SourceLineNumbers = std::move(numbers);
        chains = std::move(newChains);
    }
    return result;
}
