/*
 * Answers the main window's questions about a script: which files it links or includes, what an
 * exported version is called and whether a visual block can be edited. LinkMenuItems packs a LINK
 * line into a comma-separated hint that LinkMenuSeparator and LinkMenuFields take apart again, so
 * a change to its form concerns all three. For visual blocks, the overload with a block index
 * finds the lines and leaves the search to the other one.
 */
#include "run/LinkedDataTexts.h"

#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "labels/LinkPass.h"
#include "platform/PictureFiles.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Quoting.h"

#include <QFileInfo>
#include <QSet>

QList<TLinkMenuItem> LinkMenuItems(const QStringList& lines, const std::function<bool(const QString&)>& isComment)
{
    // The quotes keep this comma apart from the commas that join the hint's parts. The variable
    // carries over from line to line, so a LINKSEP affects only the LINK lines below it.
    QString separator = QStringLiteral("\",\"");
    QList<TLinkMenuItem> items;
    for (const QString& line : lines) {
        if (isComment && isComment(line))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed().toUpper();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        if (name == QLatin1String("LINKSEP")) {
            separator = value.left(1);
            continue;
        }
        if (name != QLatin1String("LINK"))
            continue;
        const QStringList params = LinkLineParams(value);
        if (params.isEmpty())
            continue;
        QString file = params[0].trimmed();
        if (file.contains(u'[') || file.contains(u']') || file.contains(u'{') || file.contains(u'}'))
            continue;
        if (const qsizetype bang = file.indexOf(u'!'); bang >= 0)
            file = file.left(bang);
        file = Unquote(file.trimmed());
        if (file.isEmpty())
            continue;
        TLinkMenuItem item{file, QString()};
        if (IsTextDataFile(file) || IsSpreadsheetFile(file)) {
            item.Hint = separator;
            // The fields are added as written, quotes included, and LinkMenuFields unquotes them.
            // After LINKSEP=; the line LINK=cards.csv,Name,Cost gives the hint ";,Name,Cost".
            for (qsizetype p = 1; p < params.size(); ++p)
                item.Hint += QLatin1Char(',') + params[p];
        }
        // The sheet part is already gone here, so two LINK lines for different sheets of one
        // workbook give one item, with the hint of the first. The comparison is case-sensitive.
        if (std::none_of(items.begin(), items.end(), [&file](const TLinkMenuItem& known) { return known.File == file; }))
            items.append(item);
    }
    return items;
}

QChar LinkMenuSeparator(const QString& hint)
{
    // Taking value(0) instead of indexing gives an empty string when the hint has no parts, which
    // leads to the "," below.
    const QString first = Unquote(LinkLineParams(hint).value(0));
    return first.isEmpty() ? QLatin1Char(',') : first[0];
}

QStringList LinkMenuFields(const QString& hint)
{
    QStringList fields = LinkLineParams(hint).mid(1);
    for (QString& field : fields)
        field = Unquote(field);
    return fields;
}

QString VersionWorkbookName(const QString& scriptFile, const QString& programFolder, const QString& stamp)
{
    QString stem;
    if (scriptFile.isEmpty()) {
        stem = programFolder.endsWith(u'/') ? programFolder : programFolder + QLatin1Char('/');
    } else {
        const QFileInfo info(scriptFile);
        stem = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_');
    }
    // For /decks/hero.v2.txt and the stamp 10:30:05 the result is /decks/hero.v2_10_30_05.xlsx, as
    // completeBaseName drops only the last suffix.
    return stem + QString(stamp).replace(u':', u'_') + QStringLiteral(".xlsx");
}

bool IncludeLineFile(const QString& line, QString& file)
{
    const qsizetype equals = line.indexOf(u'=');
    const QString name = equals < 0 ? line : line.left(equals).trimmed();
    if (name.toUpper() != QLatin1String("INCLUDE"))
        return false;
    // The output is written only for an INCLUDE line; on false the caller's string is unchanged.
    file = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
    return true;
}

