// The edits of the visual editor on the model, without a window: drags
// with the grid, releases, nudges, the undo history, the object commands,
// the groups, the cards and their marks, the labels, frames and properties;
// after each the section written back is compared line by line.
#include "visual/TVisualModel.h"

#include "toolkit/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A card 6 x 9 units shown as 600 x 900 work pixels; a grid of 60 x 90
// steps, 10 work pixels a cell.
TVisualCard EditCard(int cards = 1)
{
    // Work size is left at the card's defaults, so these numbers fix the scale of every
    // expectation below: 600 pixels over 6 units is 100 a unit, and 600 over 60 steps is 10 a grid
    // cell.
    TVisualCard card;
    card.Width = 6;
    card.Height = 9;
    card.HSteps = 60;
    card.VSteps = 90;
    card.CardCount = cards;
    return card;
}

// The card goes in before the lines are loaded, so a test needing more cards, other steps or
// labels has to set them up in the card it passes. The model is returned by value, and each test
// edits its own.
TVisualModel EditModel(const QStringList& lines, const TVisualCard& card = EditCard())
{
    TVisualModel model(card);
    model.Load(lines);
    return model;
}

// Rows count the objects and settings such as FONT; comment lines and frame lines are no rows, so
// a row is often not the index of its line in Lines(). The row is not checked against the range.
// The edits take ids because a row can change when others are moved or deleted.
int RowId(const TVisualModel& model, int row)
{
    return model.Objects()[size_t(row)].Id;
}

// Dereferenced without a check, so it is only for a row with a place; a setting such as FONT has
// none. The result is in work pixels, a hundred times the units written in the lines.
TVisualRect WorkOf(const TVisualModel& model, int row)
{
    return *model.WorkRect(RowId(model, row));
}

// A press on the object, a drag to the place and the release, as the
// window does them.
void DragIn(TVisualModel& model, int row, TVisualRect to, bool alwaysSnap = false)
{
    // ASSERT_TRUE returns from this helper only, which is why the helper must return void; after a
    // refused press the calling test still goes on to its own checks.
    ASSERT_TRUE(model.BeginDrag(RowId(model, row)));
    // A plain move: no shift, and no size grid in either of the last two switches, so the proposed
    // size is taken as it is. Any snapping of the position is left to the release.
    model.DragTo(to, true, false, false, false);
    model.EndDrag(alwaysSnap);
}

} // namespace

