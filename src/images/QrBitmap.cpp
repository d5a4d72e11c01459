#include "images/QrBitmap.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

bool IsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

struct TQrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// Beyond this many light modules around a symbol the picture only grows.
constexpr int kMaxQuietZone = 1000;

} // namespace

TQrBitmap MakeQrBitmap(const QString& text, int quietZone, TColor foreground, TColor background)
{
    TQrBitmap result;
    if (text.isEmpty())
        return result;
    const QByteArray bytes = IsLatin1(text) ? text.toLatin1() : text.toUtf8();
    // Version 0 lets the encoder take the smallest version; level L is the
    // lowest error correction and so the smallest symbol for a text.
    const std::unique_ptr<QRcode, TQrCodeFree> code(QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_L));
    if (!code) {
        result.Status = TQrStatus::TooLong;
        return result;
    }
    const int quiet = std::clamp(quietZone, 0, kMaxQuietZone);
    const int modules = code->width;
    const int size = modules + 2 * quiet;
    const QRgb dark = ToQColor(foreground).rgb();
    const QRgb light = ToQColor(background).rgb();
    result.Image = QImage(size, size, QImage::Format_RGB32);
    result.Image.fill(light);
    // The data runs row by row from the top: the module of column x and row
    // y is data[y * width + x], dark when its lowest bit is set.
    for (int y = 0; y < modules; ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.Image.scanLine(y + quiet)) + quiet;
        const unsigned char* data = code->data + size_t(y) * size_t(modules);
        for (int x = 0; x < modules; ++x)
            row[x] = (data[x] & 1) ? dark : light;
    }
    result.Status = TQrStatus::Made;
    return result;
}
