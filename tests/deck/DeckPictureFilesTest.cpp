// The picture-file checks of the validation, with and without placeholders.
#include "DeckTestSupport.h"

#include "shell/TLog.h"
#include "support/TestSupport.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Crc32.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh folder holding a.png, a deck that points at that folder, and a log of its
// own. The members are destroyed in reverse order, so the log, the deck and the settings scope go
// before m_dir removes the folder. Keep m_dir first.
class DeckPictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a folder that could not be made.
        ASSERT_TRUE(m_dir.isValid());
        m_deck.EditScript(TestKey()).Folder = m_dir.path() + QLatin1Char('/');
        m_deck.EditScript(TestKey()).SourceLineNumbers.Add(QStringLiteral("12"));
        // The content is one letter, not a picture. The check still accepts the file, so it asks
        // whether the file is there and not whether it can be drawn.
        ASSERT_TRUE(WriteTestFile(m_dir.filePath(QStringLiteral("a.png")), "x"));
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    SettingsScope m_settings;
    TTestDeck m_deck;
    TLog m_log;
};

TEST_F(DeckPictureFiles, AMissingFileIsReportedWithoutPlaceholders)
{
    m_settings.Module.Main.UsePlaceholders = false;
    // The parameter is split at "|" and one missing name makes the whole result false. The name
    // that is found, a.png, adds nothing to the log.
    EXPECT_FALSE(m_deck.Run.ImageFilesExist(QStringLiteral("a.png|b.png"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Missing image file <b.png>")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b.png"))));
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 0);
}

TEST_F(DeckPictureFiles, APlaceholderStandsInForAMissingFile)
{
    m_settings.Module.Main.UsePlaceholders = true;
    // With placeholders on, the missing file is written during the check itself, so the result is
    // true although b.png was not there before the call.
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(QStringLiteral("a.png|b.png"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Create placeholder image for file <b.png>")});
    ASSERT_EQ(m_deck.Run.PlaceholderCount(), 1);
    EXPECT_EQ(m_deck.Run.GetPlaceholderName(0), Path(QStringLiteral("b.png")));
    const QImage placeholder(Path(QStringLiteral("b.png")));
    ASSERT_FALSE(placeholder.isNull());
    // The number of placeholders already registered chooses the colour pair. This is the first
    // one, so the corner pixel has the first colour of pair 0.
    EXPECT_EQ(FromQColor(placeholder.pixelColor(0, 0)), HexToColor(ColorPairTable[0].toString()));

    // Written once: the next validation finds the file.
    m_log.Clear();
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(QStringLiteral("b.png"), 0, m_log));
    // A file found on disk is not registered a second time, so the count stays at 1.
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 1);

    // An untouched placeholder goes at the end of the build.
    m_deck.Run.DeletePlaceholders();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b.png"))));
}

TEST_F(DeckPictureFiles, The29thPlaceholderTakesTheFirstColoursAgain)
{
    m_settings.Module.Main.UsePlaceholders = true;
    // Fills the list with ColorPairCount names, indexes 0 to ColorPairCount - 1, without writing a
    // file. The next placeholder has index ColorPairCount, one past the last pair, and has to wrap
    // round to pair 0.
    for (int i = 0; i < ColorPairCount; ++i)
        m_deck.Run.AddPlaceholder(Path(QStringLiteral("p%1.png").arg(i)), 0);
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(QStringLiteral("c.bmp"), 0, m_log));
    const QImage placeholder(Path(QStringLiteral("c.bmp")));
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(FromQColor(placeholder.pixelColor(0, 0)), HexToColor(ColorPairTable[0].toString()));
}

TEST_F(DeckPictureFiles, WhatIsNotExamined)
{
    // Placeholders are off, so a name that was looked up and not found would show as a false
    // result and a log line.
    m_settings.Module.Main.UsePlaceholders = false;
    const QChar mark(1);
    const char* const parameters[] = {
        "https://example.org/missing.png", "HTTP://EXAMPLE.ORG/x.png", "{[pic]}.png", "", "folder/",
        "\"a.png\"", " A.PNG ", "a\\46\\png",
    };
    for (const char* parameter : parameters)
        EXPECT_TRUE(m_deck.Run.ImageFilesExist(QString::fromLatin1(parameter), 0, m_log)) << parameter;
    // Characters 1 and 2 are the marks MarkLabelValues puts around a label value. A name enclosed
    // in them is skipped, although other control characters get a name refused.
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(mark + QStringLiteral("x.png") + QChar(2), 0, m_log));
    EXPECT_TRUE(m_log.History().isEmpty()) << m_log.History().join('\n').toStdString();
}

TEST_F(DeckPictureFiles, ScriptPathsWithBackslashesAndTheZipProject)
{
    m_settings.Module.Main.UsePlaceholders = false;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("zip/img")));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("zip/img/z.png")), "x"));
    m_deck.EditScript(TestKey()).ZipFolder = Path(QStringLiteral("zip"));
    // No img folder lies directly in the deck's folder. The name is found only if the backslash is
    // read as a slash and the search goes on to ZipFolder.
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(QStringLiteral("img\\z.png"), 0, m_log));
    EXPECT_TRUE(m_log.History().isEmpty());
}

