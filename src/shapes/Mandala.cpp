/*
 * Grows a set of random curve chains side by side and strokes each new piece in many turned and
 * mirrored copies. Draw starts every glyph first, then in each round moves each glyph on by one
 * segment and paints it from the widest stroke to the thinnest. Every stroke passes through
 * DrawElement, DrawCopies and DrawMode, which collects curves and lines in m_pending until Flush
 * strokes them with the current pen. All steps share one random generator, so adding, dropping or
 * reordering a draw changes the ornament a seed gives.
 */
#include "shapes/Mandala.h"

#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


} // namespace

TMandala::TMandala(QPainter& painter, const TRect& rect, QSize card, TRandom& random)
    : m_painter(painter), m_rect(rect), m_width(rect.Width()), m_height(rect.Height()), m_card(card),
      m_random(random)
{
}

int TMandala::ColourPart(int value, bool wrap)
{
    return wrap ? value % 256 : std::clamp(value, 0, 255);
}

// The angle about the card's centre becomes the position along the side, and the distance from the
// centre the depth into the card. On a 200 x 100 card with direction 1 the centre maps to (100,
// 0), and (200, 50), at 0.894 of the half diagonal, to (100, 89).
QPoint TMandala::ToBand(QPoint p, int direction, QSize card)
{
    const double bw = card.width();
    const double bh = card.height();
    const double d = bw / 2;
    const double f = bh / 2;
    const double e = p.x() - d;
    const double g = p.y() - f;
    const double reach = std::sqrt(d * d + f * f);
    const double a = std::atan2(g, e) / std::numbers::pi;
    const double rho = reach == 0 ? 0 : std::sqrt(e * e + g * g) / reach;
    double x = d + d * a;
    double y = f + f * a;
    switch (direction) {
    case 1: y = rho * (bh - 1); break;
    case 2: x = (bw - 1) - rho * (bw - 1); break;
    case 3: y = (bh - 1) - rho * (bh - 1); break;
    case 4: x = rho * (bw - 1); break;
    default: break;
    }
    // An angle of exactly pi gives x = width, one past the last pixel, hence the clamp. The inner
    // max keeps the upper limit from falling below 0 on an empty card.
    return {std::clamp(RoundHalfEvenInt(x), 0, std::max(card.width() - 1, 0)),
            std::clamp(RoundHalfEvenInt(y), 0, std::max(card.height() - 1, 0))};
}

void TMandala::StartGlyph(TCore& core, const TMandalaSettings& settings)
{
    core.Cx = m_width / 2;
    core.Cy = m_height / 2;
    // The sum of two draws favours the middle: for a width of 200 it lies in 0..198, most often
    // near 99.
    const auto twice = [this](int n) { return m_random.Below(n) + m_random.Below(n); };
    // P3 is drawn before P2, the same order NextSegment uses.
    for (QPoint* p : {&core.P0, &core.P1, &core.P3, &core.P2}) {
        p->setX(twice(core.Cx));
        p->setY(twice(core.Cy));
    }
    if (!settings.Colours.empty()) {
        const TColor c = settings.Colours[size_t(m_random.Below(int(settings.Colours.size())))];
        core.Red = ColorRed(c);
        core.Green = ColorGreen(c);
        core.Blue = ColorBlue(c);
    } else {
        core.Red = m_random.Below(256);
        core.Green = m_random.Below(256);
        core.Blue = m_random.Below(256);
    }
    // The added 1 makes the maximum reachable: 10 and 20 give steps of 10..20. MaxLength must not
    // be below MinLength.
    core.Step = settings.MinLength + m_random.Below(settings.MaxLength - settings.MinLength + 1);
    core.HalfStep = core.Step / 2;
    // A variability of -1 becomes a random 20..255; a given value uses up no draw.
    const auto variability = [this](int given) { return given == -1 ? 20 + m_random.Below(236) : given; };
    core.RedVariability = variability(settings.RedVariability);
    core.HalfRed = core.RedVariability / 2;
    core.GreenVariability = variability(settings.GreenVariability);
    core.HalfGreen = core.GreenVariability / 2;
    core.BlueVariability = variability(settings.BlueVariability);
    core.HalfBlue = core.BlueVariability / 2;
    // Gives 2 up to Angles, so 2..16 for 16; Angles must be at least 2.
    core.Turns = 2 + m_random.Below(settings.Angles - 1);
    core.HalfWidth = settings.MinWidth + m_random.Below(settings.MaxWidth - settings.MinWidth + 1);
    core.Mirror = 1 + m_random.Below(5);
    core.Sines.resize(size_t(core.Turns));
    core.Cosines.resize(size_t(core.Turns));
    for (int i = 0; i < core.Turns; ++i) {
        const double angle = 2 * std::numbers::pi * i / core.Turns;
        core.Sines[size_t(i)] = std::sin(angle);
        core.Cosines[size_t(i)] = std::cos(angle);
    }
    core.Lighter = m_random.Below(2) == 0;
    // With given colours the parts are always clamped, and no draw is made for the choice.
    core.Wrap = settings.Colours.empty() ? m_random.Below(2) == 0 : false;
}

