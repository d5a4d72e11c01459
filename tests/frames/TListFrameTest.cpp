/*
 * Builds small frame lists and checks what TListFrame answers about them: look-up by name or
 * coordinates, snap sums, centres, distances and neighbours. Many lists come from a FrameDeck,
 * where each Define in these tests appends a frame, so the bare indexes in the expectations are
 * the order of definition and shift if a Define is inserted. Coordinates and sums are kept as
 * text, and the geometry queries read numbers out of them. The last test compares name look-up
 * with a plain scan after every random edit.
 */
#include "frames/TListFrame.h"
#include "toolkit/ValueClasses.h"
#include "support/TestSupport.h"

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
    // One snap entry beside the two frames lets the tests tell clearing the snaps from clearing
    // the frames.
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
    // A second Clear on the now empty list must be harmless.
    frames.Clear();
    EXPECT_TRUE(frames.IsEmpty());
}

TEST(TListFrame, ACopyIsIndependent)
{
    TListFrame frames = TwoFrames();
    TListFrame copy = frames;
    // Changes one frame and one snap entry through the copy only. If the copy shared either
    // object, the original would read "9" or "2" below instead of "0".
    copy.Get(0)->X = QStringLiteral("9");
    copy.Snaps.ObjectAs<TSnapData>(0)->Left = QStringLiteral("2");
    EXPECT_EQ(frames.Get(0)->X, QStringLiteral("0"));
    EXPECT_EQ(frames.Snaps.ObjectAs<TSnapData>(0)->Left, QStringLiteral("0"));
    EXPECT_EQ(copy.Get(1)->Name, QStringLiteral("B"));
    // The reference makes the list its own source. An assignment that dropped its frames before
    // copying from the source would end with none instead of 2.
    TListFrame& same = copy;
    copy = same; // self-assignment keeps everything
    EXPECT_EQ(copy.Count(), 2);
}

} // namespace

#include "FrameTestSupport.h"

#include <cmath>

