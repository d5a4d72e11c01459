/*
 * Breaks a text into measured lines, gives each line a baseline inside a rectangle, and then
 * paints the lines or adds their outlines to a path. Measuring and laying out go through the same
 * line breaking, so for equal text, width and format they agree on the lines. A laid-out block
 * holds positions but no font, so it must be painted with the metrics it was laid out with. Large
 * letters take the glyph cache where it accepts them, and Qt's own drawing otherwise.
 */
#include "text/TextBlock.h"

#include "text/LargeGlyphs.h"
#include "toolkit/NumberText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

bool IsBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The text cut at its line breaks; CR LF counts as one break.
QStringList Paragraphs(const QString& text)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i]))
            continue;
        parts << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Added even when empty, so a closing break counts: "a\n" gives "a" and an empty paragraph,
    // and an empty text gives one empty paragraph.
    parts << text.mid(start);
    return parts;
}

// One paragraph broken between words: the blanks at a break are dropped,
// the blanks before the paragraph's first word kept.
void WrapParagraph(const TTextMetrics& metrics, const QString& paragraph, int width, std::vector<TTextLine>& lines)
{
    QString line;
    // Kept as a fraction and rounded only when compared or stored, so that rounding errors do not
    // add up from word to word.
    double advance = 0;
    bool hasWord = false;
    // Blanks after a word wait here until the next word shows whether they stay on the line or
    // vanish at a break.
    QString pendingBlanks;
    const auto finishLine = [&] {
        lines.push_back({line, RoundHalfEvenInt(advance)});
        line.clear();
        advance = 0;
        hasWord = false;
    };
    qsizetype i = 0;
    const qsizetype n = paragraph.size();
    while (i < n) {
        qsizetype j = i;
        const bool blank = paragraph[i] == u' ';
        // Takes a whole run of blanks or of other characters. Only the space counts as blank, so a
        // tab is part of a word and offers no break.
        while (j < n && (paragraph[j] == u' ') == blank)
            ++j;
        const QString token = paragraph.mid(i, j - i);
        i = j;
        if (blank) {
            if (hasWord) {
                pendingBlanks = token;
            } else {
                line = token; // the paragraph's leading blanks
                advance = metrics.Advance(token);
            }
            continue;
        }
        const double wordAdvance = metrics.Advance(token);
        // The first word is taken without a width test, leading blanks included; testing it could
        // only leave a line without a word.
        if (!hasWord) {
            line += token;
            advance += wordAdvance;
            hasWord = true;
            pendingBlanks.clear();
            continue;
        }
        const double joined = advance + metrics.Advance(pendingBlanks) + wordAdvance;
        // With a width of 50, a line of 20, blanks of 5 and a word of 25.4 make 50.4, which rounds
        // to 50 and fits; a word of 25.7 makes 51 and starts a new line.
        if (RoundHalfEvenInt(joined) <= width) {
            line += pendingBlanks + token;
            advance = joined;
        } else {
            finishLine();
            line = token;
            advance = wordAdvance;
            hasWord = true;
        }
        pendingBlanks.clear();
    }
    // Blanks at the paragraph's end stay if they fit and are dropped otherwise; they never open a
    // new line.
    if (!pendingBlanks.isEmpty()) {
        const double joined = advance + metrics.Advance(pendingBlanks);
        if (RoundHalfEvenInt(joined) <= width) {
            line += pendingBlanks;
            advance = joined;
        }
    }
    // Also runs for an empty paragraph, which thus keeps its place as an empty line.
    finishLine();
}

} // namespace

void PaintTextRun(QPainter& painter, const TTextMetrics& metrics, const QPointF& baseline, const QString& text)
{
    // A font sized in points reports a pixel size of -1 and so goes to Qt. The cache draws nothing
    // when it refuses, so the run is not painted twice.
    if (metrics.Font().pixelSize() > kQtCachedGlyphPixels && DrawLargeGlyphRun(painter, metrics.Font(), baseline, text))
        return;
    painter.setFont(metrics.Font());
    painter.drawText(baseline, text);
}

