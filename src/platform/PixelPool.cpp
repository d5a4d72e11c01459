#include "platform/PixelPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

namespace {

// A card-sized block is mapped in whole huge pages and asked to be backed by
// them: a card's rows then need a few address translations instead of one
// per 4 KB, and the first touch of a block faults twice instead of a
// thousand times. The rest of the last huge page is memory the card never
// uses (a poker card at 300 DPI takes 3.1 MB of 4 MB), but a block ending on
// small pages costs ten times as long to make: 3 ms instead of 0.3 on a
// virtual machine, at every card a preview or the visual editor draws.
constexpr size_t kHugePage = size_t(2) << 20;

size_t MappedSize(size_t bytes)
{
    const size_t unit = bytes >= kHugePage ? kHugePage : size_t(sysconf(_SC_PAGESIZE));
    return (bytes + unit - 1) / unit * unit;
}

void* MapBlock(size_t bytes)
{
    const size_t size = MappedSize(bytes);
    if (size < kHugePage) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : memory;
    }
    // One huge page more than needed, so that an aligned start lies inside;
    // the ends outside are given back.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
    if (aligned > start)
        munmap(start, size_t(aligned - start));
    char* end = start + size + kHugePage;
    if (end > aligned + size)
        munmap(aligned + size, size_t(end - (aligned + size)));
    // Only a wish: without huge pages the block works the same.
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

void UnmapBlock(void* memory, size_t bytes)
{
    munmap(memory, MappedSize(bytes));
}

} // namespace

// What a picture's clean-up is given: its block and the pool it goes back to.
struct TPixelPool::TBlock {
    std::shared_ptr<TPixelPool> Pool;
    void* Memory;
    size_t Bytes;
};

std::shared_ptr<TPixelPool> TPixelPool::Make(int kept)
{
    return std::shared_ptr<TPixelPool>(new TPixelPool(qMax(kept, 0)));
}

TPixelPool::~TPixelPool()
{
    for (const auto& [memory, bytes] : m_unused)
        UnmapBlock(memory, bytes);
}

int TPixelPool::Unused() const
{
    std::lock_guard lock(m_mutex);
    return int(m_unused.size());
}

QImage TPixelPool::Picture(int width, int height)
{
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4)
        return QImage();
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    void* memory = nullptr;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_unused.begin(); it != m_unused.end(); ++it) {
            if (it->second == bytes) {
                memory = it->first;
                m_unused.erase(it);
                break;
            }
        }
    }
    if (!memory)
        memory = MapBlock(bytes);
    if (!memory)
        return QImage();
    auto block = std::make_unique<TBlock>(TBlock{shared_from_this(), memory, bytes});
    QImage picture(static_cast<uchar*>(memory), width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                   &TPixelPool::GiveBack, block.get());
    // Qt refuses a picture it cannot describe without calling the clean-up.
    if (picture.isNull()) {
        GiveBack(block.release());
        return QImage();
    }
    block.release();
    return picture;
}

void TPixelPool::GiveBack(void* info)
{
    std::unique_ptr<TBlock> block(static_cast<TBlock*>(info));
    {
        TPixelPool& pool = *block->Pool;
        std::lock_guard lock(pool.m_mutex);
        if (int(pool.m_unused.size()) < pool.m_kept) {
            pool.m_unused.emplace_back(block->Memory, block->Bytes);
            return;
        }
    }
    UnmapBlock(block->Memory, block->Bytes);
}
