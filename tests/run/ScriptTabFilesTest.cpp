// Script files without the window: version names, the rename rule, the
// scripts of a folder, dropped files, the recent files, the last work, zip
// projects and the text written back by a session.
#include "RunSupport.h"

#include "platform/IniAccess.h"
#include "platform/ZipHelpers.h"
#include "run/ScriptTabFiles.h"
#include "run/ZipProject.h"
#include "support/ProgramFolderScope.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// Exercises the file side of a script tab, first through free functions that only work out names,
// kinds and lines, then through a session that loads, edits, saves and renames real files. Each
// test works in the fixture's temporary folder. Those that store recent files or the last work
// also open a program folder scope before touching the settings. Zip projects pass through both
// levels: an archive is unpacked to a folder of its own, edited there through the session and
// packed again on saving.
class ScriptTabFiles : public SessionTest {
protected:
    // A failed assertion here returns from Touch alone; the calling test goes on with the file
    // missing.
    void Touch(const QString& name) const { ASSERT_TRUE(WriteTestFile(Path(name), "x")); }
    // An archive of the entries, written by the project's own zip writer
    // (one entry per call to keep names exactly as given).
    bool Archive(const QString& archive, const QString& entry, const QByteArray& bytes) const
    {
        // The writer reports success only if every byte was taken, so a short write makes the
        // archive call fail instead of leaving a cut entry unnoticed.
        return ZipWrittenEntry(archive, entry, [bytes](QIODevice& out, QString*) { return out.write(bytes) == bytes.size(); });
    }
};

TEST_F(ScriptTabFiles, NextVersionNames)
{
    Touch(QStringLiteral("deck3.qlr"));
    Touch(QStringLiteral("deck9.qlr"));
    Touch(QStringLiteral("deck10.qlr"));
    Touch(QStringLiteral("plain.qlr"));
    const struct {
        const char* File;
        const char* Version;
    } cases[] = {
        {"plain.qlr", "plain1.qlr"},  // no digits: from 1
        {"deck3.qlr", "deck4.qlr"},   // the number itself exists, so it is raised
        {"deck9.qlr", "deck11.qlr"},  // deck10 exists already
        {"deck10.qlr", "deck11.qlr"},
        {"new.txt", "new1.txt"},      // a file that does not exist yet still gets a number
        {"noext", "noext1"},
    };
    // The name is only worked out, not created: deck9 and deck10 both lead to deck11, which would
    // not hold if the first call had made that file. For deck9 the count goes 10, taken, then 11.
    for (const auto& c : cases)
        EXPECT_EQ(NextVersionName(Path(QLatin1String(c.File))), Path(QLatin1String(c.Version))) << c.File;
}

TEST_F(ScriptTabFiles, RenameDropsTheOldFileOnlyWhenItIsAnotherFile)
{
    Touch(QStringLiteral("a.qlr"));
    Touch(QStringLiteral("b.qlr"));
    // The link and the sub folder give a.qlr two further paths. Comparing names alone would take
    // them for other files, and dropping the old file would then delete the script just saved.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("a.qlr")), Path(QStringLiteral("link.qlr"))));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    const struct {
        const char* Old;
        const char* New;
        bool Drops;
    } cases[] = {
        {"a.qlr", "b.qlr", true},
        {"a.qlr", "a.qlr", false},        // the same name
        {"a.qlr", "sub/../a.qlr", false}, // the same file by another path
        {"a.qlr", "link.qlr", false},     // a link to it
        {"gone.qlr", "b.qlr", false},     // nothing to delete
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameDropsOldFile(Path(QLatin1String(c.Old)), Path(QLatin1String(c.New))), c.Drops)
            << c.Old << " -> " << c.New;
    // An empty old name belongs to a script without a file yet, so there is nothing to drop.
    EXPECT_FALSE(RenameDropsOldFile(QString(), Path(QStringLiteral("b.qlr"))));
}

