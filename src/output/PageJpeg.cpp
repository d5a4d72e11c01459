#include "output/PageJpeg.h"

#include "toolkit/ReplacingFile.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

// One row in the file's colour space: RGB, or inverted CMYK.
void FillRow(const QRgb* pixels, int width, bool cmyk, std::vector<JSAMPLE>& row)
{
    for (int x = 0; x < width; ++x) {
        const int r = qRed(pixels[x]);
        const int g = qGreen(pixels[x]);
        const int b = qBlue(pixels[x]);
        if (!cmyk) {
            row[size_t(x) * 3] = JSAMPLE(r);
            row[size_t(x) * 3 + 1] = JSAMPLE(g);
            row[size_t(x) * 3 + 2] = JSAMPLE(b);
            continue;
        }
        const int light = qMax(r, qMax(g, b));
        JSAMPLE* out = &row[size_t(x) * 4];
        if (light == 0) {
            out[0] = out[1] = out[2] = 255;
            out[3] = 0;
            continue;
        }
        // The stored values are 255 minus the ink: c' = 255 - c.
        out[0] = JSAMPLE(r * 255 / light);
        out[1] = JSAMPLE(g * 255 / light);
        out[2] = JSAMPLE(b * 255 / light);
        out[3] = JSAMPLE(light);
    }
}

// An EXIF block with the resolution alone, for files without a JFIF
// header (CMYK): IFD0 with XResolution, YResolution and the unit inch.
QByteArray ExifResolution(int dpi)
{
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08", 14);
    const auto put16 = [&exif](quint16 v) { exif.append(char(v >> 8)).append(char(v & 0xFF)); };
    const auto put32 = [&exif](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            exif.append(char((v >> shift) & 0xFF));
    };
    constexpr quint32 kData = 8 + 2 + 3 * 12 + 4; // after the IFD, from the TIFF header
    put16(3);
    put16(0x011A); put16(5); put32(1); put32(kData);     // XResolution, rational
    put16(0x011B); put16(5); put32(1); put32(kData + 8); // YResolution
    put16(0x0128); put16(3); put32(1); put16(2); put16(0); // ResolutionUnit: inch
    put32(0);
    for (int axis = 0; axis < 2; ++axis) {
        put32(quint32(dpi));
        put32(1);
    }
    return exif;
}

} // namespace

bool WritePageJpeg(const QImage& picture, const QString& fileName, const TPageJpegOptions& options, QString* error)
{
    if (picture.isNull()) {
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("No picture"));
        return false;
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // Compressed in memory, then written whole or not at all.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info{};
    TJpegError failure{};
    info.err = jpeg_std_error(&failure.Manager);
    failure.Manager.error_exit = OnJpegError;
    std::vector<JSAMPLE> row(size_t(source.width()) * (options.Cmyk ? 4 : 3));
    if (setjmp(failure.Jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        if (error)
            *error = UnableToCreate(fileName, QStringLiteral("The JPEG writer failed"));
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    info.input_components = options.Cmyk ? 4 : 3;
    info.in_color_space = options.Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (options.Cmyk)
        jpeg_set_colorspace(&info, JCS_CMYK);
    jpeg_set_quality(&info, qBound(0, options.Quality, 100), TRUE);
    const int dpi = qBound(1, options.Dpi, 65535);
    info.density_unit = 1; // dots per inch, in the JFIF header of an RGB file
    info.X_density = UINT16(dpi);
    info.Y_density = info.X_density;
    jpeg_start_compress(&info, TRUE);
    // A CMYK file has no JFIF header: the resolution goes into EXIF.
    if (options.Cmyk) {
        const QByteArray exif = ExifResolution(dpi);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    }
    if (!options.IccProfile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(options.IccProfile.constData()),
                               unsigned(options.IccProfile.size()));
    while (info.next_scanline < info.image_height) {
        FillRow(reinterpret_cast<const QRgb*>(source.constScanLine(int(info.next_scanline))), source.width(),
                options.Cmyk, row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return WriteBytesReplacing(fileName, bytes, error, TWriteSync::NoSync);
}
