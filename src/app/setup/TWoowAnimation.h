// The particle animation of the information window, without a window: a
// few coloured points fly over an area, change their speeds, bounce them
// at a limit and are plotted in rotational and mirror symmetry; a black
// copy of each follows the same path later and erases its trail.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRandomGenerator>

struct TWoowParticle {
    double X = 0, Y = 0;
    double PreviousX = 0, PreviousY = 0;
    double Vx = 0, Vy = 0;  // speed per frame
    double Ax = 0, Ay = 0;  // change of speed per frame
    double Jx = 0, Jy = 0;  // change of Ax and Ay per frame
    int Points = 1;         // 1..64
    QRgb Colour = 0xFFFFFFFF;
    int Symmetry = 1;       // 1..7
    int Scheme = 1;         // 1..6
    QList<double> Sines;
    QList<double> Cosines;
    bool Active = false;
    int StartFrame = 0;     // an inactive slot becomes active after it
};

class TWoowAnimation {
public:
    // Frames after which the black copies start.
    static constexpr int kCopyStarts[6] = {100, 200, 400, 800, 1600, 3200};

    explicit TWoowAnimation(quint32 seed) : m_random(seed) {}

    // A new animation over an area of that size: 1 to 4 particles and
    // their copies; the canvas black.
    void Start(int width, int height);
    // One frame: each slot moves (or wakes up) and plots its points.
    void Frame();

    const QImage& Canvas() const { return m_canvas; }
    int FrameCount() const { return m_frame; }
    int ParticleCount() const { return m_count; }
    const QList<TWoowParticle>& Slots() const { return m_slots; }
    QList<TWoowParticle>& EditSlots() { return m_slots; }

    // The pixels plotted for point (a, b) in a symmetry mode over an area
    // of width x height.
    static QList<QPoint> SymmetryPoints(int mode, int a, int b, int width, int height);
    // The colour of a particle from its changes of speed and its scheme.
    static QRgb SchemeColour(int scheme, double ax, double ay);
    // One slot's step: s is the slot's number from 1, count the particles.
    static void Move(TWoowParticle& particle, int s, int count, int width, int height);

private:
    void Plot(const TWoowParticle& particle);

    QRandomGenerator m_random;
    QImage m_canvas;
    int m_width = 0;
    int m_height = 0;
    int m_frame = 0;
    int m_count = 0;
    QList<TWoowParticle> m_slots;
};
