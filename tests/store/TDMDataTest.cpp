// What only one back end does: the storage slots of the memory store, the
// store's own SQLite file, the names that keep stores apart, and the
// database back end's failures and its one deck at a time.
#include "StoreTestSupport.h"

#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "store/TDMData.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Gives each test a program folder, a host that collects messages, and settings. Stores made in a
// test body are destroyed before these members, so a store can still reach the host and the folder
// while it cleans up.
class StoreTest : public ::testing::Test {
protected:
    // The card store's settings as the deck's owner takes them.
    TCardStoreSettings Settings() const { return m_settings.CardStoreSettings(); }

    // Back ends as the tests use them: 0 is the store's own SQLite file, 1 is memory, 2 is the
    // outside database. Call this before Settings() is taken for a store; the tests here set no
    // type on a store that exists.
    void UseBackend(int type) { IniWriteInt(QStringLiteral("main"), QStringLiteral("dbtype"), type); }

    // The database back end on an SQLite file; with table, a table cards.
    QString UseOutsideSqlite(bool withTable = true) { return UseOutsideSqliteIn(m_folder, withTable); }
    QString UseOutsideSqliteIn(const ProgramFolderScope& folder, bool withTable)
    {
        UseBackend(2);
        // The text goes into dbconnection.txt and is also returned, so RunOutsideSql reaches the
        // same database as the store. It mixes a comment line, a line break and a semicolon, which
        // the connection parser has to accept.
        const QString text = QStringLiteral("# the test's database\ndriver=QSQLITE;database=")
            + folder.FilePath(QStringLiteral("outside.db"));
        EXPECT_TRUE(WriteTestFile(folder.FilePath(QStringLiteral("dbconnection.txt")), text.toUtf8()));
        if (withTable) {
            EXPECT_TRUE(RunOutsideSql(text, QStringLiteral("CREATE TABLE cards (num INTEGER, card BLOB)")));
        }
        return text;
    }

    int OutsideRows(const QString& connection)
    {
        // RunOutsideSql leaves the value alone when the statement fails, so -1 means the table
        // could not be read, while 0 means it is there and empty.
        int rows = -1;
        RunOutsideSql(connection, QStringLiteral("SELECT COUNT(*) FROM cards"), &rows);
        return rows;
    }

    ProgramFolderScope m_folder;
    THeadlessHost m_host{nullptr};
    TDMBase m_settings;
};

TEST_F(StoreTest, TheTwoSlotsKeepTheirOwnCardsAndMoveTogether)
{
    TDMData store(Settings(), &m_host);
    EXPECT_EQ(store.StorageSlot(), 1);
    for (int num = 1; num <= 3; ++num)
        store.StoreCard(num, Plain(qRgb(num, 0, 0)));
    // Puts slot 1 on card 3. When the test comes back to slot 1 and finds card 1, only the
    // FirstCard() called on slot 2 can have moved it.
    store.LastCard();
    store.SelectStorage(2);
    EXPECT_EQ(store.StorageSlot(), 2);
    EXPECT_EQ(store.CardCount(), 0);
    store.StoreCard(5, Plain(qRgb(5, 0, 0)));
    store.StoreCard(6, Plain(qRgb(6, 0, 0)));
    // Moving slot 2 moves slot 1 the same way.
    store.FirstCard();
    EXPECT_EQ(store.CardNumber(), 5);
    store.SelectStorage(1);
    EXPECT_EQ(store.CardCount(), 3);
    EXPECT_EQ(store.CardNumber(), 1);
    EXPECT_EQ(qRed(store.Card(3).pixel(0, 0)), 3);
    EXPECT_FALSE(store.HasCard(5));
    EXPECT_TRUE(m_host.Messages().isEmpty());

    // Slots are 1 and 2. Another index leaves the current slot selected and sends one message to
    // the host.
    store.SelectStorage(3);
    EXPECT_EQ(store.StorageSlot(), 1);
    EXPECT_EQ(m_host.Messages(), QStringList{QStringLiteral("Unexpected storage index, please contact the author.")});
}

