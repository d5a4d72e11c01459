/*
 * Tests, adds and removes the punctuation around script parameters and searches text while
 * skipping its quoted parts. The public functions mostly pass their characters to a few shared
 * helpers, which hold the rules for short texts. The searches share one convention: each double
 * quote flips a flag, so there is no escape character, a doubled quote leaves the state as it was,
 * and an unclosed quote hides the rest of the text. Nothing is kept between calls.
 */
#include "toolkit/Quoting.h"

#include <QStringView>

#include <algorithm>

namespace {

constexpr QChar kQuote = u'"';

// The length test keeps a lone quote from counting as both opener and closer.
bool enclosed(const QString& t, QChar opening, QChar closing)
{
    return t.size() >= 2 && t.front() == opening && t.back() == closing;
}

QString addEnclosure(const QString& t, QChar opening, QChar closing)
{
    // A single character is wrapped even if it is the opener or closer itself: "[" becomes "[[]".
    if (t.size() < 2)
        return opening + t + closing;
    QString out = t;
    if (out.front() != opening)
        out.prepend(opening);
    if (out.back() != closing)
        out.append(closing);
    return out;
}

// One leading and one trailing character removed, each when accepted.
template <class Lead, class Trail>
QString removeEnds(const QString& t, Lead isLead, Trail isTrail)
{
    // A single character is left alone, so a lone quote survives Unquote.
    if (t.size() < 2)
        return t;
    QStringView v(t);
    if (isLead(v.front()))
        v = v.mid(1);
    if (!v.isEmpty() && isTrail(v.back()))
        v.chop(1);
    // Nothing removed: the text itself, not a copy.
    return v.size() == t.size() ? t : v.toString();
}

QString removeEnclosure(const QString& t, QChar opening, QChar closing)
{
    return removeEnds(t, [opening](QChar c) { return c == opening; }, [closing](QChar c) { return c == closing; });
}

// Unlike removeEnclosure, this leaves a half-enclosed text alone: "<a" stays "<a", while Unbracket
// turns "[a" into "a".
QString removeBothEnds(const QString& t, QChar opening, QChar closing)
{
    return enclosed(t, opening, closing) ? t.mid(1, t.size() - 2) : t;
}

// One pass maps each character at most once, so a character just written is not mapped again.
QString mapChars(const QString& t, QChar from1, QChar to1, QChar from2, QChar to2)
{
    // Nothing to map: the text itself, not a copy.
    if (!t.contains(from1) && !t.contains(from2))
        return t;
    QString out = t;
    for (QChar& c : out) {
        if (c == from1)
            c = to1;
        else if (c == from2)
            c = to2;
    }
    return out;
}

// Turns a 0-based QString index into the 1-based position callers get, which leaves 0 free for
// "not found".
int toPosition(qsizetype index)
{
    return int(index + 1);
}

} // namespace

bool IsQuoted(const QString& text)
{
    return enclosed(text, kQuote, kQuote);
}

bool IsAngled(const QString& text)
{
    return enclosed(text, u'<', u'>');
}

bool IsBracketed(const QString& text)
{
    return enclosed(text, u'[', u']');
}

bool IsBraced(const QString& text)
{
    return enclosed(text, u'{', u'}');
}

bool IsParenthesized(const QString& text)
{
    return enclosed(text, u'(', u')');
}

bool StartsWithAngle(const QString& text)
{
    return !text.isEmpty() && text.front() == u'<';
}

// Order and pairing are not looked at: "][" passes as well.
bool HasBrackets(const QString& text)
{
    return text.contains(u'[') && text.contains(u']');
}

bool HasBraces(const QString& text)
{
    return text.contains(u'{') && text.contains(u'}');
}

bool HasSquareBracket(const QString& text)
{
    return text.contains(u'[') || text.contains(u']');
}

bool HasBraceChar(const QString& text)
{
    return text.contains(u'{') || text.contains(u'}');
}

bool HasAngleChar(const QString& text)
{
    return text.contains(u'<') || text.contains(u'>');
}

