/*
 * Edits label lines, tab-separated rows and single strings for deck scripts. Most functions return
 * a new string, while DropTrailingRuns and ReflowTabRows change the list they are given. The label
 * functions take text apart into lines, then into a name and its "|" values, and treat the value
 * at index k as belonging to card k + 1; the filter puts the lines together again the same way,
 * and the comparison returns card numbers instead.
 */
#include "toolkit/LabelLists.h"

#include "toolkit/CardRange.h"
#include "toolkit/EscapeCodes.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QChar kTab(QLatin1Char('\t'));
const QChar kBar(QLatin1Char('|'));

// No worksheet is wider; padding beyond it only wastes memory.
constexpr int kMaxColumns = 16384;
// Longest text a fixed-field edit pads to.
constexpr qint64 kMaxFixedText = qint64(1) << 24;

// Label values: "|" lists as the label passes split them (quotes are plain
// characters there), so a label without values has none.
QStringList labelValues(const QString& values)
{
    TStringListD list;
    list.SetDelimiter(kBar);
    list.SetDelimitedText(values);
    return list.ToStringList();
}

QString joinLabelValues(const QStringList& values)
{
    // The lossless join writes "|" items as they are; the plain one would wrap
    // values holding a double quote in further quotes.
    TStringListD list(values);
    list.SetDelimiter(kBar);
    return list.GetDelimitedTextLossless();
}

struct LabelLine {
    // The text before the first "=", untrimmed and with any brackets it has.
    QString name;
    QStringList values;
};

bool splitLabelLine(const QString& line, LabelLine& out)
{
    // Only the first "=" separates, so values may contain more of them.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    out.name = line.left(eq);
    out.values = labelValues(line.mid(eq + 1));
    return true;
}

QStringList lines(const QString& text)
{
    TStringListD list;
    list.SetText(text);
    return list.ToStringList();
}

QString joinLines(const QStringList& items)
{
    return TStringListD(items).Text();
}

} // namespace

QString ColumnValues(const TStringListD& rows, int column, int limit, QChar delimiter)
{
    QString result;
    // Row 0 is passed over and limit is exclusive: 3 reads rows 1 and 2, while -1 reads to the
    // end.
    for (int r = 1; r < rows.Count() && (limit == -1 || r < limit); ++r) {
        const QStringList items = SplitStandardDelimited(rows[r], delimiter);
        // A row too short for the column adds neither a value nor a bar.
        if (column < 0 || column >= items.size())
            continue;
        if (r != 1)
            result += kBar;
        result += items[column];
    }
    return result;
}

int DropTrailingRuns(TStringListD& list, QChar character)
{
    while (!list.IsEmpty()) {
        const QString& last = list[list.Count() - 1];
        // any_of is false for an empty string, so empty items at the end are dropped along with
        // those made up of the character alone.
        if (std::any_of(last.begin(), last.end(), [&](QChar c) { return c != character; }))
            break;
        list.Delete(list.Count() - 1);
    }
    return list.Count();
}

void ReflowTabRows(TStringListD& list, int columns)
{
    // All rows below the header are joined into one run of cells and cut again at the header's
    // width. With a three-cell header, columns 0 and two rows of two cells, the four cells become
    // a row of three and a row of one.
    if (list.Count() <= 1)
        return;
    const QString header = list[0];
    const int padTo = std::min(columns, kMaxColumns);
    QString joined;
    for (int i = 1; i < list.Count(); ++i) {
        QString item = list[i];
        while (item.endsWith(kTab))
            item.chop(1);
        if (i > 1)
            joined += kTab;
        joined += item;
        // Counted after the trailing tabs went, so that every row brings the
        // same number of cells and the regrouping does not shift.
        if (columns != 0) {
            // A row with n tabs has n + 1 cells. With columns 3, a row of two cells gets one more
            // tab, and the joining tab then starts the next row at the fourth cell. Wider rows are
            // not cut, and columns 0 turns the padding off.
            const int cells = int(item.count(kTab)) + 1;
            if (padTo > cells)
                joined += QString(padTo - cells, kTab);
        }
    }

    TStringListD split;
    split.SetDelimiter(kTab);
    split.SetDelimitedText(header);
    const int width = split.Count();
    split.SetDelimitedText(joined);
    const QStringList cells = split.ToStringList();

    list.Clear();
    list.Add(header);
    // A header without cells gives no row width: the cells stay one row.
    const int step = width > 0 ? width : int(std::max<qsizetype>(cells.size(), 1));
    for (qsizetype first = 0; first < cells.size(); first += step)
        list.Add(cells.mid(first, step).join(kTab));
}

