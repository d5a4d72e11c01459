/*
 * Keeps decoded and derived pictures in memory, shared between threads, so that each key is made
 * once while its entry lasts. Picture and Derived build a key and go through Find, which makes a
 * missing picture outside the lock while other threads wait on its future. Once ready, a picture
 * counts towards the byte limit, and the least recently used ones leave when the total exceeds it.
 * Builds announce their start and end, and the end of the last one may empty the cache.
 */
#include "images/PictureCache.h"

#include "platform/CardImageSave.h"
#include "platform/FileHelpers.h"
#include "shell/TMainSettings.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <future>
#include <mutex>
#include <unordered_map>


namespace {

struct TEntry {
    std::shared_future<TPictureHandle> Future;
    QString FileName;     // the file whose change makes the entry stale; empty for none
    qint64 FileTime = 0;  // its modification time (ms) and size when read
    qint64 FileSize = 0;
    qint64 Bytes = 0;     // 0 until the picture is ready
    qint64 Pixels = 0;
    bool Ready = false;
    std::uint64_t LastUse = 0;
};

// The serial numbers of the pictures of every cache of the process.
std::atomic<quint64> g_serial{0};

// Used for the key, for the stored time and for the check in Purge, so the times compared are in
// the same unit.
qint64 TimeOf(const QFileInfo& info)
{
    return FileModifiedNs(info.absoluteFilePath());
}

} // namespace

// Lock guards everything here but Decodes, which is atomic because Find raises it outside the
// lock. Total is the sum of Bytes over the entries, and entries still being made count as 0.
struct TPictureCache::TState {
    mutable std::mutex Lock;
    std::unordered_map<QString, TEntry> Entries;
    qint64 Limit = qint64(kDefaultPictureCacheMb) * 1024 * 1024;
    qint64 Total = 0;
    std::uint64_t Tick = 0;
    int ActiveBuilds = 0;
    std::atomic<std::uint64_t> Decodes{0};

    void Remove(std::unordered_map<QString, TEntry>::iterator it)
    {
        Total -= it->second.Bytes;
        Entries.erase(it);
    }

    // The least recently used ready pictures leave until the total fits;
    // the one just made stays.
    void Evict(const QString& keep)
    {
        // With a limit of 100, a total of 90 and a new picture of 30, the oldest leave until 20 or
        // more are freed. If no other ready entry is left the loop gives up, so one picture larger
        // than the limit can stay.
        while (Total > Limit) {
            auto oldest = Entries.end();
            for (auto it = Entries.begin(); it != Entries.end(); ++it) {
                if (it->second.Ready && it->first != keep
                    && (oldest == Entries.end() || it->second.LastUse < oldest->second.LastUse))
                    oldest = it;
            }
            if (oldest == Entries.end())
                return;
            Remove(oldest);
        }
    }
};

TPictureCache::TPictureCache() : m_state(std::make_unique<TState>()) {}

TPictureCache::~TPictureCache() = default;

TPictureCache& TPictureCache::Shared()
{
    static TPictureCache cache;
    return cache;
}

// Time and size are part of the key, so a changed file misses its old entry and is decoded again;
// so is the colour space, as it changes the pixels.
QString TPictureCache::FileKey(const QString& fileName, int jpegColorSpace)
{
    const QFileInfo info(fileName);
    return info.absoluteFilePath() + QLatin1Char('|') + QString::number(TimeOf(info)) + QLatin1Char('|')
        + QString::number(info.size()) + QLatin1Char('|') + QString::number(jpegColorSpace);
}

TPictureHandle TPictureCache::Picture(const QString& fileName, int jpegColorSpace)
{
    // A picture the build saved earlier is read once its file is complete.
    WaitForPictureWrite(fileName);
    return Find(QStringLiteral("file|") + FileKey(fileName, jpegColorSpace), QFileInfo(fileName).absoluteFilePath(),
                [&] { return DecodePictureFile(fileName, jpegColorSpace); });
}

// The prefix keeps these keys apart from those of files. With no file name, Purge leaves these
// entries alone.
TPictureHandle TPictureCache::Derived(const QString& key, const std::function<TDecodedPicture()>& make)
{
    return Find(QStringLiteral("made|") + key, QString(), make);
}

