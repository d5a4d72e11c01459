/*
 * Turns the text of a fill into palette, kind and numbers, then repaints a rectangle of an image
 * with it. ReadFillStyle does the parsing, and PaintFillStyle sends the result to the random,
 * noise, shaped or linear painter. The first angle doubles as a selector: certain values from 360
 * up choose a shape, and other values make linear axes, which LinearAxes lays out together with
 * the deck's gradient bands. GradientKeyColor stands apart and derives a key colour one step away
 * from a fill's first colour.
 */
#include "shapes/FillStyle.h"

#include "images/ImageGeometry.h"
#include "shapes/FillPainters.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"
#include "toolkit/ValueClasses.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <numbers>

namespace {

constexpr QChar kStripeMark(0x00E7); // "ç"

// The text after the first marker, up to the next stop after it; nothing
// (false) without the marker.
bool TextAfter(const QString& text, QChar marker, QChar stop, QString& part)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    const qsizetype end = text.indexOf(stop, at + 1);
    // Without a stop the length is -1, which makes mid take everything to the end of the text.
    part = text.mid(at + 1, end < 0 ? -1 : end - at - 1);
    return true;
}

// Where the last colour ends: at the first of the two markers present.
qsizetype FirstOf(const QString& text, QChar a, QChar b)
{
    const qsizetype i = text.indexOf(a);
    const qsizetype j = text.indexOf(b);
    if (i < 0)
        return j;
    // The result is -1 only when neither marker occurs; the callers have already found one of
    // them.
    return j < 0 ? i : std::min(i, j);
}

} // namespace

// The marks for stripes and palette-only are stripped first, so they may stand anywhere. The rest
// is cut before each "#", and only the last piece may carry parameters: "#FF0000#00FF00@45" gives
// two colours and the angle 45.
TFillStyle ReadFillStyle(const QString& text, const TFillReader& reader)
{
    TFillStyle spec;
    QString t = text;
    spec.StripeLevel = int(t.count(kStripeMark));
    t.remove(kStripeMark);
    spec.PaletteOnly = t.contains(QLatin1Char('!'));
    t.remove(QLatin1Char('!'));

    QStringList pieces;
    qsizetype start = 0;
    // Starting at 1 keeps a leading "#" from cutting off an empty first piece.
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('#')) {
            pieces.append(t.mid(start, i - start));
            start = i;
        }
    }
    // Added even for an empty text, so pieces.last() below has something to return.
    pieces.append(t.mid(start));
    for (qsizetype k = 0; k + 1 < pieces.size(); ++k)
        spec.Palette.push_back(reader.ParseColor(pieces[k]));

    const QString last = pieces.last();
    const auto number = [&reader](const QString& part) { return RoundHalfEvenInt(reader.Evaluate(part)); };
    QString colour = last;
    QString part;
    // The order of these tests is the precedence: after an "@" the other markers are part of an
    // angle's text, and "&" wins over "%".
    if (const qsizetype at = last.indexOf(QLatin1Char('@')); at >= 0) {
        spec.Kind = TFillKind::Gradient;
        colour = last.left(at);
        for (const QString& angle : last.mid(at + 1).split(QLatin1Char('@')))
            spec.Angles.push_back(reader.Evaluate(angle));
    } else if (last.contains(QLatin1Char('&'))) {
        spec.Kind = TFillKind::Noise;
        colour = last.left(FirstOf(last, QLatin1Char('&'), QLatin1Char('$')));
        // The two numbers may come in either order: "&3$2" and "$2&3" both read as noise level 3
        // and smoothing 2.
        if (TextAfter(last, QLatin1Char('&'), QLatin1Char('$'), part))
            spec.NoiseLevel = number(part);
        if (TextAfter(last, QLatin1Char('$'), QLatin1Char('&'), part))
            spec.Smoothing = number(part);
    } else if (last.contains(QLatin1Char('%'))) {
        colour = last.left(FirstOf(last, QLatin1Char('%'), QLatin1Char('$')));
        if (TextAfter(last, QLatin1Char('%'), QLatin1Char('$'), part))
            spec.Spread = number(part);
        if (TextAfter(last, QLatin1Char('$'), QLatin1Char('%'), part))
            spec.Smoothing = number(part);
    } else if (const qsizetype dollar = last.indexOf(QLatin1Char('$')); dollar >= 0) {
        colour = last.left(dollar);
        spec.Smoothing = number(last.mid(dollar + 1));
    }
    spec.Palette.push_back(reader.ParseColor(colour));
    // A lone colour is doubled, so the palette has at least two entries.
    if (spec.Palette.size() == 1)
        spec.Palette.push_back(spec.Palette.front());
    return spec;
}

