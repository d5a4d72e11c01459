/*
 * Turns a deck's labels into the lines of a VISUAL block, which are returned to the caller and not
 * written anywhere here. A first pass over the labels decides what each one shows and gives it a
 * row and a column. Only when the number of rows is known can a second pass turn these slots into
 * percentages. The frame lines are then written for all records, and after them the directives
 * that name those frames, so both loops must choose the same cases. File lookups and frame names
 * are remembered for one call.
 */
#include "run/AutoLayout.h"

#include "deck/TDeck.h"
#include "run/LayoutNames.h"
#include "toolkit/Quoting.h"
#include "toolkit/ScriptPathResolver.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Texts of 17 characters and more take a whole row, two rows high.
constexpr int kLongText = 17;
// Short labels that fit side by side; the next one starts a new row.
constexpr int kRowWidth = 3;

// One label's slot and look. A skipped label keeps the defaults, so neither flag is set and the
// later passes pass over it. Row counts from 1, Column from 0; X, Y, Width and Height are whole
// percentages.
struct TAutoData {
    QString Name;
    QString Frame;
    QString InnerFrame;
    QString CaptionFrame;
    int Row = 1;
    int Column = 0;
    int RowWidth = 1;
    bool Used = false;  // produces lines
    bool Placed = false; // takes a slot (also REM_ labels)
    bool Picture = false;
    bool Wide = false;
    bool Labelled = false;
    int X = 0, Y = 0, Width = 0, Height = 0;
};

QString Percent(int value)
{
    return QString::number(value) + QLatin1Char('%');
}

QString FrameLine(const QString& frame, int x, int y, int width, int height)
{
    return frame + QLatin1Char('=') + Percent(x) + QLatin1Char(',') + Percent(y) + QLatin1Char(',') + Percent(width)
        + QLatin1Char(',') + Percent(height);
}

// HSB brightness, 0 to 100: the largest of the three colours.
int Brightness(const QString& color)
{
    // Skips the # and reads six hex digits: #1A2B3C has the largest part 3C, which is 60, and 60 *
    // 100 / 255 gives 23.
    const uint rgb = color.mid(1).toUInt(nullptr, 16);
    const int top = std::max({int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF});
    return top * 100 / 255;
}

QString RandomColor(const std::function<int(int)>& draw)
{
    static const QString digits = QStringLiteral("1234567890ABCDEF");
    QString color = QStringLiteral("#");
    for (int i = 0; i < 6; ++i)
        color += digits[draw(int(digits.size()))];
    return color;
}

// Whether values name existing files, each distinct value looked for on
// disk once: the same values recur down a column and across columns.
class TFileValues {
public:
    explicit TFileValues(const TDeck& deck) : m_paths(deck.Script().Folder) {}

    bool IsFile(const QString& value)
    {
        // Keyed by the value as written, before trimming and unquoting, so a repeated value costs
        // neither that work nor a disk access. Misses are kept too.
        const auto found = m_known.constFind(value);
        if (found != m_known.constEnd())
            return *found;
        const QString plain = Unquote(value.trimmed());
        // An empty value is refused before the path is resolved, and a folder does not count as a
        // file.
        const bool file = !plain.isEmpty() && QFileInfo(m_paths.Resolve(plain)).isFile();
        m_known.insert(value, file);
        return file;
    }

private:
    TScriptPathResolver m_paths;
    QHash<QString, bool> m_known;
};

// The frame name part of a label, once each: names that the rule makes
// alike are told apart by a number.
class TFrameNames {
public:
    QString Of(const QString& name)
    {
        const QString base = LayoutFrameName(name);
        QString frame = base;
        // Counts up from 2 until a name is free, so a third label with the same base gets the base
        // followed by _3.
        for (int n = 2; m_taken.contains(frame); ++n)
            frame = base + QLatin1Char('_') + QString::number(n);
        m_taken.insert(frame);
        return frame;
    }

private:
    QSet<QString> m_taken;
};

// Strips the brackets only when both are there; [] becomes an empty name, which the layout then
// skips.
QString Bare(const QString& name)
{
    return name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) ? name.mid(1, name.size() - 2) : name;
}

} // namespace

