// Deflate with Intel's ISA-L at its fast level, one part of a stream at a
// time, writing the same bytes on every thread and in every run.
//
// ISA-L 2.30's level-1 deflate hashes the third byte of every call from bits
// 16-47 of the stream object's own address instead of from the data (its
// first-byte path reads the register that still holds the stream's pointer).
// A stream on the stack then writes different bytes now and then from one
// thread to another and from run to run. The deflater keeps its stream where
// those bits hash, with the library's CRC32C, to one fixed value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TIsalDeflater {
public:
    // Whether this build has ISA-L; without it Deflate always fails.
    static bool Available();

    // The low 16 bits every deflater's stream address hashes to (the
    // library's hash tables have at most 2^16 entries).
    static constexpr uint16_t kAddressHash = 0x1234;

    // CRC32C, as the processor's instruction computes it from zero, of bits
    // 16-47 of an address.
    static uint32_t AddressHash(const void* address);

    // The address hash may be another for tests; the stream is placed on
    // the first Deflate.
    explicit TIsalDeflater(uint16_t addressHash = kAddressHash);
    ~TIsalDeflater();
    TIsalDeflater(const TIsalDeflater&) = delete;
    TIsalDeflater& operator=(const TIsalDeflater&) = delete;

    // Deflates size bytes on their own: the output ends on a byte boundary
    // (a full flush) unless last, which ends the stream. False when it
    // fails: no ISA-L, no place for the stream, too large an input.
    bool Deflate(const uint8_t* input, size_t size, bool last, std::vector<uint8_t>& packed);

    // The stream's address once placed, else null.
    const void* StreamAddress() const;

private:
    struct TPlaced;
    static std::unique_ptr<TPlaced> Place(uint16_t addressHash);
    uint16_t m_addressHash;
    std::unique_ptr<TPlaced> m_placed;
    bool m_placeTried = false;
    std::vector<uint8_t> m_output;
};
