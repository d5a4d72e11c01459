/*
 * Pins down the constructors, defaults and arithmetic of small value types. Where a constructor
 * takes several arguments of one type, the tests give neighbours different values, so that swapped
 * fields show up. The later tests turn to colours and rectangles, where the edge cases matter:
 * halves that round to even, borders that count as inside or outside, and fractions beyond the
 * ends. Tests share no objects, just parseHex, which the seeds receive as their reader for colour
 * texts.
 */
#include "toolkit/TFrame.h"
#include "toolkit/TObjRect.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TVoroSeed.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

namespace {

// Reads the pairs after the first character as red, green and blue: "#102030" gives 16, 32 and 48.
// The first character is not checked, and a pair that is no hex number counts as 0.
TColor parseHex(const QString& text)
{
    if (text.size() < 7)
        return 0;
    return MakeColor(text.mid(1, 2).toInt(nullptr, 16), text.mid(3, 2).toInt(nullptr, 16),
                     text.mid(5, 2).toInt(nullptr, 16));
}

TEST(ValueClasses, CountersAndPairs)
{
    TObjInt counter(5);
    counter.Inc();
    counter.Add(-3);
    EXPECT_EQ(counter.Value, 3);

    TObjIntDuo duo(1, 9);
    duo.IncFirst();
    EXPECT_EQ(duo.First, 2);
    EXPECT_EQ(duo.Second, 9);
}

TEST(ValueClasses, StrBoolKeepsFieldOrderAndAppends)
{
    TObjStrBool key(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                    QStringLiteral("e"), QString(), true, false, true, false, 2);
    EXPECT_EQ(key.Str1, QStringLiteral("a"));
    EXPECT_EQ(key.Str5, QStringLiteral("e"));
    EXPECT_TRUE(key.Flag1);
    EXPECT_FALSE(key.Flag2);
    EXPECT_TRUE(key.Flag3);
    // Str6 starts empty, so the first append writes no comma; the second one does.
    key.AppendText(QStringLiteral("3"));
    key.AppendText(QStringLiteral("7"));
    EXPECT_EQ(key.Str6, QStringLiteral("3,7"));
    key.AddCount(5);
    EXPECT_EQ(key.Count, 7);
}

TEST(ValueClasses, DefaultsOfThePageAndPdfRecords)
{
    const TPDFData pdf;
    // Joined with or, so a single flag that starts out set fails the line.
    EXPECT_FALSE(pdf.Jpeg || pdf.Scaled || pdf.PdfA || pdf.Cmyk || pdf.Open);
    EXPECT_EQ(pdf.Compression, 2);
    const TSnapData snap;
    // These fields are strings, so + strings them together: four times "0", not a sum.
    EXPECT_EQ(snap.Top + snap.Left + snap.Right + snap.Bottom, QStringLiteral("0000"));
    const TObjText text;
    EXPECT_EQ(text.Size, 0);
    EXPECT_TRUE(text.FontName.isEmpty());
}

TEST(ValueClasses, SectionDataConstructorOrder)
{
    // Two neighbouring bools would swap without a compiler error, hence the different values.
    const TSectData section(/*noCycle*/ true, /*disableOthers*/ false, 3);
    EXPECT_TRUE(section.NoCycle);
    EXPECT_FALSE(section.DisableOthers);
    EXPECT_EQ(section.Loop, 3);
}

TEST(ValueClasses, FrameNameUpperCasedAndRectText)
{
    const TFrame frame(QStringLiteral("tl"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("g"));
    // The name is put in capitals, while the group below keeps its case.
    EXPECT_EQ(frame.Name, QStringLiteral("TL"));
    EXPECT_EQ(frame.RectText(), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(frame.Group, QStringLiteral("g"));
}

TEST(ValueClasses, RectDataFromEdges)
{
    TRectData data(7);
    // The rectangle holds edges, the record sizes: 30 - 10 = 20 wide and 60 - 20 = 40 high. Value
    // stays as constructed.
    data.SetRect(TRect{10, 20, 30, 60});
    EXPECT_EQ(data.Left, 10);
    EXPECT_EQ(data.Top, 20);
    EXPECT_EQ(data.Width, 20);
    EXPECT_EQ(data.Height, 40);
    EXPECT_EQ(data.Value, 7);
}

TEST(ValueClasses, ImageDataCopiesAllFields)
{
    const TImageData a(QStringLiteral("x.png"), 1, 2, 3, 4, 5);
    const TImageData b(a);
    EXPECT_EQ(b.FileName, QStringLiteral("x.png"));
    // Each number gets a decimal place of its own, so a field that is lost or swapped changes the
    // sum.
    EXPECT_EQ(b.Left + b.Top * 10 + b.Width * 100 + b.Height * 1000 + b.Page * 10000, 54321);
}

TEST(ValueClasses, ObjectsInAListAreIndependentCopies)
{
    TStringListD list;
    list.AddObject(QStringLiteral("a"), TObjString(QStringLiteral("one")));
    // Copying the list must copy the objects too. If both lists held the same object, the change
    // made through the copy would show in the first list.
    TStringListD copy = list;
    copy.ObjectAs<TObjString>(0)->SetValue(QStringLiteral("two"));
    EXPECT_EQ(list.ObjectAs<TObjString>(0)->Value, QStringLiteral("one"));
    EXPECT_EQ(copy.ObjectAs<TObjString>(0)->Value, QStringLiteral("two"));
}

TEST(TVoroSeed, ZeroWeightIsOneAndChannelsAreCached)
{
    const TVoroSeed seed(QPointF(1.5, 2.5), MakeColor(10, 20, 30), 0.0, QString(), parseHex);
    EXPECT_EQ(seed.Weight, 1.0);
    EXPECT_EQ(seed.R, 10);
    EXPECT_EQ(seed.G, 20);
    EXPECT_EQ(seed.B, 30);
    EXPECT_EQ(seed.GradientCount, 1);
    // Without a gradient text there is still one entry, 0, so ColourAt gives black and not the
    // seed's own colour.
    EXPECT_EQ(seed.GradientColours, std::vector<TColor>{0});
    EXPECT_EQ(seed.BestDistance, 2147483647.0);
    EXPECT_EQ(seed.MaxDistance, 0.0);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(seed.ColourAt(0.7), (TBgr{0, 0, 0}));
}

TEST(TVoroSeed, GradientOfThreeColours)
{
    const TVoroSeed seed(QPointF(0, 0), 0, 2.0, QStringLiteral("#FF0000#00FF00#0000FF"), parseHex);
    EXPECT_EQ(seed.Weight, 2.0);
    ASSERT_EQ(seed.GradientCount, 3);
    // TBgr lists blue first, so red is 0, 0, 255. Three colours make two steps, which puts 0.5
    // exactly on the second colour.
    EXPECT_EQ(seed.ColourAt(0.0), (TBgr{0, 0, 255}));
    EXPECT_EQ(seed.ColourAt(0.5), (TBgr{0, 255, 0}));
    EXPECT_EQ(seed.ColourAt(1.0), (TBgr{255, 0, 0}));
    // A quarter of the way: halfway from red to green, 127.5 rounds to 128.
    EXPECT_EQ(seed.ColourAt(0.25), (TBgr{0, 128, 128}));
    // Fractions outside 0..1 are clamped instead of reading outside the gradient.
    EXPECT_EQ(seed.ColourAt(-3.0), (TBgr{0, 0, 255}));
    EXPECT_EQ(seed.ColourAt(7.0), (TBgr{255, 0, 0}));
}

TEST(TVoroSeed, IncompleteGradientPieceIsIgnored)
{
    const TVoroSeed seed(QPointF(0, 0), 0, 1.0, QStringLiteral("#102030#4050"), parseHex);
    // ASSERT ends the test on a wrong count, before front() could be called on an empty vector.
    ASSERT_EQ(seed.GradientCount, 1);
    EXPECT_EQ(seed.GradientColours.front(), MakeColor(0x10, 0x20, 0x30));
}

TEST(TObjRect, SideCorners)
{
    const TObjRect r(TRect{1, 2, 11, 22}, false, false, 1.0, 0);
    struct Case {
        int side;
        QPoint a, b;
    };
    // Sides 1 to 4 run top, right, bottom, left, each starting at the corner where the one before
    // ended. Numbers outside that range give two zero points.
    const Case cases[] = {
        {1, {1, 2}, {11, 2}},  {2, {11, 2}, {11, 22}}, {3, {11, 22}, {1, 22}},
        {4, {1, 22}, {1, 2}},  {0, {0, 0}, {0, 0}},    {5, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const auto [a, b] = r.SideCorners(c.side);
        EXPECT_EQ(a, c.a) << c.side;
        EXPECT_EQ(b, c.b) << c.side;
    }
}

TEST(TObjRect, CentreRoundsHalfToEven)
{
    EXPECT_EQ(TObjRect(TRect{0, 0, 5, 5}, false, false, 0, 0).Centre(), QPoint(2, 2));
    // Both cases are needed: 2.5 going to 2 rules out rounding halves up, and 3.5 going to 4 rules
    // out cutting them off.
    EXPECT_EQ(TObjRect(TRect{1, 1, 6, 6}, false, false, 0, 0).Centre(), QPoint(4, 4));
}

TEST(TObjRect, ContainsAndInscribedCircle)
{
    const TObjRect r(TRect{0, 0, 10, 20}, true, true, 0.5, 0);
    EXPECT_TRUE(r.Contains(QPoint(0, 0)));
    EXPECT_TRUE(r.Contains(QPoint(10, 20)));
    EXPECT_FALSE(r.Contains(QPoint(11, 5)));
    // Centre (5, 10), radius 5.
    EXPECT_TRUE(r.InsideInscribedCircle(QPoint(5, 14)));
    // Exactly 5 from the centre is outside the circle, whereas Contains counts the border as
    // inside.
    EXPECT_FALSE(r.InsideInscribedCircle(QPoint(5, 15)));
    EXPECT_FALSE(r.InsideInscribedCircle(QPoint(0, 0)));
}

TEST(TObjRect, Inflated)
{
    const TObjRect r(TRect{10, 10, 20, 30}, false, false, 0, 0);
    // Each edge moves out by the factor times the full size: 0.5 of 10 is 5 to the left and right,
    // 0.5 of 20 is 10 above and below.
    EXPECT_EQ(r.Inflated(0.5), (TRect{5, 0, 25, 40}));
    EXPECT_EQ(r.Inflated(0.25), (TRect{8, 5, 22, 35})); // 7.5 and 22.5 round to even
}

} // namespace
