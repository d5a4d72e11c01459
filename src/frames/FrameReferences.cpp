/*
 * Turns frame definitions and frame references, which arrive as script text, into coordinate
 * texts. A definition line is first split at its equals sign and then parsed into name,
 * coordinates and tag. A directive line is scanned from left to right: each bracketed part that
 * selects frames is checked, resolved through the frame list and replaced in place, and several
 * results leave a marker in the line and rows in the expansion table. The remaining functions work
 * on coordinate texts directly, moving or mirroring a frame or finding maze cells by index
 * arithmetic over a flat wall list.
 */
#include "frames/FrameReferences.h"

#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

// The coordinates of an evaluation result, without its frame name.
QString CoordsOf(const QString& result)
{
    const qsizetype at = result.indexOf(kFrameNameSeparator);
    return at < 0 ? result : result.left(at);
}

// Empty when the result carries no separator, which is how a result without a name looks.
QString NameOf(const QString& result)
{
    const qsizetype at = result.indexOf(kFrameNameSeparator);
    return at < 0 ? QString() : result.mid(at + 1);
}

// The number of items each anchor group takes in a reference, with the
// syntax shown when the count is wrong.
struct GroupSyntax {
    int Group;
    int MinItems;
    int MaxItems;
    const char* Syntax;
};

// The counts include the name and the anchor code, so group 2 with its three items takes one size
// after them. A group with no row here passes whatever its count.
constexpr GroupSyntax kGroupSyntax[] = {
    {1, 4, 4, "<name, type, width, height>"},
    {2, 3, 3, "<name, type, width>"},
    {3, 3, 3, "<name, type, height>"},
    {4, 2, 5, "<name, type (, type)>"},
    {5, 2, 2, "<name, type>"},
    {6, 2, 2, "<name, type>"},
};

// The anchor code and item count of a reference that selects frames;
// empty when they fit.
QString AnchorError(const QStringList& items)
{
    // A name alone has no anchor code, so there is nothing to check.
    if (items.size() < 2)
        return QString();
    const int group = FrameCodeGroup(items[1].toUpper());
    if (group == 0)
        return QStringLiteral("Invalid frame type: ") + items[1] + QStringLiteral(", valid frame are: ")
               + AnchorCodeList();
    for (const GroupSyntax& row : kGroupSyntax)
        if (row.Group == group && (items.size() < row.MinItems || items.size() > row.MaxItems))
            return QStringLiteral("Invalid frame reference, syntax: ") + QLatin1String(row.Syntax);
    return QString();
}

// The next c at or after from outside double quotes; inQuotes carries the
// quote state from one call to the next. -1 when none.
qsizetype NextOutsideQuotes(const QString& text, QChar c, qsizetype from, bool& inQuotes)
{
    // Quotes are counted even when the search fails, so inQuotes then describes the end of the
    // text.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && text[i] == c)
            return i;
    }
    return -1;
}

// A count of zero in front of "~" or "!": the reference asks for no frame.
bool AsksForNoFrame(const QString& inner)
{
    // The second character must follow the zero directly: "0~a" asks for no frame, "10~a" does
    // not.
    return inner.size() >= 2 && inner[0] == QLatin1Char('0')
           && (inner[1] == QLatin1Char('~') || inner[1] == QLatin1Char('!'));
}

const QString kNoFramePlace = QStringLiteral("-999,-999,0.0000001,0.0000001");

} // namespace

// ---- Definitions ----

TFrameDefinitionLine SplitFrameDefinitionLine(const QString& line)
{
    TFrameDefinitionLine result;
    // Splitting at the first "=" leaves any later one in the coordinates.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return result;
    QString left = line.left(equals);
    if (!left.contains(QLatin1Char('<')) || !left.contains(QLatin1Char('>')) || left.contains(QLatin1Char('%')))
        return result;
    // The order of the brackets is not checked here; ParseFrameDefinition turns down a ">" that
    // comes before the first "<".
    result.IsDefinition = true;
    result.Coords = line.mid(equals + 1);
    const QString start = TrimBlanks(left);
    if (start.startsWith(QLatin1String("</"))) {
        // For "</a>=1,2,3,4" NameText becomes "<a>", so ParseFrameDefinition reads the name
        // without the slash, and AllowDuplicate alone carries the difference.
        left = QLatin1Char('<') + start.mid(2);
        result.AllowDuplicate = false;
    }
    result.NameText = left;
    return result;
}

