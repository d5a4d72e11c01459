/*
 * Reads path flags and walks greedily from one frame to another, then deletes what the options ask
 * for. Each step weighs the four neighbours of the current frame and commits to the cheapest
 * usable one, with no backtracking, so a dead end gives an empty path even where a detour exists.
 * Visited places are remembered by coordinate text, not by index. Deletions come last, when the
 * path texts are complete and the frame indexes are no longer needed.
 */
#include "frames/FramePath.h"

#include <QSet>

namespace {

// Starting bound of the cost search: a neighbour whose cost is this high or higher is not taken.
constexpr double kNoStep = 999999;

// The coordinates of the first frame of the name.
QString FirstResult(TListFrame& frames, const QString& name, const TFrameContext& context)
{
    const QStringList results = frames.Evaluate(name, false, context);
    return results.isEmpty() ? QString() : results.first();
}

} // namespace

TFramePathOptions FramePathOptions(const QString& flags)
{
    const QString f = flags.toUpper();
    TFramePathOptions options;
    options.AddStart = !f.contains(QLatin1Char('F'));
    options.AddEnd = !f.contains(QLatin1Char('L'));
    options.DeleteUsed = f.contains(QLatin1Char('D'));
    options.DeleteStart = f.contains(QLatin1Char('S'));
    options.DeleteEnd = f.contains(QLatin1Char('E'));
    options.Composite = !f.contains(QLatin1Char('T'));
    return options;
}

QStringList FindFramePath(TListFrame& frames, const QString& start, const QString& end, const QString& exclusions,
                          const TFramePathOptions& options, const TFrameContext& context)
{
    const int s = frames.IndexOfName(start);
    const int e = frames.IndexOfName(end);
    if (s < 0 || e < 0)
        return {};
    const QString startName = start.toUpper();
    QStringList path;
    QSet<QString> onPath;
    const auto append = [&](const QString& coords) {
        path.append(coords);
        onPath.insert(coords);
    };
    if (options.AddStart)
        append(FirstResult(frames, start, context));

    const QString group = frames.Get(s)->Group;
    QStringList used;
    int current = s;
    for (;;) {
        int chosen = -1;
        QString chosenCoords;
        double lowest = kNoStep;
        for (int direction = 1; direction <= 4; ++direction) {
            const int n = frames.FindNeighbour(current, direction, group);
            if (n < 0)
                continue;
            double cost = 0;
            if (options.Composite) {
                cost = frames.CenterDistanceManhattan(e, n)
                       + (frames.OppositeInX(current, e, n) ? frames.GetWidth(current) : 0)
                       + (frames.OppositeInY(current, e, n) ? frames.GetHeight(current) : 0);
            } else {
                cost = frames.CenterDistance(e, n);
            }
            // Written as a negated less-than so that a NaN cost is rejected too, and equal costs
            // keep the earlier direction.
            if (!(cost < lowest))
                continue;
            const QString& name = frames.Get(n)->Name;
            // The name test is needed because, without AddStart, the start's coordinates are not
            // in onPath and the walk could return there.
            if (name == startName)
                continue;
            const QString coords = FirstResult(frames, name, context);
            if (onPath.contains(coords))
                continue;
            // The bound drops only after the name and path tests, so a rejected neighbour cannot
            // shut out a dearer usable one.
            chosen = n;
            chosenCoords = coords;
            lowest = cost;
        }
        if (chosen < 0)
            return {};
        // Leaving before used is extended keeps the end frame out of DeleteUsed; DeleteEnd alone
        // decides about it.
        if (chosen == e) {
            if (options.AddEnd)
                append(FirstResult(frames, end, context));
            break;
        }
        append(chosenCoords);
        current = chosen;
        if (options.DeleteUsed)
            used.append(frames.Get(chosen)->Name);
    }

    // Collected in full before the first deletion, while the selected indexes and their
    // coordinates still hold.
    QSet<QString> protectedCoords;
    for (int index : frames.SelectFrames(exclusions, context))
        for (const QString& coords : frames.Evaluate(frames.Get(index)->Name, false, context))
            protectedCoords.insert(coords);
    // A walked frame with several results is kept only if all of them are protected; start and end
    // are judged by their first result.
    const auto anyUnprotected = [&](const QString& name) {
        for (const QString& coords : frames.Evaluate(name, false, context))
            if (!protectedCoords.contains(coords))
                return true;
        return false;
    };
    if (options.DeleteStart && !protectedCoords.contains(FirstResult(frames, start, context)))
        frames.DeleteFrames(start);
    for (const QString& name : used)
        if (anyUnprotected(name))
            frames.DeleteFrames(name);
    if (options.DeleteEnd && !protectedCoords.contains(FirstResult(frames, end, context)))
        frames.DeleteFrames(end);
    return path;
}
