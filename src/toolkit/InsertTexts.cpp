/*
 * Builds pieces of deck script as plain strings from values the caller passes in; nothing is kept
 * between calls. Names taken from to-do entries by MissingLabelNames fit MissingLabelLines, which
 * adds the brackets again. The largest part rewrites a whole script in one pass, where
 * THtmlConversion hands the font settings of a FONT line on to the TEXT lines below it, and the
 * first of those TEXT lines in turn completes the font's output lines with its alignments.
 */
#include "toolkit/InsertTexts.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Items of a line split at the commas outside double quotes.
QStringList SplitUnquotedCommas(const QString& text)
{
    // The quotes stay in the items, so 1,"a,b",0 gives the three items 1 and "a,b" and 0. The last
    // item is appended after the loop even when empty, so the result has at least one item and
    // items[0] exists for empty text. A quote left open takes the rest of the line into one item.
    QStringList items;
    QString current;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            items.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items.append(current);
    return items;
}

// The fallback stands in only for an item beyond the end of the list; an item that is present but
// empty is returned empty.
QString ItemOr(const QStringList& items, qsizetype index, const QString& fallback)
{
    return index < items.size() ? items[index] : fallback;
}

QString QuotedText(const QString& text)
{
    return IsQuoted(text) ? text : QuoteIfNeeded(text);
}

// The state the conversion carries from a FONT line to the TEXT lines after it.
struct THtmlConversion {
    // Numbers the tags font1, font2 and so on, starting afresh with each conversion.
    int FontCount = 0;
    QString Tag;
    // Stays in force through later FONT lines that have no fifth item.
    QString Background;
    bool Vertical = false, Fit = false, Transparent = false;
    // Both are indexes into the output list, or -1 when nothing waits. They are set and cleared
    // together and stay valid because the output only grows at its end.
    qsizetype PendingFontLine = -1;    // the HTMLFONT line awaiting an alignment
    qsizetype PendingMarginsLine = -1; // and its HTMLMARGINS line
    QString Horizontal, VerticalAlign; // the last known alignments
};

// The style letters of a font, in their order.
QString StyleLetters(bool bold, bool italic, bool underline, bool strikeOut)
{
    QString letters;
    if (bold)
        letters += u'B';
    if (italic)
        letters += u'I';
    if (underline)
        letters += u'U';
    if (strikeOut)
        letters += u'S';
    return letters;
}

// Blanks and case do not matter, and the word-wrap forms fold into three vertical values, WORDWRAP
// becoming TOP. An unknown word changes nothing, so the alignment of an earlier TEXT line stays in
// force.
void ReadAlignments(THtmlConversion& state, const QString& horizontal, const QString& vertical)
{
    const QString h = horizontal.trimmed().toUpper();
    if (h == QLatin1String("LEFT") || h == QLatin1String("CENTER") || h == QLatin1String("RIGHT"))
        state.Horizontal = h;
    const QString v = vertical.trimmed().toUpper();
    if (v == QLatin1String("TOP") || v == QLatin1String("WORDWRAP") || v == QLatin1String("WWTOP"))
        state.VerticalAlign = QStringLiteral("TOP");
    else if (v == QLatin1String("CENTER") || v == QLatin1String("WWCENTER"))
        state.VerticalAlign = QStringLiteral("CENTER");
    else if (v == QLatin1String("BOTTOM") || v == QLatin1String("WWBOTTOM"))
        state.VerticalAlign = QStringLiteral("BOTTOM");
}

} // namespace

QString FontLine(const TFontChoice& font, int htmlCounter)
{
    // A font without styles leaves this item empty, as in "Arial",12,,#000000, so the colour keeps
    // its place as the fourth item.
    const QString style = StyleLetters(font.Bold, font.Italic, font.Underline, font.StrikeOut);
    const QString start = htmlCounter > 0 ? QStringLiteral("HTMLFONT=font%1,").arg(htmlCounter) : QStringLiteral("FONT=");
    return start + u'"' + font.Family + u'"' + u',' + QString::number(font.PointSize) + u',' + style + u',' +
           ColorToHex(font.Colour);
}