void TMandala::NextSegment(TCore& core)
{
    // The new curve goes on smoothly from the end of the last one.
    core.P0 = core.P3;
    // Mirrors the old handle through the joint: P3 (50, 50) and P2 (40, 45) give P1 (60, 55). It
    // has to run before P3 and P2 are replaced below.
    core.P1 = 2 * core.P3 - core.P2;
    // A step of 10 moves the point by -5..4. Past the right edge the remainder brings it back in
    // at the left, while a negative result stays negative and lies outside the rectangle.
    core.P3.setX((m_random.Below(core.Step) + core.P3.x() - core.HalfStep) % m_width);
    core.P3.setY((m_random.Below(core.Step) + core.P3.y() - core.HalfStep) % m_height);
    // P3 already holds the new end here, so the handle stays near the end it belongs to.
    core.P2.setX((m_random.Below(core.Step) + core.P3.x() - core.HalfStep) % m_width);
    core.P2.setY((m_random.Below(core.Step) + core.P3.y() - core.HalfStep) % m_height);
    // The drift is roughly even both ways: a variability of 20 changes the part by -10..9.
    core.Red = ColourPart(m_random.Below(core.RedVariability) + core.Red - core.HalfRed, core.Wrap);
    core.Green = ColourPart(m_random.Below(core.GreenVariability) + core.Green - core.HalfGreen, core.Wrap);
    core.Blue = ColourPart(m_random.Below(core.BlueVariability) + core.Blue - core.HalfBlue, core.Wrap);
}

void TMandala::Draw(const TMandalaSettings& settings)
{
    m_direction = settings.Direction;
    // The fallback also guarantees that the first letter read below exists.
    m_modes = settings.Modes.isEmpty() ? QStringLiteral("B") : settings.Modes;
    m_randomMode = m_modes.size() > 1;
    m_mode = m_modes[0];
    m_drawAll = settings.DrawAll;
    const int glyphs = std::min(settings.Glyphs, kMaxMandalaGlyphs);
    // Besides having nothing to paint, an empty rectangle would make NextSegment take a remainder
    // by zero.
    if (glyphs < 1 || m_width < 1 || m_height < 1)
        return;
    std::vector<TCore> cores(static_cast<size_t>(glyphs));
    for (TCore& core : cores)
        StartGlyph(core, settings);

    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setClipRect(QRect(m_rect.Left, m_rect.Top, m_width, m_height));
    for (int j = 0; j < settings.Segments; ++j) {
        for (TCore& core : cores) {
            NextSegment(core);
            // A half-width of 2 gives strokes of 5, 3 and 1 pixels, shaded by 25, 15 and 5. Each
            // thinner stroke covers the middle of the one before, which leaves shaded rims and a
            // core close to the glyph's own colour.
            for (int s = 2 * core.HalfWidth + 1; s >= 1; s -= 2) {
                const int shade = core.Lighter ? s * 5 : -s * 5;
                // For instance red -10 with green and blue 0 packs to -10, whose low three bytes
                // are FFFFF6: red 246, green and blue 255.
                const int packed = ColourPart(core.Red + shade, core.Wrap)
                    + 256 * ColourPart(core.Green + shade, core.Wrap)
                    + 65536 * ColourPart(core.Blue + shade, core.Wrap);
                // A wrapped part below 0 borrows from the next, as the packed
                // value does; the colour is its low three bytes.
                m_painter.setPen(QPen(ToQColor(TColor(packed) & 0xFFFFFFu), s, Qt::SolidLine, Qt::RoundCap,
                                      Qt::RoundJoin));
                DrawElement(core);
                // The waiting curves must be stroked before the next pass sets another pen, since
                // Flush uses whatever pen is current.
                Flush();
            }
        }
    }
    m_painter.restore();
}

