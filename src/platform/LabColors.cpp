/*
 * Converts sRGB colours to Lab and measures the distance between two Lab values. CachedRgbToLab
 * goes through one process-wide table that grows block by block and is shared between threads by
 * atomics, without a lock. A miss is computed with RgbToLab, so cached and direct values are the
 * same.
 */
#include "platform/LabColors.h"

#include "toolkit/NumberText.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>

TLab RgbToLab(int red, int green, int blue)
{
    // Undoes the sRGB transfer curve, which is a straight line near black, and scales the result
    // to 0 to 100.
    const auto linear = [](int channel) {
        float c = float(channel) / 255.0f;
        c = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        return c * 100.0f;
    };
    const float r = linear(red);
    const float g = linear(green);
    const float b = linear(blue);
    // Each sum is divided by that of the white point, so white gives about 1 three times and ends
    // near L 100, A 0, B 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 95.047f;
    const float y = (0.2126f * r + 0.7152f * g + 0.0722f * b) / 100.0f;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 108.883f;
    // The straight part replaces the cube root near zero; black gives 16/116, which makes L come
    // out as 0.
    const auto f = [](float t) { return t > 0.008856f ? std::pow(t, 1.0f / 3.0f) : 7.787f * t + 16.0f / 116.0f; };
    const float fx = f(x);
    const float fy = f(y);
    const float fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

int ColorTripleDistance(const TLab& a, const TLab& b)
{
    const float dl = a.L - b.L;
    const float da = a.A - b.A;
    const float db = a.B - b.B;
    // Differences of 3, 4 and 0 give 5; a distance of exactly 2.5 gives 2.
    return RoundHalfEvenInt(std::sqrt(double(dl) * dl + double(da) * da + double(db) * db));
}

namespace {

// One block per red value, allocated on first use. An entry is published
// only after it is completely written: its state goes from empty to
// writing (claimed by one thread) to done; a thread that finds it claimed
// computes the value for itself, which gives the same result.
class TLabCache {
public:
    TLab Get(quint8 red, quint8 green, quint8 blue)
    {
        Block& block = BlockOf(red);
        // Green is the high byte and blue the low one: green 1, blue 2 is entry 258 of the red
        // value's block.
        const int index = (int(green) << 8) | blue;
        std::atomic<quint8>& state = block.State[size_t(index)];
        // Pairs with the release store of kDone below: a thread that sees kDone also sees the
        // complete Lab value.
        if (state.load(std::memory_order_acquire) == kDone)
            return block.Lab[size_t(index)];
        const TLab lab = RgbToLab(red, green, blue);
        quint8 expected = kEmpty;
        if (state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) {
            block.Lab[size_t(index)] = lab;
            state.store(kDone, std::memory_order_release);
        }
        return lab;
    }

    ~TLabCache()
    {
        for (auto& block : m_blocks)
            delete block.load();
    }

private:
    static constexpr quint8 kEmpty = 0;
    static constexpr quint8 kWriting = 1;
    static constexpr quint8 kDone = 2;

    // About 832 KiB a block, so the cache reaches some 208 MiB if every red value is used.
    struct Block {
        std::array<std::atomic<quint8>, 65536> State{};
        std::array<TLab, 65536> Lab{};
    };

    Block& BlockOf(quint8 red)
    {
        std::atomic<Block*>& slot = m_blocks[red];
        Block* block = slot.load(std::memory_order_acquire);
        if (block)
            return *block;
        auto fresh = std::make_unique<Block>();
        // On failure the exchange loads the winner's pointer into block. Ownership passes to the
        // cache only on success, and its destructor frees the block.
        if (slot.compare_exchange_strong(block, fresh.get(), std::memory_order_acq_rel))
            return *fresh.release();
        return *block; // another thread was first; ours is freed
    }

    std::array<std::atomic<Block*>, 256> m_blocks{};
};

TLabCache& LabCache()
{
    static TLabCache cache;
    return cache;
}

} // namespace

TLab CachedRgbToLab(quint8 red, quint8 green, quint8 blue) { return LabCache().Get(red, green, blue); }