namespace {

TEST(TListFrame, NamesAreMatchedInUpperCase)
{
    FrameDeck deck;
    deck.Define(QStringLiteral("hex1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                QStringLiteral("2"));
    // Differs from the first name only in case, so both are stored as HEX1 and the look-ups below
    // must return the earlier one, index 0.
    deck.Define(QStringLiteral("Hex1"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("2"),
                QStringLiteral("2"));
    deck.Define(QStringLiteral("dot"), QStringLiteral("(1+2)"), QStringLiteral("0"), QStringLiteral("1"),
                QStringLiteral("1"));
    EXPECT_EQ(deck.Frames.IndexOfName(QStringLiteral("hex1")), 0);
    EXPECT_EQ(deck.Frames.IndexOfName(QStringLiteral("HEX1")), 0);
    // A prefix of a stored name is no match; a missing name gives -1.
    EXPECT_EQ(deck.Frames.IndexOfName(QStringLiteral("hex")), -1);
    // Names come back in angle brackets, in list order and with repeats kept, so entry i of this
    // list and of the coordinate list describe the same frame.
    EXPECT_EQ(deck.Frames.GetNames(), QStringList({QStringLiteral("<HEX1>"), QStringLiteral("<HEX1>"),
                                                    QStringLiteral("<DOT>")}));
    // The expression "(1+2)" stays as written; nothing is evaluated on the way into the list.
    EXPECT_EQ(deck.Frames.GetCoordList(), QStringList({QStringLiteral("0,0,2,2"), QStringLiteral("5,0,2,2"),
                                                        QStringLiteral("(1+2),0,1,1")}));
}

TEST(TListFrame, DefinitionsAddRepeatOrReplace)
{
    FrameDeck deck;
    TListFrame& f = deck.Frames;
    const QString one = QStringLiteral("1"), two = QStringLiteral("2"), four = QStringLiteral("4");
    f.AddFrame(QStringLiteral("box"), one, one, four, four, true, QString());
    f.AddFrame(QStringLiteral("box"), one, one, four, four, true, QString()); // a later label pass
    EXPECT_EQ(f.GetCoordList(), QStringList({QStringLiteral("1,1,4,4")}));
    // The same name in another case but with another rectangle, so it is added beside the first
    // rather than skipped.
    f.AddFrame(QStringLiteral("BOX"), two, two, four, four, true, QString());
    EXPECT_EQ(f.GetCoordList(), QStringList({QStringLiteral("1,1,4,4"), QStringLiteral("2,2,4,4")}));
    // Only the first frame of the name is compared.
    f.AddFrame(QStringLiteral("box"), two, two, four, four, true, QString());
    // The 2,2,4,4 frame is already second in the list, yet it is added again because the first
    // frame, 1,1,4,4, differs. Hence 3 frames, not 2.
    EXPECT_EQ(f.Count(), 3);
    // With duplicates disallowed, the first BOX takes the new rectangle and group, and the other
    // two stay. The count of 4 after one more addition shows that nothing was added or removed
    // here.
    f.AddFrame(QStringLiteral("box"), QStringLiteral("3"), QStringLiteral("3"), one, one, false, QStringLiteral("g"));
    EXPECT_EQ(f.Get(0)->RectText(), QStringLiteral("3,3,1,1"));
    EXPECT_EQ(f.GetFrameGroup(QStringLiteral("Box")), QStringLiteral("g"));
    // An unknown name gives an empty group, the same answer as for a frame that has none.
    EXPECT_EQ(f.GetFrameGroup(QStringLiteral("none")), QString());
    // A different group is a different definition.
    f.AddFrame(QStringLiteral("box"), QStringLiteral("3"), QStringLiteral("3"), one, one, true, QString());
    EXPECT_EQ(f.Count(), 4);
}

TEST(TListFrame, DeleteRenameAndFindByCoords)
{
    FrameDeck deck;
    deck.Define(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4"));
    deck.Define(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4"));
    deck.Define(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("1"),
                QStringLiteral("1"));
    TListFrame& f = deck.Frames;
    // A and B share this rectangle and the earlier one is returned, the reverse of the containing
    // search below. The blanks after the commas do not prevent the match.
    EXPECT_EQ(f.FindFrameByCoords(QStringLiteral("1, 2, 3, 4")), QStringLiteral("A"));
    // Three numbers are no full rectangle, so they match nothing even though they begin one.
    EXPECT_EQ(f.FindFrameByCoords(QStringLiteral("1,2,3")), QString());
    EXPECT_EQ(f.FindFrameByCoords(QStringLiteral("9,9,9,9")), QString());
    // The last frame whose text occurs wins.
    EXPECT_EQ(f.FindFrameContainingCoords(QStringLiteral("TEXT=1, 1,2,3,4, x")), QStringLiteral("B"));
    EXPECT_EQ(f.FindFrameContainingCoords(QStringLiteral("0,0,0,0")), QString());

    // Both frames named A change, and each keeps its place in the list around B.
    f.RenameFrames(QStringLiteral("a"), QStringLiteral("c"));
    EXPECT_EQ(deck.Names(), QStringList({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("C")}));
    // Removes every frame of the name, not just the first.
    f.DeleteFrames(QStringLiteral("c"));
    EXPECT_EQ(deck.Names(), QStringList({QStringLiteral("B")}));
}

// Runs one shared list through the table in order, because each expected offset depends on the
// terms added before it. Sums are built as nested text and never worked out, so the brackets must
// match exactly.
TEST(TListFrame, SnapSumsGrowAsTexts)
{
    TListFrame f;
    struct Step {
        const char* name;
        TSnapKind kind;
        const char* term;
        const char* offset;
    };
    // Top and left give the space used before the element, right and bottom
    // the space used including it. A name's first term starts its entry; the
    // entry's other sums start at "0".
    const Step steps[] = {
        {"box", SnapTop, "(1)", "0"},        {"box", SnapTop, "(2)", "(1)"},
        {"box", SnapBottom, "(3)", "(0+(3))"}, {"box", SnapBottom, "(4)", "((0+(3))+(4))"},
        {"b", SnapBottom, "(3)", "(3)"},     {"b", SnapBottom, "(4)", "((3)+(4))"},
        {"l", SnapLeft, "(5)", "0"},         {"l", SnapLeft, "(6)", "(5)"},
        {"R", SnapRight, "(7)", "(7)"},      {"r", SnapRight, "(8)", "((7)+(8))"},
        {"r", SnapLeft, "(1)", "0"},         {"r", SnapLeft, "(2)", "(0+(1))"},
    };
    // For BOX the first top term returns "0" and the second returns "(1)", the sum before it. Its
    // first bottom term returns "(0+(3))", since the entry already exists with "0" there, whereas
    // B opens with a bottom term and returns a bare "(3)".
    for (const Step& s : steps)
        EXPECT_EQ(f.SnapAdd(QLatin1String(s.name), QLatin1String(s.term), s.kind), QLatin1String(s.offset))
            << s.name << s.term;
    // One entry per upper-cased name, in order of first use: "R" and "r" share theirs.
    EXPECT_EQ(f.Snaps.ToStringList(), QStringList({QStringLiteral("BOX"), QStringLiteral("B"), QStringLiteral("L"),
                                                    QStringLiteral("R")}));
    const TSnapData& box = *f.Snaps.ObjectAs<TSnapData>(0);
    EXPECT_EQ(box.Top, QStringLiteral("((1)+(2))"));
    EXPECT_EQ(box.Bottom, QStringLiteral("((0+(3))+(4))"));
    EXPECT_EQ(box.Left, QStringLiteral("0"));
    // What is left is the size minus both sums of the axis, so top and bottom give the same text.
    EXPECT_EQ(f.SnapRemaining(QStringLiteral("Box"), QStringLiteral("9"), SnapTop),
              QStringLiteral("(9-(((1)+(2))+((0+(3))+(4))))"));
    EXPECT_EQ(f.SnapRemaining(QStringLiteral("box"), QStringLiteral("9"), SnapBottom),
              QStringLiteral("(9-(((1)+(2))+((0+(3))+(4))))"));
    // On the horizontal axis the right sum is written before the left one.
    EXPECT_EQ(f.SnapRemaining(QStringLiteral("r"), QStringLiteral("6"), SnapLeft),
              QStringLiteral("(6-(((7)+(8))+((0+(1))+(2))))"));
    // A name without an entry has used nothing, so the size returns unchanged, without brackets.
    EXPECT_EQ(f.SnapRemaining(QStringLiteral("other"), QStringLiteral("6"), SnapRight), QStringLiteral("6"));

    f.ClearSnaps();
    EXPECT_TRUE(f.Snaps.IsEmpty());
    // After clearing, the name starts afresh at "0" instead of continuing from "((1)+(2))".
    EXPECT_EQ(f.SnapAdd(QStringLiteral("box"), QStringLiteral("(1)"), SnapTop), QStringLiteral("0"));
}

TEST(TListFrame, GeometryReadsPlainNumbers)
{
    FrameDeck deck;
    deck.Define(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                QStringLiteral("6"));
    deck.Define(QStringLiteral("b"), QStringLiteral("4.5"), QStringLiteral("6"), QStringLiteral("1"),
                QStringLiteral("2"));
    deck.Define(QStringLiteral("expr"), QStringLiteral("(1+2)"), QStringLiteral("0"), QStringLiteral("2"),
                QStringLiteral("50%"));
    const TListFrame& f = deck.Frames;
    // The centre is position plus half the size: 1 + 4/2 = 3 and 2 + 6/2 = 5.
    EXPECT_EQ(f.GetCenter(0), QPointF(3, 5));
    EXPECT_EQ(f.GetCenter(1), QPointF(5, 7));
    // Not the result of reading "(1+2)" as 0, which with width 2 would give x = 1. An unreadable
    // coordinate gives the origin, as does the index past the end below.
    EXPECT_EQ(f.GetCenter(2), QPointF(0, 0));
    EXPECT_EQ(f.GetCenter(9), QPointF(0, 0));
    EXPECT_EQ(f.GetWidth(2), 2);
    // "50%" is not a plain number, so it reads as 0, while the plain width beside it still reads
    // as 2.
    EXPECT_EQ(f.GetHeight(2), 0);
    EXPECT_EQ(f.GetMaxSide(0), 6);
    // The centres (3, 5) and (5, 7) differ by 2 on each axis: sqrt(4 + 4) straight, 2 + 2 along
    // the axes.
    EXPECT_DOUBLE_EQ(f.CenterDistance(0, 1), std::sqrt(8.0));
    EXPECT_DOUBLE_EQ(f.CenterDistanceManhattan(0, 1), 4);
    // From (3, 5) to (6, 9) is 3 across and 4 down, hence 5.
    EXPECT_DOUBLE_EQ(f.DistanceToPoint(0, QPointF(6, 9)), 5);
    // Target b is right of and below a: a candidate at the expression
    // frame's centre (0, 0) lies on the other side on both axes.
    EXPECT_TRUE(f.OppositeInX(0, 1, 2));
    EXPECT_TRUE(f.OppositeInY(0, 1, 2));
    // The candidate is the target itself, so both lie on the same side of the current frame.
    EXPECT_FALSE(f.OppositeInX(0, 1, 1));
    EXPECT_FALSE(f.OppositeInX(0, 0, 2)); // the target level with current
}

TEST(TListFrame, GeometryUnderCommaLocale)
{
    CommaLocaleScope comma;
    FrameDeck deck;
    deck.Define(QStringLiteral("a"), QStringLiteral("0.5"), QStringLiteral("0"), QStringLiteral("1.5"),
                QStringLiteral("1"));
    // The decimal point must be read as a point whatever the locale: 0.5 + 1.5/2 = 1.25.
    EXPECT_EQ(deck.Frames.GetCenter(0), QPointF(1.25, 0.5));
}

// A 3 x 3 grid of unit cells, row by row, group "g", and one cell of
// another group right of the middle.
FrameDeck Grid()
{
    FrameDeck deck;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            deck.Define(QStringLiteral("c%1%2").arg(r).arg(c), QString::number(c), QString::number(r),
                        QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("g"));
    // Index 9, after the nine cells whose index is row x 3 + column. Its centre (2, 1.5) is half a
    // unit right of the middle cell's, and its group differs from theirs only in case.
    deck.Define(QStringLiteral("other"), QStringLiteral("1.5"), QStringLiteral("1"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("G"));
    return deck;
}

TEST(TListFrame, NeighboursInEveryDirection)
{
    FrameDeck deck = Grid();
    const TListFrame& f = deck.Frames;
    const QString g = QStringLiteral("g");
    struct Case {
        int index;
        int direction;
        int expected;
    };
    // Directions run clockwise from up: 1 up, 2 right, 3 down, 4 left. A missing neighbour and a
    // direction outside 1 to 4 both give -1.
    const Case cases[] = {
        {4, 1, 1}, {4, 2, 5}, {4, 3, 7}, {4, 4, 3}, // the middle cell
        {0, 1, -1}, {0, 4, -1}, {0, 2, 1}, {0, 3, 3}, // a corner
        {4, 0, -1}, {4, 5, -1},                      // no such direction
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.FindNeighbour(c.index, c.direction, g), c.expected) << c.index << " " << c.direction;
    EXPECT_EQ(f.NeighbourUp(4, g), 1);
    EXPECT_EQ(f.NeighbourRight(4, g), 5);
    EXPECT_EQ(f.NeighbourDown(4, g), 7);
    EXPECT_EQ(f.NeighbourLeft(4, g), 3);
    // Groups compare exactly: "G" finds only its own frame's neighbours.
    EXPECT_EQ(f.FindNeighbour(4, 2, QStringLiteral("G")), 9);
    EXPECT_EQ(f.FindNeighbour(4, 2, QStringLiteral("x")), -1);
}

TEST(TListFrame, NeighbourIsTheFirstInListOrder)
{
    FrameDeck deck;
    // A tall frame: its threshold is 1.3 x 3 = 3.9. The far frame comes
    // first in the list and wins over the near one.
    deck.Define(QStringLiteral("tall"), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("1"),
                QStringLiteral("3"));
    deck.Define(QStringLiteral("far"), QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("1"),
                QStringLiteral("1")); // centre 3 above
    deck.Define(QStringLiteral("near"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("1"),
                QStringLiteral("1")); // centre 2 above
    deck.Define(QStringLiteral("too_far"), QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("1"),
                QStringLiteral("1")); // centre 5 above
    EXPECT_EQ(deck.Frames.NeighbourUp(0, QString()), 1);
    deck.Frames.Delete(1);
    // Deleting "far" moves "near" down to index 1, so the same number now means another frame.
    EXPECT_EQ(deck.Frames.NeighbourUp(0, QString()), 1);
    deck.Frames.Delete(1);
    // Only "too_far" is left above, and its distance of 5 exceeds 3.9.
    EXPECT_EQ(deck.Frames.NeighbourUp(0, QString()), -1);
}

TEST(TListFrame, HexDistanceCountsRings)
{
    // Flat-topped hexagons of size 1 (width 2): columns 1.5 apart, rows
    // sqrt(3) apart, odd columns half a row down.
    FrameDeck deck;
    const double rowStep = std::sqrt(3.0);
    const auto hex = [&](const QString& name, int col, int row) {
        const double cx = 1.5 * col;
        const double cy = rowStep * (row + (col % 2 != 0 ? 0.5 : 0.0));
        // The rectangle is the 2 x 2 box around the centre, so its corner lies 1 up and left.
        // Seventeen significant digits let the double survive the trip through text, which keeps
        // the irrational row offsets exact.
        deck.Define(name, QString::number(cx - 1, 'g', 17), QString::number(cy - 1, 'g', 17), QStringLiteral("2"),
                    QStringLiteral("2"));
    };
    hex(QStringLiteral("centre"), 2, 2);
    hex(QStringLiteral("up"), 2, 1);
    hex(QStringLiteral("upup"), 2, 0);
    hex(QStringLiteral("side"), 3, 2);   // a neighbour, down-right
    hex(QStringLiteral("knight"), 3, 0); // two steps, on no ray
    hex(QStringLiteral("far"), 4, 2);    // two steps to the right: on no ray
    const TListFrame& f = deck.Frames;
    EXPECT_EQ(f.HexDistance(0, 0, 1, false, false), 0);
    EXPECT_EQ(f.HexDistance(0, 1, 1, false, false), 1);
    EXPECT_EQ(f.HexDistance(0, 2, 1, false, false), 2);
    EXPECT_EQ(f.HexDistance(0, 3, 1, false, false), 1);
    EXPECT_EQ(f.HexDistance(0, 4, 1, false, false), 2);
    // The fourth argument asks for a straight ray of neighbours. The knight lies 1.5 across and
    // 1.5 x sqrt(3) up, between two rays, so its two steps no longer count, while "upup" straight
    // above still gives 2.
    EXPECT_EQ(f.HexDistance(0, 4, 1, true, false), TListFrame::kHexOffRay);
    EXPECT_EQ(f.HexDistance(0, 2, 1, true, false), 2);
    EXPECT_EQ(f.HexDistance(0, 5, 1, false, false), 2);
    EXPECT_EQ(f.HexDistance(0, 5, 1, true, false), TListFrame::kHexOffRay);
}

} // namespace

namespace {

// The first frame of a name by walking the list.
int LinearIndexOfName(const TListFrame& frames, const QString& name)
{
    // Stored names are upper case, so the probe must be too for the exact comparison below.
    const QString upper = name.toUpper();
    for (int i = 0; i < frames.Count(); ++i)
        if (frames.Get(i)->Name == upper)
            return i;
    return -1;
}

TEST(TListFrame, NameLookUpEqualsTheScanOnRandomLists)
{
    // A fixed seed and few names: runs repeat, and the lists hold many duplicates, where returning
    // the first one matters.
    TRandom random(20240601);
    const auto name = [&] { return QStringLiteral("f%1").arg(random.Below(12)); };
    for (int list = 0; list < 40; ++list) {
        TListFrame frames;
        for (int step = 0; step < 200; ++step) {
            const QString x = QString::number(random.Below(3));
            switch (random.Below(8)) {
            case 0:
                // The list starts empty, so the index can have no frame behind it; Delete must
                // accept that.
                frames.Delete(random.Below(frames.Count() + 1));
                break;
            case 1:
                frames.DeleteFrames(name());
                break;
            case 2:
                // C++ leaves open which name() call runs first, so the edits may differ between
                // compilers; the comparison holds for either order. Both calls may also return the
                // same name.
                frames.RenameFrames(name(), name());
                break;
            case 3:
                frames.AddFrame(name(), x, x, x, x, false, QString());
                break;
            case 4: {
                // Sends the list through copy construction and assignment, so look-up must still
                // be right in a list that was assigned to.
                TListFrame copy = frames;
                frames = copy;
                break;
            }
            default:
                frames.AddFrame(name().toLower(), x, x, x, x, true, QString());
                break;
            }
            // Checked after each step, so the first edit that upsets the look-up is the one
            // reported.
            for (int n = 0; n < 13; ++n) {
                const QString probe = QStringLiteral("F%1").arg(n);
                ASSERT_EQ(frames.IndexOfName(probe), LinearIndexOfName(frames, probe))
                    << "list " << list << " step " << step << " name " << probe.toStdString();
            }
        }
        frames.Clear();
        EXPECT_EQ(frames.IndexOfName(QStringLiteral("f1")), -1);
    }
}

} // namespace
