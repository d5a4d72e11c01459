// The store's form of an opaque card that a PDF will show: the rows the PDF
// writes for it (PngRowStream) behind the store's header, so that the card
// is packed once, as the PDF needs it, and the PDF copies it unchanged.
// Read back by inflating the rows and undoing their filters.
#include "store/CardFormat.h"

#include "platform/PngFile.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <vector>

namespace CardFormat {

bool DecodePdfRows(QImage& card, const QByteArray& bytes, qsizetype start)
{
    const int width = card.width();
    const int height = card.height();
    const size_t rowBytes = 3 * size_t(width);
    const size_t line = 1 + rowBytes;
    const size_t size = line * size_t(height);
    if (card.format() != QImage::Format_RGB32 || start > bytes.size()
        || size_t(bytes.size() - start) > std::numeric_limits<uInt>::max() || size > std::numeric_limits<uInt>::max())
        return false;
    quint8* rows = Scratch(kFrameScratch, size).data();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + start));
    stream.avail_in = uInt(bytes.size() - start);
    stream.next_out = rows;
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return false;
    for (int y = 0; y < height; ++y) {
        quint8* row = rows + line * size_t(y) + 1;
        if (!PngUnfilterRow(row[-1], row, y > 0 ? row - line : nullptr, rowBytes, 3))
            return false;
        auto* out = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 0; x < width; ++x, row += 3)
            out[x] = qRgb(row[0], row[1], row[2]);
    }
    return true;
}

} // namespace CardFormat

namespace CardCodec {

QByteArray EncodePdfRows(const QImage& card)
{
    if (card.format() != QImage::Format_ARGB32_Premultiplied && card.format() != QImage::Format_RGB32)
        return QByteArray();
    std::vector<uchar> stream;
    if (!PngRowStream(card, stream))
        return QByteArray();
    const QByteArray header = CardFormat::Header(card, CardFormat::KindPdfRows, QImage::Format_RGB32);
    // Exactly the size needed: the store keeps thousands of these.
    QByteArray out;
    out.reserve(header.size() + qsizetype(stream.size()));
    out.append(header);
    out.append(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    return out;
}

QByteArrayView PdfRows(const QByteArray& bytes)
{
    if (bytes.size() <= CardFormat::kHeaderSize || std::memcmp(bytes.constData(), CardFormat::kMagic, 4) != 0
        || quint8(bytes[4]) != CardFormat::KindPdfRows || StoredFormat(bytes) != QImage::Format_RGB32
        || CardFormat::GetInt(bytes, 24) != 0)
        return QByteArrayView();
    return QByteArrayView(bytes).sliced(CardFormat::kHeaderSize);
}

} // namespace CardCodec
