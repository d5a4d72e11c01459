#include "frames/functions/GridFrames.h"

#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSqrt3 = 1.7320508075688772935;

// One position of a walk over a grid.
struct TGridPosition {
    int K = 1;      // from 1, every position counted
    int Column = 1; // from 1, within its line
    int Row = 1;
    double X = 0, Y = 0, W = 0, H = 0; // the frame before its zoom
    bool Defined = true;
    // The interlaced pair of the hexagon code "2" (first, second).
    int Pair1 = 0, Pair2 = 0;
};

// How a grid names its frames: the first naming letter of the flags in the
// function's order of priority, and the separator of the codes C and 2.
struct TNaming {
    QChar Letter; // null: no naming letter
    QString Separator;
    int CWidth = 1; // digits the C and 2 numbers are padded to
    int CRowWidth = 0; // digits of the second number of C and 2; 0: CWidth
    int PWidth = 1; // digits the P number is padded to
    int RowsFromBottom = 0; // FRAMEBOX's R: the row count the rows are numbered back from
};

TNaming ReadNaming(const QString& flags, QStringView letters)
{
    TNaming naming;
    for (QChar letter : letters) {
        if (flags.contains(letter)) {
            naming.Letter = letter;
            break;
        }
    }
    if (flags.contains(QLatin1Char('.')))
        naming.Separator = QStringLiteral(".");
    else if (flags.contains(QLatin1Char('-')))
        naming.Separator = QStringLiteral("-");
    else if (flags.contains(QLatin1Char('_')))
        naming.Separator = QStringLiteral("_");
    return naming;
}