TEST_F(ScriptTabFiles, FolderScriptsAreTheTextAndDeckFilesSortedByName)
{
    for (const char* name : {"b.QLR", "a.txt", "c.csv", "d.qlr.bak", "A2.qlr"})
        Touch(QLatin1String(name));
    // A folder whose name ends like a script must not be listed. Nor is d.qlr.bak, since only the
    // last ending counts. The expected order goes by character code: "A2.qlr" precedes "a.txt"
    // because capitals come first, whereas ignoring case would compare "2" with "." and put a.txt
    // first.
    QDir(folder.path()).mkdir(QStringLiteral("z.qlr"));
    EXPECT_EQ(FolderScripts(folder.path()),
              QStringList({Path(QStringLiteral("A2.qlr")), Path(QStringLiteral("a.txt")), Path(QStringLiteral("b.QLR"))}));
}

TEST_F(ScriptTabFiles, DroppedFilesByKind)
{
    // A folder is recognised on disk, so it has to exist; the /x/ names are judged by their ending
    // alone, in any case. A .txt file counts as data when dropped, although the folder listing
    // above takes it for a script.
    QDir(folder.path()).mkdir(QStringLiteral("pics"));
    const struct {
        QString Name;
        TDropKind Kind;
    } cases[] = {
        {QStringLiteral("/x/data.CSV"), TDropKind::Data},     {QStringLiteral("/x/list.txt"), TDropKind::Data},
        {QStringLiteral("/x/book.ods"), TDropKind::Data},     {QStringLiteral("/x/a.JPEG"), TDropKind::Picture},
        {QStringLiteral("/x/a.tif"), TDropKind::Picture},     {QStringLiteral("/x/deck.qlr"), TDropKind::Script},
        {QStringLiteral("/x/project.zip"), TDropKind::Script}, {Path(QStringLiteral("pics")), TDropKind::Folder},
        {QString(255, QLatin1Char('a')), TDropKind::None},    {QString(), TDropKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(DropKindOf(c.Name)), int(c.Kind)) << c.Name.toStdString();
    // Quotes are added only when the path contains a blank; the picture line below leaves its path
    // bare in the same way.
    EXPECT_EQ(DroppedLinkLine(QStringLiteral("/x/my data.csv")), QStringLiteral("LINK=\"/x/my data.csv\""));
    EXPECT_EQ(DroppedLinkLine(QStringLiteral("/x/data.csv")), QStringLiteral("LINK=/x/data.csv"));
    EXPECT_EQ(DroppedPictureLine(QStringLiteral("/x/a.png")), QStringLiteral("IMAGE=,/x/a.png,0,0,100%,100%,0,P"));
    // The first line fills [img] with the folder's files and the second uses it, so their order
    // matters.
    EXPECT_EQ(DroppedFolderLines(QStringLiteral("/x/pics")),
              QStringList({QStringLiteral("[img]=DIRFILES(\"/x/pics/*.*\")"),
                           QStringLiteral("IMAGE=1-{(img)},[img],0,0,100%,100%")}));
}

TEST_F(ScriptTabFiles, RecentFilesKeepTwentyNewestFirstWithTheirAmpersandsDoubled)
{
    ProgramFolderScope program;
    TRecentFiles recent;
    // After 25 names the list holds s25 down to s6. Adding s20 again only moves it up, so the
    // count stays 20; R&D.qlr is then one too many and pushes out s6.
    for (int k = 1; k <= 25; ++k)
        recent.Add(QStringLiteral("/d/s%1.qlr").arg(k));
    recent.Add(QStringLiteral("/d/s20.qlr")); // moves to the top, no copy
    recent.Add(QStringLiteral("/d/R&D.qlr"));
    ASSERT_EQ(recent.Captions().size(), TRecentFiles::MaxCount);
    // Captions double the ampersand because a menu takes a single one as the mark of a shortcut
    // key. NameOf turns a caption back into the file name.
    EXPECT_EQ(recent.Captions().at(0), QStringLiteral("/d/R&&D.qlr"));
    EXPECT_EQ(TRecentFiles::NameOf(recent.Captions().at(0)), QStringLiteral("/d/R&D.qlr"));
    EXPECT_EQ(recent.Captions().at(1), QStringLiteral("/d/s20.qlr"));
    EXPECT_EQ(recent.Captions().count(QStringLiteral("/d/s20.qlr")), 1);
    EXPECT_FALSE(recent.Captions().contains(QStringLiteral("/d/s6.qlr"))); // the oldest dropped out

    ASSERT_TRUE(recent.Save());
    EXPECT_EQ(IniReadStr(QStringLiteral("MRU"), QStringLiteral("1"), QString()), QStringLiteral("/d/R&&D.qlr"));
    EXPECT_EQ(IniReadStr(QStringLiteral("MRU"), QStringLiteral("21"), QStringLiteral("none")), QStringLiteral("none"));
    // Keys past 20 and empty values are not read back.
    IniWriteStr(QStringLiteral("MRU"), QStringLiteral("3"), QString());
    // With key 3 emptied and key 21 added, 19 names are left. An empty value is passed over and
    // reading goes on behind it, unlike the last work, where a missing key ends the reading.
    IniWriteStr(QStringLiteral("MRU"), QStringLiteral("21"), QStringLiteral("/d/extra.qlr"));
    TRecentFiles loaded;
    loaded.Load();
    EXPECT_EQ(loaded.Captions().size(), TRecentFiles::MaxCount - 1);
    EXPECT_EQ(loaded.Captions().at(0), QStringLiteral("/d/R&&D.qlr"));
    EXPECT_FALSE(loaded.Captions().contains(QStringLiteral("/d/extra.qlr")));
    // Remove takes the file name with its single ampersand, not the caption, and the next name
    // moves up to the top.
    loaded.Remove(QStringLiteral("/d/R&D.qlr"));
    EXPECT_EQ(loaded.Captions().at(0), QStringLiteral("/d/s20.qlr"));
}

TEST_F(ScriptTabFiles, LastWorkStopsAtTheFirstMissingKeyAndForgetsDeletedFiles)
{
    ProgramFolderScope program;
    Touch(QStringLiteral("one.qlr"));
    // Three tabs give three entries: the unsaved one and the one whose file is gone keep their
    // places as empty strings, so later tabs do not shift. The file is checked on writing, not on
    // reading, as /a.qlr below comes back although the test never makes it.
    ASSERT_TRUE(WriteLastWork({Path(QStringLiteral("one.qlr")), QString(), Path(QStringLiteral("deleted.qlr"))}));
    EXPECT_EQ(ReadLastWork(), QStringList({Path(QStringLiteral("one.qlr")), QString(), QString()}));
    // Without this, key 2 of the first half would still be there and the reading would run on to
    // key 3.
    IniEraseSection(QStringLiteral("LW"));
    IniWriteStr(QStringLiteral("LW"), QStringLiteral("1"), QStringLiteral("/a.qlr"));
    IniWriteStr(QStringLiteral("LW"), QStringLiteral("3"), QStringLiteral("/c.qlr"));
    EXPECT_EQ(ReadLastWork(), QStringList({QStringLiteral("/a.qlr")}));
}

TEST(ZipEntries, UnsafeNames)
{
    // Two dots count only as a whole step of the path, so "a..b.png" passes. Both kinds of slash
    // are looked at on any platform, and so are drive letters: "c:x.png" has no slash, yet on
    // Windows it names a file in the current folder of drive C.
    const struct {
        const char* Name;
        bool Unsafe;
    } cases[] = {
        {"deck.qlr", false}, {"pics/a.png", false}, {"a..b.png", false}, {"../deck.qlr", true},
        {"pics/../../x", true}, {"..\\x", true},    {"/etc/passwd", true}, {"\\x.png", true},
        {"C:/x.png", true},  {"c:x.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnsafeZipEntry(QLatin1String(c.Name)), c.Unsafe) << c.Name;
}

TEST_F(ScriptTabFiles, ZipProjectWithAnEntryOutsideItsFolderIsRefusedWhole)
{
    for (const char* entry : {"../evil.qlr", "/tmp/evil.qlr"}) {
        const QString archive = Path(QStringLiteral("project.zip"));
        ASSERT_TRUE(Archive(archive, QLatin1String(entry), "CARDS=1\n"));
        TZipProject project;
        QString error;
        // A refusal names the entry and leaves no project folder. The path checked below is where
        // "/tmp/evil.qlr" would land when the system's temporary folder is /tmp.
        EXPECT_FALSE(project.Unpack(archive, &error)) << entry;
        EXPECT_TRUE(error.contains(QLatin1String(entry))) << error.toStdString();
        EXPECT_TRUE(project.Folder().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/evil.qlr")));
        // Through the session the tab keeps its text and says why.
        session.EditText(QStringLiteral("CARDS=7\n"));
        EXPECT_FALSE(session.LoadScript(archive));
        EXPECT_EQ(session.ScriptText(), QStringLiteral("CARDS=7\n"));
        EXPECT_TRUE(session.Log().History().contains(QStringLiteral("I can't load the deck file <") + archive
                                                      + QLatin1Char('>')));
        EXPECT_TRUE(session.ZipFolder().isEmpty());
    }
}

TEST_F(ScriptTabFiles, ZipProjectOpensFromItsOwnFolderAndIsPackedAgain)
{
    const QString picture = Script(QStringLiteral("pic.txt"), QStringLiteral("data"));
    const QString script = Script(QStringLiteral("game.qlr"), QStringLiteral("CARDS=2\n"));
    const QString archive = Path(QStringLiteral("game.zip"));
    // Script and archive share the name "game", and both files end up at the top level of the
    // project, where the picture is looked for below.
    ASSERT_TRUE(ZipFiles({script, picture}, archive));

    ASSERT_TRUE(session.LoadScript(archive));
    const QString unpacked = session.ZipFolder();
    ASSERT_FALSE(unpacked.isEmpty());
    EXPECT_FALSE(unpacked.contains(QStringLiteral("game"))) << "a folder of its own, not one named after the archive";
    EXPECT_EQ(session.Deck().Script().ZipFolder, unpacked);
    EXPECT_EQ(session.ScriptText(), QStringLiteral("CARDS=2\n"));
    EXPECT_TRUE(QFileInfo::exists(unpacked + QStringLiteral("pic.txt")));

    session.EditText(QStringLiteral("CARDS=3\n"));
    ASSERT_TRUE(session.SaveScript());
    QStringList names;
    ASSERT_TRUE(ZipEntryNames(archive, names));
    EXPECT_TRUE(names.contains(QStringLiteral("game.qlr")));
    // A second project unpacks the archive anew, so the text compared comes from the packed file
    // and not from the session's folder, which is still open. Passing nullptr leaves out the error
    // text.
    TZipProject again;
    ASSERT_TRUE(again.Unpack(archive, nullptr));
    EXPECT_EQ(ReadTestFile(again.ScriptFile(archive)), QByteArray("CARDS=3\n"));

    // Another script leaves the project, and its folder goes.
    ASSERT_TRUE(session.LoadScript(script));
    EXPECT_FALSE(QFileInfo::exists(unpacked));
    EXPECT_TRUE(session.Deck().Script().ZipFolder.isEmpty());
}

TEST_F(ScriptTabFiles, AScriptFirstSavedAsAZipGetsAProjectFolder)
{
    // The script has no file when it is saved, so the project has to be made from the text alone;
    // unpacking the result shows that the archive holds a script that can be found again.
    session.NewScript(QStringLiteral("CARDS=1\n"));
    const QString archive = Path(QStringLiteral("new.zip"));
    ASSERT_TRUE(session.SaveScriptAs(archive));
    TZipProject project;
    ASSERT_TRUE(project.Unpack(archive, nullptr));
    EXPECT_EQ(ReadTestFile(project.ScriptFile(archive)), QByteArray("CARDS=1\n"));
}

// What was read comes back as UTF-8 without a byte-order mark, every
// character kept, through the safe writer.
TEST_F(ScriptTabFiles, ScriptsAreWrittenBackAsUtf8WithoutAByteOrderMark)
{
    // The last character lies beyond 16 bits: two units in a QString, four bytes in UTF-8. A
    // conversion going unit by unit would break it.
    const QString text = QStringLiteral("TEXT=,\"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 \u4F60\u597D \U0001F600\",0,0,6,2\n");
    const QByteArray utf8 = text.toUtf8();
    const struct {
        const char* Name;
        QByteArray Bytes;
        QByteArray Saved;
    } cases[] = {
        {"plain", utf8, utf8},
        {"bom", QByteArray("\xEF\xBB\xBF") + utf8, utf8},
        {"cp1252", QByteArray("TEXT=,\"caf\xE9 \x80\"\n"), QStringLiteral("TEXT=,\"caf\u00E9 \u20AC\"\n").toUtf8()},
    };
    // In the third case the byte E9 is followed by a blank, which is not valid UTF-8, so the file
    // is read as Windows-1252. There E9 is é and 80 is the euro sign, which are saved as two and
    // three bytes.
    for (const auto& c : cases) {
        const QString file = Path(QLatin1String(c.Name) + QStringLiteral(".qlr"));
        ASSERT_TRUE(WriteTestFile(file, c.Bytes));
        ASSERT_TRUE(session.LoadScript(file)) << c.Name;
        ASSERT_TRUE(session.SaveScript()) << c.Name;
        EXPECT_EQ(ReadTestFile(file), c.Saved) << c.Name;
    }
}

TEST_F(ScriptTabFiles, SaveAsAndRename)
{
    const QString first = Script(QStringLiteral("first.qlr"), QStringLiteral("CARDS=1\n"));
    ASSERT_TRUE(session.LoadScript(first));
    // Save as keeps the old file; a failed one keeps the old name.
    ASSERT_TRUE(session.SaveScriptAs(Path(QStringLiteral("copy.qlr"))));
    EXPECT_TRUE(QFileInfo::exists(first));
    // The folder is missing and saving does not create it. The session must still point at
    // copy.qlr afterwards, or the next save would go to a file that cannot be written.
    EXPECT_FALSE(session.SaveScriptAs(Path(QStringLiteral("missing/dir/x.qlr"))));
    EXPECT_EQ(session.Deck().Script().FileName, Path(QStringLiteral("copy.qlr")));
    // Rename to itself keeps the file; to another name drops the old one.
    ASSERT_TRUE(session.RenameScript(Path(QStringLiteral("copy.qlr"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("copy.qlr"))));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    ASSERT_TRUE(session.RenameScript(Path(QStringLiteral("sub/renamed.qlr"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("copy.qlr"))));
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("sub/renamed.qlr"))), QByteArray("CARDS=1\n"));
    EXPECT_EQ(session.Deck().Script().Folder, Path(QStringLiteral("sub/")));
}

} // namespace

// The HTML fitting sizes stored beside a script come with it when the
// setting keeps them, and neither they nor the last validation's lines
// (which the light build compares with) stay for a new script.
TEST_F(ScriptTabFiles, AScriptBringsItsStoredFittingSizesAndANewOneStartsWithout)
{
    const QString file = Script(QStringLiteral("deck.qlr"), QStringLiteral("CARDS=1\n"));
    // One entry takes three lines, so a count of 1 shows that they were read together. The file is
    // found by the script's name with another ending.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("deck.precomp")), "<b>x</b>|200\r\n10.25\r\n3\r\n"));
    // The setting is off first, so the 0 cannot be a leftover, and on last, so one size is loaded
    // when NewScript has to clear it.
    for (const bool kept : {false, true}) {
        settings.Main.StoreAdjust = kept;
        ASSERT_TRUE(session.LoadScript(file));
        EXPECT_EQ(session.Deck().Run.PrecomputedSizes.Count(), kept ? 1 : 0) << kept;
    }
    // No validation runs here, so the lines are put in by hand; the check after it makes sure that
    // there is something for NewScript to clear.
    session.Deck().EditScript(TestKey()).PreviousLines = QStringList{QStringLiteral("CARDS=1")};
    ASSERT_FALSE(session.Deck().Script().PreviousLines.isEmpty());

    session.NewScript(QStringLiteral("CARDS=2\n"));
    EXPECT_EQ(session.Deck().Run.PrecomputedSizes.Count(), 0);
    EXPECT_TRUE(session.Deck().Script().PreviousLines.isEmpty());
}
