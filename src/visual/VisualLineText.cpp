/*
 * Reads and rewrites the pieces of a VISUAL line as plain text: items, ranges, label and frame
 * references, and positions in per cent. The functions hold no state and work on the strings they
 * are given; only TVisualPlacement remembers something between calls, the row it is filling.
 * Several come in pairs that undo each other, such as RangeToVisibility with VisibilityToRange,
 * and FormatPosition with ReadPercentItem, so a change to the written form on one side has to be
 * matched on the other.
 */
#include "visual/VisualLineText.h"

#include "images/ColorMath.h"
#include "toolkit/CardRange.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "visual/TFrameCoo.h"

#include <cmath>
#include <numeric>

// No match gives 0, a row to which IsDataTool and IsStateTool both answer false without a table
// lookup.
int VisualToolRowOf(const QString& directive)
{
    for (int row = 2; row < VisualToolCount; ++row) {
        if (VisualToolRow(row).Directive == directive)
            return row;
    }
    return 0;
}

// The table's byte is cast as it is, so the order of TVisualGeometry's values must agree with the
// table.
TVisualGeometry VisualToolGeometry(int row)
{
    return TVisualGeometry(VisualToolRow(row).Geometry);
}

bool IsDataTool(int row)
{
    return row >= 2 && !VisualToolRow(row).MainText.isEmpty();
}

bool IsStateTool(int row)
{
    return row >= 2 && VisualToolRow(row).Geometry == 0;
}

bool ToolHasRange(int row)
{
    return VisualToolRow(row).RangeFirst == 1;
}

// Takes in one item per turn until a ")" turns up: "RGB(1", "2", "3)" becomes "RGB(1,2" and then
// "RGB(1,2,3)". Nesting is not counted, and without a ")" all later items are joined. position
// must not be negative.
void JoinParenItems(QStringList& items, int position)
{
    while (position + 1 < items.size() && items[position].contains(QLatin1Char('('))
           && !items[position].contains(QLatin1Char(')'))) {
        const QString next = items.takeAt(position + 1);
        items[position] += (next == QLatin1String(")") ? QString() : QStringLiteral(",")) + next;
    }
}

namespace {

double ReadLoose(const QString& item)
{
    QString text = item.trimmed();
    text.remove(QLatin1Char('%'));
    double value = 0;
    return TryDotStrToFloat(text, value) ? value : 0;
}

} // namespace

// Equal coordinates and zero sizes count as growing, so a point gives kRightDown. The items 10,
// 20, 5, 30 run left and down as two points, but right and down as a box, where 5 and 30 are
// sizes.
quint8 LineDirectionOf(const QStringList& items, int first, bool asPoints)
{
    const double a = ReadLoose(items.value(first));
    const double b = ReadLoose(items.value(first + 1));
    const double c = ReadLoose(items.value(first + 2));
    const double d = ReadLoose(items.value(first + 3));
    const bool xGrows = asPoints ? a <= c : c >= 0;
    const bool yGrows = asPoints ? b <= d : d >= 0;
    if (xGrows)
        return yGrows ? kRightDown : kRightUp;
    return yGrows ? kLeftDown : kLeftUp;
}

bool IsLabelCountRange(const QString& text)
{
    return text.startsWith(QLatin1String("1-{(")) && text.endsWith(QLatin1String(")}"));
}

QString ReplaceLabelCountRange(const QString& parameters, const QString& range)
{
    const qsizetype close = parameters.indexOf(QLatin1String(")}"));
    if (close < 0)
        return parameters;
    // Skips the two characters of ")}". With range "1-3", the text "1-{(X)}",5 in its quotes
    // becomes 1-3,5, the opening quote going with the part that is replaced.
    qsizetype end = close + 2;
    if (end < parameters.size() && parameters[end] == QLatin1Char('"'))
        ++end;
    return range + parameters.mid(end);
}

