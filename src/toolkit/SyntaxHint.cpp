/*
 * Works out from a line and a caret which syntax to show and which parameters to mark, and reads
 * or rewrites a directive line's flags. SyntaxLineAt picks the syntax text and takes its span from
 * SyntaxBoldSpan; SyntaxRuns turns such a text and span into styled pieces. For flags,
 * FlagItemIndex finds the item for both FlagsOfLine and RewriteLineFlags, so reading and writing
 * agree on the place. One frame reference replaces four position values, which is why indices
 * shift by three around it. No state is kept between calls.
 */
#include "toolkit/SyntaxHint.h"

#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"

#include <algorithm>

namespace {

// The runs of one style merged, so a line is as few pieces as it looks.
void SyntaxAppendRun(QList<TSyntaxRun>& runs, const QString& text, bool bold, bool italic)
{
    // Dropping empty text here lets callers pass empty slices freely, and runs of equal style on
    // both sides of one still merge.
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().Bold == bold && runs.last().Italic == italic)
        runs.last().Text += text;
    else
        runs.append({text, bold, italic});
}

bool IsSyntaxPreviewStop(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char('=') || c == QLatin1Char('|');
}

// The frame reference among the second to fourth items; -1 when none.
int SyntaxFrameItem(const QString& line)
{
    return FindAngledParam(line, 2, 4);
}

} // namespace

// One depth counter serves all four bracket kinds, so they are not matched by kind, and a stray
// closing bracket leaves the depth at 0. Quotes and brackets are consumed before the comparison
// and so are never counted themselves. In A=1,"x,y",(2,3),4 the comma count is 3.
int CountOuterChar(QStringView text, QChar c)
{
    int count = 0;
    int depth = 0;
    bool quoted = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        switch (ch.unicode()) {
        case '(': case '[': case '<': case '{':
            ++depth;
            continue;
        case ')': case ']': case '>': case '}':
            if (depth > 0)
                --depth;
            continue;
        default:
            break;
        }
        if (depth == 0 && ch == c)
            ++count;
    }
    return count;
}

QList<TSyntaxRun> SyntaxRuns(const QString& syntax, int boldFrom, int boldTo)
{
    QList<TSyntaxRun> runs;
    if (boldFrom < 0) {
        const qsizetype open = syntax.indexOf(QLatin1Char('{'));
        if (open < 0) {
            SyntaxAppendRun(runs, syntax, false, false);
            return runs;
        }
        qsizetype close = syntax.indexOf(QLatin1Char('}'), open + 1);
        // An unclosed "{" makes the rest of the text italic; the slice after it is then empty and
        // adds no run.
        if (close < 0)
            close = syntax.size();
        SyntaxAppendRun(runs, syntax.left(open), false, false);
        SyntaxAppendRun(runs, syntax.mid(open + 1, close - open - 1), false, true);
        SyntaxAppendRun(runs, syntax.mid(close + 1), false, false);
        return runs;
    }
    const qsizetype equals = syntax.indexOf(QLatin1Char('='));
    if (equals < 0) {
        SyntaxAppendRun(runs, syntax, false, false);
        return runs;
    }
    // The name and its "=" form a plain run outside the item numbering, so item 0 is the first
    // value after "=".
    SyntaxAppendRun(runs, syntax.left(equals + 1), false, false);
    const QStringList items = syntax.mid(equals + 1).split(QLatin1Char(','));
    bool italic = false;
    for (int i = 0; i < items.size(); ++i) {
        QString item = items.at(i).trimmed();
        // The separator takes the style of the item before it, bold only
        // inside the span, so a bold span reads as one piece.
        if (i > 0)
            SyntaxAppendRun(runs, QStringLiteral(", "), i - 1 >= boldFrom && i <= boldTo, italic);
        if (item.startsWith(QLatin1Char('{'))) {
            // Nothing resets this flag, so later items stay italic even after the closing brace,
            // which is only stripped from the text.
            italic = true;
            item.remove(0, 1);
        }
        if (item.endsWith(QLatin1Char('}')))
            item.chop(1);
        SyntaxAppendRun(runs, item, i >= boldFrom && i <= boldTo, italic);
    }
    return runs;
}

TBoldSpan SyntaxBoldSpan(const QString& line, int caret)
{
    caret = std::clamp(caret, 0, int(line.size()));
    // The number of outer commas left of the caret is the parameter index, so commas inside quotes
    // or brackets do not advance it.
    int p = CountOuterChar(QStringView(line).left(caret), QLatin1Char(','));
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // With no comma passed, index 0 is valid only behind the "="; a caret directly before the "="
    // still counts as on the name.
    if (p == 0 && (equals < 0 || caret <= equals))
        return {};
    if (p >= 2) {
        const int frame = SyntaxFrameItem(line);
        if (frame >= 0) {
            // With the frame at index 2, a caret on it marks 2 to 5, the four values it replaces;
            // a caret on the next item has p = 3 and marks 6.
            if (p == frame)
                return {p, p + 3};
            p += 3;
        }
    }
    return {p, p};
}

