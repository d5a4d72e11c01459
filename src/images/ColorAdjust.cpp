/*
 * Reads six byte values from two COLOR texts and applies them to a 32-bit picture in place. Gain,
 * brightness and contrast are folded into one 256-entry table per channel, so a pixel costs three
 * lookups. Saturation needs all three channels at once, so it cannot go into the tables and works
 * on their results.
 */
#include "images/ColorAdjust.h"

#include "images/ArgbPixels.h"
#include "images/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The three hexadecimal pairs of a COLOR text; 128s for an empty text.
bool ReadPairs(const QString& text, int& a, int& b, int& c)
{
    if (text.isEmpty()) {
        a = b = c = 128;
        return true;
    }
    const auto pair = [&text](int at, int& value) {
        // A last pair cut to one digit still counts: "#12345" gives 18, 52 and 5.
        const QString digits = text.mid(at, 2);
        if (digits.isEmpty())
            return false;
        value = 0;
        for (const QChar c : digits) {
            // The test below 128 comes first because narrowing to char could turn some other
            // character into a digit.
            const int digit = c.unicode() < 128 ? QByteArray("0123456789ABCDEF").indexOf(char(c.toUpper().unicode())) : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        return true;
    };
    return pair(1, a) && pair(3, b) && pair(5, c);
}

} // namespace

std::optional<TColorAdjust> ParseColorAdjust(const QString& tint, const QString& briConSat)
{
    TColorAdjust adjust;
    if (!ReadPairs(tint, adjust.GainRed, adjust.GainGreen, adjust.GainBlue)
        || !ReadPairs(briConSat, adjust.Brightness, adjust.Contrast, adjust.Saturation))
        return std::nullopt;
    return adjust;
}

std::array<quint8, 256> BuildChannelTable(int gain, int brightness, int contrast)
{
    std::array<quint8, 256> table{};
    const double factor = std::pow(2.0, (contrast - 128) / 128.0);
    // With 128 for all three values the entry is i itself. With contrast 0 the factor is 0.5, so
    // entry 200 becomes (200 - 128) * 0.5 + 128 = 164.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = quint8(RoundByte((i * gain / 128.0 - 128) * factor + brightness));
    return table;
}

quint32 SaturateColor(quint32 pixel, int e)
{
    const int r = PixelRed(pixel);
    const int g = PixelGreen(pixel);
    const int b = PixelBlue(pixel);
    const int level = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    // At e = -128 the divisor 128 brings every channel exactly to the level, a grey. Above 0 the
    // smaller divisor makes the step twice as strong: with level 125 and e = 64, channel 100 moves
    // to 75 and 200 to 275, clamped to 255.
    const int h = e > 0 ? 64 : 128;
    const auto move = [&](int c) { return ClampByte(c + e * (c - level) / h); };
    return MakePixel(PixelAlpha(pixel), move(r), move(g), move(b));
}

void ApplyColorAdjust(QImage& picture, const TColorAdjust& adjust)
{
    const auto red = BuildChannelTable(adjust.GainRed, adjust.Brightness, adjust.Contrast);
    const auto green = BuildChannelTable(adjust.GainGreen, adjust.Brightness, adjust.Contrast);
    const auto blue = BuildChannelTable(adjust.GainBlue, adjust.Brightness, adjust.Contrast);
    const int e = adjust.Saturation - 128;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const quint32 p = row[x];
            quint32 q = MakePixel(PixelAlpha(p), red[size_t(PixelRed(p))], green[size_t(PixelGreen(p))],
                                  blue[size_t(PixelBlue(p))]);
            if (e != 0)
                q = SaturateColor(q, e);
            row[x] = q;
        }
    }
}
