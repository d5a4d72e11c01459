#include "store/PreparedPictures.h"

#include "toolkit/BytesKey.h"

void TPreparedPictures::Add(const QByteArray& bytes, std::vector<unsigned char> stream)
{
    if (bytes.isEmpty() || stream.empty())
        return;
    const size_t key = BytesKey(bytes);
    const std::lock_guard<std::mutex> lock(m_lock);
    const auto [first, last] = m_entries.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.Bytes == bytes)
            return;
    if (m_bytes + stream.size() > m_mostBytes)
        return;
    m_bytes += stream.size();
    m_entries.emplace(key, TEntry{bytes, std::move(stream)});
}

bool TPreparedPictures::Find(const QByteArray& bytes, std::vector<unsigned char>& stream) const
{
    if (bytes.isEmpty())
        return false;
    const size_t key = BytesKey(bytes);
    const std::lock_guard<std::mutex> lock(m_lock);
    const auto [first, last] = m_entries.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second.Bytes == bytes) {
            stream = it->second.Stream;
            return true;
        }
    }
    return false;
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
