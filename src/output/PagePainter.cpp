#include "output/PagePainter.h"

#include "output/PageLayout.h"
#include "output/TPageReport.h"
#include "toolkit/ValueClasses.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

constexpr double kUnitsPerInch = 2.54 * kUnitsPerCm;

Qt::PenStyle QtStyle(TLineStyle style)
{
    switch (style) {
    case TLineStyle::Dot: return Qt::DotLine;
    case TLineStyle::Dash: return Qt::DashLine;
    case TLineStyle::DashDot: return Qt::DashDotLine;
    case TLineStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QPen PenOf(const TPageCommand& command)
{
    // The weight is in report units and grows with the painter's scale. Flat caps end a line
    // exactly at its end points, and mitred joins keep rectangle corners sharp.
    QPen pen(ToQColor(command.Pen), command.Weight, QtStyle(command.Style), Qt::FlatCap, Qt::MiterJoin);
    // Width 0 is the thinnest line the device draws.
    pen.setCosmetic(command.Weight == 0);
    return pen;
}

QFont FontOf(const TPageFont& font)
{
    QFont result(font.Name);
    // Qt takes no point size of 0 or less, so 1 is the least.
    result.setPointSizeF(qMax(1, font.Size));
    result.setBold((font.Style & kStyleBold) != 0);
    result.setItalic((font.Style & kStyleItalic) != 0);
    result.setUnderline((font.Style & kStyleUnderline) != 0);
    result.setStrikeOut((font.Style & kStyleStrikeOut) != 0);
    return result;
}

// Texts are drawn in device pixels, so that their point sizes mean the
// same on every device.
void PaintText(QPainter& painter, const TPageCommand& command)
{
    if (command.Text.isEmpty())
        return;
    // The box must be mapped before the scale is dropped. The text is then drawn around its
    // centre, turned by minus the angle: Qt turns clockwise, so a positive angle turns it
    // counterclockwise.
    const QRectF box = painter.transform().mapRect(command.Rect);
    painter.save();
    painter.resetTransform();
    painter.setFont(FontOf(command.Font));
    painter.setPen(ToQColor(command.Pen));
    painter.translate(box.center());
    painter.rotate(-command.Angle);
    const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    int flags = Qt::AlignVCenter | Qt::TextDontClip;
    switch (command.Align) {
    case TTextAlign::Left: flags |= Qt::AlignLeft; break;
    case TTextAlign::Right: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignHCenter; break;
    }
    painter.drawText(local, flags, command.Text);
    painter.restore();
}

// A picture of 300 by 100 in a square area of 63000 becomes 63000 by 21000, centred. An empty
// picture has no proportions and gets the whole area.
QRectF ProportionalRect(const QRectF& area, const QSize& size)
{
    if (size.isEmpty())
        return area;
    const QSizeF fitted = QSizeF(size).scaled(area.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), fitted);
    rect.moveCenter(area.center());
    return rect;
}

QImage Reduced(const QImage& picture, const QRectF& rect, double mostPerInch)
{
    const QSize size = ReducedPictureSize(picture.size(), rect, mostPerInch);
    if (size == picture.size())
        return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize ReducedPictureSize(const QSize& picture, const QRectF& rect, double mostPerInch)
{
    if (mostPerInch <= 0)
        return picture;
    // A card of 63 by 88 mm at 300 per inch needs 744 by 1039 pixels; a picture larger either way
    // is brought to that size, one within it stays. The least of 1 keeps a tiny rectangle from
    // giving an empty image.
    const int width = qMax(1, int(rect.width() / kUnitsPerInch * mostPerInch));
    const int height = qMax(1, int(rect.height() / kUnitsPerInch * mostPerInch));
    if (picture.width() <= width && picture.height() <= height)
        return picture;
    return QSize(width, height);
}

double ScaleForDpi(double dpi)
{
    return dpi / kUnitsPerInch;
}

void PaintPage(QPainter& painter, const TPageReport& report, int index, double scale, const TPaintOptions& options)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TPageCommand& command : report.Page(index)) {
        switch (command.Kind) {
        case TPageCommandKind::FillRect:
            painter.fillRect(command.Rect, ToQColor(command.Fill));
            break;
        case TPageCommandKind::Line:
            painter.setPen(PenOf(command));
            painter.drawLine(command.From, command.To);
            break;
        case TPageCommandKind::Rect:
        case TPageCommandKind::RoundRect:
        case TPageCommandKind::Ellipse: {
            // The brush is set even for an unfilled shape, as that of an earlier command may still
            // be on the painter.
            painter.setPen(PenOf(command));
            painter.setBrush(command.Filled ? QBrush(ToQColor(command.Fill)) : QBrush(Qt::NoBrush));
            const double radius = std::min(command.Rect.width(), command.Rect.height()) / 10;
            if (command.Kind == TPageCommandKind::Rect)
                painter.drawRect(command.Rect);
            else if (command.Kind == TPageCommandKind::RoundRect)
                painter.drawRoundedRect(command.Rect, radius, radius);
            else
                painter.drawEllipse(command.Rect);
            break;
        }
        case TPageCommandKind::Text:
            PaintText(painter, command);
            break;
        case TPageCommandKind::Picture: {
            const QImage& picture = report.Picture(command.Picture);
            const QRectF target = command.KeepProportions ? ProportionalRect(command.Rect, picture.size())
                                                          : command.Rect;
            painter.drawImage(target, picture);
            break;
        }
        case TPageCommandKind::Card: {
            if (options.CardStandIn) {
                const QImage standIn = options.CardStandIn(command.Card, command.Rect);
                if (!standIn.isNull())
                    painter.drawImage(command.Rect, standIn);
                break;
            }
            const QImage card = report.CardPicture(command.Card);
            if (!card.isNull())
                painter.drawImage(command.Rect, Reduced(card, command.Rect, options.MostPicturePixelsPerInch));
            break;
        }
        }
    }
    painter.restore();
}

QPageLayout PaperPageLayout(const TPageLayout& layout)
{
    const double widthMm = layout.PaperWidth / 1000;
    const double heightMm = layout.PaperHeight / 1000;
    const bool landscape = widthMm > heightMm;
    // QPageSize takes the upright size and the orientation turns it: a sheet of 297 by 210 mm is
    // passed as 210 by 297 and landscape. A square sheet counts as portrait.
    const QPageSize size(landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm), QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
