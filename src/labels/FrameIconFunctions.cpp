// The functions that read the geometry of the card being built: the
// coordinates of frames (COOFRAME, COOFRAMES), the tags of frames
// (TAGFRAME), the area of the icons already drawn (COOICON), MAPICONS,
// which turns icons with cell references into the slot text ICONS reads,
// and MEASURE, how far the colour of a point of the card extends.
#include "deck/TCardRun.h"
#include "frames/FrameTags.h"
#include "labels/FunctionHandlers.h"
#include "labels/IconRects.h"
#include "labels/InlineFunctions.h"
#include "platform/CardPixels.h"
#include "shell/TLog.h"
#include "toolkit/AnchorCode.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QStringList>

namespace {

// Puts the commas back that the dispatcher's split took out, so a frame expression holding commas
// reaches GetFrameCoords as one text. A start index past the last argument gives an empty text.
QString JoinedArgs(const TFunctionCall& call, int from)
{
    QStringList parts;
    for (int i = from; i < call.Count(); ++i)
        parts.append(call.Arg(i));
    return parts.join(QLatin1Char(',')).toUpper();
}

// The slot number of a cell reference by the mode's reading; 0 for none.
int SlotOf(QChar mode, QChar separator, const QString& cell, int width, int height)
{
    int value = 0;
    // The cell is a bare column name here: one character that is no letter rejects it, and neither
    // width nor height is consulted.
    if (mode == u'L') {
        for (QChar c : cell)
            if (!c.isLetter())
                return 0;
        return cell.isEmpty() ? 0 : ColumnNumber(cell.toUpper());
    }
    // Both letters read the cell as the slot number itself. Zero and negative numbers pass
    // through, and MapIconsFunction drops them.
    if (mode == u'N' || mode == u'P')
        return TryStrToInt(cell, value) ? value : 0;
    if (mode == u'C') {
        QString column;
        QString row;
        // A null separator must not be searched for, so it goes straight to the split in the
        // middle, as does a cell that lacks the separator.
        const qsizetype at = separator.isNull() ? -1 : cell.indexOf(separator);
        if (at >= 0) {
            column = cell.left(at);
            row = cell.mid(at + 1);
        } else {
            // An odd length leaves the extra digit to the row: "0203" gives column 2 and row 3,
            // while "123" gives column 1 and row 23.
            column = cell.left(cell.size() / 2);
            row = cell.mid(cell.size() / 2);
        }
        int c = 0;
        int r = 0;
        if (!TryStrToInt(column, c) || !TryStrToInt(row, r))
            return 0;
        // Slots run row by row from 1: with width 5, column 2 of row 3 is 5 * 2 + 2 = 12. The
        // column is not checked against the width, so column 6 of row 1 is the same slot as column
        // 1 of row 2.
        return width * (r - 1) + c;
    }
    // E and R: letters, then the row's digits.
    qsizetype letters = 0;
    while (letters < cell.size() && cell[letters].isLetter())
        ++letters;
    int row = 0;
    if (letters == 0 || !TryStrToInt(cell.mid(letters), row))
        return 0;
    const int column = ColumnNumber(cell.left(letters).toUpper());
    // E counts rows from the top, R from the bottom. With width 5 and height 4, column 2 of row 1
    // is slot 2 for E and 2 + 5 * 3 = 17 for R.
    return mode == u'E' ? column + width * (row - 1) : column + width * (height - row);
}

} // namespace

QString CooFrameFunction(TFunctionCall& call)
{
    return call.Run().GetFrameCoords(1, JoinedArgs(call, 0), false);
}

QString CooFramesFunction(TFunctionCall& call)
{
    int n = 1;
    int from = 0;
    // The first argument counts as the number only when it reads as an integer. Otherwise it
    // belongs to the frame text, and n is set again so that a failed read cannot influence it.
    if (TryStrToInt(call.Arg(0).trimmed(), n))
        from = 1;
    else
        n = 1;
    return call.Run().GetFrameCoords(n, JoinedArgs(call, from), false);
}

QString TagFrameFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    QString frames = call.Arg(0).trimmed();
    // The frame may come with or without its angle brackets; the calls below get the bare name.
    if (frames.startsWith(QLatin1Char('<')) && frames.endsWith(QLatin1Char('>')))
        frames = frames.mid(1, frames.size() - 2);
    const TFrameContext context = run.FrameContext();
    // Tagging comes before reading, so a call with two arguments returns the text as it stands
    // after its own tag was applied.
    if (call.Count() >= 2)
        TagFrames(run.Frames, run.FrameTags, frames, call.Arg(1), context);
    return FrameTagsText(run.Frames, run.FrameTags, frames, context);
}

