#include "text/html/HtmlLayoutCache.h"

#include "platform/FontResolver.h"
#include "text/html/HtmlBounds.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlLitehtmlLibrary.h"

#include <QFile>
#include <QHash>

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

// What a document read of a file: whether it was there, its size and the
// time it last changed, to the nanosecond.
struct TFileStamp {
    QString Path;
    bool Exists = false;
    qint64 Size = 0;
    qint64 Seconds = 0;
    qint64 Nanoseconds = 0;

    bool operator==(const TFileStamp& other) const
    {
        return Exists == other.Exists && Size == other.Size && Seconds == other.Seconds
            && Nanoseconds == other.Nanoseconds;
    }
};

TFileStamp StampOf(const QString& path)
{
    TFileStamp stamp;
    stamp.Path = path;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        stamp.Exists = true;
        stamp.Size = qint64(status.st_size);
        stamp.Seconds = qint64(status.st_mtim.tv_sec);
        stamp.Nanoseconds = qint64(status.st_mtim.tv_nsec);
    }
    return stamp;
}

std::vector<TFileStamp> StampsOf(const QStringList& files)
{
    std::vector<TFileStamp> stamps;
    stamps.reserve(size_t(files.size()));
    for (const QString& file : files)
        stamps.push_back(StampOf(file));
    return stamps;
}

bool StillTheSame(const std::vector<TFileStamp>& stamps)
{
    for (const TFileStamp& stamp : stamps)
        if (!(StampOf(stamp.Path) == stamp))
            return false;
    return true;
}

struct TMeasureEntry {
    THtmlSize Size;
    std::vector<TFileStamp> Files;
};

struct TPaintEntry {
    QString Html;
    size_t HtmlHash = 0;
    int Width = 0;
    int Height = 0;
    double Scale = 0;
    TColor Back = 0;
    QImage Picture;
    THtmlSize Size;
    std::vector<TFileStamp> Files;

    bool Matches(const QString& html, size_t hash, int width, int height, double scale, TColor back) const
    {
        return HtmlHash == hash && Width == width && Height == height && Scale == scale && Back == back
            && Html == html;
    }
};

// A layout or painting one thread is making. The threads of a build that
// want the same one meanwhile (they start on the same texts at once) wait
// for it instead of making it again. Empty when its maker kept nothing (its
// time ran out, or it failed): then each waiter makes its own.
template <typename T>
class TPending {
public:
    std::optional<T> Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_done.wait(lock, [this] { return m_ready; });
        return m_value;
    }
    void Finish(std::optional<T> value)
    {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_value = std::move(value);
            m_ready = true;
        }
        m_done.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_ready = false;
    std::optional<T> m_value;
};

// How many layouts or paintings this thread is making. A thread that is
// making one never waits for another thread's, so no two threads can wait
// for each other.
thread_local int tMaking = 0;

// Measures are small: the cache starts afresh past this many. Paintings
// are kept up to this many bytes, the least recently used going first.
constexpr int kMostMeasures = 8192;
constexpr qint64 kMostPaintBytes = 64 << 20;

// One cache for the program: the threads that draw a build's cards side by
// side lay the same texts out. The lookups hold the lock; the layouts and
// paintings are made outside it (two threads may then make the same one).
struct TLayoutCache {
    std::mutex Lock;
    int FontGeneration = -1;
    QHash<QString, TMeasureEntry> Measures;
    std::list<TPaintEntry> Paints; // the most recently used first
    qint64 PaintBytes = 0;
    // Those being made, by their keys.
    QHash<QString, std::shared_ptr<TPending<TMeasureEntry>>> MeasuresMaking;
    QHash<QString, std::shared_ptr<TPending<TPaintEntry>>> PaintsMaking;

    // Under the lock.
    void ForgetOnNewFonts()
    {
        if (FontResolver::FontsChangedSince(FontGeneration)) {
            Measures.clear();
            Paints.clear();
            PaintBytes = 0;
        }
    }
};

TLayoutCache& SharedCache()
{
    static TLayoutCache cache;
    return cache;
}

thread_local THtmlLayoutCacheCounts tCounts;

QString MeasureKey(const QString& html, double layoutWidth)
{
    return QString::number(layoutWidth, 'g', 17) + QLatin1Char('\n') + html;
}

QString PaintKey(const QString& html, int width, int height, double scale, TColor back)
{
    return QString::number(width) + QLatin1Char(' ') + QString::number(height) + QLatin1Char(' ')
        + QString::number(scale, 'g', 17) + QLatin1Char(' ') + QString::number(qulonglong(back)) + QLatin1Char('\n')
        + html;
}

// While a thread makes what it registered as being made: when it is done,
// or leaves by an exception, the waiters get what it kept and the key is
// free again.
template <typename T>
class TMaking {
public:
    TMaking(std::mutex& lock, QHash<QString, std::shared_ptr<TPending<T>>>& making, const QString& key,
            std::shared_ptr<TPending<T>> pending)
        : m_lock(lock), m_making(making), m_key(key), m_pending(std::move(pending))
    {
        ++tMaking;
    }
    ~TMaking()
    {
        --tMaking;
        if (!m_pending)
            return;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            if (m_making.value(m_key) == m_pending)
                m_making.remove(m_key);
        }
        m_pending->Finish(std::move(m_kept));
    }
    TMaking(const TMaking&) = delete;
    TMaking& operator=(const TMaking&) = delete;

    // What the waiters get.
    void Keep(const T& value) { m_kept = value; }

