// A quick key for a large block of bytes (a card's stored picture), for
// tables that find equal blocks again: equal bytes give equal keys, and the
// rare unequal blocks that share one are told apart by comparing them whole.
// It reads the bytes at the speed of memory, several times faster than the
// general hash, which a whole deck's pictures would pass through for every
// table they are looked up in. Not for anything an outsider chooses to
// collide.
#pragma once

#include <QByteArray>

#include <cstddef>

size_t BytesKey(const QByteArray& bytes);
