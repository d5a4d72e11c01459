#include "frames/TListFrame.h"
#include "toolkit/ValueClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TListFrame TwoFrames()
{
    TListFrame frames;
    frames.Add(std::make_unique<TFrame>(QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("1"), QStringLiteral("1"), QString()));
    frames.Add(std::make_unique<TFrame>(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("0"),
                                        QStringLiteral("1"), QStringLiteral("1"), QString()));
    frames.Snaps.AddObject(QStringLiteral("A"), TSnapData());
    return frames;
}

TEST(TListFrame, ClearSnapsKeepsTheFrames)
{
    TListFrame frames = TwoFrames();
    frames.ClearSnaps();
    EXPECT_EQ(frames.Count(), 2);
    EXPECT_TRUE(frames.Snaps.IsEmpty());
}

TEST(TListFrame, ClearEmptiesFramesAndSnaps)
{
    TListFrame frames = TwoFrames();
    frames.Clear();
    EXPECT_TRUE(frames.IsEmpty());
    EXPECT_TRUE(frames.Snaps.IsEmpty());
    frames.Clear();
    EXPECT_TRUE(frames.IsEmpty());
}

TEST(TListFrame, ACopyIsIndependent)
{
    TListFrame frames = TwoFrames();
    TListFrame copy = frames;
    copy.Get(0)->X = QStringLiteral("9");
    copy.Snaps.ObjectAs<TSnapData>(0)->Left = QStringLiteral("2");
    EXPECT_EQ(frames.Get(0)->X, QStringLiteral("0"));
    EXPECT_EQ(frames.Snaps.ObjectAs<TSnapData>(0)->Left, QStringLiteral("0"));
    EXPECT_EQ(copy.Get(1)->Name, QStringLiteral("B"));
    copy = copy; // self-assignment keeps everything
    EXPECT_EQ(copy.Count(), 2);
}

} // namespace