QString CooIconFunction(TFunctionCall& call)
{
    QString type = call.Arg(1).trimmed().toUpper();
    if (!AnchorCode(type)) {
        // Reported, yet the whole area is still given.
        call.Context.Log.AddWithPrefix(FuncSyntaxMsg(call.Row.Syntax.toString()) + call.ArgText,
                                       call.Context.LinePrefix);
        type.clear();
    }
    // A blank height follows the width, so giving neither means 100 by 100, and giving the width
    // alone makes both equal.
    const QString width = call.Arg(2).trimmed().isEmpty() ? QStringLiteral("100") : call.Arg(2);
    const QString height = call.Arg(3).trimmed().isEmpty() ? width : call.Arg(3);
    int index = 0;
    if (!TryStrToInt(call.Arg(4).trimmed(), index))
        index = 0;
    const TCardRun& run = call.Run();
    return CooIconAnchors(run, run.Script(), call.Arg(0), type, width, height, index);
}

QString MapIconsFunction(TFunctionCall& call)
{
    const QString flags = call.Arg(1).toUpper();
    QChar mode = u'N';
    // The order of this list decides, not the order in the flags: "PN" selects N. Without a mode
    // letter N stays in force.
    for (QChar letter : {u'L', u'N', u'P', u'C', u'E', u'R'}) {
        if (flags.contains(letter)) {
            mode = letter;
            break;
        }
    }
    QChar separator;
    for (QChar letter : {u'.', u'-', u'_'}) {
        if (flags.contains(letter)) {
            separator = letter;
            break;
        }
    }
    // An unreadable or absent size becomes 0. That does not matter to L, N and P, but in C, E and
    // R the row then no longer counts, and the slot is the column alone.
    int width = 0;
    int height = 0;
    if (!TryStrToInt(call.Arg(2).trimmed(), width))
        width = 0;
    if (!TryStrToInt(call.Arg(3).trimmed(), height))
        height = 0;

    QStringList results;
    const TStringListD elements = SplitParams(call.Arg(0));
    qsizetype total = 0;
    for (int e = 0; e < elements.Count(); ++e) {
        const QString& element = elements[e];
        QString text;
        qsizetype from = 0;
        // Each pass takes one key with its reference. In mode N, "A(1)B(3)" first gives "A", is
        // then padded to three characters and ends as "A B". Text after the last closing
        // parenthesis is ignored.
        for (;;) {
            const qsizetype open = element.indexOf(QLatin1Char('('), from);
            const qsizetype close = open < 0 ? -1 : element.indexOf(QLatin1Char(')'), open + 1);
            if (close < 0)
                break;
            const QString key = element.mid(from, open - from).trimmed();
            const QString cell = element.mid(open + 1, close - open - 1).trimmed();
            // Moved on before the slot is judged, so that skipping a bad reference below still
            // advances the loop.
            from = close + 1;
            const qsizetype angle = key.indexOf(QLatin1Char('<'));
            // Only the characters before "<" count as the key's width, and at least 1, so that the
            // slot arithmetic never works with a width of zero.
            const int w = int(std::max<qsizetype>(1, angle < 0 ? key.size() : angle));
            const int v = SlotOf(mode, separator, cell, width, height);
            if (v <= 0)
                continue;
            // Tested in 64 bits and before the padding, because a huge slot number would otherwise
            // overflow the product or allocate that much text.
            if (qint64(w) * v > kMaxFunctionText)
                return call.TooLong();
            // The key replaces slot v's w characters, the text padded to reach it.
            if (text.size() < qsizetype(w) * v)
                text = text.leftJustified(qsizetype(w) * v, QLatin1Char(' '));
            text.remove(qsizetype(w) * (v - 1), w);
            text.insert(qsizetype(w) * (v - 1), key);
        }
        // Each element is counted with one separator, which bounds the joined result and not just
        // the single texts. An element without references still adds an empty text, keeping the
        // later ones at their positions.
        total += text.size() + 1;
        if (total > kMaxFunctionText)
            return call.TooLong();
        results.append(text);
    }
    return results.join(QLatin1Char('|'));
}

QString MeasureFunction(TFunctionCall& call)
{
    const QString direction = call.Arg(2).trimmed().toUpper();
    static const QStringList directions = {QStringLiteral("UP"), QStringLiteral("RIGHT"), QStringLiteral("DOWN"),
                                           QStringLiteral("LEFT")};
    // UP, RIGHT, DOWN and LEFT become 1 to 4, the codes handed to MeasureRun; an unknown word is
    // -1 in the list and so 0 here.
    const int way = int(directions.indexOf(direction)) + 1;
    if (way == 0)
        return call.Fail(QStringLiteral("Invalid MEASURE parameter <") + direction
                         + QStringLiteral(">, only UP/RIGHT/DOWN/LEFT are accepted"));
    TCardRun& run = call.Run();
    // Outside a build there is no picture to measure.
    if (!run.DrawingSurface)
        return QStringLiteral("0");
    const int x = run.XToPixels(run.DrawingCanvas, run.ParseX(call.Arg(0)));
    const int y = run.YToPixels(run.DrawingCanvas, run.ParseY(call.Arg(1)));
    const int length = MeasureRun(*run.DrawingSurface, x, y, way);
    // The length comes back in pixels, and each axis has its own conversion to the script's units,
    // so the direction picks which one applies.
    const bool vertical = way == 1 || way == 3;
    return FloatToStr(vertical ? run.Script().PixelsToY(length) : run.Script().PixelsToX(length));
}
