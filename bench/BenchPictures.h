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
