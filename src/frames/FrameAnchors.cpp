/*
 * Turns anchor codes into coordinate texts by filling templates; nothing is calculated here, the
 * arithmetic stays in the text for whoever evaluates it. A code is looked up by FindRow, Fill puts
 * the frame's texts in place of the letters, WithPercent adds the sign to each part, and commas
 * join the parts. Triangles and lines hold point codes only, so their corners go back through
 * PointAnchorByCode. The tables are constant and no call depends on an earlier one.
 */
#include "frames/FrameAnchors.h"

#include <iterator>

namespace {

// sqrt(3) written the way hexagon anchors carry it into their expressions.
const QString kRoot3 = QStringLiteral("1.73205080756887729352");

// Lower-case w and h make this the frame's own size, so the width and height terms are ignored
// when it stands in for an unknown code.
constexpr TRectAnchor kWholeFrame{u"", u"x", u"y", u"w", u"h", SnapNone, false};

// Lower-case w and h stretch the element over the frame, capitals keep its own size. Centring
// halves the rest: with x 1, w 10 and W 4, "(1+(10-4)/2)" is 4, which leaves 3 on both sides. In
// BS and SR the offset runs from the far side back to the element's near edge, so it has to
// include the element's own size: with y 0, h 10, O 5 and H 2 the element covers 5 to 7.
constexpr TRectAnchor kRectAnchors[] = {
    {u"TL", u"x", u"y", u"W", u"H", SnapNone, false},
    {u"TC", u"(x+(w-W)/2)", u"y", u"W", u"H", SnapNone, false},
    {u"TR", u"(x+w-W)", u"y", u"W", u"H", SnapNone, false},
    {u"CL", u"x", u"(y+(h-H)/2)", u"W", u"H", SnapNone, false},
    {u"CC", u"(x+(w-W)/2)", u"(y+(h-H)/2)", u"W", u"H", SnapNone, false},
    {u"CR", u"(x+w-W)", u"(y+(h-H)/2)", u"W", u"H", SnapNone, false},
    {u"BL", u"x", u"(y+h-H)", u"W", u"H", SnapNone, false},
    {u"BC", u"(x+(w-W)/2)", u"(y+h-H)", u"W", u"H", SnapNone, false},
    {u"BR", u"(x+w-W)", u"(y+h-H)", u"W", u"H", SnapNone, false},
    {u"TW", u"x", u"y", u"w", u"H", SnapTop, false},
    {u"CW", u"x", u"(y+(h-H)/2)", u"w", u"H", SnapNone, false},
    {u"BW", u"x", u"(y+h-H)", u"w", u"H", SnapBottom, false},
    {u"TS", u"x", u"(y+O)", u"w", u"H", SnapTop, true},
    {u"BS", u"x", u"(y+h-O)", u"w", u"H", SnapBottom, true},
    {u"HL", u"x", u"y", u"W", u"h", SnapLeft, false},
    {u"HC", u"(x+(w-W)/2)", u"y", u"W", u"h", SnapNone, false},
    {u"HR", u"(x+w-W)", u"y", u"W", u"h", SnapRight, false},
    {u"SL", u"(x+O)", u"y", u"W", u"h", SnapLeft, true},
    {u"SR", u"(x+w-O)", u"y", u"W", u"h", SnapRight, true},
};

// The templates may use x, y, w, h and K only, as PointText passes no terms or offset and W, H or
// O would vanish. For the flat-topped hexagon the side is w/2, so its upper corners lie at 0.25*w
// and 0.75*w, and K/4*w above the centre. HF2 is the middle of the side from THR to PCR, hence
// (0.75+1)/2 = 0.875 of w.
struct PointAnchor {
    const char16_t* Code;
    const char16_t* X;
    const char16_t* Y;
};

// In the catalogue's order: the number of a point anchor is its row + 1.
// K stands for sqrt(3). THR .. HF6 belong to the flat-topped hexagon as wide
// as the frame, HRT .. HP6 to the pointed one as high as the frame.
constexpr PointAnchor kPointAnchors[] = {
    {u"PTL", u"x", u"y"},
    {u"PTC", u"(x+w/2)", u"y"},
    {u"PTR", u"(x+w)", u"y"},
    {u"PCL", u"x", u"(y+h/2)"},
    {u"PCC", u"(x+w/2)", u"(y+h/2)"},
    {u"PCR", u"(x+w)", u"(y+h/2)"},
    {u"PBL", u"x", u"(y+h)"},
    {u"PBC", u"(x+w/2)", u"(y+h)"},
    {u"PBR", u"(x+w)", u"(y+h)"},
    {u"THR", u"(x+0.75*w)", u"(y+h/2-K/4*w)"},
    {u"BHR", u"(x+0.75*w)", u"(y+h/2+K/4*w)"},
    {u"BHL", u"(x+0.25*w)", u"(y+h/2+K/4*w)"},
    {u"THL", u"(x+0.25*w)", u"(y+h/2-K/4*w)"},
    {u"HRT", u"(x+w/2+K/4*h)", u"(y+h/4)"},
    {u"HRB", u"(x+w/2+K/4*h)", u"(y+0.75*h)"},
    {u"HLB", u"(x+w/2-K/4*h)", u"(y+0.75*h)"},
    {u"HLT", u"(x+w/2-K/4*h)", u"(y+h/4)"},
    {u"HF1", u"(x+w/2)", u"(y+h/2-K/4*w)"},
    {u"HF2", u"(x+w*0.875)", u"(y+h/2-K/8*w)"},
    {u"HF3", u"(x+w*0.875)", u"(y+h/2+K/8*w)"},
    {u"HF4", u"(x+w/2)", u"(y+h/2+K/4*w)"},
    {u"HF5", u"(x+0.125*w)", u"(y+h/2+K/8*w)"},
    {u"HF6", u"(x+0.125*w)", u"(y+h/2-K/8*w)"},
    {u"HP1", u"(x+w/2+K/8*h)", u"(y+h/8)"},
    {u"HP2", u"(x+w/2+K/4*h)", u"(y+h/2)"},
    {u"HP3", u"(x+w/2+K/8*h)", u"(y+h*0.875)"},
    {u"HP4", u"(x+w/2-K/8*h)", u"(y+h*0.875)"},
    {u"HP5", u"(x+w/2-K/4*h)", u"(y+h/2)"},
    {u"HP6", u"(x+w/2-K/8*h)", u"(y+h/8)"},
};

// Triangles (three points) and lines (two points) made of point anchors.
struct PointShape {
    // Lines leave the third entry null, so a reader must know how many points to take.
    const char16_t* Code;
    const char16_t* Points[3];
};

// The corners are written out in the order given here. Each code must exist in kPointAnchors, or
// its corner comes out as empty text between the commas.
constexpr PointShape kTriangles[] = {
    {u"HTL", {u"PTL", u"PTR", u"PBL"}}, {u"HTR", {u"PTL", u"PTR", u"PBR"}},
    {u"HBL", {u"PTL", u"PBL", u"PBR"}}, {u"HBR", {u"PTR", u"PBL", u"PBR"}},
    {u"TTL", {u"PTL", u"PCR", u"PBC"}}, {u"TTC", {u"PTC", u"PBR", u"PBL"}},
    {u"TTR", {u"PTR", u"PBC", u"PCL"}}, {u"TCL", {u"PCL", u"PTR", u"PBR"}},
    {u"TCR", {u"PCR", u"PBL", u"PTL"}}, {u"TBL", {u"PBL", u"PTC", u"PCR"}},
    {u"TBC", {u"PBC", u"PTR", u"PTL"}}, {u"TBR", {u"PBR", u"PCL", u"PTC"}},
};

// ET, EB, EL and ER are the frame's sides; ED and EG are its diagonals.
constexpr PointShape kLines[] = {
    {u"ET", {u"PTL", u"PTR", nullptr}}, {u"EB", {u"PBL", u"PBR", nullptr}},
    {u"EL", {u"PTL", u"PBL", nullptr}}, {u"ER", {u"PTR", u"PBR", nullptr}},
    {u"ED", {u"PTL", u"PBR", nullptr}}, {u"EG", {u"PBL", u"PTR", nullptr}},
};

// The template with the frame's texts, the terms and the offset filled in.
// Templates use no other letters, so every letter is a placeholder.
QString Fill(const char16_t* pattern, const TFrame& f, const QString& widthTerm = QString(),
             const QString& heightTerm = QString(), const QString& offset = QString())
{
    // One pass over the pattern, so letters inside an inserted text are never taken for
    // placeholders. Texts go in without added parentheses, so one that holds a sum must bring its
    // own: "(w-W)" with w 10 and W "1+1" would read "(10-1+1)", which is 10 and not 8.
    QString out;
    for (const char16_t* p = pattern; *p; ++p) {
        switch (*p) {
        case u'x': out += f.X; break;
        case u'y': out += f.Y; break;
        case u'w': out += f.W; break;
        case u'h': out += f.H; break;
        case u'W': out += widthTerm; break;
        case u'H': out += heightTerm; break;
        case u'O': out += offset; break;
        case u'K': out += kRoot3; break;
        default: out += QChar(*p); break;
        }
    }
    return out;
}

// Matches the whole code, case included. The result points into a constant table, so it stays
// valid; null means the code is not there.
template <class Row, size_t N>
const Row* FindRow(const Row (&table)[N], const QString& code)
{
    for (const Row& row : table)
        if (code == QStringView(row.Code))
            return &row;
    return nullptr;
}

QString PointText(const PointAnchor& p, const TFrame& frame, bool percent)
{
    return WithPercent(Fill(p.X, frame), percent) + QLatin1Char(',') + WithPercent(Fill(p.Y, frame), percent);
}

QString ShapeText(const PointShape* shape, int points, const TFrame& frame, bool percent)
{
    // Lets the callers pass on a failed FindRow unchecked; the result is then empty.
    if (!shape)
        return QString();
    QStringList parts;
    // HTL in a frame 0, 0, 4, 2 gives "0,0", "(0+4),0" and "0,(0+2)", joined to
    // "0,0,(0+4),0,0,(0+2)".
    for (int i = 0; i < points; ++i)
        parts.append(PointAnchorByCode(QString::fromUtf16(shape->Points[i]), frame, percent));
    return parts.join(QLatin1Char(','));
}

} // namespace

