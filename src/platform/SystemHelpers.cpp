#include "platform/SystemHelpers.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cmath>
#include <limits>

int ProcessorCount()
{
    return qMax(1, QThread::idealThreadCount());
}

TSharedCache SharedCacheFrom(const QString& size, const QString& processors)
{
    TSharedCache cache;
    const QString text = size.trimmed();
    qint64 unit = 1;
    QStringView digits(text);
    if (text.endsWith(QLatin1Char('K'), Qt::CaseInsensitive))
        unit = qint64(1) << 10;
    else if (text.endsWith(QLatin1Char('M'), Qt::CaseInsensitive))
        unit = qint64(1) << 20;
    else if (text.endsWith(QLatin1Char('G'), Qt::CaseInsensitive))
        unit = qint64(1) << 30;
    if (unit > 1)
        digits.chop(1);
    bool ok = false;
    const qint64 count = digits.toLongLong(&ok);
    // No cache has a terabyte; a larger figure is not a size.
    if (!ok || count <= 0 || count > (qint64(1) << 40) / unit)
        return cache;
    int shared = 0;
    for (const QString& part : processors.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "3" or "0-7": a single processor is its own first and last.
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return cache;
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.first().trimmed().toInt(&firstOk);
        const int last = ends.last().trimmed().toInt(&lastOk);
        if (!firstOk || !lastOk || first < 0 || last < first || last - first >= 65536)
            return cache;
        shared += last - first + 1;
    }
    cache.Bytes = count * unit;
    cache.Processors = shared;
    return cache;
}

namespace {

QString SystemText(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromLatin1(in.read(256)).trimmed() : QString();
}

// The data cache of the highest level the first processor has.
TSharedCache ReadLastLevelCache()
{
    const QDir folder(QStringLiteral("/sys/devices/system/cpu/cpu0/cache"));
    TSharedCache best;
    int bestLevel = 0;
    for (const QString& index : folder.entryList({QStringLiteral("index*")}, QDir::Dirs, QDir::Name)) {
        const QString path = folder.filePath(index) + QLatin1Char('/');
        if (SystemText(path + QStringLiteral("type")) == QLatin1String("Instruction"))
            continue;
        const int level = SystemText(path + QStringLiteral("level")).toInt();
        const TSharedCache cache = SharedCacheFrom(SystemText(path + QStringLiteral("size")),
                                                   SystemText(path + QStringLiteral("shared_cpu_list")));
        if (level > bestLevel && cache.Bytes > 0) {
            best = cache;
            bestLevel = level;
        }
    }
    return best;
}

} // namespace

const TSharedCache& LastLevelCache()
{
    static const TSharedCache cache = ReadLastLevelCache();
    return cache;
}

bool OutgrowsSharedCache(qint64 bytesEach, int builds, const TSharedCache& cache)
{
    if (builds < 2)
        return false;
    if (cache.Bytes <= 0)
        return true;
    const int sharing = cache.Processors > 0 ? qMin(builds, cache.Processors) : builds;
    return qMax<qint64>(bytesEach, 0) * sharing > cache.Bytes / 4 * 3;
}

bool RunningOnWine()
{
    return false;
}

TSlice SliceRange(int cardCount, int slice, int slices)
{
    if (cardCount <= 0 || slice <= 0 || slices <= 0 || slices < slice)
        return {};
    const qint64 n = cardCount;
    TSlice result;
    result.First = int(n * (slice - 1) / slices + 1);
    result.Last = int(n * slice / slices);
    result.Last = qMin(result.Last, cardCount);
    result.First = qMin(result.First, result.Last);
    return result;
}

int FitCount(bool noTrailingGap, bool tolerance, double itemSize, double gap, double length)
{
    const double slack = tolerance ? 1e-9 : 0.0;
    if (!noTrailingGap) {
        const double step = itemSize + gap;
        if (step == 0.0)
            return 0;
        const double count = std::trunc(length / step + slack);
        if (!std::isfinite(count) || count <= 0)
            return 0;
        return count >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(count);
    }
    // The largest n with n sizes and n - 1 gaps within the length, found
    // from the quotient and then checked against the rule itself.
    const auto fits = [&](double n) { return slack + n * itemSize + (n - 1) * gap <= length; };
    if (!fits(1))
        return 0;
    const double step = itemSize + gap;
    // Items that take no room of their own: one is all that is counted.
    if (step <= 0.0)
        return 1;
    double n = std::floor((length - slack + gap) / step);
    constexpr double most = std::numeric_limits<int>::max() - 1;
    if (!std::isfinite(n) || n > most)
        n = most;
    n = std::max(n, 1.0);
    while (n > 1 && !fits(n))
        --n;
    while (n < most && fits(n + 1))
        ++n;
    return int(n);
}

bool SurvivesPairCancel(const QString& text)
{
    QString rest = text;
    qsizetype pos = 0;
    while (!rest.isEmpty() && pos + 1 < rest.size()) {
        if (rest.at(pos) == rest.at(pos + 1)) {
            rest.remove(pos, 2);
            pos = qMax<qsizetype>(0, pos - 1);
        } else {
            ++pos;
        }
    }
    return !rest.isEmpty();
}
