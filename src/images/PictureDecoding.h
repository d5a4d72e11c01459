// Picture files decoded into pictures the compositor draws. JPEG, TIFF and
// WebP go through the program's own readers of those files, PNG through the
// PNG bridge (palette and transparency as the PNG code reads them), SVG
// through librsvg, the first page of a PDF through Qt PDF, BMP, GIF and
// the rest through Qt's image readers (no automatic EXIF turn). The real
// type comes from the file's first bytes when they show one that the name
// does not. A picture whose header gives a size beyond the bitmap limit is
// refused before it is decoded.
#pragma once

#include "images/SolidPicture.h"

#include <QImage>
#include <QString>

#include <memory>
#include <mutex>

// The EXIF Orientation tag as a turn (0, 90, 180 or 270 degrees clockwise)
// and mirrors.
struct TExifOrientation {
    int Angle = 0;
    bool MirrorH = false;
    bool MirrorV = false;
};

enum class TPictureFailure {
    None,
    Unreadable, // missing, damaged or of a type nothing here decodes
    NotLoaded,  // a WebP picture the plugin could not decode
    TooLarge,   // the header gives a size beyond the bitmap limit
};

struct TDecodedPicture {
    // Straight Format_ARGB32 (Format_RGB32 for some opaque pictures);
    // alpha 255 where the picture is opaque.
    QImage Pixels;
    // The colours as a picture without alpha shows them (Format_RGB32),
    // for pictures with transparency: a PNG shows its stored colours, other
    // formats show the transparency as white. Null for opaque pictures and
    // for those of other formats, whose flat picture (FlatOnWhite) is made
    // the first time one is drawn without alpha: a decode holds one picture.
    QImage Flat;
    struct TFlatOnWhite {
        std::once_flag Made;
        QImage Picture;
    };
    std::shared_ptr<TFlatOnWhite> FlatOnWhite;
    bool AlphaUsed = false;   // the picture has transparency
    bool Palettized = false;  // a PNG palette picture
    int Dpi = 0;              // horizontal resolution; 0 when the file gives none
    QString Extension;        // the file's own, lower-case
    QString RealType;         // what its first bytes show; empty when they show nothing known
    QString DecodedAs;        // the extension the picture was decoded as
    TExifOrientation Orientation;
    bool HasOrientation = false;
    TPictureFailure Failure = TPictureFailure::None;
    QSize RefusedSize;        // the size a TooLarge picture's header gives
    // Given by the cache: no two pictures of the process share it, so what
    // is made from a picture can be keyed by it.
    quint64 Serial = 0;
    // A picture prepared from another for its SOLID draws (the cache's
    // derived pictures only); its pixels are Pixels.
    TSolidPicture Solid;

    bool Loaded() const { return Failure == TPictureFailure::None; }
    // The picture drawn without alpha; every alpha is 255.
    const QImage& Opaque() const;
    qint64 ByteSize() const;
};

// The extension the bytes of a file named name are decoded as: the real
// type when the first bytes show one the name's extension does not match,
// else the name's lower-case extension.
QString DecodeTypeOf(const QString& name, const QByteArray& bytes);

// Decodes the JPEG data of a picture with Qt's reader instead of the
// program's own (IMAGE's flag J).
inline constexpr int kAlternateJpegDecoder = -1;

// Decodes the file. jpegColorSpace forces the colour space JPEG data is
// read in (0 as stored, 1 grey, 2 RGB, 3 CMYK, 4 YCbCr, 5 YCbCrK, 6 YCCK),
// or is kAlternateJpegDecoder.
TDecodedPicture DecodePictureFile(const QString& fileName, int jpegColorSpace = 0);

// The size in pixels the header of the file gives (a PDF's first page at
// the resolution pictures of PDF files are drawn at); an invalid size when
// it cannot be read.
QSize PictureFileSize(const QString& fileName);

// The resolution the first page of a PDF file is drawn at.
inline constexpr int kPdfPictureDpi = 300;
