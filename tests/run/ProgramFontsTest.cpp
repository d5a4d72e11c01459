// The font files of the program folder.
#include "run/ProgramFonts.h"
#include "shell/TLog.h"
#include "support/TestSupport.h"
#include "text/GameIconRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks which font files are picked up from a folder and what loading them leaves behind.
// One-byte files are enough for the picking, which goes by name; loading needs a real font, so one
// is copied from the system. Loading changes the family name the icon drawing uses, so the second
// test unloads at its end and checks that the default is back. Results are compared as sorted bare
// file names, so neither folder nor order of discovery matters.
QStringList Names(const QStringList& files)
{
    QStringList names;
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    names.sort();
    return names;
}

TEST(ProgramFonts, CollectsTtfAndOtfOnceByName)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("z"));
    for (const char* name : {"A.TTF", "b.otf", "c.fon", "z/a.ttf", "z/d.ttf"})
        WriteTestFile(folder.filePath(QLatin1String(name)), "x");
    // Read flat, z is not entered. Read with its subfolders, d.ttf joins but z/a.ttf does not:
    // A.TTF already holds that name, and case does not count.
    for (const bool recursive : {false, true}) {
        QStringList list;
        LoadFolderFonts(folder.path(), list, recursive);
        EXPECT_EQ(Names(list), recursive ? QStringList({"A.TTF", "b.otf", "d.ttf"}) : QStringList({"A.TTF", "b.otf"}));
    }
}

TEST(ProgramFonts, LoadsTheFontsFolderAndNamesTheGameIconsFont)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("fonts"));
    // A real font under the icon font's file name, so that family and file name differ; where the
    // system lacks it, the copy fails and the test ends.
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(QFile::copy(font, folder.filePath(QStringLiteral("fonts/game-icons-net-font.ttf"))));
    WriteTestFile(folder.filePath(QStringLiteral("broken.ttf")), "not a font");
    TLog log;
    TProgramFonts fonts;
    fonts.LoadAll(folder.path(), log);
    EXPECT_EQ(Names(fonts.Files()), QStringList({"game-icons-net-font.ttf"}));
    EXPECT_EQ(fonts.GameIconsAlias(), QStringLiteral("game-icons-net-font"));
    EXPECT_TRUE(log.History().contains(QStringLiteral("Font loaded <game-icons-net-font.ttf>")));
    EXPECT_TRUE(log.History().contains(QStringLiteral("Font alias added <game-icons-net>")));
    EXPECT_TRUE(log.History().contains(QStringLiteral("ERROR: font not loaded <broken.ttf>")));
    // The icons are drawn in the family the font loaded as, whatever its
    // file is called.
    EXPECT_EQ(GameIconsFamily(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(GameIconsFontInstalled());
    TIconStyle style;
    style.Size = 64;
    const QImage icon = DrawGameIcon(QStringLiteral("\u25A0"), style);
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
    fonts.UnloadAll();
    EXPECT_TRUE(fonts.Files().isEmpty());
    EXPECT_EQ(GameIconsFamily(), QStringLiteral("game-icons-net"));
}

} // namespace