TEST_F(StoreTest, CardsKeptAtTwentyFourBitsAreOpaque)
{
    TDMData store(Settings(), &m_host);
    QImage opaque(6, 4, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(qRgb(20, 40, 60));
    QImage seeThrough = opaque.copy();
    // Only this pixel is see-through. Premultiplying rounds: red 200 at alpha 128 is held as 100
    // and comes back as 199, so the expectation below makes the same round trip instead of naming
    // 200.
    seeThrough.setPixel(2, 2, qPremultiply(qRgba(200, 100, 50, 128)));
    store.StoreOpaqueCard(1, opaque);
    store.StoreOpaqueCard(2, seeThrough);
    const QImage first = store.Card(1);
    const QImage second = store.Card(2);
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    EXPECT_EQ(second.format(), QImage::Format_RGB32);
    EXPECT_EQ(first.pixel(0, 0), qRgb(20, 40, 60));
    // The see-through pixel is stored as its colour, opaque.
    EXPECT_EQ(second.pixel(2, 2), qUnpremultiply(qPremultiply(qRgba(200, 100, 50, 128))) | 0xFF000000u);
    EXPECT_EQ(second.pixel(0, 0), qRgb(20, 40, 60));
}

TEST_F(StoreTest, NamesCarryTheInstanceAndTheIdSwitch)
{
    TDMData first(Settings(), &m_host);
    TDMData second(Settings(), &m_host);
    // Instance numbers go up by one with each store made, which keeps the table names of two
    // stores in one process apart.
    EXPECT_EQ(second.Instance(), first.Instance() + 1);
    EXPECT_EQ(second.TableName(), QStringLiteral("ffDeck") + QString::number(second.Instance()));
    EXPECT_TRUE(second.IdSuffix().isEmpty());

    // The id counts when the settings are taken: it is cleared right after the child is made, and
    // the child still has it. It is turned to upper case, and the table name gets it after an
    // underscore.
    m_settings.InstanceId = QStringLiteral("a7");
    TDMData child(Settings(), &m_host);
    m_settings.InstanceId.clear();
    EXPECT_EQ(child.IdSuffix(), QStringLiteral("A7"));
    EXPECT_EQ(child.TableName(), QStringLiteral("ffDeck") + QString::number(child.Instance()) + QStringLiteral("_A7"));
}

TEST_F(StoreTest, TheDefaultsFollowTheBackend)
{
    // Types that are no back end, here 7 and -1, fall back to memory. Of the three back ends only
    // memory rebuilds by default.
    const struct {
        int Type;
        int Backend;
        bool Rebuild;
    } cases[] = {{1, 1, true}, {0, 0, false}, {2, 2, false}, {7, 1, true}, {-1, 1, true}};
    for (const auto& c : cases) {
        UseBackend(c.Type);
        TDMData store(Settings(), &m_host);
        // For type 2 no connection file was written, yet the back end still reads 2: a missing
        // database shows only once the store is used, not when it is made.
        EXPECT_EQ(store.Backend(), c.Backend) << c.Type;
        EXPECT_EQ(store.Rebuild(), c.Rebuild) << c.Type;
        EXPECT_EQ(store.StorePath(), QFileInfo(m_folder.Path()).absoluteFilePath() + QLatin1Char('/'))
            << store.StorePath().toStdString();
    }
}

// dbrebuild as the settings file gives it: a value that reads as neither yes
// nor no counts as unset, and a child process (/ID=) keeps its cards in
// memory, with memory's default.
TEST_F(StoreTest, TheRebuildSettingOrTheBackendsDefault)
{
    // The last three rows carry an id. It turns the database back end into memory, so type 2 gives
    // 1 and takes memory's default unless dbrebuild says otherwise; type 0 stays 0 even with an
    // id.
    const struct {
        int Type;
        const char* Rebuild; // nullptr: no such key
        const char* Id;
        int Backend;
        bool Rebuilds;
    } cases[] = {
        {1, nullptr, "", 1, true},    {0, nullptr, "", 0, false},  {2, nullptr, "", 2, false},
        {1, "0", "", 1, false},       {0, "1", "", 0, true},       {0, "true", "", 0, true},
        {2, "FALSE", "", 2, false},   {1, "maybe", "", 1, true},   {0, "maybe", "", 0, false},
        {2, nullptr, "3", 1, true},   {2, "0", "3", 1, false},     {0, nullptr, "3", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Type << " " << (c.Rebuild ? c.Rebuild : "(none)") << " " << c.Id);
        // Removes the dbrebuild of the row before, which would otherwise still count in rows that
        // set none. It takes dbtype with it, so the back end has to be written afterwards.
        ASSERT_TRUE(IniEraseSection(QStringLiteral("main")));
        UseBackend(c.Type);
        if (c.Rebuild)
            IniWriteStr(QStringLiteral("main"), QStringLiteral("dbrebuild"), QString::fromLatin1(c.Rebuild));
        m_settings.InstanceId = QString::fromLatin1(c.Id);
        TDMData store(Settings(), &m_host);
        EXPECT_EQ(store.Backend(), c.Backend);
        EXPECT_EQ(store.Rebuild(), c.Rebuilds);
        EXPECT_EQ(store.IdSuffix(), QString::fromLatin1(c.Id));
    }
    m_settings.InstanceId.clear();
}

TEST_F(StoreTest, TheSqliteStoreFileLivesInItsFolderAndGoesWithARebuildStore)
{
    UseBackend(0);
    const QString folder = m_folder.FilePath(QStringLiteral("stores"));
    ASSERT_TRUE(QDir().mkpath(folder));
    IniWriteStr(QStringLiteral("main"), QStringLiteral("dbpath"), folder);
    QString kept;
    {
        TDMData store(Settings(), &m_host);
        store.StoreCard(1, Plain(qRgb(1, 1, 1)));
        kept = store.StoreFileName();
        EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(store.TableName()));
        EXPECT_TRUE(QFileInfo::exists(kept));
        // A second store in the same folder, alive at the same time, needs a file of its own. Both
        // hold a card 1, and the first must still read back red 1, not 2.
        TDMData other(Settings(), &m_host);
        other.StoreCard(1, Plain(qRgb(2, 2, 2)));
        EXPECT_NE(other.StoreFileName(), kept);
        EXPECT_EQ(qRed(store.Card(1).pixel(0, 0)), 1);
    }
    // Emptied, not deleted, by default.
    EXPECT_TRUE(QFileInfo::exists(kept));

    IniWriteBool(QStringLiteral("main"), QStringLiteral("dbrebuild"), true);
    QString dropped;
    {
        // The inner scope ends the store before the file is looked for, since the file is dropped
        // when the store is destroyed. While the store lives the file has to exist.
        TDMData store(Settings(), &m_host);
        store.StoreCard(1, Plain(qRgb(1, 1, 1)));
        dropped = store.StoreFileName();
        EXPECT_TRUE(QFileInfo::exists(dropped));
    }
    EXPECT_FALSE(QFileInfo::exists(dropped));
}

