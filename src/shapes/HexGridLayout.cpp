/*
 * Turns a HEXGRID box into hexagon positions and the text written inside them. WalkHexagons only
 * computes geometry and hands each hexagon to the visitor, row by row. HexLabelStyle picks letters
 * and separator out of the flags but leaves both masks empty, so a caller that wants padded
 * numbers fills them, for which ZeroMask builds the strings, before calling HexLabelText.
 * TGridLabels keeps the font metrics and colour from its construction and draws each finished
 * text.
 */
#include "shapes/HexGridLayout.h"

#include "engine/TCardContext.h"
#include "text/CanvasFont.h"
#include "text/RotatedText.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <cmath>

void WalkHexagons(double x0, double y0, double width, double height, double s,
                  const std::function<void(double x, double top, int seq, int col, int row)>& visit)
{
    const double rowStep = s * std::sqrt(3.0);
    double cx = x0;
    // A flat-topped hexagon is only s * sqrt 3 high in its 2 s box, so the box starts above the
    // top side: with s = 10 the gap is 10 - 8.66 = 1.34.
    double rowTop = y0 - (s - rowStep / 2);
    int col = 1;
    int row = 1;
    bool shifted = false;
    for (qint64 seq = 1; seq <= kMaxHexagons; ++seq) {
        visit(cx, rowTop + (shifted ? rowStep / 2 : 0), int(seq), col, row);
        shifted = !shifted;
        cx += 1.5 * s;
        ++col;
        // Tested after the advance, so column 1 is always visited. With x0 = 0, width 100 and s =
        // 10, x = 75 still fits (95) and x = 90 does not (110): six columns.
        if (x0 + width < cx + 2 * s) {
            cx = x0;
            rowTop += rowStep;
            col = 1;
            ++row;
            shifted = false;
            if (y0 + height < rowTop + 2 * s)
                return;
        }
    }
}

THexLabelStyle HexLabelStyle(const QString& flags)
{
    THexLabelStyle style;
    for (QChar c : flags) {
        if (QStringLiteral("LNPC2E").contains(c))
            style.Parts += c;
        else if (QStringLiteral(".-_").contains(c))
            style.Separator = c;
    }
    return style;
}

QString ZeroMask(qint64 a, qint64 b)
{
    return QString(int(std::max(QString::number(a).size(), QString::number(b).size())), QLatin1Char('0'));
}

QString HexLabelText(const THexLabelStyle& style, int seq, int col, int row)
{
    const auto columnRow = [&style](int c, int r) {
        if (!style.Separator.isNull())
            return QString::number(c) + style.Separator + QString::number(r);
        return FormatFloatMask(style.MaskRC, c) + FormatFloatMask(style.MaskRC, r);
    };
    QStringList parts;
    for (QChar part : style.Parts) {
        switch (part.toLatin1()) {
        case 'L': parts << ColumnLetters(seq); break;
        case 'N': parts << QString::number(seq); break;
        case 'P': parts << FormatFloatMask(style.MaskP, seq); break;
        case 'C': parts << columnRow(col, row); break;
        // Rows count in half steps here, so lowered even columns get odd numbers: row 1 is 2 in
        // column 1 and 3 in column 2.
        case '2': parts << columnRow(col, col % 2 != 0 ? 2 * row : 2 * row + 1); break;
        case 'E': parts << ColumnLetters(col) + QString::number(row); break;
        default: break;
        }
    }
    return parts.join(QLatin1Char('\n'));
}

namespace {

QFont CanvasFontOf(TCardContext& context)
{
    const TCardRun& run = context.Run();
    return CanvasQFont(run.CanvasFont, run.FontSmoothing);
}

} // namespace

TGridLabels::TGridLabels(TCardContext& context) : m_metrics(CanvasFontOf(context))
{
    const QString colour = context.Run().FontColor;
    // The search starts at index 1 to pass the leading hash: "#ff0000#00ff00" is cut to "#ff0000".
    m_colour = ToQColor(context.Run().ParseColor(HasManyHashes(colour) ? colour.left(colour.indexOf(u'#', 1)) : colour));
}

void TGridLabels::Draw(QPainter& painter, const QString& text, const TRect& rect, double degrees) const
{
    if (text.isEmpty())
        return;
    const TTextFormat lines = text.contains(u'\n') ? TextFormat::WordBreak : TextFormat::SingleLine;
    painter.save();
    painter.setPen(m_colour);
    DrawRotatedText(painter, m_metrics, text, rect, degrees,
                    TextFormat::Center | TextFormat::VCenter | TextFormat::NoPrefix | lines);
    painter.restore();
}
