// The PDF row streams made while the cards are drawn: found by the stored
// bytes' content (a copy of the bytes made elsewhere finds them), the first
// stream of equal bytes kept, and no more streams than the bound holds; a
// child process hands those of its cards to its parent in a file.
#include "store/PreparedPictures.h"

#include "store/TDMData.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<unsigned char> Stream(unsigned char value, size_t size = 4)
{
    return std::vector<unsigned char>(size, value);
}

TEST(PreparedPictures, AStreamIsFoundByItsCardsBytesWhereverTheyCameFrom)
{
    TPreparedPictures prepared;
    const QByteArray card("QLC4 the packed card");
    prepared.Add(card, Stream(1));
    // The same bytes read back from another store or file.
    const QByteArray readBack(card.constData(), card.size());
    ASSERT_NE(readBack.constData(), card.constData());
    std::vector<unsigned char> found;
    ASSERT_TRUE(prepared.Find(readBack, found));
    EXPECT_EQ(found, Stream(1));
    EXPECT_FALSE(prepared.Find(QByteArray("QLC4 another card"), found));
    EXPECT_FALSE(prepared.Find(QByteArray(), found));
    // An equal card needs no stream made again.
    EXPECT_TRUE(prepared.Holds(readBack));
    EXPECT_FALSE(prepared.Holds(QByteArray("QLC4 another card")));
    EXPECT_FALSE(prepared.Holds(QByteArray()));
    // Equal bytes keep their first stream; nothing for empty bytes or streams.
    prepared.Add(readBack, Stream(2));
    prepared.Add(QByteArray(), Stream(3));
    prepared.Add(QByteArray("QLC4 no stream"), {});
    EXPECT_EQ(prepared.Count(), 1u);
    ASSERT_TRUE(prepared.Find(card, found));
    EXPECT_EQ(found, Stream(1));
    prepared.Clear();
    EXPECT_FALSE(prepared.Find(card, found));
    EXPECT_FALSE(prepared.Holds(card));
}

TEST(PreparedPictures, StreamsPastTheBoundAreLeftToTheWriter)
{
    TPreparedPictures prepared(10);
    prepared.Add(QByteArray("a"), Stream(1, 6));
    prepared.Add(QByteArray("b"), Stream(2, 5));
    prepared.Add(QByteArray("c"), Stream(3, 4));
    std::vector<unsigned char> found;
    EXPECT_TRUE(prepared.Find(QByteArray("a"), found));
    EXPECT_FALSE(prepared.Find(QByteArray("b"), found));
    EXPECT_TRUE(prepared.Find(QByteArray("c"), found));
    // Emptied, it takes streams again.
    prepared.Clear();
    prepared.Add(QByteArray("b"), Stream(2, 5));
    EXPECT_TRUE(prepared.Find(QByteArray("b"), found));
}

TEST(PreparedPictures, ThreadsAddTheirCardsAtOnce)
{
    TPreparedPictures prepared;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&prepared, t] {
            for (int k = 0; k < 200; ++k)
                prepared.Add(QByteArray::number(t * 1000 + k), Stream(static_cast<unsigned char>(t)));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(prepared.Count(), 800u);
    std::vector<unsigned char> found;
    ASSERT_TRUE(prepared.Find(QByteArray::number(3 * 1000 + 199), found));
    EXPECT_EQ(found, Stream(3));
}

QImage Solid(QRgb colour)
{
    QImage card(8, 6, QImage::Format_RGB32);
    card.fill(colour);
    return card;
}

