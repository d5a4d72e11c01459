/*
 * Answers small questions by calculation alone: how a deck divides into slices, how many items fit
 * into a length, and whether a text cancels out in pairs. The functions share no state and do not
 * call one another, so they can be used in any order.
 */
#include "platform/SystemHelpers.h"

#include <QThread>

#include <cmath>
#include <limits>

int ProcessorCount()
{
    return qMax(1, QThread::idealThreadCount());
}

bool RunningOnWine()
{
    return false;
}

TSlice SliceRange(int cardCount, int slice, int slices)
{
    if (cardCount <= 0 || slice <= 0 || slices <= 0 || slices < slice)
        return {};
    // The products are taken in 64 bits, since cards times slices can pass the range of int. Ten
    // cards in three slices give 1-3, 4-6 and 7-10: each slice starts one past the end of the one
    // before.
    const qint64 n = cardCount;
    TSlice result;
    result.First = int(n * (slice - 1) / slices + 1);
    result.Last = int(n * slice / slices);
    result.Last = qMin(result.Last, cardCount);
    result.First = qMin(result.First, result.Last);
    return result;
}

int FitCount(bool noTrailingGap, bool tolerance, double itemSize, double gap, double length)
{
    const double slack = tolerance ? 1e-9 : 0.0;
    if (!noTrailingGap) {
        const double step = itemSize + gap;
        if (step == 0.0)
            return 0;
        const double count = std::trunc(length / step + slack);
        if (!std::isfinite(count) || count <= 0)
            return 0;
        return count >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(count);
    }
    // The largest n with n sizes and n - 1 gaps within the length, found
    // from the quotient and then checked against the rule itself.
    const auto fits = [&](double n) { return slack + n * itemSize + (n - 1) * gap <= length; };
    if (!fits(1))
        return 0;
    const double step = itemSize + gap;
    // Items that take no room of their own: one is all that is counted.
    if (step <= 0.0)
        return 1;
    // Rounding can put the quotient one off, so the loops below settle it with fits. Size 10, gap
    // 2 and length 34 give 36 / 12 = 3, and 30 + 4 = 34 fits; with the tolerance the same length
    // holds only 2.
    double n = std::floor((length - slack + gap) / step);
    constexpr double most = std::numeric_limits<int>::max() - 1;
    if (!std::isfinite(n) || n > most)
        n = most;
    n = std::max(n, 1.0);
    while (n > 1 && !fits(n))
        --n;
    while (n < most && fits(n + 1))
        ++n;
    return int(n);
}

bool SurvivesPairCancel(const QString& text)
{
    // After a removal the position steps back by one, as the characters on both sides now touch.
    // In "abba" the "bb" goes at position 1, then "aa" at 0, and nothing is left.
    QString rest = text;
    qsizetype pos = 0;
    while (!rest.isEmpty() && pos + 1 < rest.size()) {
        if (rest.at(pos) == rest.at(pos + 1)) {
            rest.remove(pos, 2);
            pos = qMax<qsizetype>(0, pos - 1);
        } else {
            ++pos;
        }
    }
    return !rest.isEmpty();
}
