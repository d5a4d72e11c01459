#include "toolkit/TextFile.h"
#include "toolkit/ScriptPathResolver.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(TextFile, DecodesUtf8WithAndWithoutBom)
{
    const QString expected = QStringLiteral("Caf\u00E9 \u00A7");
    EXPECT_EQ(DecodeText(expected.toUtf8()), expected);
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF") + expected.toUtf8()), expected);
}

TEST(TextFile, InvalidUtf8IsReadAsWindows1252)
{
    // 0x80 is the euro sign, 0xE9 e-acute, 0x93/0x94 typographic quotes.
    EXPECT_EQ(DecodeText(QByteArray("\x80 caf\xE9 \x93x\x94")),
        QStringLiteral("\u20AC caf\u00E9 \u201Cx\u201D"));
    // Bytes without a Windows-1252 character keep their code.
    EXPECT_EQ(DecodeText(QByteArray("\x81\xFF")), QString(QChar(0x81)) + QChar(0xFF));
}

TEST(TextFile, LinesAndAtomicWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    ASSERT_TRUE(WriteTextFile(path, QStringLiteral("one\r\ntwo\rthree\nfour\n")));
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, QStringList({"one", "two", "three", "four"}));
    EXPECT_FALSE(ReadTextLines(dir.filePath("missing.txt"), lines));
    EXPECT_TRUE(lines.isEmpty());
    // A folder that does not exist: the write fails, nothing is claimed.
    EXPECT_FALSE(WriteTextFile(dir.filePath("no/such/folder/b.txt"), QStringLiteral("x")));
}

TEST(TextFile, ScriptPathsUseSlashesAndMatchWithoutCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Images/Cards");
    QFile file(dir.filePath("Images/Cards/Wolf.PNG"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString expected = dir.filePath("Images/Cards/Wolf.PNG");
    EXPECT_EQ(ResolveScriptPath(dir.path(), "images\\cards\\wolf.png"), expected);
    EXPECT_EQ(ResolveScriptPath(dir.path(), "Images/Cards/Wolf.PNG"), expected);
    EXPECT_EQ(ResolveScriptPath(QString(), expected.toLower().replace(dir.path().toLower(), dir.path())), expected);
    EXPECT_EQ(ResolveScriptPath(dir.path(), "images/none.png"), dir.filePath("images/none.png"));

    // Many names at once resolve as each alone, each folder listed once;
    // a file made after its folder was listed is still found by its name.
    TScriptPathResolver resolver(dir.path());
    for (const char* name : {"images\\cards\\wolf.png", "Images/Cards/Wolf.PNG", "IMAGES/cards/WOLF.png",
                             "images/none.png", "none/none.png", "images/cards", "", "/"})
        EXPECT_EQ(resolver.Resolve(QString::fromLatin1(name)), ResolveScriptPath(dir.path(), QString::fromLatin1(name)))
            << name;
    QFile later(dir.filePath("Images/Cards/Bear.png"));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    later.close();
    EXPECT_EQ(resolver.Resolve("Images/Cards/Bear.png"), dir.filePath("Images/Cards/Bear.png"));
}

} // namespace
