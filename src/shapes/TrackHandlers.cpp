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

// The argument numbers of the directives of this file.
namespace TrackArg {
enum { kColour = 6, kLanes = 7, kSpaces = 8, kFlags = 9, kThickness = 10, kLeftFactor = 11, kRightFactor = 12,
       kPattern = 13, kLinkSpaces = 14 };
} // namespace TrackArg

// Beyond these a section only takes longer to draw: a script asking for
// more is refused.
constexpr int kMaxLanes = 1000;
constexpr int kMaxSpaces = 100000;

// Lanes and spaces: 1 without the item, else the expression rounded, 0
// when empty or below 1.
int ReadCount(TShapeLine& line, int item)
{
    if (!line.Has(item))
        return 1;
    const QString value = line.Colour(item);
    if (value.trimmed().isEmpty())
        return 0;
    const int count = RoundHalfEvenInt(line.Evaluate(value));
    return count < 1 ? 0 : count;
}

double ReadFactor(TShapeLine& line, int item)
{
    const QString raw = line.Raw(item);
    return raw.trimmed().isEmpty() ? 1.0 : line.Evaluate(raw);
}

bool DrawTrack(TCardContext& context, const TDirectiveCall& call, bool rect)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    TTrackSection section;
    section.Lanes = ReadCount(line, TrackArg::kLanes);
    section.Spaces = ReadCount(line, TrackArg::kSpaces);
    if (section.Lanes == 0 || section.Spaces == 0)
        return false;
    if (section.Lanes > kMaxLanes || section.Spaces > kMaxSpaces) {
        const bool lanes = section.Lanes > kMaxLanes;
        context.Report(call, QStringLiteral("Too many %1 (at most %2) <%3>")
                                 .arg(lanes ? QStringLiteral("lanes") : QStringLiteral("spaces"))
                                 .arg(lanes ? kMaxLanes : kMaxSpaces)
                                 .arg(lanes ? section.Lanes : section.Spaces));
        return false;
    }
    const QString name = rect ? QStringLiteral("TRACKRECT") : QStringLiteral("TRACK");
    const QString flags = context.Run().ApplyDefaultFlags(line.Pick(TrackArg::kFlags).toUpper(), name);
    const auto has = [&flags](char c) { return flags.contains(QLatin1Char(c)); };
    section.CloseStart = has('S');
    section.CloseEnd = has('E');
    section.Staggered = has('H');
    section.Link = has('C') ? TTrackLink::Curved : (has('L') ? TTrackLink::Straight : TTrackLink::None);
    section.NoRightLink = has('R');
    section.NoLeftLink = has('F');

    line.SetupPaint(TrackArg::kColour, -1, TrackArg::kThickness);
    section.Thickness = line.Thickness();
    section.LeftFactor = line.Has(TrackArg::kLeftFactor) ? ReadFactor(line, TrackArg::kLeftFactor) : 1.0;
    section.RightFactor = line.Has(TrackArg::kRightFactor) ? ReadFactor(line, TrackArg::kRightFactor) : 1.0;
    section.Pattern = line.Has(TrackArg::kPattern) ? line.Number(TrackArg::kPattern).toUpper() : QString();
    QString linkSpaces = line.Has(TrackArg::kLinkSpaces) ? line.Number(TrackArg::kLinkSpaces).toUpper() : QString();
    if (linkSpaces.isEmpty())
        linkSpaces = QStringLiteral("1");
    for (const QString& item : linkSpaces.split(QLatin1Char('-'))) {
        int spaces = 0;
        if (TryStrToInt(item, spaces) && spaces > kMaxSpaces) {
            context.Report(call, QStringLiteral("Too many link spaces (at most %1) <%2>").arg(kMaxSpaces).arg(item));
            return false;
        }
        section.LinkSpaces.Add(item);
    }

    line.ExpandPositions(1, 5);
    const bool canvas = line.Canvas();
    const int x1 = context.Run().ExprToPixelX(line.Position(1), canvas);
    const int y1 = context.Run().ExprToPixelY(line.Position(2), canvas);
    if (rect) {
        const int width = context.Run().ExprToPixelWidth(line.Position(3), canvas);
        const int height = context.Run().ExprToPixelHeight(line.Position(4), canvas);
        section.End = QPoint(x1 + width, y1 + height);
        // TRACKRECT reads the track's width as a horizontal position.
        section.Width = context.Run().ExprToPixelX(line.Position(5), canvas);
    } else {
        section.End = QPoint(context.Run().ExprToPixelX(line.Position(3), canvas),
                             context.Run().ExprToPixelY(line.Position(4), canvas));
        section.Width = context.Run().ExprToPixelWidth(line.Position(5), canvas);
    }
    section.Start = QPoint(x1, y1);

    TTrackDrawn drawn;
    line.Draw(section.Start, [&](QPainter& painter) {
        TStrokePainter stroke(painter);
        drawn = DrawTrackSection(stroke, context.Run().Tracks, section);
    });
    if (drawn.ZeroLinkSpaces)
        context.Report(call, QStringLiteral("A link of 0 spaces gets no cross lines <") + linkSpaces
                                 + QLatin1Char('>'));
    const TRect element = TrackElementRect(section.Start, section.End, drawn, true);
    if (line.NeedsRepaint()) {
        const int t = line.Thickness();
        line.RepaintFills({element.Left - t / 2, element.Top - t / 2, element.Right - t / 2 + t,
                           element.Bottom - t / 2 + t});
    }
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
    table.Set(Cmd::TRACK, CmdTrack);
    table.Set(Cmd::TRACKRECT, CmdTrackRect);
}
