/*
 * Exercises the free functions that read and write ini settings, both those bound to Quillor.ini
 * and those given a path. The fixture's folder scope is where the settings file appears, so each
 * test starts with no file and learns of changes through the functions themselves, through the
 * disk, or through a second TIniFile. Most tests write, read back and compare with a fallback that
 * differs from the stored value. The last one runs four writers against a reader that looks at the
 * raw bytes.
 */
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>
#include <QFile>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class IniAccessTest : public ::testing::Test {
protected:
    QString settingsPath() const { return m_folder.FilePath(QStringLiteral("Quillor.ini")); }

    // gtest builds a new fixture for each test, so settings written by one test are not there for
    // the next.
    ProgramFolderScope m_folder;
};

TEST_F(IniAccessTest, TheFileIsMadeByTheFirstWrite)
{
    EXPECT_FALSE(IniExists());
    EXPECT_EQ(IniReadInt("main", "pdf_level", 2), 2);
    ASSERT_TRUE(IniWriteInt("main", "pdf_level", 3));
    EXPECT_TRUE(IniExists());
    EXPECT_TRUE(QFile::exists(settingsPath()));
}

TEST_F(IniAccessTest, EachCallSeesTheFileAsItIsNow)
{
    ASSERT_TRUE(IniWriteStr("form_hlp", "win_left", "10"));
    EXPECT_EQ(IniReadInt("form_hlp", "win_left", 0), 10);
    // Another process changes the file: the next read sees it, nothing is cached.
    TIniFile other(settingsPath());
    other.WriteInteger("form_hlp", "win_left", 20);
    // A failed save must end the test here, or the old value 10 below would look like a cached
    // read.
    ASSERT_TRUE(other.UpdateFile());
    EXPECT_EQ(IniReadInt("form_hlp", "win_left", 0), 20);
}

TEST_F(IniAccessTest, EveryTypeRoundTrips)
{
    ASSERT_TRUE(IniWriteBool("main", "b", true));
    // 12.5 is exact in binary, so plain equality is enough after the trip through text.
    ASSERT_TRUE(IniWriteFloat("form_vis", "vis_steph_grid", 12.5));
    // The spaces at both ends belong to the value and must not be trimmed.
    ASSERT_TRUE(IniWriteStr("main", "pdf_author", " A. Author "));
    EXPECT_TRUE(IniReadBool("main", "b", false));
    EXPECT_EQ(IniReadFloat("form_vis", "vis_steph_grid", 100), 12.5);
    EXPECT_EQ(IniReadStr("main", "pdf_author", ""), QStringLiteral(" A. Author "));
    // Only the named section goes: the grid falls back to 100 while the flag in "main" stays.
    ASSERT_TRUE(IniEraseSection("form_vis"));
    EXPECT_EQ(IniReadFloat("form_vis", "vis_steph_grid", 100), 100);
    EXPECT_TRUE(IniReadBool("main", "b", false));
}

TEST_F(IniAccessTest, AnyIniFileCanBeReadAndWritten)
{
    const QString answers = m_folder.FilePath(QStringLiteral("deck.ini"));
    EXPECT_EQ(IniFileReadStr(answers, "Parameters", "name", "none"), QStringLiteral("none"));
    // The quotes are part of the value and must come back with it.
    ASSERT_TRUE(IniFileWriteStr(answers, "Parameters", "name", "\"John Smith\""));
    EXPECT_EQ(IniFileReadStr(answers, "Parameters", "name", ""), QStringLiteral("\"John Smith\""));
    EXPECT_FALSE(IniExists());
}

// Several processes (build children) write the file at the same time: a
// reader never finds it half written. Updates may be lost, the file may not.
TEST_F(IniAccessTest, WritersAtTheSameTimeNeverLeaveABrokenFile)
{
    // The file has to exist before the reader starts, because the reader counts a failed open as
    // broken.
    ASSERT_TRUE(IniWriteInt("main", "start", 1));
    std::atomic<bool> stop{false};
    std::atomic<int> broken{0};
    std::thread reader([&] {
        while (!stop) {
            QFile file(settingsPath());
            if (!file.open(QIODevice::ReadOnly)) {
                ++broken;
                continue;
            }
            const QByteArray bytes = file.readAll();
            // An empty file fails the first test, and one cut off inside a line fails the second.
            if (!bytes.startsWith("[main]\n") || !bytes.endsWith('\n'))
                ++broken;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([w] {
            // Each writer has a key of its own, writer0 to writer3. Results are ignored, as a lost
            // update is allowed.
            for (int i = 0; i < 40; ++i)
                IniWriteInt(QStringLiteral("main"), QStringLiteral("writer%1").arg(w), i);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // Set only after the writers are joined, so the reader keeps checking until the last write is
    // done.
    stop = true;
    reader.join();
    EXPECT_EQ(broken.load(), 0);
    // Written before the threads began, this key must outlive all their rewrites.
    EXPECT_EQ(IniReadInt("main", "start", 0), 1);
}

} // namespace
