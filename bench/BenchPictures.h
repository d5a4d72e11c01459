// Pictures the benchmarks draw, made in memory so every run starts alike.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

// A 96 x 96 round icon with alpha, shaded in the hue given.
inline QImage BenchIcon(int hue)
{
    QImage icon(96, 96, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(48, 40, 44);
    fill.setColorAt(0, QColor::fromHsv(hue, 80, 255));
    fill.setColorAt(1, QColor::fromHsv(hue, 255, 140));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(QPointF(48, 48), 42, 42);
    return icon;
}

// A 600 x 400 picture with transparency: an opaque ellipse with soft edges
// and a half-transparent band, transparent around them.
inline QImage BenchCutout()
{
    QImage picture(600, 400, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(QRectF(40, 30, 520, 340));
    painter.setBrush(QColor(20, 90, 200, 128));
    painter.drawRect(QRectF(0, 180, 600, 40));
    painter.end();
    return picture;
}
