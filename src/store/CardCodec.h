// The lossless form in which the store keeps a card picture: every pixel
// predicted from its neighbours to the left and above, the small
// differences of the three colours packed into one byte, the whole packed
// with zstd. A card of 744 x 1039 pixels takes a few dozen kilobytes and
// about a millisecond each way, so thousands of cards fit in memory.
#pragma once

#include <QByteArray>
#include <QImage>

namespace CardCodec {

// The picture in the store's form; pictures of any format and depth keep
// their format, colour table and resolution. An empty array for a null
// picture.
QByteArray Encode(const QImage& card);

// The picture back. Bytes that are not in the store's form are read as a
// picture file (BMP, PNG, JPEG, ...), so a table filled by another program
// can be read too. A null picture for empty or unreadable bytes.
QImage Decode(const QByteArray& bytes);

// True when the bytes are in the store's form.
bool IsEncoded(const QByteArray& bytes);

} // namespace CardCodec
