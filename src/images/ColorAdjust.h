// The COLOR adjustment of pictures: per-channel gains, brightness, contrast
// and saturation, each a byte where 128 changes nothing.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <optional>

struct TColorAdjust {
    int GainRed = 128;
    int GainGreen = 128;
    int GainBlue = 128;
    int Brightness = 128;
    int Contrast = 128;
    int Saturation = 128;
};

// The six values from the COLOR texts: the hexadecimal pairs at characters
// 2-3, 4-5 and 6-7 of the tint (gains) and of the second text (brightness,
// contrast, saturation); the first character is skipped whatever it is; an
// empty text gives 128s. Nothing when a pair is missing or not hexadecimal.
std::optional<TColorAdjust> ParseColorAdjust(const QString& tint, const QString& briConSat);

// T[i] = Round((i * gain / 128 - 128) * 2^((contrast - 128) / 128) + brightness), within 0..255.
std::array<quint8, 256> BuildChannelTable(int gain, int brightness, int contrast);

// Moves the three channels away from (or towards) their middle level L =
// (max + min) div 2 by e = saturation - 128: c + e (c - L) / h with h 64
// for e > 0, else 128, truncated, within 0..255. Returns the new pixel.
quint32 SaturateColor(quint32 pixel, int e);

// Every pixel's channels through the tables, then, unless the saturation is
// 128, SaturateColor; alpha is kept. The picture is Format_ARGB32.
void ApplyColorAdjust(QImage& picture, const TColorAdjust& adjust);