QString ChosenFileName(const QString& path, const QString& deckFolder)
{
    const QFileInfo file(path);
    // Both paths are made absolute and cleaned, so a trailing slash or a ".." does not hide a
    // match. The empty test comes first because QDir takes an empty path as the current folder. A
    // file in a subfolder of the deck keeps its full path.
    if (!deckFolder.isEmpty() && QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QDir(deckFolder).absolutePath()))
        return file.fileName();
    return file.absoluteFilePath();
}

QString IconKeyLines(const QString& labelValue, int keyLength)
{
    // A step of 0 would keep the inner loop below at the same place for ever.
    keyLength = std::max(1, keyLength);
    QStringList keys;
    const TStringListD items = SplitParams(labelValue);
    for (int i = 0; i < items.Count(); ++i) {
        const QString& item = items[i];
        for (qsizetype at = 0; at < item.size(); at += keyLength) {
            // The text is cut before it is trimmed, so blanks count towards keyLength; with length
            // 2, ABCDE gives AB, CD and E. Pieces of blanks alone are dropped, and of keys
            // differing only in case the first spelling stays.
            const QString key = item.mid(at, keyLength).trimmed();
            const bool seen = std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) {
                return k.compare(key, Qt::CaseInsensitive) == 0;
            });
            if (!key.isEmpty() && !seen)
                keys.append(key);
        }
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString lines;
    for (const QString& key : keys)
        lines += QStringLiteral("ICON=,") + key + u',' + key + QStringLiteral(".png\n");
    return lines;
}

QString HtmlImageLines(const QString& labelValue, const QString& opening, const QString& closing,
                       const QString& width, const QString& height, const QString& flags)
{
    QString value = labelValue;
    QString lines;
    // With both delimiters empty the search would match at 0 each time and remove nothing, so the
    // loop would not end.
    if (opening.isEmpty() || closing.isEmpty())
        return lines;
    while (true) {
        const qsizetype open = value.indexOf(opening);
        if (open < 0)
            break;
        const qsizetype keyStart = open + opening.size();
        const qsizetype close = value.indexOf(closing, keyStart);
        // An opening delimiter without a closing one ends the search, and the lines found so far
        // are returned.
        if (close < 0)
            break;
        const QString key = value.mid(keyStart, close - keyStart);
        lines += QStringLiteral("HTMLIMAGE=,") + opening + key + closing + u',' + key + QStringLiteral(".png,") + width +
                 u',' + height + u',' + flags + u'\n';
        // Every use of the key goes, so each key comes once and the loop ends.
        value.remove(opening + key + closing, Qt::CaseInsensitive);
    }
    return lines;
}

QString FolderLabelText(const QString& folderName, const QStringList& paths)
{
    const QString name = folderName.isEmpty() ? QStringLiteral("folder") : folderName;
    QString text = QStringLiteral("{[") + name + QStringLiteral("]=\"\n");
    // Each path but the last ends with "|" and a line break; the last one closes the quote and the
    // brace.
    for (qsizetype i = 0; i < paths.size(); ++i)
        text += paths[i] + (i + 1 < paths.size() ? QStringLiteral("|\n") : QStringLiteral("\"}"));
    return text;
}

QString LoremIpsumText()
{
    return QStringLiteral(
        "\"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
        "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
        "ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu "
        "fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt "
        "mollit anim id est laborum.\"");
}

QString MissingLabelLines(const QStringList& names)
{
    QString lines;
    for (const QString& name : names) {
        // The name comes without brackets and is lower-cased on both sides: ART gives
        // [art]=art1|art2 and so on up to art10.
        const QString lower = name.toLower();
        QStringList values;
        for (int i = 1; i <= 10; ++i)
            values.append(lower + QString::number(i));
        lines += u'[' + lower + QStringLiteral("]=") + values.join(u'|') + u'\n';
    }
    return lines;
}

