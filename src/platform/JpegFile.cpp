/*
 * Encodes pictures to JPEG and decodes JPEG files through libjpeg, and reads or stamps their
 * resolution. libjpeg reports a fatal error by a long jump that skips destructors, so WriteJpeg
 * and LoadJpeg own all buffers and hand plain job structs to Compress and Decompress, which hold
 * the jump targets. Encoded bytes gather in memory, get EXIF resolution if they carry no JFIF
 * header, and only then go to the device. Decoding checks the header's claims before allocating
 * the picture, and damaged data gives a null picture.
 */
#include "platform/JpegFile.h"

#include "platform/BitmapLimits.h"
#include "platform/ExifData.h"
#include "platform/FileHelpers.h"
#include "platform/TiffFile.h"
#include "toolkit/ErrorOut.h"

#include <QBuffer>
#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// Manager must stay the first member: libjpeg hands back only a jpeg_error_mgr pointer, which
// ErrorExit and NoteWarning cast to the whole struct.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = {};
    bool Damaged = false; // a warning of missing or damaged data
};

// libjpeg expects this handler never to return; its default one ends the process. The text is
// formatted first, while the libjpeg object still exists, then control lands in the setjmp branch
// of Compress or Decompress.
void ErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

void NoOutput(j_common_ptr) {}

// libjpeg's error handling jumps back to the caller, quietly.
jpeg_error_mgr* Errors(TJpegError& error)
{
    // jpeg_std_error fills in every handler with its default, so the replacements have to come
    // after it.
    jpeg_error_mgr* manager = jpeg_std_error(&error.Manager);
    manager->error_exit = ErrorExit;
    manager->output_message = NoOutput;
    return manager;
}

// The compressed bytes gather in memory and go to the device at the end.
struct TMemoryDestination {
    // First member, because libjpeg keeps only this pointer in info->dest and the three callbacks
    // below cast it back to the whole struct.
    jpeg_destination_mgr Manager;
    std::vector<JOCTET> Bytes;
    // The 64 KiB working buffer libjpeg writes into; its content is appended to Bytes whenever it
    // is full and once more at the end.
    std::vector<JOCTET> Block;
};

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TMemoryDestination*>(info->dest);
    destination->Block.resize(64 * 1024);
    destination->Manager.next_output_byte = destination->Block.data();
    destination->Manager.free_in_buffer = destination->Block.size();
}

// libjpeg calls this when the block is full. The whole block is taken without looking at
// free_in_buffer, which need not be up to date at this point. TRUE tells the encoder to go on;
// FALSE would suspend it.
boolean EmptyBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TMemoryDestination*>(info->dest);
    destination->Bytes.insert(destination->Bytes.end(), destination->Block.begin(), destination->Block.end());
    destination->Manager.next_output_byte = destination->Block.data();
    destination->Manager.free_in_buffer = destination->Block.size();
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<TMemoryDestination*>(info->dest);
    // The last block is usually part full: with 65000 of its 65536 bytes free, 536 are appended.
    const size_t used = destination->Block.size() - destination->Manager.free_in_buffer;
    destination->Bytes.insert(destination->Bytes.end(), destination->Block.begin(),
                              destination->Block.begin() + std::ptrdiff_t(used));
}

// Everything the encoder needs, prepared before the jump target: between
// the jump and its target only plain data lives.
struct TJpegJob {
    int Width = 0;
    int Height = 0;
    int Components = 3;
    J_COLOR_SPACE Input = JCS_RGB;
    J_COLOR_SPACE Stored = JCS_YCbCr;
    int Quality = 80;
    // Dots per inch; 0 leaves libjpeg's default density in place.
    int Density = 0;
    const JOCTET* Icc = nullptr;
    unsigned IccSize = 0;
    // One pointer per picture row, borrowed like the profile and the destination: the caller keeps
    // them alive until Compress returns.
    const JSAMPLE* const* Rows = nullptr;
    TMemoryDestination* Destination = nullptr;
};

