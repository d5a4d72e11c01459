/*
 * Checks where AppPaths looks for files: by default the program folder is the one holding the
 * test_platform executable, and with an override names resolve inside the given folder. The
 * override outlives a single test, so the fixture clears it afterwards.
 */
#include "platform/AppPaths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class AppPathsTest : public ::testing::Test {
protected:
    void TearDown() override { AppPaths::SetFolderOverride(QString()); }
};

TEST_F(AppPathsTest, ProgramFolderIsTheExecutableFolder)
{
    EXPECT_TRUE(QFile::exists(AppPaths::ProgramFolder() + QStringLiteral("/test_platform")));
}

TEST_F(AppPathsTest, FilesAreReadFromTheWritableFolderFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppPaths::SetFolderOverride(dir.path());
    EXPECT_EQ(AppPaths::FileToWrite(QStringLiteral("Quillor.ini")), dir.path() + QStringLiteral("/Quillor.ini"));
    // Not there yet: the name to write is still the answer.
    EXPECT_EQ(AppPaths::FileToRead(QStringLiteral("x.txt")), dir.path() + QStringLiteral("/x.txt"));
}

} // namespace