TFrameDefinition ParseFrameDefinition(const QString& nameText, const QString& coords)
{
    TFrameDefinition result;
    const qsizetype open = nameText.indexOf(QLatin1Char('<'));
    const qsizetype close = nameText.indexOf(QLatin1Char('>'));
    if (open < 0 || close < open)
        return result;
    TStringListD items;
    items.SetCommaText(coords);
    if (items.Count() != 4 && items.Count() != 5)
        return result;
    // Set only after both the brackets and the item count have passed; an invalid result keeps its
    // fields empty.
    result.Valid = true;
    result.Name = nameText.mid(open + 1, close - open - 1);
    result.X = items[0].trimmed();
    result.Y = items[1].trimmed();
    result.W = items[2].trimmed();
    result.H = items[3].trimmed();
    result.HasTag = items.Count() == 5;
    if (result.HasTag)
        result.Tag = items[4];
    return result;
}

// ---- References in lines ----

QString ResolveFrameRef(TListFrame& frames, const QString& reference, const QString& expression,
                        TFrameExpansion& table, const TFrameContext& context)
{
    // The second argument asks for names along with the coordinates; CoordsOf and NameOf take the
    // two apart again.
    const QStringList results = frames.Evaluate(reference, true, context);
    if (results.isEmpty())
        return QString();
    // One result needs neither marker nor rows, even when there is an expression, as there is
    // nothing to choose.
    if (results.size() == 1)
        return CoordsOf(results[0]);

    const QString& first = results[0];
    QString marker;
    if (!expression.isEmpty()) {
        // The expression picks the frames per card: the line itself keeps
        // the first frame's place with no size.
        QStringList items = SplitStandardDelimited(CoordsOf(first), QLatin1Char(','));
        // Only items 2 and 3, width and height, are blanked: "10,20,30,40" keeps 10 and 20. The
        // bound on the list size leaves a two-item point as it is.
        for (qsizetype i = 2; i < std::min<qsizetype>(items.size(), 4); ++i)
            items[i] = QStringLiteral(" 000 ");
        marker = table.MakeFrameMarker(ListCommaText(items));
    } else {
        marker = table.MakeFrameMarker(CoordsOf(first));
    }
    const QString upperExpression = expression.toUpper();
    // With three results and no expression, rows are added for the second and third, since the
    // marker already holds the first. With an expression all three get a row, because the marker
    // has no usable size and the first is a candidate like the others.
    for (qsizetype i = expression.isEmpty() ? 1 : 0; i < results.size(); ++i)
        table.AddRow({marker, CoordsOf(results[i]), upperExpression, NameOf(results[i]).toUpper(), first});
    return marker;
}

