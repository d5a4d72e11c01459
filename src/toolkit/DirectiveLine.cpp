/*
 * Reads and rebuilds the text of one script line. Commas are judged in three ways that must not be
 * mixed up: SplitOuterCommas shields quotes, parentheses and frame references, TopLevelCommas
 * shields quotes and three kinds of brackets for the caret functions, and the rest rely on
 * SplitDelimited. ParamIndexAt and ParamSpan share TopLevelCommas so that the number found under
 * the caret names the same stretch of text in both. Nothing is kept between calls, and the one
 * argument changed is the list given to JoinDirectiveLine.
 */
#include "toolkit/DirectiveLine.h"

#include <algorithm>
#include <vector>
#include <iterator>

namespace {

// Walks a line and tells which commas separate top-level parameters: outside
// double quotes and outside any (), [] or {} nesting. Brackets inside quotes
// are text.
class TopLevelCommas {
public:
    // The answer depends on the characters seen before, so a caller feeds the line from its first
    // character, each one once and in order, to a fresh object.
    bool IsSeparator(QChar c)
    {
        switch (c.unicode()) {
        case u'"': m_quoted = !m_quoted; return false;
        case u'(': if (!m_quoted) ++m_paren; return false;
        case u')': if (!m_quoted) --m_paren; return false;
        case u'[': if (!m_quoted) ++m_bracket; return false;
        case u']': if (!m_quoted) --m_bracket; return false;
        case u'{': if (!m_quoted) ++m_brace; return false;
        case u'}': if (!m_quoted) --m_brace; return false;
        case u',': return !m_quoted && m_paren == 0 && m_bracket == 0 && m_brace == 0;
        default: return false;
        }
    }

private:
    bool m_quoted = false;
    int m_paren = 0;
    int m_bracket = 0;
    int m_brace = 0;
};

} // namespace

// Blanks and control characters go, as everywhere in the script reader; the
// no-break space (#160) is a character of its own.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    // The lower bound is first, not 0, so a text of blanks alone ends with both marks equal and
    // gives an empty string.
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

QString DirectiveSyntaxMsg(const QString& text)
{
    return QStringLiteral("Incorrect directive syntax <") + text + QStringLiteral("> : ");
}

QString FuncSyntaxMsg(const QString& syntax)
{
    return QStringLiteral("Incorrect function  syntax <") + syntax + QStringLiteral("> : ");
}

TStringListD SplitOuterCommas(const QString& text)
{
    // As the validation reads a line: an inline function's parentheses are
    // worked out whole before the line is split, and a frame reference, from
    // a "<" to the next ">" outside quotes, stands for its coordinates. A
    // "<" or ">" of a comparison, within parentheses or without a partner,
    // is no bracket.
    std::vector<qsizetype> closings; // the ">" outside quotes, in order
    {
        // Collected ahead of the split, so that a "<" can be told at once from one that has no ">"
        // after it.
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (u == u'"')
                quoted = !quoted;
            else if (!quoted && u == u'>')
                closings.push_back(i);
        }
    }
    // Moves forward only, as i does, so the closings are walked once for the whole line however
    // many "<" it holds.
    size_t nextClosing = 0;
    TStringListD items;
    QString item;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'"') {
            quoted = !quoted;
        } else if (!quoted && u == u'(') {
            ++depth;
        } else if (!quoted && u == u')') {
            // Held at zero, so a stray ")" does not stop later commas from splitting.
            depth = std::max(depth - 1, 0);
        } else if (!quoted && depth == 0 && u == u'<') {
            while (nextClosing < closings.size() && closings[nextClosing] < i)
                ++nextClosing;
            // Without a partner the "<" falls through to the end of the loop and is kept as an
            // ordinary character, and the commas after it split as usual.
            if (nextClosing < closings.size()) {
                // The whole reference, its commas included.
                const qsizetype close = closings[nextClosing];
                item += QStringView(text).mid(i, close - i + 1);
                // Both the "<" and its ">" lie outside quotes, so the quotes jumped over come in
                // pairs and quoted is still right. "a,<1,2>,b" gives "a", "<1,2>" and "b".
                i = close;
                continue;
            }
        } else if (!quoted && depth == 0 && u == u',') {
            items.Add(item);
            item.clear();
            continue;
        }
        item += c;
    }
    // Added without a test for emptiness: an empty text gives one empty item, and a comma at the
    // end gives an empty last one.
    items.Add(item);
    return items;
}

QString JoinDirectiveLine(TStringListD& list)
{
    if (list.IsEmpty())
        return QString();
    // The "=" closes the name, and the next item still gets its comma: "FONT", "Arial" become
    // "FONT=,Arial", while "FONT=Arial", "12" become "FONT=Arial,12".
    if (!list[0].contains(QLatin1Char('=')))
        list.Put(0, list[0] + QLatin1Char('='));
    QString line = list[0];
    for (int i = 1; i < list.Count(); ++i)
        line += QLatin1Char(',') + list[i];
    return line;
}

QString OuterCommaItem(const QString& text, int n)
{
    const TStringListD items = SplitOuterCommas(text);
    return n >= 1 && n <= items.Count() ? items[n - 1] : QString();
}

QString CommaItem(const QString& text, int n)
{
    const QStringList items = SplitDelimited(text, QLatin1Char(','));
    return n >= 0 && n < items.size() ? items.at(n) : QString();
}

