/*
 * Walks through the selections of R values out of 1..N one at a time, or goes straight to one by
 * its rank. Setup corrects the sizes, stores the count and clears the start flag; the first Next
 * then writes the opening selection and later calls alter it in place, so no list of selections is
 * held. RandomSelect goes through the same Setup, then turns a drawn rank into a selection from
 * which Next can continue. The counts behind both stop at the largest qint64 instead of wrapping.
 */
#include "toolkit/CombinationEnumerator.h"

#include "toolkit/TRandom.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr int kMaxSize = 65535;

bool isKnownKind(int kind) { return kind >= 0 && kind <= 11; }
bool repeatsValues(int kind) { return kind >= 6 && kind <= 11; }
bool isCombinationKind(int kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 5; }
bool isBackwardKind(int kind) { return kind == 2 || kind == 3 || kind == 5 || kind == 8 || kind == 11; }

qint64 saturatingMul(qint64 a, qint64 b)
{
    if (a == 0 || b == 0)
        return 0;
    if (a > kMax / b)
        return kMax;
    return a * b;
}

// n * (n - 1) * .. * (n - r + 1)
qint64 arrangementCount(qint64 n, qint64 r)
{
    if (r < 0 || r > n)
        return 0;
    qint64 result = 1;
    for (qint64 i = 0; i < r; ++i)
        result = saturatingMul(result, n - i);
    return result;
}

qint64 tupleCount(qint64 n, qint64 r)
{
    if (n <= 0 || r < 0)
        return 0;
    qint64 result = 1;
    // Leaving at the ceiling keeps a large r cheap: with n = 100 the tenth factor already reaches
    // it.
    for (qint64 i = 0; i < r && result < kMax; ++i)
        result = saturatingMul(result, n);
    return result;
}

// Choosing r of n with repetition matches choosing r of n + r - 1 without: n = 3, r = 2 gives C(4,
// 2) = 6.
qint64 multisetCount(qint64 n, qint64 r) { return n <= 0 ? 0 : CombinationCount(n + r - 1, r); }

// The selection of 0-based rank idx in the forward order of each family.
void lexCombination(int n, int r, qint64 idx, std::vector<int>& s)
{
    int v = 1;
    for (int p = 0; p < r; ++p) {
        // Each candidate v heads a block of C(n - v, r - p - 1) selections, and blocks that end
        // before idx are skipped whole. With n = 4, r = 2, idx = 3, value 1 uses up 3, so 2 is
        // kept and 3 follows: {2, 3}.
        while (v < n) {
            const qint64 c = CombinationCount(n - v, r - p - 1);
            if (idx < c)
                break;
            idx -= c;
            ++v;
        }
        s[size_t(p)] = v++;
    }
}

// Works from the largest value down: C(v - 1, i) selections have their i-th value below v, so the
// largest v whose count does not exceed idx is taken. With n = 4, r = 2, idx = 3 that is 4 (C(3,
// 2) = 3, rest 0), then 1: {1, 4}.
void colexCombination(int n, int r, qint64 idx, std::vector<int>& s)
{
    int upper = n;
    for (int i = r; i >= 1; --i) {
        int v = upper;
        while (v > i && CombinationCount(v - 1, i) > idx)
            --v;
        idx -= CombinationCount(v - 1, i);
        s[size_t(i) - 1] = v;
        upper = v - 1;
    }
}

void lexArrangement(int n, int r, qint64 idx, std::vector<int>& s)
{
    std::vector<int> avail(static_cast<size_t>(n));
    for (int v = 1; v <= n; ++v)
        avail[size_t(v) - 1] = v;
    for (int p = 0; p < r; ++p) {
        // The unused values stay in ascending order, so idx / block indexes the next one directly.
        // With n = 3, r = 2, idx = 3 a block holds 2: k = 1 takes 2 from {1, 2, 3}, and the rest 1
        // takes 3 from {1, 3}.
        const qint64 block = std::max<qint64>(1, arrangementCount(n - p - 1, r - p - 1));
        const qint64 k = std::min<qint64>(idx / block, qint64(avail.size()) - 1);
        idx %= block;
        s[size_t(p)] = avail[size_t(k)];
        avail.erase(avail.begin() + k);
    }
}