// Zero-padded to at least width digits; a longer number keeps all its digits.
QString Padded(int n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// Two numbers joined by the separator, or each padded and run together.
QString NumberPair(const TNaming& naming, int a, int b)
{
    if (!naming.Separator.isEmpty())
        return QString::number(a) + naming.Separator + QString::number(b);
    return Padded(a, naming.CWidth) + Padded(b, naming.CRowWidth > 0 ? naming.CRowWidth : naming.CWidth);
}

QString Code(const TNaming& naming, const TGridPosition& p)
{
    switch (naming.Letter.unicode()) {
    case 'L': return ColumnLetters(p.K);
    case 'N': return QString::number(p.K);
    case 'P': return Padded(p.K, naming.PWidth);
    case 'C': return NumberPair(naming, p.Column, p.Row);
    case 'E': return ColumnLetters(p.Column) + QString::number(p.Row);
    case 'R': return ColumnLetters(p.Column) + QString::number(naming.RowsFromBottom - p.Row + 1);
    case '2': return NumberPair(naming, p.Pair1, p.Pair2);
    default: return QString();
    }
}

double ZoomAt(const std::vector<double>& zoom, int k)
{
    return zoom.empty() ? 100.0 : zoom[size_t(k - 1) % zoom.size()];
}

// The frame of a position scaled about its centre by the position's zoom.
QString CoordsText(const TGridPosition& p, const TGridZoom& zoom)
{
    const double w = p.W * ZoomAt(zoom.X, p.K) / 100;
    const double h = p.H * ZoomAt(zoom.Y, p.K) / 100;
    return CoordToText(p.X + (p.W - w) / 2) + QLatin1Char(',') + CoordToText(p.Y + (p.H - h) / 2)
           + QLatin1Char(',') + CoordToText(w) + QLatin1Char(',') + CoordToText(h);
}

// What a first pass over the positions finds: the columns and rows (a count
// of 1 taken as 0) and whether the grid stays within the bound.
struct TGridCount {
    int Columns = 0;
    int Rows = 0;
    bool TooLarge = false;
};

template <class Walk>
TGridCount CountPositions(Walk walk)
{
    TGridCount count;
    walk([&](const TGridPosition& p) {
        if (p.K > kMaxGridPositions) {
            count.TooLarge = true;
            return false;
        }
        count.Columns = std::max(count.Columns, p.Column);
        count.Rows = std::max(count.Rows, p.Row);
        return true;
    });
    if (count.Columns == 1)
        count.Columns = 0;
    if (count.Rows == 1)
        count.Rows = 0;
    return count;
}

template <class Walk>
TGridResult MakeFrames(Walk walk, const TNaming& naming, const TGridZoom& zoom)
{
    TGridResult result;
    result.Named = !naming.Letter.isNull();
    walk([&](const TGridPosition& p) {
        if (p.Defined)
            result.Frames.push_back({Code(naming, p), CoordsText(p, zoom)});
        return true;
    });
    return result;
}

TGridResult Refused(const QString& error)
{
    TGridResult result;
    result.Error = error;
    return result;
}

// ---- FRAMEBOX ----

// Row by row; the chessboard colour flips at every position and once more
// at the end of a row when the column reached is odd, so that each row
// starts with the other colour than the row before.
template <class Visit>
void WalkBox(const TBoxGrid& g, Visit visit)
{
    const bool white = g.Flags.contains(QLatin1Char('W'));
    const bool black = !white && g.Flags.contains(QLatin1Char('B'));
    TGridPosition p;
    p.W = g.FrameWidth;
    p.H = g.FrameHeight;
    p.X = g.X0;
    p.Y = g.Y0;
    bool isWhite = true;
    for (;;) {
        p.Defined = (!white && !black) || (white && isWhite) || (black && !isWhite);
        if (!visit(p))
            return;
        isWhite = !isWhite;
        p.X += g.FrameWidth;
        ++p.Column;
        if (!(g.X0 + g.Width + 1e-9 >= p.X + g.FrameWidth)) {
            if (p.Column % 2 == 1)
                isWhite = !isWhite;
            p.X = g.X0;
            p.Y += g.FrameHeight;
            p.Column = 1;
            ++p.Row;
            if (g.Y0 + g.Height + 1e-9 < p.Y + g.FrameHeight)
                return;
        }
        ++p.K;
    }
}

// ---- FRAMEHEX ----

// The square around a hexagon: its circumscribed circle's, or with inner
// frames its inscribed circle's (inset on every side).
void HexSquare(const THexGrid& g, TGridPosition& p, double x, double y)
{
    const double s = g.Size;
    const bool inner = g.Flags.contains(QLatin1Char('I')) && !g.Flags.contains(QLatin1Char('O'));
    const double v = inner ? s - s * kSqrt3 / 2 : 0;
    p.X = x + v;
    p.Y = y + v;
    p.W = 2 * s - 2 * v;
    p.H = p.W;
}

bool HasFlag(const THexGrid& g, char letter)
{
    return g.Flags.contains(QLatin1Char(letter));
}

// What the hexagon walks share: the side, the scales as factors and the
// shift flags.
struct THexSteps {
    double s, sx, sy;
    bool startShifted;
    bool cutShifted;
    explicit THexSteps(const THexGrid& g)
        : s(g.Size), sx(g.ScaleX / 100), sy(g.ScaleY / 100), startShifted(HasFlag(g, 'S')), cutShifted(HasFlag(g, 'T'))
    {
    }
    // Half the height of a hexagon (flat side up) in a stretch of scale.
    double HalfHeight(double scale) const { return s * (kSqrt3 / 2) * scale; }
};

// Flat hexagons in columns, every other column half a hexagon lower.
// lastRow: the rows the first pass found, for T; 0 leaves every hexagon.
template <class Visit>
void WalkHexColumns(const THexGrid& g, int lastRow, Visit visit)
{
    const THexSteps h(g);
    const double d = h.s - h.HalfHeight(h.sy);
    double x = g.X0, y = g.Y0 - d;
    bool shifted = h.startShifted;
    TGridPosition p;
    for (;;) {
        HexSquare(g, p, x, shifted ? y + h.HalfHeight(h.sy) : y);
        p.Defined = !(h.cutShifted && shifted && p.Row == lastRow);
        const bool odd = p.Column % 2 == 1;
        p.Pair1 = p.Column;
        p.Pair2 = 2 * p.Row + ((odd != h.startShifted) ? 0 : 1);
        if (!visit(p))
            return;
        x += 1.5 * h.s * h.sx;
        if (g.X0 + g.Width >= x + 2 * h.s) {
            shifted = !shifted;
            ++p.Column;
        } else {
            x = g.X0;
            y += kSqrt3 * h.s * h.sy;
            ++p.Row;
            if (g.Y0 + g.Height + d < y + 2 * h.s)
                return;
            shifted = h.startShifted;
            p.Column = 1;
        }
        ++p.K;
    }
}

// Pointed hexagons in rows, every other row half a hexagon to the right.
// lastColumn: the columns the first pass found, for T.
template <class Visit>
void WalkHexRows(const THexGrid& g, int lastColumn, Visit visit)
{
    const THexSteps h(g);
    const double d = h.s - h.HalfHeight(h.sx);
    double x = g.X0 - d, y = g.Y0;
    bool shifted = h.startShifted;
    TGridPosition p;
    for (;;) {
        HexSquare(g, p, shifted ? x + h.HalfHeight(h.sx) : x, y);
        p.Defined = !(h.cutShifted && shifted && p.Column == lastColumn);
        const bool odd = p.Row % 2 == 1;
        p.Pair1 = 2 * p.Column + ((odd != h.startShifted) ? 0 : 1);
        p.Pair2 = p.Row;
        if (!visit(p))
            return;
        x += kSqrt3 * h.s * h.sx;
        if (g.X0 + g.Width + d >= x + 2 * h.s) {
            ++p.Column;
        } else {
            shifted = !shifted;
            x = g.X0 - d;
            y += 1.5 * h.s * h.sy;
            ++p.Row;
            if (g.Y0 + g.Height < y + 2 * h.s)
                return;
            p.Column = 1;
        }
        ++p.K;
    }
}

// Hexagons touching at their corners; every other row starts one side
// length further right (the other rows with S).
template <class Visit>
void WalkTrihex(const THexGrid& g, Visit visit)
{
    const THexSteps h(g);
    const double d = h.s - h.HalfHeight(h.sy);
    const auto rowStart = [&](int row) { return (row % 2 == 1) != h.startShifted ? g.X0 : g.X0 + h.s * h.sx; };
    double x = rowStart(1), y = g.Y0 - d;
    TGridPosition p;
    for (;;) {
        HexSquare(g, p, x, y);
        p.Defined = true;
        p.Pair1 = 2 * p.Column + (p.Row % 2 == 1 ? 0 : 1);
        p.Pair2 = p.Row;
        if (!visit(p))
            return;
        x += 2 * h.s * h.sx;
        if (g.X0 + g.Width >= x + 2 * h.s) {
            ++p.Column;
        } else {
            ++p.Row;
            x = rowStart(p.Row);
            y += kSqrt3 * h.s * h.sy;
            if (g.Y0 + g.Height + d < y + 2 * h.s)
                return;
            p.Column = 1;
        }
        ++p.K;
    }
}

const QString kHexLetters = QStringLiteral("LNPC2E");

// A hexagon layout: refused when its steps would not move on, else a first
// pass finds its columns and rows for the codes and for T, a second makes
// the frames.
template <class Walk>
TGridResult MakeHexLayout(const THexGrid& g, Walk walk)
{
    if (!(g.Size * g.ScaleX > 0) || !(g.Size * g.ScaleY > 0) || !(g.Size > 0))
        return Refused(GridStepMessage(QStringLiteral("FRAMEHEX")));
    const TGridCount count = CountPositions([&](auto visit) { walk(0, 0, visit); });
    if (count.TooLarge)
        return Refused(GridTooLargeMessage(QStringLiteral("FRAMEHEX")));
    TNaming naming = ReadNaming(g.Flags, kHexLetters);
    naming.CWidth = IntDigits(std::max(count.Columns, count.Rows));
    naming.PWidth = IntDigits(double(count.Columns) * count.Rows);
    return MakeFrames([&](auto visit) { walk(count.Columns, count.Rows, visit); }, naming, g.Zoom);
}

} // namespace

