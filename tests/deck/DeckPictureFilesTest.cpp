// The picture-file checks of the validation, with and without placeholders.
#include "DeckTestSupport.h"

#include "shell/TLog.h"
#include "support/TestSupport.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ColorTimeGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DeckPictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_deck.Folder = m_dir.path() + QLatin1Char('/');
        m_deck.SourceLineNumbers.Add(QStringLiteral("12"));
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
    EXPECT_FALSE(m_deck.ImageFilesExist(QStringLiteral("a.png|b.png"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Missing image file <b.png>")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b.png"))));
    EXPECT_EQ(m_deck.PlaceholderCount(), 0);
}

TEST_F(DeckPictureFiles, APlaceholderStandsInForAMissingFile)
{
    m_settings.Module.Main.UsePlaceholders = true;
    EXPECT_TRUE(m_deck.ImageFilesExist(QStringLiteral("a.png|b.png"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Create placeholder image for file <b.png>")});
    ASSERT_EQ(m_deck.PlaceholderCount(), 1);
    EXPECT_EQ(m_deck.GetPlaceholderName(0), Path(QStringLiteral("b.png")));
    const QImage placeholder(Path(QStringLiteral("b.png")));
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(FromQColor(placeholder.pixelColor(0, 0)), HexToColor(ColorPairTable[0].toString()));

    // Written once: the next validation finds the file.
    m_log.Clear();
    EXPECT_TRUE(m_deck.ImageFilesExist(QStringLiteral("b.png"), 0, m_log));
    EXPECT_EQ(m_deck.PlaceholderCount(), 1);

    // An untouched placeholder goes at the end of the build.
    m_deck.DeletePlaceholders();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b.png"))));
}

TEST_F(DeckPictureFiles, The29thPlaceholderTakesTheFirstColoursAgain)
{
    m_settings.Module.Main.UsePlaceholders = true;
    for (int i = 0; i < ColorPairCount; ++i)
        m_deck.AddPlaceholder(Path(QStringLiteral("p%1.png").arg(i)), 0);
    EXPECT_TRUE(m_deck.ImageFilesExist(QStringLiteral("c.bmp"), 0, m_log));
    const QImage placeholder(Path(QStringLiteral("c.bmp")));
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(FromQColor(placeholder.pixelColor(0, 0)), HexToColor(ColorPairTable[0].toString()));
}

TEST_F(DeckPictureFiles, WhatIsNotExamined)
{
    m_settings.Module.Main.UsePlaceholders = false;
    const QChar mark(1);
    const char* const parameters[] = {
        "https://example.org/missing.png", "HTTP://EXAMPLE.ORG/x.png", "{[pic]}.png", "", "folder/",
        "\"a.png\"", " A.PNG ", "a\\46\\png",
    };
    for (const char* parameter : parameters)
        EXPECT_TRUE(m_deck.ImageFilesExist(QString::fromLatin1(parameter), 0, m_log)) << parameter;
    EXPECT_TRUE(m_deck.ImageFilesExist(mark + QStringLiteral("x.png") + QChar(2), 0, m_log));
    EXPECT_TRUE(m_log.History().isEmpty()) << m_log.History().join('\n').toStdString();
}

TEST_F(DeckPictureFiles, ScriptPathsWithBackslashesAndTheZipProject)
{
    m_settings.Module.Main.UsePlaceholders = false;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("zip/img")));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("zip/img/z.png")), "x"));
    m_deck.ZipFolder = Path(QStringLiteral("zip"));
    EXPECT_TRUE(m_deck.ImageFilesExist(QStringLiteral("img\\z.png"), 0, m_log));
    EXPECT_TRUE(m_log.History().isEmpty());
}

TEST_F(DeckPictureFiles, EveryItemIsExamined)
{
    m_settings.Module.Main.UsePlaceholders = false;
    EXPECT_FALSE(m_deck.ImageFilesExist(QStringLiteral("x.png|a.png|y.png"), 5, m_log));
    EXPECT_EQ(m_log.History(), (QStringList{QStringLiteral("0: Missing image file <x.png>"),
                                            QStringLiteral("0: Missing image file <y.png>")}));
}

TEST_F(DeckPictureFiles, VectorFiles)
{
    m_settings.Module.Main.UsePlaceholders = true;
    EXPECT_TRUE(m_deck.VectorFilesExist(QStringLiteral("a.png|{x}"), 0, m_log));
    EXPECT_FALSE(m_deck.VectorFilesExist(QStringLiteral("a.png|v.svg"), 0, m_log));
    EXPECT_EQ(m_log.History(), QStringList{QStringLiteral("12: Missing image file <v.svg>")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("v.svg"))));
}

TEST(DeckUsedFiles, RelativeNamesAreTakenFromTheDeckFolder)
{
    TTestDeck deck;
    deck.Folder = QStringLiteral("/decks/game");
    deck.AddUsedFile(QStringLiteral("art.png"), QStringLiteral("IMAGE"), 3);
    EXPECT_EQ(deck.GetUsedFilesText(), QStringLiteral("/decks/game/art.png (IMAGE - Line 3)\r\n"));
}

} // namespace
