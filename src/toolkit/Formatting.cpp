/*
 * Turns numbers into text and applies small rules to angles, colours and strings; nothing here
 * keeps state between calls. FloatToDotStr is the shared way from a real number to text, so a
 * change there reaches unrounded percentages, coordinates, scaled numbers and DecimalCount. Both
 * percentage functions rest on percentOf, and the trimming functions rest on the one scan in
 * TrimmedUnguarded, which keeps each group consistent. The cyclic lookups in patterns and colour
 * lists accept negative positions and count them back from the end.
 */
#include "toolkit/Formatting.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

const QString kPercent = QStringLiteral("%");

QString percentOf(double total, bool withSign, bool rounded, double value)
{
    // 1 of 8 is 12.5, written "12" when rounded because ties go to the even neighbour.
    const double p = total == 0 ? 0.0 : value * 100.0 / total;
    QString text = rounded ? QString::number(RoundHalfEven(p)) : FloatToDotStr(p);
    if (withSign)
        text += kPercent;
    return text;
}

bool isBlankOrControl(QChar c)
{
    // Covers space, tab and line breaks but not the no-break space. The marks #1 and #2 also fall
    // in this range, so trimming must look for them first.
    return c.unicode() <= 32;
}

} // namespace

QString FloatToDotStr(double x)
{
    return FloatToStr(x);
}

QString CoordToText(double x)
{
    if (std::fabs(x) < 1e-9)
        return QStringLiteral("0");
    return FloatToDotStr(x);
}

QString PercentText(double total, bool withSign, bool rounded, double x)
{
    return percentOf(total, withSign, rounded, x);
}

QString PercentText2(double total, bool withSign, bool rounded, double x, double y)
{
    return percentOf(total, withSign, rounded, y * x);
}

QString ScaleNumberText(const QString& text, double factor)
{
    double value = 0;
    if (!TryDotStrToFloat(text, value))
        return text;
    return FloatToDotStr(value * factor);
}

QString IntToSortKey(qint64 n)
{
    return PadSortKey(QString::number(n));
}

QString PadSortKey(const QString& text)
{
    if (text.size() >= 8)
        return text;
    return QString(8 - text.size(), QLatin1Char('0')) + text;
}

int IntDigits(double x)
{
    if (!std::isfinite(x))
        return 1;
    // "%.0f" of an integral value is exact and has no decimal separator.
    char buf[400];
    // Truncating first matters: "%.0f" alone would round 9.7 to "10" and report two digits. The
    // largest double has 309 digits, so it fits buf.
    const int n = std::snprintf(buf, sizeof buf, "%.0f", std::trunc(std::fabs(x)));
    return n > 0 ? n : 1;
}

int DecimalsOf(double x)
{
    if (!std::isfinite(x))
        return 0;
    const double a = std::fabs(x);
    // The fraction at 15 decimals as an integer below 10^15; its trailing
    // zeros are the decimals the fixed form would drop.
    qint64 digits = RoundHalfEven((a - std::trunc(a)) * 1e15);
    // 0 must leave here, since the loop below would divide it for ever; a fraction that rounds up
    // to 10^15 has no decimals left. For 2.25, digits is 250000000000000, whose 13 trailing zeros
    // leave 15 - 13 = 2.
    if (digits <= 0 || digits >= 1000000000000000LL)
        return 0;
    int count = 15;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return count;
}

int DecimalCount(double x)
{
    const QString text = FloatToDotStr(x);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size() - dot - 1);
}

QString TimeStamp17()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

QString RectToText(const TRect& rect)
{
    return QLatin1Char('(') + QString::number(rect.Left) + QStringLiteral(")(") + QString::number(rect.Top)
        + QStringLiteral(")(") + QString::number(rect.Right) + QStringLiteral(")(") + QString::number(rect.Bottom)
        + QLatin1Char(')');
}

int RoundUp(double x)
{
    return RoundHalfEvenInt(std::ceil(x));
}

