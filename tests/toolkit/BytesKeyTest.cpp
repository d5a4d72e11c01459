// The key of a block of bytes: equal content, equal key, wherever the bytes
// live; a change anywhere (each of the four lanes, the tail past them, the
// length alone) gives another key.
#include "toolkit/BytesKey.h"

#include <gtest/gtest.h>

#include <set>

namespace {

QByteArray Block(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 7) & 0xFF);
    return bytes;
}

TEST(BytesKey, EqualContentGivesTheSameKeyWhereverItLives)
{
    for (const qsizetype size : {0, 1, 31, 32, 33, 150001}) {
        const QByteArray bytes = Block(size);
        const QByteArray copy(bytes.constData(), bytes.size());
        ASSERT_TRUE(size == 0 || copy.constData() != bytes.constData());
        EXPECT_EQ(BytesKey(copy), BytesKey(bytes)) << size;
    }
}

TEST(BytesKey, AChangeAnywhereGivesAnotherKey)
{
    const QByteArray base = Block(1000); // 31 blocks of 32 bytes and a tail of 8
    std::set<size_t> keys{BytesKey(base)};
    // A bit in each lane of the first and last block, and in the tail.
    for (const qsizetype at : {0, 8, 16, 24, 7, 960, 968, 976, 991, 992, 999}) {
        QByteArray changed = base;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_TRUE(keys.insert(BytesKey(changed)).second) << at;
    }
    // The same bytes one longer or shorter, and two words swapped.
    EXPECT_TRUE(keys.insert(BytesKey(base + '\0')).second);
    EXPECT_TRUE(keys.insert(BytesKey(base.left(999))).second);
    QByteArray swapped = base;
    for (int i = 0; i < 8; ++i)
        std::swap(swapped[i], swapped[i + 8]);
    EXPECT_TRUE(keys.insert(BytesKey(swapped)).second);
    // Blocks of zeros of other lengths.
    for (const qsizetype size : {0, 1, 8, 32, 64, 65})
        EXPECT_TRUE(keys.insert(BytesKey(QByteArray(size, '\0'))).second) << size;
}

} // namespace