QString PatternNameCode(const QString& flags, int column, int row, int repetition, int maxColumn, int maxRow,
                        int maxRepetition)
{
    TNaming naming = ReadNaming(flags, u"LNPCER");
    naming.CWidth = IntDigits(maxColumn);
    naming.CRowWidth = IntDigits(maxRow);
    naming.PWidth = IntDigits(maxRepetition);
    naming.RowsFromBottom = maxRow;
    TGridPosition p;
    p.K = repetition;
    p.Column = column;
    p.Row = row;
    return Code(naming, p);
}

QString GridStepMessage(const QString& function)
{
    return function + QStringLiteral(": the frame size must give a step greater than zero");
}

QString GridTooLargeMessage(const QString& function)
{
    return function + QStringLiteral(": a grid of more than ") + QString::number(kMaxGridPositions)
           + QStringLiteral(" frames is refused");
}

TGridResult MakeBoxFrames(const TBoxGrid& g)
{
    if (!(g.FrameWidth > 0) || !(g.FrameHeight > 0))
        return Refused(GridStepMessage(QStringLiteral("FRAMEBOX")));
    const auto walk = [&](auto visit) { WalkBox(g, visit); };
    if (CountPositions(walk).TooLarge)
        return Refused(GridTooLargeMessage(QStringLiteral("FRAMEBOX")));
    TNaming naming = ReadNaming(g.Flags, u"LNPCER");
    const double across = g.Width / g.FrameWidth + 1;
    const double down = g.Height / g.FrameHeight + 1;
    naming.CWidth = IntDigits(double(std::max(RoundHalfEven(across), RoundHalfEven(down))));
    naming.PWidth = IntDigits(double(RoundHalfEven(across * down)));
    naming.RowsFromBottom = int(RoundHalfEven(g.Height / g.FrameHeight));
    return MakeFrames(walk, naming, g.Zoom);
}

