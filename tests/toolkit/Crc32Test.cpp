/*
 * Checks the CRC-32 functions for bytes, texts and files against known values and against each
 * other. Crc32 and FileCrc32 give the usual checksum, while StrCrc32 gives its bitwise complement:
 * "abc" is 0x352441C2 from a file and 0xCADBBE3D as a text.
 */
#include "toolkit/Crc32.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The QFile goes out of scope on return, which flushes and closes it, so the caller can read the
// complete file through the returned path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(Crc32, Texts)
{
    EXPECT_EQ(StrCrc32(QStringLiteral("abc")), 0xCADBBE3Du);
    EXPECT_EQ(StrCrc32(QString()), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(QByteArray()), 0u);
    // Texts are checksummed as UTF-8.
    EXPECT_EQ(StrCrc32(QStringLiteral("é")), ~Crc32(QByteArray("\xC3\xA9")));
}

TEST(Crc32, Files)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(FileCrc32(writeFile(dir, QStringLiteral("abc.txt"), "abc")), 0x352441C2u);
    EXPECT_EQ(FileCrc32(writeFile(dir, QStringLiteral("empty.txt"), QByteArray())), 0u);
    // A file that cannot be opened gives 0, the same value as an empty one.
    EXPECT_EQ(FileCrc32(dir.filePath(QStringLiteral("missing.txt"))), 0u);
}

TEST(Crc32, ReadOnlyFileReadInBlocksMatchesTheWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 31 + i / 7));
    const QString path = writeFile(dir, QStringLiteral("big.bin"), bytes);
    // With only read permission left, the checksum must open the file without asking for write
    // access.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(FileCrc32(path), Crc32(bytes));
}

} // namespace
