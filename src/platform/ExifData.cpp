/*
 * Finds the TIFF structure inside JPEG or TIFF bytes, reads resolution and orientation from its
 * first directory, and writes a new resolution into a JPEG. The readers get the structure from
 * ExifTiffBlock and look up tags through TTiffView, which handles both byte orders and answers 0
 * for a read beyond the end. Writing goes through JpegWithExifDpi: FindExif locates the segment,
 * SetResolution changes a copy of its structure or NewResolutionBlock makes one, and the result is
 * put back as a whole segment with a new length. The functions that take a file name add just the
 * loading and saving, and nothing is kept between calls.
 */
#include "platform/ExifData.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>

#include <climits>
#include <map>

namespace {

// Tag numbers, then field types, of the TIFF format. A directory entry has 12 bytes: tag at 0,
// type at 2, count at 4, and at 8 either the value itself, when it fits in four bytes, or its
// offset in the structure.
constexpr quint16 kOrientation = 274;
constexpr quint16 kXResolution = 282;
constexpr quint16 kYResolution = 283;
constexpr quint16 kResolutionUnit = 296;
constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;
constexpr quint16 kRational = 5;
// Far more entries than a real directory has: a damaged count stops.
constexpr int kMaxEntries = 1000;

// A file that cannot be opened gives empty bytes, which IsJpeg then refuses, so WriteExifDpi
// reports both cases with the same text.
QByteArray ReadWhole(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsTiff(const QByteArray& file)
{
    // Both marks hold a zero byte, so the length 4 must be given: taken as plain C strings they
    // would end after "II*" and "MM".
    return file.startsWith(QByteArray("II*\0", 4)) || file.startsWith(QByteArray("MM\0*", 4));
}

bool IsJpeg(const QByteArray& file)
{
    // The casts matter where char is signed: 0xFF would otherwise read as -1 and not compare
    // equal.
    return file.size() >= 4 && uchar(file[0]) == 0xFF && uchar(file[1]) == 0xD8;
}

// The whole file when it is one that can hold EXIF data (a JPEG or a
// TIFF); nothing is read of the others.
QByteArray ReadIfExifFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // peek leaves the read position at the start, so readAll still returns these four bytes too.
    const QByteArray head = file.peek(4);
    return IsTiff(head) || IsJpeg(head) ? file.readAll() : QByteArray();
}

// A TIFF structure in either byte order.
class TTiffView {
public:
    // Without a valid header the view stays invalid. Callers test Valid() before they look for
    // entries.
    explicit TTiffView(const QByteArray& block) : m_block(block)
    {
        // The header takes 8 bytes: the byte-order mark and the offset of the first directory.
        if (block.size() < 8)
            return;
        if (block.startsWith(QByteArray("II*\0", 4))) {
            m_little = true;
        } else if (block.startsWith(QByteArray("MM\0*", 4))) {
            m_little = false;
        } else {
            return;
        }
        m_valid = true;
    }

    bool Valid() const { return m_valid; }
    bool Little() const { return m_little; }

    // Offsets in the file are 32 bits wide, so the sum in 64 bits cannot wrap round and let a
    // damaged offset through.
    bool Fits(qint64 at, qint64 size) const { return at >= 0 && size >= 0 && at + size <= m_block.size(); }

    // Beyond the end the result is 0, which looks like a stored 0; where the difference matters
    // the caller asks Fits as well.
    quint16 U16(qint64 at) const
    {
        if (!Fits(at, 2))
            return 0;
        const auto a = uchar(m_block[at]);
        const auto b = uchar(m_block[at + 1]);
        // The bytes 12 01 (hex) read as 0x0112 = 274 in little-endian order and as 0x1201 in
        // big-endian order.
        return m_little ? quint16(a | b << 8) : quint16(a << 8 | b);
    }

    quint32 U32(qint64 at) const
    {
        if (!Fits(at, 4))
            return 0;
        // Each half is already put in order by U16; what is left is which half comes first, the
        // low one in little-endian files.
        return m_little ? quint32(U16(at)) | quint32(U16(at + 2)) << 16 : quint32(U16(at)) << 16 | U16(at + 2);
    }

    quint32 FirstDirectory() const { return U32(4); }