// A directive wins over a macro, and a macro over a function. The function id is checked against
// the table's range before the row is read.
TSyntaxLine SyntaxLineAt(const QString& line, int caret, int directiveId, const QString& macroSyntax,
                         int functionId)
{
    if (directiveId > 0)
        return {CommandSyntax(directiveId), SyntaxBoldSpan(line, caret)};
    if (!macroSyntax.isEmpty())
        return {macroSyntax, SyntaxBoldSpan(line, caret)};
    if (functionId >= 1 && functionId <= FunctionCount)
        return {FunctionRow(functionId).Syntax.toString(), {}};
    return {};
}

// Both scans start at the caret and move apart, so a caret between two stops gives an empty word.
// Stops are tested before the step and stay outside, brackets after it and are taken in: in
// "[name]" with its quotes, a caret within the word gives [name].
QString PreviewWordAt(const QString& line, int caret)
{
    const int length = int(line.size());
    caret = std::clamp(caret, 0, length);
    int start = caret;
    while (start > 0) {
        const QChar c = line.at(start - 1);
        if (IsSyntaxPreviewStop(c))
            break;
        --start;
        if (c == QLatin1Char('['))
            break;
    }
    int end = caret;
    while (end < length) {
        const QChar c = line.at(end);
        if (IsSyntaxPreviewStop(c))
            break;
        ++end;
        if (c == QLatin1Char(']'))
            break;
    }
    return line.mid(start, end - start).trimmed();
}

QStringList FlagLegendItems(int directiveId)
{
    const TKeyword_flags& row = KeywordFlagsRow(directiveId);
    if (row.FlagsParam == 0 || row.Legend.isEmpty())
        return {};
    return row.Legend.toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// ParamValueIndex less one is the item when all position values are written out. A result of 10
// gives item 9, or 6 when a frame reference takes the place of four items. The lower limit of 0
// keeps -1 free to mean that the directive has no flags.
int FlagItemIndex(int directiveId, const QString& line)
{
    const TKeyword_flags& row = KeywordFlagsRow(directiveId);
    if (row.FlagsParam == 0)
        return -1;
    int index = ParamValueIndex(directiveId, row.FlagsParam) - 1;
    if (SyntaxFrameItem(line) >= 0)
        index -= 3;
    return std::max(index, 0);
}

QString FlagsOfLine(int directiveId, const QString& line)
{
    const int index = FlagItemIndex(directiveId, line);
    if (index < 0)
        return {};
    const TStringListD items = SplitOuterCommas(line);
    if (index >= items.Count())
        return {};
    QString item = items[index];
    // Item 0 still carries the directive's name. Without an "=" the search gives -1, and the added
    // 1 keeps the whole item.
    if (index == 0)
        item = item.mid(item.indexOf(QLatin1Char('=')) + 1);
    return item.trimmed().toUpper();
}

QString RewriteLineFlags(int directiveId, const QString& line, const QString& letters)
{
    const int index = FlagItemIndex(directiveId, line);
    if (index < 0)
        return line;
    TStringListD items = SplitOuterCommas(line);
    const QStringList defaults = CommandDefaultValues(directiveId);
    // The defaults are numbered with all four position values, so behind a frame reference missing
    // item 5 takes default 8.
    const int shift = SyntaxFrameItem(line) >= 0 ? 3 : 0;
    while (items.Count() <= index) {
        const int value = items.Count() + shift;
        items.Add(value < defaults.size() ? defaults.at(value) : QString());
    }
    // Flags in item 0 share it with the name, so only the part after "=" is replaced, and a
    // missing "=" is added.
    if (index == 0) {
        const QString first = items[0];
        const qsizetype equals = first.indexOf(QLatin1Char('='));
        items.Put(0, (equals < 0 ? first + QLatin1Char('=') : first.left(equals + 1)) + letters);
    } else {
        items.Put(index, letters);
    }
    return JoinDirectiveLine(items);
}

void SortCheckItems(QList<TCheckItem>& items)
{
    // The stable sort leaves items with the same text and state in their previous order.
    std::stable_sort(items.begin(), items.end(), [](const TCheckItem& a, const TCheckItem& b) {
        if (a.Checked != b.Checked)
            return a.Checked;
        return a.Text < b.Text;
    });
}

// The first character of a legend text is its flag letter, so "B) Bold" is checked by "ib". An
// empty text stays in the list unchecked, which keeps the result in step with the legend.
QList<TCheckItem> FlagCheckItems(const QStringList& legend, const QString& flags)
{
    const QString upper = flags.toUpper();
    QList<TCheckItem> items;
    for (const QString& text : legend)
        items.append({text, !text.isEmpty() && upper.contains(text.at(0).toUpper())});
    return items;
}

// Letters keep the case of the item texts, and sorting the items beforehand changes the order in
// which they are written.
QString CheckedFlagLetters(const QList<TCheckItem>& items)
{
    QString letters;
    for (const TCheckItem& item : items) {
        if (item.Checked && !item.Text.isEmpty())
            letters += item.Text.at(0);
    }
    return letters;
}
