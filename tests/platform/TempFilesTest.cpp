/*
 * Checks where temporary files go, how they are named and which line ends they get. Text is saved
 * through the helpers and read back as bytes. Files saved in a QTemporaryDir vanish with it, while
 * those in the shared temporary folder are removed by the test itself.
 */
#include "platform/TempFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

TEST(TempFiles, TempPathIsInTheTemporaryFolder)
{
    EXPECT_EQ(TempFolder(), QDir::tempPath() + QLatin1Char('/'));
    EXPECT_EQ(TempPath("x.bmp"), QDir::tempPath() + QStringLiteral("/x.bmp"));
}

TEST(TempFiles, RandomTempPathForm)
{
    // The number runs from 0 to 999999 and has no leading zeros.
    const QRegularExpression form("^temp_m_(0|[1-9][0-9]{0,5})\\.rtf$");
    for (int i = 0; i < 20; ++i) {
        const QString path = RandomTempPath("temp", ".rtf", "_m");
        EXPECT_TRUE(path.startsWith(TempFolder()));
        EXPECT_TRUE(form.match(path.mid(TempFolder().size())).hasMatch()) << path.toStdString();
    }
}

TEST(TempFiles, SaveRtfTempWritesCrLfLines)
{
    QTemporaryDir dir;
    // A lone LF becomes CR LF, an existing CR LF is not doubled, and the last line gets an end of
    // its own.
    const QString path = SaveRtfTemp("{\\rtf1\nline}\r\nend", dir.path(), "7", false);
    EXPECT_EQ(path, dir.filePath("temp7.rtf"));
    EXPECT_EQ(ReadTestFile(path), QByteArray("{\\rtf1\r\nline}\r\nend\r\n"));

    // With true as the last argument the given folder is passed over, although it can be written.
    const QString forced = SaveRtfTemp("x", dir.path(), "7", true);
    EXPECT_TRUE(forced.startsWith(TempFolder() + "temp7_"));
    EXPECT_EQ(ReadTestFile(forced), QByteArray("x\r\n"));
    QFile::remove(forced);
}

TEST(TempFiles, SaveHtmlTempNamesTheFileByStampAndNumber)
{
    QTemporaryDir dir;
    const QString path = SaveHtmlTemp("<b>x</b>", dir.path() + "/", "K", false, true, 42);
    const QString name = QFileInfo(path).fileName();
    EXPECT_EQ(QFileInfo(path).absolutePath(), dir.path());
    EXPECT_TRUE(QRegularExpression("^tmpaK_[0-9]{18}_000042\\.html$").match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(ReadTestFile(path), QByteArray("<b>x</b>\r\n"));

    const QString temp = SaveHtmlTemp("y", QString(), "", false, false, 1);
    EXPECT_TRUE(temp.startsWith(TempFolder() + "temp_"));
    QFile::remove(temp);
}

TEST(TempFiles, UnwritableFolderGivesNoPath)
{
    // Folders cannot be made under /proc, even by root, so this fails for every user.
    EXPECT_EQ(SaveRtfTemp("x", "/proc/no/such", "1", false), QString());
}

} // namespace