std::vector<TTextLine> BreakTextLines(const TTextMetrics& metrics, const QString& text, int width,
                                      TTextFormat format)
{
    std::vector<TTextLine> lines;
    if (format & TextFormat::SingleLine) {
        QString line = text;
        // Breaks are removed, not turned into blanks: "a\r\nb" becomes "ab". This flag also
        // overrules word break.
        line.remove(u'\r');
        line.remove(u'\n');
        lines.push_back({line, metrics.Width(line)});
        return lines;
    }
    for (const QString& paragraph : Paragraphs(text)) {
        if (format & TextFormat::WordBreak)
            WrapParagraph(metrics, paragraph, width, lines);
        else
            lines.push_back({paragraph, metrics.Width(paragraph)});
    }
    return lines;
}

TTextBlock LayOutTextBlock(const TTextMetrics& metrics, const QString& text, const TRect& rect, TTextFormat format)
{
    TTextBlock block;
    block.Rect = rect;
    block.Clip = !(format & TextFormat::NoClip);
    const std::vector<TTextLine> lines = BreakTextLines(metrics, text, rect.Width(), format);
    const int height = metrics.Height();
    int y = rect.Top;
    if (format & TextFormat::SingleLine) {
        // Centring wins when both vertical flags are set. A line taller than the rectangle starts
        // above its top: heights of 10 and 16 give an offset of -3.
        if (format & TextFormat::VCenter)
            y = rect.Top + (rect.Height() - height) / 2;
        else if (format & TextFormat::Bottom)
            y = rect.Bottom - height;
    }
    block.Lines.reserve(lines.size());
    for (const TTextLine& line : lines) {
        int x = rect.Left;
        if (format & TextFormat::Center)
            x = (rect.Left + rect.Right - line.Width) / 2;
        else if (format & TextFormat::Right)
            x = rect.Right - line.Width;
        // Empty lines are not stored, but still move the next line down.
        if (!line.Text.isEmpty())
            block.Lines.push_back({line.Text, QPointF(x, y + metrics.Ascent())});
        y += height;
    }
    return block;
}

TRect CalcTextRect(const TTextMetrics& metrics, const QString& text, const TRect& rect, TTextFormat format)
{
    const std::vector<TTextLine> lines = BreakTextLines(metrics, text, rect.Width(), format);
    // The rectangle's width matters only with word break. An empty text measures zero wide and one
    // line high.
    int widest = 0;
    for (const TTextLine& line : lines)
        widest = std::max(widest, line.Width);
    return {rect.Left, rect.Top, rect.Left + widest, rect.Top + int(lines.size()) * metrics.Height()};
}

void PaintTextBlock(QPainter& painter, const TTextMetrics& metrics, const TTextBlock& block)
{
    if (block.Lines.empty())
        return;
    painter.save();
    painter.setFont(metrics.Font());
    // Set in the painter's current coordinates, so the clip follows any transform, and narrowed
    // from the caller's clip instead of replacing it.
    if (block.Clip)
        painter.setClipRect(QRect(block.Rect.Left, block.Rect.Top, block.Rect.Width(), block.Rect.Height()),
                            Qt::IntersectClip);
    for (const TPlacedLine& line : block.Lines)
        PaintTextRun(painter, metrics, line.Baseline, line.Text);
    painter.restore();
}

void AddTextBlockToPath(QPainterPath& path, const TTextMetrics& metrics, const TTextBlock& block)
{
    for (const TPlacedLine& line : block.Lines)
        path.addText(line.Baseline, metrics.Font(), line.Text);
}

void DrawTextInRect(QPainter& painter, const TTextMetrics& metrics, const QString& text, const TRect& rect,
                    TTextFormat format)
{
    PaintTextBlock(painter, metrics, LayOutTextBlock(metrics, text, rect, format));
}