TEST_F(StoreTest, AnSqliteStoreThatCannotBeMadeKeepsItsCardsInMemory)
{
    UseBackend(0);
    // The folder is missing on purpose, and the store does not create it.
    IniWriteStr(QStringLiteral("main"), QStringLiteral("dbpath"), m_folder.FilePath(QStringLiteral("no/such/folder")));
    TDMData store(Settings(), &m_host);
    // Storing still succeeds, because the card goes to memory instead. From then on Backend()
    // gives 1, and the host has had a single message.
    EXPECT_TRUE(store.StoreCard(1, Plain(qRgb(1, 1, 1))));
    EXPECT_EQ(store.Backend(), 1);
    EXPECT_TRUE(store.HasCard(1));
    ASSERT_EQ(m_host.Messages().size(), 1);
    EXPECT_TRUE(m_host.Messages().front().startsWith(QStringLiteral("Unable to create <")));
}

TEST_F(StoreTest, TheDatabaseTableGetsTheCardsAndIsEmptiedAtTheEnd)
{
    const QString connection = UseOutsideSqlite();
    // Stands for a row left by an earlier run. It is written through a separate connection before
    // the store exists, and its one byte is no picture.
    RunOutsideSql(connection, QStringLiteral("INSERT INTO cards (num, card) VALUES (7, X'00')"));
    {
        TDMData store(Settings(), &m_host);
        // Cards of an earlier run are gone once the store is used.
        EXPECT_EQ(store.CardCount(), 0);
        store.StoreCard(1, Plain(qRgb(1, 1, 1)));
        store.StoreCard(2, Plain(qRgb(2, 2, 2)));
        // Storing number 2 again replaces its card: three calls leave two rows.
        store.StoreCard(2, Plain(qRgb(3, 3, 3)));
        EXPECT_EQ(OutsideRows(connection), 2);
    }
    // The destructor deletes the rows but keeps the table; without the table the count would be
    // -1.
    EXPECT_EQ(OutsideRows(connection), 0);
    EXPECT_TRUE(m_host.Messages().isEmpty());
}

