#include "store/TDMData.h"

#include <gtest/gtest.h>

namespace {

QImage Filled(QRgb colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(TDMData, KeepsOneCardPerNumber)
{
    TDMData store;
    EXPECT_EQ(store.CardCount(), 0);
    EXPECT_TRUE(store.Card(1).isNull());
    store.StoreCard(1, Filled(qRgb(255, 0, 0)));
    store.StoreCard(0, Filled(qRgb(0, 0, 255)));
    store.StoreCard(1, Filled(qRgb(0, 255, 0)));
    EXPECT_EQ(store.CardCount(), 2);
    EXPECT_EQ(store.Card(1).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(store.HasCard(0));
    EXPECT_FALSE(store.HasCard(2));
    store.Clear();
    EXPECT_EQ(store.CardCount(), 0);
}

TEST(TDMData, FilterRangeAndDiskSpace)
{
    TDMData store;
    EXPECT_TRUE(store.FilterRange().isEmpty());
    store.SetFilterRange(QStringLiteral("1-3"));
    EXPECT_EQ(store.FilterRange(), QStringLiteral("1-3"));
    EXPECT_GE(store.FreeDiskSpace(), 0);
}

} // namespace
