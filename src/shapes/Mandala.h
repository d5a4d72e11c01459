// A random ornament in a rectangle: up to sixteen glyphs, each a chain of
// smooth random curves repeated by turning about the rectangle's centre and
// by mirroring, drawn as shaded strokes (wide to thin, each a little lighter
// or darker) in a colour that drifts from segment to segment; optionally
// bent into a band that starts at one side of the card. Every random choice
// comes from the generator given, in a fixed order, so a seed repeats the
// ornament.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class TRandom;

inline constexpr int kMaxMandalaGlyphs = 16;

struct TMandalaSettings {
    int Glyphs = 8;
    int Angles = 16;      // the most turned copies of a glyph
    int Segments = 32;
    int MinWidth = 1;     // stroke half-widths, pixels
    int MaxWidth = 5;
    int MinLength = 0;    // the random step of the curve ends, pixels
    int MaxLength = 0;
    std::vector<TColor> Colours; // glyphs start from one of these; none: random colours
    // How far the colour drifts per segment; -1: a random amount per glyph.
    int RedVariability = -1;
    int GreenVariability = -1;
    int BlueVariability = -1;
    int Direction = 0;    // 0 radial; a band from the 1 top, 2 right, 3 bottom, 4 left
    QString Modes = QStringLiteral("B"); // letters B (curve), L (line), P (dot), Q (square)
    bool DrawAll = true;  // every mode for each element; else one, at random with several
};

class TMandala {
public:
    // The rectangle in pixels of a card of the given size.
    TMandala(QPainter& painter, const TRect& rect, QSize card, TRandom& random);

    // Draws into the rectangle, clipped to it; the painter's own clip and
    // pen come back afterwards.
    void Draw(const TMandalaSettings& settings);

    // One point bent into the band of the direction (1..4) on a card of
    // that size.
    static QPoint ToBand(QPoint p, int direction, QSize card);
    // A colour component: wrapped as a signed remainder of 256, or kept to
    // 0..255.
    static int ColourPart(int value, bool wrap);
    // The copies of a turned element that mirror mode 1..5 draws, in
    // rectangle coordinates: the element; and its horizontal mirror; its
    // vertical one; both; all three (the double mirror last).
    using TElement = std::array<QPoint, 4>;
    static std::vector<TElement> MirrorCopies(const TElement& points, int mirror, int width, int height);

private:
    // One glyph's state, in the order its random values are drawn.
    struct TCore {
        int Turns = 2;
        int HalfWidth = 0;
        int Mirror = 1;
        int Cx = 0;
        int Cy = 0;
        QPoint P0, P1, P3, P2;
        int Red = 0, Green = 0, Blue = 0;
        int Step = 0, HalfStep = 0;
        int RedVariability = 0, GreenVariability = 0, BlueVariability = 0;
        int HalfRed = 0, HalfGreen = 0, HalfBlue = 0;
        std::vector<double> Sines, Cosines;
        bool Lighter = false;
        bool Wrap = false;
    };

    void StartGlyph(TCore& core, const TMandalaSettings& settings);
    void NextSegment(TCore& core);
    void DrawElement(const TCore& core);
    void DrawCopies(const TElement& points, int mirror);
    void DrawMode(QChar mode, const std::array<QPoint, 4>& p);
    // Curves and lines of one stroke wait in a path; dots and squares draw
    // it first, so the order of marks holds.
    void Flush();

    QPainter& m_painter;
    TRect m_rect;
    int m_width;
    int m_height;
    QSize m_card;
    TRandom& m_random;
    int m_direction = 0;
    bool m_randomMode = false;
    QChar m_mode = QLatin1Char('B');
    QString m_modes = QStringLiteral("B");
    bool m_drawAll = true;
    // The waiting curves, four points each; a line has its ends for handles.
    std::vector<QPointF> m_pending;
};
