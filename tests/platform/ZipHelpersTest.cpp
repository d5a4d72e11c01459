#include "platform/FileHelpers.h"
#include "platform/ZipHelpers.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>

namespace {

class ZipHelpersTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(WriteTestFile(path, bytes));
        return path;
    }

    static QByteArray read(const QString& path) { return ReadTestFile(path); }

    static QStringList entries(const QString& archive)
    {
        QuaZip zip(archive);
        return zip.open(QuaZip::mdUnzip) ? zip.getFileNameList() : QStringList();
    }

    QTemporaryDir m_dir;
};

TEST_F(ZipHelpersTest, TheFileIsTheOneEntryWithoutItsFolder)
{
    QByteArray content(300000, 'x');
    content.append("end");
    const QString store = write("work/store.qls", content);
    const QString archive = m_dir.filePath("deck.qls");
    write("deck.qls", "an older archive");
    ASSERT_TRUE(ZipSingleFile(store, archive));
    EXPECT_TRUE(IsZipFile(archive));
    EXPECT_EQ(entries(archive), QStringList({"store.qls"}));
    EXPECT_FALSE(QFile::exists(archive + ".part"));

    const QString back = m_dir.filePath("out/store.qls");
    QDir().mkpath(m_dir.filePath("out"));
    ASSERT_TRUE(UnzipSingleFile(back, archive));
    EXPECT_EQ(read(back), content);
}

TEST_F(ZipHelpersTest, EntriesAreFoundInAnyCase)
{
    const QString archive = m_dir.filePath("a.zip");
    ASSERT_TRUE(ZipSingleFile(write("Store.QLS", "data"), archive));
    const QString target = m_dir.filePath("x/store.qls");
    QDir().mkpath(m_dir.filePath("x"));
    ASSERT_TRUE(UnzipSingleFile(target, archive));
    EXPECT_EQ(read(target), QByteArray("data"));
}

TEST_F(ZipHelpersTest, FailuresAreReportedAndHarmNothing)
{
    const QString archive = m_dir.filePath("a.zip");
    EXPECT_FALSE(ZipSingleFile(m_dir.filePath("missing.txt"), archive));
    EXPECT_FALSE(QFile::exists(archive));

    ASSERT_TRUE(ZipSingleFile(write("one.txt", "1"), archive));
    const QString other = write("other.txt", "keep");
    EXPECT_FALSE(UnzipSingleFile(other, archive));
    EXPECT_EQ(read(other), QByteArray("keep"));
    EXPECT_FALSE(UnzipSingleFile(m_dir.filePath("one.txt"), m_dir.filePath("none.zip")));
    EXPECT_FALSE(UnzipSingleFile(m_dir.filePath("one.txt"), write("broken.zip", "PK\x03\x04 not really")));
}

} // namespace