void lexTuple(int n, int r, qint64 idx, std::vector<int>& s)
{
    for (int p = r - 1; p >= 0; --p) {
        s[size_t(p)] = int(idx % n) + 1;
        idx /= n;
    }
}

void lexMultiset(int n, int r, qint64 idx, std::vector<int>& s)
{
    int v = 1;
    for (int p = 0; p < r; ++p) {
        while (v < n) {
            // The later positions may repeat v, hence the multiset form of the count; for the same
            // reason v is not advanced after it is placed.
            const qint64 c = CombinationCount(qint64(n) - v + r - p - 1, r - p - 1);
            if (idx < c)
                break;
            idx -= c;
            ++v;
        }
        s[size_t(p)] = v;
    }
}

// Arrangements: raise (or lower) the last position that can take another
// value not used before it, then fill the rest with the smallest (largest)
// unused values.
bool stepArrangement(int n, std::vector<int>& s, bool upward)
{
    const int r = int(s.size());
    std::vector<char> used(size_t(n) + 2, 0);
    for (int v : s)
        used[size_t(v)] = 1;
    for (int i = r - 1; i >= 0; --i) {
        // Freeing this value before the search leaves only the values to its left marked, so those
        // to its right can be dealt out again: with n = 3, {1, 3} steps up to {2, 1}.
        used[size_t(s[size_t(i)])] = 0;
        int v = s[size_t(i)];
        do
            v += upward ? 1 : -1;
        while (v >= 1 && v <= n && used[size_t(v)]);
        if (v < 1 || v > n)
            continue;
        s[size_t(i)] = v;
        used[size_t(v)] = 1;
        int fill = upward ? 1 : n;
        for (int j = i + 1; j < r; ++j) {
            while (used[size_t(fill)])
                fill += upward ? 1 : -1;
            s[size_t(j)] = fill;
            used[size_t(fill)] = 1;
        }
        return true;
    }
    return false;
}

} // namespace

qint64 CombinationCount(qint64 n, qint64 r)
{
    if (r < 0 || n < 0 || r > n)
        return 0;
    r = std::min(r, n - r);
    // After step i the value is C(n - r + i, i), which only grows with i, so
    // the first overflow decides the result.
    unsigned __int128 value = 1;
    // The division is exact at each step, and with value at most kMax the product fits in 128
    // bits. C(5, 2) runs 4, then 4 * 5 / 2 = 10.
    for (qint64 i = 1; i <= r; ++i) {
        value = value * (unsigned __int128)(n - r + i) / (unsigned __int128)i;
        if (value > (unsigned __int128)kMax)
            return kMax;
    }
    return qint64(value);
}

qint64 TComboSet::KindCount(int r, int n, int kind)
{
    if (!isKnownKind(kind))
        return 0;
    if (isCombinationKind(kind))
        return CombinationCount(n, r);
    if (kind == 1 || kind == 3)
        return arrangementCount(n, r);
    if (kind <= 8)
        return tupleCount(n, r);
    return multisetCount(n, r);
}

void TComboSet::Setup(int r, int n, int kind)
{
    n = std::clamp(n, 0, kMaxSize);
    r = std::clamp(r, 0, kMaxSize);
    if (n == 0)
        n = 1;
    if (n > 100 && !isCombinationKind(kind))
        n = 100;
    if (r == 0)
        r = 1;
    if (r > n && !repeatsValues(kind))
        r = n;
    m_n = n;
    m_r = r;
    m_kind = kind;
    m_count = KindCount(r, n, kind);
    m_started = false;
    m_sel.assign(size_t(r), 0);
}

void TComboSet::first()
{
    const int n = m_n, r = m_r;
    for (int i = 0; i < r; ++i) {
        int& v = m_sel[size_t(i)];
        switch (m_kind) {
        case 0: case 1: case 4: v = i + 1; break;
        case 2: case 5: v = n - r + i + 1; break;
        case 3: v = n - i; break;
        case 6: case 7: case 9: case 10: v = 1; break;
        default: v = n; break; // 8, 11
        }
    }
}

