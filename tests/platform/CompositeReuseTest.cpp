// Composites kept while a build runs: laid again only over the very pixels
// they were made over, for the same picture at the same place on a canvas
// of the same format; a place whose pixels change on every card is given
// up, and nothing is kept outside a scope or past the budget.
#include "platform/CompositeReuse.h"

#include <gtest/gtest.h>

namespace {

QImage Canvas(QRgb colour, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage canvas(40, 30, format);
    canvas.fill(colour);
    return canvas;
}

// The "picture": each pixel of the region made from what lies under it, as
// a blend does.
void Blend(QImage& canvas, const QRect& region)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            canvas.setPixel(x, y, (canvas.pixel(x, y) ^ 0x00FF00FFu) + quint32(x + 40 * y));
}

// Lays picture 7 on the region as a build does; true when the kept
// composite was laid.
bool Lay(QImage& canvas, const QRect& region, quint64 picture = 7)
{
    TCompositeReuse::TLaying laying(canvas, picture, region);
    if (laying.Laid())
        return true;
    Blend(canvas, region);
    laying.Drawn();
    return false;
}

TEST(CompositeReuse, AKeptCompositeIsLaidOnlyOverThePixelsItWasMadeOver)
{
    const QRect region(5, 4, 20, 10);
    QImage fresh = Canvas(qRgb(10, 20, 30));
    Blend(fresh, region);

    const TCompositeReuse scope;
    const long long laid = TCompositeReuse::LaidCount();
    QImage first = Canvas(qRgb(10, 20, 30));
    EXPECT_FALSE(Lay(first, region));
    QImage second = Canvas(qRgb(10, 20, 30));
    EXPECT_TRUE(Lay(second, region));
    EXPECT_EQ(second, fresh);
    EXPECT_EQ(TCompositeReuse::LaidCount() - laid, 1);
    EXPECT_EQ(TCompositeReuse::KeptCount(), 1);

    // One pixel under the region otherwise, another picture, place or
    // format: drawn afresh.
    QImage changed = Canvas(qRgb(10, 20, 30));
    changed.setPixel(24, 13, qRgb(1, 2, 3));
    QImage expected = changed.copy();
    Blend(expected, region);
    EXPECT_FALSE(Lay(changed, region));
    EXPECT_EQ(changed, expected);
    QImage other = Canvas(qRgb(10, 20, 30));
    EXPECT_FALSE(Lay(other, region, 8));
    QImage moved = Canvas(qRgb(10, 20, 30));
    EXPECT_FALSE(Lay(moved, region.translated(1, 0)));
    QImage opaque = Canvas(qRgb(10, 20, 30), QImage::Format_RGB32);
    EXPECT_FALSE(Lay(opaque, region));
    // The composite found again stays.
    QImage again = Canvas(qRgb(10, 20, 30));
    EXPECT_TRUE(Lay(again, region));
    EXPECT_EQ(again, fresh);
}

TEST(CompositeReuse, APlaceWhosePixelsChangeOnEveryCardIsGivenUp)
{
    const QRect region(0, 0, 40, 30);
    const TCompositeReuse scope;
    for (int card = 0; card < 40; ++card) {
        QImage canvas = Canvas(qRgb(card, 0, 0));
        QImage expected = canvas.copy();
        Blend(expected, region);
        EXPECT_FALSE(Lay(canvas, region)) << card;
        EXPECT_EQ(canvas, expected) << card;
    }
    EXPECT_EQ(TCompositeReuse::KeptCount(), 0);
    EXPECT_EQ(TCompositeReuse::KeptBytes(), 0u);
}

TEST(CompositeReuse, NothingIsKeptOutsideAScopeOrForAPictureWithoutNumber)
{
    const QRect region(5, 4, 20, 10);
    for (int card = 0; card < 2; ++card) {
        QImage canvas = Canvas(qRgb(10, 20, 30));
        EXPECT_FALSE(Lay(canvas, region));
    }
    EXPECT_EQ(TCompositeReuse::KeptCount(), 0);
    const TCompositeReuse scope;
    for (int card = 0; card < 2; ++card) {
        QImage canvas = Canvas(qRgb(10, 20, 30));
        EXPECT_FALSE(Lay(canvas, region, 0));
    }
    EXPECT_EQ(TCompositeReuse::KeptCount(), 0);
}

} // namespace
