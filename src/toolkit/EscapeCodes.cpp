/*
 * Converts between plain characters and their decimal codes between backslashes, and finds
 * inline-function calls in a line. CellToParam prepares outside text and ends with EscapeCodes, so
 * its result can stand as one parameter. FindFunctionCall asks FunctionNameEndingAt about each "("
 * outside quotes, and the number it returns points into the FunctionPrefixes table. The functions
 * share no state.
 */
#include "toolkit/EscapeCodes.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/NumberRead.h"

namespace {

QString CodeOf(QChar c)
{
    return QLatin1Char('\\') + QString::number(c.unicode()) + QLatin1Char('\\');
}

// Function names are ASCII, so case is folded for ASCII letters only.
bool EqualsAsciiNoCase(QStringView text, QStringView name)
{
    if (text.size() != name.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t a = text[i].unicode();
        char16_t b = name[i].unicode();
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - (u'a' - u'A'));
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - (u'a' - u'A'));
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

QString EscapeCodes(const QString& text, const QString& extras, bool escapeSet, bool escapeExtras)
{
    QString result = text;
    if (escapeSet) {
        // A code holds only digits and backslashes, none of which is in the set, so a later
        // replacement leaves earlier codes whole. A digit or backslash in extras would be replaced
        // inside codes already written.
        for (char16_t c : EscapeSet)
            result.replace(QChar(c), CodeOf(QChar(c)));
    }
    if (escapeExtras) {
        for (QChar c : extras)
            result.replace(c, CodeOf(c));
    }
    return result;
}

QString UnescapeSetCodes(const QString& text, const QString& extras, bool escapeSet, bool escapeExtras)
{
    QString result = text;
    if (escapeSet) {
        for (char16_t c : EscapeSet)
            result.replace(CodeOf(QChar(c)), QString(QChar(c)));
    }
    if (escapeExtras) {
        for (QChar c : extras)
            result.replace(CodeOf(c), QString(c));
    }
    return result;
}

QString UnescapeCodes(const QString& text)
{
    const QChar backslash = QLatin1Char('\\');
    QString result;
    result.reserve(text.size());
    // Start of the text not yet copied. When no further pair of backslashes is found, the rest is
    // appended as it stands after the loop.
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype first = text.indexOf(backslash, from);
        const qsizetype second = first < 0 ? -1 : text.indexOf(backslash, first + 1);
        if (second < 0)
            break;
        result += QStringView(text).mid(from, first - from);
        const QString inner = TrimBlanks(text.mid(first + 1, second - first - 1));
        int code = 0;
        const bool isNumber = TryStrToInt(inner, code);
        if (inner.isEmpty()) {
            result += backslash;
            from = second + 1;
        } else if (isNumber) {
            // A decoded character is never read again, so "\92\" stays a
            // backslash even when digits and a backslash follow it.
            result += QChar(char16_t(code & 0xFF));
            // Both backslashes are used up. A number above 255 has lost its high bits by now: 300
            // gives character 44, a comma.
            from = second + 1;
        } else {
            // The second backslash may open the next code.
            result += backslash;
            // In "a\b\44\" the first pair encloses "b", so one backslash is copied and the search
            // resumes at "b"; the pair around 44 is then found and the result is "a\b,".
            from = first + 1;
        }
    }
    result += QStringView(text).mid(from);
    return result;
}

QString CellToParam(const QString& cell, const QString& lineFeed, const QString& extras,
                    bool decodeLt, bool decodeGt)
{
    QString text = cell;
    // The replacement text passes through the later steps too, so a comma in lineFeed ends up as
    // "\44\".
    text.replace(QLatin1Char('\n'), lineFeed);
    text.remove(QLatin1Char('\r'));
    // Decoding has to come before the escaping, which would turn the ";" of "&lt;" into "\59\" and
    // leave nothing to match.
    if (decodeLt)
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    if (decodeGt)
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return EscapeCodes(text, extras, true, true);
}

QString CleanLabelName(const QString& title)
{
    QString name;
    name.reserve(title.size());
    // Different titles may end as one name: "a,b" and "ab" both give "ab", so a caller that needs
    // unique names has to check.
    for (QChar c : title) {
        switch (c.unicode()) {
        case u'"': case u',': case u';': case u'[': case u']': case u'{': case u'}':
            break;
        case u' ':
            name += QLatin1Char('_');
            break;
        default:
            name += c;
        }
    }
    return name;
}

int FunctionNameEndingAt(const QString& text, int position)
{
    if (position < 1 || position > text.size())
        return 0;
    // The table's order decides: when one entry is the tail of another, both fit and the earlier
    // one is returned.
    for (int n = 1; n <= FunctionPrefixCount; ++n) {
        const QStringView prefix = FunctionPrefixes[n - 1];
        const qsizetype start = position - prefix.size();
        if (start >= 0 && EqualsAsciiNoCase(QStringView(text).mid(start, prefix.size()), prefix))
            return n;
    }
    return 0;
}

FunctionCall FindFunctionCall(const QString& text)
{
    FunctionCall call;
    int depth = 0;
    bool quoted = false;
    // Each further function name replaces the call noted so far, and the first matching ")" ends
    // the search. If outer and inner were both in the table, "outer(inner(1))" would give open 12
    // and close 14.
    for (int i = 1; i <= text.size() && call.close == 0; ++i) {
        const char16_t c = text.at(i - 1).unicode();
        if (c == u'(' && !quoted) {
            if (const int function = FunctionNameEndingAt(text, i)) {
                call.open = i;
                call.function = function;
                // Parentheses opened before this call no longer matter: the next ")" without a "("
                // of its own closes this call.
                depth = 0;
            } else {
                ++depth;
            }
        } else if (c == u')') {
            if (depth > 0)
                --depth;
            else if (!quoted && call.open > 0)
                call.close = i;
        } else if (c == u'"' && call.open > 0) {
            // Quotes count only once a call is open, so an unpaired one earlier in the line does
            // not hide the call.
            quoted = !quoted;
        }
    }
    return call;
}
