/*
 * Remembers, for a picture at a place, the canvas pixels before and after it was drawn, and copies
 * the latter when the former turn up again. Creating a laying either copies a kept composite or
 * saves the pixels underneath; in the second case the caller draws and then reports it, which
 * stores the new pair. The places, the byte total and the scope count live in one state shared by
 * the threads; pixels are compared and copied outside its lock.
 */
#include "platform/CompositeReuse.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A place whose picture never found its composite again after this many
// layings is no longer looked at: what lies under it changes from card to
// card.
constexpr int kGiveUpAfter = 16;

// The rows of a region of a canvas, one after another.
std::vector<uchar> RegionRows(const QImage& canvas, const QRect& region)
{
    // Four bytes a pixel, without the padding a canvas row may have: a region of 40 by 30 takes
    // 160 * 30 = 4,800 bytes.
    const size_t bytes = size_t(region.width()) * 4;
    std::vector<uchar> rows(bytes * size_t(region.height()));
    for (int y = 0; y < region.height(); ++y)
        std::memcpy(rows.data() + bytes * size_t(y), canvas.constScanLine(region.top() + y) + 4 * region.left(), bytes);
    return rows;
}

bool SameRows(const QImage& canvas, const QRect& region, const std::vector<uchar>& rows)
{
    const size_t bytes = size_t(region.width()) * 4;
    if (rows.size() != bytes * size_t(region.height()))
        return false;
    for (int y = 0; y < region.height(); ++y)
        if (std::memcmp(rows.data() + bytes * size_t(y), canvas.constScanLine(region.top() + y) + 4 * region.left(),
                        bytes) != 0)
            return false;
    return true;
}

// The two pixel copies are not changed once the composite is kept; only the hit count moves, and
// it is atomic because it is raised outside the lock.
struct TComposite {
    std::vector<uchar> Before;
    std::vector<uchar> After;
    std::atomic<int> Hits{0};

    size_t Bytes() const { return sizeof(TComposite) + Before.size() + After.size(); }
};

// A picture at a place on canvases of a format.
struct TPlace {
    quint64 Picture = 0;
    QRect Region;
    QImage::Format Format = QImage::Format_Invalid;
    // Shared, so that a thread still copying from a composite keeps it alive when another thread
    // replaces or drops it.
    std::shared_ptr<TComposite> Kept;
    int Misses = 0;
    bool GivenUp = false;

    bool Is(quint64 picture, const QRect& region, QImage::Format format) const
    {
        return Picture == picture && Region == region && Format == format;
    }
};

struct TState {
    std::mutex Lock;
    std::atomic<int> Scopes{0};
    std::vector<TPlace> Places;
    // The sum of Bytes() over the kept composites; whatever sets or clears a place's Kept must
    // adjust it under the same lock.
    size_t Bytes = 0;
    std::atomic<long long> Laid{0};

    // Call with the lock held, and use the pointer only until it is released: adding a place may
    // move the others, and the last scope's end removes them.
    TPlace* PlaceOf(quint64 picture, const QRect& region, QImage::Format format)
    {
        for (TPlace& place : Places)
            if (place.Is(picture, region, format))
                return &place;
        return nullptr;
    }
};

TState& State()
{
    static TState state;
    return state;
}

} // namespace

struct TCompositeReuse::TLaying::TKeep {
    quint64 Picture = 0;
    QImage::Format Format = QImage::Format_Invalid;
    std::vector<uchar> Before;
};

TCompositeReuse::TCompositeReuse()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    state.Scopes.fetch_add(1);
}

TCompositeReuse::~TCompositeReuse()
{
    TState& state = State();
    // Declared outside the locked block, so the pixel memory is freed after the lock is released
    // and other threads don't wait for it.
    std::vector<TPlace> dropped;
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        if (state.Scopes.fetch_sub(1) == 1) {
            dropped.swap(state.Places);
            state.Bytes = 0;
        }
    }
}

