/*
 * Tests small helpers for colours, times and rectangles, mostly through tables of inputs and exact
 * results. The cases concentrate on rounding, limits and texts that cannot be read, where a
 * rewrite would most easily change a result. Random colours are checked by the properties they
 * must have, not by their values. Sort keys are tested by sorting them and then recovering the
 * rectangles.
 */
#include "toolkit/ColorTimeGeometry.h"

#include "toolkit/TRandom.h"
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Red sits in the lowest byte of a colour number and blue in the third: 255 is #FF0000, 65280 is
// #00FF00 and 0xFF0000 is #0000FF. A text too short for three pairs gives 0, and anything after
// the third pair is ignored.
TEST(ColorOps, HexTexts)
{
    EXPECT_EQ(ColorToHex(255), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHex(MakeColor(0x0a, 0xbc, 0x01)), QStringLiteral("#0ABC01"));
    struct Case {
        const char* text;
        TColor colour;
    };
    const Case cases[] = {
        {"#00FF00", 65280},           {"#FFF", 0},           {"#0000ff", 0xFF0000},
        {"x102030", MakeColor(0x10, 0x20, 0x30)},            // the first character is not checked
        {"#GG2030", MakeColor(0, 0x20, 0x30)},               // a pair that does not read is 0
        {"# 12030", MakeColor(0, 0x20, 0x30)},
        {"#102030FF", MakeColor(0x10, 0x20, 0x30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToColor(QString::fromLatin1(c.text)), c.colour) << c.text;
    EXPECT_EQ(ColorToBgr(MakeColor(1, 2, 3)), (TBgr{3, 2, 1}));
}

// Each channel is a + (b - a) * f, with halves rounded to the even neighbour: 127.5 becomes 128
// but 0.5 becomes 0. A factor outside 0 to 1 extrapolates: at -1, 128 - 127 gives 1.
TEST(ColorOps, Blends)
{
    struct Case {
        const char* a;
        const char* b;
        double f;
        const char* result;
    };
    const Case cases[] = {
        {"#000000", "#FFFFFF", 0.5, "#808080"},   // 127.5 rounds to 128
        {"#000000", "#FFFFFF", 0.0, "#000000"},
        {"#102030", "#FFFFFF", 1.0, "#FFFFFF"},
        {"#FF0000", "#0000FF", 0.25, "#BF0040"},  // 191.25 and 63.75
        {"#000000", "#030303", 0.5, "#020202"},   // 1.5 rounds to 2
        {"#000000", "#010101", 0.5, "#000000"},   // 0.5 rounds to 0
        {"#000000", "#FFFFFF", 2.0, "#FFFFFF"},   // kept within a byte
        {"#808080", "#FFFFFF", -1.0, "#010101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendHexColors(QString::fromLatin1(c.a), QString::fromLatin1(c.b), c.f),
                  QString::fromLatin1(c.result))
            << c.a << " " << c.b << " " << c.f;
}

TEST(ColorOps, RandomKeyColours)
{
    // A fixed seed makes the run repeatable.
    TRandom rng(11);
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]$"));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(hex.match(QString(RandomHexDigit(rng))).hasMatch());
    for (int i = 0; i < 500; ++i) {
        const TColor c = HexToColor(RandomKeyColor(rng));
        const int ch[3] = {ColorRed(c), ColorGreen(c), ColorBlue(c)};
        for (int v : ch) {
            EXPECT_GE(v, 2);
            EXPECT_LE(v, 255);
            // Rules out 9, 17, 25 and so on up to 249. Together with the pairwise difference
            // below, this holds for each of the 500 colours drawn.
            EXPECT_NE((v - 1) % 8, 0) << v;
        }
        EXPECT_TRUE(ch[0] != ch[1] && ch[1] != ch[2] && ch[0] != ch[2]);
    }
}

TEST(ColorOps, MarksAndPercentages)
{
    EXPECT_EQ(GradientMarkColor(1), QStringLiteral("#FFFFFE"));
    EXPECT_EQ(GradientMarkColor(2), QStringLiteral("#FFFFFD"));
    EXPECT_EQ(GradientMarkColor(3), QString());
    // The fraction is cut off towards zero: 127.5 gives 127 and -25.5 gives -25. The first flag
    // keeps the result from going below 0, the second from going above 255.
    EXPECT_EQ(PercentToByte(50, true, true), 127);
    EXPECT_EQ(PercentToByte(150, true, true), 255);
    EXPECT_EQ(PercentToByte(150, true, false), 382);
    EXPECT_EQ(PercentToByte(-10, true, true), 0);
    EXPECT_EQ(PercentToByte(-10, false, true), -25);
    EXPECT_EQ(PercentToByte(100, false, false), 255);
}

// The stamp has 18 digits because milliseconds take four places: 42 is written 0042. Part numbers
// other than 1 to 3 give an empty text.
TEST(TimeOps, Stamps)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 2, 42));
    EXPECT_EQ(DateTimeStamp(when), QStringLiteral("202403070905020042"));
    EXPECT_EQ(DatePart(1, when), QStringLiteral("2024"));
    EXPECT_EQ(DatePart(2, when), QStringLiteral("03"));
    EXPECT_EQ(DatePart(3, when), QStringLiteral("07"));
    EXPECT_EQ(DatePart(4, when), QString());
    EXPECT_EQ(TimePart(1, when), QStringLiteral("09"));
    EXPECT_EQ(TimePart(2, when), QStringLiteral("05"));
    EXPECT_EQ(TimePart(3, when), QStringLiteral("02"));
    EXPECT_EQ(TimePart(0, when), QString());
    EXPECT_EQ(TimeText(when), QStringLiteral("09:05:02"));
    EXPECT_EQ(TimeStampText().size(), 18);
}

