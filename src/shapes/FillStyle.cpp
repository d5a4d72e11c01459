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

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr QChar kStripeMark(0x00E7); // "ç"

// The text after the first marker, up to the next stop after it; nothing
// (false) without the marker.
bool TextAfter(const QString& text, QChar marker, QChar stop, QString& part)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    const qsizetype end = text.indexOf(stop, at + 1);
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
    return j < 0 ? i : std::min(i, j);
}

// Colour texts written one after another ("#RRGGBB#RRGGBB...").
std::vector<TColor> ReadColourRun(const QString& text, const TFillReader& reader)
{
    std::vector<TColor> colours;
    qsizetype at = text.indexOf(QLatin1Char('#'));
    while (at >= 0) {
        const qsizetype next = text.indexOf(QLatin1Char('#'), at + 1);
        colours.push_back(reader.ParseColor(text.mid(at, next < 0 ? -1 : next - at)));
        at = next;
    }
    if (colours.size() == 1)
        colours.push_back(colours.front());
    return colours;
}

} // namespace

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
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('#')) {
            pieces.append(t.mid(start, i - start));
            start = i;
        }
    }
    pieces.append(t.mid(start));
    for (qsizetype k = 0; k + 1 < pieces.size(); ++k)
        spec.Palette.push_back(reader.ParseColor(pieces[k]));

    const QString last = pieces.last();
    const auto number = [&reader](const QString& part) { return RoundHalfEvenInt(reader.Evaluate(part)); };
    QString colour = last;
    QString part;
    if (const qsizetype at = last.indexOf(QLatin1Char('@')); at >= 0) {
        spec.Kind = TFillKind::Gradient;
        colour = last.left(at);
        for (const QString& angle : last.mid(at + 1).split(QLatin1Char('@')))
            spec.Angles.push_back(reader.Evaluate(angle));
    } else if (last.contains(QLatin1Char('&'))) {
        spec.Kind = TFillKind::Noise;
        colour = last.left(FirstOf(last, QLatin1Char('&'), QLatin1Char('$')));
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
    if (spec.Palette.size() == 1)
        spec.Palette.push_back(spec.Palette.front());
    return spec;
}

QString GradientKeyColor(const QString& fill, const QString& outlineKey, const TFillReader& reader, TRandom& random)
{
    const QString a = fill.left(7);
    if (a.size() < 7)
        return RandomKeyColor(random);
    const TColor c = reader.ParseColor(a) & 0xFFFFFFu;
    // Red is the low byte: one step off changes red first.
    if (a != outlineKey.left(7))
        return c == 0 ? QStringLiteral("#000001") : ColorToHex(c - 1);
    return c == 0xFFFFFFu ? QStringLiteral("#FFFFFE") : ColorToHex(c + 1);
}

namespace {

// Builds the axes of a linear gradient in the area: the placed ends of
// (L, 0) turned by each angle, L half the area's width (height for
// sideways angles) divided by the compression.
class TAxisLayout {
public:
    TAxisLayout(const TRect& area) : m_area(area) {}

    QPointF End(double length, double degrees) const
    {
        const QPoint p = RotatePoint(QPoint(RoundHalfEvenInt(length), 0), degrees * kPi / 180);
        const double w = m_area.Width();
        const double h = m_area.Height();
        return QPointF(RoundHalfEvenInt(m_area.Left + p.x() + w / 2), RoundHalfEvenInt(m_area.Top + h - (p.y() + h / 2)));
    }
    double HalfLength(double angle, double compression) const
    {
        const double k = compression == 0 || !std::isfinite(compression) ? 1 : compression;
        return RoundHalfEvenInt((IsSidewaysAngle(angle) ? m_area.Height() : m_area.Width()) / (2 * k));
    }
    QPointF Centre() const
    {
        return QPointF(RoundHalfEvenInt(m_area.Left + m_area.Width() / 2.0),
                       RoundHalfEvenInt(m_area.Top + m_area.Height() / 2.0));
    }

private:
    TRect m_area;
};

std::vector<TGradientAxis> LinearAxes(const TRect& area, const TFillStyle& spec, const TDeckGradients& gradients,
                                      const QString& map, const TFillReader& reader)
{
    const TAxisLayout layout(area);
    const TGradientStops palette{spec.Palette, map};
    std::vector<TGradientAxis> axes;
    if (spec.Angles.size() == 1 && gradients.GradientBands.IsEmpty()) {
        const double a = spec.Angles.front();
        const double length = layout.HalfLength(a, gradients.GradientCompression);
        axes.push_back({layout.End(length, a), layout.End(-length, a), palette, QPointF(0, 0)});
        return axes;
    }
    const QPointF centre = layout.Centre();
    for (const double a : spec.Angles) {
        const double length = layout.HalfLength(a, gradients.GradientCompression);
        axes.push_back({centre, layout.End(length, a + gradients.GradientRotation), palette,
                        QPointF(gradients.GradientCenter)});
    }
    for (int i = 0; i < gradients.GradientBands.Count(); ++i) {
        const auto* band = std::any_cast<TObjBand>(&gradients.GradientBands.Object(i));
        if (!band)
            continue;
        std::vector<TColor> colours = ReadColourRun(gradients.GradientBands[i], reader);
        if (colours.empty())
            colours = spec.Palette;
        const double length = layout.HalfLength(band->Angle, band->Compression);
        axes.push_back({centre, layout.End(length, band->Angle + band->Rotation), TGradientStops{colours, map},
                        QPointF(band->Point)});
    }
    return axes;
}

TAxisBlend BlendOfType(int type)
{
    switch (type) {
    case 0: return kAxisNearer;
    case 1: return kAxisFarther;
    case 2: return kAxisMean;
    case 3: return kAxisAll;
    default: return kAxisWeighted;
    }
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
        RandomColourFill(target, fill.Palette, fill.StripeLevel, fill.Smoothing, fill.Spread, fill.PaletteOnly,
                         random);
        return;
    case TFillKind::Noise:
        NoiseFill(target, fill.Palette, gradients.GradientCompression, fill.Smoothing, fill.NoiseLevel, random);
        return;
    case TFillKind::Gradient: break;
    }
    const QString map = gradients.GradientMap.toUpper();
    const double a0 = fill.Angles.empty() ? 0 : fill.Angles.front();
    const double second = fill.Angles.size() > 1 ? fill.Angles[1] : 0;
    TShapedGradient shape;
    shape.Centre = QPointF(gradients.GradientCenter);
    shape.UseCentre = gradients.GradientType == 4;
    shape.Compression = gradients.GradientCompression;
    shape.Rotation = gradients.GradientRotation;
    shape.Scatter = gradients.GradientScatter;
    shape.Twist = gradients.GradientTwist;
    shape.Factor = gradients.GradientFactor;
    if (a0 == 360 || a0 == 361 || a0 == 362 || a0 == 363) {
        shape.Kind = int(a0) - 360;
    } else if (a0 == 364) {
        shape.Kind = 4;
        shape.Rotation += second;
    } else if (a0 >= 401 && a0 <= 500) {
        shape.Kind = 5;
        shape.Points = RoundHalfEvenInt(a0 - 400);
        shape.Rotation += second;
    } else {
        AxisGradientFill(target, LinearAxes(area, fill, gradients, map, reader), BlendOfType(gradients.GradientType),
                         random);
        return;
    }
    SpecialGradientFill(target, TGradientStops{fill.Palette, map}, shape, random);
}
