// The EDGE pen as a Qt pen, and the custom dash pattern as pixel lengths.
#include "deck/DeckDrawingState.h"

#include <algorithm>

std::vector<quint32> DashArrayFromPattern(const QString& pattern, int width)
{
    const quint32 wide = quint32(2 * std::max(width, 1));
    QString text = pattern;
    if (!text.contains(QLatin1Char('O')) && !text.contains(QLatin1Char('D')))
        text = QStringLiteral("OS");
    // A gap cannot come first: the pattern starts with its first stroke.
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('S'))
        ++first;
    if (first > 0)
        text = text.mid(first) + text.left(first);

    std::vector<quint32> dashes;
    const auto length = [wide](QChar letter) { return letter == QLatin1Char('O') ? 1u : wide; };
    const auto isLetter = [](QChar c) {
        return c == QLatin1Char('O') || c == QLatin1Char('D') || c == QLatin1Char('S');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLetter(c))
            continue;
        const QChar previous = i > 0 ? text[i - 1] : QChar();
        if (i > 0 && !isLetter(previous))
            continue; // a letter after any other character is skipped with it
        const bool gap = c == QLatin1Char('S');
        const bool previousGap = previous == QLatin1Char('S');
        // A stroke after a stroke, or a gap after a gap, lengthens it.
        if (i > 0 && gap == previousGap && !dashes.empty())
            dashes.back() += length(c);
        else if (dashes.empty() && gap)
            continue; // the pattern's strokes and gaps alternate from a stroke
        else
            dashes.push_back(length(c));
    }
    if (dashes.empty())
        return {1u, wide};
    return dashes;
}

QPen TDeckPen::CreateEdgePen(TColor colour, int width, const std::vector<quint32>& dashes) const
{
    const qreal w = std::max(width, 1);
    QPen pen(ToQColor(colour), w);
    switch (PenStyle) {
    case kPenDash: pen.setStyle(Qt::DashLine); break;
    case kPenDot: pen.setStyle(Qt::DotLine); break;
    case kPenDashDot: pen.setStyle(Qt::DashDotLine); break;
    case kPenDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case kPenCustom: {
        // Qt counts dashes in pen widths and wants pairs of stroke and gap; an
        // odd count repeats, strokes and gaps changing places the second time.
        QList<qreal> pattern;
        for (int round = 0; round < (dashes.size() % 2 == 1 ? 2 : 1); ++round) {
            for (const quint32 dash : dashes)
                pattern.append(std::max<qreal>(dash, 1) / w);
        }
        if (pattern.isEmpty())
            pattern = {1 / w, 2.0};
        pen.setDashPattern(pattern);
        break;
    }
    default: pen.setStyle(Qt::SolidLine); break;
    }
    static constexpr Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static constexpr Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    pen.setCapStyle(kCaps[std::min<int>(PenEndCap, 2)]);
    pen.setJoinStyle(kJoins[std::min<int>(PenJoin, 2)]);
    return pen;
}
