/*
 * Converts colours, times and rectangles between numbers and their text forms. Colour texts are
 * read into TColor, worked on channel by channel and written back as two hexadecimal digits each.
 * Input that does not read mostly counts as 0, gives an empty rectangle or is skipped, with no
 * error raised. Nothing is kept between calls; the random functions advance the generator they are
 * given. RectSortKey and StripSortKey form a pair that must agree on the length of the key.
 */
#include "toolkit/ColorTimeGeometry.h"

#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include "toolkit/TRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// The two hexadecimal digits at from; 0 unless both are digits.
int hexPair(const QString& text, int from)
{
    int value = 0;
    // The dollar sign makes TryStrToInt read the digits as hexadecimal.
    return TryStrToInt(QStringLiteral("$") + text.mid(from, 2), value) ? value : 0;
}

QString twoHex(int v)
{
    // Without the clamp a value such as 300 would print as "12C" and make the colour text too
    // long.
    return QStringLiteral("%1").arg(std::clamp(v, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The four reals of a rectangle text, or false unless it has exactly four
// parts that all read.
bool readRect(const QString& text, double (&v)[4])
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    // A false result can leave the array partly filled, so callers must not use it then.
    for (int i = 0; i < 4; ++i)
        if (!TryDotStrToFloat(parts[i], v[i]))
            return false;
    return true;
}

} // namespace

QString ColorToHex(TColor colour)
{
    return QLatin1Char('#') + twoHex(ColorRed(colour)) + twoHex(ColorGreen(colour))
        + twoHex(ColorBlue(colour));
}

TColor HexToColor(const QString& text)
{
    if (text.size() < 7)
        return 0;
    // Text after the seventh character is ignored. "#FF8000" gives the channels 255, 128 and 0,
    // stored as 0x0080FF because red is the low byte.
    return MakeColor(hexPair(text, 1), hexPair(text, 3), hexPair(text, 5));
}

TBgr ColorToBgr(TColor colour)
{
    return TBgr{quint8(ColorBlue(colour)), quint8(ColorGreen(colour)), quint8(ColorRed(colour))};
}

QString BlendHexColors(const QString& hex1, const QString& hex2, double fraction)
{
    const TColor a = HexToColor(hex1);
    const TColor b = HexToColor(hex2);
    auto mix = [fraction](int from, int to) {
        // Halfway from 0 to 255 is 127.5, which rounds to the even 128 and prints as "80". A
        // fraction outside 0..1 runs past the end colours until twoHex clamps it.
        return twoHex(RoundHalfEvenInt(from + fraction * (to - from)));
    };
    return QLatin1Char('#') + mix(ColorRed(a), ColorRed(b)) + mix(ColorGreen(a), ColorGreen(b))
        + mix(ColorBlue(a), ColorBlue(b));
}

THsb RgbToHsb(TColor colour)
{
    const double r = ColorRed(colour) / 255.0;
    const double g = ColorGreen(colour) / 255.0;
    const double b = ColorBlue(colour) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double span = high - low;
    THsb hsb;
    hsb.Brightness = high * 100;
    // Black has no brightest channel to divide by, so its saturation is set to 0.
    hsb.Saturation = high > 0 ? span / high * 100 : 0;
    // Greys have no span and keep hue 0. Otherwise the brightest channel picks the base, in sixths
    // of the circle: red 0, green 2, blue 4. Magenta has red highest and gives (0 - 1) / 1 = -1,
    // so -60 degrees, which becomes 300.
    if (span > 0) {
        double hue = 0;
        if (high == r)
            hue = (g - b) / span;
        else if (high == g)
            hue = 2 + (b - r) / span;
        else
            hue = 4 + (r - g) / span;
        hue *= 60;
        hsb.Hue = hue < 0 ? hue + 360 : hue;
    }
    return hsb;
}

TColor HsbToRgb(double hue, double saturation, double brightness)
{
    if (!std::isfinite(hue) || !std::isfinite(saturation) || !std::isfinite(brightness))
        return 0;
    // fmod keeps the sign of the hue, so -30 stays -30 and needs the 360 added to become 330.
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360;
    const double s = std::clamp(saturation, 0.0, 100.0) / 100;
    const double v = std::clamp(brightness, 0.0, 100.0) / 100;
    const double sector = h / 60;
    // Adding 360 to a tiny negative hue can round to exactly 360, which would be sector 6. The
    // limit turns that into sector 5 with f = 1, which still gives the colour of hue 0.
    const int i = std::min(5, int(sector));
    const double f = sector - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // These starting values are sector 0, so the switch handles only 1 to 5. Hue 120 at full
    // saturation and brightness is sector 2 with f = 0: p and t are 0, v is 1, and the result is
    // pure green.
    double r = v, g = t, b = p;
    switch (i) {
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: break;
    }
    return MakeColor(RoundHalfEvenInt(r * 255), RoundHalfEvenInt(g * 255), RoundHalfEvenInt(b * 255));
}

QChar RandomHexDigit(TRandom& rng)
{
    return QLatin1Char("0123456789ABCDEF"[rng.Below(16)]);
}

QString RandomKeyColor(TRandom& rng)
{
    int channel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        do
            v = 1 + rng.Below(254);
        while (v % 8 == 0 || std::find(channel, channel + i, v + 1) != channel + i);
        channel[i] = v + 1;
    }
    return ColorToHex(MakeColor(channel[0], channel[1], channel[2]));
}

