/*
 * Searches, replaces and jumps within a text passed in whole, and returns positions for the caller
 * to select instead of touching an editor. Both find functions try the part on their side of the
 * start first and then the whole text, with the status telling which attempt succeeded.
 * LogLineJump first checks the line number against the script and then refines the jump with a
 * key, so a missing key still leaves a usable line.
 */
#include "toolkit/ScriptSearch.h"

#include <QStringList>

#include <algorithm>

namespace {

TSearchHit HitAt(qsizetype position, const QString& search, const char* status)
{
    return {true, int(position), int(search.size()), QString::fromLatin1(status)};
}

TSearchHit NotFound(int selStart)
{
    return {false, selStart, 0, QStringLiteral("not found")};
}

} // namespace

TSearchHit FindForward(const QString& text, const QString& search, int selStart)
{
    if (search.isEmpty())
        return {true, selStart, 0, QString()};
    const qsizetype from = std::clamp<qsizetype>(selStart, 0, text.size());
    if (const qsizetype hit = text.indexOf(search, from, Qt::CaseInsensitive); hit >= 0)
        return HitAt(hit, search, "");
    // The second pass covers the whole text, so it also finds a hit that straddles the start:
    // "abc" in "abc" from 1 is found at 0 as wrapped.
    if (const qsizetype hit = text.indexOf(search, 0, Qt::CaseInsensitive); hit >= 0)
        return HitAt(hit, search, "wrapped");
    return NotFound(selStart);
}

TSearchHit FindBackward(const QString& text, const QString& search, int selStart)
{
    if (search.isEmpty())
        return {true, selStart, 0, QString()};
    // lastIndexOf reads a negative position as counted from the end, so such a start must skip
    // this pass.
    if (selStart >= 0) {
        if (const qsizetype hit = text.lastIndexOf(search, std::min<qsizetype>(selStart, text.size() - 1),
                                                   Qt::CaseInsensitive);
            hit >= 0)
            return HitAt(hit, search, "");
    }
    if (const qsizetype hit = text.lastIndexOf(search, -1, Qt::CaseInsensitive); hit >= 0)
        return HitAt(hit, search, "wrapped");
    return NotFound(std::max(0, selStart));
}

TReplaceAll ReplaceAllIn(const QString& text, const QString& search, const QString& replacement)
{
    TReplaceAll result{text, 0};
    if (search.isEmpty())
        return result;
    // Stepping by the full search length counts as replace works, without overlaps: "aa" occurs
    // twice in "aaaa".
    for (qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(search, at + search.size(), Qt::CaseInsensitive))
        ++result.Count;
    if (result.Count > 0)
        result.Text.replace(search, replacement, Qt::CaseInsensitive);
    return result;
}

QString ReplaceAllMessage(int count, bool inSelection)
{
    return QStringLiteral("Replaced ") + QString::number(count) + QStringLiteral(" occurrence") +
           (count == 1 ? QString() : QStringLiteral("s")) +
           (inSelection ? QStringLiteral(" in the selected text") : QStringLiteral(" in all the text"));
}

std::optional<TLogJump> LogLineJump(const QString& logLine, const QString& scriptText)
{
    const qsizetype colon = logLine.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool number = false;
    const int line = logLine.left(colon).toInt(&number);
    const qsizetype lineCount = scriptText.count(u'\n') + 1;
    // This check also guarantees that the line walk below finds each line feed it looks for.
    if (!number || line < 1 || line > lineCount)
        return std::nullopt;
    TLogJump jump;
    jump.Line = line;
    const qsizetype open = logLine.indexOf(u'<');
    const qsizetype close = logLine.indexOf(u'>');
    if (open < 0 || close < open)
        return jump;
    const QString key = logLine.mid(open + 1, close - open - 1);
    if (key.isEmpty())
        return jump;
    // The key is looked up from the first occurrence of the line's text on.
    qsizetype lineStart = 0;
    for (int i = 1; i < line; ++i)
        lineStart = scriptText.indexOf(u'\n', lineStart) + 1;
    const qsizetype lineEnd = scriptText.indexOf(u'\n', lineStart);
    const QString lineText = scriptText.mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart);
    // An earlier occurrence of the line's text, even inside a longer line, moves the start up to
    // it; an empty line starts the search at 0.
    const qsizetype from = std::max<qsizetype>(0, scriptText.indexOf(lineText, 0, Qt::CaseInsensitive));
    if (const qsizetype hit = scriptText.indexOf(key, from, Qt::CaseInsensitive); hit >= 0) {
        jump.SelStart = int(hit);
        jump.SelLength = int(key.size());
    }
    return jump;
}
