// One suite of card store tests, run against every back end: memory, the
// store's own SQLite file, and the table "cards" of a database (an SQLite
// file and a PostgreSQL server started for the tests).
#include "PostgresServer.h"
#include "StoreTestSupport.h"

#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "store/TDMData.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

enum class TBackendKind { Memory, EmbeddedFile, DatabaseSqlite, DatabasePostgres };

// Name becomes the last part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
struct TBackendCase {
    const char* Name;
    TBackendKind Kind;
};

// googletest prints a test's parameter with this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TBackendCase& backend)
{
    return out << backend.Name;
}

// Runs each test once per back end. SetUp writes the settings that choose the back end, and the
// test then builds its TDMData from Settings(), so no store may be made before SetUp has run.
// Folder, host and settings are new for each test; only the PostgreSQL server is shared.
class StoreBackends : public ::testing::TestWithParam<TBackendCase> {
public:
    // Stops the shared server after the suite's last test instead of leaving it to the destruction
    // of statics. Without a PostgreSQL test the pointer is still empty and reset() does nothing.
    static void TearDownTestSuite() { Server().reset(); }

protected:
    // Returned by reference so that SetUp can fill the pointer and TearDownTestSuite can empty it.
    // It is filled only by the first PostgreSQL case, so a run of the other back ends starts no
    // server.
    static std::unique_ptr<PostgresServer>& Server()
    {
        static std::unique_ptr<PostgresServer> server;
        return server;
    }

    void SetUp() override
    {
        // Memory writes no setting and so relies on the default, for which StartsEmptyAndClosed
        // expects Backend() to be 1.
        switch (GetParam().Kind) {
        case TBackendKind::Memory:
            break;
        case TBackendKind::EmbeddedFile:
            IniWriteInt(QStringLiteral("main"), QStringLiteral("dbtype"), 0);
            IniWriteStr(QStringLiteral("main"), QStringLiteral("dbpath"), m_folder.Path());
            break;
        case TBackendKind::DatabaseSqlite:
            m_connection = QStringLiteral("driver=QSQLITE\ndatabase=") + m_folder.FilePath(QStringLiteral("outside.db"));
            MakeOutsideTable(QStringLiteral("CREATE TABLE cards (num INTEGER, card BLOB)"));
            break;
        case TBackendKind::DatabasePostgres:
            // A server that failed to start is kept too: later tests find the same Problem() and
            // are skipped without another attempt.
            if (!Server())
                Server() = std::make_unique<PostgresServer>();
            if (!Server()->Running()) {
                std::printf("skipped: no PostgreSQL server could be started: %s\n",
                            qPrintable(Server()->Problem()));
                // Leaves SetUp at once, and googletest does not run the body of a test skipped
                // here.
                GTEST_SKIP() << "skipped: " << Server()->Problem().toStdString();
            }
            m_connection = Server()->ConnectionText();
            MakeOutsideTable(QStringLiteral("CREATE TABLE cards (num integer, card bytea)"));
            break;
        }
    }

    bool IsDatabase() const
    {
        return GetParam().Kind == TBackendKind::DatabaseSqlite || GetParam().Kind == TBackendKind::DatabasePostgres;
    }

    // The user's table "cards", made anew through a connection of the test.
    void MakeOutsideTable(const QString& create)
    {
        // The same connection text goes into dbconnection.txt and to OutsideSql, so the store and
        // the test's own statements work on one table.
        IniWriteInt(QStringLiteral("main"), QStringLiteral("dbtype"), 2);
        ASSERT_TRUE(WriteTestFile(m_folder.FilePath(QStringLiteral("dbconnection.txt")), m_connection.toUtf8()));
        // Needed for PostgreSQL above all: its server outlives the test, and so would the rows of
        // the test before.
        OutsideSql(QStringLiteral("DROP TABLE IF EXISTS cards"));
        // A failed ASSERT returns from this function only, but googletest counts it as a fatal
        // failure of SetUp and leaves out the test body.
        ASSERT_TRUE(OutsideSql(create));
    }

    bool OutsideSql(const QString& statement, int* firstValue = nullptr)
    {
        return RunOutsideSql(m_connection, statement, firstValue);
    }

