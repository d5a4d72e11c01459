#include "toolkit/NameIndex.h"

#include <QHashFunctions>
#include <QtEndian>

void TNameIndex::Add(size_t hash, int number)
{
    Reserve(m_count + 1);
    const quint32 tag = quint32(hash);
    const size_t mask = m_places.size() - 1;
    size_t at = tag & mask;
    while (m_places[at].Number >= 0)
        at = (at + 1) & mask;
    m_places[at] = Place{tag, qint32(number)};
    ++m_count;
}

void TNameIndex::Reserve(qsizetype n)
{
    // At most half of the places taken keeps the runs of taken places short.
    size_t size = m_places.empty() ? 16 : m_places.size();
    while (size < 2 * size_t(n))
        size *= 2;
    if (size == m_places.size())
        return;
    std::vector<Place> old(size);
    old.swap(m_places);
    const size_t mask = size - 1;
    for (const Place& place : old) {
        if (place.Number < 0)
            continue;
        size_t at = place.Tag & mask;
        while (m_places[at].Number >= 0)
            at = (at + 1) & mask;
        m_places[at] = place;
    }
}

void TNameIndex::Clear()
{
    m_places.clear();
    m_count = 0;
}

namespace {

// The 64 bits of a 128-bit product folded together: the mixing step of the
// wyhash family of hashes.
inline quint64 Mix(quint64 a, quint64 b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return quint64(product) ^ quint64(product >> 64);
}

constexpr quint64 kOdd0 = 0xa0761d6478bd642full;
constexpr quint64 kOdd1 = 0xe7037ed1a0b428dbull;

} // namespace

size_t NameHash(QStringView name)
{
    static const quint64 seed = Mix(quint64(QHashSeed::globalSeed()) ^ kOdd0, kOdd1);
    const auto* p = reinterpret_cast<const uchar*>(name.utf16());
    const size_t length = size_t(name.size()) * 2;
    quint64 state = seed;
    quint64 a = 0;
    quint64 b = 0;
    if (length <= 16) {
        // Two characters or more: four overlapping reads of 4 bytes cover
        // the text; one character: its two bytes.
        if (length >= 4) {
            const size_t middle = (length >> 3) << 2;
            const uchar* last = p + length - 4;
            a = quint64(qFromUnaligned<quint32>(p)) << 32 | qFromUnaligned<quint32>(p + middle);
            b = quint64(qFromUnaligned<quint32>(last)) << 32 | qFromUnaligned<quint32>(last - middle);
        } else if (length > 0) {
            a = quint64(p[0]) << 8 | p[1];
        }
    } else {
        size_t left = length;
        for (; left > 16; left -= 16, p += 16)
            state = Mix(qFromUnaligned<quint64>(p) ^ kOdd1, qFromUnaligned<quint64>(p + 8) ^ state);
        a = qFromUnaligned<quint64>(p + left - 16);
        b = qFromUnaligned<quint64>(p + left - 8);
    }
    return size_t(Mix(kOdd1 ^ length, Mix(a ^ kOdd1, b ^ state)));
}
