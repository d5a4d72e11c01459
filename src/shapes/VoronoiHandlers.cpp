// VORONOI: the cells of the seeds that the centres of named frames give,
// painted into a rectangle of the card.
#include "engine/THandlerTable.h"
#include "shapes/FrameAreas.h"
#include "shapes/ShapeLine.h"
#include "shapes/VoronoiRenderer.h"
#include "toolkit/CommandIds.h"

#include <algorithm>

namespace {

// The letters in the order they are tested: a later one overrides an
// earlier one.
TVoronoiStyle ReadStyle(const QString& flags)
{
    TVoronoiStyle style;
    const auto has = [&flags](char c) { return flags.contains(QLatin1Char(c)); };
    if (has('E'))
        style.Metric = 0;
    if (has('M'))
        style.Metric = 1;
    if (has('K'))
        style.Metric = 2;
    if (has('R') || has('H'))
        style.Flat = false;
    if (has('H'))
        style.Rgb = false;
    if (has('D'))
        style.ByArea = false;
    if (has('G'))
        style.Global = true;
    return style;
}

bool CmdVoronoi(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    const TRect box = line.PositionSizeBox(Slot::X);
    const QString frames = line.Raw(Slot::Frames).trimmed().toUpper();
    TVoronoiStyle style;
    if (line.Has(Slot::Flags))
        style = ReadStyle(context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("VORONOI")));
    if (line.Has(Slot::Thickness)) {
        const int separation = context.Run().ExprToPixelWidth(line.Number(Slot::Thickness), line.Canvas());
        style.Separation = separation < 1 ? 0 : separation;
    }
    const int grow = context.Run().Correction ? 1 : 0;
    const TRect area{box.Left, box.Top, box.Right + grow, box.Bottom + grow};
    // Bounded before the seeds are made (a pattern may select a million
    // frames) and again once they are (a sequence picks the pattern per
    // card); blended cells cost every seed at every pixel.
    const QImage& surface = context.Surface();
    const double pixels = double(std::max(0, std::min(area.Right, surface.width()) - std::max(area.Left, 0)))
                          * std::max(0, std::min(area.Bottom, surface.height()) - std::max(area.Top, 0));
    const auto refused = [&](qsizetype count) {
        QString refusal;
        if (count > kMaxVoronoiSeeds)
            refusal = QStringLiteral("VORONOI of more than %1 seeds (%2) <").arg(kMaxVoronoiSeeds).arg(count);
        else if (!style.Flat && pixels * double(count) > kMaxVoronoiBlendWork)
            refusal = QStringLiteral("Blended VORONOI cells of more than %1 pixels times seeds (%2 pixels, %3 seeds) <")
                          .arg(QString::number(kMaxVoronoiBlendWork, 'f', 0), QString::number(pixels, 'f', 0))
                          .arg(count);
        if (refusal.isEmpty())
            return false;
        context.Report(call, refusal + frames + QLatin1Char('>'));
        line.Record(box);
        return true;
    };
    if (refused(context.Run().CountFrameList(frames)))
        return true;
    std::vector<TVoroSeed> seeds = FramesToVoronoiSeeds(context, frames);
    if (refused(qsizetype(seeds.size())))
        return true;
    if (DrawVoronoi(context.Surface(), area, seeds, style))
        context.Report(call, QStringLiteral("Blended cells met two seeds in one place, the later seed's colour "
                                            "was taken <") + frames + QLatin1Char('>'));
    line.Record(box);
    return true;
}

} // namespace

void RegisterVoronoiHandlers(THandlerTable& table)
{
    table.Set(Cmd::VORONOI, CmdVoronoi,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Frames, Slot::Flags, Slot::Thickness});
}