QStringList BuildAutoLayout(TDeck& deck, const TAutoLayoutOptions& options, QString* refusal)
{
    // The default draw advances the deck's own generator, so colours and order depend on its
    // state. Colours are drawn before the order.
    const std::function<int(int)> draw = options.Draw ? options.Draw : [&deck](int bound) {
        return deck.Run.Random.Below(bound);
    };
    QString background = QStringLiteral("#FFFFFF");
    QString text = QStringLiteral("#000000");
    if (options.Color) {
        do {
            background = RandomColor(draw);
            // Both colours are drawn again until they differ by more than 50: #FFFFFF (100)
            // against #800000 (50) is refused, against #7F0000 (49) it is taken.
            text = RandomColor(draw);
        } while (std::abs(Brightness(background) - Brightness(text)) <= 50);
    } else if (options.Inverted) {
        std::swap(background, text);
    }

    const TLabelList& labels = deck.Run.Labels;
    std::vector<int> order(size_t(labels.Count()));
    for (int i = 0; i < labels.Count(); ++i)
        order[size_t(i)] = i;
    if (options.Random) {
        // Each place drawn from the labels not yet placed.
        for (int i = 0; i < int(order.size()); ++i)
            std::swap(order[size_t(i)], order[size_t(i + draw(int(order.size()) - i))]);
    }

    std::vector<TAutoData> records;
    TFileValues files(deck);
    TFrameNames frameNames;
    int row = 1;
    int column = 0;
    for (const int index : order) {
        TAutoData data;
        data.Name = Bare(labels.Name(index));
        const QString upper = data.Name.toUpper();
        // The copy-count column of LINKMULTI is no field of the card.
        if (deck.Script().IndexOfLinkMultiColumn(upper) >= 0 || deck.Script().IndexOfLinkMultiColumn(labels.Name(index)) >= 0) {
            records.push_back(data);
            continue;
        }
        // A column without a name (a header's trailing comma) has nothing
        // to place, as in the layout from a data file.
        if (data.Name.trimmed().isEmpty()) {
            records.push_back(data);
            continue;
        }
        // A name the layout's lines cannot hold gets no field: its lines
        // would break the script.
        if (const QString why = LayoutNameRefusal(data.Name); !why.isEmpty()) {
            // Only the first refusal is kept; the loop goes on with the remaining labels.
            if (refusal && refusal->isEmpty())
                *refusal = why;
            records.push_back(data);
            continue;
        }
        const QString frameName = frameNames.Of(data.Name);
        data.Frame = QStringLiteral("<FRAME_") + frameName + QLatin1Char('>');
        data.InnerFrame = QStringLiteral("<FRAME_") + frameName + QStringLiteral("_2>");
        data.CaptionFrame = QStringLiteral("<FRAME_") + frameName + QStringLiteral("_L>");
        data.Labelled = upper.startsWith(QLatin1String("LAB_"));
        // A REM_ label still takes its slot below, which leaves a gap in the layout, but no lines
        // are written for it.
        data.Used = !upper.startsWith(QLatin1String("REM_"));
        data.Placed = true;
        int longest = 0;
        const TStringListD values = SplitParams(labels.Value(index));
        for (int v = 0; v < values.Count(); ++v) {
            // One value that names a file makes the whole label a picture; only the other values
            // count for the length.
            if (files.IsFile(values[v]))
                data.Picture = true;
            else
                longest = std::max(longest, int(values[v].size()));
        }
        data.Wide = data.Picture || longest >= kLongText;
        if (data.Wide) {
            // A row already begun is closed first, since a wide label shares its row with no
            // other. Afterwards row is the next free one and column is 0: a short label and then a
            // long one use rows 1 and 2 to 3, leaving row at 4.
            if (column != 0)
                ++row;
            data.Row = row;
            data.Column = 0;
            row += 2;
            column = 0;
        } else {
            // The row is advanced only when another short label comes, so a full last row is not
            // followed by an empty one.
            if (column >= kRowWidth) {
                ++row;
                column = 0;
            }
            data.Row = row;
            data.Column = column++;
        }
        records.push_back(data);
    }
    // Everything fitted in the first row: one record a row instead.
    if (row == 1) {
        // Only short labels, three at most, can leave row at 1, as a wide one adds two.
        int next = 0;
        for (TAutoData& data : records) {
            if (!data.Used)
                continue;
            data.Row = ++next;
            data.Column = 0;
        }
        row = std::max(next, 1);
        // Marks the last row as occupied, so that the count below takes row itself.
        column = 1;
    }
    // Column 0 means that row is still unused, as after a wide label, and is not counted. The
    // lower bound of 1 keeps the divisions below valid.
    const int rows = std::max(1, column == 0 ? row - 1 : row);
    QHash<int, int> rowWidths;
    for (const TAutoData& data : records)
        if (data.Placed)
            ++rowWidths[data.Row];
    for (TAutoData& data : records) {
        if (!data.Placed)
            continue;
        data.RowWidth = rowWidths.value(data.Row);
        data.X = 100 / data.RowWidth * data.Column;
        data.Y = 100 / rows * (data.Row - 1);
        data.Width = 100 / data.RowWidth;
        // Whole-number division loses a remainder, which a label in the last row takes up: with
        // three rows the heights are 33, 33 and 34.
        data.Height = data.Row == rows ? 100 - data.Y : (data.Wide ? 2 * (100 / rows) : 100 / rows);
    }

    QStringList lines{QStringLiteral("VISUAL=") + options.VisualOptions};
    for (const TAutoData& data : records) {
        if (!data.Used)
            continue;
        if (data.Labelled) {
            // The value gets the upper two thirds and the caption the rest, taken by subtraction
            // so that no percent is lost: 50 splits into 33 and 17.
            const int top = data.Height * 2 / 3;
            lines << FrameLine(data.Frame, data.X, data.Y, data.Width, top)
                  << FrameLine(data.CaptionFrame, data.X, top + data.Y, data.Width, data.Height - top);
        } else {
            lines << FrameLine(data.Frame, data.X, data.Y, data.Width, data.Height);
            // Must match the wide text branch below, the one that names InnerFrame. The frame is
            // inset by 2 on each side, so its text keeps clear of the rectangle's edge.
            if (data.Wide && !data.Picture)
                lines << FrameLine(data.InnerFrame, data.X + 2, data.Y + 2, data.Width - 4, data.Height - 4);
        }
    }
    const QString comment = deck.Script().GetCommentPrefix();
    for (const TAutoData& data : records) {
        if (!data.Used)
            continue;
        const QString range = QStringLiteral("\"1-{(") + data.Name + QStringLiteral(")}\"");
        const QString field = QLatin1Char('[') + data.Name + QLatin1Char(']');
        const QString caption = comment + QStringLiteral("Field: ") + data.Name;
        // The order of the cases matters: a picture is also Wide and may be Labelled, and a long
        // LAB_ text takes the captioned form before the wide one.
        if (data.Picture) {
            lines << QStringLiteral("RECTANGLE=") + range + QLatin1Char(',') + data.Frame + QLatin1Char(',') + background
                  << caption
                  << QStringLiteral("IMAGE=") + range + QLatin1Char(',') + field + QLatin1Char(',') + data.Frame
                    + QStringLiteral(",0,P");
        } else if (data.Labelled) {
            // The caption swaps the two colours and drops the four characters of LAB_, so LAB_Cost
            // shows Cost. Each text case writes its own FONT line first, so the swapped colours
            // are not left for the next label.
            lines << QStringLiteral("FONT=Arial,12,F,") + text + QLatin1Char(',') + background << caption
                  << QStringLiteral("TEXT=") + range + QLatin1Char(',') + field + QLatin1Char(',') + data.Frame
                  << QStringLiteral("FONT=Arial,12,F,") + background + QLatin1Char(',') + text
                  << QStringLiteral("TEXT=,\"") + data.Name.mid(4) + QStringLiteral("\",") + data.CaptionFrame;
        } else if (data.Wide) {
            lines << QStringLiteral("RECTANGLE=") + range + QLatin1Char(',') + data.Frame + QLatin1Char(',') + background
                  << QStringLiteral("FONT=Arial,12,F,") + text + QLatin1Char(',') + background << caption
                  << QStringLiteral("TEXT=") + range + QLatin1Char(',') + field + QLatin1Char(',') + data.InnerFrame
                    + QStringLiteral(",LEFT,WWTOP");
        } else {
            lines << QStringLiteral("FONT=Arial,24,F,") + text + QLatin1Char(',') + background << caption
                  << QStringLiteral("TEXT=") + range + QLatin1Char(',') + field + QLatin1Char(',') + data.Frame;
        }
    }
    lines << QStringLiteral("ENDVISUAL");
    return lines;
}

QString AutoLayoutAppendix(const QString& script, const QStringList& layout)
{
    // Without this break the VISUAL line would run on from the script's last line; an empty script
    // needs none.
    const QString breakFirst = !script.isEmpty() && !script.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QString();
    return breakFirst + layout.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