private:
    std::mutex& m_lock;
    QHash<QString, std::shared_ptr<TPending<T>>>& m_making;
    const QString& m_key;
    std::shared_ptr<TPending<T>> m_pending;
    std::optional<T> m_kept;
};

// Under the cache's lock, for a key the cache does not hold: the pending
// making of another thread to wait for, or none after registering this
// thread's own (mine) when no other thread makes it.
template <typename T>
std::shared_ptr<TPending<T>> JoinOrStart(QHash<QString, std::shared_ptr<TPending<T>>>& making, const QString& key,
                                         std::shared_ptr<TPending<T>>& mine)
{
    const auto it = making.constFind(key);
    if (it != making.constEnd())
        return tMaking == 0 ? *it : nullptr;
    mine = std::make_shared<TPending<T>>();
    making.insert(key, mine);
    return nullptr;
}

} // namespace

THtmlSize CachedLitehtmlMeasure(const QString& html, double layoutWidth, THtmlTimeLimit* limit)
{
    TLayoutCache& cache = SharedCache();
    const QString key = MeasureKey(html, layoutWidth);
    std::optional<TMeasureEntry> found;
    std::shared_ptr<TPending<TMeasureEntry>> other;
    std::shared_ptr<TPending<TMeasureEntry>> mine;
    {
        const std::lock_guard<std::mutex> lock(cache.Lock);
        cache.ForgetOnNewFonts();
        const auto it = cache.Measures.constFind(key);
        if (it != cache.Measures.constEnd())
            found = *it;
        else
            other = JoinOrStart(cache.MeasuresMaking, key, mine);
    }
    if (other)
        found = other->Wait();
    if (found && StillTheSame(found->Files)) {
        ++tCounts.Hits;
        return found->Size;
    }
    ++tCounts.Misses;
    TMaking<TMeasureEntry> making(cache.Lock, cache.MeasuresMaking, key, mine);
    QStringList files;
    TMeasureEntry entry;
    entry.Size = MeasureLitehtmlDocument(html, layoutWidth, &files, limit);
    if (limit && limit->Late)
        return entry.Size;
    entry.Files = StampsOf(files);
    {
        const std::lock_guard<std::mutex> lock(cache.Lock);
        if (cache.Measures.size() >= kMostMeasures)
            cache.Measures.clear();
        cache.Measures.insert(key, entry);
    }
    making.Keep(entry);
    return entry.Size;
}

QImage CachedLitehtmlPaint(const QString& html, int width, int height, double canvasScale, TColor backColor,
                           THtmlSize* size, THtmlTimeLimit* limit)
{
    TLayoutCache& cache = SharedCache();
    const size_t hash = qHash(html);
    const QString key = PaintKey(html, width, height, canvasScale, backColor);
    std::optional<TPaintEntry> found;
    std::shared_ptr<TPending<TPaintEntry>> other;
    std::shared_ptr<TPending<TPaintEntry>> mine;
    {
        const std::lock_guard<std::mutex> lock(cache.Lock);
        cache.ForgetOnNewFonts();
        for (auto it = cache.Paints.begin(); it != cache.Paints.end(); ++it) {
            if (it->Matches(html, hash, width, height, canvasScale, backColor)) {
                cache.Paints.splice(cache.Paints.begin(), cache.Paints, it);
                found = cache.Paints.front();
                break;
            }
        }
        if (!found)
            other = JoinOrStart(cache.PaintsMaking, key, mine);
    }
    if (other)
        found = other->Wait();
    if (found && StillTheSame(found->Files)) {
        ++tCounts.Hits;
        if (size)
            *size = found->Size;
        return found->Picture;
    }
    ++tCounts.Misses;
    TMaking<TPaintEntry> making(cache.Lock, cache.PaintsMaking, key, mine);
    TPaintEntry entry;
    QStringList files;
    entry.Picture = PaintLitehtmlDocument(html, width, height, canvasScale, backColor, &entry.Size, &files, limit);
    if (size)
        *size = entry.Size;
    if (entry.Picture.isNull() || entry.Picture.sizeInBytes() > kMostPaintBytes)
        return entry.Picture;
    entry.Html = html;
    entry.HtmlHash = hash;
    entry.Width = width;
    entry.Height = height;
    entry.Scale = canvasScale;
    entry.Back = backColor;
    entry.Files = StampsOf(files);
    const QImage picture = entry.Picture;
    making.Keep(entry);
    const std::lock_guard<std::mutex> lock(cache.Lock);
    // An entry of the same document the lookup found out of date goes.
    for (auto it = cache.Paints.begin(); it != cache.Paints.end(); ++it) {
        if (it->Matches(html, hash, width, height, canvasScale, backColor)) {
            cache.PaintBytes -= it->Picture.sizeInBytes();
            cache.Paints.erase(it);
            break;
        }
    }
    cache.PaintBytes += entry.Picture.sizeInBytes();
    cache.Paints.push_front(std::move(entry));
    while (cache.PaintBytes > kMostPaintBytes && !cache.Paints.empty()) {
        cache.PaintBytes -= cache.Paints.back().Picture.sizeInBytes();
        cache.Paints.pop_back();
    }
    return picture;
}

THtmlLayoutCacheCounts HtmlLayoutCacheCounts()
{
    return tCounts;
}
