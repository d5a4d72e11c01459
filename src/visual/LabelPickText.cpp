/*
 * Builds texts from label values, whose items are parted by "|": memo text, a caption with a
 * count, a SEQUENCE block, and ICON and HTMLIMAGE lines. Each function works on its arguments
 * alone and returns new text. Script lines end with the same carriage return and line feed pair.
 */
#include "visual/LabelPickText.h"

#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

QString LabelMemoText(const QString& value, bool asList)
{
    if (asList) {
        // The list form is not cut to the limit; only the plain form is.
        QString lines = value;
        return lines.replace(QLatin1Char('|'), QLatin1Char('\n'));
    }
    return value.size() > kLabelMemoLimit ? value.left(kLabelMemoLimit) + QStringLiteral("(...)") : value;
}

QString LabelCaptionWithCount(const QString& caption, const QString& value)
{
    // "Names (3)" with the value "a|b" becomes "Names (2)". The old count is cut off first, so
    // repeated calls do not pile up counts; an empty value counts as one item.
    const qsizetype open = caption.indexOf(QStringLiteral(" ("));
    return (open < 0 ? caption : caption.left(open)) + QStringLiteral(" (")
        + QString::number(value.count(QLatin1Char('|')) + 1) + QLatin1Char(')');
}

QString LabelSequenceBlock(const QList<QPair<QString, QString>>& labels)
{
    if (labels.isEmpty())
        return QString();
    QStringList names;
    QList<QStringList> values;
    qsizetype longest = 0;
    qsizetype most = 0;
    for (const auto& [name, value] : labels) {
        names.append(Unbracket(name));
        values.append(SplitParams(value).ToStringList());
        longest = qMax(longest, names.constLast().size());
        most = qMax(most, values.constLast().size());
    }
    QString block;
    if (labels.size() == 1) {
        block = QStringLiteral("SEQUENCE=") + names.constFirst() + kLineEnd;
        for (const QString& value : values.constFirst())
            block += value + kLineEnd;
    } else {
        block = QStringLiteral("SEQUENCE") + kLineEnd;
        for (qsizetype n = 0; n < most; ++n) {
            // Each round writes one row per name, padded so that the bars line up. Shorter lists
            // start again: with 3 and 2 values, the third round takes the third value of the first
            // list and the first of the second (2 % 2 = 0).
            for (qsizetype i = 0; i < names.size(); ++i)
                block += names.at(i).leftJustified(longest, QLatin1Char(' ')) + QLatin1Char('|')
                    + values.at(i).at(n % values.at(i).size()) + kLineEnd;
            block += kLineEnd;
        }
    }
    return block + QStringLiteral("ENDSEQUENCE") + kLineEnd;
}

QString IconLinesOfValue(const QString& value, const QString& keyLength)
{
    bool ok = false;
    int length = keyLength.trimmed().toInt(&ok);
    if (!ok || length < 1)
        length = 1;
    QStringList keys;
    // With length 2, "ABCDE" gives AB, CD and E. A repeated key keeps the spelling met first.
    for (const QString& item : SplitParams(value).ToStringList())
        for (qsizetype at = 0; at < item.size(); at += length) {
            const QString key = item.mid(at, length).trimmed();
            if (!key.isEmpty() && !keys.contains(key, Qt::CaseInsensitive))
                keys.append(key);
        }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString lines;
    for (const QString& key : keys)
        lines += QStringLiteral("ICON=,") + key + QLatin1Char(',') + key + QStringLiteral(".png") + kLineEnd;
    return lines;
}

QString HtmlImageLinesOfValue(const QString& value, const QString& open, const QString& close, const QString& width,
                              const QString& height, const QString& flags)
{
    // With both delimiters empty, a round would remove nothing and the loop below would not end.
    if (open.isEmpty() || close.isEmpty())
        return QString();
    QString rest = value;
    QString lines;
    // Each round removes what it found, so the value shrinks to its end.
    for (;;) {
        const qsizetype start = rest.indexOf(open);
        if (start < 0)
            break;
        const qsizetype end = rest.indexOf(close, start + open.size());
        if (end < 0)
            break;
        const QString key = rest.mid(start + open.size(), end - start - open.size());
        lines += QStringLiteral("HTMLIMAGE=,") + open + key + close + QLatin1Char(',') + key + QStringLiteral(".png,")
            + width + QLatin1Char(',') + height + QLatin1Char(',') + flags + kLineEnd;
        // Every copy goes at once, in any case: "{A}{b}{a}" with "{" and "}" gives a line for A,
        // then one for b.
        rest.remove(open + key + close, Qt::CaseInsensitive);
    }
    return lines;
}