TEST(PreparedPictures, AChildsPicturesReachItsParentsCardsOfTheSlice)
{
    QTemporaryDir folder;
    TDMData child;
    for (int num = 3; num <= 5; ++num)
        ASSERT_TRUE(child.StoreCard(num, Solid(qRgb(num * 40, 0, 0))));
    // Cards 3 and 5 have pictures; 4 has none.
    child.Prepared().Add(child.CardBytes(3), Stream(3));
    child.Prepared().Add(child.CardBytes(5), Stream(5));
    const QString table = folder.filePath(QStringLiteral("slice1.cards"));
    const QString file = folder.filePath(QStringLiteral("slice1.pictures"));
    ASSERT_TRUE(child.SaveTableToFile(table));
    ASSERT_TRUE(child.SavePreparedToFile(file));

    TDMData parent;
    for (int num = 3; num <= 5; ++num)
        ASSERT_TRUE(parent.StoreCardBytes(num, child.CardBytes(num)));
    // Only the slice's cards are taken.
    TDMData::THandOver handOver;
    ASSERT_TRUE(TDMData::ReadHandOver(table, file, handOver));
    EXPECT_EQ(parent.MergePrepared(handOver, 4, 5), 1);
    std::vector<unsigned char> found;
    EXPECT_FALSE(parent.Prepared().Find(parent.CardBytes(3), found));
    EXPECT_FALSE(parent.Prepared().Find(parent.CardBytes(4), found));
    ASSERT_TRUE(parent.Prepared().Find(parent.CardBytes(5), found));
    EXPECT_EQ(found, Stream(5));
    // The hand-over gave its pictures up.
    EXPECT_EQ(parent.MergePrepared(handOver, 1, 10), 0);
    ASSERT_TRUE(TDMData::ReadHandOver(table, file, handOver));
    EXPECT_EQ(parent.MergePrepared(handOver, 1, 10), 2);
    ASSERT_TRUE(parent.Prepared().Find(parent.CardBytes(3), found));
    EXPECT_EQ(found, Stream(3));
}

// A child's hand-over read as soon as it ends, joining the store later: its
// slice's cards and pictures; pictures that cannot be read leave the cards.
TEST(PreparedPictures, AHandOverReadAheadJoinsTheStoreWithItsPictures)
{
    QTemporaryDir folder;
    TDMData child;
    for (int num = 3; num <= 5; ++num)
        ASSERT_TRUE(child.StoreCard(num, Solid(qRgb(0, num * 40, 0))));
    child.Prepared().Add(child.CardBytes(4), Stream(4));
    const QString cards = folder.filePath(QStringLiteral("slice2.cards"));
    const QString pictures = folder.filePath(QStringLiteral("slice2.pictures"));
    ASSERT_TRUE(child.SaveTableToFile(cards));
    ASSERT_TRUE(child.SavePreparedToFile(pictures));
    const QString cut = folder.filePath(QStringLiteral("cut.pictures"));
    ASSERT_TRUE(WriteTestFile(cut, ReadTestFile(pictures).left(10)));

    const struct {
        const char* What;
        QString Pictures;
        bool Streams;
    } cases[] = {
        {"with its pictures", pictures, true},
        {"pictures not asked for", QString(), false},
        {"pictures cut short", cut, false},
        {"no pictures file", folder.filePath(QStringLiteral("none.pictures")), false},
        {"another kind of file", cards, false},
    };
    for (const auto& c : cases) {
        TDMData::THandOver handOver;
        ASSERT_TRUE(TDMData::ReadHandOver(cards, c.Pictures, handOver)) << c.What;
        TDMData parent;
        EXPECT_EQ(parent.MergeTable(handOver, 4, 5), 2) << c.What;
        EXPECT_FALSE(parent.HasCard(3)) << c.What;
        EXPECT_EQ(parent.CardBytes(4), child.CardBytes(4)) << c.What;
        EXPECT_EQ(parent.MergePrepared(handOver, 4, 5), c.Streams ? 1 : 0) << c.What;
        std::vector<unsigned char> found;
        EXPECT_EQ(parent.Prepared().Find(parent.CardBytes(4), found), c.Streams) << c.What;
    }
    // A table file that cannot be read is no hand-over.
    TDMData::THandOver handOver;
    EXPECT_FALSE(TDMData::ReadHandOver(folder.filePath(QStringLiteral("none.cards")), pictures, handOver));
    EXPECT_FALSE(TDMData::ReadHandOver(pictures, QString(), handOver));
}

} // namespace
