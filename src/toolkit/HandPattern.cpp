/*
 * Judges hands of cards held as string lists, by group sizes and by the gaps between sorted
 * numbers. Group tests sort both lists by count and compare them place by place. Run tests pad the
 * numbers to equal width so that a text sort puts them in numeric order, then walk the gaps;
 * MeetsRunPattern repeats this on a fresh copy of the hand for each substitution rule.
 */
#include "toolkit/HandPattern.h"

#include "toolkit/NumberRead.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueClasses.h"

#include <algorithm>
#include <limits>

namespace {

int countOf(const TStringListD& list, int i)
{
    const TObjInt* count = list.ObjectAs<TObjInt>(i);
    return count ? count->Value : 0;
}

bool readInt(const QString& text, int& value)
{
    return TryStrToInt(QStringView(text), value);
}

} // namespace

void SortByCountDesc(TStringListD& list)
{
    // A stable sort gives the order of the neighbour-swapping passes: larger
    // counts first, equal counts as they were. The list then keeps this
    // order, so it can no longer be sorted by text.
    auto count = [](const TStringListD::Item& item) {
        const TObjInt* c = std::any_cast<TObjInt>(&item.object);
        return c ? c->Value : 0;
    };
    list.SetSorted(false);
    list.CustomSort([&count](const TStringListD::Item& a, const TStringListD::Item& b) {
        return count(a) > count(b);
    });
}

bool MeetsGroupCounts(TStringListD& required, TStringListD& hand)
{
    SortByCountDesc(required);
    SortByCountDesc(hand);
    // With both lists in descending order, comparing equal places is enough: required 3, 2 is met
    // by 3, 2, 1 but fails on 2, 2, 2 at the first place. Both arguments stay reordered
    // afterwards.
    for (int i = 0; i < required.Count(); ++i)
        if (i >= hand.Count() || countOf(hand, i) < countOf(required, i))
            return false;
    return true;
}

bool AllIntegers(const TStringListD& list)
{
    int v = 0;
    for (const auto& item : list)
        if (!readInt(item.text, v))
            return false;
    return true;
}

std::pair<int, int> MinMaxInt(const TStringListD& list)
{
    int low = std::numeric_limits<int>::max();
    int high = 0;
    for (const auto& item : list) {
        int v = 0;
        if (!readInt(item.text, v))
            continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return {low, high};
}

void PadIntegers(TStringListD& list, int width)
{
    for (int i = 0; i < list.Count(); ++i) {
        int v = 0;
        if (readInt(list[i], v))
            list.Put(i, PadLeft(QString::number(v), width, QLatin1Char('0')));
    }
}

bool RunGapsMatch(const TStringListD& pattern, TStringListD& hand)
{
    // Once both lists pass, the readInt results further down can be ignored.
    if (!AllIntegers(pattern) || !AllIntegers(hand))
        return false;
    // The largest value sets the width: 9 and 10 become "09" and "10", which sort correctly as
    // text, whereas "10" would come before "9".
    const int width = int(QString::number(MinMaxInt(hand).second).size());
    PadIntegers(hand, width);
    hand.CustomSort([](const TStringListD::Item& a, const TStringListD::Item& b) {
        return a.text < b.text;
    });
    // The walk starts at the smallest value, and n gaps need n + 1 values. Pattern 1, 1 accepts 5,
    // 6, 7, 9; the 9 is not looked at.
    for (int i = 0; i < pattern.Count(); ++i) {
        if (i + 1 >= hand.Count())
            return false;
        int gap = 0, a = 0, b = 0;
        readInt(pattern[i], gap);
        readInt(hand[i], a);
        readInt(hand[i + 1], b);
        // Widening to 64 bits keeps the difference of two distant values from overflowing.
        if (qint64(b) - a != gap)
            return false;
    }
    return true;
}

bool MeetsRunPattern(const TStringListD& pattern, const TStringListD& hand, const TStringListD& rules)
{
    TStringListD work = hand;
    if (RunGapsMatch(pattern, work))
        return true;
    for (const auto& rule : rules) {
        const qsizetype arrow = rule.text.indexOf(QLatin1Char('>'));
        if (arrow < 0)
            continue;
        const QString from = rule.text.left(arrow);
        const QString to = rule.text.mid(arrow + 1);
        // RunGapsMatch pads and sorts its argument, so each rule starts from the original texts; a
        // padded "02" would no longer equal "2". With gaps 1, 1, the hand 14, 2, 3 fails as given
        // but passes after "14>1".
        work = hand;
        for (int i = 0; i < work.Count(); ++i)
            if (work[i] == from)
                work.Put(i, to);
        if (RunGapsMatch(pattern, work))
            return true;
    }
    return false;
}

QString SplitTailItems(const QString& text, const QString& separator, TStringListD& list)
{
    QString head = text;
    // An empty separator would be found again after every cut, so the loop would not end.
    if (separator.isEmpty())
        return head;
    for (qsizetype p = head.lastIndexOf(separator); p >= 0; p = head.lastIndexOf(separator)) {
        list.Add(head.mid(p + separator.size()));
        head.truncate(p);
    }
    return head;
}