QString GradientMarkColor(int slot)
{
    // Both marks look white but differ from white, and from each other, in the lowest bits of
    // blue, so an exact comparison can tell them apart.
    if (slot == 1)
        return QStringLiteral("#FFFFFE");
    if (slot == 2)
        return QStringLiteral("#FFFFFD");
    return QString();
}

int PercentToByte(double percentage, bool clampBelow, bool clampAbove)
{
    if (clampBelow && percentage < 0)
        return 0;
    if (clampAbove && percentage > 100)
        return 255;
    // Truncates toward zero: 50 gives 127, and -10 without clampBelow gives -25.
    const double v = std::trunc(percentage * 255.0 / 100.0);
    // A NaN passes both tests above and ends as 0 here. The clamp comes before the cast because
    // converting a double outside the int range is undefined.
    return std::isfinite(v) ? int(std::clamp(v, -2147483648.0, 2147483647.0)) : 0;
}

QString DateTimeStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss"))
        + QStringLiteral("%1").arg(when.time().msec(), 4, 10, QLatin1Char('0'));
}

QString TimeStampText()
{
    return DateTimeStamp(QDateTime::currentDateTime());
}

QString DatePart(int index, const QDateTime& now)
{
    const QDate d = now.date();
    switch (index) {
    case 1: return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    case 2: return twoDigits(d.month());
    case 3: return twoDigits(d.day());
    default: return QString();
    }
}

QString TimePart(int index, const QDateTime& now)
{
    const QTime t = now.time();
    switch (index) {
    case 1: return twoDigits(t.hour());
    case 2: return twoDigits(t.minute());
    case 3: return twoDigits(t.second());
    default: return QString();
    }
}

QString TimeText(const QDateTime& now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ElapsedText(double days)
{
    qint64 ms = RoundHalfEven(days * 86400000.0);
    const bool negative = ms < 0;
    // The sign is taken off first, since % on a negative number would give negative minutes and
    // seconds.
    if (negative)
        ms = -ms;
    // Hours are not wrapped into days: 1.5 days prints as "36:00:00:000".
    const qint64 hours = ms / 3600000;
    const int minutes = int(ms / 60000 % 60);
    const int seconds = int(ms / 1000 % 60);
    const int millis = int(ms % 1000);
    return (negative ? QStringLiteral("-") : QString())
        + QStringLiteral("%1:%2:%3:%4")
              .arg(hours, 2, 10, QLatin1Char('0'))
              .arg(minutes, 2, 10, QLatin1Char('0'))
              .arg(seconds, 2, 10, QLatin1Char('0'))
              .arg(millis, 3, 10, QLatin1Char('0'));
}

bool IsSidewaysAngle(double angle)
{
    // The angle is not brought into one turn first, so 270 counts as sideways but -90 does not.
    return (angle >= 45 && angle <= 134) || (angle >= 225 && angle <= 314);
}

std::pair<double, double> RectListExtent(const QStringList& rects)
{
    double right = 0;
    double bottom = 0;
    for (const QString& text : rects) {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 4)
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        // Each axis is judged by itself: an unreadable height still lets x + width count.
        if (TryDotStrToFloat(parts[0], x) && TryDotStrToFloat(parts[2], w))
            right = std::max(right, x + w);
        if (TryDotStrToFloat(parts[1], y) && TryDotStrToFloat(parts[3], h))
            bottom = std::max(bottom, y + h);
    }
    return {right, bottom};
}

TRect ScaleRectText(double targetWidth, double targetHeight, double sourceWidth,
                    double sourceHeight, const QString& rectText)
{
    double v[4];
    if (sourceWidth == 0 || sourceHeight == 0 || !readRect(rectText, v))
        return TRect{};
    const double x = v[0], y = v[1], w = v[2], h = v[3];
    // Both edges are scaled and rounded, not the width, so rectangles that touch still touch
    // afterwards. Scaling from width 100 to 50, x 10 and width 25 give left 5 and right 17.5,
    // rounded to 18.
    return TRect{RoundHalfEvenInt(targetWidth * x / sourceWidth),
                 RoundHalfEvenInt(targetHeight * y / sourceHeight),
                 RoundHalfEvenInt((x + w) * targetWidth / sourceWidth),
                 RoundHalfEvenInt((y + h) * targetHeight / sourceHeight)};
}

QString RectSortKey(const QString& rectText, bool rowsFirst)
{
    const QStringList parts = rectText.split(QLatin1Char(','));
    auto part = [&parts](int i) {
        double v = 0;
        return i < parts.size() && TryDotStrToFloat(parts[i], v) ? v : 0.0;
    };
    auto key = [](double centre) {
        // Eight padded digits make text order equal to number order. For "10,20,30,40" the centre
        // is 25 and 40, so the keys are "00025000" and "00040000", and rowsFirst puts the second
        // in front.
        const qint64 k = std::clamp<qint64>(RoundHalfEven(centre * 1000.0), 0, 99999999);
        return QStringLiteral("%1").arg(k, 8, 10, QLatin1Char('0'));
    };
    const QString kx = key(part(0) + part(2) / 2.0);
    const QString ky = key(part(1) + part(3) / 2.0);
    return (rowsFirst ? ky + kx : kx + ky) + rectText;
}

QString StripSortKey(const QString& text)
{
    // 16 is the two eight-digit keys of RectSortKey; the two must change together.
    return text.mid(16);
}