void LabelRangeArgs(const QString& text, QString& name, QString& value)
{
    name.clear();
    value.clear();
    const qsizetype open = text.indexOf(QLatin1String("LABELRANGE("), 0, Qt::CaseInsensitive);
    if (open < 0)
        return;
    // 11 is the length of "LABELRANGE(". Without a ")" the arguments run to the end of the text,
    // and only the first comma divides, so later ones stay in the value.
    const qsizetype from = open + 11;
    qsizetype close = text.indexOf(QLatin1Char(')'), from);
    if (close < 0)
        close = text.size();
    const QString args = text.mid(from, close - from);
    const qsizetype comma = args.indexOf(QLatin1Char(','));
    name = (comma < 0 ? args : args.left(comma)).trimmed();
    if (comma >= 0)
        value = args.mid(comma + 1).trimmed();
}

QString ReplaceLabelRange(const QString& parameters, const QString& range)
{
    const qsizetype open = parameters.indexOf(QLatin1String("LABELRANGE("), 0, Qt::CaseInsensitive);
    if (open < 0)
        return parameters;
    const qsizetype close = parameters.indexOf(QLatin1Char(')'), open);
    return parameters.left(open) + range + (close < 0 ? QString() : parameters.mid(close + 1));
}

QString ExpandFrameRefs(const QString& parameters, const std::vector<TNamedFrame>& frames, QString& frame)
{
    QString text = parameters;
    if (!text.contains(QLatin1Char('<')))
        return text;
    // Each frame is looked for in the text as the earlier ones left it. A frame that matches must
    // have its Coords set, as they are used without a test.
    for (const TNamedFrame& named : frames) {
        // Matched without regard to case, as the validation matches frames.
        const QString reference = QLatin1Char('<') + named.Name + QLatin1Char('>');
        if (!text.contains(reference, Qt::CaseInsensitive))
            continue;
        text.replace(reference, named.Coords->CoordsText(), Qt::CaseInsensitive);
        frame = named.Name;
    }
    return text;
}

QString LabelsToExpressions(const QString& text, const QStringList& labelNames)
{
    QString result = text;
    if (!result.contains(QLatin1Char('[')))
        return result;
    for (const QString& name : labelNames) {
        // Shorter than three characters there is nothing between the brackets. "[Cost]" becomes
        // "{Cost?}", spelled as the list has it, whatever case the text used.
        if (name.size() < 3 || !result.contains(name, Qt::CaseInsensitive))
            continue;
        result.replace(name, QLatin1Char('{') + name.mid(1, name.size() - 2) + QStringLiteral("?}"), Qt::CaseInsensitive);
    }
    return result;
}