    // The stores are given m_host, so messages they send to it are gathered there; on failure
    // their texts are printed, joined by "|".
    void ExpectNoMessages() const { EXPECT_TRUE(m_host.Messages().isEmpty()) << m_host.Messages().join('|').toStdString(); }

    // The card store's settings as the deck's owner takes them.
    TCardStoreSettings Settings() const { return m_settings.CardStoreSettings(); }

    // Members are made in this order and destroyed in reverse, so the program folder is in place
    // before the host and the settings exist and goes after them.
    ProgramFolderScope m_folder;
    THeadlessHost m_host{nullptr};
    TDMBase m_settings;
    QString m_connection;
};

TEST_P(StoreBackends, StartsEmptyAndClosed)
{
    TDMData store(Settings(), &m_host);
    // Both kinds of database answer 2, the store's own file 0 and memory 1.
    EXPECT_EQ(store.Backend(), IsDatabase() ? 2 : GetParam().Kind == TBackendKind::EmbeddedFile ? 0 : 1);
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_EQ(store.CardCount(), 0);
    EXPECT_TRUE(store.Card(1).isNull());
    EXPECT_FALSE(store.HasCard(1));
    EXPECT_TRUE(store.StoreActive());
    // Without records the cursor is at both ends at once. CardNumber() is then 0, for no record,
    // while CurrentCard() already says 1.
    EXPECT_TRUE(store.Bof());
    EXPECT_TRUE(store.Eof());
    EXPECT_EQ(store.CardNumber(), 0);
    EXPECT_EQ(store.CurrentCard(), 1);
    ExpectNoMessages();
}

TEST_P(StoreBackends, KeepsOnePicturePerNumberExactly)
{
    TDMData store(Settings(), &m_host);
    const std::vector<QImage> pictures = SamplePictures();
    for (size_t i = 0; i < pictures.size(); ++i)
        ASSERT_TRUE(store.StoreCard(int(i) + 1, pictures[i]));
    // A second picture for a number replaces the first.
    ASSERT_TRUE(store.StoreCard(1, pictures.back()));
    // Card 1 was stored twice and still counts once. It now holds the last sample, so the loop
    // below starts with card 2.
    EXPECT_EQ(store.CardCount(), qint64(pictures.size()));
    EXPECT_TRUE(SamePicture(store.Card(1), pictures.back()));
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_TRUE(SamePicture(store.Card(int(i) + 1), pictures[i])) << i;
    ExpectNoMessages();
}

