#include "toolkit/NameIndex.h"

#include <QSet>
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

// The hash of every name the index keeps: equal texts hash alike wherever
// they are stored, and each character of any length counts, since a read
// that skipped one would only show as a slow index.
TEST(NameHash, EqualTextsAgreeAndEveryCharacterCounts)
{
    const QString text = QStringLiteral("[A longer label name of forty characters]").left(40);
    for (qsizetype length = 0; length <= text.size(); ++length) {
        const QString name = text.left(length);
        const QString copy(name.constData(), name.size());
        ASSERT_EQ(NameHash(name), NameHash(copy)) << length;
        ASSERT_EQ(NameHash(name), NameHash(QStringView(text).left(length))) << length;
        for (qsizetype i = 0; i < length; ++i) {
            QString changed = name;
            changed[i] = QChar(changed[i].unicode() ^ 1);
            EXPECT_NE(NameHash(changed), NameHash(name)) << length << ' ' << i;
        }
        // A trailing zero character makes another name.
        EXPECT_NE(NameHash(name + QChar(0)), NameHash(name)) << length;
    }
}

TEST(NameHash, ManyLabelNamesSpreadOverTheIndexTags)
{
    // The index keeps 32 bits of each hash and places by its low bits.
    QSet<quint32> tags;
    QSet<quint32> low;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        const size_t hash = NameHash(QStringLiteral("[L%1]").arg(i));
        tags.insert(quint32(hash));
        low.insert(quint32(hash) & 0xFFFF);
    }
    EXPECT_GT(tags.size(), count - 10);
    // Placed at random, 100,000 names take some 51,000 of 65,536 places.
    EXPECT_GT(low.size(), 49000);
}
