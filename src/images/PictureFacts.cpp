/*
 * Tells a picture's type, resolution and orientation from its raw bytes. The type comes from fixed
 * signatures. The resolution is sought in the format's own header first and then in the EXIF tags,
 * which also give the orientation; both reach those tags through ExifBlock and TTiffReader.
 * Offsets and lengths found in the data are checked against the bytes present before they are
 * followed, so cut-off data gives a default result.
 */
#include "images/PictureFacts.h"

#include "toolkit/NumberText.h"

#include <QtEndian>

#include <optional>

namespace {

constexpr double kInchesPerMetre = 39.370079;

// The length is passed because some signatures hold zero bytes, where a plain C string would end.
// Data that is too short is no match.
bool StartsWith(const QByteArray& bytes, qsizetype at, const char* text, qsizetype length)
{
    return bytes.size() >= at + length && bytes.mid(at, length) == QByteArray(text, length);
}

// Through quint8 because char may be signed: 0xFF would otherwise widen to 0xFFFFFFFF and spoil
// comparisons and shifts. The caller makes sure that at is in range.
quint32 Byte(const QByteArray& bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

// The TIFF structure of IFD0: its byte order and the tags read from it.
class TTiffReader {
public:
    explicit TTiffReader(QByteArray block) : m_block(std::move(block))
    {
        if (StartsWith(m_block, 0, "II*\0", 4))
            m_little = true;
        else if (!StartsWith(m_block, 0, "MM\0*", 4))
            return;
        // The header takes 8 bytes: the 4 compared above and the offset of IFD0, which Find reads
        // at 4.
        m_valid = m_block.size() >= 8;
    }
    bool Valid() const { return m_valid; }

    // The entry of tag in IFD0: its type, count and value field offset.
    struct TEntry {
        int Type = 0;
        quint32 Count = 0;
        qsizetype ValueAt = 0;
    };
    std::optional<TEntry> Find(int tag) const
    {
        if (!m_valid)
            return std::nullopt;
        const std::optional<quint32> ifd = U32(4);
        if (!ifd)
            return std::nullopt;
        const std::optional<quint32> count = U16(*ifd);
        if (!count)
            return std::nullopt;
        for (quint32 i = 0; i < *count; ++i) {
            // A 2-byte count comes before the 12-byte entries: with IFD0 at 8, entry 1 starts at 8
            // + 2 + 12 = 22 and its value field at 30.
            const qsizetype at = qsizetype(*ifd) + 2 + qsizetype(i) * 12;
            const std::optional<quint32> id = U16(at);
            // When the entry's last 4 bytes can be read, so can the rest: the unchecked
            // dereferences below and in PictureExifOrientation rely on this test.
            if (!id || !U32(at + 8))
                return std::nullopt;
            if (int(*id) == tag)
                return TEntry{int(*U16(at + 2)), *U32(at + 4), at + 8};
        }
        return std::nullopt;
    }
    std::optional<quint32> U16(qsizetype at) const
    {
        if (at < 0 || at + 2 > m_block.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_block.constData()) + at;
        return m_little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    std::optional<quint32> U32(qsizetype at) const
    {
        if (at < 0 || at + 4 > m_block.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_block.constData()) + at;
        return m_little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }

private:
    QByteArray m_block;
    bool m_little = false;
    bool m_valid = false;
};

// The APP segments of a JPEG before its image data, one at a time.
template <class Visit>
void ForEachJpegSegment(const QByteArray& bytes, Visit visit)
{
    if (!StartsWith(bytes, 0, "\xFF\xD8", 2))
        return;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && Byte(bytes, at) == 0xFF) {
        const int marker = int(Byte(bytes, at + 1));
        // Compressed data without segment lengths follows the start of scan (0xDA), so the walk
        // cannot go on past it.
        if (marker == 0xDA || marker == 0xD9)
            return;
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of data and a
        // step of 18.
        const qsizetype length = qsizetype(Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3));
        if (length < 2 || at + 2 + length > bytes.size())
            return;
        if (visit(marker, bytes.mid(at + 4, length - 2)))
            return;
        at += 2 + length;
    }
}

// The TIFF structure of a JPEG's "Exif" segment, or the TIFF file itself.
QByteArray ExifBlock(const QByteArray& bytes)
{
    if (StartsWith(bytes, 0, "II*\0", 4) || StartsWith(bytes, 0, "MM\0*", 4))
        return bytes;
    QByteArray block;
    ForEachJpegSegment(bytes, [&](int marker, const QByteArray& data) {
        if (marker == 0xE1 && StartsWith(data, 0, "Exif\0\0", 6)) {
            // Offsets in the TIFF structure count from its byte order mark, so the 6 bytes before
            // it must go.
            block = data.mid(6);
            return true;
        }
        return false;
    });
    return block;
}

int ExifXResolution(const QByteArray& bytes)
{
    const TTiffReader tiff(ExifBlock(bytes));
    const std::optional<TTiffReader::TEntry> entry = tiff.Find(0x011A);
    // Type 5 is a fraction of two 32-bit numbers, too large for the value field, which holds its
    // offset instead: 720000 / 10000 gives 72.
    if (!entry || entry->Type != 5)
        return 0;
    const std::optional<quint32> offset = tiff.U32(entry->ValueAt);
    if (!offset)
        return 0;
    const std::optional<quint32> numerator = tiff.U32(qsizetype(*offset));
    const std::optional<quint32> denominator = tiff.U32(qsizetype(*offset) + 4);
    if (!numerator || !denominator || *denominator == 0)
        return 0;
    return RoundHalfEvenInt(double(*numerator) / double(*denominator));
}

int JfifDpi(const QByteArray& bytes)
{
    int dpi = 0;
    ForEachJpegSegment(bytes, [&](int marker, const QByteArray& data) {
        if (marker != 0xE0 || !StartsWith(data, 0, "JFIF\0", 5) || data.size() < 12)
            return false;
        const int units = int(Byte(data, 7));
        const int density = int(Byte(data, 8) << 8 | Byte(data, 9));
        // Units 1 is per inch and 2 per centimetre: 118 gives 299.72, so 300. Units 0 gives only
        // an aspect ratio; dpi stays 0 and PictureDpiOfBytes turns to EXIF.
        if (units == 1)
            dpi = density;
        else if (units == 2)
            dpi = RoundHalfEvenInt(density * 2.54);
        return true;
    });
    return dpi;
}

int PngDpi(const QByteArray& bytes)
{
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        const quint32 length = qFromBigEndian<quint32>(p);
        const QByteArray type = bytes.mid(at + 4, 4);
        // The pHYs chunk has to come before IDAT, so the search ends there. The 12 bytes are the
        // chunk's length, type and checksum around its data.
        if (type == "IDAT" || type == "IEND" || qint64(length) > bytes.size() - at - 12)
            return 0;
        if (type == "pHYs" && length >= 9) {
            const quint32 perUnit = qFromBigEndian<quint32>(p + 8);
            // Unit 1 is the metre: 11811 / 39.370079 is 299.9994, so 300. Any other unit gives no
            // resolution.
            return Byte(bytes, at + 16) == 1 ? RoundHalfEvenInt(perUnit / kInchesPerMetre) : 0;
        }
        at += 12 + qsizetype(length);
    }
    return 0;
}

