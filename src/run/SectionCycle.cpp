/*
 * Finds and rewrites the switches of a script's sections, and builds the sections one at a time.
 * SwitchSectionLines and LastSectionLine apply the test of IsSectionLineOf to a whole script
 * through TSectionScriptLines, so the same code serves an editor or a plain list. RunSectionCycle
 * touches no text itself: it follows SectionCyclePlan and leaves switching, pass numbers and
 * building to its callbacks. CycleMergeTarget and MergeCyclePdfs then join PDF files already
 * written into one.
 */
#include "run/SectionCycle.h"

#include "deck/LineParts.h"
#include "deck/TDeckScript.h"
#include "output/OutputMessages.h"
#include "output/PdfMerge.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"

#include <QFileInfo>

namespace {

// A line's name and parameters when it is a SECTION line; none for a
// comment or any other line.
std::optional<TStringListD> SectionParameters(const QString& line, const TDeckScript& rules)
{
    if (rules.IsCommentLine(line.trimmed()))
        return std::nullopt;
    // A bare SECTION without "=" still counts as a section line, with no parameters;
    // IsSectionLineOf then turns it down for having fewer than two.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString key = (equals < 0 ? line : line.left(equals)).trimmed();
    if (key.toUpper() != QLatin1String("SECTION"))
        return std::nullopt;
    TStringListD params;
    params.SetCommaText(equals < 0 ? QString() : line.mid(equals + 1).trimmed());
    return params;
}

QString LineKey(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return (equals < 0 ? line : line.left(equals)).trimmed().toUpper();
}

} // namespace

QString SectionWord(bool uppercase)
{
    return uppercase ? QStringLiteral("SECTION") : QStringLiteral("section");
}

QString SwitchWord(bool on, bool uppercase)
{
    const QString word = on ? QStringLiteral("ON") : QStringLiteral("OFF");
    return uppercase ? word : word.toLower();
}

bool IsSectionLineOf(const QString& line, const QString& name, const TDeckScript& rules)
{
    const std::optional<TStringListD> params = SectionParameters(line, rules);
    // The count is tested before the first parameter is read, so a line without parameters never
    // reaches the index. The line's name is trimmed, the name asked for is not.
    return params && params->Count() >= 2 && params->Count() <= 4
        && (*params)[0].trimmed().toUpper() == name.toUpper();
}

std::optional<QString> SwitchedSectionLine(const QString& line, const QString& name, bool on, bool uppercase,
                                           const TDeckScript& rules)
{
    if (!IsSectionLineOf(line, name, rules))
        return std::nullopt;
    // The dereference relies on the test above: a line that passed it has parameters.
    const TStringListD params = *SectionParameters(line, rules);
    // Only the first two parameters are written anew: section=cards,off,3,N switched on in upper
    // case gives SECTION=cards,ON,3,N. The name is spelled as the caller gave it, not as the line
    // had it.
    QString text = SectionWord(uppercase) + QLatin1Char('=') + QuoteIfNeeded(name) + QLatin1Char(',')
        + SwitchWord(on, uppercase);
    for (int i = 2; i < params.Count(); ++i)
        text += QLatin1Char(',') + params[i];
    return text;
}

int SwitchSectionLines(TSectionScriptLines& lines, const QString& name, bool on, bool uppercase,
                       const TDeckScript& rules)
{
    int count = 0;
    for (int i = 0; i < lines.LineCount(); ++i) {
        if (const std::optional<QString> text = SwitchedSectionLine(lines.Line(i), name, on, uppercase, rules)) {
            // One line replaces one line, so the index stays right for the rest of the loop. A
            // line that already had the wanted switch is rewritten and counted too.
            lines.ReplaceLine(i, *text);
            ++count;
        }
    }
    return count;
}

int LastSectionLine(const TSectionScriptLines& lines, const QString& name, const TDeckScript& rules)
{
    int last = -1;
    for (int i = 0; i < lines.LineCount(); ++i)
        if (IsSectionLineOf(lines.Line(i), name, rules))
            last = i;
    return last;
}

int SectionEndLine(const TSectionScriptLines& lines, int fromLine, const TDeckScript& rules)
{
    int depth = 0;
    for (int i = fromLine + 1; i < lines.LineCount(); ++i) {
        const QString line = lines.Line(i);
        if (rules.IsCommentLine(line.trimmed()))
            continue;
        const QString key = LineKey(line);
        if (key == QLatin1String("SECTION")) {
            ++depth;
        } else if (key == QLatin1String("ENDSECTION")) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

std::vector<TSectionCycleStep> SectionCyclePlan(const std::vector<TSectionEntry>& sections)
{
    std::vector<TSectionCycleStep> plan;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].NotInCycle)
            continue;
        // Loop counts of 2 and 1 give the steps (0,1), (0,2), (1,1). The section number is the
        // place in the full list, so entries left out of the cycle still count.
        for (int pass = 1; pass <= sections[i].Loops; ++pass)
            plan.push_back({int(i), pass});
    }
    return plan;
}

void RunSectionCycle(const std::vector<TSectionEntry>& sections, const TSectionCycleActions& actions)
{
    // Checked is read from the list only when the cycle ends, so the actions must not change that
    // list while it runs.
    auto restore = [&] {
        for (size_t i = 0; i < sections.size(); ++i)
            actions.SetSection(int(i), sections[i].Checked);
    };
    try {
        // No section has the number -1, so the first step sets the switches. Later passes of the
        // same section only change the pass number.
        int current = -1;
        for (const TSectionCycleStep& step : SectionCyclePlan(sections)) {
            if (step.Section != current) {
                current = step.Section;
                for (size_t i = 0; i < sections.size(); ++i)
                    if (!sections[i].NotInCycle)
                        actions.SetSection(int(i), int(i) == current);
            }
            actions.SetPass(step.Pass);
            actions.ValidateAndBuild();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QString CycleMergeTarget(const QString& scriptFile, const QStringList& written)
{
    if (!scriptFile.isEmpty()) {
        const QFileInfo script(scriptFile);
        // completeBaseName cuts at the last dot only, so cards.v2.qlr is merged into cards.v2.pdf.
        return script.path() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral(".pdf");
    }
    // No name, no folder of its own: the process's folder is nobody's, the
    // builds' output folder is the user's.
    const QString folder = written.isEmpty() ? QString() : QFileInfo(written.first()).absolutePath();
    return folder.isEmpty() ? QStringLiteral("deck.pdf") : folder + QStringLiteral("/deck.pdf");
}

bool MergeCyclePdfs(const QStringList& written, const QString& target, QString& error)
{
    QString reason;
    if (AppendPdfFiles(written, target, reason))
        return true;
    // A source that cannot be read says so; a target that cannot be
    // replaced gets the usual hint about a viewer holding it.
    error = reason.startsWith(QStringLiteral("Unable to read")) ? reason : UnableToCreateMessage(target);
    return false;
}
