/*
 * Writes a gradient description as one line of text, reads such a line back and paints it as a
 * preview. The text runs from the end colour to the start colour, followed by "@" and an angle or
 * by option marks; both directions depend on that order and on colours of seven characters.
 * Reading works from the end of the text, cutting off each part once it is used.
 */
#include "visual/GradientText.h"

#include "shapes/FillStyle.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TRandom.h"
#include "toolkit/TextOps.h"

#include <QImage>
#include "toolkit/NumberRead.h"

#include <algorithm>

namespace {

constexpr QChar kStripe(0x00E7); // ç

// The integer after the first mark, or nothing.
bool IntegerAfter(const QString& text, qsizetype mark, int& value)
{
    // The whole rest of the text must be an integer, so a caller has to cut off later marks first.
    return TryStrToInt(QStringView(text).mid(mark + 1), value);
}

} // namespace

QString GradientText(const TGradientSpec& spec)
{
    QString text = ColorToHex(spec.End);
    for (auto it = spec.Middles.rbegin(); it != spec.Middles.rend(); ++it)
        text += ColorToHex(*it);
    text += ColorToHex(spec.Start);
    // Angle and option marks exclude each other: a fixed gradient ends here, and the reader takes
    // a text without "@" as random.
    if (!spec.Random)
        return text + QLatin1Char('@') + QString::number(spec.Angle);
    if (spec.Stripes != 0) {
        text += QString(qMax(0, spec.Stripes), kStripe);
        // "!" is written only together with stripes, so NoContinuation without stripes is lost in
        // the text.
        if (spec.NoContinuation)
            text += QLatin1Char('!');
    }
    if (spec.Percent != 0)
        text += QLatin1Char('%') + QString::number(spec.Percent);
    if (spec.Smooth != 1)
        text += QLatin1Char('$') + QString::number(spec.Smooth);
    if (spec.Noise != 0)
        text += QLatin1Char('&') + QString::number(spec.Noise);
    return text;
}

TGradientSpec ReadGradientText(const QString& expression, TGradientSpec spec)
{
    QString text = expression;
    spec.Random = false;
    spec.Stripes = int(text.count(kStripe));
    if (spec.Stripes > 0) {
        spec.Random = true;
        text.remove(kStripe);
    }
    spec.NoContinuation = text.contains(QLatin1Char('!'));
    text.remove(QLatin1Char('!'));
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        int angle = 0;
        if (IntegerAfter(text, at, angle))
            spec.Angle = angle;
        text.truncate(at);
    } else {
        spec.Random = true;
        const struct {
            QChar Mark;
            int TGradientSpec::*Value;
        } marks[] = {{QLatin1Char('&'), &TGradientSpec::Noise},
                     {QLatin1Char('$'), &TGradientSpec::Smooth},
                     {QLatin1Char('%'), &TGradientSpec::Percent}};
        // The marks are taken in reverse of the order in which they are written, each cut off
        // after reading. "%20$3&5" gives noise 5, then smoothing 3 from "$3", then 20 from "%20".
        // A missing mark leaves the value of spec.
        for (const auto& [mark, member] : marks) {
            const qsizetype position = text.indexOf(mark);
            if (position < 0)
                continue;
            int value = 0;
            if (IntegerAfter(text, position, value))
                spec.*member = value;
            text.truncate(position);
        }
    }
    spec.Middles.clear();
    if (text.isEmpty()) {
        spec.Start = MakeColor(255, 0, 0);
        spec.End = MakeColor(0, 0, 255);
        return spec;
    }
    // "#0000FF#00FF00#FF0000" gives the start #FF0000, the middle #00FF00 and, from what is left,
    // the end #0000FF.
    spec.Start = HexToColor(text.right(7));
    text.chop(qMin<qsizetype>(7, text.size()));
    // The text lists the middle colours from the last to the first, so
    // reading from its end gives them in list order.
    while (text.size() > 7) {
        spec.Middles.push_back(HexToColor(text.right(7)));
        text.chop(7);
    }
    spec.End = text.isEmpty() ? MakeColor(0, 0, 255) : HexToColor(text);
    return spec;
}

void ReverseGradient(TGradientSpec& spec)
{
    std::swap(spec.Start, spec.End);
    std::reverse(spec.Middles.begin(), spec.Middles.end());
}

void PaintGradientPreview(QImage& image, const QString& expression, const TDeckGradients& gradients)
{
    if (expression.isEmpty() || image.isNull())
        return;
    // The builder writes only "#RRGGBB" colours and integers.
    const TFillReader reader{[](const QString& text) { return HexToColor(text); },
                             [](const QString& text) {
                                 double value = 0;
                                 return TryDotStrToFloat(text, value) ? value : 0.0;
                             }};
    // The fixed seed makes random stripes and noise come out alike on each repaint.
    TRandom random(1);
    PaintFillStyle(image, TRect{0, 0, image.width(), image.height()}, expression, gradients, 0, false, reader, random);
}
