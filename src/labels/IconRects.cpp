/*
 * Keeps the rectangles of the icons drawn on a card and turns them into anchor texts. AddIconRect
 * appends each rectangle to the run's list with a running number per key, and CountIconRects reads
 * that count back. CooIconAnchors walks the list, unites the rectangles whose key and number fit,
 * and lets KindOf decide the shape of the answer. The geometry is worked out in pixels and
 * converted to card units only as the text is written. Icons must be recorded before a line asks
 * for them.
 */
#include "labels/IconRects.h"

#include "deck/TCardRun.h"
#include "deck/TDeckScript.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/ValueClasses.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// Off-card texts for a key without icons, by the kind of the anchor.
const QString kNoRect = QStringLiteral("-999,-999,0.0000001,0.0000001");
const QString kNoPoint = QStringLiteral("-999,-999");
const QString kNoTriangle = QStringLiteral("-999,-999,-999,-999,-999,-999");
const QString kNoLine = QStringLiteral("-999,-999,-999,-999");

// Settles how many numbers an answer has: two for a point, six for a triangle, four for a
// rectangle (left, top, width, height) and four for a line (its two end points).
enum class TKind { Rect, Point, Triangle, Line, Other };

// The comparison is case-sensitive, and an empty code counts as a rectangle, the whole area.
// CooIconAnchors reads the letters of points and lines by position, so a code added to the points
// needs three letters and one added to the lines needs two.
TKind KindOf(const QString& type)
{
    static const QStringList rects = {QString(), "TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR",
                                      "TW",      "CW", "BW", "HL", "HC", "HR"};
    static const QStringList points = {"PTL", "PTC", "PTR", "PCL", "PCC", "PCR", "PBL", "PBC", "PBR"};
    static const QStringList triangles = {"HTL", "HTR", "HBL", "HBR", "TTL", "TTC",
                                          "TTR", "TCL", "TCR", "TBL", "TBC", "TBR"};
    static const QStringList lines = {"ET", "EB", "EL", "ER", "ED", "EG"};
    if (rects.contains(type))
        return TKind::Rect;
    if (points.contains(type))
        return TKind::Point;
    if (triangles.contains(type))
        return TKind::Triangle;
    return lines.contains(type) ? TKind::Line : TKind::Other;
}

// Text that is no whole number counts as 100, the full size. There is no range check: 0, negative
// values and values above 100 go through as they are.
int PercentOf(const QString& text)
{
    int value = 100;
    return TryStrToInt(text.trimmed(), value) ? value : 100;
}

// Cuts keys into pieces as long as key and compares each piece, so "ABAC" holds "AB" and "AC" but
// not "BA", which crosses a border. A rest shorter than key is ignored. An empty key leaves early,
// since an empty piece would match at once.
bool Matches(const QString& keys, const QString& key)
{
    const qsizetype length = key.size();
    if (length == 0)
        return false;
    for (qsizetype from = 0; from + length <= keys.size(); from += length)
        if (QStringView(keys).mid(from, length) == key)
            return true;
    return false;
}

} // namespace

bool IsPlaceholderIconKey(const QString& key)
{
    if (key.isEmpty())
        return true;
    // A count equal to the length means one repeated character: "<<" is a placeholder, "<>" is
    // not.
    for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('_'), QLatin1Char('+')})
        if (key.count(c) == key.size())
            return true;
    return false;
}

int CountIconRects(const TCardRun& run, const QString& key)
{
    return run.IconRectCounts.value(key.trimmed().toUpper());
}

void AddIconRect(TCardRun& run, const QString& key, const TRect& rect)
{
    const QString trimmed = key.trimmed();
    if (IsPlaceholderIconKey(trimmed))
        return;
    // A new key starts with a count of 0 here, and the single increment below both stores the
    // count and numbers the rectangle, so the numbers start at 1.
    int& count = run.IconRectCounts[trimmed.toUpper()];
    TRectData data(++count);
    data.SetRect(rect);
    // The list keeps the key's own case, although the count ignores it; Matches compares
    // case-sensitively.
    run.IconRects.AddObject(trimmed, data);
}

