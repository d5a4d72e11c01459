// Enumerates the ways of choosing R values out of 1..N: combinations and
// arrangements, with or without repetition, forwards or backwards; or picks
// one such selection at random. Each caller owns its enumerator.
//
// Kinds:  0 combinations, lexicographic        1 arrangements, lexicographic
//         2 combinations, reverse lexicographic 3 arrangements, reverse
//         4 combinations, colexicographic      5 combinations, reverse colex
//         6, 7 tuples with repetition          8 tuples, reverse
//         9, 10 combinations with repetition   11 the same, reverse
// Any other kind yields nothing.
#pragma once

#include "toolkit/TRandom.h"

#include <QtGlobal>

#include <vector>


class TComboSet {
public:
    // Starts an enumeration. Corrections, in this order: N of 0 becomes 1; N
    // above 100 becomes 100 unless the kind is 0, 2, 4 or 5; R of 0 becomes 1;
    // R above N becomes N unless the kind repeats values (6 to 11). Negative
    // sizes count as 0, sizes above 65535 as 65535.
    void Setup(int r, int n, int kind);
    // Steps to the next selection; false (selection unchanged) after the last.
    // The first call after Setup yields the kind's first selection.
    bool Next();
    // Makes the current selection a random one of the kind, each equally
    // likely; false when the kind is unknown, R or N is below 1, or R > N for
    // a kind that does not repeat values. The sizes are corrected as by Setup.
    bool RandomSelect(int r, int n, int kind, TRandom& rng);

    int N() const { return m_n; }
    int R() const { return m_r; }
    int Kind() const { return m_kind; }
    // Selections of the current kind and sizes (saturates at the largest
    // 64-bit value).
    qint64 Count() const { return m_count; }
    // The value at 1-based position 1..R of the current selection.
    int Selected(int position) const
    {
        return position >= 1 && position <= int(m_sel.size()) ? m_sel[size_t(position) - 1] : 0;
    }
    const std::vector<int>& Selection() const { return m_sel; }

    // The number of selections of kind for r values out of 1..n (0 for an
    // unknown kind or impossible sizes), saturating at the largest qint64.
    static qint64 KindCount(int r, int n, int kind);

private:
    void first();
    bool step();

    int m_n = 1;
    int m_r = 1;
    int m_kind = 0;
    qint64 m_count = 0;
    bool m_started = false;
    std::vector<int> m_sel;
};

// C(n, r), saturating at the largest qint64; 0 when r < 0 or r > n.
qint64 CombinationCount(qint64 n, qint64 r);
