// The lossless form in which the store keeps a card picture: every pixel
// predicted from its neighbours to the left, above and above-left (the
// median rule of LOCO-I), the differences of the three colours packed into
// one byte when they are small, runs of exact predictions into two, the
// whole packed with zstd. Bands of rows are coded and rebuilt on several
// processors. A card of 744 x 1039 pixels with text, shapes and a gradient
// takes some 65 KB, so thousands of cards fit in memory.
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

// The picture back. Bytes that are not in the store's form are read as a
// picture file (BMP, PNG, JPEG, ...), so a table filled by another program
// can be read too. A null picture for empty or unreadable bytes.
QImage Decode(const QByteArray& bytes);

// True when the bytes are in the store's form.
bool IsEncoded(const QByteArray& bytes);

} // namespace CardCodec
