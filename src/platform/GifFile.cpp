/*
 * Turns QImages into GIF files through giflib, as a single picture or as an animation fed frame by
 * frame. Pictures are reduced to palette indices, or arrive that way, and travel as a TGifFrame.
 * Begin opens the stream on a device, the frame's control block and rows follow, and End closes
 * it. An animation keeps its progress in TState: frames are added first, then Close finishes and
 * commits the file. A failure noted in Failed stops further frames, and Close reports it.
 */
#include "platform/GifFile.h"

#include "platform/Palette.h"

#include "toolkit/ReplacingFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <QSize>

namespace {

// giflib calls this for its output, with UserData holding the device that Begin gave to EGifOpen.
// A short count, or -1 from the device, differs from length, and giflib then reports a failed
// write.
int WriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

struct TMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A frame ready for the file: indices, palette (at most 256; a power of two
// entries), the transparent index or -1, and in an animation its delay.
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
    // Where the frame is larger than the picture, copy fills the rest with black.
    if (source.size() != QSize(width, height))
        source = source.copy(0, 0, width, height);
    // With a transparent colour one palette entry is held back, so that its index is at most 255
    // and still fits a byte.
    frame.Indexed = ToPalette(source, 8, false, transparent ? 255 : 256);
    QList<QRgb> table = frame.Indexed.colorTable();
    if (transparent) {
        // The transparent entry goes right behind the picture's own colours: after a table of 200
        // it gets index 200. It is added to this table and so to Colors, not to the colour table
        // inside Indexed.
        frame.Transparent = int(table.size());
        table.append(*transparent | 0xFF000000u);
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uchar* out = frame.Indexed.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // The test reads the pixels from before the reduction, because afterwards
                // different colours may share an index. Alpha is masked off on both sides.
                if ((in[x] & 0x00FFFFFFu) == (*transparent & 0x00FFFFFFu))
                    out[x] = uchar(frame.Transparent);
            }
        }
    }
    // giflib makes maps only with a power of two entries, so 6 colours get a map of 8 whose last
    // two entries stay black.
    int size = 2;
    while (size < table.size())
        size *= 2;
    frame.Colors.assign(size_t(size), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        frame.Colors[size_t(i)] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                               GifByteType(qBlue(table[i]))};
    return frame;
}

// Finds the smallest number of bits that can index the colours, at least 1: 2 colours give 1, 8
// give 3, 256 give 8.
int BitsFor(size_t colors)
{
    int bits = 1;
    while ((size_t(1) << bits) < colors)
        ++bits;
    return bits;
}

// The frame's image: its map (none: the file's serves) and its rows.
bool PutImage(GifFileType* gif, const TGifFrame& frame, bool localMap)
{
    // giflib copies the map it is handed, so this one can be freed on return. Left null, it makes
    // the frame use the file's map.
    std::unique_ptr<ColorMapObject, TMapFree> map;
    if (localMap) {
        map.reset(GifMakeMapObject(int(frame.Colors.size()), frame.Colors.data()));
        if (!map)
            return false;
    }
    const int width = frame.Indexed.width();
    const int height = frame.Indexed.height();
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) == GIF_ERROR)
        return false;
    // Rows are passed one by one because QImage pads each to a multiple of four bytes, while
    // giflib expects exactly width indices.
    for (int y = 0; y < height; ++y) {
        // giflib takes the row as writable memory but does not change it.
        auto* row = const_cast<GifByteType*>(frame.Indexed.constScanLine(y));
        if (EGifPutLine(gif, row, width) == GIF_ERROR)
            return false;
    }
    return true;
}

// A picture's one frame: a graphic control only for a transparent colour.
bool PutFrame(GifFileType* gif, const TGifFrame& frame)
{
    if (frame.Transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = frame.Transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR)
            return false;
    }
    // WriteGif calls Begin without a file map, so the frame has to bring its own.
    return PutImage(gif, frame, true);
}