    // The entry's offset in the block, or -1.
    qint64 FindEntry(quint16 tag) const
    {
        // The search is linear and does not count on the entries being sorted; of duplicate tags
        // the first is found.
        const qint64 directory = FirstDirectory();
        const int count = U16(directory);
        if (!Fits(directory, 2) || count > kMaxEntries)
            return -1;
        for (int i = 0; i < count; ++i) {
            // The entries follow the two-byte count: with the directory at 8, entry 0 lies at 10
            // and entry 2 at 34.
            const qint64 entry = directory + 2 + 12 * qint64(i);
            if (!Fits(entry, 12))
                return -1;
            if (U16(entry) == tag)
                return entry;
        }
        return -1;
    }

private:
    // A reference, not a copy: the block must outlive the view, so callers keep it in a named
    // variable instead of passing a temporary.
    const QByteArray& m_block;
    bool m_little = true;
    bool m_valid = false;
};

// Where a JPEG's EXIF segment lies: the offset of its TIFF structure and its
// length; length 0 when there is none.
struct TExifPlace {
    qint64 SegmentStart = 0; // the 0xFF of its APP1 marker
    qint64 TiffStart = 0;
    qint64 TiffLength = 0;
};

// Walks the JPEG segments from the one after the two-byte start marker until it meets the EXIF
// segment, the image data, or something that is not a well-formed segment.
TExifPlace FindExif(const QByteArray& file)
{
    TExifPlace place;
    qint64 at = 2;
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF) {
        const int marker = uchar(file[at + 1]);
        if (marker == 0xDA || marker == 0xD9) // start of scan, end of image
            break;
        // JPEG lengths are big-endian whatever the order of the TIFF structure inside. The length
        // counts its own two bytes but not the marker, so the next segment is at + 2 + length.
        const qint64 length = qint64(uchar(file[at + 2])) << 8 | uchar(file[at + 3]);
        if (length < 2 || at + 2 + length > file.size())
            break;
        // Other data can use the same marker, so the name is checked too. Length 8 is the two
        // length bytes plus the six of the name; a segment of just that size yields TiffLength 0,
        // the same as no EXIF data.
        if (marker == 0xE1 && length >= 8 && file.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            place.SegmentStart = at;
            // Skips marker (2), length (2) and name (6). Offsets within the structure count from
            // here, not from the start of the file.
            place.TiffStart = at + 10;
            place.TiffLength = length - 8;
            return place;
        }
        at += 2 + length;
    }
    return place;
}

// The range is not checked here: callers pass offsets tested with Fits or lying in a block they
// sized themselves.
void Put16(QByteArray& block, qint64 at, quint16 value, bool little)
{
    block[at] = char(little ? value & 0xFF : value >> 8);
    block[at + 1] = char(little ? value >> 8 : value & 0xFF);
}

void Put32(QByteArray& block, qint64 at, quint32 value, bool little)
{
    // The value 8 becomes 08 00 00 00 in little-endian order and 00 00 00 08 in big-endian order.
    Put16(block, at + (little ? 0 : 2), quint16(value & 0xFFFF), little);
    Put16(block, at + (little ? 2 : 0), quint16(value >> 16), little);
}

// A little-endian TIFF structure holding only the resolution.
QByteArray NewResolutionBlock(int xDpi, int yDpi)
{
    // Header 8, entry count 2, three entries 36, offset of the next directory 4, two rationals 16:
    // 66 bytes. The next-directory offset at 46 stays 0 from the fill, which means that no
    // directory follows.
    QByteArray block(8 + 2 + 3 * 12 + 4 + 16, '\0');
    block.replace(0, 4, QByteArray("II*\0", 4));
    Put32(block, 4, 8, true);
    Put16(block, 8, 3, true);
    // 50, so the x rational lies at 50 and the y rational at 58.
    const qint64 values = 8 + 2 + 3 * 12 + 4;
    // In ascending order of tag, as TIFF requires of a directory.
    const struct {
        quint16 Tag;
        quint16 Type;
        quint32 Value;
    } entries[] = {{kXResolution, kRational, quint32(values)},
                   {kYResolution, kRational, quint32(values + 8)},
                   {kResolutionUnit, kShort, 2}};
    for (int i = 0; i < 3; ++i) {
        const qint64 entry = 10 + 12 * i;
        Put16(block, entry, entries[i].Tag, true);
        Put16(block, entry + 2, entries[i].Type, true);
        Put32(block, entry + 4, 1, true);
        // A SHORT belongs in the first two bytes of the four-byte field. Put32 places the unit 2
        // there because this block is little-endian; in a big-endian one it would land in the last
        // two.
        Put32(block, entry + 8, entries[i].Value, true);
    }
    Put32(block, values, quint32(xDpi), true);
    Put32(block, values + 4, 1, true);
    Put32(block, values + 8, quint32(yDpi), true);
    Put32(block, values + 12, 1, true);
    return block;
}

