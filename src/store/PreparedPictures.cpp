/*
 * Keeps packed row streams in a hash table keyed by the card's stored bytes, under one lock and
 * within a byte budget. Entry does the lookup for Add, Find and Holds, which hash first and lock
 * afterwards.
 */
#include "store/PreparedPictures.h"

#include "toolkit/BytesKey.h"

void TPreparedPictures::Add(const QByteArray& bytes, std::vector<unsigned char> stream)
{
    if (bytes.isEmpty() || stream.empty())
        return;
    const size_t key = BytesKey(bytes);
    const std::lock_guard<std::mutex> lock(m_lock);
    // A full table drops the new stream and evicts nothing: with a limit of 100 and 90 held, 20 is
    // refused but 10 still fits.
    if (Entry(key, bytes) || m_bytes + stream.size() > m_mostBytes)
        return;
    // Counted before the move below empties the vector.
    m_bytes += stream.size();
    m_entries.emplace(key, TEntry{bytes, std::move(stream)});
}

const TPreparedPictures::TEntry* TPreparedPictures::Entry(size_t key, const QByteArray& bytes) const
{
    // Different bytes may share a key, so the bytes themselves decide.
    const auto [first, last] = m_entries.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.Bytes == bytes)
            return &it->second;
    return nullptr;
}

bool TPreparedPictures::Find(const QByteArray& bytes, std::vector<unsigned char>& stream) const
{
    if (bytes.isEmpty())
        return false;
    const size_t key = BytesKey(bytes);
    const std::lock_guard<std::mutex> lock(m_lock);
    const TEntry* entry = Entry(key, bytes);
    // Copied under the lock, as Clear could free the entry afterwards.
    if (entry)
        stream = entry->Stream;
    return entry != nullptr;
}

bool TPreparedPictures::Holds(const QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return false;
    const size_t key = BytesKey(bytes);
    const std::lock_guard<std::mutex> lock(m_lock);
    return Entry(key, bytes) != nullptr;
}

void TPreparedPictures::Clear()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

size_t TPreparedPictures::Count() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.size();
}