// A fill shorter than "#RRGGBB" gets a random key. Otherwise the key is the first colour less one,
// or plus one when its text equals the start of outlineKey, so it differs from that first colour.
QString GradientKeyColor(const QString& fill, const QString& outlineKey, const TFillReader& reader, TRandom& random)
{
    const QString a = fill.left(7);
    if (a.size() < 7)
        return RandomKeyColor(random);
    const TColor c = reader.ParseColor(a) & 0xFFFFFFu;
    // Red is the low byte: one step off changes red first.
    if (a != outlineKey.left(7))
        return c == 0 ? QStringLiteral("#000001") : ColorToHex(c - 1);
    // Both ends step inwards, because black less one or white plus one would leave the 24-bit
    // range.
    return c == 0xFFFFFFu ? QStringLiteral("#FFFFFE") : ColorToHex(c + 1);
}

namespace {

// Builds the axes of a linear gradient in the area: the placed ends of
// (L, 0) turned by each angle, L half the area's width (height for
// sideways angles) divided by the compression.
class TAxisLayout {
public:
    TAxisLayout(const TRect& area) : m_area(area) {}

    QPoint End(double length, double degrees) const
    {
        const QPoint p = RotatePoint(QPoint(RoundHalfEvenInt(length), 0), degrees * std::numbers::pi / 180);
        const double w = m_area.Width();
        const double h = m_area.Height();
        // The rotated point counts from the area's centre with y upwards, hence the subtraction
        // from h. In a 100 x 50 area at (0, 0), length 50 at 0 degrees ends at (100, 25).
        return QPoint(RoundHalfEvenInt(m_area.Left + p.x() + w / 2), RoundHalfEvenInt(m_area.Top + h - (p.y() + h / 2)));
    }
    double HalfLength(double angle, double compression) const
    {
        // A compression of zero or a non-finite one counts as 1, which keeps the division defined.
        // Width 100 with compression 2 gives 100 / 4 = 25.
        const double k = compression == 0 || !std::isfinite(compression) ? 1 : compression;
        return RoundHalfEvenInt((IsSidewaysAngle(angle) ? m_area.Height() : m_area.Width()) / (2 * k));
    }
    QPoint Centre() const
    {
        return QPoint(RoundHalfEvenInt(m_area.Left + m_area.Width() / 2.0),
                      RoundHalfEvenInt(m_area.Top + m_area.Height() / 2.0));
    }

private:
    TRect m_area;
};

// The axes of a linear gradient as FillGradientLinear takes them.
struct TLinearAxes {
    std::vector<QPoint> Points;
    std::vector<QPoint> Origins;
    std::vector<TGradientData> Gradients;
    std::vector<double> Angles;
};

// Origins, Gradients and Angles stay parallel, one entry per axis. Points has one more, as its
// first entry is the centre, or the 0 end of a single axis.
TLinearAxes LinearAxes(const TRect& area, const TFillStyle& spec, const TDeckGradients& gradients, const QString& map)
{
    const TAxisLayout layout(area);
    const TGradientData palette(spec.Palette, map);
    TLinearAxes axes;
    if (spec.Angles.size() == 1 && gradients.GradientBands.IsEmpty()) {
        const double a = spec.Angles.front();
        const double length = layout.HalfLength(a, gradients.GradientCompression);
        // The value 0, and so the first colour, lies at the end the angle points to.
        // GradientRotation plays no part for a single axis.
        axes.Points = {layout.End(length, a), layout.End(-length, a)};
        axes.Origins = {QPoint(0, 0)};
        axes.Gradients = {palette};
        axes.Angles = {a};
        return axes;
    }
    axes.Points.push_back(layout.Centre());
    for (const double a : spec.Angles) {
        const double length = layout.HalfLength(a, gradients.GradientCompression);
        // The rotation moves only the end point; the length and the stored angle keep the
        // unrotated direction.
        axes.Points.push_back(layout.End(length, a + gradients.GradientRotation));
        axes.Origins.push_back(gradients.GradientCenter);
        axes.Gradients.push_back(palette);
        axes.Angles.push_back(a);
    }
    for (int i = 0; i < gradients.GradientBands.Count(); ++i) {
        // The pointer form of any_cast gives null for another type instead of throwing. Such an
        // entry is skipped before anything is pushed, so the lists stay in step.
        const auto* band = std::any_cast<TObjBand>(&gradients.GradientBands.Object(i));
        if (!band)
            continue;
        const double length = layout.HalfLength(band->Angle, band->Compression);
        axes.Points.push_back(layout.End(length, band->Angle + band->Rotation));
        axes.Origins.push_back(band->Point);
        TGradientData stops;
        // The band's string holds its own colours, while the map is shared with the palette.
        stops.Parse(gradients.GradientBands[i], map);
        axes.Gradients.push_back(stops);
        axes.Angles.push_back(band->Angle);
    }
    return axes;
}

} // namespace