TEST_F(DeckPictureFiles, EveryItemIsExamined)
{
    m_settings.Module.Main.UsePlaceholders = false;
    EXPECT_FALSE(m_deck.Run.ImageFilesExist(QStringLiteral("x.png|a.png|y.png"), 5, m_log));
    EXPECT_EQ(m_log.History(), (QStringList{QStringLiteral("0: Missing image file <x.png>"),
                                            QStringLiteral("0: Missing image file <y.png>")}));
}

TEST_F(DeckPictureFiles, VectorFiles)
{
    // Placeholders are on to show that they do not apply to vector files: v.svg is reported as
    // missing and no file is written for it. The name with a brace field, {x}, is skipped.
    m_settings.Module.Main.UsePlaceholders = true;
    EXPECT_TRUE(m_deck.EditScript(TestKey()).VectorFilesExist(QStringLiteral("a.png|{x}"), 0, m_log));
    EXPECT_FALSE(m_deck.EditScript(TestKey()).VectorFilesExist(QStringLiteral("a.png|v.svg"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Missing image file <v.svg>")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("v.svg"))));
}

// A control character left in a name once its escape codes are decoded
// (or given raw) would cut the name where the system reads it: the name is
// refused with the line's number, and nothing is looked up or written, even
// when the cut name is a file of the deck's own folder.
TEST_F(DeckPictureFiles, ANameWithAControlCharacterIsRefused)
{
    // Placeholders are on so that a name slipping past the check would leave a trace, either as a
    // new file in the folder or as a higher count.
    m_settings.Module.Main.UsePlaceholders = true;
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("notes.txt")), "my notes"));
    const QString notes = Path(QStringLiteral("notes.txt"));
    const struct {
        QString parameter;
        QString shown;
    } cases[] = {
        {notes + QStringLiteral("\\0\\.png"), notes + QStringLiteral("\\0\\.png")},
        {notes + QChar(0) + QStringLiteral(".png"), notes + QStringLiteral("\\0\\.png")},
        {QStringLiteral("notes.txt\\0\\.png"), QStringLiteral("notes.txt\\0\\.png")},
        {QStringLiteral("a\\9\\b.png"), QStringLiteral("a\\9\\b.png")},
        {QStringLiteral("a\\7\\b.png"), QStringLiteral("a\\7\\b.png")}, // the mask mark, decoded
        {QStringLiteral("a") + QChar(7) + QStringLiteral("b.png"), QStringLiteral("a\\7\\b.png")},
        {QStringLiteral("a\\127\\b.png"), QStringLiteral("a\\127\\b.png")},
        {QStringLiteral("a\\10\\b.png"), QStringLiteral("a\\10\\b.png")},
        {QStringLiteral("\"x\\0\\.png\""), QStringLiteral("x\\0\\.png")},
    };
    for (const auto& c : cases) {
        // The log grows through the loop, so only the lines added after this point belong to the
        // current case.
        const qsizetype before = m_log.History().size();
        EXPECT_FALSE(m_deck.Run.ImageFilesExist(c.parameter, 0, m_log)) << c.shown.toStdString();
        // The comparison covers every new line, so it also proves that no "Missing" or "Create
        // placeholder" message follows the refusal.
        EXPECT_EQ(m_log.History().mid(before), QStringList{QStringLiteral("12: Control character in file name <") + c.shown + '>'});
    }
    EXPECT_EQ(ReadTestFile(notes), QByteArray("my notes"));
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 0);
    // The folder holds just the two files the test wrote. A placeholder under a cut name such as
    // "a" would appear here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{"a.png", "notes.txt"}));

    // The other names of the parameter are still examined.
    const qsizetype before = m_log.History().size();
    // The refused name decides the result, which is false even though c.png gets its placeholder
    // in the same call.
    EXPECT_FALSE(m_deck.Run.ImageFilesExist(QStringLiteral("x\\0\\.png|c.png"), 0, m_log));
    EXPECT_EQ(m_log.History().mid(before), (QStringList{QStringLiteral("12: Control character in file name <x\\0\\.png>"),
                                            QStringLiteral("12: Create placeholder image for file <c.png>")}));
}

