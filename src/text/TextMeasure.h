// Where a text lies in a box: the rectangle the measuring of the text
// directives gives for an alignment, and the tests built on it.
#pragma once

#include "text/TextFormat.h"
#include "text/TextMetrics.h"
#include "toolkit/TRect.h"

#include <QString>

// The width plus the ink of the first character left of its origin and of
// the last one beyond its advance; text is not empty.
int TextOverhangWidth(const TTextMetrics& metrics, const QString& text, int width);

// The rectangle the text occupies in the box: each line (an empty one as a
// blank) counted with its overhangs and one pixel more, lines wider than
// the box counted as wrapped when the format breaks words, the widest line
// placed by hAlign and all lines by vAlign; with word break the laid-out
// height can lower the bottom, and with grow the laid-out width and top can
// widen it. The wide form counts the plain widths, without overhangs and
// the extra pixel.
TRect MeasureTextRect(const TTextMetrics& metrics, const QString& text, const TRect& box, int hAlign, int vAlign,
                      TTextFormat format, bool grow);
TRect MeasureTextRectW(const TTextMetrics& metrics, const QString& text, const TRect& box, int hAlign, int vAlign,
                       TTextFormat format, bool grow);

// No wider and no higher than the box.
inline bool RectFitsIn(const TRect& rect, const TRect& box)
{
    return rect.Width() <= box.Width() && rect.Height() <= box.Height();
}