const TRectAnchor& RectAnchorByCode(const QString& code)
{
    const TRectAnchor* row = FindRow(kRectAnchors, code);
    // The fallback has an empty Code and SnapNone, so an unknown code adds to no snap sum.
    return row ? *row : kWholeFrame;
}

// CC in a frame 0, 0, 10, 8 with the terms 4 and 2 gives "(0+(10-4)/2),(0+(8-2)/2),4,2". With
// percent on, each of the four parts gets its own sign.
QString RectAnchorText(const TRectAnchor& anchor, const TFrame& frame, const QString& widthTerm,
                       const QString& heightTerm, const QString& offset, bool percent)
{
    const auto part = [&](const char16_t* pattern) {
        return WithPercent(Fill(pattern, frame, widthTerm, heightTerm, offset), percent);
    };
    return part(anchor.X) + QLatin1Char(',') + part(anchor.Y) + QLatin1Char(',') + part(anchor.W)
           + QLatin1Char(',') + part(anchor.H);
}

QString WithPercent(const QString& text, bool percent)
{
    // Templates with an operator are wrapped in parentheses, so the sign follows the whole sum, as
    // in "(1+9)%".
    return percent ? text + QLatin1Char('%') : text;
}

QString PointAnchorCoords(int number, const TFrame& frame, bool percent)
{
    if (number < 1 || number > int(std::size(kPointAnchors)))
        return QString();
    // Number 10 reads row 9, THR. A row put in the middle of the table would shift the numbers of
    // all rows after it.
    return PointText(kPointAnchors[number - 1], frame, percent);
}

