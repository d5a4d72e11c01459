/*
 * Reads, writes and splits the plain values that function handlers work with. The readers report
 * failure through their return value, so a handler can choose between an error and a fallback, and
 * repetition is bounded by the function result limit. The functions keep no state between calls.
 */
#include "labels/FunctionSupport.h"

#include "labels/InlineFunctions.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <cmath>

QStringList Elements(const QString& text)
{
    return SplitParams(text).ToStringList();
}

bool ReadInt(const QString& text, int& value)
{
    // Decimal digits only: "$" and "x" prefixes are no integers here.
    const QStringView t = QStringView(text).trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return false;
    }
    // Blanks before the number are dropped, but one at the end rejects it: " 12" reads as 12, "12
    // " does not.
    return !t.isEmpty() && !text.endsWith(u' ') && TryStrToInt(t, value);
}

int IntOr(const QString& text, int fallback)
{
    int value = 0;
    return ReadInt(text, value) ? value : fallback;
}

bool ReadNumber(const QString& text, double& value)
{
    return TryDotStrToFloat(text, value);
}

QString NumberText(double value)
{
    return FloatToStr(value);
}

double RoundTo10(double value)
{
    // The cap keeps the scaled value within 1e18, inside the range of a 64-bit integer.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return value;
    return double(RoundHalfEven(value * 1e10)) / 1e10;
}

QStringList SplitOutsideQuotes(const QString& text, QStringView separators)
{
    QStringList pieces;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && separators.contains(c)) {
            pieces.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, so the result has at least one piece.
    pieces.append(current);
    return pieces;
}

bool RepeatText(const QString& text, qint64 n, QString& result)
{
    result.clear();
    if (n <= 0 || text.isEmpty())
        return true;
    if (qint64(text.size()) * n > kMaxFunctionText)
        return false;
    result = text.repeated(qsizetype(n));
    return true;
}