TEST_F(StoreTest, PicturesOtherProgramsPutIntoTheTableAreRead)
{
    const QString connection = UseOutsideSqlite();
    TDMData store(Settings(), &m_host);
    // The row must come from the store itself. Using the store empties the table, so a row
    // inserted beforehand would be gone, and the UPDATE below would match nothing.
    store.StoreCard(1, Plain(qRgb(1, 1, 1)));
    QImage picture = Plain(qRgb(200, 100, 50), 5, 3);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    RunOutsideSql(connection, QStringLiteral("UPDATE cards SET card = X'") + QString::fromLatin1(png.toHex())
                                  + QStringLiteral("' WHERE num = 1"));
    // Card() has to read the changed row and recognise a PNG. Pixel (4, 2) is the last one of the
    // 5 x 3 picture; in the card stored first it was qRgb(1, 1, 1).
    EXPECT_EQ(store.Card(1).pixel(4, 2), qRgb(200, 100, 50));
}

TEST_F(StoreTest, OneDeckAtATimeUsesTheDatabaseTable)
{
    const QString connection = UseOutsideSqlite();
    TDMData first(Settings(), &m_host);
    // Storing a card makes the first deck the user of the table, which it stays until it is
    // destroyed.
    first.StoreCard(1, Plain(qRgb(1, 1, 1)));
    {
        TDMData second(Settings(), &m_host);
        second.StoreCard(5, Plain(qRgb(5, 5, 5)));
        // The second store falls back to memory and says so once, but keeps its card.
        EXPECT_EQ(second.Backend(), 1);
        EXPECT_TRUE(second.HasCard(5));
        ASSERT_EQ(m_host.Messages().size(), 1);
        EXPECT_TRUE(m_host.Messages().front().contains(QStringLiteral("in use by another deck")));
    }
    // The second deck neither emptied nor wrote the first deck's table.
    EXPECT_EQ(OutsideRows(connection), 1);
    EXPECT_TRUE(first.HasCard(1));

    // A copy for Build max keeps its cards in memory, silently.
    TDeck source(TDeckEnvironment::Of(m_host, m_settings));
    // The source deck is one more store that finds the table taken, so it adds the second message.
    // The copy adds none, which is why the total below is 2 and not 3.
    source.CardStore.StoreCard(3, Plain(qRgb(3, 3, 3)));
    const std::unique_ptr<TDeck> copy = CloneDeck(source);
    copy->CardStore.StoreCard(4, Plain(qRgb(4, 4, 4)));
    EXPECT_EQ(copy->CardStore.Backend(), 1);
    EXPECT_EQ(m_host.Messages().size(), 2); // the source deck's, as above

    // A child process of a build keeps its cards in memory.
    m_settings.InstanceId = QStringLiteral("3");
    TDMData child(Settings(), &m_host);
    m_settings.InstanceId.clear();
    // Nothing was stored in the child, so the id alone decides for memory, without trying the
    // table.
    EXPECT_EQ(child.Backend(), 1);
}

