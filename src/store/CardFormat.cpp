/*
 * Keeps buffers and a zstd context per thread for reuse between calls, and unpacks frames whose
 * declared size is checked before memory is taken.
 */
#include "store/CardFormat.h"

#include <zstd.h>

#include <memory>

namespace CardFormat {

std::vector<quint8>& Scratch(int which, size_t size)
{
    // Six in all: 0 for rows, 1 for frames, 2 to 5 for the streams.
    thread_local std::vector<quint8> buffers[kStreamScratch + kStreams];
    std::vector<quint8>& buffer = buffers[which];
    // Never shrinks here, so callers may get more than size bytes, with old contents; growing can
    // invalidate earlier pointers.
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer;
}

namespace {

struct ZstdDecompressFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

ZSTD_DCtx* DecompressContext()
{
    // Freed when the thread ends.
    thread_local std::unique_ptr<ZSTD_DCtx, ZstdDecompressFree> context(ZSTD_createDCtx());
    return context.get();
}

} // namespace

bool Decompress(const char* frame, size_t frameSize, unsigned long long limit, std::vector<quint8>& data)
{
    const unsigned long long contentSize = ZSTD_getFrameContentSize(frame, frameSize);
    // A frame that doesn't state its size is refused too.
    if (contentSize == ZSTD_CONTENTSIZE_ERROR || contentSize == ZSTD_CONTENTSIZE_UNKNOWN || contentSize > limit)
        return false;
    data.resize(size_t(contentSize));
    ZSTD_DCtx* context = DecompressContext();
    if (!context)
        return false;
    const size_t read = ZSTD_decompressDCtx(context, data.data(), data.size(), frame, frameSize);
    return !ZSTD_isError(read) && read == data.size();
}

} // namespace CardFormat
