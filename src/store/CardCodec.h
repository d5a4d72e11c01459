// The lossless form in which the store keeps a card picture. The colours
// of 32-bit pixels are first taken as green and the differences of blue
// and red to green (so that grey text and shading leave two colours
// nearly flat), then each pixel is predicted from its neighbours to the
// left, above and above-left (the median rule of LOCO-I). Only the pixels
// not predicted exactly are written, in three streams packed apart by
// zstd: a byte for each that holds its three differences when all lie
// within -1..1, its first and third within -4..4 otherwise, and whether
// it follows the pixel written before at once; the count of exact pixels
// before those that do not; and the differences the byte leaves out.
// Bands of rows are coded and rebuilt on several processors. A card of
// 744 x 1039 pixels with text, shapes and a gradient takes some 45 KB,
// one shaded all over some 85 KB, so thousands of cards fit in memory.
//
// The earlier forms (a byte for differences within -2..2 and a count
// before every pixel written; each pixel's code, runs of exact ones, one
// zstd frame) are still read: store files and databases may hold them.
#pragma once

#include <QByteArray>
#include <QImage>

namespace CardCodec {

// The picture in the store's form; pictures of any format and depth keep
// their format, colour table and resolution. An empty array for a null
// picture.
QByteArray Encode(const QImage& card);

// An opaque premultiplied (or RGB32) picture in the store's form as RGB32,
// read in place: the same bytes as Encode of its RGB32 copy. An empty
// array when a pixel is not wholly opaque or the format is another; the
// caller then stores an opaque copy.
QByteArray EncodeOpaque(const QImage& card);

// An opaque picture (premultiplied or RGB32; a pixel that is not wholly
// opaque takes the colour OpaqueRgb32 gives it) kept as RGB32 in the form a
// PDF writes its pictures in: the rows of PngRowStream behind the store's
// header. A build that writes its cards to a PDF stores them so, and the
// PDF copies the rows as they are. Larger than Encode's form and slower to
// read back, but the card is packed once instead of twice. An empty array
// for another format or when the rows cannot be made.
QByteArray EncodePdfRows(const QImage& card);

// The rows of bytes in that form, a view into them; an empty view for any
// other form.
QByteArrayView PdfRows(const QByteArray& bytes);

// The picture back. Bytes that are not in the store's form are read as a
// picture file (BMP, PNG, JPEG, ...), so a table filled by another program
// can be read too. A null picture for empty or unreadable bytes.
QImage Decode(const QByteArray& bytes);

// The widest vector instructions Encode may use, where the processor has
// them (the widest by default): those every 64-bit x86 has, AVX2, or
// AVX-512 too. The bytes are the same whichever it uses, which tests
// compare.
enum class TVectors { Narrow, Wide, Widest };
void UseVectors(TVectors widest);

// True when the bytes are in the store's form, the present or the
// previous one.
bool IsEncoded(const QByteArray& bytes);

// The format of the picture the bytes hold, read from their header alone;
// Format_Invalid for bytes not in the store's form (a picture file), which
// only Decode can tell.
QImage::Format StoredFormat(const QByteArray& bytes);
// The size of that picture, read the same way; an empty size for bytes not
// in the store's form.
QSize StoredSize(const QByteArray& bytes);

} // namespace CardCodec