TEST_F(StoreTest, TheTableIsFreeAgainOnceItsDeckIsGone)
{
    UseOutsideSqlite();
    {
        // The scope destroys the first deck, and that gives the table back. If it were still held,
        // the second store would end up with back end 1 and a message.
        TDMData first(Settings(), &m_host);
        first.StoreCard(1, Plain(qRgb(1, 1, 1)));
    }
    TDMData second(Settings(), &m_host);
    second.StoreCard(1, Plain(qRgb(1, 1, 1)));
    EXPECT_EQ(second.Backend(), 2);
    EXPECT_TRUE(m_host.Messages().isEmpty());
}

TEST_F(StoreTest, DatabaseFailuresAreReportedOnceAndTheCardsKeptInMemory)
{
    struct TCase {
        const char* Name;
        // A null and an empty QByteArray are different cases here: QByteArray() writes no
        // connection file, while "" is empty but not null and leads to a database without the
        // cards table.
        QByteArray ConnectionFile; // none when null; empty: an SQLite file without table
        QString Message;
    };
    const TCase cases[] = {
        {"no connection file", QByteArray(), QStringLiteral("Connection file not found: ")},
        {"unknown key", "Provider=Microsoft.Jet",
         QStringLiteral("Error while connecting to the database\nUnknown key <provider>")},
        {"bad port", "driver=QPSQL\nport=http",
         QStringLiteral("Error while connecting to the database\nInvalid port <http>")},
        {"unknown driver", "driver=QNOSUCH",
         QStringLiteral("Error while connecting to the database\nThe database driver QNOSUCH is not installed")},
        {"no server", "driver=QPSQL\nhost=/nonexistent-socket-folder\nport=5\nuser=nobody",
         QStringLiteral("Error while connecting to the database\n")},
        {"no table", "", QStringLiteral("Error opening table: cards\n")},
    };
    for (const TCase& c : cases) {
        // Each case has its own folder and host, so no connection file is left over from the case
        // before and the message count starts at zero.
        ProgramFolderScope folder;
        THeadlessHost host(nullptr);
        UseBackend(2);
        if (c.ConnectionFile.isEmpty() && !c.ConnectionFile.isNull())
            UseOutsideSqliteIn(folder, false);
        else if (!c.ConnectionFile.isNull())
            WriteTestFile(folder.FilePath(QStringLiteral("dbconnection.txt")), c.ConnectionFile);
        {
            TDMData store(Settings(), &host);
            EXPECT_TRUE(store.StoreCard(1, Plain(qRgb(1, 1, 1)))) << c.Name;
            // The second card must not try the database again and repeat the message.
            EXPECT_TRUE(store.StoreCard(2, Plain(qRgb(1, 1, 1)))) << c.Name;
            EXPECT_EQ(store.CardCount(), 2) << c.Name;
            EXPECT_EQ(store.Backend(), 1) << c.Name;
        }
        // Checked after the store is gone, so a message sent by its destructor would be counted
        // too.
        ASSERT_EQ(host.Messages().size(), 1) << c.Name;
        EXPECT_TRUE(host.Messages().front().startsWith(c.Message))
            << c.Name << ": " << host.Messages().front().toStdString();
        EXPECT_TRUE(host.Messages().front().endsWith(QStringLiteral("kept in memory."))) << c.Name;
    }
}

} // namespace
