/*
 * Does the arithmetic behind picking a point or rectangle on a card: text is read into a number
 * with a percent mark, converted between unit and percent, mapped to pixels of a drawn card shape
 * and back, and written out again. The functions share no state, so the caller passes the unit,
 * card side and decimals on each call. Zero sides give 0 or a square instead of a division by
 * zero.
 */
#include "visual/CardPick.h"

#include "toolkit/BraceExpansion.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <cmath>

namespace {

double RoundTo(double value, int decimals)
{
    // 0.125 at 2 decimals becomes 12.5, then 12 (ties go to the even neighbour), then 0.12.
    // Decimals outside 0 to 6 are pulled into that range.
    const double scale = std::pow(10.0, qBound(0, decimals, 6));
    return double(RoundHalfEven(value * scale)) / scale;
}

} // namespace

std::optional<TPickValue> ReadPickValue(const QString& text, const std::function<QString(const QString&)>& expand)
{
    TPickValue read;
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%'))) {
        read.Percent = true;
        number.chop(1);
    }
    // The sign is cut first, so "{1+2}%" still counts as braced and is expanded before the number
    // is read.
    if (expand && IsBraced(number))
        number = expand(number);
    if (!TryDotStrToFloat(number, read.Value))
        return std::nullopt;
    return read;
}

double UnitToPercent(int unit, double value, double cardSideCm)
{
    return cardSideCm == 0 ? 0 : UnitToCm(unit, value) * 100 / cardSideCm;
}

QString SwitchPercentText(const TPickValue& value, int unit, double cardSideCm)
{
    // Tested before the percent mark, so "0%" also becomes a plain "0".
    if (value.Value == 0)
        return QStringLiteral("0");
    if (value.Percent)
        return FloatToStr(RoundTo(CmToUnit(unit, cardSideCm * value.Value / 100), 2));
    return FloatToStr(RoundTo(UnitToPercent(unit, value.Value, cardSideCm), 2)) + QLatin1Char('%');
}

QString PickValueText(double value, int decimals, bool percent)
{
    return FloatToStr(RoundTo(value, decimals)) + (percent ? QStringLiteral("%") : QString());
}

QString PickLabelNumber(double value, int decimals)
{
    const QString mask = decimals <= 0 ? QStringLiteral("000") : QStringLiteral("000.") + QString(decimals, QLatin1Char('0'));
    return FormatFloatMask(mask, RoundTo(value, decimals));
}

double PickStepSize(int decimals)
{
    return std::pow(10.0, -qBound(0, decimals, 3));
}

QSize PickCardShapeSize(int panelHeight, double cardWidth, double cardHeight)
{
    // A panel of 316 gives a side of 300; a card of 6 x 9 then becomes 200 x 300. The side stays
    // at least 1.
    const int side = qMax(1, panelHeight - 16);
    if (cardWidth <= 0 || cardHeight <= 0)
        return QSize(side, side);
    if (cardWidth > cardHeight)
        return QSize(side, RoundHalfEvenInt(side * cardHeight / cardWidth));
    return QSize(RoundHalfEvenInt(side * cardWidth / cardHeight), side);
}

int PickValueToPixels(int shapeSide, double value, int unit, double cardSideCm)
{
    const double side = CmToUnit(unit, cardSideCm);
    // With a shape side of 200 and a card side of 8 units, the value 2 lands on pixel 50.
    return side == 0 ? 0 : RoundHalfEvenInt(shapeSide * value / side);
}

double PickPixelsToValue(int shapeSide, int pixels, int unit, double cardSideCm)
{
    return shapeSide == 0 ? 0 : CmToUnit(unit, pixels * cardSideCm / shapeSide);
}

const std::array<TPickPreset, 18> kPickPresets{{
    {u"Full card", 0, 0, 1, 1},
    {u"Half left", 0, 0, 0.5, 1},
    {u"Half rgt", 0.5, 0, 0.5, 1},
    {u"Half top", 0, 0, 1, 0.5},
    {u"Half bottom", 0, 0.5, 1, 0.5},
    {u"Top left", 0, 0, 0.5, 0.5},
    {u"Top rgt", 0.5, 0, 0.5, 0.5},
    {u"Btm left", 0, 0.5, 0.5, 0.5},
    {u"Btm rgt", 0.5, 0.5, 0.5, 0.5},
    {u"TL", 0, 0, 1.0 / 3, 1.0 / 3},
    {u"TC", 1.0 / 3, 0, 1.0 / 3, 1.0 / 3},
    {u"TR", 2.0 / 3, 0, 1.0 / 3, 1.0 / 3},
    {u"CL", 0, 1.0 / 3, 1.0 / 3, 1.0 / 3},
    {u"CC", 1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3},
    {u"CR", 2.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3},
    {u"BL", 0, 2.0 / 3, 1.0 / 3, 1.0 / 3},
    {u"BC", 1.0 / 3, 2.0 / 3, 1.0 / 3, 1.0 / 3},
    {u"BR", 2.0 / 3, 2.0 / 3, 1.0 / 3, 1.0 / 3},
}};
