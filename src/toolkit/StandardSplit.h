// The standard reading of a delimited text (card ranges, allowed counts,
// alignment sequences): blanks and control characters around an item are
// skipped and also end an unquoted item, so "1 - 3" reads as 1, "-" and 3; a
// quoted item runs to its closing quote (a doubled quote stands for one);
// adjacent delimiters and a final delimiter give empty items. The program's
// own parameter lists use TStringListD, which keeps blanks inside items.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The text without the blanks and control characters at its ends.
inline QStringView TrimStandard(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.mid(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    return text;
}

// visit(QStringView item) returns true to stop; the result says whether it
// stopped. The view is valid during the call only.
template <class Visit>
bool ForEachStandardItem(QStringView text, QChar delimiter, Visit&& visit)
{
    const auto isSkip = [](QChar c) { return c.unicode() <= 32; };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isSkip(text[i]))
        ++i;
    QString quoted;
    while (i < n) {
        if (text[i] == u'"') {
            quoted.clear();
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        quoted += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += text[i++];
            }
            if (visit(QStringView(quoted)))
                return true;
        } else {
            const qsizetype start = i;
            while (i < n && !isSkip(text[i]) && text[i] != delimiter)
                ++i;
            if (visit(text.mid(start, i - start)))
                return true;
        }
        while (i < n && isSkip(text[i]))
            ++i;
        if (i < n && text[i] == delimiter) {
            if (i + 1 == n && visit(QStringView()))
                return true;
            ++i;
            while (i < n && isSkip(text[i]))
                ++i;
        }
    }
    return false;
}

inline QStringList SplitStandard(QStringView text, QChar delimiter)
{
    QStringList items;
    ForEachStandardItem(text, delimiter, [&items](QStringView item) {
        items.append(item.toString());
        return false;
    });
    return items;
}
