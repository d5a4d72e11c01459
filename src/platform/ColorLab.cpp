/*
 * Converts an sRGB colour to L*a*b* and measures how far two such colours lie apart. The cached
 * path looks first in a table shared by the threads, split into blocks by red value, and falls
 * back to the plain conversion for a colour not yet in it. Reads of finished entries take no lock;
 * creating a block and storing a value do.
 */
#include "platform/ColorLab.h"

#include "toolkit/NumberText.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

// Gives a percentage: channel 10 is 0.0392, under the threshold, so 0.0392 / 12.92 * 100 is about
// 0.30, and channel 255 gives 100.
float Linear(int channel)
{
    const float c = float(channel) / 255.0f;
    return (c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f)) * 100.0f;
}

float F(float t)
{
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}

// Per red value, a block of 65,536 values with a flag each, made when
// first needed; values are computed as they are first asked for.
struct TLabBlock {
    // Three floats and a flag for 65,536 colours make 851,968 bytes a block, hence one only for
    // red values in use.
    TLab Values[65536];
    std::atomic<quint8> Done[65536] = {};
};

struct TLabCache {
    std::array<std::atomic<TLabBlock*>, 256> Blocks{};
    std::mutex Lock;
    ~TLabCache()
    {
        for (auto& block : Blocks)
            delete block.load();
    }
};

} // namespace

TLab RgbToLab(int red, int green, int blue)
{
    const float r = Linear(red);
    const float g = Linear(green);
    const float b = Linear(blue);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 95.047f;
    const float y = (0.2126f * r + 0.7152f * g + 0.0722f * b) / 100.0f;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 108.883f;
    TLab lab;
    lab.L = 116.0f * F(y) - 16.0f;
    lab.A = 500.0f * (F(x) - F(y));
    lab.B = 200.0f * (F(y) - F(z));
    return lab;
}

TLab CachedRgbToLab(int red, int green, int blue)
{
    static TLabCache cache;
    red &= 0xFF;
    TLabBlock* block = cache.Blocks[size_t(red)].load(std::memory_order_acquire);
    if (!block) {
        std::lock_guard<std::mutex> guard(cache.Lock);
        // Looked up again under the lock, as another thread may have made the block since the
        // first look.
        block = cache.Blocks[size_t(red)].load(std::memory_order_relaxed);
        if (!block) {
            block = new TLabBlock;
            cache.Blocks[size_t(red)].store(block, std::memory_order_release);
        }
    }
    const int index = (green & 0xFF) * 256 + (blue & 0xFF);
    if (block->Done[index].load(std::memory_order_acquire))
        return block->Values[index];
    const TLab lab = RgbToLab(red, green, blue);
    std::lock_guard<std::mutex> guard(cache.Lock);
    if (!block->Done[index].load(std::memory_order_relaxed)) {
        block->Values[index] = lab;
        // Set after the value, with release order: a thread that sees the flag also sees the whole
        // value.
        block->Done[index].store(1, std::memory_order_release);
    }
    return lab;
}

int ColorTripleDistance(const TLab& a, const TLab& b)
{
    const float dl = a.L - b.L;
    const float da = a.A - b.A;
    const float db = a.B - b.B;
    return RoundHalfEvenInt(double(std::sqrt(dl * dl + da * da + db * db)));
}