QString DelimItemTrim(const QString& text, QChar delimiter, int n)
{
    const QStringList items = SplitDelimited(text, delimiter);
    return n >= 1 && n <= items.size() ? TrimBlanks(items.at(n - 1)) : QString();
}

QString KeyPart(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return TrimBlanks(eq < 0 ? text : text.left(eq));
}

QString ValuePart(const QString& text)
{
    // Only the first "=" divides, so the value of "A=B=C" is "B=C".
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : TrimBlanks(text.mid(eq + 1));
}

int ParamIndexAt(const QString& line, int caret)
{
    TopLevelCommas commas;
    int count = 1;
    // Only the characters in front of the caret count, so a caret standing on a comma still
    // belongs to the parameter that this comma ends. The limits keep a caret outside the line from
    // reading past either end.
    const qsizetype before = qMin<qsizetype>(qMax(caret - 1, 0), line.size());
    for (qsizetype i = 0; i < before; ++i) {
        if (commas.IsSeparator(line.at(i)))
            ++count;
    }
    // The 1-based position of the "=", or 0 without one. In "A=1,2" the carets 1 and 2 give 0, 3
    // and 4 give 1, and 5 gives 2.
    const qsizetype equals = line.indexOf(QLatin1Char('=')) + 1;
    if (count == 1 && equals >= caret)
        return 0;
    return count;
}

ParamBounds ParamSpan(const QString& line, int n)
{
    const int length = int(line.size());
    // Adding one turns the "not found" of -1 into 0. The name then ends just before the "=", or at
    // the end of the line when there is none.
    const int equals = int(line.indexOf(QLatin1Char('='))) + 1;
    if (n == 0)
        return {1, equals > 0 ? equals - 1 : length};
    if (n < 0 || equals == 0)
        return {};

    // A start of 0 means parameter n has not been reached yet. In "A=1,22" parameter 1 is {3, 3}
    // and parameter 2 is {5, 6}; in "A=,2" parameter 1 is {3, 2}, the empty form.
    ParamBounds span;
    if (n == 1)
        span.start = equals + 1;
    TopLevelCommas commas;
    int count = 1;
    for (int i = 1; i <= length; ++i) {
        if (!commas.IsSeparator(line.at(i - 1)))
            continue;
        // The comma that ends parameter n is tested before counting on; a comma that ends an
        // earlier one opens the next, which starts one character later.
        if (count == n) {
            span.end = i - 1;
            break;
        }
        ++count;
        if (count == n)
            span.start = i + 1;
    }
    if (span.start == 0)
        return {};
    // No comma followed, so the parameter runs to the end of the line.
    if (span.end == 0)
        span.end = length;
    return span;
}

int FindAngledParam(const QString& text, int first, int last)
{
    // Works on a copy in which commas between "<" and ">" become ";", so that the split leaves a
    // reference in one piece. Only an index is returned, so the altered text never reaches the
    // caller. For "x,<1,2>,y" and the range 1 to 3 the result is 1.
    QString marked = text;
    bool inAngle = false;
    for (QChar& c : marked) {
        if (c == QLatin1Char('<'))
            inAngle = true;
        else if (c == QLatin1Char('>'))
            inAngle = false;
        else if (inAngle && c == QLatin1Char(','))
            c = QLatin1Char(';');
    }
    const QStringList items = SplitDelimited(marked, QLatin1Char(','));
    // Both ends of the range are drawn into the list, so a caller may ask for more items than the
    // text has.
    last = qMin(last, int(items.size()));
    for (int i = qMax(first, 1); i <= last; ++i) {
        const QString item = TrimBlanks(items.at(i - 1));
        if (item.size() >= 2 && item.startsWith(QLatin1Char('<')) && item.endsWith(QLatin1Char('>')))
            return i - 1;
    }
    return -1;
}

bool ContainsCall(const QString& text, const QString& name)
{
    return text.toUpper().contains(name.toUpper() + QLatin1Char('('));
}

bool IsFrameFunction(const QString& text)
{
    static const QLatin1String kListGenerators[] = {
        QLatin1String("FRAMEBOX("), QLatin1String("FRAMEHEX("), QLatin1String("FRAMECLOCK("),
        QLatin1String("FRAMEBAR("), QLatin1String("FRAMEBEZIER("), QLatin1String("FRAMELIST("),
        QLatin1String("FRAMECOUNT("),
    };
    // The names are ASCII: an ASCII start is compared as it stands, upper-cased
    // one character at a time, without an upper-cased copy of the value.
    const qsizetype head = std::min<qsizetype>(text.size(), 12);
    // Twelve characters are the length of the longest prefix, "FRAMEBEZIER("; a longer name in the
    // table needs a larger head as well.
    bool ascii = true;
    for (qsizetype i = 0; i < head && ascii; ++i)
        ascii = text[i].unicode() < 0x80;
    if (!ascii) {
        const QString upper = text.toUpper();
        return std::any_of(std::begin(kListGenerators), std::end(kListGenerators),
                           [&](QLatin1String prefix) { return upper.startsWith(prefix); });
    }
    return std::any_of(std::begin(kListGenerators), std::end(kListGenerators),
                       [&](QLatin1String prefix) { return StartsWithUpperAscii(text, prefix); });
}

bool StartsWithUpperAscii(QStringView text, QLatin1String word)
{
    if (word.size() > text.size())
        return false;
    // Only the text is folded, so a lower-case letter in word would match nothing.
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
        if (upper != char16_t(uchar(word[i].toLatin1())))
            return false;
    }
    return true;
}
