/*
 * Keeps the blocks' line numbers and parameter texts, picks a block for the caret, cuts its inner
 * text out and builds the edit that writes it back. An index outside the list is harmless in the
 * getters and setters, since they go through BlockAt. The caret search and the section reader use
 * the stored line numbers. PutVisualSection instead finds the block again by counting keyword
 * lines, so entry n must match the (n+1)-th VISUAL line of the text it is given.
 */
#include "deck/VisualBlocks.h"

#include <algorithm>

#include <cstdlib>
#include <limits>

namespace {

// Blocks deduces as const in the getters and writable in the setters, so one bounds check serves
// both. The pointer goes into the vector and must not outlive a change to the list.
template <class Blocks>
auto* BlockAt(Blocks& blocks, int n)
{
    return n >= 0 && n < int(blocks.size()) ? &blocks[size_t(n)] : nullptr;
}

} // namespace

int TDeckVisualBlocks::GetVisualStartLine(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->StartLine : -1;
}

int TDeckVisualBlocks::GetVisualEndLine(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->EndLine : -1;
}

QString TDeckVisualBlocks::GetVisualParams(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->Params : QString();
}

void TDeckVisualBlocks::SetVisualStartLine(int n, int index)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->StartLine = index;
}

void TDeckVisualBlocks::SetVisualEndLine(int n, int index)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->EndLine = index;
}

void TDeckVisualBlocks::SetVisualParams(int n, const QString& text)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->Params = text;
}

int TDeckVisualBlocks::FindVisualBlock(int caretLine) const
{
    int containing = -1;
    int nearest = -1;
    qint64 best = std::numeric_limits<qint32>::max();
    for (int n = 0; n < VisualBlockCount(); ++n) {
        const TVisualBlock& block = VisualBlocks[size_t(n)];
        if (block.StartLine < 0 || block.EndLine < 0)
            continue;
        // There is no break here, so a later block that also holds the line wins. Both boundary
        // lines count as inside.
        if (caretLine >= block.StartLine && caretLine <= block.EndLine)
            containing = n;
        for (const int line : {block.StartLine, block.EndLine}) {
            const qint64 distance = std::abs(qint64(caretLine) - line);
            if (distance < best) {
                best = distance;
                nearest = n;
            }
        }
    }
    if (containing >= 0)
        return containing;
    if (nearest >= 0)
        return nearest;
    // Reached when no entry has both its lines; an empty list gives -1.
    return VisualBlockCount() - 1;
}

QString TDeckVisualBlocks::GetVisualSection(const QStringList& editorLines, int n) const
{
    const int start = GetVisualStartLine(n);
    const int end = GetVisualEndLine(n);
    if (start < 0 || end < 0)
        return {};
    QString text;
    for (int line = start + 1; line < end && line < editorLines.size(); ++line)
        text += editorLines[line] + QLatin1Char('\n');
    return text;
}

bool TDeckVisualBlocks::NeedsPreVisualBuild(const QStringList& editorLines) const
{
    // An empty list gives -1 here too, so a script without blocks needs no build.
    const int first = GetVisualStartLine(0);
    if (first < 0)
        return false;
    static const char* const kPrefixes[] = {"BASERANGE", "INCLUDE",  "ICON",        "HTMLBORDER", "HTMLFONT",
                                            "HTMLIMAGE", "HTMLKEY", "HTMLMARGINS", "ORIGIN"};
    for (int line = 0; line < first && line < editorLines.size(); ++line) {
        // Indentation and letter case are ignored, and longer words that begin with a prefix match
        // as well.
        const QString text = editorLines[line].trimmed().toUpper();
        for (const char* prefix : kPrefixes)
            if (text.startsWith(QLatin1String(prefix)))
                return true;
    }
    return false;
}

namespace {

// The offset of the (count)-th line of upper that begins with word (the
// first line counts when the text begins so), or -1.
qsizetype NthLineStart(const QString& upper, QLatin1String word, int count)
{
    int seen = 0;
    if (upper.startsWith(word) && ++seen == count)
        return 0;
    // The leading line break ties a match to the start of a line, so the VISUAL inside ENDVISUAL
    // is not counted. In "A\nVISUAL" the marker is found at 1 and the word starts at 2.
    const QString marker = QLatin1Char('\n') + word;
    for (qsizetype at = upper.indexOf(marker); at >= 0; at = upper.indexOf(marker, at + 1)) {
        if (++seen == count)
            return at + 1;
    }
    return -1;
}

} // namespace

TTextEdit TDeckVisualBlocks::PutVisualSection(const QString& editorText, int n, const QString& inner) const
{
    // The editor's own line break, so that a block never mixes two kinds.
    const QString eol = editorText.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    TTextEdit write;
    write.Text = QStringLiteral("VISUAL=") + GetVisualParams(n) + eol;
    // Text ending in a line break splits into one empty string too many. Dropping it keeps a round
    // trip from adding a blank line, and makes empty inner text give no lines.
    QStringList lines = inner.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        write.Text += line + eol;
    }
    write.Text += QStringLiteral("ENDVISUAL") + eol;

    // Neither line is known, so nothing is replaced: the block is inserted at the end with length
    // 0.
    if (GetVisualStartLine(n) < 0 && GetVisualEndLine(n) < 0) {
        // Appended after an empty line of its own.
        write.Start = int(editorText.size());
        write.Length = 0;
        write.Text.prepend(editorText.isEmpty() || editorText.endsWith(QLatin1Char('\n')) ? eol : eol + eol);
        return write;
    }
    const QString upper = editorText.toUpper();
    const qsizetype start = NthLineStart(upper, QLatin1String("VISUAL"), n + 1);
    write.Start = start < 0 ? 0 : int(start);
    qsizetype end = NthLineStart(upper, QLatin1String("ENDVISUAL"), n + 1);
    if (end >= 0)
        end += 9;
    // Without a matching ENDVISUAL the block is taken to run to the end of the text.
    if (end < 0) {
        end = editorText.size();
    } else {
        // Its line break goes with it.
        if (editorText.mid(end, 2) == QLatin1String("\r\n"))
            end += 2;
        else if (end < editorText.size() && editorText[end] == QLatin1Char('\n'))
            end += 1;
    }
    write.Length = int(std::max<qsizetype>(end - write.Start, 0));
    return write;
}
