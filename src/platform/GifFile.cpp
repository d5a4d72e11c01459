#include "platform/GifFile.h"

#include <QSaveFile>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace {

int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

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

bool encode(const QImage& indexed, QIODevice& device)
{
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&device, writeToDevice, &error));
    if (!gif)
        return false;
    std::vector<GifColorType> colors(256);
    const QList<QRgb> table = indexed.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colors[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(256, colors.data()));
    if (!map)
        return false;
    const int width = indexed.width();
    const int height = indexed.height();
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR)
        return false;
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < height; ++y) {
        // giflib takes the row as writable memory but does not change it.
        auto* row = const_cast<GifByteType*>(indexed.constScanLine(y));
        if (EGifPutLine(gif.get(), row, width) == GIF_ERROR)
            return false;
    }
    GifFileType* raw = gif.release();
    return EGifCloseFile(raw, &error) != GIF_ERROR;
}

} // namespace

bool WriteGif(const QImage& image, const QString& fileName)
{
    if (image.isNull())
        return false;
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!encode(indexed, file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
