// The store's form of a card picture: which form bytes are in, and the
// encoder, the decoder or the reader of earlier forms for them.
#include "store/CardCodec.h"

#include "platform/BitmapLimits.h"
#include "store/CardFormat.h"

#include <cstring>

namespace CardCodec {

using namespace CardFormat;

QByteArray Encode(const QImage& card)
{
    if (card.isNull())
        return QByteArray();
    // Four-byte pixels go to the pixel coder and other formats are packed as raw rows. Decode
    // refuses a header whose kind and format break this pairing.
    if (IsFourBytePixel(card.format()))
        return EncodePixels(card, false);
    return EncodeRaw(card);
}

QByteArray EncodeOpaque(const QImage& card)
{
    if (card.format() != QImage::Format_ARGB32_Premultiplied && card.format() != QImage::Format_RGB32)
        return QByteArray();
    return EncodePixels(card, true);
}

void UseVectors(TVectors widest)
{
    SetWidestVectors(widest);
}

bool IsEncoded(const QByteArray& bytes)
{
    // The length is tested first, so the four-byte comparisons, and the header fields callers read
    // after a true result, lie within the array.
    return bytes.size() >= kHeaderSize
           && (std::memcmp(bytes.constData(), kMagic, 4) == 0 || std::memcmp(bytes.constData(), kEarlierMagic, 4) == 0
               || std::memcmp(bytes.constData(), kPreviousMagic, 4) == 0);
}

QImage::Format StoredFormat(const QByteArray& bytes)
{
    if (!IsEncoded(bytes))
        return QImage::Format_Invalid;
    // Checked as a number first: a byte past the formats is no format.
    const int number = quint8(bytes[5]);
    return number > QImage::Format_Invalid && number < QImage::NImageFormats ? QImage::Format(number)
                                                                               : QImage::Format_Invalid;
}

QSize StoredSize(const QByteArray& bytes)
{
    if (StoredFormat(bytes) == QImage::Format_Invalid)
        return QSize();
    const int width = int(GetInt(bytes, 8));
    const int height = int(GetInt(bytes, 12));
    // A stored value above the range of int turns negative in the cast and is refused here
    // together with 0.
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

QImage Decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    if (!IsEncoded(bytes))
        return QImage::fromData(bytes);
    const bool previous = std::memcmp(bytes.constData(), kPreviousMagic, 4) == 0;
    const auto kind = TKind(quint8(bytes[4]));
    const auto format = StoredFormat(bytes);
    const int width = int(GetInt(bytes, 8));
    const int height = int(GetInt(bytes, 12));
    const quint32 colors = GetInt(bytes, 24);
    // The colour count is capated at 256 before it is multiplied, so the table takes at most 1024
    // bytes and 4 * colors cannot overflow.
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid
        || colors > 256 || bytes.size() < kHeaderSize + qsizetype(4 * colors))
        return QImage();
    const bool pdfRows = kind == KindPdfRows && std::memcmp(bytes.constData(), kMagic, 4) == 0
        && format == QImage::Format_RGB32 && colors == 0;
    // Refuses a kind that does not suit the format: raw rows with four-byte pixels (true == true),
    // or coded pixels with, say, an 8-bit indexed format (false == false).
    if (!pdfRows && ((kind == KindRaw) == IsFourBytePixel(format) || kind > KindColor))
        return QImage();
    // Tested before the image is allocated, so a damaged header cannot ask for a huge picture.
    if (BitmapTooLarge(width, height))
        return QImage();
    QImage card(width, height, format);
    if (card.isNull())
        return QImage();
    card.setDotsPerMeterX(int(GetInt(bytes, 16)));
    card.setDotsPerMeterY(int(GetInt(bytes, 20)));
    if (colors) {
        QList<QRgb> table(colors);
        for (quint32 i = 0; i < colors; ++i)
            table[i] = GetInt(bytes, int(kHeaderSize + 4 * i));
        card.setColorTable(table);
    }

    const qsizetype start = kHeaderSize + 4 * qsizetype(colors);
    if (pdfRows)
        return DecodePdfRows(card, bytes, start) ? card : QImage();
    if (kind == KindRaw) {
        const int rowBytes = RowBytes(card);
        std::vector<quint8>& data = Scratch(kFrameScratch, 0);
        // The unpacked length must be exactly rowBytes * height, because the loop below copies
        // that many bytes without further checks.
        if (!Decompress(bytes.constData() + start, size_t(bytes.size() - start),
                        qulonglong(rowBytes) * qulonglong(height), data)
            || data.size() != size_t(rowBytes) * size_t(height))
            return QImage();
        // The unpacked rows lie rowBytes apart, while scanLine finds each row by the image's own
        // stride.
        for (int y = 0; y < height; ++y)
            std::memcpy(card.scanLine(y), data.data() + size_t(y) * size_t(rowBytes), size_t(rowBytes));
        return card;
    }
    const bool earlier = std::memcmp(bytes.constData(), kEarlierMagic, 4) == 0;
    // The previous form has a reader of its own; the earlier one shares DecodePixels, told apart
    // by the flag. A failure may leave some rows filled, so the whole card is dropped.
    if (!(previous ? DecodePreviousPixels(card, bytes, start) : DecodePixels(card, bytes, start, earlier)))
        return QImage();
    return card;
}

} // namespace CardCodec