int Gcd(int a, int b)
{
    // Widened before taking the absolute value, because that of the lowest int does not fit an
    // int; the result is clamped for the same reason. 12 and 18 go to (6, 12), then (0, 6), giving
    // 6.
    quint64 x = quint64(std::llabs(qint64(a)));
    quint64 y = quint64(std::llabs(qint64(b)));
    if (x > y)
        std::swap(x, y);
    // x is the smaller and the first divisor; a zero divisor ends at once.
    while (x != 0) {
        const quint64 r = y % x;
        y = x;
        x = r;
    }
    return y > quint64(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(y);
}

double ClampPercent(double x)
{
    // NaN needs its own test: each comparison with it is false, so it would otherwise be returned.
    if (std::isnan(x) || x < 0)
        return 0;
    return x > 100 ? 100 : x;
}

double NormalizeAngle(double x)
{
    if (!std::isfinite(x))
        return 0;
    // Whole turns at once: adding 360 in a loop never ends for huge values.
    if (x < 0) {
        // -450 leaves -90 here and becomes 270.
        x = std::fmod(x, 360.0);
        if (x < 0)
            x += 360.0;
        return x == 0 ? 0.0 : x; // no "-0"
    }
    if (x > 360) {
        // 725 gives 5, while 720 leaves 0 and is put back to 360, so a positive full turn stays
        // distinct from no turn.
        x = std::fmod(x, 360.0);
        if (x == 0)
            x = 360.0;
    }
    return x;
}

double SlopeAngle(double dx, double dy, bool upward)
{
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    const double numerator = upward ? dy : -dy;
    // dx is tested first to avoid dividing by 0. (1, 1) gives 45 upward and -45 + 360 = 315
    // otherwise. Only the ratio counts, so (-1, -1) has the same slope, and the second form runs
    // from 270 to 450.
    const double angle = dx == 0 ? (numerator < 0 ? -90.0 : 90.0) : std::atan(numerator / dx) * kDegrees;
    return upward ? angle : angle + 360.0;
}

int PatternLevel(const QString& pattern, int n)
{
    const int length = int(pattern.size());
    if (length == 0)
        return -1;
    // The remainder of a negative n is negative or 0 in C++, so length is added before the second
    // remainder: -1 with 4 characters gives 3, the last one.
    const int index = ((n % length) + length) % length;
    const char16_t c = pattern[index].unicode();
    if (c >= u'0' && c <= u'9')
        return (c - u'0') * 10;
    if (c >= u'A' && c <= u'K')
        return 100 + (c - u'A') * 10;
    return -1;
}

int ChannelMax(QStringView letter)
{
    if (letter == u"R" || letter == u"G" || letter == u"B")
        return 255;
    if (letter == u"H")
        return 360;
    if (letter == u"S" || letter == u"L")
        return 100;
    return 0;
}

HtmlEngine HtmlEngineFromInt(int n)
{
    return (n >= 1 && n <= 3) ? HtmlEngine(n) : HtmlEngine::RichText;
}

int HtmlEngineToInt(HtmlEngine engine)
{
    const int n = int(engine);
    return (n >= 1 && n <= 3) ? n : 0;
}

TColor InvertColor(TColor colour)
{
    return MakeColor(255 - ColorRed(colour), 255 - ColorGreen(colour), 255 - ColorBlue(colour));
}

QChar InvertHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'A' && u <= u'E')
        value = u - u'A' + 10;
    // "F" also arrives here as -1, and "0" is right for it too, since 15 - 15 is 0; "A" goes on
    // and gives 15 - 10 = 5.
    if (value < 0)
        return QLatin1Char('0');
    return QLatin1Char("0123456789ABCDEF"[15 - value]);
}

TColor PickListColor(const QString& text, int n)
{
    constexpr int kPiece = 7;
    const int count = int(text.size() / kPiece);
    if (count == 0)
        return 0;
    const int index = ((n % count) + count) % count;
    return HexToColor(text.mid(qsizetype(index) * kPiece, kPiece));
}

QString UpperNoBlanks(const QString& text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result.toUpper();
}

QStringView TrimmedUnguarded(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Each mark protects only its own end, so a text starting with #1 still loses trailing blanks.
    // A text of nothing but blanks ends empty, as the second loop stops at first.
    if (!text.startsWith(QChar(1))) {
        while (first < last && isBlankOrControl(text[first]))
            ++first;
    }
    if (!text.endsWith(QChar(2))) {
        while (last > first && isBlankOrControl(text[last - 1]))
            --last;
    }
    return text.mid(first, last - first);
}

bool IsTrimmedUnguarded(QStringView text)
{
    return TrimmedUnguarded(text).size() == text.size();
}

