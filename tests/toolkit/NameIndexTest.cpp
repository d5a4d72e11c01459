#include "toolkit/NameIndex.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Names kept by the caller, found through the index by a hash the test
// chooses, so that equal and near hashes are made on purpose.
struct NameIndexNames {
    TNameIndex Index;
    QStringList Names;

    int Find(const QString& name, size_t hash) const
    {
        return Index.Find(hash, [&](int n) { return Names[n] == name; });
    }
    void Add(const QString& name, size_t hash)
    {
        Index.Add(hash, int(Names.size()));
        Names << name;
    }
};

TEST(TNameIndex, NamesSharingAHashOrItsLowBitsAreToldApartByTheCaller)
{
    NameIndexNames names;
    names.Index.Prefetch(1); // a hint only, even without places
    EXPECT_EQ(names.Find(QStringLiteral("a"), 1), -1); // nothing added yet
    const struct {
        const char* Name;
        size_t Hash;
    } added[] = {
        {"a", 1},
        {"b", 1},                      // the same hash
        {"c", 1 + (size_t(1) << 20)},  // the same place in a small index
        {"d", 1 + (size_t(1) << 40)},  // beyond the 32 bits kept
        {"e", 17},                     // the same place as 1 in 16 places
        {"f", ~size_t(0)},
    };
    for (const auto& a : added)
        names.Add(QLatin1String(a.Name), a.Hash);
    EXPECT_EQ(names.Index.Count(), 6);
    for (const auto& a : added)
        names.Index.Prefetch(a.Hash);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(names.Find(QLatin1String(added[i].Name), added[i].Hash), i) << added[i].Name;
    // A known name under another hash, an unknown one under a taken hash.
    EXPECT_EQ(names.Find(QStringLiteral("a"), 2), -1);
    EXPECT_EQ(names.Find(QStringLiteral("z"), 1), -1);
    EXPECT_EQ(names.Find(QStringLiteral("z"), ~size_t(0)), -1);
}

TEST(TNameIndex, EveryNumberStaysFoundWhileTheIndexGrowsOrWasMadeLargeAtOnce)
{
    for (const bool reserved : {false, true}) {
        NameIndexNames names;
        if (reserved)
            names.Index.Reserve(3000);
        for (int i = 0; i < 3000; ++i) {
            const QString name = QStringLiteral("[L%1]").arg(i);
            // Few hashes, most of them shared: long runs of taken places.
            names.Add(name, qHash(name) % 700);
        }
        for (int i = 0; i < 3000; ++i) {
            const QString name = QStringLiteral("[L%1]").arg(i);
            ASSERT_EQ(names.Find(name, qHash(name) % 700), i) << reserved << ' ' << i;
        }
        EXPECT_EQ(names.Find(QStringLiteral("[L3000]"), qHash(QStringLiteral("[L3000]")) % 700), -1);
    }
}

TEST(TNameIndex, ACleanIndexForgetsItsNumbers)
{
    NameIndexNames names;
    names.Add(QStringLiteral("a"), 5);
    names.Index.Clear();
    EXPECT_EQ(names.Index.Count(), 0);
    EXPECT_EQ(names.Find(QStringLiteral("a"), 5), -1);
    names.Names.clear();
    names.Add(QStringLiteral("b"), 5);
    EXPECT_EQ(names.Find(QStringLiteral("b"), 5), 0);
}

} // namespace