bool TComboSet::step()
{
    std::vector<int>& s = m_sel;
    const int n = m_n, r = m_r;
    switch (m_kind) {
    case 0:
        // Position i can rise to n - r + 1 + i, which leaves room for larger values after it. With
        // n = 4, {1, 4} becomes {2, 3}.
        for (int i = r - 1; i >= 0; --i) {
            if (s[size_t(i)] < n - r + 1 + i) {
                ++s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = s[size_t(j) - 1] + 1;
                return true;
            }
        }
        return false;
    case 2:
        for (int i = r - 1; i >= 0; --i) {
            const int before = i > 0 ? s[size_t(i) - 1] : 0;
            if (s[size_t(i)] > before + 1) {
                --s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = n - r + j + 1;
                return true;
            }
        }
        return false;
    case 4:
        // Colex order moves the leftmost value that has a gap above it and packs those before it
        // down to 1, 2, ..: with n = 4, {2, 3} becomes {1, 4}.
        for (int i = 0; i < r; ++i) {
            const int limit = i + 1 < r ? s[size_t(i) + 1] - 1 : n;
            if (s[size_t(i)] < limit) {
                ++s[size_t(i)];
                for (int j = 0; j < i; ++j)
                    s[size_t(j)] = j + 1;
                return true;
            }
        }
        return false;
    case 5:
        for (int i = 0; i < r; ++i) {
            if (s[size_t(i)] != i + 1) {
                --s[size_t(i)];
                for (int j = 0; j < i; ++j)
                    s[size_t(j)] = s[size_t(i)] - (i - j);
                return true;
            }
        }
        return false;
    case 1:
    case 3: {
        std::vector<int> next = s;
        if (!stepArrangement(n, next, m_kind == 1))
            return false;
        s = std::move(next);
        return true;
    }
    case 6:
    case 7:
        for (int i = r - 1; i >= 0; --i) {
            if (s[size_t(i)] < n) {
                ++s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = 1;
                return true;
            }
        }
        return false;
    case 8:
        for (int i = r - 1; i >= 0; --i) {
            if (s[size_t(i)] > 1) {
                --s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = n;
                return true;
            }
        }
        return false;
    case 9:
    case 10:
        // Later positions restart at the raised value, not at 1, which keeps the selection
        // non-decreasing: with n = 3, {1, 3} becomes {2, 2}.
        for (int i = r - 1; i >= 0; --i) {
            if (s[size_t(i)] < n) {
                ++s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = s[size_t(i)];
                return true;
            }
        }
        return false;
    case 11:
        // All ones is the last selection; without this test the loop would lower the first value
        // to 0, since its predecessor counts as 0.
        if (std::all_of(s.begin(), s.end(), [](int v) { return v == 1; }))
            return false;
        for (int i = r - 1; i >= 0; --i) {
            const int before = i > 0 ? s[size_t(i) - 1] : 0;
            if (s[size_t(i)] != before) {
                --s[size_t(i)];
                for (int j = i + 1; j < r; ++j)
                    s[size_t(j)] = n;
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

bool TComboSet::Next()
{
    if (!isKnownKind(m_kind) || m_count <= 0)
        return false;
    if (!m_started) {
        first();
        m_started = true;
        return true;
    }
    return step();
}

bool TComboSet::RandomSelect(int r, int n, int kind, TRandom& rng)
{
    // Refusing before Setup leaves the current enumeration as it was.
    if (!isKnownKind(kind) || r < 1 || n < 1 || (r > n && !repeatsValues(kind)))
        return false;
    Setup(r, n, kind);
    if (m_count <= 0)
        return false;
    qint64 idx = qint64(rng.Below64(quint64(m_count)));
    // The functions below rank in forward order, so a backward kind mirrors the rank: with a count
    // of 6, 1 becomes 4.
    if (isBackwardKind(kind))
        idx = m_count - 1 - idx;
    switch (kind) {
    case 0: case 2: lexCombination(m_n, m_r, idx, m_sel); break;
    case 4: case 5: colexCombination(m_n, m_r, idx, m_sel); break;
    case 1: case 3: lexArrangement(m_n, m_r, idx, m_sel); break;
    case 6: case 7: case 8: lexTuple(m_n, m_r, idx, m_sel); break;
    default: lexMultiset(m_n, m_r, idx, m_sel); break;
    }
    // Marks the enumeration as begun, so Next goes on from this selection instead of replacing it
    // with the first.
    m_started = true;
    return true;
}
