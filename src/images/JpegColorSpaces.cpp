// JPEG data read as if stored in a colour space the script names (CMYK's
// colour-space parameter), for files whose markers tell it wrongly.
#include "images/ArgbPixels.h"
#include "images/PictureDecoders.h"

#include <cstdio>
#include <csetjmp>
#include <vector>

#include <jpeglib.h>

namespace {

struct TErrorManager {
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
};

void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
}

void NoMessage(j_common_ptr) {}

// The stored space and the space the rows come out in.
struct TSpaces {
    J_COLOR_SPACE Stored;
    J_COLOR_SPACE Out;
};

TSpaces SpacesOf(int colorSpace)
{
    switch (colorSpace) {
    case 1: return {JCS_GRAYSCALE, JCS_GRAYSCALE};
    case 2: return {JCS_RGB, JCS_RGB};
    case 3: return {JCS_CMYK, JCS_CMYK};
    case 4: return {JCS_YCbCr, JCS_RGB};
    default: return {JCS_YCCK, JCS_CMYK}; // YCbCrK and YCCK
    }
}

// The decoding itself; no C++ object with a destructor may live in the
// frame longjmp leaves, so the rows go into memory the caller owns.
bool Decode(const QByteArray& bytes, TSpaces spaces, TDecodedPicture& picture, std::vector<JSAMPLE>& row)
{
    jpeg_decompress_struct info;
    TErrorManager errors;
    info.err = jpeg_std_error(&errors.Public);
    errors.Public.error_exit = ErrorExit;
    errors.Public.output_message = NoMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (RefuseTooLarge(QSize(int(info.image_width), int(info.image_height)), picture)) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    const bool adobe = info.saw_Adobe_marker;
    info.jpeg_color_space = spaces.Stored;
    info.out_color_space = spaces.Out;
    jpeg_start_decompress(&info);
    picture.Pixels = QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (picture.Pixels.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int channels = info.output_components;
    row.resize(size_t(info.output_width) * size_t(channels));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<quint32*>(picture.Pixels.scanLine(y));
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const JSAMPLE* p = row.data() + size_t(x) * size_t(channels);
            if (channels == 1) {
                out[x] = MakePixel(255, p[0], p[0], p[0]);
            } else if (channels == 3) {
                out[x] = MakePixel(255, p[0], p[1], p[2]);
            } else {
                // Adobe's files store CMYK inverted.
                const int c = adobe ? p[0] : 255 - p[0];
                const int m = adobe ? p[1] : 255 - p[1];
                const int ye = adobe ? p[2] : 255 - p[2];
                const int k = adobe ? p[3] : 255 - p[3];
                out[x] = MakePixel(255, (c * k + 127) / 255, (m * k + 127) / 255, (ye * k + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

void DecodeJpegInColorSpace(const QByteArray& bytes, int colorSpace, TDecodedPicture& picture)
{
    std::vector<JSAMPLE> row;
    if (!Decode(bytes, SpacesOf(colorSpace), picture, row)) {
        picture.Pixels = QImage();
        picture.Failure = TPictureFailure::Unreadable;
    }
}
