// Cards as a build draws them, for the benchmarks of the card store and the
// picture writers: a diagonal gradient over the whole card, a framed panel
// of text, a disc and a large title. The heavy card shades the disc with a
// radial gradient and lets the background show through the panel, which
// leaves few pixels a lossless codec can predict exactly.
#pragma once

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

inline QImage SampleCard(int width, int height, int number, bool heavy = false)
{
    QImage card(width, height, QImage::Format_RGB32);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0, QColor(30 + number % 50, 60, 160));
    background.setColorAt(1, QColor(240, 220, 120 + number % 60));
    painter.fillRect(card.rect(), background);
    painter.setBrush(QColor(255, 255, 255, heavy ? 220 : 255));
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRoundedRect(QRectF(40, 40, width - 80, height * 0.45), 30, 30);
    QRadialGradient shade(width / 2.0, height * 0.7, width / 3.0);
    shade.setColorAt(0, Qt::red);
    shade.setColorAt(1, Qt::darkRed);
    if (heavy)
        painter.setBrush(shade);
    else
        painter.setBrush(QColor(180, 20 + number % 40, 20));
    painter.drawEllipse(QPointF(width / 2.0, height * 0.72), width / 4.0, width / 4.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(height / 37);
    painter.setFont(font);
    for (int line = 0; line < 8; ++line)
        painter.drawText(QRectF(60, 60 + line * height / 26.0, width - 120, height / 26.0),
                         QStringLiteral("Card %1, line %2: the quick brown fox jumps").arg(number).arg(line));
    font.setPixelSize(height / 14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, height * 0.86, width, height * 0.12), Qt::AlignCenter,
                     QStringLiteral("No. %1").arg(number));
    return card;
}
