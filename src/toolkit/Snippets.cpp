/*
 * Reads a text of keyed snippets into two banks of 26, one for lower-case and one for upper-case
 * keys, and finds them again by key, button caption or position. Parse fills the banks, and the
 * const lookups hand out references, pointers or button lists drawn from them. Separately,
 * TSnippetCounters numbers the placeholders in a snippet's text and keeps its counts from one
 * Expand call to the next. The remaining functions wrap a text in the markup of a forum or chat,
 * or put it into a mailto address.
 */
#include "toolkit/Snippets.h"

#include <QUrl>

#include <algorithm>

namespace {

// ForKey returns a reference, so its answer for a key that is no letter needs an object that
// outlives the call.
const TSnippet kNoSnippet;

QStringList SnippetFileLines(const QString& text)
{
    // Splitting at the line feed and then dropping one carriage return accepts both kinds of line
    // ending.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The editor's lines of a text: a final line break ends the last line
// instead of starting an empty one.
QStringList EditorLines(const QString& text)
{
    QStringList lines = SnippetFileLines(text);
    // The size test keeps at least one line even for an empty text; CopyForBgdf and CopyForDiscord
    // rely on that when they call first() and last().
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinWithCrLf(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

} // namespace

TSnippetBanks TSnippetBanks::Parse(const QString& fileText)
{
    TSnippetBanks banks;
    TSnippet* current = nullptr;
    int position = 0;
    for (const QString& line : EditorLines(fileText)) {
        const qsizetype colon = line.indexOf(u':');
        // A colon anywhere after the first character starts a new entry, so a continuation line
        // can hold one only as its first character. Lines before the first entry are dropped.
        if (colon >= 1) {
            ++position;
            const QChar key = line[0];
            TSnippet* entry = nullptr;
            if (key >= u'A' && key <= u'Z')
                entry = &banks.m_upper[key.unicode() - u'A'];
            else if (key >= u'a' && key <= u'z')
                entry = &banks.m_lower[key.unicode() - u'a'];
            // "tTEXT:FONT=Arial" is stored under t with caption "TEXT" and text "FONT=Arial". A
            // repeated key replaces the earlier text, caption and position.
            if (entry) { // another first character uses up a position only
                *entry = {line.mid(colon + 1), line.mid(1, colon - 1), position};
                current = entry;
            }
        } else if (current) {
            // Snippet lines end with the editor's line break.
            current->Text += u'\n' + line;
        }
    }
    return banks;
}

QString TSnippetBanks::DefaultFileText()
{
    return QStringLiteral("lLINK:LINK=data.xlsx\r\n"
                          "tTEXT:FONT=Arial,12,,#000000\r\n"
                          "TEXT=1-{(text)},[text],0,0,100%,100%\r\n"
                          "hHTMLTEXT:HTMLFONT=font_#COUNTER1#_,Arial,12,,#000000\r\n"
                          "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font_#COUNTER1#_\r\n"
                          "pIMAGE:IMAGE=1-{(img)},[img],0,0,100%,100%,0,PN\r\n"
                          "iICON:ICON=,(_#COUNTERA#_),_#COUNTERA#_.png\r\n"
                          "IICONS:ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN\r\n");
}

const TSnippet& TSnippetBanks::ForKey(QChar key) const
{
    if (key >= u'A' && key <= u'Z')
        return m_upper[key.unicode() - u'A'];
    if (key >= u'a' && key <= u'z')
        return m_lower[key.unicode() - u'a'];
    return kNoSnippet;
}

const TSnippet* TSnippetBanks::ForButton(const QString& caption) const
{
    // The search does not stop at a match, so the last one wins and an upper-case key takes
    // precedence over a lower-case one. The pointer leads into this object's banks, and is null
    // without a match.
    const TSnippet* found = nullptr;
    const auto search = [&](const std::array<TSnippet, 26>& bank, char16_t first) {
        for (int i = 0; i < 26; ++i)
            if (bank[i].Caption == caption || caption == QString(QChar(char16_t(first + i))))
                found = &bank[i];
    };
    search(m_lower, u'a');
    search(m_upper, u'A');
    return found;
}

QList<QPair<int, QString>> TSnippetBanks::PanelButtons(int maxPosition) const
{
    QList<QPair<int, QString>> buttons;
    const auto collect = [&](const std::array<TSnippet, 26>& bank, char16_t first) {
        for (int i = 0; i < 26; ++i)
            if (bank[i].Position >= 1 && bank[i].Position <= maxPosition)
                buttons.append({bank[i].Position, bank[i].Caption.isEmpty() ? QString(QChar(char16_t(first + i)))
                                                                            : bank[i].Caption});
    };
    collect(m_lower, u'a');
    collect(m_upper, u'A');
    // Parse gives each entry its own position, so an unstable sort cannot shuffle equal ones.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return buttons;
}

QString TSnippetCounters::Expand(const QString& text)
{
    static const char* const kPlaceholders[6] = {"_#COUNTER1#_", "_#COUNTER2#_", "_#COUNTER3#_",
                                                 "_#COUNTERA#_", "_#COUNTERB#_", "_#COUNTERC#_"};
    QString result = text;
    for (int i = 0; i < 6; ++i) {
        const QLatin1StringView placeholder(kPlaceholders[i]);
        if (!result.contains(placeholder)) // only as written, in upper case
            continue;
        // The counter moves once per call, not per occurrence, so that all uses within one snippet
        // agree: on the first call both "font_#COUNTER1#_" in the default h snippet become
        // "font1".
        const int value = ++m_values[size_t(i)];
        // The first three counters are written as numbers, the others as letters, 1 being "A".
        const QString written = i < 3 ? QString::number(value) : QString(QChar(char16_t(64 + value)));
        // Once the upper-case form has been found, other spellings of the same placeholder are
        // replaced along with it.
        result.replace(placeholder, written, Qt::CaseInsensitive);
    }
    return result;
}

QString CopyForBgg(const QString& text, quint32 colorBgr)
{
    // Red sits in the lowest byte of colorBgr, so the outer bytes trade places: 0x112233 becomes
    // 332211. The padding below keeps leading zeros, as in 00FF00.
    const quint32 rgb = ((colorBgr & 0xFF) << 16) | (colorBgr & 0xFF00) | ((colorBgr >> 16) & 0xFF);
    QString result = QStringLiteral("[c][COLOR=#") +
                     QString::number(rgb, 16).rightJustified(6, u'0').toUpper() + QStringLiteral("]") + text + QStringLiteral("[/COLOR][/c]");
    // Escaping after assembly is possible because the wrapper's own tags use square brackets only.
    result.replace(u'<', QLatin1String("&lt;"));
    result.replace(u'>', QLatin1String("&gt;"));
    return result;
}

QString CopyForReddit(const QString& text)
{
    // Four leading blanks make a line part of a Markdown code block; empty lines get them too.
    QStringList lines = EditorLines(text);
    for (QString& line : lines)
        line.prepend(QLatin1String("    "));
    return JoinWithCrLf(lines);
}

QString CopyForBgdf(const QString& text)
{
    QStringList lines = EditorLines(text);
    // For a text of one line, first() and last() are the same line, which then carries both the
    // opening and the closing tags.
    lines.first().prepend(QLatin1String("[color=blue][size=12pt][font=courier]"));
    lines.last().append(QLatin1String("[/font][/size][/color]"));
    return JoinWithCrLf(lines);
}

QString CopyForDiscord(const QString& text)
{
    QStringList lines = EditorLines(text);
    lines.first().prepend(QLatin1String("```"));
    lines.last().append(QLatin1String("```"));
    return JoinWithCrLf(lines);
}

QString MailAddressWithScript(const QString& mailbox, const QStringList& scriptLines,
                              const QStringList& workingLines)
{
    static const QLatin1StringView kLineBreak("%0D%0A");
    const QString separator = QString(20, u'=') + kLineBreak;
    QString body = QStringLiteral("Hi Kelv, I have a question:") + kLineBreak + kLineBreak + kLineBreak + kLineBreak;
    const auto addLines = [&](const QStringList& lines) {
        body += separator;
        // Encoding each line keeps characters such as "&" and "#" from ending the body early. The
        // line break is already encoded and is added afterwards, or its "%" would be encoded
        // again.
        for (const QString& line : lines)
            body += QString::fromLatin1(QUrl::toPercentEncoding(line)) + kLineBreak;
    };
    addLines(scriptLines);
    if (!workingLines.isEmpty())
        addLines(workingLines);
    // Only the blanks of the fixed greeting are left to replace here, as those in the script lines
    // are encoded already.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(mailbox, "@")) +
           QStringLiteral("?subject=Question%20about%20Quillor&body=") +
           QString(body).replace(u' ', QLatin1String("%20"));
}