// Two stages are checked apart. The size is settled while dragging, so it is read from what DragTo
// returns; the position snaps only at EndDrag, so left and top are compared after the release.
TEST(VisualEditing, DragsSnapToTheGridAsTheSwitchesSay)
{
    struct TCase {
        const char* Name;
        TVisualRect Proposed; // work pixels, from 100,100,37,50
        // True moves the object, false resizes it.
        bool Move;
        bool Shift;
        // Passed to DragTo twice, for its last two switches, so the cases turn both on or off
        // together.
        bool SizeGrid;
        bool AlwaysSnap;
        // The place after the release. Its width and height must already be what DragTo returns.
        TVisualRect Taken;
        const char* Line;
    };
    // The starting width of 37 lies off the grid on purpose: it stays 37 in the always-snap cases,
    // which shows that this switch moves the position alone. With shift the longer side sets both,
    // so 80 by 50 and 50 by 80 each give 80 by 80. Halves go to the even step: 145 is step 14.5
    // and lands on 14, while 135 is 13.5 and lands on 14 too.
    const TCase cases[] = {
        // The size snaps on a move too: 37 wide becomes 40.
        {"size grid on a move", {105, 100, 37, 50}, true, false, true, false, {105, 100, 40, 50},
         "RECTANGLE=1,1.05,1,0.4,0.5,#000000"},
        // Never 0 wide: 3 pixels become one cell.
        {"size never 0", {100, 100, 3, 50}, false, false, true, false, {100, 100, 10, 50},
         "RECTANGLE=1,1,1,0.1,0.5,#000000"},
        {"shift wide", {100, 100, 80, 50}, false, true, false, false, {100, 100, 80, 80},
         "RECTANGLE=1,1,1,0.8,0.8,#000000"},
        {"shift tall", {100, 100, 50, 80}, false, true, false, false, {100, 100, 80, 80},
         "RECTANGLE=1,1,1,0.8,0.8,#000000"},
        // Released between steps: the nearest step, a half to the even one.
        {"snap up", {146, 100, 37, 50}, true, false, false, true, {150, 100, 37, 50},
         "RECTANGLE=1,1.5,1,0.37,0.5,#000000"},
        {"snap down", {144, 133, 37, 50}, true, false, false, true, {140, 130, 37, 50},
         "RECTANGLE=1,1.4,1.3,0.37,0.5,#000000"},
        {"snap half to even", {145, 135, 37, 50}, true, false, false, true, {140, 140, 37, 50},
         "RECTANGLE=1,1.4,1.4,0.37,0.5,#000000"},
        {"no snap", {146, 133, 37, 50}, true, false, false, false, {146, 133, 37, 50},
         "RECTANGLE=1,1.46,1.33,0.37,0.5,#000000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new model for each case, since a drag leaves its switches in the object's comment line
        // and would colour the next case.
        TVisualModel model = EditModel({QStringLiteral("RECTANGLE=1,1,1,0.37,0.5,#000000")});
        ASSERT_TRUE(model.BeginDrag(RowId(model, 0)));
        const TVisualRect taken = model.DragTo(c.Proposed, c.Move, c.Shift, c.SizeGrid, c.SizeGrid);
        EXPECT_EQ(taken.Width, c.Taken.Width);
        EXPECT_EQ(taken.Height, c.Taken.Height);
        model.EndDrag(c.AlwaysSnap);
        const TVisualRect now = WorkOf(model, 0);
        // Compared with a tolerance, because going between pixels and units by a factor of 100
        // need not be exact in floating point, as with 1.46 and 146.
        EXPECT_NEAR(now.Left, c.Taken.Left, 1e-9);
        EXPECT_NEAR(now.Top, c.Taken.Top, 1e-9);
        EXPECT_NEAR(now.Width, c.Taken.Width, 1e-9);
        EXPECT_NEAR(now.Height, c.Taken.Height, 1e-9);
        // The switches go into the comment line above.
        const QStringList lines = model.Lines();
        // The object's line is last whether or not a comment line was written above it.
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.Line));
        // The section opens without a comment line, so a second line appears exactly when a switch
        // was on.
        EXPECT_EQ(lines.size() > 1, c.AlwaysSnap || c.SizeGrid) << lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST(VisualEditing, PercentPositionsSnapToWholeGridSteps)
{
    // 3 steps across: a third of the card is written as steps over steps.
    TVisualCard card = EditCard();
    // A step is now 200 pixels across and 225 down. The drop at 190,240 goes to 200,225: 200 of
    // 600 is 100/3 percent, which has no finite decimal and is kept as a fraction in braces, while
    // 225 of 900 is 25%. The size, 120 by 180, stays 20% by 20%.
    card.HSteps = 3;
    card.VSteps = 4;
    TVisualModel model = EditModel({QStringLiteral("ELLIPSE=1,10%,10%,20%,20%,#000000")}, card);
    DragIn(model, 0, {190, 240, 120, 180}, true);
    EXPECT_EQ(model.Lines(), (QStringList{";Ellipse(snap)", "ELLIPSE=1,{100/3}%,25%,20%,20%,#000000"}));
}

// The dragged object goes 20 pixels right, from 1 to 1.2, and the other member of [A] goes the
// same way, from 3 to 3.2, losing its snap switch. The third object is in no group, so it keeps
// both its place and its switch.
TEST(VisualEditing, AReleaseWithoutSnapClearsTheGroupsSnapSwitchAndAMoveTakesTheGroup)
{
    TVisualModel model = EditModel({
        QStringLiteral(";[A]one"), QStringLiteral("RECTANGLE=1,1,1,1,1,#000000"),
        QStringLiteral(";[A]two(snap)"), QStringLiteral("RECTANGLE=1,3,3,1,1,#000000"),
        QStringLiteral(";three(snap)"), QStringLiteral("RECTANGLE=1,4,4,1,1,#000000"),
    });
    DragIn(model, 0, {120, 100, 100, 100});
    EXPECT_EQ(model.Lines(), (QStringList{
        ";[A]one", "RECTANGLE=1,1.2,1,1,1,#000000",
        ";[A]two", "RECTANGLE=1,3.2,3,1,1,#000000",
        ";three(snap)", "RECTANGLE=1,4,4,1,1,#000000",
    }));
}

// Directions used here: 2 is right, 3 is down, 4 is left, and 5 is refused.
TEST(VisualEditing, NudgesMoveOnePixelWithTheFrameAndItsObjectsWithoutSnapping)
{
    TVisualModel model = EditModel({
        QStringLiteral("<BOX>=10%,10%,20%,20%"),
        QStringLiteral(";(snap)"),
        QStringLiteral("RECTANGLE=1,<BOX>,#FF0000"),
        QStringLiteral("ELLIPSE=1,<BOX>,#0000FF"),
        QStringLiteral("LINE=1,0,0,1,1,#000000"),
    });
    // The rectangle takes its place from <BOX>, so the nudge rewrites the frame's line and leaves
    // the object's alone. From 60,90 two nudges lead to 61,91; as percentages these are 61/6 and
    // 91/9. The snap switch stays written but does not pull 61 back to 60.
    ASSERT_TRUE(model.Nudge(RowId(model, 0), 2));
    ASSERT_TRUE(model.Nudge(RowId(model, 0), 3));
    EXPECT_NEAR(WorkOf(model, 1).Left, 61, 1e-9) << "the ellipse on the same frame moved with it";
    EXPECT_NEAR(WorkOf(model, 1).Top, 91, 1e-9);
    EXPECT_EQ(model.Lines(), (QStringList{
        "<BOX>={61/6}%,{91/9}%,20%,20%",
        ";(snap)",
        "RECTANGLE=1,<BOX>,#FF0000",
        "ELLIPSE=1,<BOX>,#0000FF",
        "LINE=1,0,0,1,1,#000000",
    }));
    // An object with its own numbers is rewritten itself. Both ends of the line go left by a
    // pixel, 0.01 units, and a place off the card, here -0.01, is accepted.
    ASSERT_TRUE(model.Nudge(RowId(model, 2), 4));
    EXPECT_EQ(model.Lines().last(), QStringLiteral("LINE=1,-0.01,0,0.99,1,#000000"));
    EXPECT_FALSE(model.Nudge(RowId(model, 2), 5));
}

// The flag chooses what is snapped: true the position, false the size. 1.04 units are 104 pixels,
// nearest to step 10, so they become 1.
TEST(VisualEditing, SnapCommandsTakeTheSelectedGroupOrEveryUngroupedObject)
{
    TVisualModel model = EditModel({
        QStringLiteral("RECTANGLE=1,1.04,1.04,1.04,1.04,#000000"),
        QStringLiteral("RECTANGLE=1,2.04,2.04,1.04,1.04,#000000"),
        QStringLiteral(";[G]grouped"),
        QStringLiteral("RECTANGLE=1,3.04,3.04,1.04,1.04,#000000"),
    });
    model.SnapObjectsToGrid(RowId(model, 0), true);
    EXPECT_EQ(model.Lines(), (QStringList{
        "RECTANGLE=1,1,1,1.04,1.04,#000000",
        "RECTANGLE=1,2,2,1.04,1.04,#000000",
        ";[G]grouped",
        "RECTANGLE=1,3.04,3.04,1.04,1.04,#000000",
    })) << "\"Sn\" with an ungrouped object snaps every ungrouped one";
    // Id 0 stands for no object, and then the grouped object is taken as well: its size goes from
    // 1.04 to 1 while its position stays at 3.04. That it is still found at index 3 also shows
    // that the command put no comment lines above the first two.
    model.SnapObjectsToGrid(0, false);
    EXPECT_EQ(model.Lines()[3], QStringLiteral("RECTANGLE=1,3.04,3.04,1,1,#000000"));
}

namespace {

// No groups and no comment lines, so here the row of an object is also the index of its line.
const QStringList kThree = {
    QStringLiteral("RECTANGLE=1,1,1,1,1,#000000"),
    QStringLiteral("ELLIPSE=1,2,2,1,1,#000000"),
    QStringLiteral("TEXT=1,\"Hi\",3,3,1,1"),
};

// One history scenario: the steps run on a new model, then the lines and both ends of the history
// are compared.
struct TUndoCase {
    const char* Name;
    // Returns void because the steps use ASSERT macros. A failed one leaves only the lambda, and
    // the comparisons after it still run.
    std::function<void(TVisualModel&)> Steps;
    QStringList Expected;
    bool CanUndo;
    bool CanRedo;
};

} // namespace

// The history is one line of steps with a position in it: undo goes back, redo goes forward, and a
// new step cuts off what lay ahead. Undo and Redo return false at the ends and change nothing.
TEST(VisualEditing, UndoAndRedoFollowTheLinearHistory)
{
    const TUndoCase cases[] = {
        {"drag, undo: back at A",
         [](TVisualModel& m) { DragIn(m, 0, {400, 100, 100, 100}); ASSERT_TRUE(m.Undo()); },
         kThree, false, true},
        {"drag, undo, redo: at B again",
         [](TVisualModel& m) { DragIn(m, 0, {400, 100, 100, 100}); m.Undo(); ASSERT_TRUE(m.Redo()); ASSERT_FALSE(m.Redo()); },
         {"RECTANGLE=1,4,1,1,1,#000000", kThree[1], kThree[2]}, true, false},
        {"the second undo only beeps",
         [](TVisualModel& m) { DragIn(m, 0, {400, 100, 100, 100}); m.Undo(); ASSERT_FALSE(m.Undo()); },
         kThree, false, true},
        {"a new drag drops the redo step",
         [](TVisualModel& m) {
             // The step to 400 is undone and then replaced by the one to 300, so the redo is
             // refused and the line reads 3, not 4.
             DragIn(m, 0, {400, 100, 100, 100});
             m.Undo();
             DragIn(m, 0, {300, 100, 100, 100});
             ASSERT_FALSE(m.Redo());
         },
         {"RECTANGLE=1,3,1,1,1,#000000", kThree[1], kThree[2]}, true, false},
        {"a press without a drag is a step that changes nothing",
         [](TVisualModel& m) {
             // The press alone makes the step, not the movement; so Undo succeeds with the lines
             // unchanged, and the step can then be redone.
             ASSERT_TRUE(m.BeginDrag(RowId(m, 1)));
             m.EndDrag(false);
             ASSERT_TRUE(m.Undo());
         },
         kThree, false, true},
        {"the wizard's text undone and redone",
         [](TVisualModel& m) {
             // The change of the parameters becomes a step through the BeginModify and EndModify
             // around it, as a drag does through BeginDrag and EndDrag.
             m.BeginModify(RowId(m, 2));
             m.SetParameters(RowId(m, 2), QStringLiteral("1,\"Bye\",3,3,1,1"));
             m.EndModify();
             ASSERT_TRUE(m.Undo());
             ASSERT_TRUE(m.Redo());
         },
         {kThree[0], kThree[1], "TEXT=1,\"Bye\",3,3,1,1"}, true, false},
        {"a delete drops the object's steps; undo takes the others back",
         [](TVisualModel& m) {
             // Two steps for two objects. Deleting the ellipse takes its step out of the history
             // and adds none of its own, so the first undo brings the rectangle back to 1, the
             // second finds nothing, and the ellipse does not return.
             DragIn(m, 0, {400, 100, 100, 100});
             DragIn(m, 1, {400, 400, 100, 100});
             ASSERT_TRUE(m.DeleteObject(RowId(m, 1)));
             ASSERT_TRUE(m.Undo());
             ASSERT_FALSE(m.Undo());
         },
         {kThree[0], kThree[2]}, false, true},
    };
    for (const TUndoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVisualModel model = EditModel(kThree);
        c.Steps(model);
        EXPECT_EQ(model.Lines(), c.Expected);
        EXPECT_EQ(model.CanUndo(), c.CanUndo);
        EXPECT_EQ(model.CanRedo(), c.CanRedo);
    }
}

// Aligning a group may move several objects, yet it must count as one step, or a single undo would
// leave the group half aligned.
TEST(VisualEditing, GroupAlignIsOneUndoStepHoldingTheMembersItMoved)
{
    const QStringList section = {
        QStringLiteral(";[G]a"), QStringLiteral("RECTANGLE=1,0,0.1,0.2,0.2,#000000"),
        QStringLiteral(";[G]b"), QStringLiteral("RECTANGLE=1,1,0.3,0.2,0.2,#000000"),
        QStringLiteral(";[G]c"), QStringLiteral("RECTANGLE=1,2,0.1,0.2,0.2,#000000"),
    };
    TVisualModel model = EditModel(section);
    ASSERT_TRUE(model.AlignGroup(RowId(model, 0), TGroupAlign::Top));
    EXPECT_EQ(model.UndoCount(), 1);
    EXPECT_EQ(model.Lines()[3], QStringLiteral("RECTANGLE=1,1,0.1,0.2,0.2,#000000"));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Lines(), section);

    // Three tops, two move: one undo puts both back.
    TVisualModel three = EditModel({
        QStringLiteral(";[G]a"), QStringLiteral("RECTANGLE=1,0,0.1,0.2,0.2,#000000"),
        QStringLiteral(";[G]b"), QStringLiteral("RECTANGLE=1,1,0.3,0.2,0.2,#000000"),
        QStringLiteral(";[G]c"), QStringLiteral("RECTANGLE=1,2,0.5,0.2,0.2,#000000"),
    });
    // Called on the member with top 0.5, and all the same every top becomes 0.1: the smallest top
    // in the group decides, not the object the command was called on.
    three.AlignGroup(RowId(three, 2), TGroupAlign::Top);
    EXPECT_EQ(three.UndoCount(), 1);
    EXPECT_EQ(three.Lines()[3], QStringLiteral("RECTANGLE=1,1,0.1,0.2,0.2,#000000"));
    EXPECT_EQ(three.Lines()[5], QStringLiteral("RECTANGLE=1,2,0.1,0.2,0.2,#000000"));
    three.Undo();
    EXPECT_EQ(three.Lines()[3], QStringLiteral("RECTANGLE=1,1,0.3,0.2,0.2,#000000"));
    EXPECT_EQ(three.Lines()[5], QStringLiteral("RECTANGLE=1,2,0.5,0.2,0.2,#000000"));
    EXPECT_FALSE(three.CanUndo());

    // Ungrouped objects do not count as a group here, unlike for the snap command, which takes
    // them all together.
    EXPECT_FALSE(EditModel(kThree).AlignGroup(RowId(EditModel(kThree), 0), TGroupAlign::Left)) << "no group";
}