TFrameLineResult ResolveFrameReferences(const QString& line, TListFrame& frames, TFrameExpansion& table,
                                        const TFrameContext& context)
{
    // "<>" is never a reference: hidden while the line is scanned.
    const QString hidden = QStringLiteral(u"\uE000\uE001");
    TFrameLineResult result;
    QString text = line;
    text.replace(QLatin1String("<>"), hidden);
    // Each way out passes through here, so the hidden "<>" pairs are put back on errors as well.
    const auto finish = [&](const QString& error) {
        result.Line = text.replace(hidden, QLatin1String("<>"));
        result.Error = error;
        return result;
    };

    bool inQuotes = false;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = NextOutsideQuotes(text, QLatin1Char('<'), from, inQuotes);
        if (open < 0)
            break;
        const qsizetype close = NextOutsideQuotes(text, QLatin1Char('>'), open + 1, inQuotes);
        // A "<" that is never closed ends the scan and the rest of the line stays as written.
        if (close < 0)
            break;
        const QString inner = text.mid(open + 1, close - open - 1);
        // Without frames a name with no group or count is no reference:
        // the many tags of a long HTML text are passed over unread.
        const bool noFrame = frames.Count() == 0 && !inner.contains(u'{') && !inner.contains(u'~')
                             && !inner.contains(u'!');
        QStringList items;
        QString pattern;
        if (!noFrame) {
            items = SplitStandardDelimited(inner, QLatin1Char(','));
            pattern = items.value(0);
            // The "%" is dropped for the selection test only; the reference resolved further down
            // still has it.
            if (pattern.endsWith(QLatin1Char('%')))
                pattern.chop(1);
        }

        // The order of the test matters: with noFrame set, SelectFrames is not called at all. A
        // zero count contains "~" or "!", so it is never noFrame and is recognised even with an
        // empty frame list.
        if (noFrame || frames.SelectFrames(pattern, context).isEmpty()) {
            if (AsksForNoFrame(inner)) {
                text.replace(open, close - open + 1, kNoFramePlace);
                from = open + kNoFramePlace.size();
            } else {
                from = close + 1; // an HTML tag or plain text
            }
            continue;
        }
        // Checked only once the name is known to select frames; otherwise an HTML tag with a comma
        // in it would stop the line with an anchor error.
        const QString error = AnchorError(items);
        if (!error.isEmpty())
            return finish(error);

        // A card-dependent expression takes every candidate now and leaves
        // the choice to the build.
        QString reference = inner;
        QString expression;
        const MarkerPair pair = FindInnermostPair(inner, QStringLiteral("{"), QStringLiteral("}"));
        // The pair's positions count from 1, hence the -1 for the replacement. For "a{b}" they are
        // 2 and 4, so three characters from index 1 are replaced and the reference becomes "a*",
        // while expression keeps the whole original text.
        if (pair.opening > 0 && pair.closing > 0) {
            expression = inner;
            reference.replace(pair.opening - 1, pair.closing - pair.opening + 1, QStringLiteral("*"));
        }
        const QString coords = ResolveFrameRef(frames, reference, expression, table, context);
        text.replace(open, close - open + 1, coords);
        if (coords.isEmpty())
            return finish(QStringLiteral("Invalid frame evaluation: ") + inner);
        // The replacement's quotes (a marker's " 000 ") come in pairs.
        for (QChar c : coords)
            if (c == QLatin1Char('"'))
                inQuotes = !inQuotes;
        // The scan goes on behind the inserted text, whose length usually differs from the
        // reference's, so close can't be used here.
        from = open + coords.size();
    }
    return finish(QString());
}

// ---- Coordinates on request ----

QString GetFrameCoords(TListFrame& frames, int n, const QString& reference, bool wrap,
                       const TFrameContext& context)
{
    const QStringList results = frames.Evaluate(reference, true, context);
    const int count = int(results.size());
    // With 3 results, n = 7 becomes 6 % 3 + 1 = 1 and n = 6 becomes 3. The test on count avoids a
    // division by zero, and an n below 1 is not wrapped but gets the coordinates outside the card.
    if (wrap && count > 0 && n > count)
        n = (n - 1) % count + 1;
    if (n >= 1 && n <= count)
        return CoordsOf(results[n - 1]);

    QString compact = reference.toUpper();
    compact.remove(QLatin1Char(' '));
    // The anchor is recognised only as the last item and with three characters: "A, XYZ" is
    // compacted to "A,XYZ", whose tail ",XYZ" yields the code XYZ. When a size follows the code,
    // as in "A,XYZ,20", the tail is "Z,20" and the four-item form is returned.
    const QString tail = compact.right(4);
    const int group = tail.size() == 4 && tail[0] == QLatin1Char(',') ? FrameCodeGroup(tail.mid(1)) : 0;
    if (group == 4)
        return QStringLiteral("-10,-10");
    if (group == 5)
        return QStringLiteral("-10,-10,-10,-10,-10,-10");
    return QStringLiteral("-10,-10,-10,-10");
}