TCompositeReuse::TLaying::TLaying(QImage& canvas, quint64 picture, const QRect& region)
    : m_canvas(canvas), m_region(region)
{
    TState& state = State();
    // A laying that stops here, or at a later return without a copy, reports Laid() as false and
    // keeps nothing: the caller draws as usual and Drawn() has no effect.
    if (state.Scopes.load(std::memory_order_relaxed) == 0 || picture == 0 || canvas.depth() != 32
        || !canvas.rect().contains(region) || region.isEmpty())
        return;
    const QImage::Format format = canvas.format();
    std::shared_ptr<TComposite> kept;
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        TPlace* place = state.PlaceOf(picture, region, format);
        if (!place) {
            // Places count here, not composites: a given-up place holds its slot until the last
            // scope closes.
            if (int(state.Places.size()) >= kMostKept)
                return;
            state.Places.push_back(TPlace{picture, region, format, nullptr, 0, false});
            place = &state.Places.back();
        }
        if (place->GivenUp)
            return;
        kept = place->Kept;
    }
    // Compared outside the lock: a kept composite does not change, and a
    // replaced one lives on here.
    if (kept && SameRows(canvas, region, kept->Before)) {
        const size_t bytes = size_t(region.width()) * 4;
        for (int y = 0; y < region.height(); ++y)
            std::memcpy(canvas.scanLine(region.top() + y) + 4 * region.left(), kept->After.data() + bytes * size_t(y),
                        bytes);
        kept->Hits.fetch_add(1, std::memory_order_relaxed);
        state.Laid.fetch_add(1, std::memory_order_relaxed);
        m_laid = true;
        return;
    }
    {
        std::lock_guard<std::mutex> hold(state.Lock);
        // Searched afresh, since the lock was released for the comparison and the last scope may
        // have closed meanwhile.
        TPlace* place = state.PlaceOf(picture, region, format);
        if (!place)
            return;
        // A composite found again stays; one never found again makes way for
        // the newest, until the place is given up and its memory goes.
        const bool neverFound = !place->Kept || place->Kept->Hits.load(std::memory_order_relaxed) == 0;
        // The first laying counts as a miss too. If no composite is ever found again, layings 1 to
        // 15 each save the pixels for a new one, and the 16th gives the place up. A single hit
        // ends the counting for good.
        if (neverFound && ++place->Misses >= kGiveUpAfter) {
            place->GivenUp = true;
            if (place->Kept)
                state.Bytes -= place->Kept->Bytes();
            place->Kept.reset();
            return;
        }
        // A composite that has been found before is not replaced, so saving the pixels would be
        // wasted work.
        if (!neverFound)
            return;
    }
    m_keep = std::make_unique<TKeep>();
    m_keep->Picture = picture;
    m_keep->Format = format;
    // Has to be copied now, before the caller draws over the region.
    m_keep->Before = RegionRows(canvas, region);
}

// Defined here, where TKeep is complete, because the unique pointer needs the full type to delete
// it.
TCompositeReuse::TLaying::~TLaying() = default;

void TCompositeReuse::TLaying::Drawn()
{
    if (!m_keep)
        return;
    auto composite = std::make_shared<TComposite>();
    composite->Before = std::move(m_keep->Before);
    composite->After = RegionRows(m_canvas, m_region);
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    TPlace* place = state.PlaceOf(m_keep->Picture, m_region, m_keep->Format);
    // Released only after its picture and format served the search; a second call of Drawn() then
    // finds nothing to do.
    m_keep.reset();
    if (!place || place->GivenUp || (place->Kept && place->Kept->Hits.load(std::memory_order_relaxed) > 0))
        return;
    const size_t freed = place->Kept ? place->Kept->Bytes() : 0;
    // The composite being replaced is taken off first. A region of 2000 by 2000 needs about
    // 32,000,000 bytes for both copies, which fits the 33,554,432 allowed, but a second one of
    // that size is not kept.
    if (state.Bytes - freed + composite->Bytes() > kBudget)
        return;
    state.Bytes = state.Bytes - freed + composite->Bytes();
    place->Kept = std::move(composite);
}

int TCompositeReuse::KeptCount()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    int count = 0;
    for (const TPlace& place : state.Places)
        count += place.Kept ? 1 : 0;
    return count;
}

size_t TCompositeReuse::KeptBytes()
{
    TState& state = State();
    std::lock_guard<std::mutex> hold(state.Lock);
    return state.Bytes;
}

long long TCompositeReuse::LaidCount()
{
    return State().Laid.load();
}
