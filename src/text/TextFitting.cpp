#include "text/TextFitting.h"

#include <algorithm>
#include <cmath>

int FitFontSize(int start, const TFitMeasure& measure)
{
    if (start < 1)
        return start;
    const double first = measure(start);
    if (first >= 1)
        return start;
    const auto fits = [&measure](int size) { return measure(size) >= 1; };
    // lo fits (0 stands for "nothing fits"), hi does not.
    int lo = 0;
    int hi = start;
    if (start > 1) {
        // The estimate and its neighbour first: the text's room scales with
        // its size, so the answer is usually one of them.
        const double estimate = std::isfinite(first) && first > 0 ? std::floor(start * first) : 1;
        const int guess = int(std::clamp(estimate, 1.0, double(start - 1)));
        if (fits(guess)) {
            lo = guess;
            if (guess + 1 < hi && !fits(guess + 1))
                return guess;
            lo = std::max(lo, std::min(guess + 1, hi - 1));
        } else {
            hi = guess;
            if (guess - 1 >= 1 && fits(guess - 1))
                return guess - 1;
            hi = std::max(guess - 1, 1);
        }
    }
    while (hi - lo > 1) {
        const int middle = lo + (hi - lo) / 2;
        if (fits(middle))
            lo = middle;
        else
            hi = middle;
    }
    return lo;
}