QString TrailingBlanksToCodes(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    // 32 is the character code of a blank, so "ab" with two blanks after it becomes ab\32\\32\.
    // Blanks inside the text stay, and a trailing tab ends the run.
    return text.left(end) + QStringLiteral("\\32\\").repeated(text.size() - end);
}

QString SplitAtWidth(const QString& text, const QString& separator, const QString& codeSet, bool atSeparator,
                     int width)
{
    // Text and separator are decoded before cutting, so the width counts decoded characters and a
    // cut cannot fall inside a code.
    QString rest = UnescapeSetCodes(text, codeSet, true, true);
    const QString sep = UnescapeSetCodes(separator, codeSet, true, true);
    // An empty separator separates nothing; a width below 1 cuts single characters.
    const qsizetype w = std::max(width, 1);
    const bool hasSep = !sep.isEmpty();
    QStringList lines;
    while (!rest.isEmpty()) {
        qsizetype cut = -1;
        // Finds the last separator starting within the first w characters. With a blank as
        // separator and width 4, "ab cd ef" gives ab|cd|ef; without atSeparator it gives "ab c|d
        // ef".
        if (atSeparator && hasSep && rest.size() > w)
            cut = rest.lastIndexOf(sep, w - 1);
        // A separator that is exactly at the last place of the line is used as the cut even when
        // atSeparator is off.
        if (cut < 0 && hasSep && QStringView(rest).mid(w - 1, sep.size()) == sep)
            cut = w - 1;
        if (cut >= 0) {
            lines.append(rest.left(cut));
            // The separator itself is dropped. Since it is not empty here and w is at least 1 in
            // the other branch, each round shortens rest and the loop ends.
            rest.remove(0, cut + sep.size());
        } else {
            lines.append(rest.left(w));
            rest.remove(0, w);
        }
    }
    // Each line is encoded on its own: a "|" of the code set must not swallow
    // the line breaks.
    for (QString& line : lines)
        line = EscapeCodes(line, codeSet, true, true);
    return lines.join(kBar);
}

QString WideToHtmlEntities(const QString& text)
{
    QString result;
    result.reserve(text.size());
    auto entity = [&](char32_t code, int digits) {
        result += QStringLiteral("&#x") + QString::number(quint32(code), 16).toUpper().rightJustified(digits, u'0')
            + QLatin1Char(';');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 128) {
            // ASCII passes as it is, including "&" and "<", so markup in the text survives.
            result += c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A surrogate pair is one character and must give one entity: D83D DE00 becomes
            // &#x1F600;. The extra step keeps the low half from being written again.
            entity(QChar::surrogateToUcs4(c, text[i + 1]), 4);
            ++i;
        } else if (c.isHighSurrogate() && i + 1 == text.size()) {
            break; // half a character
        } else {
            entity(c.unicode(), 2);
        }
    }
    return result;
}

std::pair<QString, QString> SplitLettersDigits(const QString& text)
{
    const QString upper = text.toUpper();
    qsizetype i = 0;
    // Reads leading letters A to Z, then the digits right after them, and ignores the rest:
    // "ab12c" gives AB and 12, "12ab" gives an empty first part and 12.
    while (i < upper.size() && upper[i] >= u'A' && upper[i] <= u'Z')
        ++i;
    const qsizetype digitsStart = i;
    while (i < upper.size() && upper[i] >= u'0' && upper[i] <= u'9')
        ++i;
    return {upper.left(digitsStart), upper.mid(digitsStart, i - digitsStart)};
}