bool NeedsQuotes(const QString& text)
{
    return text.contains(u' ') || text.contains(u',') || text.contains(u';');
}

bool HasUnquotedSemicolon(const QString& text)
{
    bool quoted = false;
    for (const QChar c : text) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && c == u';')
            return true;
    }
    return false;
}

QString AddQuotes(const QString& text)
{
    return addEnclosure(text, kQuote, kQuote);
}

QString AddBrackets(const QString& text)
{
    return addEnclosure(text, u'[', u']');
}

QString AddAngles(const QString& text)
{
    return addEnclosure(text, u'<', u'>');
}

QString EnsureBracketed(const QString& text)
{
    return IsBracketed(text) ? text : AddBrackets(text);
}

QString QuoteIfNeeded(const QString& text)
{
    return NeedsQuotes(text) ? AddQuotes(text) : text;
}

// A blank inside the text does not call for quotes here, unlike in NeedsQuotes: "a b" stays as it
// is, " a" gets quoted.
QString QuoteLinkValue(const QString& text)
{
    const bool needs = text.contains(u',') || text.contains(u';') || HasBrackets(text)
        || (!text.isEmpty() && (text.front() == u' ' || text.back() == u' '));
    return needs ? AddQuotes(text) : text;
}

QString QuoteHtmlAttr(const QString& text)
{
    if (text.contains(u'\''))
        return QStringLiteral("&quot;") + text + QStringLiteral("&quot;");
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString Unquote(const QString& text)
{
    return removeEnclosure(text, kQuote, kQuote);
}

// The two ends are judged separately and need not be the same kind of quote.
QString UnquoteAny(const QString& text)
{
    const auto isQuote = [](QChar c) { return c == kQuote || c == u'\''; };
    return removeEnds(text, isQuote, isQuote);
}

QString Unbracket(const QString& text)
{
    return removeEnclosure(text, u'[', u']');
}

QString Unbrace(const QString& text)
{
    return removeEnclosure(text, u'{', u'}');
}

QString Unangle(const QString& text)
{
    return removeBothEnds(text, u'<', u'>');
}

QString Unparenthesize(const QString& text)
{
    return removeBothEnds(text, u'(', u')');
}

QString GuillemetsToBrackets(const QString& text)
{
    return mapChars(text, QChar(0x00AB), u'[', QChar(0x00BB), u']');
}

QString BracketsToGuillemets(const QString& text)
{
    return mapChars(text, u'[', QChar(0x00AB), u']', QChar(0x00BB));
}

// A flag, not a depth, tracks the brackets, so the first "]" ends the part: "[a[b]c]" becomes
// "[A[B]c]". An unclosed "[" reaches to the end of the text.
QString UpperInBrackets(const QString& text)
{
    // Nothing bracketed changes (no letter outside upper case, as
    // QChar::toUpper maps it, between "[" and "]"): the text itself.
    bool changes = false;
    bool in = false;
    for (const QChar c : text) {
        if (c == u'[')
            in = true;
        else if (c == u']')
            in = false;
        else if (in && c.toUpper() != c) {
            changes = true;
            break;
        }
    }
    if (!changes)
        return text;
    QString out = text;
    bool inside = false;
    for (QChar& c : out) {
        if (c == u'[')
            inside = true;
        else if (c == u']')
            inside = false;
        else if (inside)
            c = c.toUpper();
    }
    return out;
}

// The quote characters go too. With ";" replaced by ",", the text a;"b;c";d becomes a,,d.
QString StripQuotedReplace(const QString& text, QChar c, const QString& replacement)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (QChar ch : text) {
        if (ch == kQuote)
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == c)
            out += replacement;
        else
            out += ch;
    }
    return out;
}

// Only the start of sub has to lie outside quotes; the match may run on into a quoted part. A sub
// that begins with a double quote is never found, since that character just flips the flag. An
// empty sub gives 0.
int PosOutsideQuotes(const QString& sub, const QString& text)
{
    if (sub.isEmpty())
        return 0;
    bool quoted = false;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (view[i] == kQuote)
            quoted = !quoted;
        else if (!quoted && view[i] == sub.front() && view.mid(i).startsWith(sub))
            return toPosition(i);
    }
    return 0;
}