QStringList IncludedScripts(const TDeck& deck)
{
    QStringList files;
    for (int i = 0; i < deck.Run.UsedFileCount(); ++i) {
        if (deck.Run.GetUsedFileDirective(i).compare(QLatin1String("INCLUDE"), Qt::CaseInsensitive) != 0)
            continue;
        QString file = deck.Run.GetUsedFileName(i);
        if (!file.contains(u'/') && !deck.Script().Folder.isEmpty())
            file = (deck.Script().Folder.endsWith(u'/') ? deck.Script().Folder : deck.Script().Folder + QLatin1Char('/'))
                   + file;
        // Duplicates are sought after the folder is added, so a.txt and /decks/a.txt are one file
        // for a deck in /decks.
        if (!files.contains(file))
            files << file;
    }
    return files;
}

namespace {

// Each "<...>" of the line that holds no other "<" or ">" (the innermost
// pair before each ">"), upper-cased; "<>" left out.
QStringList InnermostPairs(const QString& line)
{
    QStringList pairs;
    qsizetype open = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'<') {
            open = i;
        } else if (line[i] == u'>') {
            if (open >= 0 && i - open > 1)
                pairs << line.mid(open, i - open + 1).toUpper();
            // Forgetting the "<" keeps a second ">" from pairing with it: "<a<b>c>" gives only
            // "<B>".
            open = -1;
        }
    }
    return pairs;
}

// The innermost "<...>" of a line, the one the check takes from a line
// outside the block; empty when it has none.
QString InnermostAngles(const QString& line)
{
    // The first ">" decides, so a line contributes one pair at most: "<a><b>" gives "<a>".
    const qsizetype close = line.indexOf(u'>');
    if (close < 0)
        return {};
    const qsizetype open = line.lastIndexOf(u'<', close);
    return open < 0 ? QString() : line.mid(open, close - open + 1);
}

} // namespace

QString VisualBlockRefusal(const QStringList& lines, int first, int last,
                           const std::function<bool(const QString&)>& hasFunction)
{
    if (first < 1 || last < first)
        return {};
    // This search includes the VISUAL and ENDVISUAL lines themselves, and the size check covers a
    // last line beyond the end of the script.
    for (int l = first; l <= last && l <= lines.size(); ++l)
        if (hasFunction(lines[l - 1]))
            return QStringLiteral("This feature is not supported if inline functions are present");
    // The pairs named outside the block, once each; then every pair a line
    // inside holds looked up among them: each line is read once.
    QSet<QString> outside;
    for (int l = 1; l <= lines.size(); ++l) {
        if (l >= first && l <= last)
            continue;
        const QString pair = InnermostAngles(lines[l - 1]);
        // A size of 2 or less is no pair or an empty "<>". Upper case matches what InnermostPairs
        // returns, so <Frame1> and <FRAME1> are the same frame.
        if (pair.size() > 2)
            outside.insert(pair.toUpper());
    }
    if (outside.isEmpty())
        return {};
    // The two keyword lines are left out on both sides: they are not searched here and were
    // skipped when the outside pairs were gathered.
    for (int l = first + 1; l < last && l <= lines.size(); ++l)
        for (const QString& pair : InnermostPairs(lines[l - 1]))
            if (outside.contains(pair))
                return QStringLiteral("Frames used in visual editor must be defined between visual structure keywords");
    return {};
}

QString VisualBlockRefusal(const TDeckScript& script, const QStringList& lines, int block)
{
    const int start = script.GetVisualStartLine(block);
    const int end = script.GetVisualEndLine(block);
    if (start < 0 || end < 0)
        return {};
    // The deck counts lines from 0 and the search from 1, hence the + 1 on both; a negative line
    // means there is no such block and nothing to refuse.
    return VisualBlockRefusal(lines, start + 1, end + 1,
                        [&script](const QString& line) { return script.ContainsFunction(line, false); });
}
