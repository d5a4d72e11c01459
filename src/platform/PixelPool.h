// Memory for card pictures that goes back to the pool when the last copy of
// a picture goes, on whichever thread that is. A card whose last picture is
// still being written takes memory the pool already has instead of a fresh
// allocation, which the kernel maps and zeroes page by page on first touch:
// with many builds at once, those faults cost more than the drawing.
#pragma once

#include <QImage>

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TPixelPool : public std::enable_shared_from_this<TPixelPool> {
public:
    // Keeps at most kept blocks unused; any more are given back to the system.
    static std::shared_ptr<TPixelPool> Make(int kept = 8);
    ~TPixelPool();
    TPixelPool(const TPixelPool&) = delete;
    TPixelPool& operator=(const TPixelPool&) = delete;

    // An ARGB32 premultiplied picture of that size, its pixels undefined, in
    // memory from the pool; a null picture when the memory is not there.
    // The pool lives at least as long as the pictures it gave.
    QImage Picture(int width, int height);

    // Blocks unused now (for tests).
    int Unused() const;

private:
    explicit TPixelPool(int kept) : m_kept(kept) {}
    struct TBlock;
    static void GiveBack(void* block);

    const int m_kept;
    mutable std::mutex m_mutex;
    std::vector<std::pair<void*, size_t>> m_unused; // block, bytes
};
