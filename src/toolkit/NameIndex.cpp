#include "toolkit/NameIndex.h"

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
