/*
 * Draws symmetric dot patterns into an image that is kept from frame to frame. Start must come
 * first: it makes the black canvas, fills the slots with random particles and appends an inactive
 * copy of each, so that slots s and s + m_count share one path. Frame then takes each slot once
 * and either wakes it or sends it through Move and Plot. Frame does not clear the canvas, so a
 * trail stays until the black copy plots over the same pixels.
 */
#include "app/setup/TWoowAnimation.h"

#include "toolkit/NumberText.h"

#include <cmath>
#include <numbers>

namespace {

// A value 0..255 from a change of speed.
int woowChannel(double value)
{
    // A change of 0 gives 120, 1 gives 240, and 1.5 gives 300, which wraps to 44. fabs keeps
    // values below -1 from going negative: -2 gives 120.
    return int(std::trunc(std::fabs(value * 120 + 120))) % 256;
}

} // namespace

void TWoowAnimation::Start(int width, int height)
{
    m_width = qMax(1, width);
    m_height = qMax(1, height);
    m_canvas = QImage(m_width, m_height, QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
    m_frame = 0;
    const int centreX = m_width / 2;
    const int centreY = m_height / 2;
    // An area one pixel wide has its centre at 0, which leaves no range to draw from; the result
    // is then 0.
    const auto below = [this](int n) { return n > 0 ? int(m_random.bounded(n)) : 0; };
    const auto spread = [this] { return (m_random.generateDouble() - 0.5) * 2; };
    m_count = below(4) + 1;
    m_slots.clear();
    for (int i = 0; i < m_count; ++i) {
        TWoowParticle particle;
        particle.X = below(centreX);
        particle.Y = below(centreY);
        particle.PreviousX = particle.X;
        particle.PreviousY = particle.Y;
        particle.Vx = spread();
        particle.Vy = spread();
        particle.Ax = spread();
        particle.Ay = spread();
        particle.Jx = (m_random.generateDouble() - 0.5) / 1000;
        particle.Jy = (m_random.generateDouble() - 0.5) / 1000;
        particle.Symmetry = below(7) + 1;
        particle.Points = below(64) + 1;
        particle.Scheme = below(6) + 1;
        // The angles are fixed for the particle's life, so Plot can rotate its points without
        // computing sines again.
        for (int j = 0; j < particle.Points; ++j) {
            const double angle = j * 2 * std::numbers::pi / particle.Points;
            particle.Sines << std::sin(angle);
            particle.Cosines << std::cos(angle);
        }
        particle.Active = true;
        m_slots << particle;
    }
    // The copies, as the particles are now, waiting.
    for (int i = 0; i < m_count; ++i) {
        // Copied before the first Move and including Ax and Jx, since Move uses no random numbers:
        // equal starts give equal paths.
        TWoowParticle copy = m_slots.at(i);
        copy.Active = false;
        copy.StartFrame = kCopyStarts[below(6)];
        m_slots << copy;
    }
}

void TWoowAnimation::Move(TWoowParticle& particle, int s, int count, int width, int height)
{
    particle.PreviousX = particle.X;
    particle.PreviousY = particle.Y;
    particle.X += particle.Vx;
    particle.Y += particle.Vy;
    particle.Vx += particle.Ax;
    particle.Vy += particle.Ay;
    particle.Ax += particle.Jx;
    particle.Ay += particle.Jy;
    if (particle.X < 0) {
        particle.X += width;
        particle.PreviousX = width;
    } else if (particle.X > width) {
        particle.X -= width;
        particle.PreviousX = 0;
    }
    if (particle.Y < 0) {
        particle.Y += height;
        particle.PreviousY = height;
    } else if (particle.Y > height) {
        particle.Y -= height;
        particle.PreviousY = 0;
    }
    // A copy gets the limit of its original. With 4 particles, slots 3 and 7 both get 6; different
    // limits would part their paths and leave the trail standing.
    const double limit = 2.0 * (s <= count ? s : s - count);
    if (std::fabs(particle.Vx) > limit)
        particle.Ax = -particle.Ax;
    if (std::fabs(particle.Vy) > limit)
        particle.Ay = -particle.Ay;
}

void TWoowAnimation::Frame()
{
    if (m_slots.isEmpty())
        return;
    ++m_frame;
    for (int s = 1; s <= m_slots.size(); ++s) {
        TWoowParticle& particle = m_slots[s - 1];
        if (!particle.Active) {
            // With StartFrame 100 the slot wakes in frame 101 and first moves in frame 102, so it
            // runs 101 frames behind its original.
            particle.Active = particle.StartFrame < m_frame;
            continue;
        }
        Move(particle, s, m_count, m_width, m_height);
        particle.Colour = s > m_count ? qRgb(0, 0, 0) : SchemeColour(particle.Scheme, particle.Ax, particle.Ay);
        Plot(particle);
    }
}

QRgb TWoowAnimation::SchemeColour(int scheme, double ax, double ay)
{
    const int c1 = woowChannel(ax);
    const int c2 = woowChannel(ay);
    const int c3 = woowChannel(ax + ay);
    switch (scheme) {
    case 2: return qRgb(c1, c3, c2);
    case 3: return qRgb(c2, c1, c3);
    case 4: return qRgb(c2, c3, c1);
    case 5: return qRgb(c3, c1, c2);
    case 6: return qRgb(c3, c2, c1);
    default: return qRgb(c1, c2, c3);
    }
}

QList<QPoint> TWoowAnimation::SymmetryPoints(int mode, int a, int b, int width, int height)
{
    const auto mirrored = [&](int x, int y) {
        // For x = 0 the mirrored column is width itself, one past the last pixel; Plot drops such
        // points.
        return QList<QPoint>{{x, y}, {width - x, y}, {width - x, height - y}, {x, height - y}};
    };
    switch (mode) {
    case 2: return {{a, b}, {width - a, b}};
    case 3: return {{a, b}, {a, height - b}};
    case 4: return mirrored(a, b);
    case 5: return mirrored(a, b) + mirrored(b, a);
    case 6: return {{a, b}, {a - 2, b}, {a, b - 2}, {a + 2, b}, {a, b + 2}};
    case 7: return {{a, b}, {a - 2, b - 2}, {a + 2, b - 2}, {a + 2, b + 2}, {a - 2, b + 2}};
    default: return {{a, b}};
    }
}

void TWoowAnimation::Plot(const TWoowParticle& particle)
{
    const int centreX = m_width / 2;
    const int centreY = m_height / 2;
    const double dx = centreX - particle.X;
    const double dy = centreY - particle.Y;
    for (int j = 0; j < particle.Points; ++j) {
        const double c = particle.Cosines.at(j);
        const double s = particle.Sines.at(j);
        // For j = 0 the angle is 0 and the point lands opposite the particle: at width 200 and X =
        // 30, dx is 70 and a is 170.
        const int a = centreX + RoundHalfEvenInt(dx * c + dy * s);
        const int b = centreY + RoundHalfEvenInt(-dx * s + dy * c);
        for (const QPoint& point : SymmetryPoints(particle.Symmetry, a, b, m_width, m_height)) {
            if (point.x() >= 0 && point.y() >= 0 && point.x() < m_width && point.y() < m_height)
                m_canvas.setPixel(point, particle.Colour);
        }
    }
}
