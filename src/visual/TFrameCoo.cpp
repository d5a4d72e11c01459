/*
 * Reads a frame's four items into percentages of the card and writes them back as percentages, so
 * a frame given in script units comes back in percent.
 */
#include "visual/TFrameCoo.h"

#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

namespace {

double ReadCoord(const QString& item, double side, const std::function<QString(const QString&)>& expand)
{
    QString text = item.trimmed();
    double value = 0;
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        // Only percent items have their braces expanded; a plain item in braces is no number and
        // gives 0.
        if (expand && text.contains(QLatin1Char('{')) && text.contains(QLatin1Char('}')))
            text = expand(text).trimmed();
        return TryDotStrToFloat(text, value) ? value : 0;
    }
    if (!TryDotStrToFloat(text, value) || side == 0)
        return 0;
    // A length of 5 on a side of 20 becomes 25.
    return value * 100 / side;
}

} // namespace

void TFrameCoo::ParseCoords(const QStringList& items, double cardHeight, double cardWidth,
                            const std::function<QString(const QString&)>& expand)
{
    // A missing item is read as empty text and so gives 0.
    Left = ReadCoord(items.value(0), cardWidth, expand);
    Top = ReadCoord(items.value(1), cardHeight, expand);
    Width = ReadCoord(items.value(2), cardWidth, expand);
    Height = ReadCoord(items.value(3), cardHeight, expand);
}

QString TFrameCoo::CoordsText() const
{
    const QLatin1Char percent('%');
    return FloatToStr(Left) + percent + QLatin1Char(',') + FloatToStr(Top) + percent + QLatin1Char(',')
        + FloatToStr(Width) + percent + QLatin1Char(',') + FloatToStr(Height) + percent;
}
