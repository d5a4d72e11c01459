/*
 * Checks how a visual model reads section lines into objects, finds and edits them, and writes the
 * lines back. The cases load the same nine lines on a card of 6 by 9 units, so the expected
 * percentages follow from those two sides. Objects are looked up by directive, since ids are
 * handed out by the model, and then changed through SetRect, Move or MoveSelection. The outcome is
 * mostly read from Lines, compared with the loaded section. The last case needs no section and
 * checks the build request for a preview.
 */
#include "visual/TVisualModel.h"

#include "toolkit/CommandIds.h"

#include <gtest/gtest.h>

namespace {

// A card 6 units wide and 9 high.
TVisualModel Model(const QStringList& lines)
{
    // The card goes to the constructor before Load, because a place given in per cent turns into
    // units through the card's width and height.
    TVisualCard card;
    card.Width = 6;
    card.Height = 9;
    card.InlineComment = QStringLiteral(";;");
    TVisualModel model(card);
    model.Load(lines);
    return model;
}

const QStringList kSection = {
    QStringLiteral("; the title box"),
    QStringLiteral("RECTANGLE = 1-10, 1, 2, 3, 4, #00FF00  ;; frame of the title"),
    QStringLiteral("<TOP>=10%,10%,50%,50%"),
    QStringLiteral("FONT=Arial,32,,#000000"),
    QStringLiteral("TEXT=1-10,\"Hello, world\",10%,20%,50%,10%,center"),
    QStringLiteral(""),
    QStringLiteral("LINE=1-10,5,1,1,4,#000000"),
    QStringLiteral("LINERECT=1-10,4,4,-2,3,#000000"),
    QStringLiteral("IMAGE=1-10,\"a.png\",{x},1,2,2"),
};

// Returns 0 when no object has the directive, the same value ObjectAt gives for a point with
// nothing under it.
int IdOf(const TVisualModel& model, int directive)
{
    for (const TVisualObject& object : model.Objects())
        if (object.Directive == directive)
            return object.Id;
    return 0;
}

TEST(VisualModel, ReadsTheToolLinesAsObjectsWithTheirPlaceInScriptUnits)
{
    const TVisualModel model = Model(kSection);
    ASSERT_EQ(model.Objects().size(), 6u) << "the comment, the frame and the blank line are no objects";
    const TVisualObject* rectangle = model.Object(IdOf(model, Cmd::RECTANGLE));
    ASSERT_TRUE(rectangle && rectangle->Rect);
    EXPECT_EQ(*rectangle->Rect, (TVisualRect{1, 2, 3, 4}));
    EXPECT_EQ(rectangle->Item(Slot::Color), QStringLiteral(" #00FF00"));
    const TVisualObject* text = model.Object(IdOf(model, Cmd::TEXT));
    ASSERT_TRUE(text && text->Rect);
    // Per cent of the matching side: 10% of 6 is 0.6, 20% of 9 is 1.8, 50% of 6 is 3 and 10% of 9
    // is 0.9.
    EXPECT_EQ(*text->Rect, (TVisualRect{0.6, 1.8, 3, 0.9}));
    EXPECT_EQ(text->Item(Slot::Text), QStringLiteral("\"Hello, world\""));
    // Two points, and a box whose width runs to the left.
    EXPECT_EQ(*model.Object(IdOf(model, Cmd::LINE))->Rect, (TVisualRect{1, 1, 4, 3}));
    // The place is given with a positive size whatever way the line runs: x 4 with width -2
    // becomes left 2, width 2. Likewise the points 5,1 and 1,4 above become left 1, top 1, width
    // 4, height 3.
    EXPECT_EQ(*model.Object(IdOf(model, Cmd::LINERECT))->Rect, (TVisualRect{2, 4, 2, 3}));
    EXPECT_FALSE(model.Object(IdOf(model, Cmd::FONT))->Rect) << "a setting has no place";
    EXPECT_FALSE(model.Object(IdOf(model, Cmd::IMAGE))->Rect) << "braces in the position: no place of its own";
    EXPECT_EQ(model.Lines(), kSection);
}

struct TEditCase {
    const char* Name;
    int Directive;
    TVisualRect Rect; // the new place
    const char* Line; // the line written for it
};

TEST(VisualModel, MovesAndResizesRewriteTheLineThroughTheSlotTable)
{
    // The four numbers of the place are written together, so their blanks go even where a value
    // stays the same. For the percent case 1.5 of 6 is 25% and 0.9 of 9 is 10%. In the signed case
    // the written x is the right edge, 1 + 4 = 5, followed by -4.
    const TEditCase cases[] = {
        // Units stay units, the blanks of untouched values and the inline
        // comment stay as they were.
        {"move", Cmd::RECTANGLE, {2, 2.5, 3, 4}, "RECTANGLE = 1-10,2,2.5,3,4, #00FF00  ;; frame of the title"},
        {"resize", Cmd::RECTANGLE, {1, 2, 1.25, 0.5}, "RECTANGLE = 1-10,1,2,1.25,0.5, #00FF00  ;; frame of the title"},
        // Percentages stay percentages of the card's side.
        {"percent", Cmd::TEXT, {1.5, 0.9, 3, 4.5}, "TEXT=1-10,\"Hello, world\",25%,10%,50%,50%,center"},
        // The first point stays right of the second and above it.
        {"points", Cmd::LINE, {0, 0, 2, 6}, "LINE=1-10,2,0,0,6,#000000"},
        // The width keeps running to the left.
        {"signed", Cmd::LINERECT, {1, 1, 4, 2}, "LINERECT=1-10,5,1,-4,2,#000000"},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh model for each case, so that one edit does not show up in the lines expected by
        // the next.
        TVisualModel model = Model(kSection);
        const int id = IdOf(model, c.Directive);
        ASSERT_TRUE(model.SetRect(id, c.Rect));
        EXPECT_EQ(*model.Object(id)->Rect, c.Rect);
        QStringList expected = kSection;
        expected[model.Object(id)->Line] = QString::fromUtf8(c.Line);
        EXPECT_EQ(model.Lines(), expected);
    }
}

TEST(VisualModel, AMoveShiftsThePlaceAndAnObjectWithoutOneStays)
{
    TVisualModel model = Model(kSection);
    const int line = IdOf(model, Cmd::LINE);
    ASSERT_TRUE(model.Move(line, 0.5, -1));
    // Both points shift by the same amount: 5,1 and 1,4 become 5.5,0 and 1.5,3. Item 0 is the card
    // range and is left out of the comparison.
    EXPECT_EQ(model.Object(line)->Items.mid(1, 4), (QStringList{"5.5", "0", "1.5", "3"}));
    EXPECT_FALSE(model.Move(IdOf(model, Cmd::IMAGE), 1, 1));
    EXPECT_FALSE(model.Move(IdOf(model, Cmd::FONT), 1, 1));
    EXPECT_FALSE(model.Move(9999, 1, 1));
    EXPECT_EQ(model.Lines()[8], kSection[8]);
}

TEST(VisualModel, UndoAndRedoAreModelStepsAndANewStepDropsTheRedo)
{
    TVisualModel model = Model(kSection);
    const int box = IdOf(model, Cmd::RECTANGLE);
    const int text = IdOf(model, Cmd::TEXT);
    // Loading a section is not a step, so there is nothing to undo yet.
    EXPECT_FALSE(model.Undo());
    ASSERT_TRUE(model.Move(box, 1, 0));
    const QStringList moved = model.Lines();
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Lines(), kSection) << "undone, the line comes back as it was written";
    EXPECT_FALSE(model.Undo());
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(model.Lines(), moved);
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Move(text, 0, 0.9));
    EXPECT_FALSE(model.CanRedo()) << "the step to the moved box is gone";
    EXPECT_EQ(model.Object(box)->Rect->Left, 1);
    EXPECT_TRUE(model.Modified());
}