// The resolution written into an existing structure: in place when its
// tags are there, otherwise IFD0 is copied to the end with the tags added
// (everything else keeps its place, so every offset stays right).
bool SetResolution(QByteArray& block, int xDpi, int yDpi)
{
    const TTiffView view(block);
    if (!view.Valid())
        return false;
    const bool little = view.Little();
    const qint64 xEntry = view.FindEntry(kXResolution);
    const qint64 yEntry = view.FindEntry(kYResolution);
    const qint64 unitEntry = view.FindEntry(kResolutionUnit);
    // The offset of an entry's rational, or -1 when the entry is missing, has another type or
    // count, or points outside the block; -1 leads to the rebuilding below.
    const auto rationalAt = [&](qint64 entry) -> qint64 {
        if (entry < 0 || view.U16(entry + 2) != kRational || view.U32(entry + 4) != 1)
            return -1;
        const qint64 at = view.U32(entry + 8);
        return view.Fits(at, 8) ? at : -1;
    };
    const qint64 xAt = rationalAt(xEntry);
    const qint64 yAt = rationalAt(yEntry);
    // All three tags must be usable, or none is changed in place. The block keeps its size here.
    if (xAt >= 0 && yAt >= 0 && unitEntry >= 0 && view.U16(unitEntry + 2) == kShort) {
        Put32(block, xAt, quint32(xDpi), little);
        Put32(block, xAt + 4, 1, little);
        Put32(block, yAt, quint32(yDpi), little);
        Put32(block, yAt + 4, 1, little);
        Put16(block, unitEntry + 8, 2, little);
        // Clears the unused half of the value field.
        Put16(block, unitEntry + 10, 0, little);
        return true;
    }

    // The directory anew: its entries by tag, ours replacing theirs.
    const qint64 directory = view.FirstDirectory();
    const int count = view.U16(directory);
    // The entries and the offset after them must lie in the block, since both are copied. On false
    // the block is still unchanged and the caller makes a new one.
    if (!view.Fits(directory, 2 + 12 * qint64(count) + 4) || count > kMaxEntries)
        return false;
    // The map keeps the tags in the ascending order a directory needs; of duplicate tags the last
    // one read stays.
    std::map<quint16, QByteArray> entries;
    for (int i = 0; i < count; ++i)
        entries[view.U16(directory + 2 + 12 * i)] = block.mid(directory + 2 + 12 * i, 12);
    const quint32 next = view.U32(directory + 2 + 12 * qint64(count));
    // Counts the three tags unless present: 5 entries, one of them XResolution, give 5 + 3 - 1 =
    // 7. It must equal entries.size() once ours are added, because the offsets are worked out from
    // it first.
    const qint64 newCount = qint64(entries.size() + 3 - entries.count(kXResolution) - entries.count(kYResolution)
                                   - entries.count(kResolutionUnit));
    if (block.size() & 1)
        block.append('\0'); // directories start on a word boundary
    const qint64 newDirectory = block.size();
    const qint64 values = newDirectory + 2 + 12 * newCount + 4;
    const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        QByteArray bytes(12, '\0');
        Put16(bytes, 0, tag, little);
        Put16(bytes, 2, type, little);
        Put32(bytes, 4, 1, little);
        // A SHORT goes in the first two bytes of the field in both byte orders; Put32 would put it
        // in the last two in a big-endian block.
        if (type == kShort)
            Put16(bytes, 8, quint16(value), little);
        else
            Put32(bytes, 8, value, little);
        return bytes;
    };
    entries[kXResolution] = entry(kXResolution, kRational, quint32(values));
    entries[kYResolution] = entry(kYResolution, kRational, quint32(values + 8));
    entries[kResolutionUnit] = entry(kResolutionUnit, kShort, 2);
    // With 7 entries: count at 0, entries from 2, next offset at 86, rationals at 90 and 98, 106
    // bytes in all.
    QByteArray tail(qsizetype(values + 16 - newDirectory), '\0');
    Put16(tail, 0, quint16(entries.size()), little);
    qint64 at = 2;
    for (const auto& [tag, bytes] : entries) {
        tail.replace(at, 12, bytes);
        at += 12;
    }
    // Carries over the link to the directory that follows, such as a thumbnail's, which would
    // otherwise be lost.
    Put32(tail, at, next, little);
    Put32(tail, at + 4, quint32(xDpi), little);
    Put32(tail, at + 8, 1, little);
    Put32(tail, at + 12, quint32(yDpi), little);
    Put32(tail, at + 16, 1, little);
    block.append(tail);
    // From here on the header points to the new directory; the old one stays as unused bytes. A
    // second call finds all three tags usable and works in place, so the block does not grow
    // again.
    Put32(block, 4, quint32(newDirectory), little);
    return true;
}

} // namespace

QByteArray ExifTiffBlock(const QByteArray& file)
{
    if (IsTiff(file))
        return file;
    if (!IsJpeg(file))
        return QByteArray();
    const TExifPlace place = FindExif(file);
    return place.TiffLength > 0 ? file.mid(place.TiffStart, place.TiffLength) : QByteArray();
}

