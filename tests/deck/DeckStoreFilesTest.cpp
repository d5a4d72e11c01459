// The files a deck writes beside its script and the card store files.
#include "DeckTestSupport.h"

#include "platform/FileHelpers.h"
#include "support/TestSupport.h"
#include "toolkit/ValueClasses.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes an 8 by 5 picture of one colour with a single odd pixel. The pixel sits off centre in its
// row, so a picture that comes back shifted or mirrored sideways compares unequal: mirrored, x 1
// would turn up at x 6.
QImage Card(QRgb colour)
{
    QImage card(8, 5, QImage::Format_RGB32);
    card.fill(colour);
    card.setPixel(1, 2, qRgb(1, 2, 3));
    return card;
}

// The numbers leave a gap on purpose: three cards, but the highest number is 7. A count taken from
// the highest number would therefore show up as 7 instead of 3. ExpectSameCards and the counts of
// 3 in the tests depend on these numbers.
void FillStore(TDeck& deck)
{
    deck.CardStore.StoreCard(1, Card(qRgb(200, 0, 0)));
    deck.CardStore.StoreCard(2, Card(qRgb(0, 200, 0)));
    deck.CardStore.StoreCard(7, Card(qRgb(0, 0, 200)));
}

// Fits only stores filled by FillStore, since it looks up the numbers 1, 2 and 7. Equal counts
// together with the three lookups rule out extra cards in b. A failing ASSERT leaves this helper
// only, and the calling test goes on.
void ExpectSameCards(const TDMData& a, const TDMData& b)
{
    ASSERT_EQ(a.CardCount(), b.CardCount());
    for (int num : {1, 2, 7}) {
        ASSERT_TRUE(b.HasCard(num)) << num;
        // QImage counts pictures of different pixel formats as unequal, so both sides are brought
        // to one format and only the colours decide.
        EXPECT_EQ(a.Card(num).convertToFormat(QImage::Format_RGB32), b.Card(num).convertToFormat(QImage::Format_RGB32))
            << num;
    }
}

TEST(DeckStoreFiles, PackedAndUnpackedFilesLoadTheSameCards)
{
    QTemporaryDir dir;
    TDeck source;
    FillStore(source);
    const QString packed = dir.filePath(QStringLiteral("deck.qls"));
    const QString unpacked = dir.filePath(QStringLiteral("deck.table"));
    // The second argument chooses the form: true gives a zip, false the bare table, as the two
    // IsZipFile checks confirm.
    ASSERT_TRUE(source.SaveStore(packed, true));
    ASSERT_TRUE(source.SaveStore(unpacked, false));
    EXPECT_TRUE(IsZipFile(packed));
    EXPECT_FALSE(IsZipFile(unpacked));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    // LoadStore gets only the file name, so it has to tell the two forms apart by itself.
    for (const QString& file : {packed, unpacked}) {
        TDeck target;
        // Card 99 and the five linked rows are leftovers of an earlier state. A load has to
        // replace the store, not merge into it, and has to reset the linked row count to 0.
        target.CardStore.StoreCard(99, Card(qRgb(9, 9, 9)));
        target.EditScript(TestKey()).LinkedRowCount = 5;
        ASSERT_TRUE(target.LoadStore(file)) << file.toStdString();
        ExpectSameCards(source.CardStore, target.CardStore);
        EXPECT_FALSE(target.CardStore.HasCard(99));
        // The script's card count is taken over from the loaded store: 3 cards, although the last
        // one has number 7.
        EXPECT_EQ(target.Script().CardCount, 3);
        EXPECT_TRUE(target.Script().CardCountGiven);
        EXPECT_EQ(target.Script().LinkedRowCount, 0);
        EXPECT_EQ(target.Script().LastLinkedRowCount, 3);
        EXPECT_TRUE(target.Window.StoreLoaded);
    }
}