QString PointAnchorByCode(const QString& code, const TFrame& frame, bool percent)
{
    const PointAnchor* p = FindRow(kPointAnchors, code);
    return p ? PointText(*p, frame, percent) : QString();
}

QString TriangleAnchorText(const QString& code, const TFrame& frame, bool percent)
{
    // Only the triangle table is searched, so a line or point code gives an empty text.
    return ShapeText(FindRow(kTriangles, code), 3, frame, percent);
}

QString LineAnchorText(const QString& code, const TFrame& frame, bool percent)
{
    // Two points, which keeps the loop in ShapeText off the null third entry.
    return ShapeText(FindRow(kLines, code), 2, frame, percent);
}

// Lists rectangles, points, triangles, then lines, in table order. The whole-frame fallback is
// left out, and a new table would need its own loop here.
QStringList AnchorFormulaCodes()
{
    QStringList codes;
    for (const TRectAnchor& row : kRectAnchors)
        codes.append(QString::fromUtf16(row.Code));
    for (const PointAnchor& row : kPointAnchors)
        codes.append(QString::fromUtf16(row.Code));
    for (const PointShape& row : kTriangles)
        codes.append(QString::fromUtf16(row.Code));
    for (const PointShape& row : kLines)
        codes.append(QString::fromUtf16(row.Code));
    return codes;
}