QStringList MissingLabelNames(const QStringList& todoEntries)
{
    static const QLatin1String kPrefix("Missing: [");
    QStringList names;
    for (const QString& entry : todoEntries) {
        if (!entry.startsWith(kPrefix) || !entry.endsWith(u']'))
            continue;
        // The prefix is 10 characters long, so "Missing: [ART]" with its 14 gives 14 - 10 - 1 = 3
        // characters, ART. The prefix ends in "[", so an entry that passed both tests is longer
        // than it and the length cannot go negative.
        const QString name = entry.mid(kPrefix.size(), entry.size() - kPrefix.size() - 1);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString MissingFontLines(const QStringList& names)
{
    QString lines;
    for (const QString& name : names)
        lines += QStringLiteral("FONTCHANGE=") + name + QStringLiteral(",Arial\n");
    return lines;
}

QString ConvertTextToHtml(const QString& script)
{
    QStringList out;
    THtmlConversion state;
    // Splitting and joining at the same character keeps empty lines and a final line break as they
    // were.
    for (const QString& line : script.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        const QString name = equals < 0 ? QString() : line.left(equals).trimmed().toUpper();
        const QStringList items = equals < 0 ? QStringList() : SplitUnquotedCommas(line.mid(equals + 1));
        // A FONT line with fewer than four items falls through and is copied unchanged.
        if (name == QLatin1String("FONT") && items.size() >= 4) {
            state.Tag = QStringLiteral("font%1").arg(++state.FontCount);
            const QString style = items[2].toUpper();
            const QString kept = StyleLetters(style.contains(u'B'), style.contains(u'I'), style.contains(u'U'),
                                              style.contains(u'S'));
            // V, F and T are left out of the HTMLFONT style and come back as the flags R, F and B
            // of the HTMLTEXT lines that follow.
            state.Vertical = style.contains(u'V');
            state.Fit = style.contains(u'F');
            state.Transparent = style.contains(u'T');
            if (items.size() >= 5)
                state.Background = items[4];
            out.append(QStringLiteral("HTMLFONT=") + state.Tag + u',' + items[0] + u',' + items[1] + u',' + kept +
                       u',' + items[3]);
            state.PendingFontLine = out.size() - 1;
            out.append(QStringLiteral("HTMLMARGINS=") + state.Tag + QStringLiteral(",0,0,0,0"));
            state.PendingMarginsLine = out.size() - 1;
            continue;
        }
        // In a framed line the third item stands for the four items 3 to 6 of the plain form,
        // which is why three items are enough here and six are needed otherwise.
        const bool framed = name == QLatin1String("TEXT") && items.size() >= 3 && IsAngled(items[2].trimmed());
        if (name != QLatin1String("TEXT") || (!framed && items.size() < 6)) {
            out.append(line);
            continue;
        }
        // Parameter positions (from 1) of the alignments, the angle and the alpha.
        const qsizetype first = framed ? 4 : 7;
        // first counts from 1 but items from 0, so a plain line has its alignments at items[6] and
        // items[7], the angle at items[8] and the alpha at items[9].
        ReadAlignments(state, ItemOr(items, first - 1, QStringLiteral("CENTER")),
                       ItemOr(items, first, QStringLiteral("CENTER")));
        const QString angle = ItemOr(items, first + 1, QStringLiteral("0"));
        const QString alpha = ItemOr(items, first + 2, QStringLiteral("100"));
        QString flags = QStringLiteral("E");
        if (state.Vertical)
            flags += u'R';
        if (state.Fit)
            flags += u'F';
        if (state.Transparent)
            flags += u'B';
        const QString background = state.Background.isEmpty() ? QStringLiteral("#FFFFFF") : state.Background;
        // After FONT=Arial,12,B,#000000 the line TEXT=1,"Hi",0,0,6,2,center,top becomes
        // HTMLTEXT=1,"Hi",0,0,6,2,#FFFFFF,0,E,100,font1.
        QString html = QStringLiteral("HTMLTEXT=") + items[0] + u',' + QuotedText(items[1]) + u',';
        html += framed ? items[2] : QStringList(items.mid(2, 4)).join(u',');
        html += u',' + background + u',' + angle + u',' + flags + u',' + alpha;
        // Text above the first converted FONT line has no tag to name, so the item is left off.
        if (!state.Tag.isEmpty())
            html += u',' + state.Tag;
        out.append(html);
        // Only the first TEXT line after a font supplies its alignments; without the reset below,
        // each later one would append another pair.
        if (state.PendingFontLine >= 0) {
            out[state.PendingFontLine] += u',' + state.Horizontal;
            out[state.PendingMarginsLine] += u',' + state.VerticalAlign;
            state.PendingFontLine = state.PendingMarginsLine = -1;
        }
    }
    return out.join(u'\n');
}