int ReadExifXResolution(const QString& fileName)
{
    return ExifXResolution(ReadIfExifFile(fileName));
}

int ExifXResolution(const QByteArray& file)
{
    // Held in a variable because the view refers to it.
    const QByteArray block = ExifTiffBlock(file);
    const TTiffView view(block);
    if (!view.Valid())
        return 0;
    const qint64 entry = view.FindEntry(kXResolution);
    if (entry < 0)
        return 0;
    const quint16 type = view.U16(entry + 2);
    if (type == kShort)
        return view.U16(entry + 8);
    // Values above INT_MAX are cut to it, so the result cannot turn negative.
    if (type == kLong)
        return int(qMin<quint32>(view.U32(entry + 8), quint32(INT_MAX)));
    if (type != kRational)
        return 0;
    const qint64 at = view.U32(entry + 8);
    const quint32 numerator = view.U32(at);
    const quint32 denominator = view.U32(at + 4);
    // The zero test must come before the remainder. 720000/10000 gives 72, while 145/2 gives 0.
    // The unit tag is not consulted, so a value per centimetre comes back as it stands.
    if (!view.Fits(at, 8) || denominator == 0 || numerator % denominator != 0)
        return 0;
    return int(qMin<quint32>(numerator / denominator, quint32(INT_MAX)));
}

bool ReadExifOrientation(const QString& fileName, int& angle, bool& mirrorHorizontal, bool& mirrorVertical)
{
    return ExifOrientation(ReadIfExifFile(fileName), angle, mirrorHorizontal, mirrorVertical);
}

bool ExifOrientation(const QByteArray& file, int& angle, bool& mirrorHorizontal, bool& mirrorVertical)
{
    const QByteArray block = ExifTiffBlock(file);
    const TTiffView view(block);
    if (!view.Valid())
        return false;
    const qint64 entry = view.FindEntry(kOrientation);
    if (entry < 0)
        return true;
    // Indexed by the tag's value. Row 0 also serves values above 8, which therefore set the
    // outputs to no change, unlike a missing tag, which leaves them alone.
    static const struct {
        int Angle;
        bool Horizontal;
        bool Vertical;
    } rows[9] = {{0, false, false}, {0, false, false},  {0, true, false},   {180, false, false}, {0, false, true},
                 {90, true, false}, {90, false, false}, {270, true, false}, {270, false, false}};
    const int orientation = view.U16(entry + 8);
    const auto& row = rows[orientation >= 0 && orientation <= 8 ? orientation : 0];
    angle = row.Angle;
    mirrorHorizontal = row.Horizontal;
    mirrorVertical = row.Vertical;
    return true;
}

QByteArray JpegWithExifDpi(QByteArray file, int xDpi, int yDpi)
{
    if (!IsJpeg(file))
        return QByteArray();
    const TExifPlace place = FindExif(file);
    QByteArray block;
    if (place.TiffLength > 0) {
        block = file.mid(place.TiffStart, place.TiffLength);
        // A structure SetResolution cannot change is replaced by a new one, and the other tags it
        // held go with it.
        if (!SetResolution(block, xDpi, yDpi))
            block = NewResolutionBlock(xDpi, yDpi);
    } else {
        block = NewResolutionBlock(xDpi, yDpi);
    }
    // The length field counts itself (2) and the name (6): a new block of 66 bytes gives 74. It
    // has 16 bits, so a block of more than 65527 bytes cannot be stored.
    const qint64 segmentLength = block.size() + 8;
    if (segmentLength > 0xFFFF)
        return QByteArray();
    QByteArray segment("\xFF\xE1", 2);
    segment += char(segmentLength >> 8);
    segment += char(segmentLength & 0xFF);
    segment += QByteArray("Exif\0\0", 6);
    segment += block;
    if (place.TiffLength > 0) {
        // Replaces the old segment from its marker to its end, so the new one may be longer.
        file.replace(place.SegmentStart, place.TiffStart + place.TiffLength - place.SegmentStart, segment);
    } else {
        // After a JFIF segment, which must come first, else after the start.
        qint64 at = 2;
        if (file.size() >= 11 && uchar(file[2]) == 0xFF && uchar(file[3]) == 0xE0 && file.mid(6, 5) == "JFIF\0")
            at = 4 + (qint64(uchar(file[4])) << 8 | uchar(file[5]));
        file.insert(at, segment);
    }
    return file;
}

bool WriteExifDpi(const QString& fileName, int xDpi, int yDpi, QString* error)
{
    const QByteArray file = JpegWithExifDpi(ReadWhole(fileName), xDpi, yDpi);
    if (file.isEmpty()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No JPEG file, or its EXIF data is too large"));
        return false;
    }
    return WriteBytesReplacing(fileName, file, error, TWriteSync::NoSync);
}