TGridResult MakeHexColumnFrames(const THexGrid& g)
{
    return MakeHexLayout(g, [&](int, int rows, auto visit) { WalkHexColumns(g, rows, visit); });
}

TGridResult MakeHexRowFrames(const THexGrid& g)
{
    return MakeHexLayout(g, [&](int columns, int, auto visit) { WalkHexRows(g, columns, visit); });
}

TGridResult MakeTrihexFrames(const THexGrid& g)
{
    return MakeHexLayout(g, [&](int, int, auto visit) { WalkTrihex(g, visit); });
}

TGridResult MakeHexFrames(const THexGrid& grid)
{
    if (!(grid.Size > 0))
        return Refused(kHexSizeNotPositive);
    THexGrid g = grid;
    const bool trihex = HasFlag(g, 'X');
    const bool rows = !trihex && HasFlag(g, 'A');
    // The layout letters are read here, not by the layouts.
    g.Flags.remove(QLatin1Char('X')).remove(QLatin1Char('A'));
    if (HasFlag(g, 'M'))
        g.Size /= kSqrt3;
    if (HasFlag(g, 'F')) {
        const double count = g.Size;
        if (trihex && g.Height != 0)
            g.Size = g.Height / count / kSqrt3;
        else if (rows && g.Width != 0)
            g.Size = g.Width / ((count + 0.5) * kSqrt3);
        else if (!trihex && !rows && g.Height != 0)
            g.Size = g.Height / (count + 0.5) / kSqrt3;
    }
    if (trihex)
        return MakeTrihexFrames(g);
    return rows ? MakeHexRowFrames(g) : MakeHexColumnFrames(g);
}