// ---- Frames made from other frames ----

QString EightDecimalsText(double value)
{
    // For example 0.1234567891 is scaled to 12345678.91, rounded to 12345679 and scaled back to
    // 0.12345679.
    return FloatToStr(double(RoundHalfEven(value * 1e8)) / 1e8);
}

namespace {

// Compares the text, not the value: "0.0" still counts as a change and is added to the expression.
bool IsZeroText(const QString& text)
{
    return text == QLatin1String("0");
}

// "a+b" or "a-b" as the expression text of a value and a change.
QString WithChange(const QString& base, const QString& change)
{
    if (IsZeroText(change))
        return base;
    // A negative change brings its own sign: "30" and "-5" give "30-5", "30" and "5" give "30+5".
    return change.startsWith(QLatin1Char('-')) ? base + change : base + QLatin1Char('+') + change;
}

// A change in per cent of the card, as card units.
QString InCardUnits(const QString& text, const std::function<double(const QString&)>& parse)
{
    // Without a parse function the text keeps its "%"; calling an empty std::function would throw.
    return text.endsWith(QLatin1Char('%')) && parse ? FloatToStr(parse(text)) : text;
}

} // namespace

QString TransformFrameCoords(const QString& coords, const QString& xOffset, const QString& yOffset,
                             const QString& flag, const QString& horizChange, const QString& vertChange,
                             double angle, const TFrameMeasures& measures, QString* error)
{
    TStringListD items;
    items.SetCommaText(coords);
    if (items.Count() != 4) {
        // Written only on failure, so a caller that reuses the string must clear it beforehand.
        if (error)
            *error = kFrameDefinitionSyntax;
        return QString();
    }
    // Without an evaluator every expression counts as 0.
    const auto eval = [&](const QString& text) { return measures.Evaluate ? measures.Evaluate(text) : 0.0; };
    const QString x = items[0].trimmed(), y = items[1].trimmed(), w = items[2].trimmed(), h = items[3].trimmed();
    const QString dx = InCardUnits(xOffset, measures.ParseX);
    const QString dy = InCardUnits(yOffset, measures.ParseY);
    const QString changeX = InCardUnits(horizChange, measures.ParseX);
    const QString changeY = InCardUnits(vertChange, measures.ParseY);

    // The offsets apply whatever the flag is; the branches below start from the moved position and
    // the original size.
    const double movedX = eval(WithChange(x, dx));
    const double movedY = eval(WithChange(y, dy));
    const double width = eval(w);
    const double height = eval(h);
    const double cx = eval(changeX);
    const double cy = eval(changeY);

    double outX = movedX, outY = movedY, outW = width, outH = height;
    const QString f = flag.isEmpty() ? QStringLiteral("S") : flag.toUpper();
    if (f == QLatin1String("S") || f == QLatin1String("C")) {
        outW = eval(WithChange(w, changeX));
        outH = eval(WithChange(h, changeY));
        if (f == QLatin1String("C")) {
            // Half the growth is taken off the position to hold the centre: x 10, width 30 and
            // change 10 give x 5 and width 40, both centred on 25.
            if (!IsZeroText(changeX))
                outX = movedX - cx / 2;
            if (!IsZeroText(changeY))
                outY = movedY - cy / 2;
        }
    } else if (f == QLatin1String("F")) {
        // The change is the new size itself here: x 10, width 30 and change 20 give x 15 and width
        // 20, still centred on 25.
        outX = movedX + width / 2 - cx / 2;
        outY = movedY + height / 2 - cy / 2;
        outW = cx;
        outH = cy;
    } else if (f == QLatin1String("H") || f == QLatin1String("V") || f == QLatin1String("M")) {
        // Each axis is skipped only for the other axis's flag, so M mirrors both. With x 10, width
        // 30 and an axis at 50 the result is 100 - 25 - 15 = 60: the span 10 to 40 becomes 60 to
        // 90.
        if (f != QLatin1String("V"))
            outX = 2 * cx - (movedX + width / 2) - width / 2;
        if (f != QLatin1String("H"))
            outY = 2 * cy - (movedY + height / 2) - height / 2;
    } else if (f == QLatin1String("R")) {
        // Only the centre travels round the pivot; the frame keeps its size and stays upright. A
        // centre 10 to the right of the pivot ends, at 90 degrees, 10 further along y with the
        // pivot's x.
        const double radians = angle * 0.017453292519943295769;
        const double ddx = movedX + width / 2 - cx;
        const double ddy = movedY + height / 2 - cy;
        outX = cx + (ddx * std::cos(radians) - ddy * std::sin(radians)) - width / 2;
        outY = cy + (ddx * std::sin(radians) + ddy * std::cos(radians)) - height / 2;
    } else if (f != QLatin1String("N")) {
        outW = 0;
        outH = 0;
    }
    return EightDecimalsText(outX) + QLatin1Char(',') + EightDecimalsText(outY) + QLatin1Char(',') + EightDecimalsText(outW)
           + QLatin1Char(',') + EightDecimalsText(outH);
}

