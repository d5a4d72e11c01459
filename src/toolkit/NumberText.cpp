/*
 * Rounds reals to integers with clamping, and writes reals as text. The text form handles special
 * values and whole numbers first; the others are turned into a string of significant digits and a
 * decimal exponent, from which the fixed or the "E" form is put together.
 */
#include "toolkit/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

qint64 RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return 0;
    // Rounds by the current floating-point mode, which by default takes ties to even: 2.5 gives 2
    // and 3.5 gives 4. The range is tested before the cast, since converting a double that does
    // not fit is undefined.
    const double r = std::nearbyint(x);
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    if (r >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (r < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

int RoundHalfEvenInt(double x)
{
    const qint64 r = RoundHalfEven(x);
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

QString FloatToStr(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also equals 0 and so is written without a sign.
    if (x == 0)
        return QStringLiteral("0");

    // Whole numbers below 10^15 have at most 15 digits: written as they are.
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        char whole[24];
        const auto end = std::to_chars(whole, whole + sizeof whole, static_cast<long long>(x)).ptr;
        return QString::fromLatin1(whole, end - whole);
    }

    // 15 significant digits as d.dddddddddddddde[+-]XX, correctly rounded;
    // to_chars never looks at the locale.
    char buf[64];
    *std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14).ptr = '\0';
    const char* p = buf;
    const bool negative = (*p == '-');
    if (negative)
        ++p;
    QByteArray digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    // The exponent follows the "e" with its sign, as in "e-05", which atoi reads as -5.
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QByteArray out;
    if (negative)
        out.append('-');
    // The exponent is that of the rounded digits, so a value just below 1E15 that rounds up to it
    // takes the "E" form.
    if (exponent >= -5 && exponent < 15) {
        // 0.00012 has the digits "12" and exponent -4: "0.", three zeros, then "12".
        if (exponent < 0) {
            out.append("0.");
            out.append(QByteArray(-exponent - 1, '0'));
            out.append(digits);
        } else if (digits.size() <= exponent + 1) {
            // Rounding to 15 digits can leave no fraction: 99999999999999.99 becomes the digit "1"
            // with exponent 14 and needs 14 zeros behind it.
            out.append(digits);
            out.append(QByteArray(exponent + 1 - digits.size(), '0'));
        } else {
            // 12.5 has the digits "125" and exponent 1, so two digits stand before the point.
            out.append(digits.left(exponent + 1));
            out.append('.');
            out.append(digits.mid(exponent + 1));
        }
    } else {
        out.append(digits.left(1));
        if (digits.size() > 1) {
            out.append('.');
            out.append(digits.mid(1));
        }
        out.append('E');
        out.append(QByteArray::number(exponent));
    }
    return QString::fromLatin1(out);
}