TEST(DeckStoreFiles, SavingOverAStoreReplacesIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deck.qls"));
    // The target starts as plain text that is no store, so the first save has to overwrite
    // whatever is there.
    ASSERT_TRUE(WriteTestFile(file, QByteArray("an older store")));
    TDeck deck;
    FillStore(deck);
    ASSERT_TRUE(deck.SaveStore(file, true));
    // The second save writes a store with card 3 alone. Had it been merged with the first one, the
    // loaded count would be 4 (cards 1, 2, 3 and 7).
    deck.CardStore.Clear();
    deck.CardStore.StoreCard(3, Card(qRgb(1, 1, 1)));
    ASSERT_TRUE(deck.SaveStore(file, true));
    TDeck loaded;
    ASSERT_TRUE(loaded.LoadStore(file));
    EXPECT_EQ(loaded.CardStore.CardCount(), 1);
    EXPECT_TRUE(loaded.CardStore.HasCard(3));
}

TEST(DeckStoreFiles, AFailedSaveOrLoadChangesNothing)
{
    QTemporaryDir dir;
    TDeck deck;
    FillStore(deck);
    // The parent folder does not exist, so the file cannot be created; both forms have to report
    // that through the result.
    EXPECT_FALSE(deck.SaveStore(dir.filePath(QStringLiteral("no/such/folder/deck.qls")), true));
    EXPECT_FALSE(deck.SaveStore(dir.filePath(QStringLiteral("no/such/folder/deck.qls")), false));

    const QString junk = dir.filePath(QStringLiteral("junk.qls"));
    // The first four bytes are the signature of a zip entry, but no archive follows. The size
    // minus one below leaves out the literal's closing null byte.
    static const char kJunk[] = "PK\x03\x04 not really a zip";
    ASSERT_TRUE(WriteTestFile(junk, QByteArray(kJunk, sizeof(kJunk) - 1)));
    const QString text = dir.filePath(QStringLiteral("text.qls"));
    ASSERT_TRUE(WriteTestFile(text, QByteArray("hello")));
    // Three ways to fail: a broken zip, a file without the signature and no file at all. The same
    // deck goes through all of them, so each pass also shows that the failure before it left the
    // cards alone.
    for (const QString& file : {junk, text, dir.filePath(QStringLiteral("missing.qls"))}) {
        EXPECT_FALSE(deck.LoadStore(file)) << file.toStdString();
        EXPECT_EQ(deck.CardStore.CardCount(), 3);
        EXPECT_FALSE(deck.Window.StoreLoaded);
        // FillStore touches only the card store, so the script's count is still 0 here; a load
        // that got far enough to set it would make it 3.
        EXPECT_EQ(deck.Script().CardCount, 0);
    }
}

TEST(DeckStoreFiles, ATruncatedTableIsRefused)
{
    QTemporaryDir dir;
    TDeck deck;
    FillStore(deck);
    const QString file = dir.filePath(QStringLiteral("deck.table"));
    ASSERT_TRUE(deck.SaveStore(file, false));
    QByteArray bytes = ReadTestFile(file);
    // The unpacked form is used so that the cut shortens the table itself and not the end of an
    // archive.
    bytes.chop(10);
    ASSERT_TRUE(WriteTestFile(file, bytes));
    TDeck target;
    // Card 5 is not in the file. It survives only if the target's store is left alone until the
    // table has proved complete.
    target.CardStore.StoreCard(5, Card(qRgb(5, 5, 5)));
    EXPECT_FALSE(target.LoadStore(file));
    EXPECT_TRUE(target.CardStore.HasCard(5));
}

TEST(DeckStoreFiles, AGuiDeckShowsTheZipProgressAndTheCards)
{
    // Must come before the deck: TTestDeck takes the current host in its constructor, and since
    // locals are destroyed in reverse order, the host outlives the deck.
    RecordingHostScope host;
    QTemporaryDir dir;
    TTestDeck deck;
    FillStore(deck);
    const QString file = dir.filePath(QStringLiteral("deck.qls"));
    ASSERT_TRUE(deck.SaveStore(file, true));
    ASSERT_TRUE(deck.LoadStore(file));
    // The first pair of progress calls comes from the save, the second from the load, and only the
    // load refreshes the card view.
    EXPECT_EQ(host.View().Calls, (QStringList{QStringLiteral("zip progress: 1"), QStringLiteral("zip progress: 0"),
                                             QStringLiteral("zip progress: 1"), QStringLiteral("zip progress: 0"),
                                             QStringLiteral("card view")}));
    host.View().Calls.clear();
    // The host stays installed, so the silence of the next load is due to the detached deck alone.
    deck.Window.SetGuiAttached(false);
    ASSERT_TRUE(deck.LoadStore(file));
    EXPECT_TRUE(host.View().Calls.isEmpty());
}

