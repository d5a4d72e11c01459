// Whether the data of a picture file is there: checked before a reader
// that would fill a missing part with whatever memory held, or with grey,
// or draw a damaged picture without a word, is given the file. A file that
// fails is damaged ("Image corrupted").
#pragma once

#include <QByteArray>

// A BMP: the header is readable; the rows of an uncompressed bitmap are all
// in the file; run-length data reaches its end mark (or its last row)
// without running out of bytes.
bool BmpDataComplete(const QByteArray& bytes);

// A GIF: every frame lies within the logical screen, the file's blocks are
// whole up to its trailer or its last frame, and the first frame (the one
// drawn) decodes without an error into all of its rows.
bool GifDataComplete(const QByteArray& bytes);