void TMandala::DrawElement(const TCore& core)
{
    for (int i = 0; i < core.Turns; ++i) {
        const double c = core.Cosines[size_t(i)];
        const double s = core.Sines[size_t(i)];
        std::array<QPoint, 4> turned;
        const QPoint* points[] = {&core.P0, &core.P1, &core.P2, &core.P3};
        for (size_t k = 0; k < 4; ++k) {
            // The difference runs from the point to the centre, so even the copy at angle 0 is the
            // element turned by half: with Cx = 100, x = 130 lands on 70.
            const double dx = core.Cx - points[k]->x();
            const double dy = core.Cy - points[k]->y();
            turned[k] = QPoint(core.Cx + RoundHalfEvenInt(dx * c + dy * s), core.Cy + RoundHalfEvenInt(-dx * s + dy * c));
        }
        DrawCopies(turned, core.Mirror);
    }
}

std::vector<TMandala::TElement> TMandala::MirrorCopies(const TElement& points, int mirror, int width, int height)
{
    // Which of the element, its horizontal, vertical and double mirror each
    // mode draws.
    static constexpr std::array<std::array<bool, 4>, 5> kDrawn{{{true, false, false, false},
                                                                {true, true, false, false},
                                                                {true, false, true, false},
                                                                {true, true, true, false},
                                                                {true, true, true, true}}};
    // A mode outside 1..5 is taken as the nearest one, which keeps the index inside the table.
    const auto& drawn = kDrawn[size_t(std::clamp(mirror, 1, 5) - 1)];
    std::vector<TElement> copies;
    for (size_t c = 0; c < 4; ++c) {
        if (!drawn[c])
            continue;
        TElement copy;
        for (size_t k = 0; k < 4; ++k) {
            const QPoint p = points[k];
            copy[k] = QPoint(c == 1 || c == 3 ? width - p.x() : p.x(), c == 2 || c == 3 ? height - p.y() : p.y());
        }
        copies.push_back(copy);
    }
    return copies;
}

void TMandala::DrawCopies(const TElement& points, int mirror)
{
    const QPoint corner(m_rect.Left, m_rect.Top);
    for (TElement& copy : MirrorCopies(points, mirror, m_width, m_height)) {
        for (QPoint& p : copy) {
            // Mirroring works in rectangle coordinates, but ToBand measures from the centre of the
            // card, so the corner has to be added between the two.
            p += corner;
            if (m_direction != 0)
                p = ToBand(p, m_direction, m_card);
        }
        if (m_drawAll) {
            // Marks follow this fixed order whatever the order in m_modes, and a letter given
            // twice still draws once.
            for (QChar mode : {QLatin1Char('B'), QLatin1Char('L'), QLatin1Char('Q'), QLatin1Char('P')})
                if (m_modes.contains(mode))
                    DrawMode(mode, copy);
        } else {
            // Each mirrored copy picks its own mode. A repeated letter weighs more, so "BBL" picks
            // B twice as often as L, and a single letter takes no draw.
            if (m_randomMode)
                m_mode = m_modes[m_random.Below(int(m_modes.size()))];
            DrawMode(m_mode, copy);
        }
    }
}

void TMandala::DrawMode(QChar mode, const std::array<QPoint, 4>& p)
{
    if (mode == QLatin1Char('B') || mode == QLatin1Char('L')) {
        const bool curve = mode == QLatin1Char('B');
        m_pending.insert(m_pending.end(), {QPointF(p[0]), QPointF(curve ? p[1] : p[0]),
                                           QPointF(curve ? p[2] : p[3]), QPointF(p[3])});
        return;
    }
    Flush();
    const int w = m_painter.pen().width();
    // QRect includes both corner points, hence the final -1: a pen of width 5 gives x - 2..x + 2,
    // five pixels.
    const QRect box(QPoint(p[0].x() - w / 2, p[0].y() - w / 2), QPoint(p[0].x() + (w + 1) / 2 - 1, p[0].y() + (w + 1) / 2 - 1));
    if (mode == QLatin1Char('P'))
        m_painter.drawEllipse(box);
    else
        m_painter.drawRect(box);
}

void TMandala::Flush()
{
    if (m_pending.empty())
        return;
    // Wide strokes are centred on the pixel centres; thin ones run through
    // the pixels themselves.
    const double shift = m_painter.pen().width() > 1 ? 0.5 : 0.0;
    const QPointF offset(shift, shift);
    QPainterPath path;
    // DrawMode adds points in fours, and each four form one separate curve: the start, two handles
    // and the end.
    for (size_t i = 0; i + 3 < m_pending.size(); i += 4) {
        path.moveTo(m_pending[i] + offset);
        path.cubicTo(m_pending[i + 1] + offset, m_pending[i + 2] + offset, m_pending[i + 3] + offset);
    }
    m_pending.clear();
    m_painter.strokePath(path, m_painter.pen());
}
