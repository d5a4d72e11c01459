/*
 * Checks the file helpers on names, copies, folders, listings, file facts and CSV creation. The
 * name and date stamp tests work on plain text, while the others use a temporary folder that the
 * fixture makes anew for each test and that goes with it. Most of those write small files, call
 * one helper and then look at the disk itself, not just at the returned value. The folder tests
 * hand the list of folders made by one helper to the one that removes them again, and one test
 * runs the making from several threads at once.
 */
#include "toolkit/ColorTimeGeometry.h"
#include "platform/FileHelpers.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class FileHelpersTest : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand directly as the argument of the helper under
    // test. A failed write is recorded but does not stop the test, since ASSERT cannot be used in
    // a function that returns a value.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteTestFile(path, bytes));
        return path;
    }

    static QByteArray read(const QString& path) { return ReadTestFile(path); }

    QTemporaryDir m_dir;
};

TEST(FileNames, LowerFileExt)
{
    // Only the last dot of the file name counts: archive.tar.GZ gives .gz, while the dot in
    // a/b.c/file belongs to a folder and gives nothing. A name that starts with its only dot is
    // all extension, and a dot at the end gives just the dot.
    const std::pair<const char*, const char*> cases[] = {
        {"Deck.QLR", ".qlr"}, {"a/b.c/file", ""}, {"archive.tar.GZ", ".gz"}, {"noext", ""},
        {"/x/.hidden", ".hidden"}, {"dot.", "."}, {"", ""},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(LowerFileExt(name), QString::fromLatin1(ext)) << name;
}

TEST(FileNames, SafeFileNameReplacesOrRemoves)
{
    // With false each forbidden character becomes an underscore, the slash and colon included.
    // With true the question mark is dropped, but slash and colon stay, so a path survives. Blanks
    // at the ends go in both cases.
    EXPECT_EQ(SafeFileName(" a/b:c?.png ", false), QStringLiteral("a_b_c_.png"));
    EXPECT_EQ(SafeFileName(" a/b:c?.png ", true), QStringLiteral("a/b:c.png"));
    EXPECT_EQ(SafeFileName("x\\y|z*\"<>", false), QStringLiteral("x_y_z____"));
}

TEST(FileNames, SafeOutputPath)
{
    // The literal holds two backslashes, which end up as a single slash. The characters < > * are
    // removed, not replaced.
    EXPECT_EQ(SafeOutputPath(" out\\\\cards/<deck>*.gif "), QStringLiteral("out/cards/deck.gif"));
    EXPECT_EQ(SafeOutputPath("a//b"), QStringLiteral("a/b"));
}

TEST(FileNames, FullPathResolvesAgainstTheGivenFolder)
{
    // The .. is resolved in the text of the path, so cards cancels out and no such folder has to
    // exist.
    EXPECT_EQ(FullPath("cards/../deck.qlr", "/home/user/games"), QStringLiteral("/home/user/games/deck.qlr"));
    EXPECT_EQ(FullPath("/abs/x.txt", "/other"), QStringLiteral("/abs/x.txt"));
    EXPECT_EQ(FullPath("x.txt"), QDir::current().absoluteFilePath("x.txt"));
    EXPECT_EQ(WithTrailingSlash("/tmp"), QStringLiteral("/tmp/"));
    EXPECT_EQ(WithTrailingSlash("/tmp/"), QStringLiteral("/tmp/"));
    // An empty path stays empty: a slash added to it would name the root folder.
    EXPECT_EQ(WithTrailingSlash(""), QString());
}

TEST_F(FileHelpersTest, CopyFileOverwriteReplacesTheTarget)
{
    const QString source = write("data.csv", "new");
    // Longer than the new content, so bytes left over from the old file would show.
    const QString target = write("data.bak", "old content");
    EXPECT_TRUE(CopyFileOverwrite(source, target));
    EXPECT_EQ(read(target), QByteArray("new"));
    // Copying a file onto itself succeeds and keeps its content. Clearing the target before
    // reading the source would lose the file.
    EXPECT_TRUE(CopyFileOverwrite(source, source));
    EXPECT_EQ(read(source), QByteArray("new"));
}

TEST_F(FileHelpersTest, FailedCopyLeavesTheTargetAlone)
{
    const QString target = write("keep.txt", "keep");
    EXPECT_FALSE(CopyFileOverwrite(m_dir.filePath("missing.txt"), target));
    EXPECT_EQ(read(target), QByteArray("keep"));
    // The folders of the target path are not made by the copy, so it fails.
    EXPECT_FALSE(CopyFileOverwrite(target, m_dir.filePath("no/such/folder/x.txt")));
}

TEST_F(FileHelpersTest, DeleteFolderRemovesOnlyOrdinaryFiles)
{
    QDir root(m_dir.path());
    ASSERT_TRUE(root.mkpath("plain"));
    write("plain/a.bmp", "a");
    write("plain/b.bmp", "b");
    DeleteFolder(m_dir.filePath("plain"));
    EXPECT_FALSE(root.exists("plain"));

    // A hidden file and a subfolder are not touched, and since they remain the folder itself has
    // to remain too. Only c.bmp goes.
    ASSERT_TRUE(root.mkpath("mixed/sub"));
    write("mixed/c.bmp", "c");
    write("mixed/.hidden", "h");
    DeleteFolder(m_dir.filePath("mixed"));
    EXPECT_TRUE(root.exists("mixed/.hidden"));
    EXPECT_FALSE(root.exists("mixed/c.bmp"));
    EXPECT_TRUE(root.exists("mixed/sub"));
}

// Build threads saving into one new folder make it at the same time: each
// finds it made, whichever thread's mkdir came first.
TEST_F(FileHelpersTest, ThreadsMakingOneFolderAtOnceAllSucceed)
{
    // Each round uses a new name, so three levels are missing at its start and the threads can
    // collide at any of them.
    for (int round = 0; round < 20; ++round) {
        const QString folder = m_dir.filePath(QStringLiteral("race%1/cards/out").arg(round));
        std::atomic<int> made{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                // Every thread has its own list. Which thread made which folder depends on timing,
                // so the lists are not compared.
                QStringList created;
                if (MakeFolderPath(folder, created))
                    ++made;
            });
        // The threads use the counter and the folder name of this round by reference, so they must
        // end before the round does.
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(made.load(), 8) << round;
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

// A step that fails after making folders takes back exactly those it made.
TEST_F(FileHelpersTest, FoldersMadeForAStepAreTakenBack)
{
    QDir root(m_dir.path());
    ASSERT_TRUE(root.mkpath("kept"));
    QStringList made;
    ASSERT_TRUE(MakeFolderPath(m_dir.filePath("kept/a/b/c"), made));
    // Parents come before their children in the list. Removal has to empty the deepest folder
    // first, as a folder with something in it cannot be removed.
    EXPECT_EQ(made, (QStringList{m_dir.filePath("kept/a"), m_dir.filePath("kept/a/b"), m_dir.filePath("kept/a/b/c")}));
    EXPECT_TRUE(root.exists("kept/a/b/c"));
    RemoveEmptyFolders(made);
    EXPECT_FALSE(root.exists("kept/a"));
    EXPECT_TRUE(root.exists("kept"));

    // Nothing to make: nothing to take back.
    ASSERT_TRUE(MakeFolderPath(m_dir.filePath("kept"), made));
    // The list was filled by the call before, yet it must tell only what the latest call made.
    EXPECT_TRUE(made.isEmpty());

    // A folder that got a file in the meantime stays, and so do its parents.
    ASSERT_TRUE(MakeFolderPath(m_dir.filePath("kept/x/y"), made));
    write("kept/x/y/file.txt", "f");
    RemoveEmptyFolders(made);
    // The file still being there proves that kept/x and kept/x/y are there as well.
    EXPECT_TRUE(root.exists("kept/x/y/file.txt"));

    // A file in the way: the folder cannot be made, and what was made goes.
    write("kept/blocker", "b");
    EXPECT_FALSE(MakeFolderPath(m_dir.filePath("kept/blocker/z"), made));
    EXPECT_TRUE(made.isEmpty());
    // Failing part way (a name too long for the system) takes back the
    // folders made before.
    EXPECT_FALSE(MakeFolderPath(m_dir.filePath("kept/new/") + QString(300, QLatin1Char('n')) + "/z", made));
    EXPECT_TRUE(made.isEmpty());
    // The parent kept/new could be made before the name of 300 characters failed, so its absence
    // shows the clean-up.
    EXPECT_FALSE(root.exists("kept/new"));
}

TEST_F(FileHelpersTest, ListFilesBySuffix)
{
    write("b.txt", "");
    write("a.TXT", "");
    write("c.csv", "");
    write(".h.txt", "");
    QDir(m_dir.path()).mkdir("d.txt");
    // The suffix matches in either case and the result is sorted by name, not by the order of
    // writing. The hidden file and the folder called d.txt are left out.
    EXPECT_EQ(ListFiles(m_dir.path(), ".txt"), QStringList({m_dir.filePath("a.TXT"), m_dir.filePath("b.txt")}));
}

TEST_F(FileHelpersTest, SizesDatesAndUse)
{
    const QString file = write("f.bin", "12345");
    EXPECT_EQ(FileSizeOf(file), 5);
    // A missing file and a folder both give -1, which keeps them apart from an empty file with
    // size 0.
    EXPECT_EQ(FileSizeOf(m_dir.filePath("none")), -1);
    EXPECT_EQ(FileSizeOf(m_dir.path()), -1);
    EXPECT_EQ(FileDateText(file), DateTimeStamp(QFileInfo(file).lastModified()));
    EXPECT_EQ(FileDateText(m_dir.filePath("none")), QString());
    EXPECT_FALSE(FileInUse(file));
    EXPECT_FALSE(FileInUse(m_dir.filePath("none")));
}

TEST_F(FileHelpersTest, ZipSignature)
{
    // The length is given explicitly: four signature bytes and the four letters of "rest" make 8.
    EXPECT_TRUE(IsZipFile(write("a.zip", QByteArray("PK\x03\x04rest", 8))));
    EXPECT_FALSE(IsZipFile(write("short.zip", "PK\x03")));
    // These bytes mark the end record of an archive, which is not accepted as a beginning.
    EXPECT_FALSE(IsZipFile(write("text.zip", "PK\x05\x06")));
    EXPECT_FALSE(IsZipFile(m_dir.filePath("missing.zip")));
}

TEST_F(FileHelpersTest, CreateCsvFileWritesElevenHeaderLines)
{
    const QString file = m_dir.filePath("new.csv");
    // The header comes in with commas and goes out with the given separator. The blank before
    // "card text" is dropped and its quotes are kept, while cost;tax gains quotes because it
    // contains the new separator.
    ASSERT_TRUE(CreateCsvFile(file, "name, \"card text\",cost;tax,\"a,b\"", QLatin1Char(';')));
    const QByteArray line = "name;\"card text\";\"cost;tax\";\"a,b\"\n";
    EXPECT_EQ(read(file), line.repeated(11));
    EXPECT_FALSE(CreateCsvFile(m_dir.filePath("no/folder.csv"), "a", QLatin1Char(',')));
}

TEST(DateStamps, EighteenDigitsWithFourForTheMilliseconds)
{
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5, 42));
    // Eight digits of date, six of time and four of milliseconds: 42 ms is written 0042.
    EXPECT_EQ(DateTimeStamp(when), QStringLiteral("202401020304050042"));
    const QString now = TimeStampText();
    EXPECT_EQ(now.size(), 18);
    EXPECT_TRUE(QRegularExpression("^[0-9]{18}$").match(now).hasMatch());
}

} // namespace