namespace {

// The list indexes of the four walls of a cell: top, right, bottom, left.
struct CellWalls {
    int Top, Right, Bottom, Left;
};

CellWalls WallsOf(int columns, int column, int row)
{
    // The index of a row's first upright wall: the top walls of row 1 come first, then each row
    // takes 2 * columns + 1 entries.
    const auto base = [&](int r) { return columns + (r - 1) * (2 * columns + 1); };
    const int left = base(row) + column - 1;
    const int bottom = base(row) + columns + column;
    // Below row 1 a cell's top is the bottom wall of the cell above, stored once. With 3 columns,
    // cell (2, 2) has base 10, left 11, right 12, bottom 15 and top 8.
    const int top = row == 1 ? column - 1 : base(row - 1) + columns + column;
    return CellWalls{top, left + 1, bottom, left};
}

bool ReadWall(const QStringList& walls, int index, std::array<double, 4>& wall)
{
    // Rows have no upper limit in the callers, so this bound is what catches a row beyond the end
    // of the list.
    if (index < 0 || index >= walls.size())
        return false;
    wall = ParseFloatRect(walls[index]);
    return true;
}

QString CoordText(double x, double y, double w, double h)
{
    return CoordToText(x) + QLatin1Char(',') + CoordToText(y) + QLatin1Char(',') + CoordToText(w)
           + QLatin1Char(',') + CoordToText(h);
}

} // namespace

QString MazeCellCoords(const QStringList& walls, int columns, int column, int row)
{
    // The column must be checked here: one that is too large would still give valid indexes, but
    // of other walls.
    if (columns < 1 || column < 1 || column > columns || row < 1)
        return QString();
    const CellWalls c = WallsOf(columns, column, row);
    std::array<double, 4> top{}, right{}, bottom{}, left{};
    if (!ReadWall(walls, c.Top, top) || !ReadWall(walls, c.Right, right) || !ReadWall(walls, c.Bottom, bottom)
        || !ReadWall(walls, c.Left, left))
        return QString();
    // The cell lies between the inner edges of its walls: a left wall at 0 with width 1 and a
    // right wall at 20 give x 1 and width 19.
    const double x = left[0] + left[2];
    const double y = top[1] + top[3];
    return CoordText(x, y, right[0] - x, bottom[1] - y);
}

QString MazeWallCoords(const QStringList& walls, int columns, int column, int row, int side)
{
    if (columns < 1 || column < 1 || column > columns || row < 1 || side < 1 || side > 4)
        return QString();
    const CellWalls c = WallsOf(columns, column, row);
    // Neighbouring cells share walls, so side 2 of one column and side 4 of the next give the same
    // frame. The last case stands for side 4 alone because of the range check above.
    const int index = side == 1 ? c.Top : side == 2 ? c.Right : side == 3 ? c.Bottom : c.Left;
    std::array<double, 4> wall{};
    if (!ReadWall(walls, index, wall))
        return QString();
    return CoordText(wall[0], wall[1], wall[2], wall[3]);
}
