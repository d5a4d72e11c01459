// The decoded pictures of the running builds, shared read-only by every card
// and every build thread of the process. A picture is known by its file's
// path, modification time and size (and what else changes its pixels), so
// a file changed on disk is decoded again; while it is unchanged it is
// decoded once, also when several threads ask for it at the same time.
// Failures are kept like pictures, so a damaged file is read once too.
//
// The cache holds at most its byte limit (the least recently used pictures
// leave first; a picture still drawn stays alive with its user). Between
// builds it keeps its pictures only while the setting cache_img is on; with
// it off, the last build to end empties it.
#pragma once

#include "images/PictureDecoding.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

using TPictureHandle = std::shared_ptr<const TDecodedPicture>;

class TPictureCache {
public:
    TPictureCache();
    ~TPictureCache();
    TPictureCache(const TPictureCache&) = delete;
    TPictureCache& operator=(const TPictureCache&) = delete;

    // The process's cache.
    static TPictureCache& Shared();

    // The decoded picture of the file (its pixels read with the JPEG
    // colour space given); never null.
    TPictureHandle Picture(const QString& fileName, int jpegColorSpace = 0);
    // The key of a file's picture: its path, modification time, size and
    // the colour space; what a key of a picture made from it starts with.
    static QString FileKey(const QString& fileName, int jpegColorSpace);
    // A picture made from others, under a key of the caller's that holds
    // everything its pixels depend on; make runs once per key.
    TPictureHandle Derived(const QString& key, const std::function<TDecodedPicture()>& make);

    // A build starts or ends. The limit is taken at each start; an ending
    // build that is the last one running empties the cache unless keep.
    void BuildStarted(qint64 byteLimit);
    void BuildEnded(bool keep);

    // Drops the pictures whose file no longer exists or changed since.
    void Purge();
    void Clear();

    void SetByteLimit(qint64 bytes);
    qint64 ByteLimit() const;
    // Pixels held, and their number of pictures.
    qint64 Bytes() const;
    int Count() const;
    // The pictures' pixels at 3 bytes each, as the build's status counts them.
    qint64 EstimatedBytes() const;
    // How many times a file was decoded since the cache was made (what a
    // cache hit saves); pictures made from others do not count.
    std::uint64_t Decodes() const;

private:
    struct TState;
    TPictureHandle Find(const QString& key, const QString& fileName, const std::function<TDecodedPicture()>& make);

    std::unique_ptr<TState> m_state;
};

// Purges, then the MBytes held as the build's status shows them: the
// pictures' sizes at 3 bytes a pixel, in whole MBytes with thousand
// separators, and " MBytes".
QString PictureCacheSizeText(TPictureCache& cache);

// The default of the setting cache_img_mb.
inline constexpr int kDefaultPictureCacheMb = 1024;

struct TMainSettings;

// What a build's start and end tell the shared cache, by the settings
// cache_img and cache_img_mb. The start gives the text the build's status
// shows after the deck's size: with cache_img on, " (Cache: " + the size
// text + ")" (the cache purged first), otherwise nothing.
QString PictureCacheBuildStarted(const TMainSettings& settings);
void PictureCacheBuildEnded(const TMainSettings& settings);
