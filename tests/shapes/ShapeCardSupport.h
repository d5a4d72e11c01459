// Shape lines through the real validation and build on white cards without
// a border, 2 x 2 cm at 100 pixels per cm unless a size is given, probed
// pixel by pixel: exactly where the pixels are fixed, within one pixel
// where a curve's or a thick pen's rasterisation decides.
#pragma once

#include "engine/BuildSupport.h"

#include <QImage>
#include <QRegularExpression>

#include <vector>

namespace ShapeCards {

struct TProbe {
    int X;
    int Y;
    unsigned Rgb; // 0xRRGGBB
};

class ShapeCardBuild : public BuildRun {
protected:
    // The log lines of the build.
    QStringList Draw(const QString& lines, int cards = 1, const QString& size = QStringLiteral("2,2"))
    {
        return Build(QStringLiteral("CARDS=%1\nCARDSIZE=%2\nDPI=254\nBORDER=NONE\n").arg(cards).arg(size) + lines);
    }
    // The first card of the lines.
    QImage DrawCard(const QString& lines, const QString& size = QStringLiteral("2,2"))
    {
        Draw(lines, 1, size);
        return Card(1);
    }
    static unsigned At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }
    // The lines of a build's log that speak of a script line (they start
    // with its number).
    static QStringList LineMessages(const QStringList& log)
    {
        return log.filter(QRegularExpression(QStringLiteral("^\\d+: ")));
    }
    // A pixel within one pixel of (x, y) has the colour.
    static bool NearColour(const QImage& image, int x, int y, unsigned rgb)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(image, x + dx, y + dy) == rgb)
                    return true;
        return false;
    }
    // A pixel within one pixel of (x, y) is dark.
    static bool DarkNear(const QImage& image, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    }
    // Every probe exactly and every near probe within one pixel, a failure
    // naming the case.
    static void ExpectProbes(const QImage& card, const QString& name, const std::vector<TProbe>& probes,
                             const std::vector<TProbe>& near = {})
    {
        for (const TProbe& p : probes)
            EXPECT_EQ(At(card, p.X, p.Y), p.Rgb) << name.toStdString() << " at " << p.X << "," << p.Y;
        for (const TProbe& p : near)
            EXPECT_TRUE(NearColour(card, p.X, p.Y, p.Rgb)) << name.toStdString() << " near " << p.X << "," << p.Y;
    }
};

} // namespace ShapeCards