// Input is in days, so 0.0625 is 1.5 hours. Hours do not wrap at 24 (5 days read 120), and a minus
// sign stands before the whole text. The 1234 ms case passes through a fraction of a day and must
// still come out to the millisecond.
TEST(TimeOps, ElapsedText)
{
    struct Case {
        double days;
        const char* text;
    };
    const Case cases[] = {
        {0.0625, "01:30:00:000"},
        {30.0 / 24, "30:00:00:000"},
        {0.0, "00:00:00:000"},
        {1.0 / 86400000 * 1234, "00:00:01:234"},
        {5.0, "120:00:00:000"},
        {-0.0625, "-01:30:00:000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedText(c.days), QString::fromLatin1(c.text)) << c.text;
}

// Tests the edges of two bands, 45 to 134 and 225 to 314, whose end values count as sideways;
// 44.9, 135, 224 and 314.5 already do not.
TEST(GeometryOps, SidewaysAngles)
{
    for (double a : {45.0, 90.0, 134.0, 225.0, 270.0, 314.0})
        EXPECT_TRUE(IsSidewaysAngle(a)) << a;
    for (double a : {0.0, 44.9, 135.0, 180.0, 224.0, 314.5, 360.0})
        EXPECT_FALSE(IsSidewaysAngle(a)) << a;
}

// The result is the furthest right and bottom edge: 0 + 10 from the second rectangle and 5 + 9
// from the third, whose unreadable x does not cost it its height.
TEST(GeometryOps, RectListExtent)
{
    EXPECT_EQ(RectListExtent({"1,2,3,4", "0,0,10,1", "x,5,1,9", "1,2,3"}), std::make_pair(10.0, 14.0));
    EXPECT_EQ(RectListExtent({}), std::make_pair(0.0, 0.0));
}

// The grid splits 400 by 200 into cells of 100 by 50. Position 1,1 and size 2,2 then run from
// 100,50 to 300,150, as the result holds edges, not a size. A missing or unreadable number, or a
// grid of 0 columns, gives an empty rectangle.
TEST(GeometryOps, ScaleRectText)
{
    EXPECT_EQ(ScaleRectText(400, 200, 4, 4, QStringLiteral("1,1,2,2")), (TRect{100, 50, 300, 150}));
    EXPECT_EQ(ScaleRectText(400, 200, 4, 4, QStringLiteral("1,1,2")), TRect{});
    EXPECT_EQ(ScaleRectText(400, 200, 4, 4, QStringLiteral("1,1,2,x")), TRect{});
    EXPECT_EQ(ScaleRectText(400, 200, 0, 4, QStringLiteral("1,1,2,2")), TRect{});
    EXPECT_EQ(ScaleRectText(10, 10, 4, 4, QStringLiteral("1,1,1,1")), (TRect{2, 2, 5, 5})); // 2.5 and 5
}

// The key is the centre in thousandths, eight digits for each axis, followed by the rectangle's
// text. "1,2,2,2" has its centre at 2,3: with true, y leads (00003000 00002000) and frames sort
// row by row; with false, x leads. The leading zeros make text order equal number order.
TEST(GeometryOps, RectSortKeysOrderFrames)
{
    EXPECT_TRUE(RectSortKey(QStringLiteral("1,2,2,2"), true).startsWith(QStringLiteral("0000300000002000")));
    EXPECT_EQ(RectSortKey(QStringLiteral("1,2,2,2"), false), QStringLiteral("00002000000030001,2,2,2"));
    QStringList keys;
    for (const char* r : {"5,5,1,1", "0,5,1,1", "5,0,1,1", "0,0,1,1"})
        keys.append(RectSortKey(QString::fromLatin1(r), true));
    keys.sort();
    QStringList frames;
    for (const QString& k : keys)
        frames.append(StripSortKey(k));
    EXPECT_EQ(frames, (QStringList{"0,0,1,1", "5,0,1,1", "0,5,1,1", "5,5,1,1"}));
    // Keys keep their length for negative or huge centres.
    EXPECT_EQ(StripSortKey(RectSortKey(QStringLiteral("-9,1e9,1,1"), true)), QStringLiteral("-9,1e9,1,1"));
}

} // namespace
