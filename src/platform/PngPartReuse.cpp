#include "platform/PngPartReuse.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// A place with no part found again after this many looks is no longer
// searched: its rows change from card to card.
constexpr int kGiveUpAfter = 32;
// A kept part never found again is replaced by a newer one after this many
// looks that missed at its place, so that a deck whose first card differs
// from the rest still finds the rest's part.
constexpr int kRenewAfter = 8;
// Places (a row range of one kind of picture) followed at most.
constexpr int kMaxPlaces = 512;
// Compared first: rows that differ usually differ over a run of rows (a
// line of text), so a sparse look finds most differences early.
constexpr int kFirstLookStride = 16;
// Kept parts whose sparse look matched compared row by row at most, so
// that parts that differ only between the sparse rows cost a bounded time.
constexpr int kMostFullLooks = 2;

// The compared rows' bytes, one row after another. Parts of other kinds
// made from the same rows (a card's file and its PDF picture) share them.
struct TRowCopy {
    std::vector<uchar> Bytes;
    // The kept parts that have them (under the state's lock).
    int KeptBy = 0;
};

struct TKept {
    TPngPartKey Key;
    std::shared_ptr<TRowCopy> Rows;
    TPngPart Part;
    std::atomic<int> Hits{0};

    // Its memory besides the rows.
    size_t Bytes() const { return sizeof(TKept) + Part.Packed.size(); }
};

struct TPlace {
    TPngPartKey Key;
    std::shared_ptr<TKept> Kept[TPngPartReuse::kPerPlace];
    int Hits = 0;
    int Misses = 0;
    int MissesSinceKept = 0;
};

struct TState {
    std::mutex Lock;
    std::atomic<int> Scopes{0};
    std::vector<std::unique_ptr<TPlace>> Places;
    size_t Bytes = 0;
    size_t Budget = TPngPartReuse::kBudget;
    std::atomic<long long> Found{0};

    TPlace* PlaceOf(const TPngPartKey& key)
    {
        for (const auto& place : Places) {
            if (place->Key == key)
                return place.get();
        }
        return nullptr;
    }

    // The memory a kept part adds or frees; its rows count while a part has
    // them.
    void Keep(TKept& kept)
    {
        Bytes += kept.Bytes();
        if (kept.Rows->KeptBy++ == 0)
            Bytes += kept.Rows->Bytes.size();
    }
    void Drop(TKept& kept)
    {
        Bytes -= kept.Bytes();
        if (--kept.Rows->KeptBy == 0)
            Bytes -= kept.Rows->Bytes.size();
    }
};

TState& State()
{
    static TState state;
    return state;
}

size_t RowBytes(const QImage& pixels)
{
    return pixels.depth() % 8 == 0 ? size_t(pixels.width()) * size_t(pixels.depth() / 8) : 0;
}

bool Fits(const TPngPartKey& key, const QImage& pixels)
{
    return RowBytes(pixels) > 0 && key.FirstCompared >= 0 && key.FirstCompared <= key.FirstRow
        && key.FirstRow < key.EndRow && key.EndRow <= pixels.height() && key.Width == pixels.width();
}

// The kept rows equal to the picture's: every stride-th row when sparse,
// else the others.
bool SameRows(const TKept& kept, const QImage& pixels, bool sparse)
{
    const size_t bytes = RowBytes(pixels);
    const int first = kept.Key.FirstCompared;
    const int end = kept.Key.EndRow;
    for (int y = first; y < end; ++y) {
        if (((y - first) % kFirstLookStride == 0) != sparse)
            continue;
        if (std::memcmp(pixels.constScanLine(y), kept.Rows->Bytes.data() + size_t(y - first) * bytes, bytes) != 0)
            return false;
    }
    return true;
}

// Whether the rows hold the picture's rows [first, end).
bool HoldsRows(const TRowCopy& rows, const QImage& pixels, int first, int end)
{
    const size_t bytes = RowBytes(pixels);
    if (rows.Bytes.size() != bytes * size_t(end - first))
        return false;
    for (int y = first; y < end; ++y) {
        if (std::memcmp(pixels.constScanLine(y), rows.Bytes.data() + size_t(y - first) * bytes, bytes) != 0)
            return false;
    }
    return true;
}

} // namespace

TPngPartReuse::TPngPartReuse()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    state.Scopes.fetch_add(1);
}

TPngPartReuse::~TPngPartReuse()
{
    TState& state = State();
    std::vector<std::unique_ptr<TPlace>> dropped;
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        if (state.Scopes.fetch_sub(1) == 1) {
            dropped.swap(state.Places);
            state.Bytes = 0;
        }
    }
}

bool TPngPartReuse::Active()
{
    return State().Scopes.load(std::memory_order_relaxed) > 0;
}

