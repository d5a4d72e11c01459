#include "platform/GifFile.h"

#include "platform/Palette.h"

#include "toolkit/ReplacingFile.h"

#include <gif_lib.h>

#include <vector>

#include <QSize>

namespace {

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

struct TMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A frame ready for the file: indices, palette (at most 256, padded to a
// power of two) and the transparent index or -1.
struct TGifFrame {
    QImage Indexed;
    std::vector<GifColorType> Colors;
    int Transparent = -1;
    int Delay = 0;
};

TGifFrame PrepareFrame(const QImage& image, int width, int height, std::optional<QRgb> transparent)
{
    TGifFrame frame;
    QImage source = image.convertToFormat(QImage::Format_RGB32);
    if (source.size() != QSize(width, height))
        source = source.copy(0, 0, width, height);
    frame.Indexed = ToPalette(source, 8, false, transparent ? 255 : 256);
    QList<QRgb> table = frame.Indexed.colorTable();
    if (transparent) {
        frame.Transparent = int(table.size());
        table.append(*transparent | 0xFF000000u);
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* out = frame.Indexed.scanLine(y);
            for (int x = 0; x < width; ++x) {
                if ((in[x] & 0x00FFFFFFu) == (*transparent & 0x00FFFFFFu))
                    out[x] = uchar(frame.Transparent);
            }
        }
    }
    int size = 2;
    while (size < table.size())
        size *= 2;
    frame.Colors.assign(size_t(size), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        frame.Colors[size_t(i)] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                               GifByteType(qBlue(table[i]))};
    return frame;
}

int BitsFor(size_t colors)
{
    int bits = 1;
    while ((size_t(1) << bits) < colors)
        ++bits;
    return bits;
}

bool PutFrame(GifFileType* gif, const TGifFrame& frame, bool animated)
{
    if (animated || frame.Transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = animated ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = frame.Delay;
        control.TransparentColor = frame.Transparent >= 0 ? frame.Transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR)
            return false;
    }
    std::unique_ptr<ColorMapObject, TMapFree> map(
        GifMakeMapObject(int(frame.Colors.size()), frame.Colors.data()));
    if (!map)
        return false;
    const int width = frame.Indexed.width();
    const int height = frame.Indexed.height();
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) == GIF_ERROR)
        return false;
    for (int y = 0; y < height; ++y) {
        // giflib takes the row as writable memory but does not change it.
        auto* row = const_cast<GifByteType*>(frame.Indexed.constScanLine(y));
        if (EGifPutLine(gif, row, width) == GIF_ERROR)
            return false;
    }
    return true;
}

// Opens the GIF stream and writes its header: the screen and, for an
// animation, the NETSCAPE2.0 block saying how often it repeats.
GifFileType* Begin(QIODevice& device, const TGifFrame& first, int loops, bool animated)
{
    int error = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif)
        return nullptr;
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, first.Indexed.width(), first.Indexed.height(), BitsFor(first.Colors.size()), 0,
                                nullptr)
        != GIF_ERROR;
    if (ok && animated) {
        const GifByteType loop[3] = {1, GifByteType(loops & 0xFF), GifByteType((loops >> 8) & 0xFF)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
            && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR
            && EGifPutExtensionBlock(gif, 3, loop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
    }
    if (!ok) {
        EGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

bool End(GifFileType* gif)
{
    int error = 0;
    return EGifCloseFile(gif, &error) != GIF_ERROR;
}

} // namespace

bool WriteGif(const QImage& image, const QString& fileName, std::optional<QRgb> transparent, QString* error,
              TWriteSync sync)
{
    if (image.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    const TGifFrame frame = PrepareFrame(image, image.width(), image.height(), transparent);
    return WriteFileReplacing(
        fileName,
        [&](QIODevice& file, QString*) {
            GifFileType* gif = Begin(file, frame, 0, false);
            const bool written = gif && PutFrame(gif, frame, false);
            return gif && End(gif) && written;
        },
        error, sync);
}

// Frames go to the file as they come, so an animation of a whole deck
// needs the memory of one frame only.
struct TGifAnimation::TState {
    TReplacingFile File;
    int Loops = 0;
    QSize Size;
    GifFileType* Gif = nullptr;
    bool Failed = false;
    bool Closed = false;

    explicit TState(const QString& fileName) : File(fileName, TWriteSync::Sync) {}
};

TGifAnimation::TGifAnimation(const QString& fileName, int loops) : m_state(std::make_unique<TState>(fileName))
{
    m_state->Loops = qBound(0, loops, 65535);
}

TGifAnimation::~TGifAnimation()
{
    if (m_state->Gif) {
        End(m_state->Gif);
        m_state->File.Cancel();
    }
}

bool TGifAnimation::AddFrame(const QImage& frame, int delayCentiseconds, std::optional<QRgb> transparent)
{
    if (frame.isNull() || m_state->Closed || m_state->Failed)
        return false;
    if (m_state->Size.isEmpty())
        m_state->Size = frame.size();
    TGifFrame prepared = PrepareFrame(frame, m_state->Size.width(), m_state->Size.height(), transparent);
    prepared.Delay = qBound(0, delayCentiseconds, 65535);
    if (!m_state->Gif) {
        m_state->Failed = !m_state->File.Open()
            || !(m_state->Gif = Begin(m_state->File.Device(), prepared, m_state->Loops, true));
        if (m_state->Failed)
            return false;
    }
    m_state->Failed = !PutFrame(m_state->Gif, prepared, true);
    return !m_state->Failed;
}

bool TGifAnimation::Close(QString* error)
{
    if (m_state->Closed)
        return !m_state->Failed;
    m_state->Closed = true;
    if (!m_state->Gif) {
        if (m_state->Failed) {
            // The reason: the system's when it refused the first bytes.
            m_state->File.Fail(QStringLiteral("The GIF writer failed"));
            m_state->File.Commit();
            if (error)
                *error = m_state->File.Error();
        }
        return !m_state->Failed;
    }
    const bool ended = End(m_state->Gif);
    m_state->Gif = nullptr;
    if (m_state->Failed || !ended)
        m_state->File.Fail(QStringLiteral("The GIF writer failed"));
    m_state->Failed = !m_state->File.Commit();
    if (m_state->Failed && error)
        *error = m_state->File.Error();
    return !m_state->Failed;
}
