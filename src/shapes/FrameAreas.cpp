/*
 * Turns the frames that a reference evaluates to into blend areas or Voronoi seeds. ForEachFrame
 * does the shared work: it evaluates the reference, splits each result into coordinates and name,
 * and hands numbers in card units with the tag to a callback. The callbacks convert to pixels and
 * append to their list in the order of the results, reading colours through the run's parser.
 */
#include "shapes/FrameAreas.h"

#include "shapes/AreaBlend.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TStringListD.h"

#include <functional>

namespace {

// Each frame of the reference as its four coordinates in card units, with
// its special text: the tag of the frame's name.
void ForEachFrame(TCardContext& context, const QString& reference,
                  const std::function<void(double x, double y, double w, double h, const QString& special)>& use)
{
    const TFrameContext frames = context.Run().FrameContext();
    for (const QString& result : context.Run().Frames.Evaluate(reference, true, frames)) {
        TStringListD coords;
        coords.SetCommaText(result.section(kFrameNameSeparator, 0, 0));
        // A result without exactly four coordinates is skipped, so a list may be shorter than the
        // evaluated reference.
        if (coords.Count() != 4)
            continue;
        use(context.Run().ParseX(coords[0]), context.Run().ParseY(coords[1]), context.Run().ParseX(coords[2]),
            context.Run().ParseY(coords[3]), context.Run().GetFrameTag(result.section(kFrameNameSeparator, 1)));
    }
}

// The returned function holds the context by reference and must not be called after the context is
// gone.
TColorParser Parser(TCardContext& context)
{
    return [&context](const QString& text) { return context.Run().ParseColor(text); };
}

} // namespace

std::vector<TObjRect> FramesToBackgroundAreas(TCardContext& context, const QString& reference)
{
    const TColorParser parse = Parser(context);
    std::vector<TObjRect> areas;
    ForEachFrame(context, reference, [&](double x, double y, double w, double h, const QString& special) {
        // The far edge is converted from x + w and then reduced by one: if that sum lands on pixel
        // 100, the frame ends at 99 and a neighbour starting there does not overlap it.
        const TRect frame{context.Run().XToPixels(false, x), context.Run().YToPixels(false, y),
                          context.Run().XToPixels(false, x + w) - 1, context.Run().YToPixels(false, y + h) - 1};
        const std::vector<TObjRect> more = BackgroundAreas(frame, special, parse);
        areas.insert(areas.end(), more.begin(), more.end());
    });
    return areas;
}

TVoroSeed VoronoiSeed(QPointF point, const QString& special, const TColorParser& parseColor, TRandom& random)
{
    if (special.isEmpty())
        return TVoroSeed(point, TColor(random.Below(0x1000000)), 1.0, QString(), parseColor);
    QString colour = special;
    double strength = 1.0;
    // "#FF0000%50" gives the colour "#FF0000" at strength 0.5; "#FF0000%x" keeps strength 1.
    if (const qsizetype percent = special.indexOf(QLatin1Char('%')); percent >= 0) {
        colour = special.left(percent);
        int hundredths = 0;
        if (TryStrToInt(special.mid(percent + 1), hundredths))
            strength = hundredths / 100.0;
    }
    constexpr int kColourText = 7;
    // For "#FF0000#0000FF" the whole text becomes the gradient and its first 7 characters the
    // seed's plain colour.
    const QString gradient = colour.size() > kColourText ? colour : QString();
    return TVoroSeed(point, parseColor(colour.left(kColourText)), strength, gradient, parseColor);
}

std::vector<TVoroSeed> FramesToVoronoiSeeds(TCardContext& context, const QString& reference)
{
    const TColorParser parse = Parser(context);
    std::vector<TVoroSeed> seeds;
    ForEachFrame(context, reference, [&](double x, double y, double w, double h, const QString& special) {
        // Both halves are converted as positions, as the seeds always were.
        const QPointF point(context.Run().XToPixels(false, x) + context.Run().XToPixels(false, w) / 2.0,
                            context.Run().YToPixels(false, y) + context.Run().YToPixels(false, h) / 2.0);
        seeds.push_back(VoronoiSeed(point, special, parse, context.Run().Random));
    });
    return seeds;
}
