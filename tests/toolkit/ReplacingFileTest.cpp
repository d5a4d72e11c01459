// Files written whole or not at all: a write that fails anywhere leaves
// the previous file byte for byte, says why in the system's words and
// leaves no temporary file behind.
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ReplacingFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Everything in the folder but the named files: leftovers.
    QStringList Others(const QStringList& expected) const
    {
        QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : expected)
            found.removeAll(name);
        return found;
    }
    QTemporaryDir dir;
};

TEST_F(ReplacingFileTest, ReplacesAndKeepsTheOldFilesPermissions)
{
    const QString file = Path(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteTestFile(file, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    for (const TWriteSync sync : {TWriteSync::Sync, TWriteSync::NoSync}) {
        QString error;
        ASSERT_TRUE(WriteFileReplacing(
            file, [](QIODevice& out, QString*) { return out.write("new") == 3; }, &error, sync))
            << error.toStdString();
        EXPECT_EQ(ReadTestFile(file), QByteArray("new"));
        EXPECT_EQ(QFileInfo(file).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                      | QFileDevice::ReadGroup);
        EXPECT_TRUE(Others({QStringLiteral("a.txt")}).isEmpty()) << Others({QStringLiteral("a.txt")}).join(' ').toStdString();
    }
}

TEST_F(ReplacingFileTest, AWriterThatSeeksBackPatchesItsOwnBytes)
{
    // Zip and TIFF writers go back to fill in sizes and offsets. A large
    // file is on its way to the disk while it is still being written.
    for (const qsizetype size : {qsizetype(300000), qsizetype(9) << 20}) {
        const QString file = Path(QStringLiteral("b.bin"));
        ASSERT_TRUE(WriteFileReplacing(file, [size](QIODevice& out, QString*) {
            const QByteArray block(size, 'x');
            return out.write(block) == block.size() && out.seek(10) && out.write("HEAD", 4) == 4
                && out.seek(out.size()) && out.write("END", 3) == 3 && out.size() == size + 3;
        }));
        const QByteArray bytes = ReadTestFile(file);
        ASSERT_EQ(bytes.size(), size + 3);
        EXPECT_EQ(bytes.mid(8, 8), QByteArray("xxHEADxx"));
        EXPECT_TRUE(bytes.endsWith("xEND"));
        EXPECT_EQ(bytes.count('x'), size - 4);
    }
}

TEST_F(ReplacingFileTest, WritingThroughALinkReplacesWhatItPointsAt)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = Path(QStringLiteral("real/t.txt"));
    ASSERT_TRUE(WriteTestFile(target, "old"));
    ASSERT_TRUE(QFile::link(target, Path(QStringLiteral("link.txt"))));
    ASSERT_TRUE(WriteTextFile(Path(QStringLiteral("link.txt")), QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(ReadTestFile(target), QByteArray("new"));
}

// Every way a write can fail keeps the old file and names the reason.
TEST_F(ReplacingFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const struct {
        const char* Name;
        qint64 Limit;  // file-size limit of the writing process; 0: none
        bool Nobody;   // written by a user for whom the folder is read-only
        bool WriterFails;
        const char* Reason;
        qsizetype Bytes = 6000; // written in one call
    } cases[] = {
        {"disk full while writing", 1024, false, false, "File too large"},
        // A block this large goes to the system without being gathered.
        {"disk full in one large block", 1024, false, false, "File too large", 1 << 20},
        {"read-only folder", 0, true, false, "Permission denied"},
        {"the writer's own failure", 0, false, true, "codec gave up"},
    };
    for (const auto& c : cases) {
        const QByteArray big(c.Bytes, 'n');
        const QString file = Path(QStringLiteral("kept.txt"));
        ASSERT_TRUE(WriteTestFile(file, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.Nobody ? 0555 : 0755), 0);
        const TChildResult child = RunInChild(
            [&](QString& text) {
                QString error;
                const bool written = WriteFileReplacing(
                    file,
                    [&](QIODevice& out, QString* reason) {
                        if (c.WriterFails) {
                            *reason = QStringLiteral("codec gave up");
                            return false;
                        }
                        return out.write(big) == big.size();
                    },
                    &error);
                text = error;
                return written;
            },
            c.Limit, c.Nobody);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        ASSERT_TRUE(child.Ran) << c.Name;
        EXPECT_FALSE(child.Result) << c.Name;
        EXPECT_EQ(child.Text, QStringLiteral("Unable to create <") + file + QStringLiteral(">: ") + QLatin1String(c.Reason))
            << c.Name;
        EXPECT_EQ(ReadTestFile(file), QByteArray("old")) << c.Name;
        EXPECT_TRUE(Others({QStringLiteral("kept.txt")}).isEmpty()) << c.Name;
    }
}

TEST_F(ReplacingFileTest, AFileOpenedButNeverCommittedLeavesNothing)
{
    const QString file = Path(QStringLiteral("c.txt"));
    {
        TReplacingFile open(file);
        ASSERT_TRUE(open.Open());
        open.Device().write("partial");
        ASSERT_TRUE(open.Flush());
        EXPECT_EQ(ReadTestFile(open.TemporaryName()), QByteArray("partial"));
        EXPECT_TRUE(QFileInfo(open.TemporaryName()).fileName().startsWith(WorkFilePrefix()));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Others({}).isEmpty());
    // A name that is a folder.
    TReplacingFile folder(dir.path());
    EXPECT_FALSE(folder.Open());
    EXPECT_EQ(folder.Reason(), QStringLiteral("Is a directory"));
}

} // namespace