// expand is called at most once, for the whole range and not per card, and only when the range
// holds both braces. Card n ends up at index n - 1.
QString RangeToVisibility(const QString& range, int cardCount, const std::function<QString(const QString&)>& expand)
{
    const QString resolved = expand && range.contains(QLatin1Char('{')) && range.contains(QLatin1Char('}'))
        ? expand(range)
        : range;
    QString mask;
    mask.reserve(cardCount);
    for (int card = 1; card <= cardCount; ++card)
        mask += CardInRange(resolved, card, cardCount) ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

QString VisibilityToRange(const QString& mask)
{
    QStringList cards;
    for (int n = 0; n < mask.size(); ++n) {
        if (mask[n] == QLatin1Char('1'))
            cards << QString::number(n + 1);
    }
    return cards.isEmpty() ? QStringLiteral("-1") : CompactRange(cards.join(QLatin1Char(',')));
}

bool ReadExactFraction(QStringView text, double& value)
{
    // The shortest fraction, "{1/2}", has five characters. value counts only when the result is
    // true, since a quotient that overflows is stored before it is refused.
    if (text.size() < 5 || !text.startsWith(u'{') || !text.endsWith(u'}'))
        return false;
    const QStringView inner = text.mid(1, text.size() - 2);
    const qsizetype slash = inner.indexOf(u'/');
    double a = 0;
    double b = 0;
    if (slash <= 0 || !TryDotStrToFloat(inner.left(slash), a) || !TryDotStrToFloat(inner.mid(slash + 1), b) || b == 0)
        return false;
    value = a / b;
    return std::isfinite(value);
}

bool ReadPercentItem(const QString& item, double& percent)
{
    const QString text = item.trimmed();
    // Only a bare "0" may go without the per cent sign; "0.0" or "5" is refused.
    if (text == QLatin1String("0")) {
        percent = 0;
        return true;
    }
    if (!text.endsWith(QLatin1Char('%')))
        return false;
    const QStringView number = QStringView(text).chopped(1);
    return ReadExactFraction(number, percent) || (TryDotStrToFloat(number, percent) && std::isfinite(percent));
}

QString FormatPosition(double distance, double workSide, double steps, bool snap, bool isSize, double originPercent)
{
    // Keeps the divisions below from meeting a side of zero.
    if (workSide <= 0)
        return QStringLiteral("0%");
    // Places come through scalings between pixels, units and per cent: the
    // noise below a millionth of a pixel is none of the place's.
    distance = std::round(distance * 1e6) / 1e6;
    const double d = distance * originPercent / workSide;
    // With 7 steps a distance at 30% lies nearest to the second grid line, 28.571...%, which is
    // written as "{200/7}%".
    if (snap && steps > 0) {
        const double step = 100 / steps;
        const double e = RoundToStep(isSize, d, step);
        if (DecimalCount(e) < 3)
            return FloatToDotStr(e) + QLatin1Char('%');
        // The same number, exactly: its grid steps over the steps.
        const double count = std::nearbyint(e / step);
        return QLatin1Char('{') + FloatToDotStr(count * 100) + QLatin1Char('/') + FloatToDotStr(steps)
            + QStringLiteral("}%");
    }
    if (DecimalCount(d) < 3)
        return FloatToDotStr(d) + QLatin1Char('%');
    // A hair above the whole part absorbs the error of the scaling that
    // brought a whole number of hundredths of a pixel here.
    const double whole = std::trunc(distance * originPercent + (distance >= 0 ? 1e-6 : -1e-6));
    // Whole numbers a double holds exactly make the fraction; beyond them
    // (a place far off the card) the number itself is written.
    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    if (!std::isfinite(whole) || std::abs(whole) >= kExactWhole || workSide >= kExactWhole)
        return FloatToDotStr(d) + QLatin1Char('%');
    const qint64 t = qint64(whole);
    // Rounding up keeps a side smaller than one pixel from becoming a zero denominator.
    const qint64 w = qint64(std::ceil(workSide));
    // Reduces the fraction: 100 on a side of 300 gives 10000 over 300 and so "{100/3}%". The
    // divisor is positive, so a negative place keeps its sign in the numerator, as in "{-50/3}%".
    const qint64 g = std::gcd(t, w);
    if (g == 0)
        return QStringLiteral("0%");
    return QLatin1Char('{') + QString::number(t / g) + QLatin1Char('/') + QString::number(w / g) + QStringLiteral("}%");
}

// Three objects of 40 x 20 land at 0,0, at 40,0 and, as 80 + 40 passes 100, at 0,20 in a new row.
// The height written is the row's, so a taller object later in a row is cut to it.
QString TVisualPlacement::NextPlacement(int width, int height)
{
    if (m_x + width > 100) {
        m_y = m_rowBottom;
        m_rowBottom = m_y + height;
        m_x = 0;
    }
    // Tests only the row's top, so a row starting at 80 may still reach past the card. From here
    // on the answer stays the whole card until Reset.
    if (m_y >= 100)
        return QStringLiteral("0%,0%,100%,100%");
    // True for a row that has no height yet, as at the start or after Reset; a wrapped row got its
    // height above.
    if (m_y == m_rowBottom)
        m_rowBottom = m_y + height;
    const QString text = QString::number(m_x) + QStringLiteral("%,") + QString::number(m_y) + QStringLiteral("%,")
        + QString::number(width) + QStringLiteral("%,") + QString::number(m_rowBottom - m_y) + QLatin1Char('%');
    m_x += width;
    return text;
}
