// TRACK and TRACKRECT: a section of a race track from a start point to an
// end point (TRACKRECT: across a rectangle, corner to corner), linked to the
// section drawn before it on the card.
#include "engine/THandlerTable.h"
#include "shapes/ShapeLine.h"
#include "shapes/StrokePainter.h"
#include "shapes/TrackSection.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <QPainter>

namespace {

// Beyond these a section only takes longer to draw: a script asking for
// more is refused.
constexpr int kMaxLanes = 1000;
constexpr int kMaxSpaces = 100000;

// Lanes and spaces: 1 without the value, else the expression rounded, 0
// when empty or below 1.
int ReadCount(TShapeLine& line, TSlot slot)
{
    if (!line.Has(slot))
        return 1;
    const QString value = line.Colour(slot);
    if (value.trimmed().isEmpty())
        return 0;
    const int count = RoundHalfEvenInt(line.Evaluate(value));
    // A value such as 0.4 rounds to 0 and, like a negative one, makes DrawTrack draw nothing.
    return count < 1 ? 0 : count;
}

// The raw value is evaluated without picking from a sequence; a blank one leaves the factor at 1.
double ReadFactor(TShapeLine& line, TSlot slot)
{
    const QString raw = line.Raw(slot);
    return raw.trimmed().isEmpty() ? 1.0 : line.Evaluate(raw);
}

// Shared body of both directives; rect only changes the name used for default flags and how the
// end point and the track width are read. The counts come first, so a line refused for them has
// not yet picked its flags or set up its paint.
bool DrawTrack(TCardContext& context, const TDirectiveCall& call, bool rect)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    TTrackSection section;
    section.Lanes = ReadCount(line, Slot::LaneCount);
    section.Spaces = ReadCount(line, Slot::SpaceCount);
    if (section.Lanes == 0 || section.Spaces == 0)
        return false;
    if (section.Lanes > kMaxLanes || section.Spaces > kMaxSpaces) {
        // With both counts too high only the lanes are reported: 1200 lanes and 200000 spaces name
        // the 1200.
        const bool lanes = section.Lanes > kMaxLanes;
        context.Report(call, QStringLiteral("Too many %1 (at most %2) <%3>")
                                 .arg(lanes ? QStringLiteral("lanes") : QStringLiteral("spaces"))
                                 .arg(lanes ? kMaxLanes : kMaxSpaces)
                                 .arg(lanes ? section.Lanes : section.Spaces));
        return false;
    }
    const QString name = rect ? QStringLiteral("TRACKRECT") : QStringLiteral("TRACK");
    const QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), name);
    const auto has = [&flags](char c) { return flags.contains(QLatin1Char(c)); };
    section.CloseStart = has('S');
    section.CloseEnd = has('E');
    section.Staggered = has('H');
    // Curved wins when both C and L are given.
    section.Link = has('C') ? TTrackLink::Curved : (has('L') ? TTrackLink::Straight : TTrackLink::None);
    section.NoRightLink = has('R');
    section.NoLeftLink = has('F');

    // Must run before Thickness is read below, which is 1 until then. Without an inside parameter
    // the inside takes the outline colour.
    line.SetupPaint(Slot::Color, TSlot{}, Slot::Thickness);
    section.Thickness = line.Thickness();
    section.LeftFactor = line.Has(Slot::LeftFactor) ? ReadFactor(line, Slot::LeftFactor) : 1.0;
    section.RightFactor = line.Has(Slot::RightFactor) ? ReadFactor(line, Slot::RightFactor) : 1.0;
    section.Pattern = line.Has(Slot::Pattern) ? line.Number(Slot::Pattern).toUpper() : QString();
    QString linkSpaces = line.Has(Slot::LinkSpaces) ? line.Number(Slot::LinkSpaces).toUpper() : QString();
    // The default keeps the loop below supplied with one item, a link of one space.
    if (linkSpaces.isEmpty())
        linkSpaces = QStringLiteral("1");
    // The items are kept in order, so "2-3-2" adds three. Only whole numbers above the limit are
    // refused here; other text is handed on as it stands.
    for (const QString& item : linkSpaces.split(QLatin1Char('-'))) {
        int spaces = 0;
        if (TryStrToInt(item, spaces) && spaces > kMaxSpaces) {
            context.Report(call, QStringLiteral("Too many link spaces (at most %1) <%2>").arg(kMaxSpaces).arg(item));
            return false;
        }
        section.LinkSpaces.Add(item);
    }

    // Has to come before the first Position call, so that braces are expanded in parameter order
    // whatever order the branches below read the values in.
    line.ExpandPositions(Slot::X, Slot::TrackWidth);
    const bool canvas = line.Canvas();
    const int x1 = context.Run().ExprToPixelX(line.Position(Slot::X), canvas);
    const int y1 = context.Run().ExprToPixelY(line.Position(Slot::Y), canvas);
    if (rect) {
        const int width = context.Run().ExprToPixelWidth(line.Position(Slot::Width), canvas);
        const int height = context.Run().ExprToPixelHeight(line.Position(Slot::Height), canvas);
        // The size is added to the start: x 100 with width 300 ends at 400.
        section.End = QPoint(x1 + width, y1 + height);
        // TRACKRECT reads the track's width as a horizontal position.
        section.Width = context.Run().ExprToPixelX(line.Position(Slot::TrackWidth), canvas);
    } else {
        section.End = QPoint(context.Run().ExprToPixelX(line.Position(Slot::X.Nth(2)), canvas),
                             context.Run().ExprToPixelY(line.Position(Slot::Y.Nth(2)), canvas));
        section.Width = context.Run().ExprToPixelWidth(line.Position(Slot::TrackWidth), canvas);
    }
    section.Start = QPoint(x1, y1);

    // Filled inside the drawing callback and read after Draw returns, for the report and the
    // element rectangle.
    TTrackDrawn drawn;
    line.Draw(section.Start, [&](QPainter& painter) {
        // Built inside the callback because it notes the pen's style and width on construction,
        // when the painter already holds the line's pen.
        TStrokePainter stroke(painter);
        // Tracks belongs to the card's run, not to this line, which is how a section can link to
        // the one before it.
        drawn = DrawTrackSection(stroke, context.Run().Tracks, section);
    });
    if (drawn.ZeroLinkSpaces)
        context.Report(call, QStringLiteral("A link of 0 spaces gets no cross lines <") + linkSpaces
                                 + QLatin1Char('>'));
    const TRect element = TrackElementRect(section.Start, section.End, drawn, true);
    if (line.NeedsRepaint()) {
        // Grows the area by the thickness in total on each axis, the odd pixel going right and
        // down: thickness 5 moves left and top out by 2, right and bottom by 3.
        const int t = line.Thickness();
        line.RepaintFills({element.Left - t / 2, element.Top - t / 2, element.Right - t / 2 + t,
                           element.Bottom - t / 2 + t});
    }
    // The rectangle is recorded as it was before the growth for the repaint.
    line.Record(element);
    return true;
}

bool CmdTrack(TCardContext& context, const TDirectiveCall& call)
{
    return DrawTrack(context, call, false);
}

bool CmdTrackRect(TCardContext& context, const TDirectiveCall& call)
{
    return DrawTrack(context, call, true);
}

} // namespace

void RegisterTrackHandlers(THandlerTable& table)
{
    // The slots both directives read. Each command then adds the pair that fixes its end point,
    // matching the two branches in DrawTrack: a second position for TRACK, a width and height for
    // TRACKRECT.
    const auto common = {Slot::X, Slot::Y, Slot::TrackWidth, Slot::Color, Slot::LaneCount, Slot::SpaceCount,
                         Slot::Flags, Slot::Thickness, Slot::LeftFactor, Slot::RightFactor, Slot::Pattern,
                         Slot::LinkSpaces};
    table.Set(Cmd::TRACK, CmdTrack, common);
    table.AddReads(Cmd::TRACK, {Slot::X.Nth(2), Slot::Y.Nth(2)});
    table.Set(Cmd::TRACKRECT, CmdTrackRect, common);
    table.AddReads(Cmd::TRACKRECT, {Slot::Width, Slot::Height});
}