// Opens the GIF stream and writes its screen (with the first frame's map as
// the file's when globalMap) and, for an animation, the NETSCAPE2.0 block
// saying how often it repeats.
GifFileType* Begin(QIODevice& device, const TGifFrame& first, bool globalMap = false,
                   std::optional<int> loops = std::nullopt)
{
    int error = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif)
        return nullptr;
    // Graphic controls and the repeat block belong to GIF89a, and the version goes out with the
    // screen descriptor, so it is set before that.
    EGifSetGifVersion(gif, true);
    std::unique_ptr<ColorMapObject, TMapFree> map(
        globalMap ? GifMakeMapObject(int(first.Colors.size()), first.Colors.data()) : nullptr);
    bool ok = (!globalMap || map)
        && EGifPutScreenDesc(gif, first.Indexed.width(), first.Indexed.height(), BitsFor(first.Colors.size()), 0,
                             map.get())
            != GIF_ERROR;
    if (ok && loops) {
        // The block holds a 1 and then the count, low byte first: 500 repeats are written as 1,
        // 244, 1.
        const GifByteType loop[3] = {1, GifByteType(*loops & 0xFF), GifByteType((*loops >> 8) & 0xFF)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
            && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR
            && EGifPutExtensionBlock(gif, 3, loop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
    }
    if (!ok) {
        // The handle is released here because the caller gets null and has nothing left to close.
        EGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

// Closing writes the GIF's end mark and frees the handle, so the device must still be open, and
// gif must not be used afterwards.
bool End(GifFileType* gif)
{
    int error = 0;
    return EGifCloseFile(gif, &error) != GIF_ERROR;
}

// ---- The animation encoder ----

// A map of 256 entries: the table's colours, black after them.
std::vector<GifColorType> FullMap(const QList<QRgb>& table)
{
    // With 256 entries in the map, every possible index byte has a colour, even when the picture's
    // table is shorter.
    std::vector<GifColorType> colors(256, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colors[size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    return colors;
}

// The graphic control of a frame: its delay and transparent index; a frame
// shown partly transparent is restored to what it covered before the next.
bool PutControl(GifFileType* gif, int transparent, int delay)
{
    // Disposal method 3 sits above the two lowest bits and the transparency flag in bit 0, which
    // makes 13. Without a transparent index the byte is 0.
    const GifByteType packed = GifByteType(transparent >= 0 ? (3 << 2) | 1 : 0);
    // The delay is stored low byte first: 300 becomes 44 and 1. Callers bound it to 65535 so that
    // it fits. An index of -1 is written as 0, which is ignored while the flag is clear.
    GifByteType bytes[4] = {packed, GifByteType(delay & 0xFF), GifByteType(delay >> 8),
                            GifByteType(std::max(transparent, 0))};
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes) != GIF_ERROR;
}

bool PutAnimationFrame(GifFileType* gif, const TGifFrame& frame, bool globalMap)
{
    return PutControl(gif, frame.Transparent, frame.Delay) && PutImage(gif, frame, !globalMap);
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
            GifFileType* gif = Begin(file, frame);
            const bool written = gif && PutFrame(gif, frame);
            // End runs even after a failed frame, because it frees the handle; the earlier failure
            // still comes back through written.
            return gif && End(gif) && written;
        },
        error, sync);
}

struct TGifAnimation::TState {
    TReplacingFile File;
    TGifAnimationOptions Options;
    QSize Size;
    GifFileType* Gif = nullptr;
    // The first frame while it is not known whether it is the only one.
    std::optional<TGifFrame> Held;
    // The first frame's table, for OneMap.
    QList<QRgb> FirstTable;
    bool Failed = false;
    bool Closed = false;

    TState(const QString& fileName, const TGifAnimationOptions& options)
        : File(fileName, TWriteSync::Sync), Options(options)
    {
    }

    bool GlobalMap() const { return Options.OneMap; }
    bool Start(const TGifFrame& first, bool globalMap)
    {
        // Gif stays null when the file cannot be opened or the GIF's start cannot be written, and
        // Close relies on that.
        Failed = !File.Open() || !(Gif = Begin(File.Device(), first, globalMap, Options.Loops));
        return !Failed;
    }
    bool Put(TGifFrame frame);
    // The held frame, now known to be the only one, as the file's map.
    bool PutHeld();
};

bool TGifAnimation::TState::Put(TGifFrame frame)
{
    if (!Gif) {
        // Only the first frame is ever held. When the second arrives Held is set, so the stream is
        // started below.
        if (Options.LoneFrameMapIsGlobal && !Options.OneMap && !Held) {
            Held = std::move(frame);
            return true;
        }
        // The held frame is the file's first, so it sets the screen and goes out before the new
        // one. Holding happens only without OneMap, so here it is written with a map of its own.
        if (!Start(Held ? *Held : frame, GlobalMap()))
            return false;
        if (Held) {
            Failed = !PutAnimationFrame(Gif, *Held, GlobalMap());
            Held.reset();
            if (Failed)
                return false;
        }
    }
    Failed = !PutAnimationFrame(Gif, frame, GlobalMap());
    return !Failed;
}

bool TGifAnimation::TState::PutHeld()
{
    // The map goes out with the screen descriptor, and the frame is then written without one.
    if (!Start(*Held, true))
        return false;
    Failed = !PutAnimationFrame(Gif, *Held, true);
    Held.reset();
    return !Failed;
}

TGifAnimation::TGifAnimation(const QString& fileName, int loops)
    : TGifAnimation(fileName, TGifAnimationOptions{loops, false, false})
{
}

TGifAnimation::TGifAnimation(const QString& fileName, const TGifAnimationOptions& options)
    : m_state(std::make_unique<TState>(fileName, options))
{
    // The file has two bytes for the repeat count, so the value TState copied from the options is
    // replaced by one within 0 to 65535.
    m_state->Options.Loops = qBound(0, options.Loops, 65535);
}

TGifAnimation::~TGifAnimation()
{
    // Gif is still set only when Close was not called. End still writes to the device, so it has
    // to come before Cancel. A frame that is merely held is dropped.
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
    const int width = m_state->Size.width();
    const int height = m_state->Size.height();
    TGifFrame prepared;
    if (m_state->Options.OneMap && !m_state->FirstTable.isEmpty()) {
        // Later frames take the first frame's colours.
        QImage source = frame.convertToFormat(QImage::Format_RGB32);
        if (source.size() != m_state->Size)
            source = source.copy(0, 0, width, height);
        // Without dithering, each pixel takes the nearest colour of the first table. Colors stays
        // empty, since with OneMap no frame writes a map of its own.
        prepared.Indexed = source.convertToFormat(QImage::Format_Indexed8, m_state->FirstTable,
                                                  Qt::ThresholdDither | Qt::AvoidDither);
    } else {
        prepared = PrepareFrame(frame, width, height, transparent);
        if (m_state->Options.OneMap) {
            // PrepareFrame leaves the transparent colour out of the image's own table, so it is
            // appended here to keep these indices in step with the file's map.
            m_state->FirstTable = prepared.Indexed.colorTable();
            if (prepared.Transparent >= 0)
                m_state->FirstTable.append(*transparent | 0xFF000000u);
        }
    }
    prepared.Delay = qBound(0, delayCentiseconds, 65535);
    return m_state->Put(std::move(prepared));
}

bool TGifAnimation::AddIndexedFrame(const QImage& indexed, int delayCentiseconds, int transparentIndex)
{
    if (indexed.isNull() || indexed.format() != QImage::Format_Indexed8 || m_state->Closed || m_state->Failed)
        return false;
    if (m_state->Size.isEmpty())
        m_state->Size = indexed.size();
    TGifFrame frame;
    // Where the frame is larger than the picture, copy fills the rest with index 0.
    frame.Indexed = indexed.size() == m_state->Size
        ? indexed
        : indexed.copy(0, 0, m_state->Size.width(), m_state->Size.height());
    frame.Colors = FullMap(indexed.colorTable());
    frame.Transparent = transparentIndex >= 0 && transparentIndex < 256 ? transparentIndex : -1;
    frame.Delay = qBound(0, delayCentiseconds, 65535);
    return m_state->Put(std::move(frame));
}

bool TGifAnimation::Close(QString* error)
{
    // A second call does nothing more and repeats the first result.
    if (m_state->Closed)
        return !m_state->Failed;
    m_state->Closed = true;
    if (m_state->Held && !m_state->Failed)
        m_state->PutHeld();
    // Without Gif either no frame was added, which counts as success and creates no file, or the
    // start failed.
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
    // The end mark must reach the device before Commit. Gif is then cleared so that the destructor
    // does not close it again.
    const bool ended = End(m_state->Gif);
    m_state->Gif = nullptr;
    if (m_state->Failed || !ended)
        m_state->File.Fail(QStringLiteral("The GIF writer failed"));
    m_state->Failed = !m_state->File.Commit();
    if (m_state->Failed && error)
        *error = m_state->File.Error();
    return !m_state->Failed;
}
