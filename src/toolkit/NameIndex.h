// Numbers of names found by hash: an open-addressing index that keeps, per
// place, only a name's number and 32 bits of its hash, eight bytes a place.
// The names themselves stay with the caller, who says when a number's name
// is the one looked for. Small places keep an index of many thousand names
// within the processor's caches, so a lookup costs about the same at any
// size of script.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <vector>

class TNameIndex {
public:
    // The number added with this hash for which same(number) holds; -1
    // when there is none.
    template <class Same>
    int Find(size_t hash, Same&& same) const
    {
        if (m_places.empty())
            return -1;
        const quint32 tag = quint32(hash);
        const size_t mask = m_places.size() - 1;
        for (size_t at = tag & mask;; at = (at + 1) & mask) {
            const Place& place = m_places[at];
            if (place.Number < 0)
                return -1;
            if (place.Tag == tag && same(place.Number))
                return place.Number;
        }
    }

    // Has the processor fetch the place where a lookup of the hash starts,
    // for a caller that knows its lookups a little ahead: in an index larger
    // than the caches the wait for memory then overlaps other work.
    void Prefetch(size_t hash) const
    {
        if (!m_places.empty())
            __builtin_prefetch(&m_places[quint32(hash) & (m_places.size() - 1)]);
    }

    // A number the caller found missing (Find gave -1) added under its hash.
    void Add(size_t hash, int number);
    // Room for n numbers in all without growing again.
    void Reserve(qsizetype n);
    void Clear();
    qsizetype Count() const { return m_count; }

private:
    struct Place {
        quint32 Tag = 0;
        qint32 Number = -1; // -1: free
    };

    std::vector<Place> m_places; // a power of two of them, or none
    qsizetype m_count = 0;
};

// The hash of a name for such an index, seeded once per process (as Qt's
// string hash is) and worked out in general-purpose registers. Qt's own
// hash moves between vector instruction sets: on Intel processors a text
// of under eight characters costs some 25 times a longer one, and the
// validation of a long script, which looks names up several times a line,
// ran a fifth slower with it.
size_t NameHash(QStringView name);