bool Compress(const TJpegJob& job, TJpegError& error)
{
    jpeg_compress_struct info;
    info.err = Errors(error);
    // Returns 0 when first called and 1 when ErrorExit jumps here. It stands before the first
    // libjpeg call that can fail, since a jump needs its target set.
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &job.Destination->Manager;
    info.image_width = JDIMENSION(job.Width);
    info.image_height = JDIMENSION(job.Height);
    info.input_components = job.Components;
    info.in_color_space = job.Input;
    // The defaults are derived from in_color_space, so the input fields come first; they also
    // choose a stored colour space, which the next call replaces with the job's.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, job.Stored);
    // TRUE holds the quantisation values within 1 to 255, as baseline JPEG decoders need.
    jpeg_set_quality(&info, job.Quality, TRUE);
    if (job.Density > 0) {
        info.density_unit = 1;
        info.X_density = UINT16(job.Density);
        info.Y_density = UINT16(job.Density);
    }
    jpeg_start_compress(&info, TRUE);
    // The profile goes into markers, which must be written after jpeg_start_compress and before
    // the first row.
    if (job.Icc)
        jpeg_write_icc_profile(&info, job.Icc, job.IccSize);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job.Rows[info.next_scanline]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the encoder and calls TermDestination; before this the gathered bytes lack their
    // last block.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

QByteArray ReadHead(const QString& fileName, int bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The offset of the J, or -1. The explicit length 5 makes the closing zero byte part of the
// search. Callers pass only the first 50 bytes, so the same letters deep in the picture data are
// not taken for a header.
qsizetype FindJfif(const QByteArray& head)
{
    return head.indexOf(QByteArray("JFIF\0", 5));
}

} // namespace

// Surrounding spaces are ignored, and space keeps its value when the name is unknown.
bool JpegColorSpaceByName(const QString& name, TJpegColorSpace& space)
{
    static const struct {
        const char* Name;
        TJpegColorSpace Space;
    } names[] = {{"AUTO", TJpegColorSpace::Auto},   {"GRAY", TJpegColorSpace::Gray},
                 {"RGB", TJpegColorSpace::Rgb},     {"CMYK", TJpegColorSpace::Cmyk},
                 {"YCBCR", TJpegColorSpace::YCbCr}, {"YCBCRK", TJpegColorSpace::YCbCrK},
                 {"YCCK", TJpegColorSpace::Ycck}};
    for (const auto& entry : names) {
        if (name.trimmed().compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            space = entry.Space;
            return true;
        }
    }
    return false;
}

bool WriteJpeg(const QImage& picture, QIODevice& device, const TJpegOptions& options, QString* error)
{
    if (picture.isNull())
        return FailWith(error, QStringLiteral("No picture to write"));
    TJpegJob job;
    job.Width = picture.width();
    job.Height = picture.height();
    job.Quality = qBound(1, options.Quality, 100);
    // Rounded to a whole number and kept in the 16 bits of the header field: 71.6 becomes 72, and
    // 0.3 becomes 1 rather than 0, which would mean no resolution.
    job.Density = options.Dpi > 0 ? qBound(1, int(options.Dpi + 0.5), 65535) : 0;
    std::vector<JSAMPLE> pixels;
    int components = 3;
    // Input is the layout of the pixels handed over and Stored what the file holds; libjpeg
    // converts between them. Auto and YCbCr keep the job's defaults, RGB in and YCbCr stored, and
    // both YCCK names give the same file.
    switch (options.ColorSpace) {
    case TJpegColorSpace::Gray:
        job.Input = JCS_GRAYSCALE;
        job.Stored = JCS_GRAYSCALE;
        components = 1;
        break;
    case TJpegColorSpace::Rgb:
        job.Stored = JCS_RGB;
        break;
    case TJpegColorSpace::Cmyk:
        job.Input = JCS_CMYK;
        job.Stored = JCS_CMYK;
        components = 4;
        break;
    case TJpegColorSpace::YCbCrK:
    case TJpegColorSpace::Ycck:
        job.Input = JCS_CMYK;
        job.Stored = JCS_YCCK;
        components = 4;
        break;
    default:
        break;
    }
    job.Components = components;
    // Whatever the source format, each row can now be read as an array of QRgb.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const size_t rowBytes = size_t(job.Width) * size_t(components);
    // Sized once, before the row pointers are taken: a later resize could move the samples and
    // leave the pointers dangling.
    pixels.resize(rowBytes * size_t(job.Height));
    std::vector<const JSAMPLE*> rows(static_cast<size_t>(job.Height));
    for (int y = 0; y < job.Height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        JSAMPLE* out = pixels.data() + rowBytes * size_t(y);
        rows[size_t(y)] = out;
        for (int x = 0; x < job.Width; ++x) {
            const QRgb colour = in[x];
            if (components == 1) {
                *out++ = JSAMPLE(qGray(colour));
            } else if (components == 3) {
                *out++ = JSAMPLE(qRed(colour));
                *out++ = JSAMPLE(qGreen(colour));
                *out++ = JSAMPLE(qBlue(colour));
            } else {
                // Adobe's CMYK JPEG files hold the inks inverted.
                const TCmyk cmyk = RgbToCmyk(qRed(colour), qGreen(colour), qBlue(colour));
                *out++ = JSAMPLE(255 - cmyk.C);
                *out++ = JSAMPLE(255 - cmyk.M);
                *out++ = JSAMPLE(255 - cmyk.Y);
                *out++ = JSAMPLE(255 - cmyk.K);
            }
        }
    }
    job.Rows = rows.data();
    if (!options.IccProfile.isEmpty()) {
        job.Icc = reinterpret_cast<const JOCTET*>(options.IccProfile.constData());
        job.IccSize = unsigned(options.IccProfile.size());
    }
    TMemoryDestination destination;
    destination.Manager.init_destination = InitDestination;
    destination.Manager.empty_output_buffer = EmptyBuffer;
    destination.Manager.term_destination = TermDestination;
    job.Destination = &destination;
    TJpegError failure;
    if (!Compress(job, failure))
        return FailWith(error, QString::fromLatin1(failure.Message));
    QByteArray bytes(reinterpret_cast<const char*>(destination.Bytes.data()), qsizetype(destination.Bytes.size()));
    // Without a JFIF header (RGB, CMYK, YCCK) the resolution goes into the
    // EXIF data, before the file is written.
    if (job.Density > 0 && FindJfif(bytes.left(50)) < 0) {
        // An empty result means no resolution could be put in; the picture is then written without
        // one instead of failing.
        const QByteArray stamped = JpegWithExifDpi(bytes, job.Density, job.Density);
        if (!stamped.isEmpty())
            bytes = stamped;
    }
    // A short write counts as a failure too.
    if (device.write(bytes) != bytes.size())
        return FailWith(error, QStringLiteral("Unable to write"));
    return true;
}

bool WriteJpeg(const QImage& picture, const QString& fileName, const TJpegOptions& options, QString* error,
               TWriteSync sync)
{
    return WriteFileReplacing(
        fileName, [&](QIODevice& device, QString* reason) { return WriteJpeg(picture, device, options, reason); },
        error, sync);
}

QByteArray JpegWithDpi(const QByteArray& jpeg, int xDpi, int yDpi)
{
    const qsizetype at = FindJfif(jpeg.left(50));
    if (at < 0)
        return JpegWithExifDpi(jpeg, xDpi, yDpi);
    // The header from the tag on takes 12 bytes: 5 of tag, 2 of version, 1 of unit and 2 for each
    // density. A header cut short gives an empty result.
    if (jpeg.size() < at + 12)
        return QByteArray();
    const int x = qBound(0, xDpi, 65535);
    const int y = qBound(0, yDpi, 65535);
    // Unit 1, then both densities with the high byte first: 300 is 0x012C and is stored as 0x01,
    // 0x2C.
    const char density[5] = {1, char(x >> 8), char(x & 0xFF), char(y >> 8), char(y & 0xFF)};
    QByteArray stamped = jpeg;
    // Five bytes replace five, so the segment length and everything after it stay as they were.
    stamped.replace(at + 7, 5, QByteArray(density, 5));
    return stamped;
}

bool WriteJpegDpi(const QString& fileName, int xDpi, int yDpi, QString* error)
{
    QFile file(fileName);
    // An empty array stands for a file that cannot be opened as well as for one that cannot be
    // stamped, so both give the same error. The whole file is in memory before it is replaced.
    const QByteArray stamped = file.open(QIODevice::ReadOnly) ? JpegWithDpi(file.readAll(), xDpi, yDpi) : QByteArray();
    if (stamped.isEmpty()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No JPEG file"));
        return false;
    }
    return WriteBytesReplacing(fileName, stamped, error, TWriteSync::NoSync);
}

bool SaveJpegDpi(const QImage& picture, const QString& fileName, int dpi, QString* error, TWriteSync sync)
{
    return WriteFileReplacing(
        fileName,
        [&](QIODevice& device, QString* reason) {
            // The codec writes to memory first because the stamp changes bytes near the start of
            // the finished file.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QByteArray stamped;
            if (buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPG"))
                stamped = JpegWithDpi(bytes, dpi, dpi);
            if (stamped.isEmpty()) {
                *reason = QStringLiteral("The JPEG writer failed");
                return false;
            }
            return device.write(stamped) == stamped.size();
        },
        error, sync);
}

bool ReadJfifDensity(const QString& fileName, int& xDensity, int& yDensity, int* unit)
{
    xDensity = 0;
    yDensity = 0;
    const QByteArray head = ReadHead(fileName, 50);
    const qsizetype at = FindJfif(head);
    if (at < 0 || at + 12 > head.size())
        return false;
    // Set on success alone, while the densities are zeroed at the start.
    if (unit)
        *unit = uchar(head[at + 7]);
    // The bytes go through uchar because a plain char may be signed and turn values from 0x80 up
    // negative; 0x01, 0x2C gives 256 + 44 = 300.
    xDensity = uchar(head[at + 8]) << 8 | uchar(head[at + 9]);
    yDensity = uchar(head[at + 10]) << 8 | uchar(head[at + 11]);
    return true;
}

namespace {

// The decoding counterpart of TJpegJob: the picture and the row buffer belong to LoadJpeg, so a
// jump out of libjpeg cannot leak them.
struct TDecodeJob {
    const JOCTET* Data = nullptr;
    unsigned long Size = 0;
    // JCS_UNKNOWN keeps the colour space libjpeg finds in the file.
    J_COLOR_SPACE Forced = JCS_UNKNOWN;
    QImage* Picture = nullptr;
    std::vector<JSAMPLE>* Row = nullptr;
};

// Converts one decoded row to opaque 32-bit pixels.
void PutRow(const JSAMPLE* in, int components, bool adobeCmyk, int width, QRgb* out)
{
    for (int x = 0; x < width; ++x, in += components) {
        if (components == 1) {
            out[x] = qRgb(in[0], in[0], in[0]);
        } else if (components == 3) {
            out[x] = qRgb(in[0], in[1], in[2]);
        } else {
            // Inverted CMYK as Adobe writes it, or plain CMYK.
            const int c = adobeCmyk ? 255 - in[0] : in[0];
            const int m = adobeCmyk ? 255 - in[1] : in[1];
            const int y = adobeCmyk ? 255 - in[2] : in[2];
            const int k = adobeCmyk ? 255 - in[3] : in[3];
            // Each ink and black are taken from white together: c 100 with k 50 gives red 105, and
            // 200 with 100 would fall to -45 and is held at 0.
            out[x] = qRgb(qMax(0, 255 - c - k), qMax(0, 255 - m - k), qMax(0, 255 - y - k));
        }
    }
}

// libjpeg goes on past data that ends early or is damaged, with a warning
// (the rest of the picture grey); those warnings mark the picture damaged.
// Others (extra bytes between markers) are harmless.
void NoteWarning(j_common_ptr info, int level)
{
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which say nothing about
    // damage.
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
        // Only a flag is set, so decoding runs on; Decompress turns it into a failure at the end.
        reinterpret_cast<TJpegError*>(info->err)->Damaged = true;
        break;
    default:
        break;
    }
}

// Whether the data can make the picture its header claims, before it is
// allocated: within the bitmap limit; a sequential file has at least two
// bits for each block of eight by eight pixels; a progressive one needs
// its coefficients kept too, two bytes a sample.
bool DataFitsHeader(const jpeg_decompress_struct& info, unsigned long size)
{
    if (info.image_width == 0 || info.image_height == 0 || BitmapTooLarge(info.image_width, info.image_height))
        return false;
    // The block counts of each component are filled in by jpeg_read_header, which must have run.
    qint64 blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += qint64(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    // A block has 64 coefficients of two bytes, 128 in all, and the picture takes 4 bytes a pixel.
    // A grey 1000 by 1000 file has 125 * 125 = 15625 blocks, so 2,000,000 + 4,000,000 bytes are
    // held against the limit.
    if (info.progressive_mode)
        return blocks * 128 + qint64(info.image_width) * info.image_height * 4 <= kMaxBitmapBytes;
    // Two bits a block means four blocks a byte: a file of 1000 bytes can fill at most 4000
    // blocks.
    return qint64(size) * 4 >= blocks;
}

bool Decompress(const TDecodeJob& job, TJpegError& error)
{
    jpeg_decompress_struct info;
    info.err = Errors(error);
    // Set after Errors, which would put the default handler back.
    info.err->emit_message = NoteWarning;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.Data, job.Size);
    jpeg_read_header(&info, TRUE);
    // Checked before jpeg_start_decompress, where libjpeg allocates its working memory. This
    // failure leaves no message in error.
    if (!DataFitsHeader(info, job.Size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The forced space replaces libjpeg's own finding and has to be set between reading the header
    // and starting the decoder, which picks its conversion then.
    if (job.Forced != JCS_UNKNOWN)
        info.jpeg_color_space = job.Forced;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so four-component files come out as CMYK
    // and PutRow does the last step.
    const bool fourComponents = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = fourComponents ? JCS_CMYK : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    const int components = info.output_components;
    *job.Picture = QImage(width, height, QImage::Format_RGB32);
    // The picture is null when its memory cannot be had; the component check admits just the
    // layouts PutRow handles.
    if (job.Picture->isNull() || (components != 1 && components != 3 && components != 4)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    job.Row->resize(size_t(width) * size_t(components));
    const bool adobe = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = job.Row->data();
        // Taken before the read, which advances output_scanline.
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
        PutRow(row, components, adobe, width, reinterpret_cast<QRgb*>(job.Picture->scanLine(y)));
    }
    // Reads on to the end marker and may still raise warnings, so the damage flag is looked at
    // only afterwards.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !error.Damaged;
}

} // namespace

QImage LoadJpeg(const QString& fileName, int colorSpaceCode)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    // Indexed by the colour space code; a code outside 0 to 6 falls back to entry 0, the file's
    // own space.
    static const J_COLOR_SPACE forced[7] = {JCS_UNKNOWN, JCS_GRAYSCALE, JCS_RGB, JCS_CMYK,
                                            JCS_YCbCr,   JCS_YCCK,      JCS_YCCK};
    // The picture, the row buffer and the file's bytes are declared outside Decompress and outlive
    // it, as the job only points to them.
    QImage picture;
    std::vector<JSAMPLE> row;
    TDecodeJob job;
    job.Data = reinterpret_cast<const JOCTET*>(bytes.constData());
    job.Size = static_cast<unsigned long>(bytes.size());
    job.Forced = forced[colorSpaceCode >= 0 && colorSpaceCode <= 6 ? colorSpaceCode : 0];
    job.Picture = &picture;
    job.Row = &row;
    TJpegError error;
    if (bytes.isEmpty() || !Decompress(job, error))
        return QImage();
    return picture;
}
