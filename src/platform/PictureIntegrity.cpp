#include "platform/PictureIntegrity.h"

#include "platform/BitmapLimits.h"

#include <QtEndian>

#include <gif_lib.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// ---- BMP ----

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
constexpr quint32 kBiRle4 = 2;
constexpr quint32 kBiBitfields = 3;
constexpr quint32 kBiAlphaBitfields = 6;

// Run-length data from offset: true when it reaches its end mark, or the
// row after the last, before the bytes run out.
bool RleDataComplete(const uchar* p, qint64 size, qint64 at, qint64 height, bool fourBits)
{
    qint64 row = 0;
    while (row < height) {
        if (at + 2 > size)
            return false;
        const int count = p[at];
        const int code = p[at + 1];
        at += 2;
        if (count > 0)
            continue; // a run of one value
        if (code == 0) {
            ++row; // end of the row
        } else if (code == 1) {
            return true; // end of the bitmap
        } else if (code == 2) {
            if (at + 2 > size)
                return false;
            row += p[at + 1];
            at += 2;
        } else {
            // code pixels written out, padded to a word.
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            at += bytes + (bytes & 1);
            if (at > size)
                return false;
        }
    }
    return true;
}

} // namespace

bool BmpDataComplete(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 26 || std::memcmp(p, "BM", 2) != 0)
        return false;
    qint64 offset = qFromLittleEndian<quint32>(p + 10);
    const quint32 header = qFromLittleEndian<quint32>(p + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = kBiRgb;
    if (header == 12) {
        width = qFromLittleEndian<quint16>(p + 18);
        height = qFromLittleEndian<quint16>(p + 20);
        bits = qFromLittleEndian<quint16>(p + 24);
    } else {
        if (header < 40 || size < 34)
            return false;
        width = qFromLittleEndian<qint32>(p + 18);
        height = qFromLittleEndian<qint32>(p + 22);
        bits = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
    }
    const qint64 rows = height < 0 ? -height : height;
    // The pixels follow the headers at the latest.
    offset = qMax(offset, 14 + qint64(header));
    if (width <= 0 || rows == 0 || offset > size)
        return false;
    switch (compression) {
    case kBiRgb:
    case kBiBitfields:
    case kBiAlphaBitfields: {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        const qint64 stride = (width * bits + 31) / 32 * 4;
        return offset + stride * rows <= size;
    }
    case kBiRle8:
        return bits == 8 && height > 0 && RleDataComplete(p, size, offset, rows, false);
    case kBiRle4:
        return bits == 4 && height > 0 && RleDataComplete(p, size, offset, rows, true);
    default:
        return false; // embedded JPEG or PNG, or no known form
    }
}

namespace {

// ---- GIF ----

struct TGifSource {
    const GifByteType* Data;
    qint64 Size;
    qint64 Pos;
};

int ReadGif(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<TGifSource*>(gif->UserData);
    const qint64 n = qMin<qint64>(count, source->Size - source->Pos);
    if (n <= 0)
        return 0;
    std::memcpy(out, source->Data + source->Pos, size_t(n));
    source->Pos += n;
    return int(n);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The LZW codes of a frame's data checked as a strict decoder reads them:
// after a clear code a literal, then only codes already in the table or
// the next one, until the end code or the data's end, making at least the
// frame's pixels. Readers that take unknown codes as they come draw a
// damaged frame without a word.
class TLzwCheck {
public:
    TLzwCheck(int minCodeSize, qint64 pixels) : m_min(minCodeSize), m_needed(pixels) { Clear(); }

    // The codes of the next data block; false once they cannot be right.
    bool Add(const GifByteType* block, int size)
    {
        for (int i = 0; i < size && !m_ended; ++i) {
            m_bits |= quint32(block[i]) << m_count;
            m_count += 8;
            while (m_count >= m_width && !m_ended) {
                const int code = int(m_bits & ((1u << m_width) - 1));
                m_bits >>= m_width;
                m_count -= m_width;
                if (!Code(code))
                    return false;
            }
        }
        return true;
    }
    bool Complete() const { return m_made >= m_needed; }

private:
    void Clear()
    {
        m_next = (1 << m_min) + 2;
        m_width = m_min + 1;
        m_previous = -1;
    }

    bool Code(int code)
    {
        const int clear = 1 << m_min;
        if (code == clear) {
            Clear();
            return true;
        }
        if (code == clear + 1) {
            m_ended = true;
            return true;
        }
        qint64 length = 0;
        if (m_previous < 0) {
            if (code > clear)
                return false;
            length = 1;
        } else if (code < clear) {
            length = 1;
        } else if (code < m_next) {
            length = m_length[size_t(code)];
        } else if (code == m_next && m_next < 4096) {
            length = m_length[size_t(m_previous)] + 1;
        } else {
            return false;
        }
        if (m_previous >= 0 && m_next < 4096) {
            m_length[size_t(m_next)] = (m_previous < clear ? 1 : m_length[size_t(m_previous)]) + 1;
            ++m_next;
            if (m_next == (1 << m_width) && m_width < 12)
                ++m_width;
        }
        if (code < clear)
            m_length[size_t(code)] = 1;
        m_made += length;
        m_previous = code;
        return true;
    }

    int m_min;
    qint64 m_needed;
    qint64 m_made = 0;
    int m_next = 0;
    int m_width = 0;
    int m_previous = -1;
    bool m_ended = false;
    quint32 m_bits = 0;
    int m_count = 0;
    std::array<qint64, 4096> m_length{};
};

// The data blocks of a frame or extension up to their terminator.
bool SkipGifBlocks(GifFileType* gif, GifByteType* block)
{
    while (block) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

bool GifDataComplete(const QByteArray& bytes)
{
    TGifSource source{reinterpret_cast<const GifByteType*>(bytes.constData()), bytes.size(), 0};
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&source, ReadGif, &error));
    if (!gif)
        return false;
    const qint64 screenWidth = gif->SWidth;
    const qint64 screenHeight = gif->SHeight;
    if (screenWidth <= 0 || screenHeight <= 0 || BitmapTooLarge(screenWidth, screenHeight))
        return false;
    int frames = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return frames > 0 && source.Pos >= source.Size; // no trailer after whole frames
        if (type == TERMINATE_RECORD_TYPE)
            return frames > 0;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return false;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return false;
        const GifImageDesc& frame = gif->Image;
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0
            || qint64(frame.Left) + frame.Width > screenWidth || qint64(frame.Top) + frame.Height > screenHeight)
            return false;
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR)
            return false;
        if (frames++ > 0) {
            if (!SkipGifBlocks(gif.get(), block))
                return false;
            continue;
        }
        // The drawn frame: its codes make all of its pixels.
        if (codeSize < 2 || codeSize > 8)
            return false;
        TLzwCheck codes(codeSize, qint64(frame.Width) * frame.Height);
        while (block) {
            if (!codes.Add(block + 1, block[0]) || DGifGetCodeNext(gif.get(), &block) == GIF_ERROR)
                return false;
        }
        if (!codes.Complete())
            return false;
    }
}
