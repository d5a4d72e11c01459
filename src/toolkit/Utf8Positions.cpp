#include "toolkit/Utf8Positions.h"

namespace {

// Bytes of the character starting at unit i, and how many units it takes;
// a lone surrogate becomes one "?" byte, as QString::toUtf8 writes it (and
// so the text reaches the control).
struct Utf8Step {
    int bytes = 0;
    int units = 0;
};

Utf8Step Utf8StepAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (unit < 0x80)
        return {1, 1};
    if (unit < 0x800)
        return {2, 1};
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return {4, 2};
    if (QChar::isSurrogate(unit))
        return {1, 1};
    return {3, 1};
}

} // namespace

int Utf8OffsetOfIndex(QStringView text, int index)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size() && i < index) {
        const Utf8Step step = Utf8StepAt(text, i);
        // An index between the halves of a pair is the pair's start.
        if (i + step.units > index)
            break;
        bytes += step.bytes;
        i += step.units;
    }
    return bytes;
}

int IndexOfUtf8Offset(QStringView text, int offset)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const Utf8Step step = Utf8StepAt(text, i);
        if (bytes + step.bytes > offset)
            break;
        bytes += step.bytes;
        i += step.units;
    }
    return int(i);
}

int Utf8Length(QStringView text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Utf8Step step = Utf8StepAt(text, i);
        bytes += step.bytes;
        i += step.units;
    }
    return bytes;
}
