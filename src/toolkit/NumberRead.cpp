/*
 * Reads an integer in one pass over the text: blanks, sign, base prefix, then digits up to the
 * end. The value is stored only after the last digit has passed, so a failed reading leaves the
 * caller's variable alone.
 */
#include "toolkit/NumberRead.h"

#include <QtGlobal>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt(QStringView text, int& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix without digits ends here, as does an empty text.
    if (i >= n)
        return false;
    quint64 magnitude = 0;
    // The negative side reaches one further, so "-2147483648" is read while "2147483648" is
    // refused.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < n; ++i) {
        const int d = hex ? hexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        if (d < 0)
            return false;
        // Checking the limit after each digit keeps the 64-bit product far from overflowing,
        // however long the text is.
        magnitude = magnitude * (hex ? 16 : 10) + quint64(d);
        if (magnitude > limit)
            return false;
    }
    // Hexadecimal texts name the 32 bits directly; the sign then negates them.
    const quint32 bits = quint32(magnitude);
    // Negated as unsigned, because negating the lowest int would overflow. "$FFFFFFFF" gives -1
    // and "-$FFFFFFFF" gives 1.
    value = negative ? int(quint32(0) - bits) : int(bits);
    return true;
}

QString InvalidIntegerMessage(QStringView text)
{
    return QLatin1Char('\'') + text.toString() + QStringLiteral("' is not a valid integer value");
}
