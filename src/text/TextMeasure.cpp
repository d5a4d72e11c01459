/*
 * Computes where a text lies in a box from font metrics alone, without drawing. The text is split
 * at its breaks, each line adds to a total height and a widest width, and the alignment codes
 * place that block in the box. When the format breaks words, the wrap count is only an estimate,
 * so the real layout is consulted afterwards and can enlarge the result. The plain and wide entry
 * points share this path and differ only in how a line's width is counted.
 */
#include "text/TextMeasure.h"

#include "text/TextBlock.h"

#include <QStringList>

#include <algorithm>

namespace {

// A carriage return followed by a line feed is one break. The result has at least one item, and a
// break at the end adds an empty last line: "a\r\n" gives "a" and "".
QStringList SplitAtBreaks(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

TRect Measure(const TTextMetrics& metrics, const QString& text, const TRect& box, int hAlign, int vAlign,
              TTextFormat format, bool grow, bool wide)
{
    const bool wraps = format & TextFormat::WordBreak;
    const int bw = box.Width();
    const int height = metrics.Height();
    int sum = 0;
    int a = 0;
    for (const QString& part : SplitAtBreaks(text)) {
        const QString line = part.isEmpty() ? QStringLiteral(" ") : part;
        const int width = metrics.Width(line);
        // From here on c is the width compared with the box, so the extra pixel can itself push a
        // line into wrapping.
        int c = wide ? width : TextOverhangWidth(metrics, line, width) + 1;
        if (!wraps || bw >= c) {
            sum += height;
            a = std::max(a, c);
        } else if (bw != 0) {
            // Each wrap takes the box's width and a blank; a box that takes
            // nothing counts the line once.
            const int step = bw + metrics.SpaceWidth();
            if (step <= 0) {
                sum += height;
            } else {
                // With a box 100 wide, a blank of 5 and a line of 250, c runs 250, 145, 40, -65
                // and three heights are added. The step must be positive or the loop would not
                // end, hence the test above.
                while (c > 0) {
                    c -= step;
                    sum += height;
                }
            }
            // Plain assignment is enough for a box with a positive width: when wrapping, no
            // earlier line was counted wider than the box.
            a = bw;
        } else {
            a = 0;
        }
    }
    TRect out = box;
    switch (hAlign) {
    case kAlignLeft:
        out.Left = box.Left;
        out.Right = box.Left + a;
        break;
    case kAlignCenter: {
        // Integer halving can leave the result a pixel wider than the text: box 0 to 100 and a 41
        // give d 29, so 29 to 71. A text wider than the box gives a negative d and sticks out on
        // both sides.
        const int d = (bw - a) / 2;
        out.Left = box.Left + d;
        out.Right = box.Right - d;
        break;
    }
    case kAlignRight:
        out.Left = box.Right - a;
        out.Right = box.Right;
        break;
    default:
        break;
    }
    switch (vAlign) {
    case kAlignTop:
        out.Top = box.Top;
        out.Bottom = box.Top + sum;
        break;
    case kAlignMiddle: {
        const int d = (box.Height() - sum) / 2;
        out.Top = box.Top + d;
        out.Bottom = box.Bottom - d;
        break;
    }
    case kAlignBottom:
        out.Top = box.Bottom - sum;
        out.Bottom = box.Bottom;
        break;
    default:
        break;
    }
    if (wraps) {
        const TRect laid = CalcTextRect(metrics, text, box, format | TextFormat::CalcRect);
        const int laidHeight = laid.Height();
        if (grow) {
            out.Left = std::min(out.Left, laid.Left);
            out.Right = std::max(out.Right, laid.Right);
            out.Top = std::min(out.Top, laid.Top);
        }
        // Applied with or without grow, since the bottom must reach the laid-out text. The height
        // is then checked by itself, as the top may lie lower than the layout's: 40 to 60 with a
        // layout from 0 to 30 becomes 40 to 70.
        out.Bottom = std::max(out.Bottom, laid.Bottom);
        if (out.Bottom - out.Top < laidHeight)
            out.Bottom = out.Top + laidHeight;
    }
    return out;
}

// The first and last code points of a text.
char32_t FirstCode(const QString& text)
{
    return text.isEmpty() ? 0 : text.at(0).isHighSurrogate() && text.size() > 1
        ? QChar::surrogateToUcs4(text.at(0), text.at(1))
        : text.at(0).unicode();
}

char32_t LastCode(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    // Both halves of a surrogate pair are checked before joining; a lone half is returned as it
    // is.
    if (n > 1 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(n - 2), text.at(n - 1));
    return text.at(n - 1).unicode();
}

} // namespace

int TextOverhangWidth(const TTextMetrics& metrics, const QString& text, int width)
{
    if (text.isEmpty())
        return width;
    // Only negative bearings count, as they mean ink outside the advance. Width 50 with bearings
    // -2 and 3 gives 52; the positive one does not narrow the text.
    const int a = metrics.LeftBearing(FirstCode(text));
    const int c = metrics.RightBearing(LastCode(text));
    return width + (a < 0 ? -a : 0) + (c < 0 ? -c : 0);
}

TRect MeasureTextRect(const TTextMetrics& metrics, const QString& text, const TRect& box, int hAlign, int vAlign,
                      TTextFormat format, bool grow)
{
    return Measure(metrics, text, box, hAlign, vAlign, format, grow, false);
}

TRect MeasureTextRectW(const TTextMetrics& metrics, const QString& text, const TRect& box, int hAlign, int vAlign,
                       TTextFormat format, bool grow)
{
    return Measure(metrics, text, box, hAlign, vAlign, format, grow, true);
}