void PaintFillStyle(QImage& image, const TRect& area, const QString& spec, const TDeckGradients& gradients,
                   TColor key, bool keyOnly, const TFillReader& reader, TRandom& random)
{
    const TFillStyle fill = ReadFillStyle(spec, reader);
    TFillTarget target(image, area, key, keyOnly);
    if (target.Empty())
        return;
    switch (fill.Kind) {
    case TFillKind::Random:
        // The number of stripe marks serves as the run length: two marks start a new colour about
        // once in 10 pixels.
        FillRandomColors(target, fill.Palette, fill.PaletteOnly, fill.Spread, fill.Smoothing, fill.StripeLevel, random);
        return;
    case TFillKind::Noise:
        FillNoise(target, fill.Palette, fill.NoiseLevel, fill.Smoothing, gradients.GradientCompression, random);
        return;
    case TFillKind::Gradient: break;
    }
    // The map's levels are capital letters, so upper-casing lets "a" count as "A".
    const QString map = gradients.GradientMap.toUpper();
    const double a0 = fill.Angles.empty() ? 0 : fill.Angles.front();
    const double second = fill.Angles.size() > 1 ? fill.Angles[1] : 0;
    TShapedFill shape;
    shape.Centre = gradients.GradientCenter;
    // Type 4 has two meanings: here it selects the deck's own centre, while for linear axes it is
    // the weighted blend.
    shape.UseCentre = gradients.GradientType == 4;
    shape.Compression = gradients.GradientCompression;
    shape.Rotation = gradients.GradientRotation;
    shape.Scatter = gradients.GradientScatter;
    shape.Twist = gradients.GradientTwist;
    shape.Factor = gradients.GradientFactor;
    // Exact comparisons: 360 to 363 become kinds 0 to 3, but 360.5 falls through to the linear
    // gradient.
    if (a0 == 360 || a0 == 361 || a0 == 362 || a0 == 363) {
        shape.Kind = int(a0) - 360;
    } else if (a0 == 364) {
        shape.Kind = 4;
        shape.Rotation += second;
    } else if (a0 >= 401 && a0 <= 500) {
        // 405 makes a star of 5 arms; a second angle turns it further, as it does the conic
        // gradient.
        shape.Kind = 5;
        shape.Points = RoundHalfEvenInt(a0 - 400);
        shape.Rotation += second;
    } else {
        // The axes span the whole area, not the part inside the image, so clipping does not shift
        // the colours.
        const TLinearAxes axes = LinearAxes(area, fill, gradients, map);
        FillGradientLinear(target, axes.Points, axes.Origins, axes.Gradients, axes.Angles, gradients.GradientType,
                           random);
        return;
    }
    FillGradientShaped(target, TGradientData(fill.Palette, map), shape, random);
}