// No placeholder is written outside the deck's folder and the unpacked zip
// project, links resolved: the name is reported as a missing file, as with
// placeholders off.
TEST_F(DeckPictureFiles, NoPlaceholderOutsideTheDecksFolders)
{
    m_settings.Module.Main.UsePlaceholders = true;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("deck/images")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("deck2"))); // a neighbour sharing the prefix
    // The deck's folder is narrowed to a subfolder, so m_dir itself now counts as outside and the
    // test can look there for stray files.
    m_deck.EditScript(TestKey()).Folder = Path(QStringLiteral("deck")) + QLatin1Char('/');
    // By its text, link/x.png lies in the deck's folder, but the link leads to the other temporary
    // folder. Only resolving the link shows that.
    ASSERT_TRUE(QFile::link(outside.path(), Path(QStringLiteral("deck/link"))));
    const QString outsideName = QDir(outside.path()).filePath(QStringLiteral("x.png"));
    // images/../../x.png climbs from deck/images to deck and then to m_dir. The deck2 path begins
    // with the same letters as the deck's folder, so a plain prefix comparison would let it in.
    // link/../x.png tidied as text would be deck/x.png, but followed through the link it ends
    // beside the outside folder.
    const QString names[] = {
        outsideName, QStringLiteral("../x.png"), QStringLiteral("images/../../x.png"), QStringLiteral("link/x.png"),
        QStringLiteral("..\\x.png"), Path(QStringLiteral("deck2/x.png")), QStringLiteral("link/../x.png"),
    };
    for (const QString& name : names) {
        const qsizetype before = m_log.History().size();
        EXPECT_FALSE(m_deck.Run.ImageFilesExist(name, 0, m_log)) << name.toStdString();
        // The message prints the name with slashes, so ..\x.png is reported as ../x.png.
        EXPECT_EQ(m_log.History().mid(before),
                  QStringList{QStringLiteral("12: Missing image file <") + QString(name).replace('\\', '/') + '>'});
    }
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.png"))));
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 0);

    // Inside: the deck's folder and its subfolders, and the zip project.
    QTemporaryDir zip;
    m_deck.EditScript(TestKey()).ZipFolder = zip.path();
    const QString zipName = QDir(zip.path()).filePath(QStringLiteral("z.png"));
    // Three ways to be inside: relative to the deck's folder, an absolute path below it, and an
    // absolute path below the zip project.
    for (const QString& name : {QStringLiteral("images/y.png"), Path(QStringLiteral("deck/w.png")), zipName}) {
        EXPECT_TRUE(m_deck.Run.ImageFilesExist(name, 0, m_log)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("deck/images/y.png"))).isFile());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("deck/w.png"))).isFile());
    EXPECT_TRUE(QFileInfo(zipName).isFile());
    // The seven refused names left no entry, so only the three files just written are counted.
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 3);

    // ".." after a folder that is not there leads nowhere the next
    // validation could find the file; after one that is, it is followed.
    const qsizetype before = m_log.History().size();
    EXPECT_FALSE(m_deck.Run.ImageFilesExist(QStringLiteral("missing/../v.png"), 0, m_log));
    EXPECT_EQ(m_log.History().mid(before), QStringList{QStringLiteral("12: Missing image file <missing/../v.png>")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deck/v.png"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deck/missing"))));
    // The target is the same v.png that was refused above. It is accepted now because images
    // exists and the path can be followed.
    EXPECT_TRUE(m_deck.Run.ImageFilesExist(QStringLiteral("images/../v.png"), 0, m_log));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("deck/v.png"))).isFile());
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 4);

    // A deck without a folder writes none.
    TDeck unsaved;
    EXPECT_FALSE(unsaved.Run.ImageFilesExist(QStringLiteral("nowhere.png"), 0, m_log));
    // Without a folder to start from, the relative name would land in the working directory, which
    // is where this looks.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("nowhere.png")));
}

TEST_F(DeckPictureFiles, PlaceholdersWithAControlCharacterAreNeverDeleted)
{
    const QString keep = Path(QStringLiteral("keep.png"));
    const QString tabbed = Path(QStringLiteral("a\tb.png"));
    ASSERT_TRUE(WriteTestFile(keep, "x"));
    ASSERT_TRUE(WriteTestFile(tabbed, "x"));
    // Cut at the zero character, this name is keep.png, and the checksum given is the true one for
    // that file. It would pass for an untouched placeholder, so only the check on the name keeps
    // it from being deleted. The tabbed name is set up the same way.
    m_deck.Run.AddPlaceholder(keep + QChar(0) + QStringLiteral(".png"), FileCrc32(keep));
    m_deck.Run.AddPlaceholder(tabbed, FileCrc32(tabbed));
    m_deck.Run.DeletePlaceholders();
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_TRUE(QFileInfo::exists(tabbed));
    // The files stay but the entries go: the list is emptied even for names it refuses to delete.
    EXPECT_EQ(m_deck.Run.PlaceholderCount(), 0);
}

TEST(DeckUsedFiles, RelativeNamesAreTakenFromTheDeckFolder)
{
    TTestDeck deck;
    // The folder has no closing slash here, so the expected path shows one being put between
    // folder and name. Nothing has to exist on disk, as only the text is built.
    deck.EditScript(TestKey()).Folder = QStringLiteral("/decks/game");
    deck.Run.AddUsedFile(QStringLiteral("art.png"), QStringLiteral("IMAGE"), 3);
    EXPECT_EQ(deck.Run.GetUsedFilesText(), QStringLiteral("/decks/game/art.png (IMAGE - Line 3)\r\n"));
}

} // namespace
