// PNG files written through libpng: true colour with or without alpha, or a
// palette of 1, 2, 4 or 8 bits with its transparency table; the resolution
// in the pHYs chunk; the zlib level and the row filter as PNGCOMP asks.
// The rows are filtered and deflated in parts of 128 rows on several
// processors, the parts joined into one zlib stream; the parts depend on the
// rows only, so the file is the same whatever the number of processors.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QImage>
#include <QString>

#include <vector>

class QIODevice;

enum class TPngFilter { Fast, None, Sub, Up, Average, Paeth };

struct TPngOptions {
    // 0: true colour; 1, 2, 4 or 8: a palette of that many bits a pixel.
    int PaletteBits = 0;
    // True colour: RGBA; palette: a transparency table. Without it the
    // picture is written opaque.
    bool Alpha = false;
    // zlib level 0..9; below 0 the fast default.
    int Level = -1;
    TPngFilter Filter = TPngFilter::Fast;
    // Dots per inch written in the pHYs chunk; none when 0.
    double Dpi = 0;
    // With Alpha, a premultiplied picture is written opaque: each pixel
    // takes its colour without its alpha, as a stored card gives it back.
    bool OpaqueRows = false;
};

// The fast default (filter Fast, level below 0): zlib level 1 with the Sub
// filter, which keeps the flat areas and gradients of a card small.
inline constexpr int kPngFastLevel = 1;

// The filter named by a PNGCOMP text (NONE, SUB, UP, AVERAGE, PAETH, in any
// case); false for another text.
bool PngFilterByName(const QString& name, TPngFilter& filter);
// The filter of PNGCOMP's code: 0 none, 1 sub, 2 up, 3 average, 4 Paeth
// (sub for any other).
TPngFilter PngFilterOfCode(quint8 code);

// Writes the picture; the file is replaced only once it is complete. On
// failure error tells why.
bool WritePng(const QImage& picture, const QString& fileName, const TPngOptions& options, QString* error = nullptr,
              TWriteSync sync = TWriteSync::NoSync);
bool WritePng(const QImage& picture, QIODevice& device, const TPngOptions& options, QString* error = nullptr);

// The rows of a picture as a PNG's pixel data holds them, with the fast
// default's filter and level, deflated into one zlib stream in parts on
// several processors: RGB (the picture taken as opaque), or 8-bit grey for
// a Format_Grayscale8 picture. A PDF picture with /FlateDecode and the PNG
// predictors reads the stream as it is. False when the picture is null or
// the compression fails.
bool PngRowStream(const QImage& picture, std::vector<uchar>& stream);

// Undoes the filter of one row of such pixel data in place (the filter byte
// given apart); prior is the row above, already unfiltered (null for the
// first row), pixelBytes the filters' distance to the left. False for a
// filter no PNG has.
bool PngUnfilterRow(uchar filter, uchar* row, const uchar* prior, size_t bytes, size_t pixelBytes);

// Inches in a metre: resolutions are stored per metre in picture files.
inline constexpr double kInchesPerMetre = 39.370079;

// Pixels per metre for a resolution in dots per inch, rounded.
int DotsPerMeter(double dpi);

// The X pixels per unit of the pHYs chunk divided by 39.370079, rounded
// (the unit is not looked at); 0 without the chunk or for no PNG.
int ReadPngDpi(const QString& fileName);
