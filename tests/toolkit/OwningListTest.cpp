/*
 * Checks a list that owns its items: adding, deleting, clearing, copying into another list and
 * finding an image by its key. A small item type counts its own destructions by id, so the tests
 * can tell that an item was freed, and exactly once, without touching freed memory.
 */
#include "toolkit/ListCopy.h"
#include "toolkit/OwningList.h"
#include "toolkit/TListHImage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Records how often each id was freed.
struct Tracked {
    // The counts live in a function-local static and outlast each test, which is why the fixture
    // clears them before every one.
    static std::map<int, int>& freed()
    {
        static std::map<int, int> counts;
        return counts;
    }
    int id;
    explicit Tracked(int i) : id(i) {}
    // A copy gets its id raised by 100, so copying item 1 gives 101 and its destruction is counted
    // apart from the original's.
    Tracked(const Tracked& other) : id(other.id + 100) {}
    ~Tracked() { ++freed()[id]; }
};

class OwningListTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::freed().clear(); }
};

TEST_F(OwningListTest, AddGetAndDelete)
{
    TOwningList<Tracked> list;
    EXPECT_EQ(list.Add(std::make_unique<Tracked>(1)), 0);
    EXPECT_EQ(list.Add(std::make_unique<Tracked>(2)), 1);
    // A null item is refused with -1 and the count stays at 2, so the list holds no empty entries.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->id, 2);
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(Tracked::freed()[1], 1);
    // Deleting closes the gap: the item with id 2 moves from index 1 to 0, and indexes taken
    // earlier no longer fit.
    EXPECT_EQ(list.Get(0)->id, 2);
    EXPECT_FALSE(list.Delete(5));
}

TEST_F(OwningListTest, ClearFreesEveryItemOnce)
{
    {
        TOwningList<Tracked> list;
        list.Clear(); // nothing to do on an empty list
        for (int i = 1; i <= 3; ++i)
            list.Add(std::make_unique<Tracked>(i));
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(Tracked::freed()[i], 1) << i;
        // This item is left in the list on purpose, so that the list's destructor has something to
        // free when the block ends.
        list.Add(std::make_unique<Tracked>(4));
    }
    // Leaving the scope freed what the list still held, once.
    EXPECT_EQ(Tracked::freed()[4], 1);
    EXPECT_EQ(Tracked::freed()[1], 1);
}

TEST_F(OwningListTest, CopyObjectListMakesIndependentCopies)
{
    TOwningList<Tracked> source;
    source.Add(std::make_unique<Tracked>(1));
    source.Add(std::make_unique<Tracked>(2));
    TOwningList<Tracked> target;
    target.Add(std::make_unique<Tracked>(9));

    CopyObjectList(&source, &target);
    EXPECT_EQ(Tracked::freed()[9], 1); // the target's old item was freed
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Get(0)->id, 101); // made by the copy constructor
    EXPECT_NE(target.Get(0), source.Get(0));

    // A null source acts as an empty one and clears the target. The item type is spelled out
    // because nullptr gives nothing to deduce it from.
    CopyObjectList<Tracked>(nullptr, &target);
    EXPECT_TRUE(target.IsEmpty());
    CopyObjectList<Tracked>(&source, nullptr); // no target: nothing happens
    EXPECT_EQ(source.Count(), 2);
}

TEST(TListHImage, IndexOfName)
{
    TListHImage images;
    EXPECT_EQ(images.IndexOfName(QStringLiteral("A")), -1);
    images.Add(std::make_unique<THImage>(THImage{.Key = QStringLiteral("X")}));
    images.Add(std::make_unique<THImage>(THImage{.Key = QStringLiteral("A")}));
    images.Add(std::make_unique<THImage>(THImage{.Key = QStringLiteral("A")}));
    // Of two images with the same key the first is found, and case counts.
    EXPECT_EQ(images.IndexOfName(QStringLiteral("A")), 1);
    EXPECT_EQ(images.IndexOfName(QStringLiteral("a")), -1);
}

} // namespace
