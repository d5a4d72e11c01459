#include "platform/FileHelpers.h"
#include "platform/ZipHelpers.h"

#include "support/PeakMemory.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>

#include <memory>

namespace {

// A bound no test file comes near.
constexpr qint64 kNoBound = qint64(1) << 40;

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
    ASSERT_TRUE(UnzipSingleFile(back, archive, kNoBound));
    EXPECT_EQ(read(back), content);
}

TEST_F(ZipHelpersTest, EntriesAreFoundInAnyCase)
{
    const QString archive = m_dir.filePath("a.zip");
    ASSERT_TRUE(ZipSingleFile(write("Store.QLS", "data"), archive));
    const QString target = m_dir.filePath("x/store.qls");
    QDir().mkpath(m_dir.filePath("x"));
    ASSERT_TRUE(UnzipSingleFile(target, archive, kNoBound));
    EXPECT_EQ(read(target), QByteArray("data"));
}

TEST_F(ZipHelpersTest, FailuresAreReportedAndHarmNothing)
{
    const QString archive = m_dir.filePath("a.zip");
    EXPECT_FALSE(ZipSingleFile(m_dir.filePath("missing.txt"), archive));
    EXPECT_FALSE(QFile::exists(archive));

    ASSERT_TRUE(ZipSingleFile(write("one.txt", "1"), archive));
    const QString other = write("other.txt", "keep");
    EXPECT_FALSE(UnzipSingleFile(other, archive, kNoBound));
    EXPECT_EQ(read(other), QByteArray("keep"));
    EXPECT_FALSE(UnzipSingleFile(m_dir.filePath("one.txt"), m_dir.filePath("none.zip"), kNoBound));
    EXPECT_FALSE(UnzipSingleFile(m_dir.filePath("one.txt"), write("broken.zip", "PK\x03\x04 not really"), kNoBound));
}

// Unpacking stops at the bound, whatever the archive: an entry one byte
// over it leaves no file and says why; one exactly at it unpacks.
TEST_F(ZipHelpersTest, UnpackingStopsAtTheBound)
{
    const QByteArray content(5000, 'z'); // packs to a few bytes
    const QString archive = m_dir.filePath("bomb.zip");
    ASSERT_TRUE(ZipSingleFile(write("src/store.qls", content), archive));
    ASSERT_LT(QFileInfo(archive).size(), 1000);
    const QString target = m_dir.filePath("out/store.qls");
    QDir().mkpath(m_dir.filePath("out"));

    const struct {
        qint64 bound;
        bool unpacks;
    } cases[] = {{4999, false}, {0, false}, {5000, true}, {5001, true}};
    for (const auto& c : cases) {
        QFile::remove(target);
        QString error;
        EXPECT_EQ(UnzipSingleFile(target, archive, c.bound, &error), c.unpacks) << c.bound;
        EXPECT_EQ(QFile::exists(target), c.unpacks) << c.bound;
        if (c.unpacks) {
            EXPECT_EQ(read(target), content);
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_EQ(error, QStringLiteral("The entry <store.qls> unpacks to more than %1 bytes").arg(c.bound));
        }
    }
    EXPECT_EQ(QDir(m_dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"store.qls"});
}

} // namespace

// A workbook's parts are checked before a loader inflates them whole: each
// entry within its bound, all of them within theirs; a file that is no
// archive is left to its reader.
TEST_F(ZipHelpersTest, EntriesWithinTheirBoundsAreAccepted)
{
    const QString archive = m_dir.filePath("book.xlsx");
    ASSERT_TRUE(WriteZipEntries(archive, {{"a.xml", QByteArray(3000, 'a')}, {"b.xml", QByteArray(4000, 'b')}}));
    const struct {
        qint64 entry;
        qint64 total;
        bool within;
        const char* error;
    } cases[] = {
        {4000, 7000, true, ""},
        {3999, 7000, false, "the entry <b.xml> unpacks to more than 3999 bytes"},
        {5000, 6999, false, "the entry <b.xml> unpacks to more than 6999 bytes"},
        {2999, 100000, false, "the entry <a.xml> unpacks to more than 2999 bytes"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(ZipEntriesWithin(archive, c.entry, c.total, &error), c.within) << c.entry << " " << c.total;
        EXPECT_EQ(error, QString::fromLatin1(c.error));
    }
    EXPECT_TRUE(ZipEntriesWithin(write("plain.txt", "no archive"), 1, 1));
}

// An entry is read as it unpacks, without a file in between; its header's
// size is checked before it is opened.
TEST_F(ZipHelpersTest, AnEntryIsReadAsItUnpacks)
{
    const QByteArray content(100000, 'q');
    const QString archive = m_dir.filePath("deck.qls");
    ASSERT_TRUE(WriteZipEntries(archive, {{"store.qls", content}}));
    std::unique_ptr<QIODevice> entry = OpenZipEntry(archive, "STORE.QLS", content.size());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->readAll(), content);
    QString error;
    EXPECT_FALSE(OpenZipEntry(archive, "store.qls", content.size() - 1, &error));
    EXPECT_EQ(error, QStringLiteral("The entry <store.qls> unpacks to more than 99999 bytes"));
    EXPECT_FALSE(OpenZipEntry(archive, "other.qls", content.size()));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"deck.qls"});
}

namespace {

// An entry whose directory claims a kilobyte but whose data inflates to
// 64 MB: nothing reads it past what the directory claims, so it costs what
// its directory says, never what its data holds; the check of a workbook's
// parts refuses it as damaged.
TEST_F(ZipHelpersTest, AnEntryThatInflatesPastItsClaimIsReadNoFurther)
{
    const QString honest = m_dir.filePath("honest.qls");
    {
        QuaZip zip(honest);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        ASSERT_TRUE(WriteZipEntryOfBlocks(zip, "store.qls", {}, QByteArray(1 << 20, 'z'), 64, {}));
    }
    const QString liar = write("liar.qls", WithClaimedSize(read(honest), "store.qls", 1024));
    QDir().mkpath(m_dir.filePath("out"));
    const QString target = m_dir.filePath("out/store.qls");

    // Reading it stops where the directory says it ends: what a reader gets
    // is what the directory claims, and the counted check finds it damaged.
    QString error;
    EXPECT_FALSE(ZipEntriesWithin(liar, 4096, 4096, &error));
    EXPECT_EQ(error, QStringLiteral("the entry <store.qls> is damaged"));
    EXPECT_TRUE(ZipEntriesWithin(honest, qint64(64) << 20, qint64(64) << 20, &error)) << error.toStdString();
    std::unique_ptr<QIODevice> entry = OpenZipEntry(liar, "store.qls", 4096);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->readAll(), QByteArray(1024, 'z'));
    entry.reset();
    // Unpacked to a file, it fails its checksum and leaves nothing.
    EXPECT_FALSE(UnzipSingleFile(target, liar, qint64(1) << 30));
    EXPECT_FALSE(QFileInfo::exists(target));
    // None of it inflates what the data holds.
    const qint64 peak = PeakMemoryDuring([&] {
        ZipEntriesWithin(liar, 4096, 4096);
        if (std::unique_ptr<QIODevice> again = OpenZipEntry(liar, "store.qls", 4096))
            again->readAll();
        UnzipSingleFile(target, liar, qint64(1) << 30);
    });
    EXPECT_GE(peak, 0);
    EXPECT_LT(peak, qint64(4) << 20);
}

} // namespace