TEST_P(StoreBackends, WalksTheRecordsInCardOrder)
{
    TDMData store(Settings(), &m_host);
    // Stored out of order, so the walk has to sort them. Each picture's red value is its card
    // number, which lets the loop check that picture and record belong together.
    for (int num : {5, 1, 3})
        store.StoreCard(num, Plain(qRgb(num, 0, 0)));
    store.FirstCard();
    EXPECT_TRUE(store.Bof());
    EXPECT_TRUE(store.IsFirstCard());
    std::vector<int> walked;
    while (!store.Eof()) {
        walked.push_back(store.CardNumber());
        EXPECT_EQ(qRed(store.CurrentImage().pixel(0, 0)), store.CardNumber());
        store.NextCard();
    }
    // The NextCard() after card 5 finds no further record: it sets Eof() and leaves the cursor on
    // 5. That ends the loop without losing the last card's number.
    EXPECT_EQ(walked, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(store.IsLastCard());
    EXPECT_EQ(store.CardNumber(), 5);

    // The cursor still stands on 5, so one step back leads to 3 and not to 5 again.
    store.PriorCard();
    EXPECT_EQ(store.CardNumber(), 3);
    EXPECT_FALSE(store.Bof());
    EXPECT_FALSE(store.Eof());
    // The first step reaches card 1; the second finds nothing before it, so the cursor stays there
    // and Bof() holds.
    store.PriorCard();
    store.PriorCard();
    EXPECT_TRUE(store.Bof());
    EXPECT_EQ(store.CardNumber(), 1);
    store.LastCard();
    EXPECT_TRUE(store.Eof());
    EXPECT_EQ(store.CardNumber(), 5);
}

TEST_P(StoreBackends, TheFilterLetsOnlyItsRangeThrough)
{
    TDMData store(Settings(), &m_host);
    for (int num = 1; num <= 5; ++num)
        store.StoreCard(num, Plain(qRgb(num, 0, 0)));
    store.SetFilterRange(QStringLiteral("2-3"));
    EXPECT_EQ(store.CardCount(), 5); // not applied yet
    store.ApplyFilter();
    EXPECT_TRUE(store.Filtered());
    EXPECT_EQ(store.CardCount(), 2);
    store.FirstCard();
    EXPECT_EQ(store.CardNumber(), 2);
    store.NextCard();
    EXPECT_EQ(store.CardNumber(), 3);
    store.NextCard();
    EXPECT_TRUE(store.Eof());
    // A card outside the filter is still there for whoever asks for it.
    EXPECT_TRUE(store.HasCard(5));
    // The cursor can stand only on cards the filter lets through, here 2 and 3, while HasCard()
    // looks at the whole store.
    EXPECT_FALSE(store.LocateCard(5));
    // The filter only hides records, so switching it off brings the count from 2 back to 5.
    store.SetFiltered(false);
    EXPECT_EQ(store.CardCount(), 5);
    // An empty range filters nothing.
    store.SetFilterRange(QString());
    store.ApplyFilter();
    EXPECT_FALSE(store.Filtered());
}

TEST_P(StoreBackends, LocatesStoredCardsOnly)
{
    TDMData store(Settings(), &m_host);
    for (int num : {2, 4, 6})
        store.StoreCard(num, Plain(qRgb(num, 0, 0)));
    store.FirstCard();
    // A miss leaves the cursor where it was, on 2. A hit moves it, and NextCard() goes on from
    // there: from 4 to 6.
    EXPECT_FALSE(store.LocateCard(3));
    EXPECT_EQ(store.CardNumber(), 2);
    EXPECT_TRUE(store.LocateCard(4));
    EXPECT_EQ(store.CardNumber(), 4);
    store.NextCard();
    EXPECT_EQ(store.CardNumber(), 6);
}

TEST_P(StoreBackends, ClearEmptiesTheStore)
{
    TDMData store(Settings(), &m_host);
    store.StoreCard(1, Plain(qRgb(1, 1, 1)));
    store.StoreCard(2, Plain(qRgb(2, 2, 2)));
    store.Clear();
    EXPECT_EQ(store.CardCount(), 0);
    EXPECT_TRUE(store.IsEmpty());
    EXPECT_FALSE(store.HasCard(1));
    // A cleared store stays open and takes cards again without being made anew.
    store.StoreCard(3, Plain(qRgb(3, 3, 3)));
    EXPECT_EQ(store.CardCount(), 1);
}

TEST_P(StoreBackends, ABuildKeepsOrRenewsTheStoreAndDropsPicturesOutsideTheFilter)
{
    TDMData store(Settings(), &m_host);
    store.StoreCard(9, Plain(qRgb(9, 9, 9)));
    // The argument decides about the old records: true keeps them, false empties the store.
    store.StartBuild(true);
    EXPECT_TRUE(store.HasCard(9)); // kept
    store.StartBuild(false);
    EXPECT_FALSE(store.HasCard(9)); // renewed
    EXPECT_FALSE(store.Filtered());

    store.SetFilterRange(QStringLiteral("1-2"));
    for (int num = 1; num <= 3; ++num)
        store.StoreCard(num, Plain(qRgb(num, 0, 0)));
    // Finishing a full build applies the range 1-2 and takes the picture of card 3 but not its
    // record. So the filtered count is 2, HasCard(3) is true and Card(3) is null.
    store.FinishBuild(false);
    EXPECT_TRUE(store.Filtered());
    EXPECT_EQ(store.CardCount(), 2);
    EXPECT_TRUE(store.HasCard(3));
    EXPECT_TRUE(store.Card(3).isNull());
    EXPECT_FALSE(store.Card(2).isNull());

    // A light build leaves every picture.
    store.StoreCard(3, Plain(qRgb(3, 0, 0)));
    // Card 3 is still outside the range 1-2, yet its new picture survives, because true asks for
    // the light build.
    store.FinishBuild(true);
    EXPECT_FALSE(store.Card(3).isNull());

    // Number 7 is free, so this makes a record without a picture; HasCard() alone therefore does
    // not tell whether there is something to draw.
    EXPECT_TRUE(store.AppendCard(7));
    EXPECT_TRUE(store.HasCard(7));
    EXPECT_TRUE(store.Card(7).isNull());
    EXPECT_TRUE(store.AppendCard(2)); // an existing record keeps its picture
    EXPECT_FALSE(store.Card(2).isNull());
    EXPECT_TRUE(store.ClearCardImage(2));
    EXPECT_TRUE(store.Card(2).isNull());
    // There is no record 42, and clearing its picture reports that instead of making one.
    EXPECT_FALSE(store.ClearCardImage(42));
}

TEST_P(StoreBackends, EqualCardsHaveEqualChecksums)
{
    TDMData store(Settings(), &m_host);
    // Cards 1 and 2 are equal; card 3 differs by a single step of blue, 31 instead of 30, which
    // must be enough to change the checksum.
    store.StoreCard(1, Plain(qRgb(10, 20, 30)));
    store.StoreCard(2, Plain(qRgb(10, 20, 30)));
    store.StoreCard(3, Plain(qRgb(10, 20, 31)));
    // CardChecksum() takes no number and answers for the card under the cursor, so each reading
    // needs its LocateCard() first.
    store.LocateCard(1);
    const quint32 first = store.CardChecksum();
    store.LocateCard(2);
    EXPECT_EQ(store.CardChecksum(), first);
    store.LocateCard(3);
    EXPECT_NE(store.CardChecksum(), first);
}

TEST_P(StoreBackends, ATableFileRoundTripsAndAFailedLoadChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cards.table"));
    const std::vector<QImage> pictures = SamplePictures();
    {
        TDMData store(Settings(), &m_host);
        // The numbers run 1, 11, 21 and so on. With these gaps, a file that kept only the order of
        // the cards and not their numbers would fail the test.
        for (size_t i = 0; i < pictures.size(); ++i)
            store.StoreCard(int(10 * i) + 1, pictures[i]);
        ASSERT_TRUE(store.SaveTableToFile(file));
        // Saving again replaces the file.
        ASSERT_TRUE(store.SaveTableToFile(file));
    }
    TDMData store(Settings(), &m_host);
    // Card 99 is not among the file's numbers, which all end in 1. It and the filter are there to
    // show that loading replaces the records and switches the filter off.
    store.StoreCard(99, Plain(qRgb(9, 9, 9)));
    store.SetFilterRange(QStringLiteral("1"));
    store.ApplyFilter();
    ASSERT_TRUE(store.LoadTableFromFile(file));
    EXPECT_FALSE(store.Filtered());
    EXPECT_FALSE(store.HasCard(99));
    ASSERT_EQ(store.CardCount(), qint64(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(SamePicture(store.Card(int(10 * i) + 1), pictures[i])) << i;

    const QString damaged = dir.filePath(QStringLiteral("damaged.table"));
    QByteArray bytes = ReadTestFile(file);
    // Half a file begins like a good one and breaks off later, so a load that replaced records
    // while still reading would lose the old ones. The count after each bad file shows that they
    // stayed.
    bytes.truncate(bytes.size() / 2);
    ASSERT_TRUE(WriteTestFile(damaged, bytes));
    const QString other = dir.filePath(QStringLiteral("other.table"));
    ASSERT_TRUE(WriteTestFile(other, "not a card table"));
    for (const QString& bad : {damaged, other, dir.filePath(QStringLiteral("missing.table"))}) {
        EXPECT_FALSE(store.LoadTableFromFile(bad)) << bad.toStdString();
        EXPECT_EQ(store.CardCount(), qint64(pictures.size()));
    }
    ExpectNoMessages();
}

TEST_P(StoreBackends, SlicesOfTableFilesJoinAStoreAsTheyArePacked)
{
    QTemporaryDir dir;
    const std::vector<QImage> pictures = SamplePictures();
    ASSERT_GE(pictures.size(), 3u);
    // Two children: each stored placeholders for the whole deck and its own
    // slice's cards.
    const QString first = dir.filePath(QStringLiteral("slice1.cards"));
    const QString second = dir.filePath(QStringLiteral("slice2.cards"));
    QByteArray packed[3];
    {
        TDMData child(Settings(), &m_host);
        // A null QImage stores a record without a picture: this child has pictures for cards 1 and
        // 2 and a placeholder for 3, the next one the reverse.
        for (int k = 1; k <= 3; ++k)
            child.StoreCard(k, k <= 2 ? pictures[size_t(k - 1)] : QImage());
        packed[0] = child.CardBytes(1);
        packed[1] = child.CardBytes(2);
        ASSERT_TRUE(child.SaveTableToFile(first));
    }
    {
        TDMData child(Settings(), &m_host);
        for (int k = 1; k <= 3; ++k)
            child.StoreCard(k, k == 3 ? pictures[2] : QImage());
        packed[2] = child.CardBytes(3);
        ASSERT_TRUE(child.SaveTableToFile(second));
    }
    TDMData store(Settings(), &m_host);
    // Gives -1 for a file that cannot be read, to tell it apart from 0, a merge that took no card.
    const auto merge = [&store](const QString& file, int from, int to) {
        TDMData::THandOver handOver;
        return TDMData::ReadHandOver(file, handOver) ? store.MergeTable(handOver, from, to) : -1;
    };
    // The range keeps placeholders out. Taking only card 3 here leaves this file's empty 1 and 2
    // behind, and the next merge stops at 2, or the first file's empty card 3 would replace the
    // picture just merged. The later slice comes first, so the order of merging must not matter.
    EXPECT_EQ(merge(second, 3, 3), 1);
    EXPECT_EQ(merge(first, 1, 2), 2);
    ASSERT_EQ(store.CardCount(), 3);
    for (int k = 1; k <= 3; ++k) {
        // Equal bytes show that the packed card was taken over as it is; a picture packed anew
        // could look the same and still differ here.
        EXPECT_EQ(store.CardBytes(k), packed[k - 1]) << k;
        EXPECT_TRUE(SamePicture(store.Card(k), pictures[size_t(k - 1)])) << k;
    }
    const QString other = dir.filePath(QStringLiteral("other.cards"));
    ASSERT_TRUE(WriteTestFile(other, "not a card table"));
    for (const QString& bad : {other, dir.filePath(QStringLiteral("missing.cards"))}) {
        EXPECT_EQ(merge(bad, 1, 3), -1) << bad.toStdString();
        EXPECT_EQ(store.CardCount(), 3);
    }
    ExpectNoMessages();
}

TEST_P(StoreBackends, APackedStoreFileRoundTripsThroughTheDeck)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deck.qls"));
    {
        TDeck deck(TDeckEnvironment::Of(m_host, m_settings));
        deck.CardStore.StoreCard(1, Plain(qRgb(1, 2, 3)));
        deck.CardStore.StoreCard(2, SamplePictures().front());
        ASSERT_TRUE(deck.SaveStore(file, true));
    }
    // These four bytes open a ZIP archive's first entry, so the packed store is a ZIP file.
    EXPECT_TRUE(ReadTestFile(file).startsWith("PK\x03\x04"));
    TDeck deck(TDeckEnvironment::Of(m_host, m_settings));
    ASSERT_TRUE(deck.LoadStore(file));
    // The second deck is new and is given no card count here, so the 2 has to come from loading
    // the file.
    EXPECT_EQ(deck.Script().CardCount, 2);
    EXPECT_TRUE(SamePicture(deck.CardStore.Card(2), SamplePictures().front()));
}

TEST_P(StoreBackends, FreeDiskSpaceIsKnown)
{
    TDMData store(Settings(), &m_host);
    // No back end may answer with 0 or a negative number, wherever it keeps its cards.
    EXPECT_GT(store.FreeDiskSpace(), 0);
}

// The function at the end names each case after its back end, as in
// Backends/StoreBackends.ClearEmptiesTheStore/SqliteFile. Without it the cases would be numbered,
// and a test filter would depend on their order in this list.
INSTANTIATE_TEST_SUITE_P(Backends, StoreBackends,
    ::testing::Values(TBackendCase{"Memory", TBackendKind::Memory},
                      TBackendCase{"SqliteFile", TBackendKind::EmbeddedFile},
                      TBackendCase{"DatabaseSqlite", TBackendKind::DatabaseSqlite},
                      TBackendCase{"DatabasePostgres", TBackendKind::DatabasePostgres}),
    [](const ::testing::TestParamInfo<TBackendCase>& info) { return std::string(info.param.Name); });

} // namespace
