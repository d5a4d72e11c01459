// The script library: its sections, and its download and update from a
// server on this machine with the backup kept and put back on failure.
#include "run/ScriptLibrary.h"

#include "platform/IniAccess.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(ScriptLibrary, SectionsOfTheFile)
{
    const struct {
        QStringList Lines;
        QStringList Names;
        QList<QStringList> Scripts;
    } cases[] = {
        {{"###LIBRARY=Poker", "CARDS=54", "", "TEXT=1,A,0,0,1,1", "###LIBRARY=Tarot", "CARDS=78"},
         {"Poker", "Tarot"},
         {{"CARDS=54", "", "TEXT=1,A,0,0,1,1"}, {"CARDS=78"}}},
        // A header right after another gives no section for the first name;
        // a name is kept as written, blanks included.
        {{"###LIBRARY=Empty", "###LIBRARY= Spaced ", "CARDS=1", "###LIBRARY=Last"},
         {" Spaced "},
         {{"CARDS=1"}}},
        // Lines before the first header go to the first script; a header
        // must begin the line in capitals.
        {{";library", "###LIBRARY=A", "x", " ###LIBRARY=B", "###library=C"},
         {"A"},
         {{";library", "x", " ###LIBRARY=B", "###library=C"}}},
        {{"CARDS=1"}, {}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines.join('|').toStdString());
        const QList<TLibrarySection> sections = ParseScriptLibrary(c.Lines);
        ASSERT_EQ(sections.size(), c.Names.size());
        for (qsizetype i = 0; i < sections.size(); ++i) {
            EXPECT_EQ(sections[i].Name, c.Names[i]);
            EXPECT_EQ(sections[i].Lines, c.Scripts[i]);
        }
    }
    // Two sections of one name: the first answers, in any case.
    const QList<TLibrarySection> twice
        = ParseScriptLibrary({"###LIBRARY=Deck", "first", "###LIBRARY=deck", "second"});
    ASSERT_NE(FindLibrarySection(twice, QStringLiteral("DECK")), nullptr);
    EXPECT_EQ(FindLibrarySection(twice, QStringLiteral("DECK"))->Lines, QStringList{"first"});
    EXPECT_EQ(FindLibrarySection(twice, QStringLiteral("other")), nullptr);
}

class ScriptLibraryFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Running()); }
    static QByteArray Library(const char* name) { return QByteArray("###LIBRARY=") + name + "\nCARDS=2\n"; }
    static QByteArray Contents(const QString& file) { return ReadTestFile(file); }

    ProgramFolderScope program;
    LocalHttpServer server;
    QString error;
};

TEST_F(ScriptLibraryFiles, AnUpdateKeepsTheFormerLibraryAsBackup)
{
    server.Set(QStringLiteral("/lib.txt"), {200, Library("New"), {}});
    const QString file = program.FilePath(QStringLiteral("lib.txt"));
    const QString backup = program.FilePath(QStringLiteral("lib.bak"));
    EXPECT_EQ(LibraryFileToWrite(), file);
    EXPECT_EQ(LibraryBackupFile(), backup);

    // No library yet: nothing to keep.
    ASSERT_TRUE(UpdateLibrary(server.Url(QStringLiteral("/lib.txt")), error)) << error.toStdString();
    EXPECT_EQ(Contents(file), Library("New"));
    EXPECT_FALSE(QFileInfo::exists(backup));

    // The current library becomes the backup, replacing a former one.
    ASSERT_TRUE(WriteTestFile(file, Library("Current")));
    ASSERT_TRUE(WriteTestFile(backup, Library("Older")));
    ASSERT_TRUE(UpdateLibrary(server.Url(QStringLiteral("/lib.txt")), error)) << error.toStdString();
    EXPECT_EQ(Contents(file), Library("New"));
    EXPECT_EQ(Contents(backup), Library("Current"));
    EXPECT_EQ(LibraryFileToRead(), file);
}

TEST_F(ScriptLibraryFiles, AFailedUpdatePutsThePreviousLibraryBack)
{
    const QString file = program.FilePath(QStringLiteral("lib.txt"));
    const QString backup = program.FilePath(QStringLiteral("lib.bak"));
    server.Set(QStringLiteral("/big.txt"), {200, Library("Big") + QByteArray(kMaxLibraryBytes, ';'), {}});
    server.Set(QStringLiteral("/page.txt"), {200, "<html>Sign in to continue</html>", {}});
    server.Set(QStringLiteral("/error.txt"), {500, Library("Error page"), {}});
    const struct {
        QString Url;
        const char* Reason;
    } cases[] = {
        {server.Url(QStringLiteral("/missing.txt")), "404"},
        {server.Url(QStringLiteral("/error.txt")), "500"},
        // A reply beyond the bound is refused, whatever it holds.
        {server.Url(QStringLiteral("/big.txt")), "larger|size"},
        // A reply that is no library does not replace one.
        {server.Url(QStringLiteral("/page.txt")), "no library script"},
        // Plain http only from this machine; other schemes never.
        {QStringLiteral("http://example.com/lib.txt"), "https"},
        {QStringLiteral("ftp://127.0.0.1/lib.txt"), "https"},
        {QStringLiteral("file:///etc/passwd"), "https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Url.toStdString());
        ASSERT_TRUE(WriteTestFile(file, Library("Current")));
        error.clear();
        EXPECT_FALSE(UpdateLibrary(c.Url, error));
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.Reason)).match(error).hasMatch()) << error.toStdString();
        EXPECT_EQ(Contents(file), Library("Current"));
        EXPECT_EQ(Contents(backup), Library("Current"));
        // Nothing of the download is left beside the library.
        EXPECT_EQ(QDir(program.Path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lib.bak", "lib.txt"}));
    }
}

TEST_F(ScriptLibraryFiles, TheAddressIsASetting)
{
    EXPECT_EQ(LibraryAddress(), QStringLiteral("https://quillor.org/lib.txt"));
    IniWriteStr(QStringLiteral("main"), QStringLiteral("library_url"), QStringLiteral(" https://example.org/l.txt "));
    EXPECT_EQ(LibraryAddress(), QStringLiteral("https://example.org/l.txt"));
}

} // namespace