std::shared_ptr<const TPngPart> TPngPartReuse::Find(const TPngPartKey& key, const QImage& pixels, bool& keep)
{
    keep = false;
    if (!Active() || !Fits(key, pixels))
        return nullptr;
    TState& state = State();
    // With the number of times each was found when the look began.
    std::vector<std::pair<int, std::shared_ptr<TKept>>> candidates;
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        const TPlace* place = state.PlaceOf(key);
        if (!place) {
            keep = true;
            return nullptr;
        }
        if (place->Hits == 0 && place->Misses >= kGiveUpAfter)
            return nullptr;
        for (const auto& kept : place->Kept) {
            if (kept)
                candidates.emplace_back(kept->Hits.load(std::memory_order_relaxed), kept);
        }
    }
    // The parts found most often are looked at first. The rows are compared
    // outside the lock: kept parts do not change once kept, and a replaced
    // one lives on in the candidates.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::shared_ptr<TKept> found;
    int fullLooks = 0;
    for (const auto& candidate : candidates) {
        if (!SameRows(*candidate.second, pixels, true))
            continue;
        if (fullLooks++ == kMostFullLooks)
            break;
        if (SameRows(*candidate.second, pixels, false)) {
            found = candidate.second;
            break;
        }
    }
    const bool compared = !candidates.empty();
    std::lock_guard<std::mutex> hold(state.Lock);
    TPlace* place = state.PlaceOf(key);
    if (found) {
        found->Hits.fetch_add(1, std::memory_order_relaxed);
        state.Found.fetch_add(1, std::memory_order_relaxed);
        if (place)
            ++place->Hits;
        return std::shared_ptr<const TPngPart>(found, &found->Part);
    }
    if (place && compared) {
        ++place->Misses;
        ++place->MissesSinceKept;
    }
    // A place given up on lets its parts go: none was ever found again.
    const bool givenUp = place && place->Hits == 0 && place->Misses >= kGiveUpAfter;
    if (givenUp) {
        for (auto& kept : place->Kept) {
            if (kept) {
                state.Drop(*kept);
                kept.reset();
            }
        }
    }
    keep = place != nullptr && !givenUp;
    return nullptr;
}

void TPngPartReuse::Offer(const TPngPartKey& key, const QImage& pixels, const std::vector<uint8_t>& packed,
                          unsigned long adler, unsigned long length)
{
    if (!Active() || !Fits(key, pixels))
        return;
    const size_t bytes = RowBytes(pixels);
    const size_t rowCount = size_t(key.EndRow - key.FirstCompared);
    TState& state = State();
    int slot = -1;
    // Rows kept for a part of another kind made from the same place.
    std::vector<std::shared_ptr<TRowCopy>> others;
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        TPlace* place = state.PlaceOf(key);
        if (!place) {
            if (int(state.Places.size()) >= kMaxPlaces)
                return;
            state.Places.push_back(std::make_unique<TPlace>());
            place = state.Places.back().get();
            place->Key = key;
        }
        for (int i = 0; i < kPerPlace && slot < 0; ++i) {
            if (!place->Kept[i])
                slot = i;
        }
        for (int i = 0; i < kPerPlace && slot < 0; ++i) {
            if (place->Kept[i]->Hits.load(std::memory_order_relaxed) == 0 && place->MissesSinceKept >= kRenewAfter)
                slot = i;
        }
        if (slot < 0)
            return;
        for (const auto& other : state.Places) {
            const TPngPartKey& at = other->Key;
            if (other.get() == place || at.Width != key.Width || at.FirstCompared != key.FirstCompared
                || at.EndRow != key.EndRow)
                continue;
            for (const auto& kept : other->Kept)
                if (kept && kept->Rows->Bytes.size() == bytes * rowCount)
                    others.push_back(kept->Rows);
        }
        // Rows that may be shared are not counted before they are compared.
        const size_t freed = place->Kept[slot] ? place->Kept[slot]->Bytes() : 0;
        const size_t rows = others.empty() ? bytes * rowCount : 0;
        if (state.Bytes - freed + sizeof(TKept) + rows + packed.size() > state.Budget)
            return;
        place->MissesSinceKept = 0;
    }
    // Compared and copied outside the lock; another thread may fill the
    // slot meanwhile, and the later of the two stays.
    auto kept = std::make_shared<TKept>();
    kept->Key = key;
    kept->Part.Packed = packed;
    kept->Part.Adler = adler;
    kept->Part.Length = length;
    for (const auto& rows : others) {
        if (HoldsRows(*rows, pixels, key.FirstCompared, key.EndRow)) {
            kept->Rows = rows;
            break;
        }
    }
    if (!kept->Rows) {
        kept->Rows = std::make_shared<TRowCopy>();
        // Appended row by row: a vector sized first would be filled with
        // zeros only to be written over.
        std::vector<uchar>& copy = kept->Rows->Bytes;
        copy.reserve(bytes * rowCount);
        for (int y = key.FirstCompared; y < key.EndRow; ++y)
            copy.insert(copy.end(), pixels.constScanLine(y), pixels.constScanLine(y) + bytes);
    }
    std::lock_guard<std::mutex> hold(state.Lock);
    TPlace* place = state.PlaceOf(key);
    if (!place)
        return;
    // What the slot's part takes and the new one adds, its rows counted
    // once however many parts have them.
    const std::shared_ptr<TKept>& old = place->Kept[slot];
    size_t freed = old ? old->Bytes() : 0;
    if (old && old->Rows->KeptBy == 1 && old->Rows != kept->Rows)
        freed += old->Rows->Bytes.size();
    const size_t added = kept->Bytes() + (kept->Rows->KeptBy == 0 ? kept->Rows->Bytes.size() : 0);
    if (state.Bytes - freed + added > state.Budget)
        return;
    if (old)
        state.Drop(*old);
    state.Keep(*kept);
    place->Kept[slot] = std::move(kept);
}

int TPngPartReuse::KeptCount()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    int count = 0;
    for (const auto& place : state.Places) {
        for (const auto& kept : place->Kept)
            count += kept ? 1 : 0;
    }
    return count;
}

size_t TPngPartReuse::KeptBytes()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    return state.Bytes;
}

long long TPngPartReuse::FoundCount()
{
    return State().Found.load();
}

size_t TPngPartReuse::SetBudget(size_t bytes)
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    return std::exchange(state.Budget, bytes);
}
