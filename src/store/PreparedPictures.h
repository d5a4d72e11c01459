// Card pictures packed ahead for a PDF: the row stream (PngRowStream) of an
// opaque card, made on the thread that drew the card while the other cards
// are drawn, so that the PDF written after the build neither unpacks the
// card from the store nor packs it on one thread then. Found again by the
// card's stored bytes, so a copy that shares them, or a card another
// process drew and handed over, finds it too. Safe to use from several
// threads.
#pragma once

#include <QByteArray>

#include <mutex>
#include <unordered_map>
#include <vector>

class TPreparedPictures {
public:
    // At most this many bytes of streams are kept; past it a card's stream
    // is made when the PDF is written, as without the table.
    static constexpr size_t kMostBytes = size_t(1) << 30;

    explicit TPreparedPictures(size_t mostBytes = kMostBytes) : m_mostBytes(mostBytes) {}

    // The stream of the opaque card whose stored bytes these are.
    void Add(const QByteArray& bytes, std::vector<unsigned char> stream);
    // The stream made for these stored bytes; false when there is none.
    bool Find(const QByteArray& bytes, std::vector<unsigned char>& stream) const;
    // A stream is kept for these bytes: a card equal to one already made
    // needs none made again.
    bool Holds(const QByteArray& bytes) const;
    void Clear();
    size_t Count() const;

private:
    struct TEntry {
        QByteArray Bytes;
        std::vector<unsigned char> Stream;
    };
    // The entry of these bytes, whose key is given (made before the lock is
    // taken); under the lock.
    const TEntry* Entry(size_t key, const QByteArray& bytes) const;

    mutable std::mutex m_lock;
    std::unordered_multimap<size_t, TEntry> m_entries;
    const size_t m_mostBytes;
    size_t m_bytes = 0;
};
