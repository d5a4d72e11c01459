// FRAMEBOX and FRAMEHEX grids from plain values: the coordinate texts of
// every position (compared as texts), the naming codes, the chessboard,
// zooms, scales and layouts, and the grids that are refused.
#include "frames/functions/GridFrames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// "code=x,y,w,h" of every frame, in generation order.
QStringList Named(const TGridResult& result)
{
    QStringList out;
    for (const TGridFrame& frame : result.Frames)
        out.append(frame.Code + QLatin1Char('=') + frame.Coords);
    return out;
}

QStringList Codes(const TGridResult& result)
{
    QStringList out;
    for (const TGridFrame& frame : result.Frames)
        out.append(frame.Code);
    return out;
}

QStringList Split(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TBoxGrid Box(double w, double h, double fw, double fh, const char* flags = "")
{
    TBoxGrid grid;
    grid.Width = w;
    grid.Height = h;
    grid.FrameWidth = fw;
    grid.FrameHeight = fh;
    grid.Flags = QString::fromLatin1(flags);
    return grid;
}

TEST(FrameBox, CellsRowByRowNamedColumnFirst)
{
    const TGridResult grid = MakeBoxFrames(Box(4, 3, 1, 1, "C_"));
    EXPECT_TRUE(grid.Error.isEmpty());
    EXPECT_TRUE(grid.Named);
    EXPECT_EQ(Named(grid), Split("1_1=0,0,1,1 2_1=1,0,1,1 3_1=2,0,1,1 4_1=3,0,1,1 "
                                 "1_2=0,1,1,1 2_2=1,1,1,1 3_2=2,1,1,1 4_2=3,1,1,1 "
                                 "1_3=0,2,1,1 2_3=1,2,1,1 3_3=2,2,1,1 4_3=3,2,1,1"));
    // Without a naming letter every frame has the label's bare name.
    const TGridResult plain = MakeBoxFrames(Box(2, 1, 1, 1));
    EXPECT_FALSE(plain.Named);
    EXPECT_EQ(Named(plain), Split("=0,0,1,1 =1,0,1,1"));
}

TEST(FrameBox, NamingCodes)
{
    struct Case {
        const char* flags;
        const char* codes;
    };
    // A 3 x 2 grid of unit cells.
    const Case cases[] = {
        {"L", "A B C D E F"},
        {"N", "1 2 3 4 5 6"},
        // P: as many digits as Round((3 + 1) * (2 + 1)) = 12 has.
        {"P", "01 02 03 04 05 06"},
        // C: column and row padded to the digits of Round(3 + 1) and Round(2 + 1).
        {"C", "11 21 31 12 22 32"},
        {"C.", "1.1 2.1 3.1 1.2 2.2 3.2"},
        {"C-", "1-1 2-1 3-1 1-2 2-2 3-2"},
        {"C._", "1.1 2.1 3.1 1.2 2.2 3.2"},
        {"E", "A1 B1 C1 A2 B2 C2"},
        // R: rows numbered from the bottom.
        {"R", "A2 B2 C2 A1 B1 C1"},
        // The first letter in the order L N P C E R wins; lower case is the caller's.
        {"RENL", "A B C D E F"},
        {"EC", "11 21 31 12 22 32"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codes(MakeBoxFrames(Box(3, 2, 1, 1, c.flags))), Split(c.codes)) << c.flags;

    // A 9 x 9 grid of unit cells pads to two digits: Round(9 / 1 + 1) = 10.
    const QStringList nine = Codes(MakeBoxFrames(Box(9, 9, 1, 1, "C")));
    ASSERT_EQ(nine.size(), 81);
    EXPECT_EQ(nine.first(), QStringLiteral("0101"));
    EXPECT_EQ(nine.last(), QStringLiteral("0909"));
    // A number longer than its width keeps all its digits.
    const QStringList column = Codes(MakeBoxFrames(Box(1, 12, 1, 1, "P")));
    EXPECT_EQ(column.last(), QStringLiteral("12"));
}

TEST(FrameBox, ChessboardKeepsOneColourAndFlipsAtRowEnds)
{
    struct Case {
        double width;
        double height;
        const char* flags;
        const char* codes;
    };
    const Case cases[] = {
        {3, 3, "NW", "1 3 5 7 9"},
        {3, 3, "NB", "2 4 6 8"},
        // W wins over B.
        {3, 3, "NBW", "1 3 5 7 9"},
        // An even row length: each row starts with the other colour all the same.
        {4, 2, "NW", "1 3 6 8"},
        {4, 2, "NB", "2 4 5 7"},
        {4, 3, "EW", "A1 C1 B2 D2 A3 C3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codes(MakeBoxFrames(Box(c.width, c.height, 1, 1, c.flags))), Split(c.codes)) << c.flags;
    EXPECT_EQ(Named(MakeBoxFrames(Box(3, 3, 1, 1, "NW"))),
              Split("1=0,0,1,1 3=2,0,1,1 5=1,1,1,1 7=0,2,1,1 9=2,2,1,1"));
}

TEST(FrameBox, ZoomByPositionSkippedOnesIncluded)
{
    TBoxGrid grid = Box(4, 1, 1, 1, "N");
    grid.Zoom.X = {50, 100};
    grid.Zoom.Y = {50, 100};
    EXPECT_EQ(Named(MakeBoxFrames(grid)), Split("1=0.25,0.25,0.5,0.5 2=1,0,1,1 3=2.25,0.25,0.5,0.5 4=3,0,1,1"));
    // The third position takes the first zoom although only one frame came before it.
    grid = Box(3, 1, 1, 1, "NW");
    grid.Zoom.X = {50, 100};
    grid.Zoom.Y = {50, 100};
    EXPECT_EQ(Named(MakeBoxFrames(grid)), Split("1=0.25,0.25,0.5,0.5 3=2.25,0.25,0.5,0.5"));
    // Each axis zooms by its own sequence.
    grid = Box(1, 1, 1, 1);
    grid.Zoom.X = {200};
    grid.Zoom.Y = {100};
    EXPECT_EQ(Named(MakeBoxFrames(grid)), Split("=-0.5,0,2,1"));
}

TEST(FrameBox, PositionAndToleranceOfTheArea)
{
    TBoxGrid grid = Box(0.4, 0.1, 0.1, 0.1, "N");
    grid.X0 = 1;
    grid.Y0 = 2;
    // 1 + 0.1 + 0.1 + 0.1 is a little more than 1.3: the 1e-9 tolerance keeps
    // the fourth cell, written with 15 significant digits.
    EXPECT_EQ(Named(MakeBoxFrames(grid)), Split("1=1,2,0.1,0.1 2=1.1,2,0.1,0.1 3=1.2,2,0.1,0.1 4=1.3,2,0.1,0.1"));
    // The first position is made even when one frame does not fit.
    EXPECT_EQ(Named(MakeBoxFrames(Box(0.5, 0.5, 2, 3))), Split("=0,0,2,3"));
    EXPECT_EQ(Named(MakeBoxFrames(Box(-4, -4, 1, 1))), Split("=0,0,1,1"));
}

TEST(FrameBox, StepsThatDoNotMoveOnAndHugeGridsAreRefused)
{
    struct Case {
        double fw;
        double fh;
        double width;
    };
    const Case cases[] = {{0, 1, 4}, {1, 0, 4}, {-1, 1, 4}, {1, -0.5, 4}, {NAN, 1, 4}, {1, 1, INFINITY}, {1e-6, 1e-6, 4}};
    for (const Case& c : cases) {
        const TGridResult grid = MakeBoxFrames(Box(c.width, 4, c.fw, c.fh));
        EXPECT_TRUE(grid.Frames.empty()) << c.fw << " " << c.fh;
        EXPECT_FALSE(grid.Error.isEmpty()) << c.fw << " " << c.fh;
    }
    EXPECT_EQ(MakeBoxFrames(Box(4, 4, 0, 1)).Error, GridStepMessage(QStringLiteral("FRAMEBOX")));
    EXPECT_EQ(MakeBoxFrames(Box(4000, 4000, 1, 1)).Error, GridTooLargeMessage(QStringLiteral("FRAMEBOX")));
}

THexGrid Hex(double w, double h, double size, const char* flags)
{
    THexGrid grid;
    grid.Width = w;
    grid.Height = h;
    grid.Size = size;
    grid.Flags = QString::fromLatin1(flags);
    return grid;
}

TEST(FrameHex, LayoutsAndNamingCodes)
{
    struct Case {
        double width;
        double height;
        const char* flags;
        const char* frames;
    };
    // Hexagons of side 1: columns step 1.5 across and sqrt(3) down, the
    // shifted ones half of that lower; rows step sqrt(3) across and 1.5 down;
    // the trihexagonal layout steps 2 across.
    const Case cases[] = {
        {4, 4, "C",
         "11=0,-0.133974596215561,2,2 21=1.5,0.732050807568877,2,2 12=0,1.59807621135332,2,2 "
         "22=1.5,2.46410161513775,2,2"},
        // Inner frames: the square around the inscribed circle.
        {4, 4, "I2.",
         "1.2=0.133974596215561,0,1.73205080756888,1.73205080756888 "
         "2.3=1.63397459621556,0.866025403784439,1.73205080756888,1.73205080756888 "
         "1.4=0.133974596215561,1.73205080756888,1.73205080756888,1.73205080756888 "
         "2.5=1.63397459621556,2.59807621135332,1.73205080756888,1.73205080756888"},
        // O wins over I.
        {4, 4, "IO2-", "1-2=0,-0.133974596215561,2,2 2-3=1.5,0.732050807568877,2,2 1-4=0,1.59807621135332,2,2 "
                       "2-5=1.5,2.46410161513775,2,2"},
        // S: the first column starts shifted; the pair of code 2 swaps.
        {4.5, 4, "NS",
         "1=0,0.732050807568877,2,2 2=1.5,-0.133974596215561,2,2 3=0,2.46410161513775,2,2 "
         "4=1.5,1.59807621135332,2,2"},
        {4.5, 4, "2S", "13=0,0.732050807568877,2,2 22=1.5,-0.133974596215561,2,2 15=0,2.46410161513775,2,2 "
                       "24=1.5,1.59807621135332,2,2"},
        // T leaves out the bottom hexagon of the shifted columns.
        {4.5, 4, "NST", "1=0,0.732050807568877,2,2 2=1.5,-0.133974596215561,2,2 4=1.5,1.59807621135332,2,2"},
        // A: rows of pointed hexagons, every other row shifted right.
        {4, 4, "AE", "A1=-0.133974596215561,0,2,2 B1=1.59807621135332,0,2,2 A2=0.732050807568877,1.5,2,2 "
                     "B2=2.46410161513775,1.5,2,2"},
        {4, 4, "A2_", "2_1=-0.133974596215561,0,2,2 4_1=1.59807621135332,0,2,2 3_2=0.732050807568877,1.5,2,2 "
                      "5_2=2.46410161513775,1.5,2,2"},
        // T in rows: the last hexagon of the shifted rows.
        {4, 4, "ANT", "1=-0.133974596215561,0,2,2 2=1.59807621135332,0,2,2 3=0.732050807568877,1.5,2,2"},
        // X: hexagons touching at their corners, every other row moved by one side.
        {6, 4, "XL", "A=0,-0.133974596215561,2,2 B=2,-0.133974596215561,2,2 C=4,-0.133974596215561,2,2 "
                     "D=1,1.59807621135332,2,2 E=3,1.59807621135332,2,2"},
        {6, 4, "XS2", "21=1,-0.133974596215561,2,2 41=3,-0.133974596215561,2,2 32=0,1.59807621135332,2,2 "
                      "52=2,1.59807621135332,2,2 72=4,1.59807621135332,2,2"},
        // X wins over A; T changes nothing there.
        {6, 4, "XALT", "A=0,-0.133974596215561,2,2 B=2,-0.133974596215561,2,2 C=4,-0.133974596215561,2,2 "
                       "D=1,1.59807621135332,2,2 E=3,1.59807621135332,2,2"},
        // P: as many digits as columns x rows (2 x 2) has.
        {4, 4, "P", "1=0,-0.133974596215561,2,2 2=1.5,0.732050807568877,2,2 3=0,1.59807621135332,2,2 "
                    "4=1.5,2.46410161513775,2,2"},
    };
    for (const Case& c : cases) {
        const TGridResult grid = MakeHexFrames(Hex(c.width, c.height, 1, c.flags));
        EXPECT_TRUE(grid.Error.isEmpty()) << c.flags;
        EXPECT_EQ(Named(grid), Split(c.frames)) << c.flags;
    }
    // One column of twelve: a count of 1 column is taken as 0, so P pads to
    // one digit and the numbers keep theirs.
    const QStringList column = Codes(MakeHexFrames(Hex(2, 21, 1, "P")));
    EXPECT_EQ(column.size(), 12);
    EXPECT_EQ(column.last(), QStringLiteral("12"));
}

TEST(FrameHex, SizeAcrossFlatsCountAndScales)
{
    constexpr double r = 1.7320508075688772935;
    // F: two hexagons down the height; M first divides the count by sqrt(3).
    const struct {
        const char* flags;
        double side;
        double (*size)(double side);
    } cases[] = {
        {"F", 2, [](double n) { return 4 / (n + 0.5) / r; }},
        {"FM", 2, [](double n) { return 4 / (n / r + 0.5) / r; }},
        {"FA", 2, [](double n) { return 6 / ((n + 0.5) * r); }},
        {"FX", 2, [](double n) { return 4 / n / r; }},
        {"M", 3, [](double n) { return n / r; }},
    };
    for (const auto& c : cases) {
        THexGrid made = Hex(6, 4, c.side, c.flags);
        THexGrid direct = Hex(6, 4, c.size(c.side), c.flags);
        direct.Flags.remove(QLatin1Char('F')).remove(QLatin1Char('M'));
        EXPECT_EQ(Named(MakeHexFrames(made)), Named(MakeHexFrames(direct))) << c.flags;
    }
    // Scales stretch the steps, not the frames.
    THexGrid scaled = Hex(4, 4, 1, "N");
    scaled.ScaleX = 50;
    scaled.ScaleY = 200;
    const QStringList frames = Named(MakeHexFrames(scaled));
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0], QStringLiteral("1=0,0.732050807568877,2,2"));
    EXPECT_EQ(frames[1], QStringLiteral("2=0.75,2.46410161513775,2,2"));
}

TEST(FrameHex, SizesAndStepsThatDoNotMoveOnAreRefused)
{
    EXPECT_EQ(MakeHexFrames(Hex(4, 4, 0, "")).Error, kHexSizeNotPositive);
    EXPECT_EQ(MakeHexFrames(Hex(4, 4, -1, "A")).Error, kHexSizeNotPositive);
    // F with a negative height makes a negative side.
    EXPECT_EQ(MakeHexFrames(Hex(4, -4, 2, "F")).Error, GridStepMessage(QStringLiteral("FRAMEHEX")));
    for (double scale : {0.0, -100.0}) {
        THexGrid grid = Hex(4, 4, 1, "");
        grid.ScaleX = scale;
        EXPECT_EQ(MakeHexFrames(grid).Error, GridStepMessage(QStringLiteral("FRAMEHEX"))) << scale;
        grid.ScaleX = 100;
        grid.ScaleY = scale;
        grid.Flags = QStringLiteral("X");
        EXPECT_EQ(MakeHexFrames(grid).Error, GridStepMessage(QStringLiteral("FRAMEHEX"))) << scale;
    }
    EXPECT_EQ(MakeHexFrames(Hex(1e5, 1e5, 0.01, "A")).Error, GridTooLargeMessage(QStringLiteral("FRAMEHEX")));
    EXPECT_TRUE(MakeHexFrames(Hex(1e5, 1e5, 0.01, "A")).Frames.empty());
}

} // namespace
