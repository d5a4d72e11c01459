#include "output/AnimatedGif.h"

#include "deck/TDeck.h"
#include "output/TPageReport.h"
#include "platform/IniAccess.h"
#include "shell/THost.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/ValueChecks.h"

#include "toolkit/ReplacingFile.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using TColorMap = std::unique_ptr<ColorMapObject, MapFreer>;

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    return int(static_cast<QIODevice*>(gif->UserData)->write(reinterpret_cast<const char*>(data), length));
}

TColorMap MakeMap(const QList<QRgb>& table)
{
    std::vector<GifColorType> colors(256);
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colors[size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    return TColorMap(GifMakeMapObject(256, colors.data()));
}

// The index of exactly that colour in the frame's table; -1 when absent.
int IndexOf(const QImage& frame, QRgb colour)
{
    const QList<QRgb> table = frame.colorTable();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if ((table[i] & 0xFFFFFFu) == (colour & 0xFFFFFFu))
            return int(i);
    }
    return -1;
}

bool PutExtension(GifFileType* gif, int code, const std::vector<GifByteType>& bytes)
{
    return EGifPutExtension(gif, code, int(bytes.size()), bytes.data()) != GIF_ERROR;
}

bool Encode(const std::vector<QImage>& frames, QIODevice& device, const TAnimatedGifOptions& options, QRgb transparent)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&device, WriteToDevice, &error));
    if (!gif)
        return false;
    EGifSetGifVersion(gif.get(), true);
    const bool global = options.SinglePalette || (options.Packed && frames.size() == 1);
    TColorMap globalMap = global ? MakeMap(frames.front().colorTable()) : TColorMap();
    const int width = frames.front().width();
    const int height = frames.front().height();
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, globalMap.get()) == GIF_ERROR)
        return false;
    // Looping for ever.
    const std::vector<GifByteType> netscape = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(gif.get(), int(netscape.size()), netscape.data()) == GIF_ERROR)
        return false;
    const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        return false;
    const int delay = qBound(0, options.DelayMs / 10, 65535);
    for (const QImage& frame : frames) {
        const int index = options.Transparent ? IndexOf(frame, transparent) : -1;
        // Graphic control: disposal "restore to previous" with a transparent colour.
        const GifByteType packed = GifByteType(index >= 0 ? (3 << 2) | 1 : 0);
        if (!PutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE,
                          {packed, GifByteType(delay & 0xFF), GifByteType(delay >> 8), GifByteType(qMax(index, 0))}))
            return false;
        TColorMap localMap = global ? TColorMap() : MakeMap(frame.colorTable());
        if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, localMap.get()) == GIF_ERROR)
            return false;
        for (int y = 0; y < height; ++y) {
            // giflib takes the row as writable memory but does not change it.
            auto* row = const_cast<GifByteType*>(frame.constScanLine(y));
            if (EGifPutLine(gif.get(), row, width) == GIF_ERROR)
                return false;
        }
    }
    return EGifCloseFile(gif.release(), &error) != GIF_ERROR;
}

} // namespace

bool SaveAnimatedGif(TDeck& deck, const QString& fileName, const TAnimatedGifOptions& options, QString* error)
{
    const Qt::ImageConversionFlags exact = Qt::ThresholdDither | Qt::AvoidDither;
    std::vector<QImage> frames;
    QList<QRgb> sharedTable;
    QSize size;
    for (const int num : TPageReport::StoredCards(deck)) {
        deck.Host().ProcessEvents();
        if (num < deck.Run.RangeStart() || num > deck.Run.RangeEnd())
            continue;
        QImage card = deck.CardStore.Card(num);
        if (card.isNull())
            continue;
        if (size.isEmpty())
            size = card.size();
        // Every frame takes the size of the first.
        if (card.size() != size)
            card = card.copy(QRect(QPoint(0, 0), size));
        card = card.convertToFormat(QImage::Format_RGB32);
        QImage frame = options.SinglePalette && !sharedTable.isEmpty()
            ? card.convertToFormat(QImage::Format_Indexed8, sharedTable, exact)
            : card.convertToFormat(QImage::Format_Indexed8, exact);
        if (options.SinglePalette && sharedTable.isEmpty())
            sharedTable = frame.colorTable();
        frames.push_back(frame);
    }
    if (frames.empty()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No card to write"));
        return false;
    }
    const QString colourText = options.TransparentColor.trimmed();
    const QRgb transparent = IsColorText(colourText) ? ToQColor(HexToColor(colourText)).rgb() : qRgb(255, 255, 255);
    return WriteFileReplacing(
        fileName, [&](QIODevice& file, QString*) { return Encode(frames, file, options, transparent); }, error);
}

TAnimatedGifOptions StoredAnimatedGifOptions()
{
    const QString main = QStringLiteral("main");
    TAnimatedGifOptions options;
    options.DelayMs = IniReadInt(main, QStringLiteral("output_gifmsec"), 1000);
    options.Transparent = IniReadBool(main, QStringLiteral("output_giftrans"), false);
    options.TransparentColor = IniReadStr(main, QStringLiteral("output_giftranscolor"), QStringLiteral("#FFFFFF"));
    options.Packed = IniReadBool(main, QStringLiteral("output_gifpack"), false);
    options.SinglePalette = IniReadBool(main, QStringLiteral("output_gifoptimized"), false);
    return options;
}

void StoreAnimatedGifOptions(const TAnimatedGifOptions& options)
{
    const QString main = QStringLiteral("main");
    IniWriteInt(main, QStringLiteral("output_gifmsec"), options.DelayMs);
    IniWriteBool(main, QStringLiteral("output_giftrans"), options.Transparent);
    IniWriteStr(main, QStringLiteral("output_giftranscolor"), options.TransparentColor);
    IniWriteBool(main, QStringLiteral("output_gifpack"), options.Packed);
    IniWriteBool(main, QStringLiteral("output_gifoptimized"), options.SinglePalette);
}
