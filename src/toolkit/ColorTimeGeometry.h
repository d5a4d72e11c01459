// Small conversions for the drawing, text, frame and export code: colours
// between "#RRGGBB" texts, colour values and pixel channels; blends and
// random key colours; time stamps and elapsed times; rectangle texts
// "x,y,width,height" as frames and the visual editor exchange them.
#pragma once

#include "toolkit/TRandom.h"

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>


// Colours.

// "#RRGGBB" with upper-case digits.
QString ColorToHex(TColor colour);
// Characters 2-3, 4-5 and 6-7 as red, green and blue (a pair that is no
// hexadecimal number counts as 0; the first character is not checked);
// black for a text shorter than 7 characters.
TColor HexToColor(const QString& text);
TBgr ColorToBgr(TColor colour);
// Per channel round(c1 + fraction * (c2 - c1)), kept within 0..255.
QString BlendHexColors(const QString& hex1, const QString& hex2, double fraction);
QChar RandomHexDigit(TRandom& rng);
// Hue (0 to 360), saturation and brightness (0 to 100) of a colour.
struct THsb {
    double Hue = 0;
    double Saturation = 0;
    double Brightness = 0;
};
THsb RgbToHsb(TColor colour);
// The colour of hue, saturation and brightness: the hue taken round the
// circle, saturation and brightness kept within 0..100, channels rounded.
TColor HsbToRgb(double hue, double saturation, double brightness);
// Three distinct channels, each 2..255 and never one more than a multiple of
// 8: a key colour unlikely to occur in a drawing.
QString RandomKeyColor(TRandom& rng);
// The key colours painted where a gradient is applied afterwards: "#FFFFFE"
// for slot 1, "#FFFFFD" for slot 2, empty otherwise.
QString GradientMarkColor(int slot);
// percentage * 255 / 100, truncated; clamped to 0 below and 255 above on request.
int PercentToByte(double percentage, bool clampBelow, bool clampAbove);

// Time.

// yyyymmddhhnnss followed by the milliseconds in four digits.
QString DateTimeStamp(const QDateTime& when);
QString TimeStampText();
// 1 year (4 digits), 2 month, 3 day (2 digits); empty for other indexes.
QString DatePart(int index, const QDateTime& now = QDateTime::currentDateTime());
// 1 hour, 2 minute, 3 second (2 digits each); empty for other indexes.
QString TimePart(int index, const QDateTime& now = QDateTime::currentDateTime());
// hh:mm:ss
QString TimeText(const QDateTime& now = QDateTime::currentDateTime());
// A duration in days as hh:mm:ss:zzz (hours at least two digits, more when needed).
QString ElapsedText(double days);

// Geometry.

// 45..134 or 225..314 degrees: a rotation that swaps width and height.
bool IsSidewaysAngle(double angle);
// The largest x + width and y + height over the rectangle texts that have
// four parts (from 0; a pair that does not read is skipped).
std::pair<double, double> RectListExtent(const QStringList& rects);
// The rectangle text scaled from a source size to a target size, as edges
// (left, top, right, bottom), rounded; all 0 unless the text has four parts
// that all read and the source size is not 0.
TRect ScaleRectText(double targetWidth, double targetHeight, double sourceWidth,
                    double sourceHeight, const QString& rectText);
// A 16-character key that sorts rectangle texts by their centres (rows
// first: top to bottom, then left to right), followed by the text itself.
// Centres are in thousandths, kept within 0..99999999 so the key keeps its length.
QString RectSortKey(const QString& rectText, bool rowsFirst);
// The text without the key of RectSortKey.
QString StripSortKey(const QString& text);
