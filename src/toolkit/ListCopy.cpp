/*
 * Helpers for lists and texts that work without any shared state: a copy that keeps the target's
 * own text settings, a comparison by number, a sort that follows the selected item, and a search
 * that runs backward.
 */
#include "toolkit/ListCopy.h"

#include "toolkit/NumberRead.h"

#include <algorithm>

void CopyStringList(const TStringListD& source, TStringListD* target)
{
    if (!target || target == &source)
        return;
    // The assignment below overwrites these three settings too, so they are read before it and put
    // back after it.
    const QChar delimiter = target->Delimiter();
    const QChar quote = target->QuoteChar();
    const bool skipBlanks = target->SkipBlanks();
    // The list keeps its value objects by value, so its copy is a deep one.
    *target = source;
    target->SetDelimiter(delimiter);
    target->SetQuoteChar(quote);
    target->SetSkipBlanks(skipBlanks);
}

int NumericItemCompare(const TStringListD& list, int i, int j)
{
    auto value = [&list](int k) {
        int v = 0;
        if (k < 0 || k >= list.Count() || !TryStrToInt(QStringView(list[k]), v))
            return 0;
        return v;
    };
    const int a = value(i);
    const int b = value(j);
    // Compared rather than subtracted, since a difference of two large integers could overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int SortCheckList(std::vector<TCheckItem>& items, int selected)
{
    const bool hadSelection = selected >= 0 && selected < int(items.size());
    const QString selectedText = hadSelection ? items[size_t(selected)].Text : QString();
    // The leading digit decides before the text does: a checked "b" gives "0b" and sorts before an
    // unchecked "a" with "1a".
    auto key = [](const TCheckItem& item) {
        return (item.Checked ? QStringLiteral("0") : QStringLiteral("1")) + item.Text;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&key](const TCheckItem& a, const TCheckItem& b) { return key(a) < key(b); });
    if (!hadSelection)
        return -1;
    // Indexes are stale after the sort, so the selection is found again by its text.
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k].Text == selectedText)
            return int(k);
    return -1;
}

int FindFromEnd(const QString& needle, const QString& text, int start)
{
    if (needle.isEmpty() || needle.size() > text.size())
        return 0;
    // A needle of 2 characters in a text of 5 fits last at position 4; a start below 1 skips the
    // loop and gives 0.
    start = std::min(start, int(text.size() - needle.size()) + 1);
    for (int p = start; p >= 1; --p)
        if (QStringView(text).mid(p - 1, needle.size()) == needle)
            return p;
    return 0;
}