TEST(DeckPrecomputedSizes, NoScriptNameNoFile)
{
    TDeck deck;
    // With an entry present, the failed save cannot be put down to having nothing to write; the
    // missing script name is the reason.
    deck.Run.PrecomputedSizes.AddObject(QStringLiteral("k"), TObjFloatDuo(1, 2));
    EXPECT_TRUE(deck.Script().PrecomputedSizesFile().isEmpty());
    EXPECT_FALSE(deck.Run.SavePrecomputedSizes());
    EXPECT_FALSE(deck.Run.LoadPrecomputedSizes());
}

TEST(DeckPrecomputedSizes, SavedBesideTheScriptAndReadBack)
{
    CommaLocaleScope comma;
    QTemporaryDir dir;
    TDeck deck;
    deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("game.v2.qlr"));
    // Only the last extension is exchanged, so the ".v2" in the name stays.
    EXPECT_EQ(deck.Script().PrecomputedSizesFile(), dir.filePath(QStringLiteral("game.v2.precomp")));

    // Nothing found by trial: an existing file stays.
    ASSERT_TRUE(WriteTestFile(deck.Script().PrecomputedSizesFile(), "old\r\n1\r\n2\r\n"));
    // Having nothing to save counts as success, not as a reason to empty the file.
    EXPECT_TRUE(deck.Run.SavePrecomputedSizes());
    EXPECT_EQ(ReadTestFile(deck.Script().PrecomputedSizesFile()), QByteArray("old\r\n1\r\n2\r\n"));

    deck.Run.PrecomputedSizes.AddObject(QStringLiteral("<b>x</b>|200"), TObjFloatDuo(10.25, 3));
    ASSERT_TRUE(deck.Run.SavePrecomputedSizes());
    // An entry takes three lines, the key and its two numbers, and replaces the old content. The
    // decimal sign is a point although the comma scope is active, and the key's markup and bar are
    // written as they are.
    EXPECT_EQ(ReadTestFile(deck.Script().PrecomputedSizesFile()), QByteArray("<b>x</b>|200\r\n10.25\r\n3\r\n"));

    TDeck other;
    other.EditScript(TestKey()).FileName = deck.Script().FileName;
    // Loading has to drop this entry; otherwise the count below would be 2.
    other.Run.PrecomputedSizes.AddObject(QStringLiteral("stale"), TObjFloatDuo());
    ASSERT_TRUE(other.Run.LoadPrecomputedSizes());
    ASSERT_EQ(other.Run.PrecomputedSizes.Count(), 1);
    EXPECT_EQ(other.Run.PrecomputedSizes.ObjectAs<TObjFloatDuo>(0)->First, 10.25);
}

TEST(DeckIntermediate, CopiesBeforeEachStepBesideTheScript)
{
    // TTestDeck points at this module without owning it. The module therefore has to outlive the
    // deck, and the change of the setting further down reaches the deck without making a new one.
    SettingsScope settings;
    QTemporaryDir dir;
    TTestDeck deck;
    deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck.qlr"));
    deck.EditScript(TestKey()).Folder = dir.path();
    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("CARDS=3"));
    // With the setting off, the call succeeds and writes nothing, so a caller can take false as a
    // real failure.
    EXPECT_TRUE(deck.Run.SaveIntermediate(0));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("000_deck.qlr"))));

    settings.Module.Main.SaveIntermediate = true;
    // The step number is padded to three digits and never cut: 0 gives 000, 12 gives 012, 1234
    // stays 1234.
    EXPECT_TRUE(deck.Run.SaveIntermediate(0));
    EXPECT_TRUE(deck.Run.SaveIntermediate(12));
    EXPECT_TRUE(deck.Run.SaveIntermediate(1234));
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("000_deck.qlr"))), QByteArray("CARDS=3\n"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("012_deck.qlr"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("1234_deck.qlr"))));

    // FileName still holds the full path, but without Folder no copy is written, and that is no
    // failure either.
    deck.EditScript(TestKey()).Folder.clear();
    EXPECT_TRUE(deck.Run.SaveIntermediate(2));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("002_deck.qlr"))));
}