// The scan assumes that start lies outside quotes, because earlier characters are not looked at. A
// start below 1 counts as 1. Looking for "," from 3 in a,"b,c",d gives 8.
int PosOutsideQuoteFrom(QChar c, const QString& text, QChar quote, int start)
{
    bool quoted = false;
    for (qsizetype i = std::max(start, 1) - 1; i < text.size(); ++i) {
        if (text[i] == quote)
            quoted = !quoted;
        else if (!quoted && text[i] == c)
            return toPosition(i);
    }
    return 0;
}

int MatchingParenPos(const QString& text)
{
    bool quoted = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == kQuote) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(') {
            // Nested pairs raise the depth, and a ")" before the first "(" is ignored: in
            // ")a(b(c)d)" the result is 9. An opener that is never closed gives 0.
            ++depth;
        } else if (c == u')' && depth > 0) {
            if (--depth == 0)
                return toPosition(i);
        }
    }
    return 0;
}

// Scans outwards from both ends of the range, stepping over complete pairs. In "a(b(c)d)e" the "d"
// at 7 is inside: going left, the pair around "c" cancels out and the "(" at 2 is unmatched; going
// right, the ")" at 8 is. Quotes have no effect here. The same character as opener and closer
// always gives false.
bool IsInsidePair(const QString& text, int start, int end, QChar opening, QChar closing)
{
    if (!text.contains(opening) || !text.contains(closing))
        return false;
    const qsizetype n = text.size();
    bool openerFound = false;
    int depth = 0;
    for (qsizetype i = std::min<qsizetype>(start - 1, n); i >= 1; --i) {
        const QChar c = text[i - 1];
        if (c == closing) {
            ++depth;
        } else if (c == opening) {
            if (depth == 0) {
                openerFound = true;
                break;
            }
            --depth;
        }
    }
    if (!openerFound)
        return false;
    depth = 0;
    for (qsizetype i = std::max(end + 1, 1); i <= n; ++i) {
        const QChar c = text[i - 1];
        if (c == opening) {
            ++depth;
        } else if (c == closing) {
            if (depth == 0)
                return true;
            --depth;
        }
    }
    return false;
}

int CountCharOutsideQuotes(const QString& text, QChar c)
{
    bool quoted = false;
    int count = 0;
    for (QChar ch : text) {
        if (ch == kQuote)
            quoted = !quoted;
        else if (!quoted && ch == c)
            ++count;
    }
    return count;
}

int CountTopLevelChar(const QString& text, QChar c)
{
    // Opener and closer of a kind share an index, which is also their index in depth.
    static constexpr char16_t kOpeners[] = u"([{<";
    static constexpr char16_t kClosers[] = u")]}>";
    int depth[4] = {0, 0, 0, 0};
    bool quoted = false;
    int count = 0;
    for (QChar ch : text) {
        if (ch == kQuote) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // Tested before the depths change, so if c is itself an opener, a top-level one counts,
        // while its matching closer does not. Counting commas in "a,(b,c),d" gives 2.
        if (ch == c && std::all_of(std::begin(depth), std::end(depth), [](int d) { return d == 0; }))
            ++count;
        for (int k = 0; k < 4; ++k) {
            // Each kind has its own depth. A closer without an opener takes it below zero, and
            // nothing is counted until an opener of that kind brings it back to zero.
            if (ch == kOpeners[k])
                ++depth[k];
            else if (ch == kClosers[k])
                --depth[k];
        }
    }
    return count;
}

// Swaps characters one for one, so the length and all positions stay the same. The double quote
// itself cannot be replaced.
QString ReplaceOutsideQuotes(const QString& text, QChar from, QChar to)
{
    QString result = text;
    bool quoted = false;
    for (QChar& c : result) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == from)
            c = to;
    }
    return result;
}
