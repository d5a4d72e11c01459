/*
 * Stores and reads the icon definitions of a run. Each definition is spread over two parallel
 * lists, the keys with their data and the files, joined by index, so both must grow and change
 * together as DefineIcon does. The readers find the index through the key list's own comparison
 * and fall back to neutral values for an unknown key. Factors, offsets and angle are evaluated
 * anew at each call, while edge types and copies are read as stored.
 */
#include "images/icons/IconDefinitions.h"

#include "engine/TCardContext.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TextOps.h"

#include <algorithm>

void DefineIcon(TCardRun& run, const QString& key, const QString& file, const TIconData& data)
{
    const int index = run.IconKeys.IndexOf(key);
    if (index < 0) {
        run.IconKeys.AddObject(key, data);
        run.IconCompanions.Add(file);
        return;
    }
    // Replacing in place keeps the key's position, and with it the index shared by both lists.
    run.IconKeys.SetObject(index, data);
    run.IconCompanions.Put(index, file);
}

int IconIndex(const TCardRun& run, const QString& key) { return run.IconKeys.IndexOf(key); }

const TIconData* IconData(const TCardRun& run, const QString& key)
{
    const int index = IconIndex(run, key);
    return index < 0 ? nullptr : run.IconKeys.ObjectAs<TIconData>(index);
}

QString IconFile(const TCardRun& run, const QString& key, int padLength)
{
    int index = -1;
    if (padLength <= 0) {
        index = IconIndex(run, key);
    } else {
        // Both sides are padded, so the key "A" equals a piece of "A" and two pad characters at
        // length 3. The list's Compare keeps the case rule in force, and the loop stops at the
        // first match.
        const QString padded = PadRight(key, padLength, kIconKeyPad);
        for (int i = 0; i < run.IconKeys.Count() && index < 0; ++i)
            if (run.IconKeys.Compare(PadRight(run.IconKeys[i], padLength, kIconKeyPad), padded) == 0)
                index = i;
    }
    return index >= 0 && index < run.IconCompanions.Count() ? run.IconCompanions[index] : QString();
}

std::pair<double, double> IconFactors(TCardContext& context, const QString& key)
{
    const TIconData* data = IconData(context.Run(), key);
    if (!data)
        return {100, 100};
    return {context.Evaluate(data->WidthFactor), context.Evaluate(data->HeightFactor)};
}

std::pair<double, double> IconOffsets(TCardContext& context, const QString& key)
{
    const TIconData* data = IconData(context.Run(), key);
    if (!data)
        return {0, 0};
    return {context.Evaluate(data->OffsetX), context.Evaluate(data->OffsetY)};
}

double IconAngle(TCardContext& context, const QString& key)
{
    const TIconData* data = IconData(context.Run(), key);
    return data ? context.Evaluate(data->Angle) : 0;
}

QString IconBoundary(const TCardRun& run, const QString& key)
{
    const TIconData* data = IconData(run, key);
    return data ? data->Boundary : QString();
}

int IconNumberAt(const TCardRun& run, int index)
{
    const TIconData* data = run.IconKeys.ObjectAs<TIconData>(index);
    int number = 1;
    // Negative numbers are passed on as they are; text that is not an integer gives 1.
    if (data && TryStrToInt(data->Number.trimmed(), number))
        return number;
    return 1;
}

int IconNumber(const TCardRun& run, const QString& key)
{
    const int index = IconIndex(run, key);
    return index < 0 ? 1 : IconNumberAt(run, index);
}

int MinIconKeyLength(const TCardRun& run)
{
    if (run.IconKeys.IsEmpty())
        return 0;
    // Starts from the first key, since a start of 0 would win over every length.
    int shortest = int(run.IconKeys[0].size());
    for (int i = 1; i < run.IconKeys.Count(); ++i)
        shortest = std::min(shortest, int(run.IconKeys[i].size()));
    return shortest;
}

int MaxIconKeyLength(const TCardRun& run)
{
    int longest = 0;
    for (int i = 0; i < run.IconKeys.Count(); ++i)
        longest = std::max(longest, int(run.IconKeys[i].size()));
    return longest;
}

qint64 IconTotalNumber(const TCardRun& run)
{
    qint64 total = 0;
    // A negative number of copies counts as 0 and so cannot lower the total; the sum is 64-bit
    // because many int values may exceed an int.
    for (int i = 0; i < run.IconKeys.Count(); ++i)
        total += std::max(0, IconNumberAt(run, i));
    return total;
}