int BmpDpi(const QByteArray& bytes)
{
    if (!StartsWith(bytes, 0, "BM", 2) || bytes.size() < 42)
        return 0;
    const qint32 perMetre = qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData()) + 38);
    return perMetre > 0 ? RoundHalfEvenInt(perMetre / kInchesPerMetre) : 0;
}

} // namespace

QString PictureTypeOfBytes(const QByteArray& head)
{
    if (StartsWith(head, 0, "II*\0", 4) || StartsWith(head, 0, "MM\0*", 4))
        return QStringLiteral(".tif");
    if (StartsWith(head, 0, "RIFF", 4) && StartsWith(head, 8, "WEBP", 4))
        return QStringLiteral(".webp");
    if (StartsWith(head, 0, "BM", 2))
        return QStringLiteral(".bmp");
    if (StartsWith(head, 0, "\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral(".png");
    if (StartsWith(head, 0, "\xFF\xD8\xFF", 3))
        return QStringLiteral(".jpg");
    if (StartsWith(head, 0, "GIF8", 4))
        return QStringLiteral(".gif");
    return QString();
}

bool PictureExtMatches(const QString& extension, const QString& expected)
{
    if (extension == expected)
        return true;
    if (expected == QLatin1String(".jpg"))
        return extension == QLatin1String(".jpeg");
    if (expected == QLatin1String(".tif"))
        return extension == QLatin1String(".tiff");
    return false;
}

int PictureDpiOfBytes(const QByteArray& bytes, const QString& type)
{
    int dpi = 0;
    if (type == QLatin1String(".bmp"))
        dpi = BmpDpi(bytes);
    else if (type == QLatin1String(".png"))
        dpi = PngDpi(bytes);
    else if (type == QLatin1String(".jpg") || type == QLatin1String(".jpeg"))
        dpi = JfifDpi(bytes);
    return dpi > 0 ? dpi : ExifXResolution(bytes);
}

bool PictureExifOrientation(const QByteArray& bytes, TExifOrientation& orientation)
{
    const TTiffReader tiff(ExifBlock(bytes));
    // On false the caller's orientation is left as it was; beyond this point it is reset, and the
    // result is true even without a usable tag.
    if (!tiff.Valid())
        return false;
    orientation = TExifOrientation();
    const std::optional<TTiffReader::TEntry> entry = tiff.Find(0x0112);
    if (!entry || entry->Type != 3)
        return true;
    // Type 3 is a 16-bit number, stored in the first two bytes of the value field in either byte
    // order.
    switch (*tiff.U16(entry->ValueAt)) {
    case 2: orientation.MirrorH = true; break;
    case 3: orientation.Angle = 180; break;
    case 4: orientation.MirrorV = true; break;
    case 5: orientation = {90, true, false}; break;
    case 6: orientation.Angle = 90; break;
    case 7: orientation = {270, true, false}; break;
    case 8: orientation.Angle = 270; break;
    default: break;
    }
    return true;
}