TEST(DeckIntermediate, AScriptNameWithAControlCharacterWritesNothing)
{
    SettingsScope settings;
    settings.Module.Main.SaveIntermediate = true;
    QTemporaryDir dir;
    // This is the name that would be left if "000_deck", the null character and ".qlr" were cut at
    // the null, as a C string is. Its content shows whether such a cut name was written to.
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("000_deck")), "keep"));
    TTestDeck deck;
    deck.EditScript(TestKey()).FileName = dir.filePath(QStringLiteral("deck")) + QChar(0) + QStringLiteral(".qlr");
    deck.EditScript(TestKey()).Folder = dir.path();
    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("CARDS=3"));
    EXPECT_FALSE(deck.Run.SaveIntermediate(0));
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("000_deck"))), QByteArray("keep"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"000_deck"});
}

TEST(DeckLinesCopy, OneFileOfItsOwnPerDeckForSeveralProcesses)
{
    TDeck first;
    TDeck second;
    for (TDeck* deck : {&first, &second}) {
        // Both decks share one script name, so the copies' names need a part of their own. The
        // path only lends its base name, "game", to the copy.
        deck->EditScript(TestKey()).FileName = QStringLiteral("/decks/game.qlr");
        deck->EditScript(TestKey()).Lines.Add(QStringLiteral("CARDS=9"));
        // More than one thread is what makes KeepLinesCopy write a file; with 1 it removes the
        // previous copy and clears the name, as tested further down.
        deck->EditScript(TestKey()).ThreadCount = 3;
        ASSERT_TRUE(deck->EditScript(TestKey()).KeepLinesCopy());
    }
    EXPECT_NE(first.Script().LinesTempFile, second.Script().LinesTempFile);
    EXPECT_TRUE(QFileInfo(first.Script().LinesTempFile).fileName().startsWith(QStringLiteral("game_")));
    EXPECT_TRUE(first.Script().LinesTempFile.endsWith(QStringLiteral(".qlr")));
    EXPECT_EQ(ReadTestFile(first.Script().LinesTempFile), QByteArray("CARDS=9\n"));

    // The next copy replaces the deck's previous one.
    const QString old = first.Script().LinesTempFile;
    ASSERT_TRUE(first.EditScript(TestKey()).KeepLinesCopy());
    EXPECT_FALSE(QFileInfo::exists(old));

    // A clone does not take its source's copy along when it goes.
    const QString kept = first.Script().LinesTempFile;
    CloneDeck(first).reset();
    EXPECT_TRUE(QFileInfo::exists(kept));

    // One process: no copy.
    first.EditScript(TestKey()).ThreadCount = 1;
    ASSERT_TRUE(first.EditScript(TestKey()).KeepLinesCopy());
    EXPECT_TRUE(first.Script().LinesTempFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(kept));

    const QString secondCopy = second.Script().LinesTempFile;
    {
        // Without a script name the copy's name starts with "lines_". The deck ends with this
        // block, and its cleanup must not touch the copy of another deck.
        TDeck gone;
        gone.EditScript(TestKey()).ThreadCount = 2;
        ASSERT_TRUE(gone.EditScript(TestKey()).KeepLinesCopy());
        EXPECT_TRUE(QFileInfo(gone.Script().LinesTempFile).fileName().startsWith(QStringLiteral("lines_")));
    }
    EXPECT_TRUE(QFileInfo::exists(secondCopy));
}

} // namespace