TPictureHandle TPictureCache::Find(const QString& key, const QString& fileName,
                                   const std::function<TDecodedPicture()>& make)
{
    TState& s = *m_state;
    std::promise<TPictureHandle> promise;
    {
        std::unique_lock lock(s.Lock);
        auto found = s.Entries.find(key);
        if (found != s.Entries.end()) {
            found->second.LastUse = ++s.Tick;
            // The future is copied and the lock released before waiting: the entry may be evicted
            // meanwhile, and a held lock would stall all other requests, or block for good a make
            // function that uses this cache.
            const std::shared_future<TPictureHandle> future = found->second.Future;
            lock.unlock();
            // Another thread may still be decoding it: wait for that one.
            return future.get();
        }
        TEntry entry;
        entry.Future = promise.get_future().share();
        entry.FileName = fileName;
        if (!fileName.isEmpty()) {
            const QFileInfo info(fileName);
            entry.FileTime = TimeOf(info);
            entry.FileSize = info.size();
        }
        entry.LastUse = ++s.Tick;
        // Entered before the picture is made, so a second request for the key finds it and waits
        // instead of decoding again.
        s.Entries.emplace(key, std::move(entry));
    }
    TDecodedPicture made;
    // An exception becomes an unreadable picture, so the promise is still kept and waiting threads
    // get a result. The failure is cached like any other picture.
    try {
        made = make();
    } catch (...) {
        made = TDecodedPicture();
        made.Failure = TPictureFailure::Unreadable;
    }
    if (!fileName.isEmpty())
        ++s.Decodes;
    made.Serial = ++g_serial;
    // Callers share ownership, so a picture that leaves the cache lives on until its last user
    // lets go.
    const auto handle = std::make_shared<const TDecodedPicture>(std::move(made));
    // Done before taking the lock, so waiting threads can go on without the bookkeeping below.
    promise.set_value(handle);
    std::lock_guard lock(s.Lock);
    auto entry = s.Entries.find(key);
    if (entry != s.Entries.end() && !entry->second.Ready) {
        entry->second.Ready = true;
        entry->second.Bytes = handle->ByteSize();
        entry->second.Pixels = qint64(handle->Pixels.width()) * handle->Pixels.height();
        s.Total += entry->second.Bytes;
        s.Evict(key);
    }
    return handle;
}

// Each build sets the limit for the whole cache, including builds already running. A negative
// limit becomes 0.
void TPictureCache::BuildStarted(qint64 byteLimit)
{
    std::lock_guard lock(m_state->Lock);
    ++m_state->ActiveBuilds;
    m_state->Limit = qMax<qint64>(0, byteLimit);
    // Keys start with file| or made|, so the empty string protects no entry from eviction.
    m_state->Evict(QString());
}

// The build that brings the count to 0 decides whether the pictures are kept; while others run,
// nothing is dropped.
void TPictureCache::BuildEnded(bool keep)
{
    std::lock_guard lock(m_state->Lock);
    m_state->ActiveBuilds = qMax(0, m_state->ActiveBuilds - 1);
    if (m_state->ActiveBuilds > 0 || keep)
        return;
    for (auto it = m_state->Entries.begin(); it != m_state->Entries.end();) {
        auto next = std::next(it);
        // Entries still being made stay, since Find comes back to mark them ready. The next
        // iterator is taken first because erasing invalidates the current one.
        if (it->second.Ready)
            m_state->Remove(it);
        it = next;
    }
}

// Drops pictures whose file is gone or has changed. New requests for a changed file use a new key,
// so its old entry would just take up room.
void TPictureCache::Purge()
{
    std::lock_guard lock(m_state->Lock);
    for (auto it = m_state->Entries.begin(); it != m_state->Entries.end();) {
        auto next = std::next(it);
        const TEntry& entry = it->second;
        if (entry.Ready && !entry.FileName.isEmpty()) {
            const QFileInfo info(entry.FileName);
            if (!info.exists() || TimeOf(info) != entry.FileTime || info.size() != entry.FileSize)
                m_state->Remove(it);
        }
        it = next;
    }
}

void TPictureCache::Clear()
{
    std::lock_guard lock(m_state->Lock);
    for (auto it = m_state->Entries.begin(); it != m_state->Entries.end();) {
        auto next = std::next(it);
        if (it->second.Ready)
            m_state->Remove(it);
        it = next;
    }
}

void TPictureCache::SetByteLimit(qint64 bytes)
{
    std::lock_guard lock(m_state->Lock);
    m_state->Limit = qMax<qint64>(0, bytes);
    m_state->Evict(QString());
}

qint64 TPictureCache::ByteLimit() const
{
    std::lock_guard lock(m_state->Lock);
    return m_state->Limit;
}

qint64 TPictureCache::Bytes() const
{
    std::lock_guard lock(m_state->Lock);
    return m_state->Total;
}

int TPictureCache::Count() const
{
    std::lock_guard lock(m_state->Lock);
    return int(m_state->Entries.size());
}

qint64 TPictureCache::EstimatedBytes() const
{
    std::lock_guard lock(m_state->Lock);
    qint64 total = 0;
    // Counts 3 bytes a pixel whatever the real size in memory, so it can differ from Bytes;
    // unfinished entries add 0.
    for (const auto& [key, entry] : m_state->Entries)
        total += entry.Pixels * 3;
    return total;
}

std::uint64_t TPictureCache::Decodes() const
{
    return m_state->Decodes.load();
}

QString PictureCacheSizeText(TPictureCache& cache)
{
    cache.Purge();
    // One picture of 1000 x 1000 counts as 3000000 bytes, which is 2.86 and shows as 3 MBytes.
    return FormatThousands(RoundHalfEven(double(cache.EstimatedBytes()) / 1048576.0)) + QStringLiteral(" MBytes");
}

QString PictureCacheBuildStarted(const TMainSettings& settings)
{
    TPictureCache& cache = TPictureCache::Shared();
    // Called even with caching switched off, because PictureCacheBuildEnded lowers the build count
    // in either case.
    cache.BuildStarted(qint64(settings.CacheImgMb) * 1024 * 1024);
    if (!settings.CacheImg)
        return QString();
    return QStringLiteral(" (Cache: ") + PictureCacheSizeText(cache) + QLatin1Char(')');
}

void PictureCacheBuildEnded(const TMainSettings& settings)
{
    // With caching switched off, the ready pictures go once no build is left running.
    TPictureCache::Shared().BuildEnded(settings.CacheImg);
}