QString SetFixedField(const QString& text, const QString& value, QChar padChar, int width, int index)
{
    // Multiplied in 64 bits, so that a large width and index cannot overflow before the limit is
    // tested.
    const qint64 length = qint64(width) * index;
    if (index < 1 || width < 0 || length > kMaxFixedText)
        return text;
    QString result = text;
    if (result.size() < length)
        result += QString(length - result.size(), padChar);
    // Fields count from 1. For "abcd" with width 3, index 2 and "." as padding, the text grows to
    // "abcd.." and the three characters from 3 on are replaced; the value XY gives "abcXY". The
    // value is neither padded nor cut, so another length shifts the fields after it.
    const qsizetype start = qsizetype(width) * (index - 1);
    result.replace(start, width, value);
    return result;
}

QString ReplaceByTable(const QString& text, const TLabelList& labels)
{
    QString result = text;
    for (const TLabel& label : labels) {
        // An empty name would match between all characters. Labels apply in list order to the text
        // so far, so with A=B followed by B=C an "A" ends up as "C".
        if (!label.Name.isEmpty())
            result.replace(label.Name, label.Value, Qt::CaseInsensitive);
    }
    return result;
}

QString FilterLabelValues(const QString& labels, const QString& range)
{
    // No filter, or one that cannot be read: nothing is dropped.
    if (range.isEmpty() || !IsValidRange(range))
        return labels;
    QString error;
    const QStringList cards = ExpandRange(range, true, &error);
    if (!error.isEmpty())
        return labels;
    // A set, so the order and repeats of the range do not matter: 3,1 on [x]=a|b|c gives [x]=a|c.
    // Entries that are not whole numbers select nothing.
    QSet<int> kept;
    for (const QString& card : cards) {
        bool ok = false;
        const int n = card.toInt(&ok);
        if (ok)
            kept.insert(n);
    }
    QStringList out = lines(labels);
    for (QString& line : out) {
        LabelLine label;
        // Lines without "=" stay in the output unchanged.
        if (!splitLabelLine(line, label))
            continue;
        QStringList values;
        for (qsizetype k = 0; k < label.values.size(); ++k)
            if (kept.contains(int(k + 1)))
                values.append(label.values[k]);
        line = label.name + QLatin1Char('=') + joinLabelValues(values);
    }
    return joinLines(out);
}

QString ChangedCardRange(const QString& oldLabels, const QString& newLabels)
{
    // Old lines sorted by text: those starting with a name form one run.
    std::vector<std::pair<QString, QStringList>> old;
    for (const QString& line : lines(oldLabels)) {
        LabelLine label;
        if (splitLabelLine(line, label))
            old.emplace_back(line, std::move(label.values));
    }
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QSet<int> changed;
    for (const QString& line : lines(newLabels)) {
        LabelLine label;
        if (!splitLabelLine(line, label))
            continue;
        // A line that starts with the name never sorts before the name itself, so the search lands
        // at the start of the run.
        auto it = std::lower_bound(old.begin(), old.end(), label.name,
                                   [](const auto& entry, const QString& name) { return entry.first < name; });
        for (; it != old.end() && it->first.startsWith(label.name); ++it) {
            const QStringList& before = it->second;
            for (qsizetype k = 0; k < label.values.size(); ++k) {
                // A shorter old list repeats: with a|b before and a|b|a|c now, card 3 is compared
                // with a and card 4 with b, so only card 4 has changed. The empty test also keeps
                // the remainder from dividing by zero.
                if (before.isEmpty() || label.values[k] != before[k % before.size()])
                    changed.insert(int(k + 1));
            }
        }
    }
    QList<int> cards(changed.begin(), changed.end());
    // The set has no order of its own, and sorting must come before the conversion to text, where
    // 10 would precede 2.
    std::sort(cards.begin(), cards.end());
    QStringList texts;
    texts.reserve(cards.size());
    for (int card : cards)
        texts.append(QString::number(card));
    return CompactRange(JoinWithCommas(texts));
}
