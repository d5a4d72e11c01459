/*
 * Hashes 32 bytes a round in four lanes, folds the lanes into one key and mixes in the remaining
 * bytes singly; 70 bytes take two rounds and six single steps.
 */
#include "toolkit/BytesKey.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;

uint64_t Word(const char* at)
{
    // Copying avoids an unaligned read. The word has the machine's byte order, so keys can differ
    // between platforms.
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

uint64_t Mix(uint64_t lane, uint64_t word)
{
    lane = (lane ^ word) * kOdd;
    return lane ^ (lane >> 29);
}

} // namespace

size_t BytesKey(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const size_t size = size_t(bytes.size());
    // Four independent lanes keep the multiplier busy.
    uint64_t a = size, b = kOdd, c = ~uint64_t(size), d = kOdd * 3;
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = Mix(a, Word(data + i));
        b = Mix(b, Word(data + i + 8));
        c = Mix(c, Word(data + i + 16));
        d = Mix(d, Word(data + i + 24));
    }
    uint64_t key = Mix(Mix(Mix(a, b), c), d);
    for (; i < size; ++i)
        key = Mix(key, uint8_t(data[i]));
    return size_t(key ^ (key >> 31));
}