// Lefts are in units; each member is 0.2 wide, so its centre lies 0.1 right of its left.
TEST(VisualEditing, GroupAlignAndDistributeCases)
{
    struct TCase {
        const char* Name;
        TGroupAlign How;
        QStringList Lefts;   // of three members 0.2 wide (20 work pixels)
        QStringList Expected;
    };
    // Right takes the furthest right edge, 0.5 + 0.2 = 0.7, which puts every left at 0.5. Centre
    // takes the middle of the span from 0 to 0.8, so 0.4 less half a width gives 0.3. Distribute
    // keeps the outer members and sets the middle one's centre halfway along the span: from 0 to
    // 110 pixels that is 55, so its left is 45, written 0.45.
    const TCase cases[] = {
        {"left", TGroupAlign::Left, {"0.5", "0.1", "0.3"}, {"0.1", "0.1", "0.1"}},
        {"right", TGroupAlign::Right, {"0.5", "0.1", "0.3"}, {"0.5", "0.5", "0.5"}},
        {"centre", TGroupAlign::CenterH, {"0", "0.3", "0.6"}, {"0.3", "0.3", "0.3"}},
        {"evenly placed stay", TGroupAlign::DistributeH, {"0", "0.4", "0.8"}, {"0", "0.4", "0.8"}},
        // start 0, end 110, step 55: the middle one's centre at 55.
        {"the middle moves", TGroupAlign::DistributeH, {"0", "0.1", "0.9"}, {"0", "0.45", "0.9"}},
        // The same rounded centre: only the first takes part, two do nothing.
        {"same centre", TGroupAlign::DistributeH, {"0", "0.9", "0.9"}, {"0", "0.9", "0.9"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList section;
        for (const QString& left : c.Lefts)
            section << QStringLiteral(";[G]") << QStringLiteral("RECTANGLE=1,") + left + QStringLiteral(",1,0.2,0.2,#000000");
        TVisualModel model = EditModel(section);
        // True is returned even where no member has to move, as in the evenly placed case.
        ASSERT_TRUE(model.AlignGroup(RowId(model, 0), c.How));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(model.Lines()[2 * k + 1], QStringLiteral("RECTANGLE=1,") + c.Expected[k] + QStringLiteral(",1,0.2,0.2,#000000"));
    }
}

TEST(VisualEditing, GroupsCycleAndToggle)
{
    TVisualModel model = EditModel({
        QStringLiteral(";[B]b"), QStringLiteral("RECTANGLE=1,0,0,1,1,#000000"),
        QStringLiteral(";[A]a"), QStringLiteral("RECTANGLE=1,0,0,1,1,#000000"),
        QStringLiteral("RECTANGLE=1,0,0,1,1,#000000"),
        QStringLiteral("FONT=Arial,12,,#000000"),
    });
    // Sorted by name, not in the order of the section, where B comes first.
    EXPECT_EQ(model.GroupNames(), (QStringList{"A", "B"}));
    // The id is kept through all the group changes; only the group of the object changes, not its
    // identity.
    const int free = RowId(model, 2);
    QStringList seen;
    // From no group through each name in sorted order and back to none: three steps for two
    // groups.
    for (int k = 0; k < 3; ++k) {
        model.CycleGroup(free);
        seen << model.Object(free)->Group;
    }
    EXPECT_EQ(seen, (QStringList{"A", "B", ""}));
    // A name no object uses yet is accepted. The object had no comment line, so one is written to
    // hold the group, with the tool's name as its caption.
    model.ToggleGroup(free, QStringLiteral("One"));
    EXPECT_EQ(model.Object(free)->Group, QStringLiteral("One"));
    EXPECT_EQ(model.Lines()[4], QStringLiteral(";[One]Rectangle"));
    model.ToggleGroup(free, QStringLiteral("One"));
    EXPECT_EQ(model.Object(free)->Group, QString());
    // G1a: every object with a place joins; again: all leave.
    model.ToggleGroupAll(QStringLiteral("One"));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(model.Objects()[size_t(k)].Group, QStringLiteral("One"));
    EXPECT_EQ(model.Objects()[3].Group, QString()) << "a setting has no place";
    // Leaving does not bring back the earlier groups: the first two objects were in B and A before
    // the first call and now have none.
    model.ToggleGroupAll(QStringLiteral("One"));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(model.Objects()[size_t(k)].Group, QString());
}

// A mask holds one character a card, 1 where the object is shown. It must stay as long as the card
// count, so adding or deleting a card changes every mask along with the range written in the line.
TEST(VisualEditing, CardsAddedAndDeletedCarryTheVisibilityStrings)
{
    TVisualModel model = EditModel({
        QStringLiteral("RECTANGLE=1-3,0,0,1,1,#000000"),
        QStringLiteral("ELLIPSE=2,0,0,1,1,#000000"),
        QStringLiteral("LINE=1-2,0,0,1,1,#000000"),
    }, EditCard(3));
    // The new card is marked for every object, whatever its mark on the card before: 010 becomes
    // 0101. The range "2,4" is put in quotes because a bare comma would separate parameters.
    model.AddCards(1);
    EXPECT_EQ(model.Card().CardCount, 4);
    EXPECT_EQ(model.Objects()[0].CardMask, QStringLiteral("1111"));
    EXPECT_EQ(model.Objects()[1].CardMask, QStringLiteral("0101"));
    EXPECT_EQ(model.Lines(), (QStringList{"RECTANGLE=1-4,0,0,1,1,#000000", "ELLIPSE=\"2,4\",0,0,1,1,#000000",
                                          "LINE=\"1-2,4\",0,0,1,1,#000000"}));
    // DeleteCard removes the current card. Card 4 was the last, so the current one falls back to
    // 3, and the masks and ranges return to what they were.
    model.SetCurrentCard(4);
    ASSERT_TRUE(model.DeleteCard());
    EXPECT_EQ(model.CurrentCard(), 3);
    EXPECT_EQ(model.Objects()[1].CardMask, QStringLiteral("010"));
    EXPECT_EQ(model.Lines()[0], QStringLiteral("RECTANGLE=1-3,0,0,1,1,#000000"));
    EXPECT_EQ(model.Lines()[1], QStringLiteral("ELLIPSE=2,0,0,1,1,#000000"));
    ASSERT_TRUE(model.DeleteCard());
    ASSERT_TRUE(model.DeleteCard());
    EXPECT_EQ(model.Card().CardCount, 1);
    EXPECT_FALSE(model.DeleteCard()) << "the last card stays";
}

TEST(VisualEditing, CheckMarksSetTheCardOrSayWhatDecides)
{
    TVisualModel model = EditModel({
        QStringLiteral("RECTANGLE=1-2,0,0,1,1,#000000"),
        QStringLiteral("ELLIPSE=[R],0,0,1,1,#000000"),
        QStringLiteral("STAR=LABELRANGE([R],2),0,0,1,1,5,0,50,#000000"),
        QStringLiteral("FONT=Arial,12,,#000000"),
        QStringLiteral("PIE=2-3,0,0,1,1,0,90,#000000"),
    }, [] {
        // Label names and values are parallel lists; the items of one value are separated by a
        // bar, so [R] has four items.
        TVisualCard card = EditCard(4);
        card.LabelNames = QStringList{"[R]"};
        card.LabelValues = QStringList{"1|2|1|2"};
        return card;
    }());
    const int box = RowId(model, 0);
    EXPECT_EQ(model.Objects()[4].CardMask, QStringLiteral("0110")) << "a range 2-3 of 4 cards";
    // Cards count from 1 in SetCheck, while the mask starts at index 0: clearing card 2 turns 1100
    // into 1000.
    EXPECT_EQ(model.SetCheck(box, 2, false), TCheckResult::Changed);
    EXPECT_EQ(model.Object(box)->CardMask, QStringLiteral("1000"));
    EXPECT_EQ(model.SetCheck(box, 4, true), TCheckResult::Changed);
    EXPECT_EQ(model.Object(box)->CardMask, QStringLiteral("1001"));
    EXPECT_EQ(model.Lines()[0], QStringLiteral("RECTANGLE=\"1,4\",0,0,1,1,#000000"));
    // A range that comes from a label or a LABELRANGE call is not overwritten with plain numbers,
    // and FONT has no range to write. Each answer names its reason, and the three lines must stay
    // as they were.
    EXPECT_EQ(model.SetCheck(RowId(model, 1), 1, false), TCheckResult::LabelRange);
    EXPECT_EQ(model.SetCheck(RowId(model, 2), 1, false), TCheckResult::LabelRangeCall);
    EXPECT_EQ(model.SetCheck(RowId(model, 3), 1, false), TCheckResult::MarkOnly);
    EXPECT_EQ(model.Lines().mid(1, 3), (QStringList{"ELLIPSE=[R],0,0,1,1,#000000",
                                                    "STAR=LABELRANGE([R],2),0,0,1,1,5,0,50,#000000",
                                                    "FONT=Arial,12,,#000000"}));
}

TEST(VisualEditing, ADataLabelWithMoreItemsAddsCardsAndDuplicatesRewriteItsRange)
{
    TVisualCard card = EditCard(4);
    card.LabelNames = QStringList{"[PIC]", "[SIX]"};
    card.LabelValues = QStringList{"a.png|b.png|c.png|d.png", "1|2|3|4|5|6"};
    TVisualModel model = EditModel({
        QStringLiteral("IMAGE=\"1-{(PIC)}\",[PIC],10%,10%,20%,20%"),
        QStringLiteral("TEXT=1-4,\"Hi\",0,0,1,1"),
    }, card);
    // The copy gets a new id, 0 meaning none was made, and its line goes to the end. The original
    // keeps its range in braces, while the copy has it worked out: [PIC] has four items, so 1-4.
    const int copy = model.DuplicateObject(RowId(model, 0));
    ASSERT_NE(copy, 0);
    EXPECT_EQ(model.Lines(), (QStringList{"IMAGE=\"1-{(PIC)}\",[PIC],10%,10%,20%,20%", "TEXT=1-4,\"Hi\",0,0,1,1",
                                          "IMAGE=1-4,[PIC],10%,10%,20%,20%"}));
    // The label is found whatever its case and written as the card spells it. Row 1 is still the
    // text after the new comment line ;SIX, which pushes its line from index 1 to 2.
    ASSERT_TRUE(model.SetDataLabel(RowId(model, 1), QStringLiteral("[six]")));
    EXPECT_EQ(model.Card().CardCount, 6) << "two cards added for the label's six items";
    EXPECT_EQ(model.Lines()[1], QStringLiteral(";SIX"));
    EXPECT_EQ(model.Lines()[2], QStringLiteral("TEXT=\"1-{(SIX)}\",[SIX],0,0,1,1"));
    // A label the card does not know is refused.
    EXPECT_FALSE(model.SetDataLabel(RowId(model, 1), QStringLiteral("[NONE]")));
}

TEST(VisualEditing, RowsMoveDuplicateDeleteAndLock)
{
    QStringList section;
    // The left of each rectangle is its starting row, so a line tells where it came from after the
    // moves.
    for (int k = 0; k < 12; ++k)
        section << QStringLiteral("RECTANGLE=1,%1,0,1,1,#000000").arg(k);
    TVisualModel model = EditModel(section);
    // Moving a row onto itself is refused, and so is a target past the last row, 12 of 0 to 11.
    EXPECT_FALSE(model.MoveRow(0, 0));
    ASSERT_TRUE(model.MoveRow(3, 0));
    EXPECT_EQ(model.Lines()[0], section[3]);
    // The stored index must follow the new order.
    EXPECT_EQ(model.Objects()[0].Index, 0);
    ASSERT_TRUE(model.MoveRow(0, 11));
    EXPECT_EQ(model.Lines()[11], section[3]) << "the last row is written last";
    EXPECT_FALSE(model.MoveRow(11, 12));
    // "D" on an ungrouped object duplicates every ungrouped one once.
    TVisualModel two = EditModel({section[0], QStringLiteral(";[G]g"), section[1], section[2]});
    // Three objects become five: the grouped one is left out, and the two copies follow the four
    // existing lines in section order.
    EXPECT_EQ(two.DuplicateGroup(RowId(two, 0)).size(), 2u);
    EXPECT_EQ(two.Objects().size(), 5u);
    EXPECT_EQ(two.Lines().mid(4), (QStringList{section[0], section[2]}));
    ASSERT_TRUE(two.DeleteObject(RowId(two, 0)));
    EXPECT_EQ(two.Lines()[0], QStringLiteral(";[G]g"));
    // An object placed by braces can be neither locked nor unlocked.
    TVisualModel braces = EditModel({QStringLiteral("RECTANGLE=1,{x},0,1,1,#000000"), section[0]});
    // Refused even though it asks for unlocking, because a place in braces is worked out from an
    // expression.
    EXPECT_FALSE(braces.SetLocked(RowId(braces, 0), false));
    ASSERT_TRUE(braces.SetLocked(RowId(braces, 1), true));
    EXPECT_EQ(braces.Lines().mid(1), (QStringList{";Rectangle(locked)", section[0]}));
}

// The caption's first letter is for the vertical, the second for the horizontal, and x leaves its
// direction alone. The box is 2 by 3 at 1,1 on a card of 6 by 9.
TEST(VisualEditing, AlignAndExtendToTheCard)
{
    const QStringList section = {QStringLiteral("RECTANGLE=1,1,1,2,3,#000000")};
    struct TCase {
        const char* Caption;
        bool Extend;
        const char* Line;
    };
    // Aligned, BR moves the box to 6 - 2 = 4 and 9 - 3 = 6 with its size kept. Extended, BR keeps
    // the top left corner and stretches the size to 5 by 8; TL keeps the right and bottom edges at
    // 3 and 4, giving 3 by 4 from 0,0. C centres when aligning and fills the whole side when
    // extending.
    const TCase cases[] = {
        {"BR", false, "RECTANGLE=1,4,6,2,3,#000000"},
        {"TL", false, "RECTANGLE=1,0,0,2,3,#000000"},
        {"CC", false, "RECTANGLE=1,2,3,2,3,#000000"},
        {"Cx", false, "RECTANGLE=1,1,3,2,3,#000000"},
        {"BR", true, "RECTANGLE=1,1,1,5,8,#000000"},
        {"TL", true, "RECTANGLE=1,0,0,3,4,#000000"},
        {"CC", true, "RECTANGLE=1,0,0,6,9,#000000"},
        {"Cx", true, "RECTANGLE=1,1,0,2,9,#000000"},
        {"xC", true, "RECTANGLE=1,0,1,6,3,#000000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Caption) + (c.Extend ? " extended" : " aligned"));
        TVisualModel model = EditModel(section);
        const QString caption = QString::fromUtf8(c.Caption);
        ASSERT_TRUE(c.Extend ? model.ExtendToCard(RowId(model, 0), caption) : model.AlignToCard(RowId(model, 0), caption));
        EXPECT_EQ(model.Lines(), QStringList{QString::fromUtf8(c.Line)});
        // One click, one step.
        EXPECT_EQ(model.UndoCount(), 1);
        ASSERT_TRUE(model.Undo());
        EXPECT_EQ(model.Lines(), section);
    }
}

TEST(VisualEditing, FramesAddedRenamedDeletedAndSwappedByGroup)
{
    TVisualModel model = EditModel({
        QStringLiteral("<FRAME1>=0%,0%,50%,50%"),
        QStringLiteral("<FRAME3>=50%,50%,50%,50%"),
        QStringLiteral("RECTANGLE=1,<FRAME1>,#000000"),
        QStringLiteral("ELLIPSE=1,<FRAME3>,#000000"),
    });
    // The lowest free number is offered: 1 and 3 are taken, so 2.
    EXPECT_EQ(model.NewFrameName(), QStringLiteral("FRAME2"));
    // The new frame covers the whole card. It is written first in the section, yet indices 0 and 1
    // below still mean the two frames loaded at the start.
    const int added = model.AddFrame();
    EXPECT_EQ(model.Frames()[size_t(added)].Name, QStringLiteral("FRAME2"));
    // Renaming carries over to the objects on the frame, so the rectangle now names <TOP>.
    ASSERT_TRUE(model.RenameFrame(0, QStringLiteral("TOP")));
    ASSERT_TRUE(model.DeleteFrame(1));
    EXPECT_EQ(model.Lines(), (QStringList{
        "<FRAME2>=0%,0%,100%,100%",
        "<TOP>=0%,0%,50%,50%",
        "RECTANGLE=1,<TOP>,#000000",
        "ELLIPSE=1,50%,50%,50%,50%,#000000",
    })) << "a deleted frame stays deleted; its object keeps the place";
    // The frame's name is found whatever its case, and it replaces the four numbers of the
    // object's own place.
    ASSERT_TRUE(model.SetObjectFrame(RowId(model, 1), QStringLiteral("frame2")));
    EXPECT_EQ(model.Lines()[3], QStringLiteral("ELLIPSE=1,<FRAME2>,#000000"));
    // Leaving a frame writes the place that frame gave, the whole card, not the 50% place the
    // object had before it.
    ASSERT_TRUE(model.ClearObjectFrame(RowId(model, 1)));
    EXPECT_EQ(model.Lines()[3], QStringLiteral("ELLIPSE=1,0%,0%,100%,100%,#000000"));

    // The part of a frame's name before the slash is its group. Choosing B moves an object to the
    // B frame with the same name after the slash: the text has <B/TITLE> to go to, but there is no
    // <B/ART>, so the image stays on <A/ART>.
    TVisualModel groups = EditModel({
        QStringLiteral("<A/TITLE>=0%,0%,50%,10%"),
        QStringLiteral("<B/TITLE>=0%,80%,50%,10%"),
        QStringLiteral("<A/ART>=0%,20%,100%,50%"),
        QStringLiteral("TEXT=1,\"Name\",<A/TITLE>"),
        QStringLiteral("IMAGE=1,\"a.png\",<A/ART>"),
    });
    EXPECT_EQ(groups.FrameGroups(), (QStringList{"A", "B"}));
    EXPECT_EQ(groups.ChooseFrameGroup(QStringLiteral("B"), true), std::vector<int>{1});
    EXPECT_EQ(groups.Lines().mid(3), (QStringList{"TEXT=1,\"Name\",<B/TITLE>", "IMAGE=1,\"a.png\",<A/ART>"}));
    // The place follows at once: 80% of 900 pixels is 720.
    EXPECT_NEAR(WorkOf(groups, 0).Top, 720, 1e-9);
}

TEST(VisualEditing, PropertiesKeepTheCommentLinesBeforeTheCaption)
{
    TVisualModel model = EditModel({
        QStringLiteral(";first note"),
        QStringLiteral(";second note"),
        QStringLiteral(";Title"),
        QStringLiteral("TEXT=1,\"Hi\",0,0,1,1  ;; old"),
        QStringLiteral("RECTANGLE=1,{x},0,1,1,#000000"),
    });
    const TVisualObject& text = model.Objects()[0];
    // Of several comment lines the last is the caption; those above it are notes that an edit of
    // the comment must leave in place.
    EXPECT_EQ(TVisualModel::CaptionComment(text.Caption), QStringLiteral("Title"));
    TVisualProperties properties;
    properties.Comment = QStringLiteral("Name");
    properties.Inline = QStringLiteral("new");
    properties.Group = QStringLiteral("Top");
    properties.SnapPosition = true;
    properties.Locked = true;
    ASSERT_TRUE(model.SetProperties(text.Id, properties));
    EXPECT_EQ(model.GroupNames(), QStringList{"Top"}) << "a new group is offered next time";
    // Braces in the place: the lock stays as it is.
    properties.Locked = false;
    // The same properties on an object without any comment line: one is made for it. It stays
    // locked although unlocking was asked, and the other properties are still applied.
    ASSERT_TRUE(model.SetProperties(RowId(model, 1), properties));
    EXPECT_TRUE(model.Objects()[1].Locked);
    // With several comment lines the group goes in front of the first and the switches behind the
    // last; a single line carries both. The inline comment replaces the old one and keeps the two
    // spaces before it, and where there was none it follows the parameters directly.
    EXPECT_EQ(model.Lines(), (QStringList{
        ";[Top]first note", ";second note", ";Name(locked)(snap)", "TEXT=1,\"Hi\",0,0,1,1  ;;new",
        ";[Top]Name(locked)(snap)", "RECTANGLE=1,{x},0,1,1,#000000;;new",
    }));
}
