// Picture names of whole scripts through the validation, placeholders on:
// a name that holds a control character once its escape codes are decoded
// is refused with the line's number and writes nothing, and no placeholder
// is written outside the deck's folders.
#include "engine/DeckCheckRun.h"
#include "support/TestSupport.h"

#include <QFileInfo>

namespace {

class FileNameSafety : public DeckCheckRun {
protected:
    FileNameSafety() { settings.Module.Main.UsePlaceholders = true; }
};

TEST_F(FileNameSafety, AControlCharacterInAPictureNameIsRefused)
{
    const QString notes = FilePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteTestFile(notes, "my notes"));
    const struct {
        QString script;
        QStringList log;
    } cases[] = {
        {QStringLiteral("IMAGE=1,") + notes + QStringLiteral("\\0\\.png,0,0,1,1"),
         {QStringLiteral("1: Control character in file name <") + notes + QStringLiteral("\\0\\.png>"),
          QStringLiteral("1: Invalid image <") + notes + QStringLiteral("\\0\\.png>")}},
        {QStringLiteral("CARDS=2\nIMAGE=1-2,notes.txt") + QChar(0) + QStringLiteral(".png,0,0,1,1"),
         {QStringLiteral("2: Control character in file name <notes.txt\\0\\.png>"),
          QStringLiteral("2: Invalid image <notes.txt") + QChar(0) + QStringLiteral(".png>")}},
        {QStringLiteral("IMAGESIZE=1,pic.png|notes.txt\\13\\.gif"),
         {QStringLiteral("1: Control character in file name <notes.txt\\13\\.gif>"),
          QStringLiteral("1: Invalid image <pic.png|notes.txt\\13\\.gif>")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fresh(c.script), c.log) << c.script.toStdString();
        EXPECT_EQ(ReadTestFile(notes), QByteArray("my notes"));
        EXPECT_EQ(deck.Run.PlaceholderCount(), 0);
    }
}

TEST_F(FileNameSafety, NoPlaceholderOutsideTheDecksFolder)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), FilePath(QStringLiteral("link"))));
    const QString absolute = QDir(outside.path()).filePath(QStringLiteral("abs.png"));
    const QString names[] = {absolute, QStringLiteral("../up.png"), QStringLiteral("link/in-link.png"),
                             QStringLiteral("images/../../up2.png")};
    for (const QString& name : names) {
        EXPECT_EQ(Fresh(QStringLiteral("IMAGE=1,") + name + QStringLiteral(",0,0,1,1")),
                  (QStringList{QStringLiteral("1: Missing image file <") + name + QLatin1Char('>'),
                               QStringLiteral("1: Invalid image <") + name + QLatin1Char('>')}));
    }
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("../up.png"))));
    EXPECT_EQ(deck.Run.PlaceholderCount(), 0);

    // Inside the deck's folder a placeholder still stands in, in folders
    // made for it when they are not there.
    EXPECT_EQ(Fresh(QStringLiteral("IMAGE=1,images/new.png,0,0,1,1")),
              QStringList{QStringLiteral("1: Create placeholder image for file <images/new.png>")});
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("images/new.png"))).isFile());
    ASSERT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("sub"))));
    EXPECT_EQ(Fresh(QStringLiteral("IMAGE=1,sub/deeper/nothere.png,0,0,1,1")),
              QStringList{QStringLiteral("1: Create placeholder image for file <sub/deeper/nothere.png>")});
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("sub/deeper/nothere.png"))).isFile());
    // They go with the placeholder; a folder that holds something else stays.
    ASSERT_TRUE(WriteTestFile(FilePath(QStringLiteral("images/mine.txt")), "mine"));
    deck.Run.DeletePlaceholders();
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("sub"))));
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("images/new.png"))));
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("images/mine.txt"))).isFile());
}

} // namespace
