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
    if (start == 1)
        return 0;
    const auto fits = [&measure](int size) { return measure(size) >= 1; };
    const double estimate = std::isfinite(first) && first > 0 ? std::floor(start * first) : 1;
    int size = int(std::clamp(estimate, 1.0, double(start - 1)));
    if (fits(size)) {
        while (size + 1 < start && fits(size + 1))
            ++size;
        return size;
    }
    while (size > 1) {
        --size;
        if (fits(size))
            return size;
    }
    return 0;
}