QString TrimUnguarded(const QString& text)
{
    const QStringView trimmed = TrimmedUnguarded(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString NbspIndent(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && isBlankOrControl(text[first]))
        ++first;
    return QStringLiteral("&nbsp;").repeated(first) + text.mid(first);
}

QString ShiftChars(const QString& text, int n)
{
    QString result = text;
    // A negative n wraps around, so -1 becomes 255 and undoes a shift by 1. U+01FF raised by 1
    // gives U+0100, with no carry into the high byte.
    const unsigned shift = unsigned(n) & 0xFFu;
    for (QChar& c : result) {
        const unsigned u = c.unicode();
        c = QChar(char16_t((u & 0xFF00u) | ((u + shift) & 0xFFu)));
    }
    return result;
}

QString EscapeChars(const QString& text, const QString& set)
{
    return EscapeCodes(text, set, false, true);
}

QString EscapeQuotes(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('"'), QStringLiteral("\\\""));
}

QString UnescapeQuotes(const QString& text)
{
    QString result = text;
    return result.replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

QString ReplaceLineBreakMarks(const QString& text, const QString& replacement)
{
    QString result = text;
    result.replace(QStringLiteral("#LINE#BREAK#"), replacement, Qt::CaseInsensitive);
    result.replace(QStringLiteral("\\13\\"), replacement, Qt::CaseInsensitive);
    result.replace(QStringLiteral("<br>"), replacement, Qt::CaseInsensitive);
    return result;
}

QString StripHtmlTags(const QString& text)
{
    if (!text.contains(QLatin1Char('<')) || !text.contains(QLatin1Char('>')))
        return text;
    QString result = text;
    for (QStringView tag : HtmlTagTable)
        result.remove(tag.toString(), Qt::CaseInsensitive);
    return result;
}

QString StripSuffix(const QString& text, const QString& suffix)
{
    if (suffix.isEmpty() || !text.endsWith(suffix))
        return text;
    return text.chopped(suffix.size());
}

bool ContainsTagStart(const QString& tag, const QString& text, const QString& ending)
{
    // Leaving off the ending lets a tag with attributes match: "<table>" with the ending ">" looks
    // for "<table".
    if (tag.endsWith(ending))
        return text.contains(tag.chopped(ending.size()));
    return text.contains(tag);
}

QString SafePath(const QString& text)
{
    QString result = TrimBlanks(text);
    for (QChar c : {u'*', u'?', u'"', u'<', u'>'})
        result.remove(c);
    return NormalizeSeparators(result);
}

QString HtmlEntitiesToText(const QString& text)
{
    static const struct {
        QStringView name;
        QChar character;
    } kNamed[] = {
        {u"amp", QLatin1Char('&')},  {u"lt", QLatin1Char('<')},    {u"gt", QLatin1Char('>')},
        {u"nbsp", QLatin1Char(' ')}, {u"quot", QLatin1Char('"')},
    };
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, amp - i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), amp + 1);
        const qsizetype end = semicolon < 0 ? text.size() : semicolon;
        const QStringView entity = QStringView(text).mid(amp + 1, end - amp - 1);
        QString decoded;
        if (entity.size() > 1 && entity[0] == u'#') {
            const QStringView digits = entity.mid(1);
            // Seven digits hold the highest code point, 1114111, and keep toUInt from overflowing.
            // Hexadecimal forms such as "&#x41;" fail the digit test.
            bool allDigits = digits.size() <= 7;
            for (QChar c : digits)
                allDigits = allDigits && c >= u'0' && c <= u'9';
            // 0x110000 lies just past the range tested below, so it yields no character.
            const char32_t code = allDigits ? char32_t(digits.toUInt()) : 0x110000;
            // The real character: these texts are Unicode, not bytes.
            if (code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                decoded = QString::fromUcs4(&code, 1);
        } else {
            for (const auto& named : kNamed)
                if (entity == named.name)
                    decoded = named.character;
        }
        if (decoded.isNull()) {
            // Only the "&" is copied and the scan resumes right after it, so "a & b &lt; c" still
            // decodes its entity although the first "&" reached as far as the same semicolon.
            result += QLatin1Char('&');
            i = amp + 1;
        } else {
            result += decoded;
            // Resumes behind the entity, so decoded text is not read again: "&amp;lt;" gives
            // "&lt;".
            i = end + 1;
        }
    }
    return result;
}

void ClearStrings12(std::array<QString, 12>& strings)
{
    for (QString& s : strings)
        s.clear();
}
