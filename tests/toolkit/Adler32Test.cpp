#include "toolkit/Adler32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// RFC 1950 byte by byte.
std::uint32_t Reference(std::uint32_t adler, const std::vector<unsigned char>& data, std::size_t size)
{
    std::uint64_t s1 = adler & 0xFFFF;
    std::uint64_t s2 = adler >> 16;
    for (std::size_t i = 0; i < size; ++i) {
        s1 = (s1 + data[i]) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    return std::uint32_t(s2 << 16 | s1);
}

TEST(Adler32, KnownValues)
{
    const std::string text = "Wikipedia";
    EXPECT_EQ(Adler32(1, reinterpret_cast<const unsigned char*>(text.data()), text.size()), 0x11E60398u);
    EXPECT_EQ(Adler32(1, nullptr, 0), 1u);
}

// Adler32 with at most the given vectors while it lives.
class Adler32Vectors {
public:
    explicit Adler32Vectors(TAdler32Vectors widest) { UseAdler32Vectors(widest); }
    ~Adler32Vectors() { UseAdler32Vectors(TAdler32Vectors::Avx512); }
    Adler32Vectors(const Adler32Vectors&) = delete;
    Adler32Vectors& operator=(const Adler32Vectors&) = delete;
};

const TAdler32Vectors kAdler32Paths[] = {TAdler32Vectors::Sse2, TAdler32Vectors::Avx2, TAdler32Vectors::Avx512};

TEST(Adler32, EveryLengthAndStartAsByteByByte)
{
    // Random bytes and all-FF bytes (the largest sums), lengths around the
    // step of 16 and the block of 5552, starts from 1 and from the top.
    const std::vector<unsigned char> random = [] {
        std::vector<unsigned char> bytes(3 * 5552 + 40);
        std::uint32_t seed = 7;
        for (unsigned char& byte : bytes) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<unsigned char>(seed >> 23);
        }
        return bytes;
    }();
    const std::vector<unsigned char> full(random.size(), 0xFF);
    // Each vector path the processor has (a narrower one where it lacks
    // one), with steps of 16, 32 and 64 bytes.
    for (const TAdler32Vectors widest : kAdler32Paths) {
        const Adler32Vectors vectors(widest);
        for (const auto* data : {&random, &full}) {
            for (const std::uint32_t start : {1u, 0xFFF0FFF0u, 0x12345678u % 65521u}) {
                for (std::size_t size = 0; size <= data->size(); size += size < 140 ? 1 : size < 5600 ? 37 : 1111) {
                    EXPECT_EQ(Adler32(start, data->data(), size), Reference(start, *data, size))
                        << size << " path " << int(widest);
                }
            }
        }
    }
}

TEST(Adler32, ALargeBufferInOneCall)
{
    // Many blocks of every path; all-FF bytes fill the lanes the most.
    std::vector<unsigned char> data(20 * 1024 * 1024 + 3);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 31 + (i >> 9));
    const std::vector<unsigned char> full(200 * 1024 + 5, 0xFF);
    for (const TAdler32Vectors widest : kAdler32Paths) {
        const Adler32Vectors vectors(widest);
        EXPECT_EQ(Adler32(1, data.data(), data.size()), Reference(1, data, data.size())) << int(widest);
        EXPECT_EQ(Adler32(0xFFF0FFF0u, full.data(), full.size()), Reference(0xFFF0FFF0u, full, full.size()))
            << int(widest);
    }
}

} // namespace