TEST(VisualModel, SelectionAndThePointUnderTheMouse)
{
    TVisualModel model = Model(kSection);
    const int box = IdOf(model, Cmd::RECTANGLE);
    const int text = IdOf(model, Cmd::TEXT);
    // The later line is on top where two places overlap.
    EXPECT_EQ(model.ObjectAt(2, 2.2), IdOf(model, Cmd::LINE));
    EXPECT_EQ(model.ObjectAt(0.8, 2.2), text);
    EXPECT_EQ(model.ObjectAt(1.2, 5.5), box);
    EXPECT_EQ(model.ObjectAt(5.9, 8.9), 0);
    model.Select(box);
    model.AddToSelection(text);
    // Selecting an object twice leaves one entry in its first position, and an unknown id is
    // ignored.
    model.AddToSelection(box);
    model.AddToSelection(9999);
    EXPECT_EQ(model.Selection(), (std::vector<int>{box, text}));
    // A selection moves as one step.
    ASSERT_TRUE(model.MoveSelection(0.5, 0));
    EXPECT_EQ(model.Object(box)->Rect->Left, 1.5);
    // In percent of the card: 1.1 of 6 units is 55/3 per cent, written as
    // that exact fraction, and read back as the same place.
    EXPECT_NEAR(model.Object(text)->Rect->Left, 1.1, 1e-12);
    EXPECT_EQ(model.Object(text)->Item(Slot::X), QStringLiteral("{55/3}%"));
    // One Undo brings back both objects, as the move of the selection was recorded once.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Lines(), kSection);
    model.ClearSelection();
    EXPECT_FALSE(model.MoveSelection(1, 1));
}

TEST(VisualModel, APreviewIsABuildOfOneCardWithoutTheWindow)
{
    const TBuildRequest request = TVisualModel::PreviewRequest(3);
    EXPECT_FALSE(request.FromMainWindow);
    EXPECT_EQ(request.First, 3);
    EXPECT_EQ(request.Last, 3);
    EXPECT_TRUE(request.SingleCard);
    EXPECT_FALSE(request.Interactive);
    EXPECT_TRUE(request.StoreOff);
}

} // namespace
