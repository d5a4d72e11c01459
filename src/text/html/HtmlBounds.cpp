/*
 * Walks an HTML text once, tag by tag, without building a tree, and refuses it as soon as a bound
 * is passed. The walk keeps a stack of open element names: a start tag first closes what it
 * implies closed and is then pushed, a closing tag pops back to its element, and the depths are
 * checked after each push. Separately, one process-wide time limit is kept here for the layouts
 * and for the message about a late one.
 */
#include "text/html/HtmlBounds.h"

#include <QStringList>

#include <atomic>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kDefaultTimeLimitMs = 30 * 1000;
// Atomic, so one thread can set the limit while another reads it.
std::atomic<int> gTimeLimitMs{kDefaultTimeLimitMs};

// The comparison is exact, so names must come in lower case, as toLower() in the walk leaves them.
bool IsOneOf(QStringView name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

bool IsVoid(QStringView name)
{
    return IsOneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                          "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content is text up to their own closing tag.
bool IsRawText(QStringView name)
{
    return IsOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':' || c == u'_';
}

// The open elements, innermost last, with the count of open tables.
class TOpenElements {
public:
    int Depth() const { return int(m_names.size()); }
    int Tables() const { return m_tables; }

    void Push(const QString& name)
    {
        m_names.push_back(name);
        if (name == QLatin1String("table"))
            ++m_tables;
    }

    // Closes the innermost element of one of the names and all above it,
    // unless a boundary element comes first; false when none was open.
    bool CloseTo(std::initializer_list<const char*> names, std::initializer_list<const char*> boundaries = {})
    {
        // Each open element is tested against the names before the boundaries, from the innermost
        // outwards. With ul, li, ul open, a new li meets the inner ul first, and the outer li
        // stays open.
        for (qsizetype i = qsizetype(m_names.size()) - 1; i >= 0; --i) {
            const QString& open = m_names[size_t(i)];
            if (IsOneOf(open, names)) {
                PopTo(i);
                return true;
            }
            if (IsOneOf(open, boundaries))
                return false;
        }
        return false;
    }

    // Knows no boundaries: with table, tr, td, b open, "</table>" pops all four. A closing tag
    // that matches nothing open changes nothing.
    void Close(const QString& name)
    {
        for (qsizetype i = qsizetype(m_names.size()) - 1; i >= 0; --i)
            if (m_names[size_t(i)] == name) {
                PopTo(i);
                return;
            }
    }

private:
    // Removes the element at index too. Every removal goes through here, which keeps the table
    // count equal to the tables on the stack.
    void PopTo(qsizetype index)
    {
        while (qsizetype(m_names.size()) > index) {
            if (m_names.back() == QLatin1String("table"))
                --m_tables;
            m_names.pop_back();
        }
    }

    std::vector<QString> m_names;
    int m_tables = 0;
};

// A start tag closes the element of its kind that is still open, as the
// parser's implied end tags do.
void CloseImplied(TOpenElements& open, const QString& name)
{
    if (name == QLatin1String("li"))
        open.CloseTo({"li"}, {"ul", "ol", "menu", "table"});
    else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
        open.CloseTo({"dt", "dd"}, {"dl", "table"});
    else if (name == QLatin1String("p"))
        open.CloseTo({"p"}, {"button", "table", "td", "th", "li", "div"});
    else if (name == QLatin1String("tr"))
        open.CloseTo({"tr"}, {"table"});
    else if (name == QLatin1String("td") || name == QLatin1String("th"))
        open.CloseTo({"td", "th"}, {"tr", "table"});
    else if (name == QLatin1String("option"))
        open.CloseTo({"option"}, {"select"});
    else if (IsOneOf(name, {"thead", "tbody", "tfoot"}))
        open.CloseTo({"thead", "tbody", "tfoot"}, {"table"});
}

// The index after the ">" that ends the tag starting at from, quotes of
// attribute values skipped; the text's end when none.
qsizetype TagEnd(const QString& html, qsizetype from)
{
    // Null outside quotes, else the quote character waited for: in title="it's > 3" neither the
    // apostrophe nor the ">" ends anything.
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

} // namespace

QString HtmlDocumentRefusal(const QString& html)
{
    if (html.size() > kMaxHtmlChars)
        return QStringLiteral("HTML text of more than %1 characters (%2)").arg(kMaxHtmlChars).arg(html.size());
    TOpenElements open;
    int elements = 0;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        const QChar next = html[lt + 1];
        if (next == u'!' || next == u'?') {
            if (html.mid(lt, 4) == QLatin1String("<!--")) {
                // An unclosed comment takes the rest of the text, so the walk ends there.
                const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
                i = end < 0 ? n : end + 3;
            } else {
                i = TagEnd(html, lt + 2);
            }
            continue;
        }
        const bool closing = next == u'/';
        const qsizetype nameStart = lt + (closing ? 2 : 1);
        if (nameStart >= n || !IsNameStart(html[nameStart])) {
            i = lt + 1; // a "<" of the text
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && IsNameChar(html[nameEnd]))
            ++nameEnd;
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const qsizetype end = TagEnd(html, nameEnd);
        i = end;
        if (closing) {
            open.Close(name);
            continue;
        }
        // Void and raw-text elements count here too, though they are never pushed. The 100000th
        // start tag still passes; the next is refused.
        if (++elements > kMaxHtmlElements)
            return QStringLiteral("HTML of more than %1 elements").arg(kMaxHtmlElements);
        if (IsRawText(name)) {
            // The walk resumes at the closing tag itself, which finds nothing to close because
            // raw-text elements are not pushed. Without the jump, a "<b>" inside a script's string
            // would count as an element.
            const qsizetype close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
            continue;
        }
        const bool selfClosing = end >= 2 && html[end - 1] == u'>' && html[end - 2] == u'/';
        if (IsVoid(name) || selfClosing)
            continue;
        // Must come before the push, or siblings would pile up as nesting: with table, tr, td
        // open, a second td pops the first and the depth stays 3.
        CloseImplied(open, name);
        open.Push(name);
        // Only a push can raise either count, so checking here is enough. Eight open tables pass
        // and the ninth is refused.
        if (open.Tables() > kMaxHtmlTableDepth)
            return QStringLiteral("HTML tables nested deeper than %1").arg(kMaxHtmlTableDepth);
        if (open.Depth() > kMaxHtmlDepth)
            return QStringLiteral("HTML nested deeper than %1 elements").arg(kMaxHtmlDepth);
    }
    return QString();
}

void SetHtmlLayoutTimeLimit(int ms)
{
    gTimeLimitMs = ms > 0 ? ms : kDefaultTimeLimitMs;
}

int HtmlLayoutTimeLimitMs()
{
    return gTimeLimitMs.load();
}

QString HtmlLayoutLateMessage()
{
    // Reads the limit in force now, not the one the late layout began with; the default gives
    // 30000 ms.
    return QStringLiteral("The HTML layout took longer than %1 ms and was stopped").arg(HtmlLayoutTimeLimitMs());
}
