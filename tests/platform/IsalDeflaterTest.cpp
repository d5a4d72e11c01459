// ISA-L's fast deflate writes the same bytes wherever its stream object is
// and on whichever thread it runs.
#include "platform/IsalDeflater.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <zlib.h>

#include <thread>
#include <vector>

namespace {

// The last part of a small card saved as a PNG with a palette: two rows,
// each behind its filter byte. The library's fault shows on it: at position
// 49 the bytes repeat those at 0, which a stream placed elsewhere misses.
std::vector<uint8_t> PaletteRows()
{
    const QByteArray bytes = QByteArray::fromHex("0138000000ff00000080ff700000000012000000000000ff00000080ff70"
                                                 "0000000012000000000000ff00000080006f000138000000ff00000080ff"
                                                 "7000000000120000000000ff0000000080ff7000000000120000ff000050"
                                                 "00000000f000ef00");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A larger part: the rows again and again, shifted and varied.
std::vector<uint8_t> ManyRows()
{
    const std::vector<uint8_t> rows = PaletteRows();
    std::vector<uint8_t> bytes;
    for (int copy = 0; copy < 300; ++copy) {
        // Copy n starts 7 * n bytes into the 98 bytes of the rows and wraps round; each fifth copy
        // also adds its own number to its bytes, modulo 256. Copy 1 starts at 7 and adds nothing,
        // copy 5 starts at 35 and adds 5. The result is 29400 bytes.
        for (size_t i = 0; i < rows.size(); ++i)
            bytes.push_back(uint8_t(rows[(i + size_t(copy) * 7) % rows.size()] + (copy % 5 == 0 ? copy : 0)));
    }
    return bytes;
}

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& packed, size_t size)
{
    // The 16 spare bytes let an output that is slightly too long finish, so it shows as a wrong
    // size in the caller's comparison.
    std::vector<uint8_t> out(size + 16);
    z_stream stream{};
    // Negative window bits mean raw deflate data, with no zlib header or checksum, over a 32 KB
    // window.
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    // All input and enough room are given at once, so one call must reach the end of the stream; a
    // part without its final block fails here.
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Packs the input as one complete stream: the flag true marks it as the last part, which Inflated
// needs to see an end.
std::vector<uint8_t> Deflated(TIsalDeflater& deflater, const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> packed;
    EXPECT_TRUE(deflater.Deflate(input.data(), input.size(), true, packed));
    return packed;
}

class IsalDeflater : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
        if (!TIsalDeflater::Available())
            GTEST_SKIP() << "built without ISA-L";
    }
};

TEST_F(IsalDeflater, EveryStreamIsPlacedWhereItsAddressHashesToTheSameValue)
{
    // Sized before the threads start, so each writes its own element without a lock. The deflaters
    // are gone by the time the addresses are checked; they are hashed as numbers and not followed.
    std::vector<const void*> addresses(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < addresses.size(); ++i) {
        threads.emplace_back([&addresses, i] {
            TIsalDeflater deflater;
            Deflated(deflater, PaletteRows());
            addresses[i] = deflater.StreamAddress();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const void* address : addresses) {
        ASSERT_NE(address, nullptr);
        // Only the low 16 bits of the hash have to agree.
        EXPECT_EQ(TIsalDeflater::AddressHash(address) & 0xFFFFu, TIsalDeflater::kAddressHash);
    }
}

TEST_F(IsalDeflater, StreamsAtDifferentPlacesWriteTheSameBytes)
{
    const std::vector<uint8_t> rows = PaletteRows();
    // Both deflaters live at the same time, so their streams cannot share an address and the
    // comparison of places below means something.
    TIsalDeflater first;
    TIsalDeflater second;
    const std::vector<uint8_t> packed = Deflated(first, rows);
    EXPECT_EQ(Deflated(second, rows), packed);
    EXPECT_NE(first.StreamAddress(), second.StreamAddress());
    EXPECT_EQ(Inflated(packed, rows.size()), rows);

    // A stream whose address hashes elsewhere writes other (valid) bytes:
    // the library's fault that the placement keeps out.
    TIsalDeflater elsewhere(0x06E3);
    const std::vector<uint8_t> other = Deflated(elsewhere, rows);
    EXPECT_EQ(Inflated(other, rows.size()), rows);
    // Equal bytes here mean the address no longer matters, which is reported as a skip; the checks
    // above have already run.
    if (other == packed)
        GTEST_SKIP() << "this ISA-L no longer hashes the stream's address";
}

TEST_F(IsalDeflater, ManyThreadsWriteTheBytesOfOne)
{
    const std::vector<std::vector<uint8_t>> inputs = {PaletteRows(), ManyRows()};
    std::vector<std::vector<uint8_t>> expected;
    // One deflater packs both inputs in this order, and each thread repeats the same sequence, so
    // anything carried from one input to the next is alike on both sides.
    TIsalDeflater here;
    for (const auto& input : inputs)
        expected.push_back(Deflated(here, input));

    // The outer vector keeps its size while the threads run; each appends only to its own slot.
    std::vector<std::vector<std::vector<uint8_t>>> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&inputs, &results, t] {
            TIsalDeflater deflater;
            for (const auto& input : inputs)
                results[t].push_back(Deflated(deflater, input));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

TEST_F(IsalDeflater, APartEndedByAFullFlushJoinsTheNext)
{
    const std::vector<uint8_t> rows = ManyRows();
    const size_t half = rows.size() / 2;
    TIsalDeflater deflater;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    // With false the part ends in a full flush: it stops on a byte border and later data does not
    // refer back to it, so the two outputs can be joined as plain bytes.
    ASSERT_TRUE(deflater.Deflate(rows.data(), half, false, first));
    ASSERT_TRUE(deflater.Deflate(rows.data() + half, rows.size() - half, true, second));
    first.insert(first.end(), second.begin(), second.end());
    // Only the second part carries the end of the stream, so the joined bytes must inflate as a
    // single one.
    EXPECT_EQ(Inflated(first, rows.size()), rows);
}

} // namespace
