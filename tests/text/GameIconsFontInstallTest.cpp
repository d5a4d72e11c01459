// The game-icons font installed on request: the icon list built from the
// archive's preview page, and the archive fetched from a local server,
// taken by entry name (an entry that climbs out of its folder is never
// used), refused whole when it is too large, not a font, or not there.
#include "text/GameIconRenderer.h"
#include "text/GameIconsFont.h"

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray GameIconsFixture(const char* name)
{
    QFile file(QString::fromLatin1(QUILLOR_FIXTURES_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList kFixtureIconLines = {
    QStringLiteral("HTMLKEY=,(dice-six),\"&#xe000;\",gameicons"),
    QStringLiteral("HTMLKEY=,(ring),\"&#xe001;\",gameicons"),
    QStringLiteral("HTMLKEY=,(broken-heart),\"&#xe003;\",gameicons"),
};

TEST(GameIconsFontInstall, IconListFromThePreviewPage)
{
    const QString page = QString::fromUtf8(GameIconsFixture("gameicons/game-icons-net-test-preview.html"));
    ASSERT_FALSE(page.isEmpty());
    // A code without a name line before it gives nothing; "_" ends a name.
    EXPECT_EQ(GameIconListFromPreview(page), kFixtureIconLines);
    EXPECT_TRUE(GameIconListFromPreview(QString()).isEmpty());
}

class GameIconsFontFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        font = GameIconsFixture("fonts/game-icons-fixture.ttf");
        page = GameIconsFixture("gameicons/game-icons-net-test-preview.html");
        ASSERT_FALSE(font.isEmpty());
        ASSERT_FALSE(page.isEmpty());
        ASSERT_TRUE(QDir().mkpath(Target()));
    }
    // A folder inside root, so that a file written beside it shows.
    QString Target() const { return root.filePath(QStringLiteral("data")); }
    // The archive as the server sends it, with the entries given.
    void Serve(const TZipEntries& entries)
    {
        const QString archive = work.filePath(QStringLiteral("served.zip"));
        ASSERT_TRUE(WriteZipEntries(archive, entries));
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        server.Set(QStringLiteral("/font.zip"), {200, file.readAll(), {}});
    }
    TIconFontFetch Fetch() const
    {
        TIconFontFetch fetch;
        fetch.Url = server.Url(QStringLiteral("/font.zip"));
        fetch.Folder = Target();
        fetch.HttpsOnly = false;
        return fetch;
    }
    QStringList Left() const
    {
        return QDir(Target()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    LocalHttpServer server;
    QTemporaryDir work;
    QTemporaryDir root;
    QByteArray font;
    QByteArray page;
};

TEST_F(GameIconsFontFetch, TheFontAndTheListAreTakenByNameOnly)
{
    Serve({{QStringLiteral("../x.ttf"), QByteArray("not the font")},
           {QStringLiteral("game-icons-net-font/game-icons-net-test.ttf"), font},
           {QStringLiteral("game-icons-net-font/game-icons-net-test-preview.html"), page},
           {QStringLiteral("game-icons-net-font/readme.txt"), QByteArray("hello")}});
    const TIconFontResult result = InstallGameIconsFont(Fetch());
    ASSERT_TRUE(result.Installed) << result.Error.toStdString();
    EXPECT_EQ(result.Family, QStringLiteral("game-icons-net"));
    EXPECT_EQ(result.IconCount, 3);
    EXPECT_EQ(result.FontFile, QDir(Target()).filePath(QStringLiteral("game-icons-net-test.ttf")));
    // The font as it was in the archive, the list built from the page, the
    // archive kept; no entry's folder and nothing outside the folder.
    QFile installed(result.FontFile);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), font);
    QString list;
    ASSERT_TRUE(ReadTextFile(QDir(Target()).filePath(QString::fromLatin1(kGameIconsListFile)), list));
    EXPECT_EQ(list, kFixtureIconLines.join(u'\n') + u'\n');
    QStringList left = Left();
    left.sort();
    EXPECT_EQ(left, (QStringList{QString::fromLatin1(kGameIconsArchive), QStringLiteral("game-icons-net-test.ttf"),
                                 QString::fromLatin1(kGameIconsListFile)}));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("data/x.ttf"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("x.ttf"))));
}

TEST_F(GameIconsFontFetch, AFailedFetchLeavesNothingBehind)
{
    const TZipEntries good = {{QStringLiteral("game-icons-net-test.ttf"), font},
                              {QStringLiteral("game-icons-net-test-preview.html"), page}};
    struct Case {
        const char* Name;
        TZipEntries Entries; // empty: the server has no file
        qint64 MaxArchive;
        qint64 MaxEntry;
        bool HttpsOnly;
        const char* ErrorHolds;
    } const cases[] = {
        {"not found on the server", {}, 0, 0, false, "status 404"},
        {"plain http refused", good, 0, 0, true, "https"},
        // curl or the size check after the transfer stops it.
        {"archive above its limit", good, 1000, 0, false, ""},
        {"font above its limit", good, 0, 100, false, "too large"},
        {"font only in a climbing entry",
         {{QStringLiteral("../game-icons-net-test.ttf"), font}, {QStringLiteral("game-icons-net-test-preview.html"), page}},
         0, 0, false, "no game-icons font"},
        {"not a font",
         {{QStringLiteral("game-icons-net-test.ttf"), QByteArray(4000, 'x')},
          {QStringLiteral("game-icons-net-test-preview.html"), page}},
         0, 0, false, "is not a font"},
        {"no icon on the page",
         {{QStringLiteral("game-icons-net-test.ttf"), font},
          {QStringLiteral("game-icons-net-test-preview.html"), QByteArray("<html></html>")}},
         0, 0, false, "lists no icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        server.Set(QStringLiteral("/font.zip"), {404, QByteArray("gone"), {}});
        if (!c.Entries.isEmpty())
            Serve(c.Entries);
        TIconFontFetch fetch = Fetch();
        fetch.HttpsOnly = c.HttpsOnly;
        if (c.MaxArchive)
            fetch.MaxArchiveBytes = c.MaxArchive;
        if (c.MaxEntry)
            fetch.MaxEntryBytes = c.MaxEntry;
        const TIconFontResult result = InstallGameIconsFont(fetch);
        EXPECT_FALSE(result.Installed);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.ErrorHolds))) << result.Error.toStdString();
        EXPECT_TRUE(Left().isEmpty()) << Left().join(u' ').toStdString();
    }
}

} // namespace