QString CooIconAnchors(const TCardRun& run, const TDeckScript& script, const QString& keys, const QString& type,
                       const QString& widthPercent, const QString& heightPercent, int index)
{
    QString wanted = keys.trimmed().toUpper();
    QString code = type;
    // "OTL" is read as "TL", and "O" alone as the whole area. The keys are then looked up shifted
    // by 32 character codes, the distance between "A" and "a".
    if (code.contains(QLatin1Char('O'))) {
        code.remove(QLatin1Char('O'));
        wanted = ShiftChars(wanted, 32);
    }
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    bool found = false;
    for (int i = 0; i < run.IconRects.Count(); ++i) {
        const TRectData* r = run.IconRects.ObjectAs<TRectData>(i);
        if (!r || !Matches(wanted, run.IconRects[i]) || (index != 0 && index != r->Value))
            continue;
        found = true;
        // Icons at 10,20 sized 30 x 40 and at 50,10 sized 20 x 20 unite to left 10, top 10, right
        // 70 and bottom 60.
        left = std::min(left, r->Left);
        top = std::min(top, r->Top);
        right = std::max(right, r->Left + r->Width);
        bottom = std::max(bottom, r->Top + r->Height);
    }
    const TKind kind = KindOf(code);
    if (!found) {
        switch (kind) {
        case TKind::Point: return kNoPoint;
        case TKind::Triangle: return kNoTriangle;
        case TKind::Line: return kNoLine;
        case TKind::Rect:
        case TKind::Other: break;
        }
        return kNoRect;
    }

    const int width = right - left;
    const int height = bottom - top;
    const double cx = left + width / 2.0;
    const double cy = top + height / 2.0;
    const int mx = RoundHalfEvenInt(cx);
    const int my = RoundHalfEvenInt(cy);
    const auto x = [&](int pixels) { return FloatToStr(script.PixelsToX(pixels)); };
    const auto y = [&](int pixels) { return FloatToStr(script.PixelsToY(pixels)); };
    const auto points = [&](std::initializer_list<std::pair<int, int>> list) {
        QStringList texts;
        for (const auto& [px, py] : list) {
            texts.append(x(px));
            texts.append(y(py));
        }
        return texts.join(QLatin1Char(','));
    };

    switch (kind) {
    case TKind::Rect: {
        // For an area from 10 to 70 and 50 percent, w is 30 and the centred edges cl and cr are 25
        // and 55.
        const int w = RoundHalfEvenInt(width * PercentOf(widthPercent) / 100.0);
        const int h = RoundHalfEvenInt(height * PercentOf(heightPercent) / 100.0);
        const int cl = RoundHalfEvenInt(cx - w / 2.0);
        const int cr = RoundHalfEvenInt(cx + w / 2.0);
        const int ct = RoundHalfEvenInt(cy - h / 2.0);
        const int cb = RoundHalfEvenInt(cy + h / 2.0);
        // Starts as the whole area, and the branches move only the sides that the code names. The
        // percentages therefore have no effect on an empty code, and "TW" uses only the height.
        TRect a{left, top, right, bottom};
        const QChar first = code.isEmpty() ? QChar() : code[0];
        const QChar second = code.size() > 1 ? code[1] : QChar();
        if (first == u'H') { // full height, a width
            a.Top = top;
            a.Bottom = bottom;
            a.Left = second == u'L' ? left : second == u'C' ? cl : right - w;
            a.Right = second == u'L' ? left + w : second == u'C' ? cr : right;
        } else if (!code.isEmpty()) {
            if (first == u'T') {
                a.Top = top;
                a.Bottom = top + h;
            } else if (first == u'C') {
                a.Top = ct;
                a.Bottom = cb;
            } else {
                a.Top = bottom - h;
                a.Bottom = bottom;
            }
            if (second == u'L') {
                a.Right = left + w;
            } else if (second == u'C') {
                a.Left = cl;
                a.Right = cr;
            } else if (second == u'R') {
                a.Left = right - w;
            } // W: the whole width
        }
        return x(a.Left) + QLatin1Char(',') + y(a.Top) + QLatin1Char(',') + x(a.Width()) + QLatin1Char(',')
            + y(a.Height());
    }
    case TKind::Point: {
        // KindOf has admitted only three-letter codes here, so both reads are in range and the
        // last case of each choice can only be R or B.
        const QChar v = code[1];
        const QChar h = code[2];
        const int px = h == u'L' ? left : h == u'C' ? mx : right;
        const int py = v == u'T' ? top : v == u'C' ? my : bottom;
        return points({{px, py}});
    }
    case TKind::Triangle: {
        using P = std::pair<int, int>;
        // The H codes join three corners and leave out the one opposite the named corner: "HTL"
        // has no bottom right. The T codes start at the named corner or side middle and run to two
        // points across from it.
        const P tl{left, top}, tr{right, top}, bl{left, bottom}, br{right, bottom};
        const P tc{mx, top}, bc{mx, bottom}, cl{left, my}, cr{right, my};
        if (code == u"HTL") return points({tl, tr, bl});
        if (code == u"HTR") return points({tl, tr, br});
        if (code == u"HBL") return points({tl, br, bl});
        if (code == u"HBR") return points({tr, br, bl});
        if (code == u"TTL") return points({tl, cr, bc});
        if (code == u"TTC") return points({tc, br, bl});
        if (code == u"TTR") return points({tr, bc, cl});
        if (code == u"TCL") return points({cl, tr, br});
        if (code == u"TCR") return points({cr, bl, tl});
        if (code == u"TBL") return points({bl, tc, cr});
        if (code == u"TBC") return points({bc, tl, tr});
        return points({br, cl, tc}); // TBR
    }
    case TKind::Line: {
        // T, B, L and R are the sides of the area; D falls from top left to bottom right, and G
        // rises from bottom left to top right.
        const QChar e = code[1];
        if (e == u'T') return points({{left, top}, {right, top}});
        if (e == u'B') return points({{left, bottom}, {right, bottom}});
        if (e == u'L') return points({{left, top}, {left, bottom}});
        if (e == u'R') return points({{right, top}, {right, bottom}});
        if (e == u'D') return points({{left, top}, {right, bottom}});
        return points({{left, bottom}, {right, top}}); // EG
    }
    case TKind::Other: break;
    }
    // Hexagon codes have no meaning for icons: a point off the card.
    return x(-999) + QLatin1Char(',') + y(-999) + QStringLiteral(",0,0");
}
