/*
 * Checks the decoding of hexadecimal entities against tables of UTF-8 texts, and the moving of
 * files against real files on disk. Each file test works in its own QTemporaryDir, which deletes
 * its content when the test ends, so the tests share nothing.
 */
#include "text/WideText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace WideText;

TEST(WideText, HasHexEntitiesLooksForTheOpeningOnly)
{
    const struct {
        const char* Text;
        bool Expected;
    } cases[] = {
        {"&#x", true}, {"a&#x41;b", true}, {"&#65;", false}, {"&amp;", false}, {"", false}, {"&#X41;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasHexEntities(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST(WideText, DecodeHexEntities)
{
    // Decoding looks again at its own result: "&#x26;" gives "&", which joins the following
    // "#x42;" to form "&#x42;", and that gives "B". For a long value 0x10041 & 0xFFFF = 0x41,
    // hence "A".
    const struct {
        const char* Text;
        QString Expected;
    } cases[] = {
        {"&#x41;&#x20AC;", QStringLiteral("A\u20AC")},
        {"x&#x41;y", QStringLiteral("xAy")},
        {"no entity", QStringLiteral("no entity")},
        {"&#65;", QStringLiteral("&#65;")},                // decimal entities are not hexadecimal ones
        {"&#x10041;", QStringLiteral("A")},                // the low 16 bits of a longer value
        {"&#x26;#x42;", QStringLiteral("B")},              // "&" makes a new entity with what follows
        {"&#xZZ;&#x43;", QStringLiteral("&#xZZ;C")},       // digits that do not read stay, the rest decodes
        {"&#x;", QStringLiteral("&#x;")},
        {"&#x41", QStringLiteral("&#x41")},                // no ";": nothing to decode
        {"\xc3\xa9&#xe9;", QStringLiteral("\u00e9\u00e9")}, // characters beyond ASCII kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeHexEntities(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
}

TEST(WideText, MoveFileToWideNameReplacesAnExistingFileAndMakesTheFolder)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("card.png"));
    const QString target = dir.filePath(QStringLiteral("sub/\u00e9t\u00e9 \u20AC.png"));
    // Both files are created with different content, so reading "new" at the target later proves a
    // replacement. QFile does not create folders, hence the mkpath, and each file is closed at the
    // end of its pass, before the move.
    for (const QString& path : {source, target}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == source ? "new" : "old");
    }
    EXPECT_TRUE(MoveFileToWideName(source, target));
    EXPECT_FALSE(QFile::exists(source));
    QFile moved(target);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("new"));

    // Neither "a" nor "b" exists yet, so the move has to make two levels.
    const QString deep = dir.filePath(QStringLiteral("a/b/c.png"));
    QFile again(target);
    EXPECT_TRUE(MoveFileToWideName(target, deep));
    EXPECT_TRUE(QFile::exists(deep));
}

TEST(WideText, MoveFileToWideNameWithoutAFolderMovesNothing)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("card.png"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed first, so that the refusal below cannot come from an open handle.
    file.close();
    EXPECT_FALSE(MoveFileToWideName(source, QStringLiteral("card2.png")));
    EXPECT_TRUE(QFile::exists(source));
}
